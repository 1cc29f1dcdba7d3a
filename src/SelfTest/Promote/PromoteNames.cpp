/*
 * Checks names and figures tied to a listing's deliverables: film file names, the reel length
 * estimate, old output names in saved listings, and the title embedded in a film. Most steps
 * compare plain values in memory. metadataStamp instead makes a short video in a private folder,
 * stamps it and probes it again, so its calls must run in that order.
 */
#include "SelfTest/Promote/PromoteSections.h"

#include "Models/Listing/Project.h"
#include "Platform/Media/MediaProbe.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SampleMedia.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Composition/Disclosure/MetadataStamper.h"
#include "Services/Composition/Job/DurationEstimator.h"
#include "Services/Composition/RenderPipeline.h"
#include "Support/AppPaths.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace SelfTest::Promote {

namespace {

// The pointer refers into the list passed in, so it holds only while that list lives unchanged. It
// is null when no row has the id.
const Output* firstOutput(const QList<Output>& outputs, const char* id)
{
    const auto found = std::ranges::find_if(outputs, [id](const Output& row) { return row.id == QLatin1String(id); });
    return found == outputs.end() ? nullptr : &*found;
}

// The deliverable names a saved listing holds, one stock name set back to its old text and one
// renamed by hand, read back as the listing; none when the JSON does not survive.
std::optional<Project> listingWithOldNames()
{
    QJsonObject saved = toJson(Project::make(QStringLiteral("Names"), QString()));
    QJsonArray outputs = saved.value(QStringLiteral("outputs")).toArray();
    // The youtube row gets the old stock text and the mls row a name no stock row would have. An
    // id that is not found changes nothing here, and the caller's null test then catches the
    // absent row.
    for (const auto& [id, name] : {std::pair{"youtube", "Brand"}, std::pair{"mls", "My Custom MLS"}})
        for (qsizetype i = 0; i < outputs.size(); ++i) {
            QJsonObject row = outputs[i].toObject();
            if (row.value(QStringLiteral("id")).toString() == QLatin1String(id)) {
                row.insert(QStringLiteral("name"), QString::fromUtf8(name));
                // row is a copy of the array's element, so the edit counts only once it is put
                // back. The same holds for the outputs array, which has to be inserted into saved
                // again afterwards.
                outputs[i] = row;
            }
        }
    saved.insert(QStringLiteral("outputs"), outputs);
    const QJsonDocument document = QJsonDocument::fromJson(QJsonDocument(saved).toJson());
    auto decoded = Project::fromJson(document.object());
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

}  // namespace

int filmFileNames()
{
    const QString address = QStringLiteral("1847 Lakeshore Drive, Austin, TX");
    // Scale 1.0 and false add nothing to the name, so no parentheses appear: deliverable, dash,
    // address, extension.
    if (!check(RenderPipeline::outputFileName(QStringLiteral("Cinematic Tour"), address, QStringLiteral("youtube"),
                                              QStringLiteral("branded"), 1.0, false) ==
                   QStringLiteral("Cinematic Tour – ") + address + QStringLiteral(".mp4"),
               QStringLiteral("filename: deliverable-first with the address following")))
        return 1;
    // The slash in "Reels / TikTok" turns into a hyphen with its spaces kept. Scale 2.0 and true
    // bring in the part in parentheses, which sits before the address.
    if (!check(RenderPipeline::outputFileName(QStringLiteral("Reels / TikTok"), QStringLiteral("1 Main St"),
                                              QStringLiteral("reels"), QStringLiteral("branded"), 2.0, true) ==
                   QStringLiteral("Reels - TikTok (4K, No Disclosure) – 1 Main St.mp4"),
               QStringLiteral("filename: illegal chars sanitized, modifiers ride in parens")))
        return 1;
    // With an empty deliverable name the output id "loop" takes its place, and an empty address
    // becomes "Listing", so the name never starts or ends in a bare dash.
    if (!check(RenderPipeline::outputFileName(QString(), QString(), QStringLiteral("loop"), QStringLiteral("unbranded"), 1.0,
                                              false) == QStringLiteral("loop – Listing.mp4"),
               QStringLiteral("filename: honest fallbacks when name/address are empty")))
        return 1;
    // Each illegal character becomes its own hyphen and runs are not merged: the closing quote and
    // the question mark after "Ridge" give two.
    if (!check(AppPaths::safeFileComponent(QStringLiteral("4/12 Oak \"The Ridge\"?")) == QStringLiteral("4-12 Oak -The Ridge--"),
               QStringLiteral("safeFileComponent strips the full Windows-illegal set")))
        return 1;
    return 0;
}

int featureEstimateAndNameMigration()
{
    Project listing = Project::make(QStringLiteral("FeatureSel"), QString());
    for (int i = 0; i < 6; ++i)
        listing.photos.append(ProjectPhoto::make(QStringLiteral("/tmp/f%1.jpg").arg(i)));
    listing.seedCutsFromPhotos();
    const auto feature = std::ranges::find_if(listing.outputs, [](const Output& row) { return row.id == QStringLiteral("feature1"); });
    // Must come before the iterator is used, since dereferencing end() is undefined.
    if (feature == listing.outputs.end())
        return fail(QStringLiteral("feature1 output row exists for the selection-estimate pin"));
    // Two of the six photos are chosen, so an estimate that honours the selection has to be
    // shorter than one for the whole cut.
    feature->mediaSelection = QList<QUuid>{listing.photos[0].id, listing.photos[1].id};
    // Both calls use the same listing, lane and flag; only the last argument differs, so it alone
    // can account for a shorter result.
    const double whole = DurationEstimator::estimatedSeconds(listing, RenderFormat::vertical9x16, true, std::nullopt);
    const double selected = DurationEstimator::estimatedSeconds(listing, RenderFormat::vertical9x16, true, *feature);
    if (!check(selected < whole, QStringLiteral("feature-reel estimate follows the output's mediaSelection, not the whole cut")))
        return 1;

    const std::optional<Project> renamed = listingWithOldNames();
    // Both pointers point into renamed, which lives until the function returns. When decoding
    // failed they are null, and the check below fails instead of reading through them.
    const Output* youtube = renamed ? firstOutput(renamed->outputs, "youtube") : nullptr;
    const Output* mls = renamed ? firstOutput(renamed->outputs, "mls") : nullptr;
    // "Brand" is a stock text and should come back as "Cinematic Tour", while "My Custom MLS" was
    // typed by hand and must stay as it was.
    if (!check(youtube && youtube->name == QStringLiteral("Cinematic Tour") && mls &&
                   mls->name == QStringLiteral("My Custom MLS"),
               QStringLiteral("output-name migration: untouched stock renames, user rename survives")))
        return 1;
    return 0;
}

int metadataStamp()
{
    // The fresh UUID gives each run a folder of its own, so runs side by side do not touch each
    // other's film.
    const QString folder =
        privateFolder(QStringLiteral("qn-meta-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (folder.isEmpty())
        return fail(QStringLiteral("metadata stamp: the stamp folder could not be made"));
    const QString film = QDir(folder).filePath(QStringLiteral("stamp.mp4"));
    // Being set is enough, even to an empty value. The film's path is then printed and its folder
    // is left in place at the end.
    const bool keep = qEnvironmentVariableIsSet("QN_KEEP_STAMP");
    if (keep)
        print(QStringLiteral("  stamp file: ") + film);
    const auto made = awaitValue([&film] { return SampleMedia::synthesizeVideo(film, 2); });
    if (!made)
        return fail(QStringLiteral("metadata stamp synthetic clip: ") + made.error().description());
    const QString title = QStringLiteral("Cinematic Tour – 1 Test Ln");
    // Nothing is read from this call's result; the probe below decides whether the title really
    // reached the file.
    awaitValue([&film, &title] { MetadataStamper::stamp(film, {{MetadataStamper::Field::title, title}}); });
    const auto read = awaitValue([&film] { return Media::probe(film); });
    // The title is searched for among all metadata values, so the key it is stored under does not
    // matter. A failed probe gives an empty list, which fails the check.
    const QStringList values = read ? read->metadata.values() : QStringList();
    if (!check(values.contains(title), QStringLiteral("metadata stamp: embedded title survives the passthrough re-mux")))
        return 1;
    if (!keep)
        removePrivateFolder(folder);
    return 0;
}

}  // namespace SelfTest::Promote
