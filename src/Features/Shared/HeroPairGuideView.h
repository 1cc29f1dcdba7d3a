#pragma once

#include "Features/Shared/GuideSheet.h"

// The help sheet on choosing hero pairs: which two stills make a good pair, and what a pair costs.
class HeroPairGuideView : public GuideSheet {
    Q_OBJECT
public:
    explicit HeroPairGuideView(QWidget* parent = nullptr);
};
