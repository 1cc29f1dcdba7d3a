/*
 * Buys image-to-video clips: one walkthrough from a first photo to a second, or a batch of camera
 * moves over a single photo. Both commands check the arguments, the opt-in and key, the photos and
 * the budget, in that order, before they create the generator and submit anything. A delivered
 * clip is booked in the ledger before it is written to disk. The walkthrough ends at its first
 * failure, while the batch reports each clip, carries on, and skips clips whose files already
 * exist.
 */
#include "SelfTest/DepthSpike.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Clock.h"
#include "Platform/Stills/ImageFile.h"
#include "SelfTest/DepthSpikeShared.h"
#include "Services/Reframer/Reframer.h"
#include "Services/VideoGenerator/KlingQualities.h"
#include "Services/VideoGenerator/VideoGenerator.h"
#include "Support/ImageLoader.h"
#include "Support/SpendLedger.h"

#include <QDir>
#include <QUuid>

#include <algorithm>
#include <QFileInfo>

namespace DepthSpike {

namespace {

using namespace Shared;

// Used both as the requested duration and in clipPrice, so the length paid for and the length
// priced can't drift apart.
constexpr int kClipSeconds = 5;
// Every clip is generated at this tier, so it is the tier priced, budgeted and booked.
constexpr KlingQuality kTier = KlingQuality::standard;

struct Move {
    const char* name;
    const char* prompt;
    // Whether the move is also made in 9:16; the 16:9 clip is made for every move.
    bool vertical;
};

// Six moves, three of them vertical too, make nine clips. The names become file names, so renaming
// one makes its existing clip count as missing, and the next run pays for it again.
constexpr Move kMoves[] = {
    {"push", "Slow cinematic dolly push-in, the camera moves steadily forward into the scene. Smooth, stable, premium "
             "real-estate look. No people, no text.",
     true},
    {"pull", "Slow cinematic dolly pull-back, the camera retreats to reveal more of the space. Smooth, stable. No "
             "people, no text.",
     false},
    {"orbit", "Smooth cinematic orbit, the camera arcs slowly around the room. Stable, level. No people, no text.", true},
    {"pan", "Slow cinematic pan across the room from left to right. Level horizon, stable. No people, no text.", true},
    {"tiltup", "Slow cinematic tilt upward, revealing the height of the space. Stable. No people, no text.", false},
    {"crane", "Smooth cinematic crane up, the camera rises steadily through the space. Stable. No people, no text.",
     false},
};

struct Clip {
    // The file name without its extension, also used in progress lines and in the ledger entry.
    QString name;
    QString prompt;
    QString ratio;
    QByteArray jpeg;
};

// The budget check and the ledger entry both take their amount from here, so what is estimated is
// what gets booked.
double clipPrice()
{
    return kClipSeconds * KlingQualities::dollarsPerSecond(kTier);
}

// A provider's text on one line, with the key nowhere in it.
QString safeText(const QString& text, const QString& key)
{
    QString line = text;
    // Replacing an empty string would match at every position and fill the text with markers.
    if (!key.isEmpty())
        line.replace(key, QStringLiteral("[key]"));
    // Line breaks and tabs become spaces, which keeps a failure on its single printed line.
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return line;
}

// The checks before any money is spent: the explicit opt-in, the provider's switch and the key.
// Either the key or the exit status the command ends with.
std::expected<QString, int> paidKey(const Context& context)
{
    // Only the exact value "1" passes; an unset variable and a context without an environment
    // function both refuse.
    const std::optional<QString> optIn = context.environment ? context.environment(kPaidOptIn) : std::nullopt;
    if (optIn != QStringLiteral("1"))
        return std::unexpected(failed(
            context, QStringLiteral("this command spends money; set %1=1 to allow it").arg(QString::fromLatin1(kPaidOptIn))));
    if (!context.providerEnabled || !context.providerEnabled())
        return std::unexpected(failed(context, QStringLiteral("fal.ai is switched off in Settings \u25b8 API Keys")));
    // A blank key counts as none. The key is returned trimmed, so a space or line break pasted
    // with it goes no further.
    const std::optional<QString> key = context.readKey ? context.readKey() : std::nullopt;
    if (!key || key->trimmed().isEmpty())
        return std::unexpected(failed(context, QStringLiteral("no fal.ai key (paste it in Settings \u25b8 API Keys first)")));
    return key->trimmed();
}

// None when `clips` more clips fit this month's budget (or there is none); else the exit status.
std::optional<int> overBudget(const Context& context, int clips)
{
    // Without a ledger or a monthly budget nothing is refused. With both, the context must also
    // supply a clock, which is used unchecked below.
    if (!context.ledger || !context.ledger->monthlyBudget())
        return std::nullopt;
    const double budget = *context.ledger->monthlyBudget();
    const double spent = context.ledger->monthTotal(context.clock->now());
    const double estimate = clips * clipPrice();
    // Reaching the budget exactly is allowed: $9 spent plus a $1 estimate passes a budget of $10.
    if (spent + estimate <= budget)
        return std::nullopt;
    return failed(context, QString::asprintf("$%.2f would go over this month's budget of $%.2f ($%.2f spent)",
                                             estimate, budget, spent));
}

// Adds one entry for one clip, so a batch calls it once per delivered clip. Without a ledger it
// does nothing.
void book(const Context& context, const QString& what)
{
    if (!context.ledger)
        return;
    SpendEntry entry;
    entry.id = QUuid::createUuid();
    entry.projectID = SpendLedger::appWideProjectID();
    entry.provider = SpendProvider::fal;
    entry.detail = QStringLiteral("Developer AI clip: ") + what;
    entry.amountUSD = clipPrice();
    entry.date = context.clock->now();
    // The amount is worked out from the tier's rate per second, not taken from a bill.
    entry.isEstimate = true;
    context.ledger->append(std::move(entry));
    // Saved straight away, so a run interrupted later in a batch keeps the spending already
    // booked.
    context.ledger->save();
}

// Nothing comes back for an unreadable photo as well as for a failed encoding, which is why the
// caller's message names both.
std::optional<QByteArray> downscaledJpeg(const QString& path, int maxPixel, int quality)
{
    const std::optional<QImage> image = ImageLoader::loadImage(path, maxPixel);
    if (!image || image->isNull())
        return std::nullopt;
    auto jpeg = ImageFile::encodeJpeg(*image, quality);
    return jpeg ? std::optional<QByteArray>(*jpeg) : std::nullopt;
}

}  // namespace

int runKling(const Context& context)
{
    const auto read = Shared::read(context.arguments, QStringLiteral("--selftest-kling"), 2, {QStringLiteral(".spike/kling")});
    if (!read)
        return usage(context, QStringLiteral("usage: --selftest-kling <imageA> <imageB> [outDir]"));
    // Settled before the photos are even read, so a run without the opt-in stops early.
    const auto key = paidKey(context);
    if (!key)
        return key.error();
    const auto a = downscaledJpeg(read->required[0], 1280, 85);
    const auto b = a ? downscaledJpeg(read->required[1], 1280, 85) : std::nullopt;
    if (!a || !b)
        return failed(context, QStringLiteral("couldn't read/encode the input images"));
    // The folder is created only after this check, so a refused run leaves nothing on disk.
    if (const auto refused = overBudget(context, 1))
        return *refused;
    const QString folder = read->optional[0];
    QDir().mkpath(folder);

    ClipRequest request;
    request.imageJPEGData = *a;
    request.duration = kClipSeconds;
    request.ratio = QStringLiteral("9:16");
    // The second photo is the closing frame; together with the opening image above it makes the
    // clip travel from A to B.
    request.endImageJPEGData = *b;
    context.print(QStringLiteral("submitting Kling 3.0 A\u2192B (this can take a minute or two)\u2026"));
    const auto generator = context.makeGenerator(*key);
    const auto bytes = generator->generate(request, {});
    // The description can carry the provider's own words, so it goes through safeText with the key
    // before it is printed.
    if (!bytes)
        return failed(context, safeText(bytes.error().description(), *key));
    if (bytes->isEmpty())
        return failed(context, QStringLiteral("no output"));
    // Booked before the write because the clip has been delivered by then: a full disk must not
    // hide the spending.
    book(context, QStringLiteral("kling_walkthrough"));
    const QString path = folderFile(folder, QStringLiteral("kling_walkthrough.mp4"));
    if (const auto written = AtomicFile::write(path, *bytes); !written)
        return failed(context, written.error().description());
    context.print(QStringLiteral("wrote Kling A\u2192B walkthrough \u2192 ") + path);
    context.open(folder);
    return 0;
}

int runKlingBRoll(const Context& context)
{
    const auto read =
        Shared::read(context.arguments, QStringLiteral("--selftest-kling-broll"), 1, {QStringLiteral(".spike/broll")});
    if (!read)
        return usage(context, QStringLiteral("usage: --selftest-kling-broll <image> [outDir]"));
    const auto key = paidKey(context);
    if (!key)
        return key.error();
    const std::optional<QImage> photo = ImageLoader::loadImage(read->required[0], 1280);
    if (!photo || photo->isNull())
        return failed(context, QStringLiteral("couldn't read image"));
    const auto landscape = ImageFile::encodeJpeg(*photo, 88);
    if (!landscape)
        return failed(context, QStringLiteral("couldn't read image"));
    // 0.5625 is 9/16. The crop is made once, ahead of any request, and shared by all vertical
    // clips, so a failure here costs nothing.
    const auto vertical = ImageFile::encodeJpeg(Reframer::subjectCrop(*photo, 0.5625, std::nullopt, 0), 88);
    if (!vertical)
        return failed(context, QStringLiteral("couldn't crop to 9:16"));
    const QString folder = read->optional[0];
    QDir().mkpath(folder);

    // The whole batch is listed before anything is submitted, because the budget check needs to
    // know how many clips are still to be made.
    QList<Clip> clips;
    for (const Move& move : kMoves)
        clips.append({QString::fromLatin1(move.name) + QStringLiteral("_H"), QString::fromUtf8(move.prompt),
                      QStringLiteral("16:9"), *landscape});
    for (const Move& move : kMoves)
        if (move.vertical)
            clips.append({QString::fromLatin1(move.name) + QStringLiteral("_V"), QString::fromUtf8(move.prompt),
                          QStringLiteral("9:16"), *vertical});
    const auto pathOf = [&](const Clip& clip) { return folderFile(folder, clip.name + QStringLiteral(".mp4")); };
    // Only clips without a file count towards the budget: with four of the nine present, five are
    // priced. The loop below applies the same test to the same paths.
    const int missing = int(std::count_if(clips.begin(), clips.end(),
                                          [&](const Clip& clip) { return !QFileInfo::exists(pathOf(clip)); }));
    if (const auto refused = overBudget(context, missing))
        return *refused;

    context.print(QStringLiteral("generating %1 b-roll clips (\u2248$%2) \u2014 this takes several minutes\u2026")
                      .arg(clips.size())
                      .arg(QString::asprintf("%.2f", clips.size() * clipPrice())));
    const auto generator = context.makeGenerator(*key);
    bool anyFailed = false;
    for (const Clip& clip : std::as_const(clips)) {
        const QString path = pathOf(clip);
        // This lets a rerun pick up after a partial failure without buying finished clips again.
        // To regenerate a clip, delete its file first.
        if (QFileInfo::exists(path)) {
            context.print(QStringLiteral("\u2022 %1 (already exists, skipped)").arg(clip.name));
            continue;
        }
        ClipRequest request;
        request.imageJPEGData = clip.jpeg;
        request.prompt = clip.prompt;
        request.duration = kClipSeconds;
        request.ratio = clip.ratio;
        const auto bytes = generator->generate(request, {});
        // Comes ahead of the write for the same reason as in runKling.
        if (bytes)
            book(context, clip.name);
        // Stays empty on success. The error case is tested first, so the later branches can read
        // the bytes.
        QString failure;
        if (!bytes)
            failure = safeText(bytes.error().description(), *key);
        else if (bytes->isEmpty())
            failure = QStringLiteral("no output");
        else if (const auto written = AtomicFile::write(path, *bytes); !written)
            failure = written.error().description();
        if (failure.isEmpty()) {
            context.print(QStringLiteral("\u2713 ") + clip.name);
        } else {
            anyFailed = true;
            context.print(QStringLiteral("\u2717 %1: %2").arg(clip.name, failure));
        }
    }
    context.print(QStringLiteral("b-roll spike \u2192 ") + folder);
    context.open(folder);
    // One failed clip doesn't stop the others, but it still makes the whole command answer 1.
    return anyFailed ? 1 : 0;
}

}  // namespace DepthSpike
