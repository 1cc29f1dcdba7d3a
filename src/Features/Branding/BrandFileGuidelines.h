#pragma once

#include <QWidget>

class QPushButton;
class QToolButton;

// The collapsible help blocks under the brand-file rows: what makes a good logo, and what makes
// a good headshot with a ready prompt for an outside image assistant. Static texts; only the
// copy button has an effect, on the clipboard. Main thread.
class BrandFileGuidelines : public QWidget {
    Q_OBJECT
public:
    enum class Kind { logo, headshot };

    explicit BrandFileGuidelines(Kind kind, QWidget* parent = nullptr);

    // The prompt the copy button puts on the clipboard.
    static const QString& reformatPrompt();

    QToolButton* disclosure() const { return m_disclosure; }
    QWidget* content() const { return m_content; }
    QPushButton* copyButton() const { return m_copy; }  // null for the logo block

private:
    QToolButton* m_disclosure;
    QWidget* m_content;
    QPushButton* m_copy = nullptr;
};
