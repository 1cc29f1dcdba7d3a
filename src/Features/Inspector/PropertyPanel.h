#pragma once

#include <QUuid>
#include <QWidget>

class AddressField;
class FormSection;
class ListingEditor;
class ListingFactsEditor;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The Property tab: the listing's address and name, its facts and price, the label and tagline
// of the intro card with a live preview of it, and the listing's vibe, which steers the AI
// writers and is never shown. Every control writes the listing at once; the panel keeps nothing.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(ListingEditor& editor, QWidget* parent = nullptr);

    static QWidget* make(ListingEditor& editor) { return new PropertyPanel(editor); }

    AddressField* addressField() const { return m_address; }
    QLineEdit* nameField() const { return m_name; }
    // Why a blank name was not kept, in the row under the field; hidden while the name is kept.
    QLabel* nameRefusal() const { return m_nameRefusal; }
    ListingFactsEditor* facts() const { return m_facts; }
    QPushButton* lookUpButton() const { return m_lookUp; }
    QPushButton* labelButton() const { return m_label; }
    QMenu* labelMenu() const { return m_labelMenu; }
    QLineEdit* taglineField() const { return m_tagline; }
    QPlainTextEdit* vibeField() const { return m_vibe; }
    FormSection* introSection() const { return m_introSection; }

public slots:
    void refresh();

private:
    QWidget* buildNameRefusal();
    QWidget* buildLabelButton();
    void writeName(const QString& text);
    void endName();
    void showNameRefusal(const QString& reason);
    void writeVibe();
    void fitVibe();

    ListingEditor& m_editor;
    AddressField* m_address;
    QLineEdit* m_name;
    QLabel* m_nameRefusal;
    ListingFactsEditor* m_facts = nullptr;
    QPushButton* m_lookUp;
    QPushButton* m_label = nullptr;
    QMenu* m_labelMenu = nullptr;
    QLineEdit* m_tagline;
    QPlainTextEdit* m_vibe;
    FormSection* m_introSection = nullptr;
    QUuid m_shownListing;
    bool m_refreshing = false;
};
