#pragma once

#include "Features/Settings/SettingsContext.h"
#include "Services/LanguageModel/AIControls.h"

#include <QMap>
#include <QWidget>

class Defaults;
class GroupedSection;
class QCheckBox;

// The settings window's "AI Controls" tab: the one place that sets the outbound-web switch and
// one switch per AI feature. It reads the switches once, when built, and writes each change to
// the settings at once; the features read them afresh every time they offer their AI action.
// Main thread.
class AiControlsTab : public QWidget {
    Q_OBJECT

public:
    explicit AiControlsTab(const SettingsContext& context, QWidget* parent = nullptr);

    QCheckBox* webSwitch() const { return m_web; }
    QCheckBox* featureSwitch(AIControls::Feature feature) const { return m_features.value(feature); }

private:
    QCheckBox* addSwitch(GroupedSection* section, const QString& title, const QString& explanation, bool on);

    Defaults& m_defaults;
    QCheckBox* m_web = nullptr;
    QMap<AIControls::Feature, QCheckBox*> m_features;
};
