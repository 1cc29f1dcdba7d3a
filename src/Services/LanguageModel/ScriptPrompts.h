#pragma once

#include "Models/Listing/ScriptVocabulary.h"
#include "Models/Listing/VoiceoverConfig.h"

#include <QList>
#include <QString>
#include <QStringList>

// One part of a narration in several parts: what it is for and how many words it may use.
struct ScriptPart {
    VORole role = VORole::opening;
    int words = 0;

    bool operator==(const ScriptPart&) const = default;
};

// The prompt pieces the hosted and the on-device script writers (and the caption suggester) share, and the splitting of a
// narration's answer into its parts.
namespace ScriptPrompts {

QString toneWords(ScriptTone tone);
QString roleTitle(VORole role);
QString rolePurpose(VORole role);

// A clause around the user's own words (trimmed, then one space before `tail`), or nothing when
// they wrote nothing but blanks.
QString clause(const QString& lead, const QString& words, const QString& tail);

// The clause that asks for separate parts, one line per part; empty for no parts.
QString partsClause(const QList<ScriptPart>& parts);

// The answer cut at every "===", pieces trimmed and empty ones dropped; pieces past `expected`
// are joined with line breaks into the last part. Never more than `expected` parts, maybe fewer.
QStringList splitParts(const QString& text, int expected);

}  // namespace ScriptPrompts
