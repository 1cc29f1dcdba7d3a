#pragma once

#include "Features/Inspector/Audio/AudioProviders.h"
#include "Features/Inspector/Audio/MusicPrompt.h"
#include "Models/Listing/RenderFormat.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class ListingEditor;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QToolButton;
struct Project;

// Has a music bed composed for one lane: genre, energy, direction and the feel of a reference
// track (analysed on this computer; only its description is sent) make the prompt, the film's
// estimate the length, shown with its price. A new track is stored in the music library's
// "Generated" folder, found again for equal settings at no cost, written into the lane's own
// music field and booked once. Main thread; the analysis and the generation run on workers.
class MusicGeneratorPanel : public QWidget {
    Q_OBJECT
public:
    MusicGeneratorPanel(ListingEditor& editor, RenderFormat format, std::function<void()> onGenerated = {},
                        AudioProviders providers = {}, QWidget* parent = nullptr);

    const MusicPrompt::Settings& settings() const { return m_settings; }
    std::optional<QString> referenceName() const { return m_referenceName; }
    bool isAnalyzing() const { return m_analyzing; }
    bool isGenerating() const { return m_generating; }
    std::optional<QString> status() const { return m_status; }
    bool statusIsError() const { return m_statusIsError; }

    // From the listing as it is now: the length asked for (within what the service takes) and the prompt.
    int requestedDurationMs() const;
    QString prompt() const;

    QPushButton* generateButton() const { return m_generate; }

public slots:
    void refresh();
    void setGenre(const QString& genre);
    void setEnergy(double energy);
    void setDirection(const QString& direction);
    // Analyses the file on a worker; the dialog of "Match a Track…" ends here.
    void analyseReference(const QString& path);
    void clearReference();
    // The Generate button: the monthly budget first, then the generation.
    void pressGenerate();
    void generate();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A scroll area gives its widget the height of its size hint, which wrapped captions
    // underestimate at a narrow width; the panel asks for what its rows need at its width.
    void fitHeight();
    void fitHeightSoon();
    bool m_fitPending = false;

    void setStatus(std::optional<QString> text, bool isError);
    void openReferenceDialog();
    void finishGeneration(const QString& path, bool isNew, double amount);

    ListingEditor& m_editor;
    RenderFormat m_format;
    QUuid m_listingID;
    std::function<void()> m_onGenerated;
    AudioProviders m_providers;

    MusicPrompt::Settings m_settings;
    std::optional<QString> m_referenceName;
    bool m_analyzing = false;
    bool m_generating = false;
    std::optional<QString> m_status;
    bool m_statusIsError = false;

    QComboBox* m_genre;
    QSlider* m_energy;
    QLineEdit* m_direction;
    QStackedWidget* m_soundsLike;
    QLabel* m_referenceText;
    QLabel* m_analysisNote;
    QLabel* m_ririvNote;
    QPushButton* m_generate;
    QWidget* m_selectedRow;
    QLabel* m_selectedName;
    QToolButton* m_play;
    QLabel* m_statusLabel;
};
