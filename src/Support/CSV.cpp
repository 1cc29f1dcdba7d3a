/*
 * Turns rows of fields into comma-separated text and back. Writing quotes a field only where it
 * must; reading is a single pass over the characters with one flag for being inside quotes, and it
 * reports no errors, taking malformed text as it comes.
 */
#include "Support/CSV.h"

namespace CSV {

QString encode(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (const QString& field : row) {
            const bool quoted = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                                field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
            if (!quoted) {
                cells.append(field);
                continue;
            }
            QString inner = field;
            // The inner quotes are doubled before the outer pair is added, or the outer pair would
            // be doubled too: a"b becomes "a""b".
            inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            cells.append(QLatin1Char('"') + inner + QLatin1Char('"'));
        }
        text += cells.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text;
}

QList<QStringList> parse(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool inQuotes = false;
    // Tells a row holding one empty field from no row at all: a final "" leaves both field and row
    // empty, yet must still count.
    bool rowStarted = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Looks one character ahead: a pair of quotes stands for one, and the extra step
                // skips the second. A single quote ends the quoted part.
                if (i + 1 < size && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else if (c == QLatin1Char('\r')) {
                field += QLatin1Char('\n');
                if (i + 1 < size && text[i + 1] == QLatin1Char('\n'))
                    ++i;
            } else {
                field += c;
            }
            continue;
        }
        // A quote may open in mid-field, so ab"c,d" reads as the one field abc,d.
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            rowStarted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
            rowStarted = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
                ++i;
            // A blank line arrives here too and gives a row with one empty field.
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            rowStarted = false;
        } else {
            field += c;
            rowStarted = true;
        }
    }
    // Keeps a last row that has no line break: "a,b" still gives one row of two fields.
    if (rowStarted || inQuotes) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

}  // namespace CSV
