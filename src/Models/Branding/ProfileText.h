#pragma once

#include <QList>
#include <QString>

// The text rules shared by the profile records: what counts as blank, how incoming values are
// folded into existing ones, and how a contact becomes the text printed on a card.
namespace ProfileText {

// Trimmed of white space and line breaks, nothing is left.
bool isBlank(const QString& text);

// Trims spaces and tabs only; line breaks stay.
QString trimmedSpacesAndTabs(const QString& text);

// The incoming text, unchanged, when it is not blank; otherwise the existing one.
QString merged(const QString& existing, const QString& incoming);

// The incoming list, whole, when it has an entry; otherwise the existing one.
QList<QString> merged(const QList<QString>& existing, const QList<QString>& incoming);

// The trimmed value without a leading "https://", "http://" and "www.", each tested once
// in that order without regard to case.
QString cardText(const QString& value);

}  // namespace ProfileText
