#include "Features/FilmStrip/EmptyFilmCard.h"
#include "Features/MediaGrid/Legend/LegendKeys.h"
#include "Features/ReferenceCard/ReferencePanels.h"
#include "Features/Shell/AppCommands.h"
#include "Features/Shell/AppStyle.h"
#include "Models/Listing/ReferenceCard.h"
#include "Platform/Fonts.h"
#include "support/TestFixtures.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QMap>

#include <gtest/gtest.h>

namespace {

// The characters of the texts that neither the font nor any font it falls back to draws, each
// with its text: each would show as a missing-glyph box.
std::string boxedCharacters(const QFont& font, const QStringList& texts)
{
    const QFontMetricsF metrics(font);
    QStringList boxed;
    for (const QString& text : texts)
        for (const char32_t c : text.toUcs4()) {
            const QString shown = QStringLiteral("U+%1 %2 in \"%3\"")
                                      .arg(QString::number(uint(c), 16).toUpper(), QString::fromUcs4(&c, 1), text);
            if (QChar::isPrint(c) && !metrics.inFontUcs4(c) && !boxed.contains(shown))
                boxed.append(shown);
        }
    return boxed.join(QStringLiteral("; ")).toStdString();
}

QFont glyphsMono(double pixels, QFont::Weight weight) { return Fonts::system(pixels, weight, Fonts::Design::monospaced); }
QFont glyphsText(double pixels, QFont::Weight weight = QFont::Normal) { return Fonts::system(pixels, weight); }

// The code points of a C++ file's string and character literals above ASCII, each with the first
// few files that hold it: written out or as \u/\U escapes. Comments are left out, and so are a number's digit
// separators (40'000).
void literalCharacters(const QString& source, const QString& where, QMap<char32_t, QStringList>& found)
{
    const QList<uint> code = source.toUcs4();
    const auto note = [&](char32_t c) {
        if (c <= 0x7F)
            return;
        QStringList& files = found[c];
        if (files.size() < 3 && !files.contains(where))
            files.append(where);
    };
    qsizetype i = 0;
    const qsizetype n = code.size();
    bool inNumber = false;
    while (i < n) {
        const char32_t c = code[i];
        if (c == '/' && i + 1 < n && code[i + 1] == '/') {
            while (i < n && code[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && code[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(code[i] == '*' && code[i + 1] == '/'))
                ++i;
            i += 2;
            continue;
        }
        if (c == '\'' && inNumber) {
            ++i;
            continue;
        }
        // R"(…)", alone or after u8, u, U or L.
        const bool raw = c == 'R' && i + 1 < n && code[i + 1] == '"' && !inNumber &&
                         (i == 0 || !QChar::isLetterOrNumber(code[i - 1]) ||
                          QStringLiteral("8uUL").contains(QChar(char16_t(code[i - 1]))));
        if (raw) {
            qsizetype open = i + 2;
            QList<uint> close{')'};
            while (open < n && code[open] != '(')
                close.append(code[open++]);
            close.append('"');
            i = open + 1;
            while (i < n && code.mid(i, close.size()) != close)
                note(code[i++]);
            i += close.size();
            inNumber = false;
            continue;
        }
        if (c == '"' || c == '\'') {
            ++i;
            while (i < n && code[i] != c && code[i] != '\n') {
                if (code[i] == '\\' && i + 1 < n) {
                    const char32_t kind = code[i + 1];
                    const int digits = kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
                    if (digits && i + 2 + digits <= n) {
                        bool ok = false;
                        const uint value = QString::fromUcs4(reinterpret_cast<const char32_t*>(code.constData()) + i + 2, digits).toUInt(&ok, 16);
                        if (ok)
                            note(char32_t(value));
                        i += 2 + digits;
                    } else {
                        i += 2;
                    }
                    continue;
                }
                note(code[i++]);
            }
            ++i;
            inNumber = false;
            continue;
        }
        const bool word = QChar::isLetterOrNumber(c) || c == '_';
        if (!word)
            inNumber = false;
        else if (!inNumber && QChar::isDigit(c) && (i == 0 || !(QChar::isLetterOrNumber(code[i - 1]) || code[i - 1] == '_')))
            inNumber = true;
        ++i;
    }
}

class GlyphCoverageTest : public ::testing::Test {
protected:
    void SetUp() override { AppStyle::apply(); }
};

// The tables of texts the program draws, each in the font it draws them in.
TEST_F(GlyphCoverageTest, everyTextTableIsDrawnWithoutAMissingGlyph)
{
    QStringList codes, meanings;
    for (const auto* table : {&ReferenceCard::zones(), &ReferenceCard::variantZones(), &ReferenceCard::subCodes()})
        for (const ReferenceCard::CodeEntry& entry : *table) {
            codes.append(entry.code);
            meanings.append(entry.meaning);
        }
    QStringList glyphMeanings, chips, capsules, markers;
    using Kind = ReferenceCard::Art::Kind;
    for (const ReferenceCard::GlyphEntry& entry : ReferenceCard::glyphs()) {
        glyphMeanings.append(entry.meaning);
        if (entry.art.kind == Kind::chip)
            chips.append(entry.art.text);
        else if (entry.art.kind == Kind::capsule)
            capsules.append(entry.art.text);
        else if (entry.art.kind == Kind::markerTile)
            markers.append(entry.art.text);
    }
    QStringList titles, shortcutKeys, shortcutLabels, startTexts, startKeys;
    for (const ReferencePanels::Quadrant quadrant : ReferencePanels::allQuadrants)
        titles.append(ReferencePanels::title(quadrant));
    for (const AppCommands::Shortcut& row : AppCommands::shortcuts()) {
        shortcutKeys.append(row.keys);
        shortcutLabels.append(row.label);
    }
    for (const bool hasListings : {false, true}) {
        startTexts.append(ReferencePanels::startTitle(hasListings));
        for (const ReferencePanels::StartRow& row : ReferencePanels::startRows(hasListings)) {
            startTexts.append(row.text);
            startKeys.append(row.keys);
        }
    }
    QStringList menuTexts;
    for (const AppCommands::KeyBinding& binding : AppCommands::keyTable())
        menuTexts << binding.title << binding.cardLabel << binding.unavailable
                  << binding.keys.toString(QKeySequence::NativeText);
    QStringList legendKeys, legendLabels;
    for (const GridMode mode : {GridMode::inventory, GridMode::clipFactory, GridMode::curation, GridMode::footageRoom})
        for (const bool aiTagging : {false, true})
            for (const LegendChip& chip : LegendKeys::chips(mode, aiTagging)) {
                legendKeys.append(chip.key);
                if (chip.label)
                    legendLabels.append(*chip.label);
            }

    const struct {
        const char* table;
        QFont font;
        QStringList texts;
    } tables[] = {
        {"reference card codes", glyphsMono(11.5, QFont::Bold), codes},
        {"reference card meanings", glyphsText(11.5), meanings},
        {"glyph rows", glyphsText(13.5), glyphMeanings},
        {"glyph chips", glyphsMono(8, QFont::Bold), chips},
        {"glyph capsules", glyphsText(8, QFont::Bold), capsules},
        {"glyph markers", glyphsMono(7, QFont::Bold), markers},
        {"panel titles", glyphsMono(11, QFont::DemiBold), titles},
        {"keyboard table keys", glyphsMono(13, QFont::DemiBold), shortcutKeys},
        {"keyboard table labels", glyphsText(13.5), shortcutLabels},
        {"start card", glyphsText(14), startTexts},
        {"start card keys", glyphsMono(12, QFont::DemiBold), startKeys},
        {"menus", QApplication::font(), menuTexts},
        {"legend keys", glyphsMono(11, QFont::DemiBold), legendKeys},
        {"legend labels", glyphsText(11), legendLabels},
        {"empty film strip", QApplication::font(), {EmptyFilmCard::headline, EmptyFilmCard::hint}},
    };
    for (const auto& [table, font, texts] : tables) {
        EXPECT_FALSE(texts.isEmpty()) << table;
        EXPECT_EQ(boxedCharacters(font, texts), "") << table << " in " << font.family().toStdString();
    }
}

// Every character the program's own texts are written with, wherever they are drawn (labels,
// messages, menus), has a face among the fonts installed with it.
TEST_F(GlyphCoverageTest, everyCharacterOfTheProgramsTextsHasAFace)
{
    const QString sources = QDir::cleanPath(TestFixtures::path(QStringLiteral("/../../src")));
    QMap<char32_t, QStringList> found;
    QDirIterator files(sources, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    int read = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        literalCharacters(QString::fromUtf8(file.readAll()), QDir(sources).relativeFilePath(file.fileName()), found);
        ++read;
    }
    ASSERT_GT(read, 100);
    // The texts' own characters are many: the dashes, arrows, key symbols, emoji of the holidays.
    EXPECT_GT(found.size(), 20);
    const QFontMetricsF metrics(Fonts::system(13, QFont::Normal));
    for (auto at = found.cbegin(); at != found.cend(); ++at) {
        const char32_t c = at.key();
        EXPECT_TRUE(!QChar::isPrint(c) || metrics.inFontUcs4(c))
            << "U+" << QString::number(uint(c), 16).toUpper().toStdString() << " "
            << QString::fromUcs4(&c, 1).toStdString() << " in " << at.value().join(QStringLiteral(", ")).toStdString();
    }
}

}  // namespace
