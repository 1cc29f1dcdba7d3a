/*
 * Builds the mix rows, keeps them in step with the listing and measures how long the voice-over
 * lasts. A moved slider or a changed check box writes into the Project through the editor, and
 * refreshMixRows shows the stored values again. Separately, loadVoiceoverDuration measures a track
 * on a worker, and voiceoverWarning judges the listing with that length.
 */
#include "Features/Inspector/Audio/VoiceoverPanel.h"

#include "Features/Inspector/Audio/LengthWarning.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/DoubleClickReset.h"
#include "Features/Shared/ListingEditor.h"
#include "Models/Listing/Project.h"
#include "Platform/Tasks.h"
#include "Services/Composition/MediaTools/ClipAnalyzer.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

// Plain pointers for the caller to wire up; the widgets belong to the row, and the row to its
// parent.
struct MixRow {
    QWidget* row;
    QSlider* slider;
    QLabel* value;
};

// The range is set here, before the caller connects valueChanged: a minimum of 10 moves the new
// slider from 0 to 10, which would otherwise be written as a volume. The value label stays empty
// until refreshMixRows fills it.
MixRow mixSliderRow(QWidget* parent, const QString& label, const QString& name, int lowest)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label, row);
    title->setFixedWidth(44);
    QFont small = title->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    title->setFont(small);
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setRange(lowest, 100);
    slider->setAccessibleName(name);
    auto* value = new QLabel(row);
    value->setFont(small);
    value->setFixedWidth(38);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextFormat(Qt::PlainText);
    layout->addWidget(title);
    layout->addWidget(slider, 1);
    layout->addWidget(value);
    return {row, slider, value};
}

}  // namespace

QWidget* VoiceoverPanel::makeMixRows()
{
    auto* content = new QWidget;
    auto* form = new QFormLayout(content);
    form->setContentsMargins(12, 2, 12, 6);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_duck = new QCheckBox(QStringLiteral("Duck music under voiceover"), content);
    form->addRow(m_duck);
    // The voice stops at 10, the music goes down to 0. A stored voice volume of 0.05 leaves the
    // slider at 10, while the text beside it comes from the stored value.
    const MixRow voice = mixSliderRow(content, QStringLiteral("Voice"), QStringLiteral("Voiceover volume"), 10);
    const MixRow music = mixSliderRow(content, QStringLiteral("Music"), QStringLiteral("Music volume"), 0);
    m_voiceVolumeRow = voice.row;
    m_voiceVolume = voice.slider;
    m_voiceVolumeText = voice.value;
    m_musicVolume = music.slider;
    m_musicVolumeText = music.value;
    form->addRow(voice.row);
    form->addRow(music.row);

    CheckedState::onChange(m_duck, this, [this](bool on) {
        m_editor.write([&](Project& project) {
            if (project.id == m_listingID)
                project.duckMusic = on;
        });
    });
    // Makes a slot for the Project field it is given, so 35 is stored as 0.35. The id check keeps
    // a change out of any other listing the editor holds by then.
    auto volume = [this](double Project::*field) {
        return [this, field](int percent) {
            m_editor.write([&](Project& project) {
                if (project.id == m_listingID)
                    project.*field = percent / 100.0;
            });
        };
    };
    connect(m_voiceVolume, &QSlider::valueChanged, this, volume(&Project::voiceoverVolume));
    connect(m_musicVolume, &QSlider::valueChanged, this, volume(&Project::musicVolume));
    DoubleClickReset::install(m_voiceVolume, 100);
    DoubleClickReset::install(m_musicVolume, 100);
    return content;
}

void VoiceoverPanel::refreshMixRows(const Project& project, const VoiceoverConfig& vo)
{
    // The mix rows are made together, so this one pointer tells whether there is anything to
    // refresh.
    if (!m_duck)
        return;
    const bool voiced = vo.trackPath.has_value();
    CheckedState::show(m_duck, project.duckMusic);
    m_duck->setEnabled(voiced);
    m_voiceVolumeRow->setEnabled(voiced);
    // The sliders move in whole percents; a stored value between them is shown, not rounded away.
    if (m_voiceVolume->value() != int(std::round(project.voiceoverVolume * 100))) {
        // Without the blocker, showing 0.333 as 33 would send valueChanged and store 0.33 over it.
        const QSignalBlocker quiet(m_voiceVolume);
        m_voiceVolume->setValue(int(std::round(project.voiceoverVolume * 100)));
    }
    if (m_musicVolume->value() != int(std::round(project.musicVolume * 100))) {
        const QSignalBlocker quiet(m_musicVolume);
        m_musicVolume->setValue(int(std::round(project.musicVolume * 100)));
    }
    m_voiceVolumeText->setText(NarrationParts::percent(project.voiceoverVolume));
    m_musicVolumeText->setText(project.musicVolume <= 0.001 ? QStringLiteral("Off")
                                                            : NarrationParts::percent(project.musicVolume));
}

void VoiceoverPanel::loadVoiceoverDuration(const std::optional<QString>& path)
{
    m_measuredPath = path;
    // Raised for an empty path too, so a measurement still running for a removed track comes back
    // outdated. With track A as run 1 and B as run 2, A's late answer compares 1 with 2 and is
    // dropped.
    const quint64 run = ++m_measureRun;
    m_voiceoverDuration.reset();
    if (!path)
        return;
    // A measurement overtaken by another track is dropped, so the length always describes the
    // track the listing has now.
    Tasks::shared().run([file = *path](std::stop_token) { return ClipAnalyzer::duration(file); }, this,
                        [this, run](double seconds) {
                            if (run != m_measureRun)
                                return;
                            m_voiceoverDuration = seconds;
                            refresh();
                        });
}

std::optional<QString> VoiceoverPanel::voiceoverWarning() const
{
    const Project* project = m_editor.listing();
    if (!project || !vo().trackPath)
        return std::nullopt;
    return LengthWarning::text(*project, m_voiceoverDuration);
}
