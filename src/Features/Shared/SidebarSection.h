#pragma once

#include <QWidget>

// A sidebar panel: a faint rounded card with a hairline border round its content, inset 8 px
// from the column's left and right edges. The content is not padded inside the card; each
// caller pads its own.
class SidebarSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int outerInset = 8;
    static constexpr qreal cornerRadius = 9;

    explicit SidebarSection(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // Where the card lies within this widget.
    QRect panelRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
};
