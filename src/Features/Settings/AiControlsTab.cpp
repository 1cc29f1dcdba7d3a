/*
 * Builds two groups of switches from the stored settings and ties each box to its own settings
 * key. Every row comes from the same helper, which sets the box to the stored value and returns
 * it. The constructor then attaches the handler that writes later changes, and keeps the box for
 * the accessors.
 */
#include "Features/Settings/AiControlsTab.h"

#include "Features/Settings/AiFeatureText.h"
#include "Features/Settings/GroupedSection.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Defaults.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AiControlsTab::AiControlsTab(const SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , m_defaults(context.defaults)
{
    setAccessibleName(QStringLiteral("AI Controls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 8);
    column->setSpacing(16);

    auto* web = new GroupedSection(QStringLiteral("Outbound / Web"),
                                   QStringLiteral("These reach outside the app. They stay off unless you turn them on."));
    m_web = addSwitch(web, QStringLiteral("Allow outbound web actions"),
                      QStringLiteral("Let the app reach third-party sites \u2014 e.g. pull a brokerage's logo, colors, "
                                     "and voice from its website, or national-brand autofill. Off by default."),
                      AIControls::webOutboundEnabled(m_defaults));
    // Attached only after addSwitch has set the stored value, so building the tab writes nothing
    // back to the settings.
    CheckedState::onChange(m_web, this,
            [this](bool on) { m_defaults.setBool(AIControls::webOutboundKey, on); });
    column->addWidget(web);

    auto* features = new GroupedSection(
        QStringLiteral("In-app AI features"),
        QStringLiteral("These run on your own API keys \u2014 turning one off hides its AI button. Editing, importing, "
                       "and Studio-Motion rendering never use AI."));
    // The rows follow the order of allFeatures. The feature is captured by value, so each handler
    // still writes its own key once the loop is over.
    for (const AIControls::Feature feature : AIControls::allFeatures) {
        QCheckBox* box = addSwitch(features, AiFeatureText::label(feature), AiFeatureText::explanation(feature),
                                   AIControls::isEnabled(feature, m_defaults));
        CheckedState::onChange(box, this,
                [this, feature](bool on) { m_defaults.setBool(AIControls::featureKey(feature), on); });
        m_features.insert(feature, box);
    }
    column->addWidget(features);
    column->addStretch(1);
}

// Lays the title and explanation at the left, where they take the spare width, and the box at the
// right, centred on them. It attaches no handler: the caller does that with the returned box.
QCheckBox* AiControlsTab::addSwitch(GroupedSection* section, const QString& title, const QString& explanation, bool on)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* heading = new QLabel(title);
    heading->setTextFormat(Qt::PlainText);
    words->addWidget(heading);
    words->addWidget(GroupedSection::caption(explanation, TextTone::secondary));
    line->addLayout(words, 1);

    auto* box = new QCheckBox;
    box->setChecked(on);
    // The box carries no text of its own, so a screen reader would have nothing to read without
    // these two.
    box->setAccessibleName(title);
    box->setAccessibleDescription(explanation);
    line->addWidget(box, 0, Qt::AlignVCenter);
    section->addRow(row);
    return box;
}
