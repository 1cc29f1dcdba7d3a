#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrandingTheme.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Presets/FormatStyle.h"
#include "Services/Composition/Cards/BrandedCards.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class ProjectStore;
struct Project;

// The closing slides of a film as the inspector previews them, one after another in a loop.
namespace OutroCard {

struct Inputs {
    BrandingTheme theme;
    std::optional<QString> logoPath;
    QList<AgentProfile> agents;  // the listing agent, then the co-marketing agent
    QString brokerageName;
    QString affiliation;
    QString creatorCredit;
    std::optional<QString> creatorMarkPath;
    bool affiliationProminent = false;
    bool showsEqualHousing = false;
    RenderFormat format = RenderFormat::horizontal16x9;
    FormatStyle style;
};

// The inputs the listing's brand gives at this moment.
Inputs fromStore(const Project& project, const ProjectStore& store, RenderFormat format, const FormatStyle& style);

// The pictures the slides carry, loaded in the background.
struct Pictures {
    QImage logo;
    QImage creatorMark;
    QHash<QString, QImage> headshots;  // by the headshot reference's path
};

// What the pictures depend on: the logo's path, "|", each agent's headshot path joined with ",",
// and the creator mark's path, so a new mark is loaded too.
QString pictureKey(const Inputs& inputs);
// Blocking: call it on a worker. A picture that cannot be read is left out.
Pictures loadPictures(const Inputs& inputs);

// At least one slide. Portrait with one agent: the agent, then "Get in touch" with the contacts;
// two agents: one slide each; the closing items ride on the last slide.
QList<BrandedCards::Spec> slides(const Inputs& inputs, const Pictures& pictures);

// The first slide's hold: the card length without an agent, else at least 3.5 s.
double period(const QList<BrandedCards::Spec>& slides);

struct Moment {
    int slide = 0;
    double local = 0;  // seconds into that slide
};
Moment momentAt(const QList<BrandedCards::Spec>& slides, double clockSeconds);

}  // namespace OutroCard
