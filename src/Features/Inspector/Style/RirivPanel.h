#pragma once

#include <QPointer>
#include <QWidget>

class FormSection;
class FormToolSection;
class ListingEditor;
class RirivCardRows;
class QLabel;
class QLineEdit;
class QPushButton;

// The Style tab of the Ririv lane: the montage's style cards, Smart Pick of the cut and how the
// chosen style opens and closes; under them the Ping teaser's shot count, quality, render
// button and its three texts. Only the style id, the Ping deliverable's shot count and the
// three texts are written; the panel follows the listing and the editor's state.
class RirivPanel : public QWidget {
    Q_OBJECT
public:
    explicit RirivPanel(ListingEditor& editor, QWidget* parent = nullptr);
    ~RirivPanel() override;

    void refresh();

    FormSection* styleSection() const { return m_style; }
    FormSection* cutSection() const { return m_cut; }
    FormToolSection* openCloseSection() const { return m_openClose; }
    FormSection* pingSection() const { return m_ping; }
    FormSection* beatsSection() const { return m_beats; }

private:
    void buildStyle();
    void buildCut();
    void buildOpenClose();
    void buildPing();
    void buildBeats();
    void refreshCards();
    void refreshOpenClose();

    ListingEditor& m_editor;
    QString m_cardsKey;

    FormSection* m_style = nullptr;
    RirivCardRows* m_cards = nullptr;
    QLabel* m_tagline = nullptr;
    QLabel* m_estimate = nullptr;

    FormSection* m_cut = nullptr;
    QPushButton* m_smartPick = nullptr;
    QLabel* m_smartPickNote = nullptr;

    FormToolSection* m_openClose = nullptr;
    QPointer<QLabel> m_openText;
    QPointer<QLabel> m_stingText;

    FormSection* m_ping = nullptr;
    QPushButton* m_six = nullptr;
    QPushButton* m_nine = nullptr;
    QLabel* m_shotsWhy = nullptr;
    QLabel* m_explanation = nullptr;
    QLabel* m_quality = nullptr;
    QPushButton* m_renderPing = nullptr;

    FormSection* m_beats = nullptr;
    QLineEdit* m_opening = nullptr;
    QLineEdit* m_middle = nullptr;
    QLineEdit* m_close = nullptr;
};
