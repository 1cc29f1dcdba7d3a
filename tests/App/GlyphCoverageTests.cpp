/*
 * Checks that the characters the program draws have a glyph in its fonts, in two ways. The first
 * test gathers the text tables from the program's own functions and tests each in the font listed
 * for it, through boxedCharacters. The second reads the source files, lets literalCharacters pick
 * the characters above ASCII out of their literals, and tests those against one system font. Both
 * need the style applied first, which the fixture does.
 */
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
            // Characters that do not print, such as control characters, draw nothing and cannot
            // show as a box.
            if (!QChar::isPrint(c) || metrics.inFontUcs4(c))
                continue;
            // The three-argument arg() fills all places in one pass, so a text that itself
            // contains "%1" is shown unchanged. The number is not padded: a middle dot is reported
            // as U+B7.
            const QString shown = QStringLiteral("U+%1 %2 in \"%3\"")
                                      .arg(QString::number(uint(c), 16).toUpper(), QString::fromUcs4(&c, 1), text);
            // A character repeated within one text is reported once, but again for each other text
            // that holds it.
            if (!boxed.contains(shown))
                boxed.append(shown);
        }
    return boxed.join(QStringLiteral("; ")).toStdString();
}

QFont glyphsMono(double pixels, QFont::Weight weight) { return Fonts::system(pixels, weight, Fonts::Design::monospaced); }
QFont glyphsText(double pixels, QFont::Weight weight = QFont::Normal) { return Fonts::system(pixels, weight); }

// The code points above ASCII of a C++ file's string and character literals, written out or as
// \u/\U escapes, each with the first few files that hold it. Comments are left out, and so are a
// number's digit separators (40'000).
void literalCharacters(const QString& source, const QString& where, QMap<char32_t, QStringList>& found)
{
    // Code points instead of UTF-16 units, so an emoji beyond U+FFFF is one element and is noted
    // whole.
    const QList<uint> code = source.toUcs4();
    const qsizetype n = code.size();
    const auto note = [&](char32_t c) {
        if (c <= 0x7F)
            return;
        QStringList& files = found[c];
        // Three files are enough to find the character; the map entry itself is made whatever the
        // number of files.
        if (files.size() < 3 && !files.contains(where))
            files.append(where);
    };
    // Guards only the lower end, so that i - 1 may be asked for at i = 0; callers must keep the
    // index below n.
    const auto wordAt = [&](qsizetype at) { return at >= 0 && (QChar::isLetterOrNumber(code[at]) || code[at] == '_'); };
    // Answers false when the text would run past the end, so the branches below can look ahead at
    // any position.
    const auto starts = [&](qsizetype at, const char* text) {
        for (qsizetype k = 0; text[k]; ++k)
            if (at + k >= n || code[at + k] != uint(text[k]))
                return false;
        return true;
    };
    qsizetype i = 0;
    bool inNumber = false;
    // One pass over the code, taking a comment, a literal or a single character at each turn. The
    // order of the branches matters: comments come before quotes, so an apostrophe in a comment
    // opens nothing, and raw strings are caught at their R, before the quote after it could be
    // taken for an ordinary one.
    while (i < n) {
        const char32_t c = code[i];
        if (starts(i, "//")) {
            while (i < n && code[i] != '\n')
                ++i;
        } else if (starts(i, "/*")) {
            i += 2;
            while (i < n && !starts(i, "*/"))
                ++i;
            // For a comment that is never closed this moves i beyond n, which ends the outer loop.
            i += 2;
        } else if (c == '\'' && inNumber) {
            // In 40'000 the first 4 turns inNumber on, so the mark is stepped over instead of
            // opening a character literal. The flag is cleared below, and the 0 after the mark
            // sets it again, as the mark is no part of a word.
            ++i;
        } else if (starts(i, "R\"") && (!wordAt(i - 1) || QStringLiteral("8uUL").contains(QChar(char16_t(code[i - 1]))))) {
            // R"delimiter(…)delimiter", alone or after u8, u, U or L.
            QList<uint> close{')'};
            // Builds the closing sequence from the delimiter: R"x( gives )x" and R"( gives )". The
            // search below needs all of it, since a lone quote or bracket may be part of the text.
            for (i += 2; i < n && code[i] != '('; ++i)
                close.append(code[i]);
            close.append('"');
            // A backslash means nothing special in a raw string, so every character up to the
            // closing sequence is noted as it stands.
            for (++i; i < n && code.mid(i, close.size()) != close; ++i)
                note(code[i]);
            i += close.size();
        } else if (c == '"' || c == '\'') {
            // Ends at the matching quote or at the line's end, so an unpaired quote cannot swallow
            // the lines after it.
            for (++i; i < n && code[i] != c && code[i] != '\n'; ++i) {
                if (code[i] != '\\')
                    note(code[i]);
                else if (const int digits = starts(i, "\\u") ? 4 : starts(i, "\\U") ? 8 : 0; digits && i + 2 + digits <= n) {
                    QString hex;
                    for (int k = 0; k < digits; ++k)
                        hex.append(QChar(char16_t(code[i + 2 + k])));
                    bool ok = false;
                    if (const uint value = hex.toUInt(&ok, 16); ok)
                        note(char32_t(value));
                    i += 1 + digits;
                } else {
                    // Stepping over it keeps an escaped quote from ending the literal.
                    ++i;  // the escaped character
                }
            }
            ++i;
        } else {
            // A number starts with a digit where no name goes on; a name or a number ends at
            // anything else.
            if (!wordAt(i))
                inNumber = false;
            else if (!inNumber && QChar::isDigit(c) && !wordAt(i - 1))
                inNumber = true;
            ++i;
            // Skips the reset below, so the flag lasts from one digit of a number to the next.
            continue;
        }
        inNumber = false;
    }
}

