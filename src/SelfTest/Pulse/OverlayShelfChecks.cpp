/*
 * Checks the listing archive shelf, the fair-housing text screen, the cover patterns and the
 * reference card. The shelf check builds a small folder tree, scans it and deletes it before
 * judging the result. The cover check renders each pattern from the same inputs and compares
 * near-white pixels in one band of two of the results. The reference-card check compares the
 * caller's keys and the card's own tables with sets and lists, so repeats and order both count.
 */
#include "SelfTest/Pulse/OverlaySections.h"

#include "Models/Branding/CardTypography.h"
#include "Models/Listing/ReferenceCard.h"
#include "Models/Listing/ThumbnailConfig.h"
#include "Platform/Files/AtomicFile.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/Pulse/PulseProbes.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/Covers/CoverDrawing.h"
#include "Services/Covers/CoverRules.h"
#include "Support/ListingArchiveFormat.h"
#include "Support/ListingArchiveManifest.h"
#include "Support/ListingArchiveShelf.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPainter>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

namespace SelfTest::Overlay {

namespace {

// The shelf's dates are fixed: only their order matters.
const QDateTime kShelfNow = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());

// Makes one bundle: a folder named after the listing plus the archive extension, holding nothing
// but a compact JSON manifest. The error text says which step failed, so the caller can print it
// as it stands.
std::expected<void, QString> writeBundle(const QString& shelf, const QString& name, const ListingArchiveManifest& manifest)
{
    const QString bundle = QDir(shelf).filePath(name + u'.' + ListingArchive::kExtension);
    if (!QDir().mkpath(bundle))
        return std::unexpected(QStringLiteral("could not make ") + bundle);
    const QByteArray bytes = QJsonDocument(toJson(manifest)).toJson(QJsonDocument::Compact);
    if (auto written = AtomicFile::write(QDir(bundle).filePath(ListingArchive::kManifestFile), bytes); !written)
        return std::unexpected(written.error().description());
    return {};
}

// Fills the shelf with two real bundles and two things the scan has to pass over.
std::expected<void, QString> writeShelf(const QString& shelf)
{
    // The older bundle, dated ten days before the fixed moment (864000 s), is written first and
    // the newer one, one day before (86400 s), second. Creation order is therefore the reverse of
    // the order the scan must answer. The last two numbers of each manifest are its clip and photo
    // counts.
    if (auto older = writeBundle(shelf, QStringLiteral("Older House"), {1, kShelfNow.addSecs(-864000), QStringLiteral("test"), 0, 12}); !older)
        return older;
    if (auto newer = writeBundle(shelf, QStringLiteral("Newer House"), {1, kShelfNow.addSecs(-86400), QStringLiteral("test"), 5, 8}); !newer)
        return newer;
    // A folder without the archive extension and without a manifest; listing it would show that
    // the scan takes folders of other kinds for bundles.
    if (!QDir().mkpath(QDir(shelf).filePath(QStringLiteral("decoy-folder"))))
        return std::unexpected(QStringLiteral("could not make the decoy folder"));
    // Opening for writing is enough to create the empty file, which tests that loose files are
    // skipped too.
    QFile stray(QDir(shelf).filePath(QStringLiteral("stray.txt")));
    if (!stray.open(QIODevice::WriteOnly))
        return std::unexpected(stray.errorString());
    return {};
}

QImage coverHero()
{
    QImage hero(640, 360, QImage::Format_ARGB32_Premultiplied);
    hero.fill(QColor::fromRgbF(0.08f, 0.12f, 0.28f));
    QPainter painter(&hero);
    // 60 to 140 from the bottom edge.
    painter.fillRect(QRect(0, 360 - 140, 640, 80), QColor::fromRgbF(0.85f, 0.6f, 0.2f));
    return hero;
}

// Renders one cover. Between calls in this check only the pattern differs, so a difference in
// measured ink comes from the pattern and not from the text, theme or picture.
std::optional<QByteArray> cover(const QImage& hero, CoverPattern pattern)
{
    CoverDrawing::Inputs inputs;
    inputs.heroes = {{hero, std::nullopt}};
    inputs.format = RenderFormat::horizontal16x9;
    inputs.theme = Pulse::hitTheme();
    inputs.eyebrow = QStringLiteral("JUST LISTED");
    inputs.headline = QStringLiteral("Canyon View Estate");
    inputs.stats = QStringLiteral("4 BD · 3 BA");
    inputs.price = QStringLiteral("$1,250,000");
    inputs.address = QStringLiteral("48 Orchard Lane, Boerne");
    inputs.tier = ThumbnailTier::standard;
    inputs.pattern = pattern;
    // The typography is picked by id; if no entry carries it, the inputs keep their default one.
    for (const CardTypography& typography : CardTypography::all())
        if (typography.id == QStringLiteral("signature"))
            inputs.typography = typography;
    return CoverDrawing::render(inputs);
}

// Near-white pixels in the band from 8 % to 34 % of the height, counted from the top.
qint64 topInk(const std::optional<QByteArray>& png)
{
    // A missing or undecodable PNG answers -1, which keeps it apart from a cover that has a count
    // of 0.
    QImage image;
    if (!png || !image.loadFromData(*png))
        return -1;
    // The conversion fixes the byte order whatever the PNG decoded to: four bytes a pixel, red
    // first, so the red of pixel x is at 4 * x.
    const QImage drawn = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    qint64 ink = 0;
    // The band follows the drawn height. At 720 rows it runs from row 57 (57.6 cut down) to row
    // 243, the last before 244.
    for (int y = int(drawn.height() * 0.08); y < int(drawn.height() * 0.34); ++y) {
        const uchar* row = drawn.constScanLine(y);
        for (int x = 0; x < drawn.width(); ++x)
            ink += row[4 * x] > 220 ? 1 : 0;
    }
    return ink;
}

// Adds one to `count` for each entry, repeats included, while the set keeps a code once. The
// caller passes the same counter through several lists and compares it with the size of the joined
// set.
template <class Entry>
QSet<QString> codesOf(const QList<Entry>& entries, qsizetype& count)
{
    QSet<QString> codes;
    for (const Entry& entry : entries) {
        codes.insert(entry.code);
        ++count;
    }
    return codes;
}

}  // namespace

