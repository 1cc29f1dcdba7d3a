#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/LogoSet.h"
#include "Models/Branding/TeamProfile.h"
#include "Platform/FileRef.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// What the branding editors write for what the user does, without widgets: every control of
// the forms reads and writes a record through these, so the rules are the same in every form.
// Pure functions; any thread.
namespace BrandEditorRules {

// A list the user types as one line: read as the items joined with ", "; written split at
// commas, each piece trimmed of spaces and tabs (not line breaks), empty pieces dropped, and
// none when nothing is left.
QString commaListText(const std::optional<QList<QString>>& list);
std::optional<QList<QString>> commaListFrom(const QString& text);

// An optional text field: the empty text is none, anything else (spaces too) as typed.
std::optional<QString> optionalText(const QString& text);

// The colour a picker shows for a stored hex text: black when the text is no colour.
QColor colorOf(const QString& hex);
// What a picked colour is stored as: "#RRGGBB" in upper case, opacity dropped.
QString hexOf(const QColor& color);

// The profile name after the branded name changed from `before` to `after`: it follows while it
// is empty, the blank record's own name, or the branded name as it was.
QString followedName(const QString& name, const QString& before, const QString& after, const QString& blankName);

// The main logo row keeps the single older logo and the set's landscape slot the same; clearing
// it on a brokerage without a set makes no set.
void setMainLogo(std::optional<FileRef>& logoRef, std::optional<LogoSet>& logos, const std::optional<FileRef>& value);
// One variant row: writing, clearing too, makes a set when there is none.
enum class LogoVariant { square, reversed };
void setLogoVariant(std::optional<LogoSet>& logos, LogoVariant variant, const std::optional<FileRef>& value);

// One delivery-package box ticked or unticked: ticked ids are appended in the order ticked,
// unticked ones removed everywhere; an empty package is none. Unknown ids are kept.
std::optional<QList<QString>> packageWith(const std::optional<QList<QString>>& package, const QString& id, bool on);

// The custom trim switch: on starts at the trim the cards show for the theme now; off is "".
QString customTrim(const BrandingTheme& theme, bool on);

// The font rows of the card style, in order; a none token is the system font.
struct FontRow {
    QString label;
    std::optional<QString> token;
};
const QList<FontRow>& fontRows();

// The files a preview tries for its logo, in order: on a dark card the dark-card logo first,
// then the main logo, the landscape, square and dark-card slots; absent ones dropped.
QList<FileRef> logoCandidates(const std::optional<FileRef>& logoRef, const std::optional<LogoSet>& logos, bool dark);
// What the preview's loaded logo depends on: every candidate's path, in order, and the
// background, so replacing any file it may show reloads it.
QString logoKey(const QList<FileRef>& candidates, bool dark);

// The agent outro's logo files for the linked brokerage, in order: on a dark card the dark-card
// logo first, then the landscape (else the main, else the square) logo, then the main,
// landscape, square and dark-card logos; absent ones dropped, repeats kept.
QList<FileRef> agentLogoCandidates(const std::optional<BrokerageProfile>& brokerage);
// The agent outro's title line: the title and the designations joined by " · ".
QString agentTitleLine(const QString& title, const std::optional<QList<QString>>& designations);
// The agent outro tile's title for the linked brokerage.
QString agentOutroTitle(const std::optional<BrokerageProfile>& brokerage);

// A choice of a form's picker over other records.
struct Choice {
    QString label;
    std::optional<QUuid> id;
    bool operator==(const Choice&) const = default;
};
// The none choice, then the teams by team name in the locale's case-insensitive order, stable
// (an empty name first), each labelled by its team name or, when that is empty, its profile name.
QList<Choice> teamChoices(const QList<TeamProfile>& teams, const QString& noneLabel);
// The same for brokerages by brokerage name.
QList<Choice> brokerageChoices(const QList<BrokerageProfile>& brokerages, const QString& noneLabel);

// The sample agent's brokerage line on the brokerage editor's outro preview.
QString sampleBrokerage(const QString& brokerageName);

}  // namespace BrandEditorRules
