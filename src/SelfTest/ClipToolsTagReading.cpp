/*
 * Tests how a media file gets its tag: from its name, from a sidecar file next to it, and from
 * stored photo data, and then how tag zones are ranked. The name and zone sections work on plain
 * values, while the carrier section writes small files into a private folder. That section owns
 * the folder, and carrierChecks tells it through a flag whether a failure should keep it.
 */
#include "SelfTest/ClipToolsSections.h"

#include "Models/Listing/ProjectPhoto.h"
#include "Models/Listing/ReferenceCard.h"
#include "SelfTest/MigrationCoding.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Support/ListingTagReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUuid>

namespace SelfTest::ClipTools {

namespace {

// Marks errors of the test's own file and decoding work, so that they read differently from an
// expectation that did not hold.
const QString kTagHarnessThrew = QStringLiteral("ListingTag harness threw: ");

// Only the fields a row names are compared.
struct NameRow {
    // Rows are filled by position, so the order of these fields matters: {name, {}, "L"} leaves
    // the code unchecked and expects zone L.
    QString name;
    std::optional<QString> code = std::nullopt;
    std::optional<QString> zone = std::nullopt;
    std::optional<QString> sub = std::nullopt;
    std::optional<QString> orientation = std::nullopt;
    // When set, the name must give no tag at all and the other fields are not looked at.
    bool untagged = false;
};

bool nameRowHolds(const NameRow& row)
{
    const std::optional<MediaTag> tag = ListingTagReader::filenameTag(row.name);
    if (row.untagged)
        return tag == std::nullopt;
    // The tag is tested first, so a name that gives none fails the row before any of its fields
    // are read.
    return tag && (!row.code || tag->code() == *row.code) && (!row.zone || tag->zone == *row.zone) &&
           (!row.sub || tag->sub == row.sub) && (!row.orientation || tag->orientation == row.orientation);
}

// Empty when written; else what went wrong.
QString writeTagFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    // NewOnly refuses a file that already exists. The flush is part of the test because write()
    // may only have filled a buffer, and a disk error would show up later.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(bytes) != bytes.size() || !out.flush())
        return out.errorString();
    return {};
}

QString writeTagSidecar(const QString& path)
{
    // Code and room appear both as attributes and as keywords, the zone only as a keyword. No
    // sub-code is written out, so the reader has to take PB from PB_02.
    const QString packet =
        QStringLiteral(R"(<x:xmpmeta><rdf:RDF><rdf:Description listingtag:code="PB_02" listingtag:room="primary bathroom">)"
                       "\n"
                       R"(<dc:subject><rdf:Bag><rdf:li>zone:P</rdf:li><rdf:li>code:PB_02</rdf:li><rdf:li>room:primary bathroom</rdf:li></rdf:Bag></dc:subject>)"
                       "\n"
                       R"(</rdf:Description></rdf:RDF></x:xmpmeta>)");
    // QSaveFile puts the file in place at commit(), so a failed write leaves no half-written
    // sidecar under the final name.
    QSaveFile out(path);
    const QByteArray bytes = packet.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return out.errorString();
    return {};
}

// The order of the calls is the precedence: embedded data, then the sidecar, then the name. The
// first carrier that answers wins whole and nothing is merged. Only the last part of the path goes
// to the name parser, so a folder name cannot supply a code.
std::optional<MediaTag> carrierTag(const QString& path)
{
    if (auto tag = ListingTagReader::embeddedXMPTag(path))
        return tag;
    if (auto tag = ListingTagReader::sidecarTag(path))
        return tag;
    return ListingTagReader::filenameTag(QFileInfo(path).fileName());
}

QString tagText(const std::optional<MediaTag>& tag)
{
    if (!tag)
        return QStringLiteral("nil");
    return QStringLiteral("Optional(%1)").arg(QString::fromUtf8(QJsonDocument(toJson(*tag)).toJson(QJsonDocument::Compact)));
}

// The checks of the carriers once the folder exists; the caller removes it on every way out
// but a failed check.
int carrierChecks(const QString& folder, bool& removeFolder)
{
    const QDir dir(folder);
    // The name says K_01 while its sidecar says PB_02, so the code that comes back shows which
    // carrier was used.
    const QString walk = dir.filePath(QStringLiteral("K_01_walk.mp4"));
    if (QString error = writeTagFile(walk, QByteArrayLiteral("x")); !error.isEmpty())
        return fail(kTagHarnessThrew + error);
    if (QString error = writeTagSidecar(dir.filePath(QStringLiteral("K_01_walk.xmp"))); !error.isEmpty())
        return fail(kTagHarnessThrew + error);

    const std::optional<MediaTag> sidecar = carrierTag(walk);
    if (!sidecar || sidecar->source != MediaTag::Source::xmp || sidecar->code() != QStringLiteral("PB_02") ||
        sidecar->room != QStringLiteral("primary bathroom") || sidecar->zone != QStringLiteral("P") ||
        sidecar->sub != QStringLiteral("PB")) {
        // Has to be set before returning, because the caller decides about the folder as soon as
        // it sees a non-zero status. Harness errors return without touching it.
        removeFolder = false;
        return fail(QStringLiteral("sidecar tier should beat the filename (got %1)").arg(tagText(sidecar)));
    }

    // No sidecar is written for this one, so the lookup has to fall through to the name.
    const QString plain = dir.filePath(QStringLiteral("S_04.mp4"));
    if (QString error = writeTagFile(plain, QByteArrayLiteral("x")); !error.isEmpty())
        return fail(kTagHarnessThrew + error);
    const std::optional<MediaTag> byName = carrierTag(plain);
    if (!byName || byName->source != MediaTag::Source::filename) {
        removeFolder = false;
        return fail(QStringLiteral("filename tier should answer when no higher carrier exists"));
    }

    ProjectPhoto item = ProjectPhoto::make(QStringLiteral("/tmp/t.jpg"));
    // The sidecar's tag is used because it has a room and a sub-code as well as a code, and the
    // comparison after the round trip covers the tag as a whole.
    item.tag = sidecar;
    const auto decoded = Migration::roundTrip(item);
    if (!decoded)
        return fail(kTagHarnessThrew + decoded.error());
    if (decoded->tag != sidecar) {
        removeFolder = false;
        return fail(QStringLiteral("MediaTag did not round-trip on ProjectPhoto"));
    }

    // A stored photo with just an id and a path. The absent tag key must decode to no tag, not to
    // an error.
    const auto older = Migration::decodeText<ProjectPhoto>(QStringLiteral(R"({"id":"%1","path":"/tmp/z.jpg"})")
                                                               .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
                                                               .toUtf8());
    if (!older)
        return fail(kTagHarnessThrew + older.error());
    if (older->tag) {
        removeFolder = false;
        return fail(QStringLiteral("legacy photo must decode with tag nil"));
    }
    return 0;
}

}  // namespace