// Scans a shelf of its own under a fresh random name, so bundles from other runs cannot appear in
// the result.
int archiveShelf()
{
    const QString base = privateBase();
    const QString shelf =
        base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("qn-shelf-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (shelf.isEmpty() || !makeOwnFolder(shelf))
        return fail(QStringLiteral("archive shelf fixture: could not make the shelf folder"));
    if (auto written = writeShelf(shelf); !written)
        return fail(QStringLiteral("archive shelf fixture: ") + written.error());
    const QList<ArchivedListing> found = ListingArchiveShelf::archivedListings(shelf);
    // The folder goes before the check, so a failed check leaves nothing behind; what follows
    // reads only the list already in memory.
    removePrivateFolder(shelf);
    QStringList names;
    for (const ArchivedListing& entry : found)
        names.append(entry.name);
    // The names are compared first. Only when exactly these two are present does the expression go
    // on to index the first entry, so an empty result fails without reaching past the list.
    if (!check(names == QStringList{QStringLiteral("Newer House"), QStringLiteral("Older House")} && found[0].clipCount == 5 &&
                   found[0].photoCount == 8,
               QStringLiteral("archive shelf scan: bundles only, manifest counts, newest first")))
        return 1;
    return 0;
}

// Two phrases must be flagged and one must pass; the third keeps a screen that flags everything
// from succeeding.
int fairHousingScreen()
{
    if (!check(CoverRules::fairHousingFlag(QStringLiteral("Perfect for young families")) &&
                   CoverRules::fairHousingFlag(QStringLiteral("Safe neighborhood gem")) &&
                   !CoverRules::fairHousingFlag(QStringLiteral("Chef's kitchen with canyon views")),
               QStringLiteral("fair-housing screen: flags buyer-describing text, passes property text")))
        return 1;
    return 0;
}

int coverPatterns()
{
    // A price selects the banner, while an empty price or one of blanks selects detailPunch. A
    // known pattern name wins over the price: "minimal" with "$1" stays minimal. An unknown name
    // is settled by the price, so "bogus" with "$1" gives the banner.
    const bool resolved = autoCoverPattern(QStringLiteral("$1,250,000")) == CoverPattern::priceBanner &&
                          autoCoverPattern(QStringLiteral("  ")) == CoverPattern::detailPunch &&
                          CoverRules::resolve(QStringLiteral("minimal"), QStringLiteral("$1")) == CoverPattern::minimal &&
                          CoverRules::resolve(QStringLiteral("bogus"), QStringLiteral("$1")) == CoverPattern::priceBanner &&
                          autoCoverPattern(QString()) == CoverPattern::detailPunch;
    if (!check(resolved, QStringLiteral("cover pattern auto/resolve: price → Price Banner; unknown falls back to auto")))
        return 1;
    ThumbnailConfig settings;
    settings.showAgentPhoto = true;
    settings.pattern = QStringLiteral("minimal");
    // The settings go through actual JSON bytes, not just an object in memory. The empty object on
    // the next line must also decode, with its pattern left unset.
    const auto decoded = ThumbnailConfig::fromJson(QJsonDocument::fromJson(QJsonDocument(toJson(settings)).toJson()).object());
    const auto legacy = ThumbnailConfig::fromJson(QJsonDocument::fromJson(QByteArrayLiteral("{}")).object());
    if (!check(decoded && decoded->pattern == QStringLiteral("minimal") && legacy && !legacy->pattern,
               QStringLiteral("cover pattern round-trips; legacy configs decode to auto")))
        return 1;
    const QImage hero = coverHero();
    QList<std::pair<CoverPattern, std::optional<QByteArray>>> covers;
    // Walking the enum's own entries means a pattern added there is rendered here too.
    for (const auto& entry : enumEntries<CoverPattern>())
        covers.append({entry.value, cover(hero, entry.value)});
    if (!check(std::ranges::all_of(covers, [](const auto& c) { return c.second.has_value(); }),
               QStringLiteral("every cover pattern renders a PNG")))
        return 1;
    // Looks up a cover already rendered, so the ink checks and the dump share the same bytes.
    const auto dataOf = [&](CoverPattern pattern) -> std::optional<QByteArray> {
        for (const auto& c : covers)
            if (c.first == pattern)
                return c.second;
        return std::nullopt;
    };
    const qint64 banner = topInk(dataOf(CoverPattern::priceBanner));
    const qint64 clean = topInk(dataOf(CoverPattern::clean));
    // The margin is a pixel count: with 500 near-white pixels on the clean cover, the banner needs
    // at least 2501.
    if (!check(clean + 2000 < banner, QStringLiteral("Price Banner inks the giant price into the top band (%1 vs clean %2)").arg(banner).arg(clean)))
        return 1;
    // Only this run reads the variable, and the file appears whole or not at all.
    if (const QString dump = qEnvironmentVariable("QN_DUMP_COVER"); !dump.isEmpty()) {
        // The result of the write is dropped on purpose, so a dump that cannot be written does not
        // change the outcome of the check.
        if (const std::optional<QByteArray> png = dataOf(CoverPattern::priceBanner))
            (void)AtomicFile::write(dump, *png);
    }
    return 0;
}

// Tests the caller's keys first, then the card's glyphs, codes and zone order; the first failure
// ends the section.
int referenceCard(const QStringList& shortcutKeys, const std::function<QString(int)>& roomTabKeys)
{
    // The set drops repeats, so equal sizes mean that no key occurs twice.
    const QSet<QString> unique(shortcutKeys.cbegin(), shortcutKeys.cend());
    if (!check(!shortcutKeys.isEmpty() && unique.size() == shortcutKeys.size(), QStringLiteral("reference card: shortcut keys are unique")))
        return 1;
    // Calling an empty std::function throws. An empty one makes `rooms` false here, which skips
    // the loop and also stops the check below before it asks for tab 6. Tabs are numbered from 1.
    bool rooms = bool(roomTabKeys);
    for (int n = 1; rooms && n <= 5; ++n)
        rooms = shortcutKeys.contains(roomTabKeys(n));
    if (!check(rooms && !shortcutKeys.contains(roomTabKeys(6)), QStringLiteral("reference card: all five room tabs are in the key, ⌘6 retired")))
        return 1;
    QSet<QString> meanings;
    for (const ReferenceCard::GlyphEntry& glyph : ReferenceCard::glyphs())
        meanings.insert(glyph.meaning);
    if (!check(ReferenceCard::glyphs().size() >= 12 && meanings.size() == ReferenceCard::glyphs().size(),
               QStringLiteral("reference card: glyph legend is populated, no duplicate meanings")))
        return 1;
    // The + joins sets. A code found in both zones and variant zones is held once but counted
    // twice, so the sizes differ and the check fails. The calls only add to the counter, so the
    // order they run in does not matter.
    qsizetype count = 0;
    const QSet<QString> codes = codesOf(ReferenceCard::zones(), count) + codesOf(ReferenceCard::variantZones(), count) +
                                codesOf(ReferenceCard::subCodes(), count);
    if (!check(ReferenceCard::zones().size() == 11 && codes.size() == count,
               QStringLiteral("reference card: 11 base zones, no code collides across zones/variants/sub-codes")))
        return 1;
    QStringList order;
    for (const ReferenceCard::CodeEntry& zone : ReferenceCard::zones())
        order.append(zone.code);
    // Lists compare element by element, so a swapped pair fails even though the eleven codes are
    // all there.
    if (!check(order == QStringLiteral("E D A L K P S F O N X").split(u' '),
               QStringLiteral("reference card: base zones ride in residential shooting order")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Overlay
