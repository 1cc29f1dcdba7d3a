#pragma once

#include "Features/Shared/GuideSheet.h"

// The help sheet on choosing b-roll camera moves: which move suits which shot, what to avoid,
// and that each move is a paid generation.
class BRollMoveGuideView : public GuideSheet {
    Q_OBJECT
public:
    explicit BRollMoveGuideView(QWidget* parent = nullptr);
};