int tagFromFileNames()
{
    // The rows are grouped by the message they share, so the first row that fails reports for its
    // group. In "004_K_02_kitchen island.jpg" the leading number and trailing words must be
    // ignored, leaving code K_02 in zone K; "PB_01.jpg" must give zone P with sub-code PB.
    const struct {
        QList<NameRow> rows;
        const char* message;
    } groups[] = {
        {{{QStringLiteral("004_K_02_kitchen island.jpg"), QStringLiteral("K_02"), QStringLiteral("K")}},
         "delivery-name code parse failed"},
        {{{QStringLiteral("PB_01.jpg"), QStringLiteral("PB_01"), QStringLiteral("P"), QStringLiteral("PB")}},
         "sub-code parse failed (PB → zone P)"},
        {{{QStringLiteral("1234 Harbor View Ln K_02V.mp4"), QStringLiteral("K_02V"), {}, {}, QStringLiteral("V")}},
         "on-site name + V suffix parse failed"},
        {{{QStringLiteral("LD_03.jpg"), {}, QStringLiteral("L")}, {QStringLiteral("W_01.mov"), {}, QStringLiteral("W")}},
         "LD/variant zone parse failed"},
        {{{QStringLiteral("RI_01.mp4"), {}, QStringLiteral("R"), QStringLiteral("RI")},
          {QStringLiteral("RT_02.mov"), QStringLiteral("RT_02")},
          {QStringLiteral("R_01.mp4"), {}, QStringLiteral("R")}},
         "agent-on-camera codes (RI/RO/RT/R) must parse"},
        {{{QStringLiteral("DJI_0042.MP4"), {}, {}, {}, {}, true},
          {QStringLiteral("IMG_2041.jpg"), {}, {}, {}, {}, true},
          {QStringLiteral("Q_02.jpg"), {}, {}, {}, {}, true}},
         "non-codes must not parse (DJI_/IMG_/unknown letters)"},
    };
    for (const auto& group : groups) {
        for (const NameRow& row : group.rows) {
            if (!nameRowHolds(row))
                return fail(QString::fromUtf8(group.message));
        }
    }
    print(QStringLiteral("OK: ListingTag filename tier — codes, sub-codes, V suffix; DJI/IMG never false-parse"));
    return 0;
}

int tagCarriers()
{
    // The fresh UUID keeps this run apart from folders left by earlier failed runs, where the
    // NewOnly writes would be refused.
    const QString folder =
        privateFolder(QStringLiteral("ListingTagTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (folder.isEmpty())
        return fail(kTagHarnessThrew + QStringLiteral("no private scratch folder could be made"));
    bool removeFolder = true;
    const int status = carrierChecks(folder, removeFolder);
    if (status) {
        // A failed check leaves its fixture for a look; a harness error does not.
        if (removeFolder)
            removePrivateFolder(folder);
        return status;
    }
    print(QStringLiteral("OK: ListingTag carriers — sidecar beats filename, code authoritative, Codable rides"));
    removePrivateFolder(folder);
    return 0;
}

int zoneTier()
{
    const auto rank = [](const char* zone) { return ReferenceCard::zoneRank(QString::fromLatin1(zone)); };
    // The comparisons are strict, so two zones with equal rank fail. Comparing neighbours is
    // enough, since the order carries along the chain.
    if (!(rank("E") < rank("D") && rank("D") < rank("K") && rank("K") < rank("X") && rank("X") < rank("T") &&
          rank("T") < rank("C")))
        return fail(QStringLiteral("zone rank must follow SOP order, variants after X"));
    // Starts again at C to join the chain above. Q stands for a letter that is no known zone, and
    // a missing zone must rank behind even that.
    if (!(rank("C") < rank("R") && rank("R") < rank("Q") && rank("Q") < ReferenceCard::zoneRank(std::nullopt)))
        return fail(QStringLiteral("R follows the variants; unknowns late; untagged LAST"));
    for (const char* zone : {"E", "S", "F", "O", "C"}) {
        // value() gives an empty list for a key that is not there, so a zone without an entry
        // fails the same way as one with no rooms.
        if (ListingTagReader::roomsByZone().value(QString::fromLatin1(zone)).isEmpty())
            return fail(QStringLiteral("broad zone %1 needs a room short-list").arg(QString::fromLatin1(zone)));
    }
    print(QStringLiteral("OK: zone tier — SOP rank order holds; broad zones carry their room lists"));
    return 0;
}

}  // namespace SelfTest::ClipTools
