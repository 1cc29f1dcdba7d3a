/*
 * Holds shared prompt wording and both ends of one agreement: partsClause tells the model to
 * separate parts with ===, and splitParts cuts the answer at that mark. A new separator has to be
 * changed in both. The functions work on their arguments alone and keep no state.
 */
#include "Services/LanguageModel/ScriptPrompts.h"

namespace ScriptPrompts {

QString toneWords(ScriptTone tone)
{
    switch (tone) {
    case ScriptTone::warm: return QStringLiteral("warm, inviting, conversational");
    case ScriptTone::luxury: return QStringLiteral("elegant, upscale, refined");
    case ScriptTone::energetic: return QStringLiteral("upbeat, energetic, exciting");
    case ScriptTone::factual: return QStringLiteral("clear, factual, professional");
    }
    return {};
}

QString roleTitle(VORole role)
{
    switch (role) {
    case VORole::opening: return QStringLiteral("The Opening");
    case VORole::tour: return QStringLiteral("The Tour");
    case VORole::close: return QStringLiteral("The Close");
    }
    return {};
}

QString rolePurpose(VORole role)
{
    switch (role) {
    case VORole::opening: return QStringLiteral("hook the viewer and welcome them to the property");
    case VORole::tour: return QStringLiteral("walk the standout features and living spaces");
    case VORole::close:
        return QStringLiteral("close with a clear call to action — reach out, come see it, make it home");
    }
    return {};
}

QString clause(const QString& lead, const QString& words, const QString& tail)
{
    const QString trimmed = words.trimmed();
    // A space is added only before the tail, so the lead must bring its own spacing.
    return trimmed.isEmpty() ? QString() : lead + trimmed + QLatin1Char(' ') + tail;
}

QString partsClause(const QList<ScriptPart>& parts)
{
    if (parts.isEmpty())
        return {};
    QStringList lines;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const ScriptPart& part = parts.at(i);
        // Parts are numbered from 1 for the model. An opening of 20 words starts "Part 1 — The
        // Opening: hook the viewer and welcome them to the property; AT MOST 20 words".
        lines.append(QStringLiteral("Part ") + QString::number(i + 1) + QStringLiteral(" — ") + roleTitle(part.role)
                     + QStringLiteral(": ") + rolePurpose(part.role) + QStringLiteral("; AT MOST ")
                     + QString::number(part.words)
                     + QStringLiteral(" words — fewer is better. The video is exactly this long; words past the "
                                      "budget get cut off mid-sentence."));
    }
    return QStringLiteral("Write the narration as ") + QString::number(parts.size())
        + QStringLiteral(" SEPARATE parts — they play at different points in the video with music between them, "
                         "so each must stand alone (no \"as I said\" callbacks):\n")
        + lines.join(QLatin1Char('\n'))
        + QStringLiteral("\nKeep one coherent narrator's voice across the parts, and never repeat a superlative "
                         "between them.\nOutput the parts in order, separated by a line containing only ===. No part "
                         "labels or numbering.");
}

QStringList splitParts(const QString& text, int expected)
{
    QStringList pieces;
    // The mark is cut wherever it stands, so an answer that puts it in the middle of a line is
    // still divided.
    for (const QString& piece : text.split(QStringLiteral("==="))) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    // Keeps the count of leading pieces, expected - 1, from going below zero.
    if (expected < 1)
        expected = 1;
    // A short answer is returned as it is; generateParts fills it up with empty scripts.
    if (pieces.size() <= expected)
        return pieces;
    // With 3 expected and the pieces A, B, C and D, A and B stay alone and the last part is C and
    // D on two lines, so no text is lost.
    QStringList parts = pieces.mid(0, expected - 1);
    parts.append(pieces.mid(expected - 1).join(QLatin1Char('\n')));
    return parts;
}

}  // namespace ScriptPrompts
