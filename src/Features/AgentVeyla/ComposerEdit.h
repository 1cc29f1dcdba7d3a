#pragma once

#include <QPlainTextEdit>

// The chat's text field: grows from one to four lines with its text; Return submits, Shift+Return
// breaks the line. Pasted text arrives as plain text. Main thread.
class ComposerEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ComposerEdit(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int linesShown() const;
};
