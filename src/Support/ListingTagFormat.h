#pragma once

#include <QString>
#include <QStringList>

// The one definition of how a shot tag travels outside the application: its XMP namespace and
// property names, where its sidecar lives, and the XML escaping both directions share.
namespace ListingTagFormat {

inline constexpr QLatin1StringView kPrefix("listingtag");
inline constexpr QLatin1StringView kNamespaceUri("http://ns.morrowicklabs.com/listingtag/1.0/");
inline constexpr QLatin1StringView kRdfUri("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
inline constexpr QLatin1StringView kDublinCoreUri("http://purl.org/dc/elements/1.1/");

// Property names in the order the embedded form writes them and the readers look for them.
inline const QStringList& propertyNames()
{
    static const QStringList names = {QStringLiteral("zone"),  QStringLiteral("sub"),   QStringLiteral("index"),
                                      QStringLiteral("code"),  QStringLiteral("room"),  QStringLiteral("label"),
                                      QStringLiteral("orientation")};
    return names;
}

// The path without the last extension of its last component ("a/b.c.jpg" gives "a/b.c"). Only
// the last dot of the last path component counts; a leading dot is part of the name.
QString withoutLastExtension(const QString& path);

// "<folder>/<name>.xmp" for "<folder>/<name>.<ext>", and "<path>.xmp" when the name has no
// extension.
QString sidecarPath(const QString& filePath);

// Escapes & < > and " as XML requires in attribute values and character data.
QString escaped(const QString& text);
// Replaces the predefined entity references and numeric character references by their
// characters; an ampersand that begins none of them stays as it is.
QString unescaped(const QString& text);

}  // namespace ListingTagFormat
