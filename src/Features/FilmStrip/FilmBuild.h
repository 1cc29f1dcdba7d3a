#pragma once

#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Presets/BuildBlueprint.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QUuid>

#include <optional>

class SpendLedger;

// Building a lane's film from a blueprint, as plain steps over a listing: what the "Blueprint"
// menu offers, which media a blueprint chooses from, the build itself and the finishing of
// Build & Preview (captions from tags, untouched clips opened wide).
namespace FilmBuild {

enum class MenuAction { buildAndPreview, build, refineRooms, manage, divider };

struct MenuItem {
    MenuAction action = MenuAction::divider;
    QString text;  // as shown: "&" is literal, never a mnemonic
    std::optional<BuildBlueprint> blueprint;
    bool enabled = true;

    bool operator==(const MenuItem&) const = default;
};

inline constexpr double refineCostUSD = 0.15;
inline constexpr double openWideMinimumSeconds = 2.0;

// "Build with “name”" and its Build & Preview sibling.
QString buildTitle(const QString& name);
QString buildAndPreviewTitle(const QString& name);
QString refineTitle(bool refining, const QLocale& locale = QLocale());
// "Rooms refined — 3 shots. Build now uses them."; one shot is "1 shot".
QString refinedNote(qsizetype count);
// A note when this month's spending has reached the monthly budget, else none.
std::optional<QString> budgetRefusal(const SpendLedger& ledger);

// The menu top to bottom: the current blueprint's two builds, every other blueprint, the room
// refinement and "Manage Blueprints…", with dividers between.
QList<MenuItem> menuItems(const std::optional<BuildBlueprint>& current, const QList<BuildBlueprint>& all,
                          bool refining, bool roomsEnabled, const QLocale& locale = QLocale());

// Every video of the listing in media order: a removed or shelved clip comes back when picked.
QList<ProjectPhoto> assemblyPool(const Project& project);
QList<QUuid> pick(const Project& project, const BuildBlueprint& blueprint);

// A clip of the lane's film that nobody trimmed: start exactly 0 and no length.
bool isUntouchedClip(const ProjectPhoto& item);
struct TrimCandidate {
    QUuid id;
    QString path;
    bool operator==(const TrimCandidate&) const = default;
};
// The untouched clips of the lane's film, in the listing's media order.
QList<TrimCandidate> openWideCandidates(const Project& project, RenderFormat format);
// Half a second off each end of a clip of at least two seconds; false when it is shorter.
bool openWide(ProjectPhoto& item, double durationSeconds);

// The film becomes `ids`; false when that changed nothing.
bool applyBuild(Project& project, RenderFormat format, const QList<QUuid>& ids);

// Build & Preview in one go: the film, the captions when the blueprint asks, and, under the
// open-wide policy, the measured clips that are still untouched candidates of the new film.
// Durations are by candidate (id and path), so a clip whose file changed meanwhile is left alone.
using Durations = QHash<QString, double>;  // key: durationKey
QString durationKey(const TrimCandidate& candidate);
void applyBuildAndPreview(Project& project, RenderFormat format, const BuildBlueprint& blueprint,
                          const QList<QUuid>& ids, const Durations& durations);

}  // namespace FilmBuild
