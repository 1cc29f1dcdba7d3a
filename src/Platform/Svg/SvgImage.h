#pragma once

#include "Platform/ImageError.h"
#include "Platform/Svg/SvgLimits.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

#include <expected>

// An SVG document that is safe to draw, the only form in which the program hands SVG to a
// renderer. Logos come from web pages, picked files and archives, and Qt's renderer reads any
// file an <image> or a style sheet names. So a document is read as XML first (the compressed
// form inflated within a bound) and refused when anything in it points outside itself: an href
// that is neither "#id" nor inline data (a picture's may only be inline data), a style sheet,
// an @import or url() that is not "#id", an outside or parameter entity, or inline data that is
// such an SVG itself or compressed (which would be inflated again for each picture holding it).
// It is refused too when it asks more work than SvgLimits allows, so that every document costs
// bounded time and memory. Only then is it handed to the renderer, and only in a process of its
// own with bounds of its own (SvgDrawProcess), for what the counts cannot bound: its validity
// and size are read there, and its drawing done there. Any thread.
class SvgImage {
public:
    static constexpr qsizetype kMaxDocumentBytes = SvgLimits::kMaxDocumentBytes;

    // From the bytes of an .svg or .svgz file.
    static std::expected<SvgImage, ImageError> read(const QByteArray& bytes);

    // The size the document asks for: its width and height, else its view box's.
    QSizeF naturalSize() const { return m_naturalSize; }

    // The document stretched over a transparent image of that size, or why it could not be
    // drawn (no such image can be made, or the drawing cost too much).
    std::expected<QImage, ImageError> draw(QSize size, QImage::Format format) const;

private:
    SvgImage(QByteArray document, QSizeF naturalSize);

    QByteArray m_document;  // plain text, checked
    QSizeF m_naturalSize;
};
