#pragma once

#include <QPlainTextEdit>

// A plain-text field that grows downwards with its text between a least and a most number of
// lines, and scrolls beyond that. Main thread.
class GrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    GrowingTextEdit(int minLines, int maxLines, QWidget* parent = nullptr);

    // Sets the text only when it differs, so the cursor stays where the user left it.
    void setTextKeepingCursor(const QString& text);

private:
    void fit();

    int m_minLines;
    int m_maxLines;
};
