#pragma once

#include "Services/Keychain/KeychainStore.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

// One AI provider's mark in a square: its official image where the program carries one, else a
// rounded tile with the provider's logo drawn from SVG path data in a 24-unit box. Reads no
// settings; main thread.
class ProviderBrandMark : public QWidget {
    Q_OBJECT
public:
    using Provider = KeychainStore::Provider;

    struct Look {
        QString imageResource;  // the official image's name among the program's resources
        QColor tile;
        QColor mark;
        QString pathData;  // in a box of `viewBox` units, y downward
        QString displayName;
    };
    static constexpr double viewBox = 24;

    ProviderBrandMark(Provider provider, int size, QWidget* parent = nullptr);

    static Look look(Provider provider);
    // The official image when it is there and at least 8 wide.
    static std::optional<QImage> officialMark(Provider provider);
    // The path data fitted, centred and unflipped, into the largest square of `rect`.
    static QPainterPath fitted(const QString& pathData, double viewBox, const QRectF& rect);
    // The drawn tile: background, faint border and mark, `size` points square.
    static void paintTile(QPainter& painter, Provider provider, double size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Provider m_provider;
};