class GlyphCoverageTest : public ::testing::Test {
protected:
    // Runs before each test's body, so every font below, QApplication::font() included, is
    // obtained with the style in place.
    void SetUp() override { AppStyle::apply(); }
};

// The tables of texts the program draws, each in the font it draws them in.
TEST_F(GlyphCoverageTest, everyTextTableIsDrawnWithoutAMissingGlyph)
{
    QStringList codes, meanings;
    // Codes and meanings are kept in separate lists because they are drawn in different fonts.
    for (const auto* table : {&ReferenceCard::zones(), &ReferenceCard::variantZones(), &ReferenceCard::subCodes()})
        for (const ReferenceCard::CodeEntry& entry : *table) {
            codes.append(entry.code);
            meanings.append(entry.meaning);
        }
    QStringList glyphMeanings, chips, capsules, markers;
    using Kind = ReferenceCard::Art::Kind;
    for (const ReferenceCard::GlyphEntry& entry : ReferenceCard::glyphs()) {
        glyphMeanings.append(entry.meaning);
        // Only these three kinds add their art's text, each to a list of its own as their fonts
        // differ; an entry of another kind is checked by its meaning alone.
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
    // The start card's title and rows depend on whether there are listings, so both states are
    // gathered.
    for (const bool hasListings : {false, true}) {
        startTexts.append(ReferencePanels::startTitle(hasListings));
        for (const ReferencePanels::StartRow& row : ReferencePanels::startRows(hasListings)) {
            startTexts.append(row.text);
            startKeys.append(row.keys);
        }
    }
    QStringList menuTexts;
    // The keys are taken in their native form, the one meant for display, which may use symbols
    // where the portable form has words.
    for (const AppCommands::KeyBinding& binding : AppCommands::keyTable())
        menuTexts << binding.title << binding.cardLabel << binding.unavailable
                  << binding.keys.toString(QKeySequence::NativeText);
    QStringList legendKeys, legendLabels;
    // The chips depend on the mode and on whether AI tagging is on, so each of the four modes is
    // asked twice. A chip without a label adds only its key.
    for (const GridMode mode : {GridMode::inventory, GridMode::clipFactory, GridMode::curation, GridMode::footageRoom})
        for (const bool aiTagging : {false, true})
            for (const LegendChip& chip : LegendKeys::chips(mode, aiTagging)) {
                legendKeys.append(chip.key);
                if (chip.label)
                    legendLabels.append(*chip.label);
            }

    // Each row pairs texts with the family, size and weight they are checked in; a text drawn in a
    // further font needs a row of its own.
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
        // An empty table would have no boxed characters and pass unnoticed, so it counts as a
        // failure.
        EXPECT_FALSE(texts.isEmpty()) << table;
        EXPECT_EQ(boxedCharacters(font, texts), "") << table << " in " << font.family().toStdString();
    }
}

// Every character the program's own texts are written with, wherever they are drawn (labels,
// messages, menus), has a face among the fonts installed with it.
TEST_F(GlyphCoverageTest, everyCharacterOfTheProgramsTextsHasAFace)
{
    // The path leads from the fixtures folder to the source tree, so the test needs the sources at
    // run time.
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
    // Guards against a wrong path: with no files read, the loop below would have nothing to check
    // and the test would pass.
    ASSERT_GT(read, 100);
    // The texts' own characters are many: the dashes, arrows, key symbols, emoji of the holidays.
    EXPECT_GT(found.size(), 20);
    const QFontMetricsF metrics(Fonts::system(13, QFont::Normal));
    // The map is sorted by code point, so failures are reported in that order, each with up to
    // three files that hold the character.
    for (auto at = found.cbegin(); at != found.cend(); ++at) {
        const char32_t c = at.key();
        EXPECT_TRUE(!QChar::isPrint(c) || metrics.inFontUcs4(c))
            << "U+" << QString::number(uint(c), 16).toUpper().toStdString() << " "
            << QString::fromUcs4(&c, 1).toStdString() << " in " << at.value().join(QStringLiteral(", ")).toStdString();
    }
}

}  // namespace
