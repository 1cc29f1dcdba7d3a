#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Branding/CardTypography.h"
#include "Models/Listing/CoverPattern.h"
#include "Models/Listing/RenderFormat.h"
#include "Services/Covers/CoverRules.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// Draws one cover of a listing: one to three hero pictures, a shade for legibility and, by
// layout, the headline, price, street, facts, logo and agent disc. Painted on premultiplied ARGB
// off screen; nothing is read or written on disk. Pure; any thread, several calls at once.
namespace CoverDrawing {

struct Hero {
    QImage image;                       // already upright
    std::optional<double> cropCenterX;  // fraction of the picture's width put at the area's centre; none: 0.5
};

struct Inputs {
    QList<Hero> heroes;
    RenderFormat format = RenderFormat::horizontal16x9;
    BrandingTheme theme;
    QImage logo;  // null: none
    QString eyebrow;
    QString headline;
    QString stats;
    QString price;
    QString address;
    QImage agentPhoto;  // null: none
    ThumbnailTier tier = ThumbnailTier::standard;
    CoverPattern pattern = CoverPattern::classic;
    std::optional<CardTypography> typography;
};

// 1080 × 1920 for the vertical 9:16 format, 1280 × 720 for every other one.
QSize canvasSize(RenderFormat format);

// The picture; a null image when there are no heroes.
QImage draw(const Inputs& inputs);

// draw() encoded as PNG; none when there are no heroes or encoding fails.
std::optional<QByteArray> render(const Inputs& inputs);

// Where a picture of `picture` size lands when it covers `area` with `cropCenterX` at the
// area's centre, clamped so no edge of the area is uncovered; vertically always centred.
QRectF placement(QSizeF picture, const QRectF& area, std::optional<double> cropCenterX);

// The stacked slots of the tall canvas, top first: one per hero up to three; the whole canvas
// for a single hero or on the wide canvas.
QList<QRectF> heroSlots(RenderFormat format, qsizetype heroCount);

// The part of an address before its first comma, without spaces and tabs at either end.
QString street(const QString& address);

}  // namespace CoverDrawing
