#pragma once

#include <QIcon>
#include <QPainter>
#include <QRectF>

#include <functional>

// An icon of a drawn glyph, `side` points square, drawn at twice the pixels so it stays sharp on
// dense screens.
QIcon glyphIcon(int side, const std::function<void(QPainter&, const QRectF&)>& draw);
