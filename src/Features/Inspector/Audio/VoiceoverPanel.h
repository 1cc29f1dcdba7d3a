#pragma once

#include "Features/Inspector/Audio/AudioProviders.h"
#include "Features/Inspector/Audio/NarrationParts.h"
#include "Features/Inspector/Audio/VoiceRunRules.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/VoiceoverConfig.h"
#include "Services/VoiceGenerator/MusicGeneratorError.h"

#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <expected>
#include <optional>

class FormToolSection;
class ListingEditor;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QVBoxLayout;
struct Project;

// The Voice inspector's narration editor for one lane (16:9 its own, every other lane the shared
// vertical one): one to three parts with their scripts and starts, the writers, the voices with
// their cache, the tracks and the mix. Every lasting change goes into the listing through the
// editor; the panel keeps only its busy flags, the writer choice, one status line and the
// measured voice-over, fresh for every panel. Slow work runs on workers and comes back here on
// the main thread; a result for another listing is dropped.
class VoiceoverPanel : public QWidget {
    Q_OBJECT
public:
    VoiceoverPanel(ListingEditor& editor, RenderFormat format, AudioProviders providers = {},
                   QWidget* parent = nullptr);
    ~VoiceoverPanel() override;

    RenderFormat format() const { return m_format; }
    // The lane's voice-over as the listing has it now (an empty one once the listing is gone).
    VoiceoverConfig vo() const;

    bool isGeneratingScript() const { return m_generatingScript; }
    bool isDescribing() const { return m_describing; }
    bool isGeneratingVoice() const { return m_generatingVoice; }
    bool isImporting() const { return m_importing > 0; }
    std::optional<QString> status() const { return m_status; }
    bool statusIsError() const { return m_statusIsError; }
    std::optional<double> voiceoverDuration() const { return m_voiceoverDuration; }
    std::optional<int> pendingPartCount() const { return m_pendingPartCount; }
    NarrationParts::ScriptEngine scriptEngine() const { return m_engine; }
    std::optional<QString> voiceoverWarning() const;

    FormToolSection* scriptSection() const { return m_scriptSection; }
    FormToolSection* voiceSection() const { return m_voiceSection; }
    FormToolSection* mixSection() const { return m_mixSection; }
    QMessageBox* removalConfirmation() const { return m_confirm; }

public slots:
    void refresh();
    void requestPartCount(int count);
    void setPartCount(int count);
    void setScriptEngine(NarrationParts::ScriptEngine engine);
    void writeScripts();
    // The Generate button: the monthly budget first, then every part that is not up to date.
    void pressGenerate();
    void generateAllVoices();
    // Copies the file into the voice cache as "imported-<UUID>.<ext>" and makes it the first
    // part's track; the open dialog of the Import button ends here.
    void importFile(const QString& source);
    void setPartTrack(int index, const std::optional<QString>& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A scroll area gives its widget the height of its size hint, which wrapped captions
    // underestimate at a narrow width; the panel asks for what its rows need at its width.
    void fitHeight();
    void fitHeightSoon();
    bool m_fitPending = false;

    struct VoiceRun;
    struct VoicedStep;

    // Changes the lane's voice-over of the listing this panel was made for.
    void writeVo(const std::function<void(VoiceoverConfig&)>& change);
    void setStatus(std::optional<QString> text, bool isError);

    QWidget* makeScriptRows();
    QWidget* makeVoiceRows();
    QWidget* makeMixRows();
    void refreshScriptRows(const Project& project, const VoiceoverConfig& vo);
    void refreshVoiceRows(const Project& project, const VoiceoverConfig& vo);
    void refreshMixRows(const Project& project, const VoiceoverConfig& vo);
    void rebuildPartBlocks(const VoiceoverConfig& vo);
    void rebuildTrackRows(const VoiceoverConfig& vo);
    void showRemovalConfirmation();

    void generateScript();
    void describeFromPhotos();
    void writeAllParts();
    void assignParts(const QStringList& texts, const QList<VORole>& roles);

    void voiceNext(std::shared_ptr<VoiceRun> run);
    void finishPart(std::shared_ptr<VoiceRun> run, const VoiceRunRules::Job& job,
                    std::expected<VoicedStep, MusicGeneratorError> step);
    void endRun(std::shared_ptr<VoiceRun> run, std::optional<QString> error);
    void endAnchorClose(const QUuid& id, double duration);
    QString voiceErrorText(const MusicGeneratorError& error) const;

    void exportVoiceover(const QString& path);
    void openImportDialog();
    void loadVoiceoverDuration(const std::optional<QString>& path);

    ListingEditor& m_editor;
    RenderFormat m_format;
    QUuid m_listingID;
    AudioProviders m_providers;

    bool m_generatingScript = false;
    bool m_describing = false;
    bool m_generatingVoice = false;
    int m_importing = 0;
    NarrationParts::ScriptEngine m_engine = NarrationParts::ScriptEngine::onDevice;
    std::optional<QString> m_status;
    bool m_statusIsError = false;
    std::optional<double> m_voiceoverDuration;
    std::optional<QString> m_measuredPath;
    quint64 m_measureRun = 0;
    std::optional<int> m_pendingPartCount;

    FormToolSection* m_scriptSection = nullptr;
    FormToolSection* m_voiceSection = nullptr;
    FormToolSection* m_mixSection = nullptr;
    QPointer<QMessageBox> m_confirm;

    // Script rows, while their section is open.
    QPointer<QComboBox> m_parts;
    // Captions whose text changes are two labels, one shown: a wrapped label that changes its
    // text keeps the height of the old one in a form.
    QPointer<QLabel> m_onePartCaption;
    QPointer<QLabel> m_sectionsCaption;
    QPointer<QComboBox> m_tone;
    QPointer<QComboBox> m_language;
    QPointer<QLabel> m_spanishNote;
    QPointer<QComboBox> m_engineBox;
    QPointer<QLabel> m_onDeviceCaption;
    QPointer<QLabel> m_claudeCaption;
    QPointer<QPlainTextEdit> m_notes;
    QPointer<QPushButton> m_write;
    QPointer<QWidget> m_anthropicBadge;
    QPointer<QVBoxLayout> m_partBlocks;
    QString m_partShape;

    // Voice rows.
    QPointer<QComboBox> m_voice;
    QPointer<QPushButton> m_generate;
    QPointer<QVBoxLayout> m_trackRows;
    QString m_trackShape;
    QPointer<QWidget> m_startRow;
    QPointer<QLabel> m_startText;
    QPointer<QPushButton> m_followIntro;
    QPointer<QLabel> m_startCaption;
    QPointer<QCheckBox> m_captions;
    QPointer<QLabel> m_timingNote;
    QPointer<QLabel> m_warning;
    QPointer<QLabel> m_statusLabel;

    // Mix rows.
    QPointer<QCheckBox> m_duck;
    QPointer<QWidget> m_voiceVolumeRow;
    QPointer<QSlider> m_voiceVolume;
    QPointer<QLabel> m_voiceVolumeText;
    QPointer<QSlider> m_musicVolume;
    QPointer<QLabel> m_musicVolumeText;
};
