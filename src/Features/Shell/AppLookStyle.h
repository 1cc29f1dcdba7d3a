#pragma once

#include <QColor>
#include <QProxyStyle>

// Fusion with the few rules the dark palette needs on top: a checked button is filled with the
// palette's highlight (the accent) and labelled in the ink that reads best on it, a button that
// has the keyboard focus wears a ring a user can see across the room, and text buttons keep room
// between their text and their frame. Every view gets these by drawing through the style; none
// sets a look of its own for them. Main thread.
class AppLookStyle : public QProxyStyle {
    Q_OBJECT
public:
    AppLookStyle();

    // Black or white, whichever stands further from `fill` by the WCAG contrast ratio.
    static QColor inkOn(QColor fill);
    // The WCAG 2 contrast ratio of two opaque colours, 1 to 21.
    static double contrast(QColor a, QColor b);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
};
