/*
 * Checks how designed font names turn into faces installed on the machine. A table of names runs
 * through Fonts::family, which gives the family alone, and Fonts::named, which gives a QFont with
 * weight, slant and size. QFontInfo then tells which face was really matched, since a QFont holds
 * only what was asked for; the listed families must therefore be installed where the tests run.
 * Unknown names and the system font with its designs have tests of their own.
 */
#include "Platform/Fonts.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

struct FontCase {
    const char* name;
    // Must equal the answer of Fonts::family, but need only begin the family that QFontInfo
    // reports.
    const char* family;
    int weight;
    bool italic;
};

// Every name the cards, covers and hit texts ask for, with the open face that stands in for it.
const FontCase kFontCases[] = {
    {"AvenirNext-DemiBold", "Lato", QFont::DemiBold, false},
    {"AvenirNext-Regular", "Lato", QFont::Normal, false},
    {"AvenirNext-Heavy", "Lato", QFont::ExtraBold, false},
    {"Avenir Next", "Lato", QFont::Normal, false},
    {"AvenirNextCondensed-Heavy", "Roboto Condensed", QFont::ExtraBold, false},
    {"HelveticaNeue-UltraLight", "Roboto", QFont::ExtraLight, false},
    {"HelveticaNeue-Thin", "Roboto", QFont::Thin, false},
    {"HelveticaNeue", "Roboto", QFont::Normal, false},
    {"HelveticaNeue-CondensedBlack", "Roboto Condensed", QFont::Black, false},
    {"Futura-Medium", "League Spartan", QFont::Medium, false},
    {"Didot", "GFS Didot", QFont::Normal, false},
    {"Didot-Bold", "GFS Didot", QFont::Bold, false},
    {"Baskerville-SemiBold", "Linux Libertine O", QFont::DemiBold, false},
    {"GillSans-Light", "Open Sans", QFont::Light, false},
    {"HoeflerText-Black", "EB Garamond", QFont::Black, false},
    {"Optima-Regular", "Linux Biolinum O", QFont::Normal, false},
    {"BigCaslon-Medium", "Linux Libertine Display O", QFont::Medium, false},
    {"Seravek-Light", "Cantarell", QFont::Light, false},
    {"Charter-Roman", "Caladea", QFont::Normal, false},
    {"Athelas-Bold", "Noto Serif Display", QFont::Bold, false},
    {"IowanOldStyle-Roman", "TeX Gyre Bonum", QFont::Normal, false},
    {"Palatino-BoldItalic", "P052", QFont::Bold, true},
    {"SnellRoundhand-Bold", "Dancing Script", QFont::Bold, false},
    {"Georgia", "C059", QFont::Normal, false},
    {"TimesNewRomanPSMT", "Liberation Serif", QFont::Normal, false},
    {"AvenirNext-Bold", "Lato", QFont::Bold, false},
    {"Futura-Bold", "League Spartan", QFont::Bold, false},
    {"GillSans-SemiBold", "Open Sans", QFont::DemiBold, false},
    {"HelveticaNeue-Bold", "Roboto", QFont::Bold, false},
    {"Seravek-Medium", "Cantarell", QFont::Medium, false},
    // An installed family answers for itself, with or without a face.
    {"Lato", "Lato", QFont::Normal, false},
    {"Inter-SemiBold", "Inter", QFont::DemiBold, false},
};

TEST(FontsTest, mapsEveryDesignedNameToAnInstalledFace)
{
    for (const FontCase& c : kFontCases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        // An unmapped name shows up as an empty string that differs from the family, so the loop
        // goes on to report it.
        EXPECT_EQ(Fonts::family(name).value_or(QString()).toStdString(), c.family);
        // A size with a fraction shows that it is not rounded to whole points.
        const std::optional<QFont> font = Fonts::named(name, 31.5);
        ASSERT_TRUE(font);
        // The face really drawn, named with its foundry where two offer it ("P052 [urw]").
        EXPECT_TRUE(QFontInfo(*font).family().startsWith(QString::fromUtf8(c.family)))
            << QFontInfo(*font).family().toStdString();
        EXPECT_EQ(font->weight(), c.weight);
        EXPECT_EQ(font->italic(), c.italic);
        EXPECT_DOUBLE_EQ(font->pointSizeF(), 31.5);
    }
}

TEST(FontsTest, unknownNamesMapToNothing)
{
    // Empty, blank and unlisted names give nothing, and a known ending such as -Bold does not
    // rescue an unknown family.
    for (const char* name : {"", "  ", "Zapfino", "NoSuchFace-Bold"}) {
        EXPECT_FALSE(Fonts::family(QString::fromUtf8(name))) << name;
        EXPECT_FALSE(Fonts::named(QString::fromUtf8(name), 12)) << name;
    }
}

TEST(FontsTest, systemFontIsInterAndDesignsFallBack)
{
    const QFont plain = Fonts::system(20, QFont::DemiBold);
    EXPECT_EQ(QFontInfo(plain).family().toStdString(), "Inter");
    EXPECT_EQ(plain.weight(), QFont::DemiBold);
    EXPECT_DOUBLE_EQ(plain.pointSizeF(), 20);

    // The serif design is required, while the rounded one may be absent.
    ASSERT_TRUE(Fonts::hasDesign(Fonts::Design::serif));
    EXPECT_EQ(QFontInfo(Fonts::system(20, QFont::Normal, Fonts::Design::serif)).family().toStdString(), "Noto Serif");
    EXPECT_TRUE(Fonts::hasDesign(Fonts::Design::standard));
    // The fallback can be seen only where the rounded design is absent; the family asked for is
    // then the same as for the standard design, whatever the weight.
    if (!Fonts::hasDesign(Fonts::Design::rounded)) {
        EXPECT_EQ(Fonts::system(20, QFont::Bold, Fonts::Design::rounded).family(), plain.family());
    }
}

}  // namespace
