#pragma once

#include <QLabel>
#include <QString>

class QFontMetrics;

// The reason a render failed, shown whole at any width: it wraps at its spaces, and only a word
// too wide for a line of its own (a long path) is shortened in its middle, so the folder gives way
// and the file's name and the reason stay. The whole text is the tooltip and what a screen reader
// hears, and Copy (the context menu, or the copy key once it has the focus) takes it whole. Plain
// text only.
class RenderStatusBarReason : public QLabel {
    Q_OBJECT
public:
    explicit RenderStatusBarReason(QWidget* parent = nullptr);

    void setReason(const QString& reason);
    const QString& reason() const { return m_reason; }
    // The text as laid at this width: every word wider than `width` shortened in its middle.
    static QString fitted(const QString& reason, const QFontMetrics& metrics, int width);

    // Narrow whatever the reason holds: no word of it sets the sidebar's width. The height for a
    // width is the label's own, for the text as laid at the width it has.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refit();
    void copyReason() const;

    QString m_reason;
};
