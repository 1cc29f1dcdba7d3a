#pragma once

#include "Features/Settings/SettingsContext.h"
#include "Services/LanguageModel/AIExplainer.h"

#include <QList>
#include <QScrollArea>

// The settings window's "AI" tab: a read-only page, 480 by 520, that scrolls through how the
// application uses AI, from the explainer's fixed sections. No controls, no state. Main thread.
class AiExplainerTab : public QScrollArea {
    Q_OBJECT

public:
    explicit AiExplainerTab(const SettingsContext& context, QWidget* parent = nullptr);
    // The page over other sections, for the cases the fixed text does not show.
    AiExplainerTab(const QList<AIExplainer::Section>& sections, QWidget* parent = nullptr);
};
