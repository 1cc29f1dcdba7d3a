#include "Platform/Fonts.h"

#include <QFontDatabase>
#include <QHash>

#include <algorithm>
#include <iterator>

namespace {

// The designers' families and the open family installed for each. The name is compared without
// spaces or case, so "Avenir Next" and "AvenirNext" are one; the face (weight, slant, width) is
// read from what follows the hyphen of a PostScript name.
struct StandIn {
    const char* name;
    const char* family;
};

constexpr StandIn kStandIns[] = {
    {"AvenirNext", "Lato"},
    {"AvenirNextCondensed", "Roboto Condensed"},
    {"HelveticaNeue", "Roboto"},
    {"HelveticaNeueCondensed", "Roboto Condensed"},
    {"Futura", "League Spartan"},
    {"Didot", "GFS Didot"},
    {"Baskerville", "Linux Libertine O"},
    {"GillSans", "Open Sans"},
    {"HoeflerText", "EB Garamond"},
    {"Optima", "Linux Biolinum O"},
    {"BigCaslon", "Linux Libertine Display O"},
    {"Seravek", "Cantarell"},
    {"Charter", "Caladea"},
    {"Athelas", "Noto Serif Display"},
    {"IowanOldStyle", "TeX Gyre Bonum"},
    {"Palatino", "P052"},
    {"SnellRoundhand", "Dancing Script"},
    {"Georgia", "C059"},
    {"TimesNewRoman", "Liberation Serif"},
    {"TimesNewRomanPSMT", "Liberation Serif"},
};

constexpr const char* kSystemFamily = "Inter";
constexpr const char* kSerifFamily = "Noto Serif";
// Named outright: fontconfig's "monospace" alias follows whichever fonts happen to be installed,
// and codes drawn in it would change their size from one machine to the next.
constexpr const char* kMonospacedFamily = "DejaVu Sans Mono";
// No rounded face ships with the application: the rounded design falls back to the standard one.
constexpr const char* kRoundedFamily = nullptr;

QString key(QStringView name)
{
    QString k;
    k.reserve(name.size());
    for (QChar c : name)
        if (!c.isSpace())
            k.append(c.toLower());
    return k;
}

// Installed families by their spaceless lower-case key. Read once: the installed set does not
// change while the application runs.
const QHash<QString, QString>& installed()
{
    static const QHash<QString, QString> families = [] {
        QHash<QString, QString> byKey;
        for (QString family : QFontDatabase::families()) {
            // A family offered by two foundries is listed once per foundry: "P052 [urw]".
            if (const qsizetype foundry = family.indexOf(QLatin1String(" ["));
                foundry > 0 && family.endsWith(u']'))
                family.truncate(foundry);
            byKey.insert(key(family), family);
        }
        return byKey;
    }();
    return families;
}

std::optional<QString> installedFamily(QStringView name)
{
    const auto found = installed().constFind(key(name));
    if (found == installed().constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> standIn(QStringView name)
{
    const QString k = key(name);
    const auto found = std::ranges::find_if(kStandIns, [&](const StandIn& s) { return key(QString::fromLatin1(s.name)) == k; });
    if (found == std::end(kStandIns))
        return std::nullopt;
    return installedFamily(QString::fromLatin1(found->family));
}

struct Face {
    int weight = QFont::Normal;
    bool italic = false;
    bool condensed = false;
};

// "DemiBold", "CondensedBlack", "BoldItalic", "Roman", "PSMT", …
Face faceOf(QStringView style)
{
    QString s = key(style);
    Face face;
    for (const char* slant : {"italic", "oblique"})
        if (s.endsWith(QLatin1String(slant))) {
            face.italic = true;
            s.chop(int(qstrlen(slant)));
        }
    if (s.contains(QLatin1String("condensed"))) {
        face.condensed = true;
        s.remove(QLatin1String("condensed"));
    }
    static const std::pair<const char*, int> weights[] = {
        {"ultralight", QFont::ExtraLight}, {"extralight", QFont::ExtraLight}, {"thin", QFont::Thin},
        {"light", QFont::Light},           {"medium", QFont::Medium},         {"demibold", QFont::DemiBold},
        {"semibold", QFont::DemiBold},     {"extrabold", QFont::ExtraBold},   {"heavy", QFont::ExtraBold},
        {"black", QFont::Black},           {"bold", QFont::Bold},
    };
    for (const auto& [word, weight] : weights)
        if (s == QLatin1String(word)) {
            face.weight = weight;
            break;
        }
    return face;
}

struct Resolved {
    QString family;
    Face face;
};

std::optional<Resolved> resolve(const QString& name)
{
    if (name.trimmed().isEmpty())
        return std::nullopt;
    if (auto family = standIn(name))
        return Resolved{*family, {}};
    if (auto family = installedFamily(name))
        return Resolved{*family, {}};
    const qsizetype hyphen = name.indexOf(u'-');
    if (hyphen <= 0)
        return std::nullopt;
    const QStringView base = QStringView(name).left(hyphen);
    const Face face = faceOf(QStringView(name).mid(hyphen + 1));
    if (face.condensed)
        if (auto family = standIn(base.toString() + QStringLiteral("Condensed")))
            return Resolved{*family, face};
    if (auto family = standIn(base))
        return Resolved{*family, face};
    if (auto family = installedFamily(base))
        return Resolved{*family, face};
    return std::nullopt;
}

QFont make(const QString& family, double pixelSize, int weight, bool italic)
{
    QFont font(family);
    font.setFamilies({family});
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    // Points are pixels on the 72-dpi card images; unhinted outlines scale evenly when a line is
    // shrunk to fit.
    font.setPointSizeF(pixelSize > 0 ? pixelSize : 1);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const char* designFamily(Fonts::Design design)
{
    switch (design) {
    case Fonts::Design::serif: return kSerifFamily;
    case Fonts::Design::rounded: return kRoundedFamily;
    case Fonts::Design::monospaced: return kMonospacedFamily;
    case Fonts::Design::standard: break;
    }
    return kSystemFamily;
}

}  // namespace

namespace Fonts {

std::optional<QString> family(const QString& name)
{
    if (auto resolved = resolve(name))
        return resolved->family;
    return std::nullopt;
}

std::optional<QFont> named(const QString& name, double pixelSize)
{
    const auto resolved = resolve(name);
    if (!resolved)
        return std::nullopt;
    return make(resolved->family, pixelSize, resolved->face.weight, resolved->face.italic);
}

QFont system(double pixelSize, QFont::Weight weight, Design design)
{
    const char* family = hasDesign(design) ? designFamily(design) : kSystemFamily;
    return make(QString::fromLatin1(family), pixelSize, weight, false);
}

bool hasDesign(Design design)
{
    const char* family = designFamily(design);
    return family && installedFamily(QString::fromLatin1(family)).has_value();
}

}  // namespace Fonts
