#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QWidget>

class QPainter;

// The small line pictures of the listings column, drawn rather than taken from an icon theme
// so they look the same on every desktop.
class LibraryGlyph : public QWidget {
    Q_OBJECT
public:
    enum class Kind {
        photo,        // one picture
        video,        // a film camera
        photoStack,   // pictures over a card: stills and clips together, or no listings at all
        emptySquare,  // a dashed square with a question mark: no media
        plus,
        plusCircle,
        archiveBox,   // a lidded box with a handle slot: an archived listing
    };

    LibraryGlyph(Kind kind, QColor color, QSize size, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QColor color() const { return m_color; }
    void setKind(Kind kind, QColor color);

    static void paint(QPainter& painter, const QRectF& box, Kind kind, QColor color);
    static QIcon icon(Kind kind, QColor color, int side = 16);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QColor m_color;
};
