/*
 * Carries a cover request through to PNG files and reports the paths written or one error.
 * Pictures, logo and agent photo are loaded once, then shared by every format and layout. Each
 * format draws its branded looks first and its plain copy last, and every file goes through the
 * same write step. The first failed write ends the run, while a picture that cannot be read or
 * drawn is left out. The coordinator's entry point wraps the same run and translates its errors.
 */
#include "Services/Covers/CoverRun.h"

#include "Models/Branding/CardTypography.h"
#include "Platform/AccessSession.h"
#include "Services/Covers/CoverDrawing.h"
#include "Services/Covers/CoverFiles.h"
#include "Services/LanguageModel/ClaudeError.h"
#include "Support/ImageLoader.h"

#include <QDir>

#include <cerrno>
#include <QSet>

namespace CoverRun {

namespace {

constexpr int kHeroPixels = 2000;
constexpr int kLogoPixels = 1000;

QImage coverStill(const QString& path)
{
    if (!CoverFiles::readableHeroPath(path))
        return {};
    return ImageLoader::loadImage(path, kHeroPixels).value_or(QImage());
}

// Chooses the reader by where the hero comes from. Only the clip route can be interrupted midway,
// so the caller checks the token itself around each picture. A null image means unreadable or
// stopped.
QImage heroPicture(const CoverCandidate& candidate, std::stop_token stop)
{
    if (const auto* still = std::get_if<ThumbnailHero::Still>(&candidate.kind))
        return coverStill(still->path);
    if (const auto* frame = std::get_if<ThumbnailHero::VideoFrame>(&candidate.kind))
        return CoverFiles::videoFrame(frame->path, frame->time, kHeroPixels, std::move(stop));
    if (const auto* external = std::get_if<ThumbnailHero::External>(&candidate.kind))
        return coverStill(external->ref.url());
    return {};
}

// Typography is stored per format style, so the tall and wide covers of one run may differ.
std::optional<CardTypography> laneTypography(const Project& project, RenderFormat format)
{
    return CardTypography::resolve(project.style(format).cardTypographyID);
}

struct CoverLook {
    CoverPattern pattern;
    QString suffix;
};

// A test set ignores the requested pattern and always draws the same three layouts. The suffix
// keeps their file names apart; a single cover has none.
QList<CoverLook> looksOf(const CoverRequest& request)
{
    if (!request.testSet)
        return {{request.pattern, QString()}};
    return {{CoverPattern::priceBanner, QStringLiteral("-A")},
            {CoverPattern::detailPunch, QStringLiteral("-B")},
            {CoverPattern::minimal, QStringLiteral("-C")}};
}

}  // namespace

QString CoverRunError::description() const
{
    // There is no default case, so a compiler can warn when a new kind is added. The two file
    // kinds share a fallback text for an error that carries no file detail.
    switch (kind) {
    case Kind::noPhotos:
        return ClaudeError::of(ClaudeError::Kind::noPhotos).description();
    case Kind::nothingWritten:
        return ClaudeError::of(ClaudeError::Kind::emptyResponse).description();
    case Kind::folderFailed:
    case Kind::writeFailed:
        return file ? file->description() : QStringLiteral("The cover could not be written.");
    case Kind::cancelled:
        return QStringLiteral("Cancelled.");
    }
    return {};
}

QString formatTag(RenderFormat format)
{
    return format == RenderFormat::vertical9x16 ? QStringLiteral("9x16") : QStringLiteral("16x9");
}

std::expected<QList<QString>, CoverRunError> render(const CoverRequest& request,
                                                    const std::function<void(const QString&)>& progress,
                                                    std::stop_token stop)
{
    using Error = CoverRunError;
    if (request.candidates.isEmpty())
        return std::unexpected(Error{Error::Kind::noPhotos, {}});

    // The request lists the listing's own scopes; references of outside photos are added here from
    // the candidates. The session made from them is held until the run returns, covering both
    // reading and writing.
    QList<FileRef> scopes = request.accessScopes;
    for (const CoverCandidate& candidate : request.candidates) {
        if (const auto* external = std::get_if<ThumbnailHero::External>(&candidate.kind))
            scopes.append(external->ref);
    }
    const std::shared_ptr<AccessSession> access = AccessSession::make(scopes);

    QList<CoverDrawing::Hero> heroes;
    for (const CoverCandidate& candidate : request.candidates) {
        if (stop.stop_requested())
            return std::unexpected(Error{Error::Kind::cancelled, {}});
        QImage picture = heroPicture(candidate, stop);
        // Checked again after the read because a stopped frame grab also gives a null image.
        // Without this, a stop would look like an unreadable hero and could end as noPhotos.
        if (stop.stop_requested())
            return std::unexpected(Error{Error::Kind::cancelled, {}});
        // An unreadable hero is dropped and the later ones move up: three candidates with one
        // unreadable give two pictures. The crop centre travels with its picture.
        if (!picture.isNull())
            heroes.append({std::move(picture), candidate.cropCenterX});
    }
    if (heroes.isEmpty())
        return std::unexpected(Error{Error::Kind::noPhotos, {}});

    QImage logo;
    // A missing or unreadable logo leaves a null image, which the drawing takes as no logo, so it
    // does not fail the run.
    if (request.logoPath && CoverFiles::readableHeroPath(*request.logoPath))
        logo = ImageLoader::loadLogoImage(*request.logoPath, kLogoPixels).value_or(QImage());
    const ThumbnailTier tier = CoverRules::tier(request.project.price);
    const QImage agent = request.agentPhotoPath ? CoverFiles::agentPhoto(*request.agentPhotoPath) : QImage();

    // mkpath returns only a bool, so the reason is taken from errno. It is cleared first to keep
    // an older error from being reported, and EACCES stands in when nothing was set.
    errno = 0;
    if (!QDir().mkpath(request.outputFolder)) {
        const int code = errno != 0 ? errno : EACCES;
        return std::unexpected(
            Error{Error::Kind::folderFailed, FileError::fromErrno(QStringLiteral("create folder"), request.outputFolder, code)});
    }

    // first() needs a non-empty list, which the check at the top of the run guarantees.
    const std::optional<MediaTag> tag = CoverFiles::coverTag(request.candidates.first(), request.project);
    const QDir folder(request.outputFolder);
    QList<QString> written;
    QSet<QString> drawnTags;
    for (const RenderFormat format : request.formats) {
        const QString formatName = CoverRun::formatTag(format);
        // 4:5 and the other wide formats share the 16x9 name: a second one would overwrite the first.
        if (drawnTags.contains(formatName))
            continue;
        drawnTags.insert(formatName);
        // Copied for each format because the orientation differs: "V" for the vertical format, "H"
        // for the rest. The shared tag stays unchanged.
        std::optional<MediaTag> formatTagValue = tag;
        if (formatTagValue)
            formatTagValue->orientation = format == RenderFormat::vertical9x16 ? QStringLiteral("V") : QStringLiteral("H");

        CoverDrawing::Inputs inputs;
        // Only the vertical format stacks several heroes; the others get just the first.
        inputs.heroes = format == RenderFormat::vertical9x16 ? heroes : heroes.mid(0, 1);
        inputs.format = format;
        inputs.theme = request.theme;
        inputs.logo = logo;
        inputs.eyebrow = request.project.headlineLabel;
        inputs.headline = request.headline;
        inputs.stats = request.project.statsLine();
        inputs.price = request.project.price;
        inputs.address = request.project.address;
        inputs.agentPhoto = agent;
        inputs.tier = tier;
        inputs.typography = laneTypography(request.project, format);

        // A cover that could not be drawn is skipped without an error. A path joins the result
        // only after its file is written, so the list never names a cover that failed.
        const auto writeOne = [&](const std::optional<QByteArray>& png,
                                  const QString& name) -> std::expected<void, Error> {
            if (!png)
                return {};
            const QString path = folder.filePath(name);
            if (std::expected<void, FileError> done = CoverFiles::writeCover(*png, path, formatTagValue); !done)
                return std::unexpected(Error{Error::Kind::writeFailed, done.error()});
            written.append(path);
            return {};
        };

        for (const CoverLook& look : looksOf(request)) {
            if (stop.stop_requested())
                return std::unexpected(Error{Error::Kind::cancelled, {}});
            if (progress)
                progress(QStringLiteral("Rendering ") + formatName + look.suffix + QStringLiteral(" cover\u2026"));
            // The inputs are reused between looks and only the pattern changes. File names follow
            // the look, such as "Thumbnail-9x16-A.png" in a test set and "Thumbnail-9x16.png"
            // otherwise.
            inputs.pattern = look.pattern;
            if (auto done = writeOne(CoverDrawing::render(inputs),
                                     QStringLiteral("Thumbnail-") + formatName + look.suffix + QStringLiteral(".png"));
                !done)
                return std::unexpected(done.error());
        }

        // Built from fresh inputs rather than by clearing the branded ones, so logo, texts and
        // agent photo keep their empty defaults. A branded field added later stays out of this
        // copy unless it is set here.
        CoverDrawing::Inputs plain;
        plain.heroes = inputs.heroes;
        plain.format = format;
        plain.theme = request.theme;
        plain.pattern = CoverPattern::clean;
        if (auto done = writeOne(CoverDrawing::render(plain), QStringLiteral("Thumbnail-") + formatName +
                                                                   QStringLiteral("-mls.png"));
            !done)
            return std::unexpected(done.error());
    }
    // Reached with an empty list when no format was requested or no cover could be drawn; write
    // failures have already returned.
    if (written.isEmpty())
        return std::unexpected(Error{Error::Kind::nothingWritten, {}});
    return written;
}

CoverRenderer coordinatorRenderer()
{
    return [](const CoverRequest& request, const std::function<void(const QString&)>& progress,
              std::stop_token stop) -> std::expected<QList<QString>, RenderPipelineError> {
        std::expected<QList<QString>, CoverRunError> written = render(request, progress, stop);
        if (written)
            return *written;
        // Cancellation and missing photos keep their own pipeline errors. Every other kind is
        // passed on as its description text.
        switch (written.error().kind) {
        case CoverRunError::Kind::cancelled:
            return std::unexpected(RenderPipelineError::cancelled());
        case CoverRunError::Kind::noPhotos:
            return std::unexpected(RenderPipelineError::noPhotos());
        default:
            return std::unexpected(RenderPipelineError::failed(written.error().description()));
        }
    };
}

}  // namespace CoverRun
