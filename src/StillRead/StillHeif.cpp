/*
 * Decodes HEIF stills with libheif, which pulls its bytes on demand through the caller's read
 * function. Both public functions open a fresh context with openPrimary, where the four callbacks
 * share one ReadPosition. The size query stops at the primary image's handle, while decoding goes
 * on to check the bounds, unpack to RGBA, scale and convert. No state outlives a call, and errors
 * that libheif reports come back as an ImageError.
 */
#include "StillRead/StillHeif.h"

#include "Platform/Stills/ImageFile.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace {

// These deleters hand libheif's C objects back through its own release functions, so the early
// returns below need no clean-up code.
struct ContextFreer {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFreer {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFreer {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
using ContextPtr = std::unique_ptr<heif_context, ContextFreer>;
using HandlePtr = std::unique_ptr<heif_image_handle, HandleFreer>;
using HeifImagePtr = std::unique_ptr<heif_image, ImageFreer>;

// Where libheif reads next; it reads on demand until the context goes.
struct ReadPosition {
    // Borrowed from the caller, whose function must stay alive for as long as the context reads.
    const StillHeif::ByteReader* read = nullptr;
    qint64 size = 0;
    int64_t position = 0;
};

int64_t positionOf(void* userdata)
{
    return static_cast<ReadPosition*>(userdata)->position;
}

int readBytes(void* data, size_t size, void* userdata)
{
    auto* reader = static_cast<ReadPosition*>(userdata);
    const qint64 count = (*reader->read)(reader->position, static_cast<char*>(data), qint64(size));
    // A short read counts as failure and leaves the position where it was, so the picture is never
    // decoded from a partly filled buffer.
    if (count != qint64(size))
        return 1;
    reader->position += count;
    return 0;
}

int seekTo(int64_t position, void* userdata)
{
    auto* reader = static_cast<ReadPosition*>(userdata);
    // Seeking to exactly the size is allowed: it is the end of the file, where nothing is left to
    // read.
    if (position < 0 || position > reader->size)
        return 1;
    reader->position = position;
    return 0;
}

heif_reader_grow_status waitForSize(int64_t target, void* userdata)
{
    // The whole length is known from the start, so there is never a wait: a target is either
    // within the file or past its end.
    return target <= static_cast<ReadPosition*>(userdata)->size ? heif_reader_grow_status_size_reached
                                                                : heif_reader_grow_status_size_beyond_eof;
}

// The leading 1 is the version of libheif's reader interface. The table is static, so it outlasts
// the contexts that call through it.
const heif_reader kReader{1, &positionOf, &readBytes, &seekTo, &waitForSize};

// libheif keeps the raw address of the ReadPosition. Holding that on the heap keeps the address
// the same when this struct is moved out of openPrimary.
struct Opened {
    std::unique_ptr<ReadPosition> reader;  // first, so it outlives the context that reads through it
    ContextPtr context;
    HandlePtr handle;
};

constexpr int kTileThreads = 4;

// libheif's words are a parser's ("Invalid input: Unexpected end of file"): each is told in the
// program's own.
QString message(const heif_error& error)
{
    switch (error.code) {
    case heif_error_Input_does_not_exist: return QStringLiteral("its bytes could not be read");
    case heif_error_Invalid_input:
        // Truncation shares its main code with other invalid input; only the subcode tells them
        // apart.
        if (error.subcode == heif_suberror_End_of_data)
            return QStringLiteral("it ends early: the file stops part way through its picture");
        return QStringLiteral("its HEIF layout is damaged");
    case heif_error_Unsupported_filetype: return QStringLiteral("it is no HEIC or HEIF photo this program reads");
    case heif_error_Unsupported_feature: return QStringLiteral("it is stored in a way of HEIF this program does not decode");
    case heif_error_Memory_allocation_error: return QStringLiteral("decoding it takes more memory than any photo needs");
    case heif_error_Decoder_plugin_error: return QStringLiteral("its picture is damaged past decoding");
    default: return QStringLiteral("it could not be decoded");
    }
}

std::expected<Opened, ImageError> openPrimary(const StillHeif::ByteReader& read, qint64 size)
{
    Opened opened;
    opened.reader = std::make_unique<ReadPosition>(ReadPosition{&read, size, 0});
    opened.context.reset(heif_context_alloc());
    if (!opened.context)
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, {}, QStringLiteral("out of memory")});
    // Set before the read, so the limit already holds while the file's structure is parsed.
    heif_context_set_maximum_image_size_limit(opened.context.get(), ImageFile::kMaxSide);
    // A phone's photo is a grid of tiles, each a picture of its own that its decoder takes on one
    // thread: they are decoded several at once, so a photo costs its reader a share of its time on
    // a machine with the cores. Films prepare several photos at once, each in a reader of its own,
    // so a few threads each are enough.
    heif_context_set_max_decoding_threads(opened.context.get(), kTileThreads);
    heif_error error = heif_context_read_from_reader(opened.context.get(), &kReader, opened.reader.get(), nullptr);
    // Failing here means the container itself was not understood, hence notAnImage; a failure past
    // this point is reported as decodeFailed.
    if (error.code != heif_error_Ok)
        return std::unexpected(ImageError{ImageError::Code::notAnImage, {}, message(error)});
    heif_image_handle* handle = nullptr;
    error = heif_context_get_primary_image_handle(opened.context.get(), &handle);
    if (error.code != heif_error_Ok)
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, {}, message(error)});
    opened.handle.reset(handle);
    return opened;
}

}  // namespace

namespace StillHeif {

std::expected<QSize, ImageError> displaySize(const ByteReader& read, qint64 size)
{
    auto opened = openPrimary(read, size);
    if (!opened)
        return std::unexpected(opened.error());
    const QSize shown(heif_image_handle_get_width(opened->handle.get()), heif_image_handle_get_height(opened->handle.get()));
    if (shown.isEmpty())
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, {}, QStringLiteral("no picture size")});
    return shown;
}

std::expected<QImage, ImageError> decode(const ByteReader& read, qint64 size, int maxPixelSize)
{
    auto opened = openPrimary(read, size);
    if (!opened)
        return std::unexpected(opened.error());
    heif_image_handle* handle = opened->handle.get();
    const int width = heif_image_handle_get_width(handle);
    const int height = heif_image_handle_get_height(handle);
    if (width <= 0 || height <= 0)
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, {}, QStringLiteral("no picture size")});
    // Tested before decoding, so an oversized picture costs no pixel memory. The product is taken
    // in 64 bits, since 65536 by 65536 would overflow an int.
    if (width > ImageFile::kMaxSide || height > ImageFile::kMaxSide || qint64(width) * height > ImageFile::kMaxPixels)
        return std::unexpected(ImageError{ImageError::Code::tooLarge, {}, {}});

    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    heif_image* raw = nullptr;
    // RGBA is asked for even without alpha, so a pixel takes four bytes in both cases and the
    // QImage formats below fit.
    const heif_error error = heif_decode_image(handle, &raw, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr);
    if (error.code != heif_error_Ok)
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, {}, message(error)});
    HeifImagePtr picture(raw);
    // The decoder's own bytes are scaled where they lie: a 108-megapixel photo is held once.
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(picture.get(), heif_channel_interleaved, &stride);
    const int planeWidth = heif_image_get_width(picture.get(), heif_channel_interleaved);
    const int planeHeight = heif_image_get_height(picture.get(), heif_channel_interleaved);
    // Rows may be padded, so the stride can exceed the width times four but not fall below it:
    // 4000 pixels need at least 16000 bytes.
    if (!plane || planeWidth <= 0 || planeHeight <= 0 || stride < planeWidth * 4)
        return std::unexpected(ImageError{ImageError::Code::decodeFailed, {}, QStringLiteral("no pixels")});
    // This QImage wraps the decoder's buffer without copying it, so the picture must stay alive
    // while the wrapper or anything sharing its pixels is in use.
    QImage whole(plane, planeWidth, planeHeight, stride, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGBX8888);
    // Premultiplying before the smooth scaling keeps the colour of transparent pixels from
    // bleeding into the edges.
    if (alpha)
        whole.convertTo(QImage::Format_RGBA8888_Premultiplied);
    const QSize target = ImageFile::boundedSize(whole.size(), maxPixelSize);
    const QImage scaled = target == whole.size() ? whole : whole.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The target format differs from the wrapped one in both cases, so this yields an image with
    // pixels of its own. Without that, an unscaled picture would still point into the buffer that
    // is released on return.
    QImage upright = scaled.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A scaling that ran out of memory gives a null image, which stays null through the conversion
    // and is caught here too.
    if (upright.isNull())
        return std::unexpected(ImageError{ImageError::Code::tooLarge, {}, QStringLiteral("out of memory")});
    return upright;
}

}  // namespace StillHeif
