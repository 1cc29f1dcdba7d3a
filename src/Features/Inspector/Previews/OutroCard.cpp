/*
 * Turns a listing's brand into the outro's slides and finds which slide a clock reading falls on.
 * Data passes through in stages: the store is read into plain inputs, the pictures are loaded from
 * those inputs alone, and the slides are built from both. Missing pictures leave null images, so
 * slides can be built before the load and again after it. The timing functions work on the
 * finished list and repeat it without end.
 */
#include "Features/Inspector/Previews/OutroCard.h"

#include "Features/Inspector/Previews/IntroCard.h"
#include "Models/Branding/CardTypography.h"
#include "Services/Branding/BrandResolver.h"
#include "Services/Composition/Cards/CardSpecs.h"
#include "Services/Composition/RenderJobFactory.h"
#include "Services/Reframer/Reframer.h"
#include "Store/ProjectStore.h"
#include "Support/ImageLoader.h"

#include <algorithm>
#include <cmath>

namespace OutroCard {

namespace {

constexpr int kPicturePixels = 400;

// Crops around the picture's centre of interest. A file that cannot be read gives a null image,
// and a crop covering the whole picture skips the copy.
QImage headshot(const QString& path)
{
    const std::optional<QImage> image = ImageLoader::loadImage(path, kPicturePixels);
    if (!image || image->isNull())
        return {};
    const QRect crop = CardSpecs::headshotCrop(image->size(), Reframer::interestCenter(*image));
    return crop == image->rect() ? *image : image->copy(crop);
}

// The title is not counted: an agent with only a title is treated as empty and gets the thank-you
// line instead.
bool isEmpty(const BrandedCards::AgentBlock& block)
{
    return block.name.isEmpty() && block.brokerage.isEmpty() && block.contactItems.isEmpty();
}

BrandedCards::Spec slide(const Inputs& inputs, const std::optional<BrandedCards::AgentBlock>& block, const QImage& logo)
{
    BrandedCards::Spec spec;
    if (block && !isEmpty(*block))
        spec.agents = {*block};
    else
        spec.lines = {{QStringLiteral("Thank you for watching"), 0.05, true, BrandedCards::TypeRole::display}};
    spec.logo = logo;
    spec.theme = inputs.theme;
    spec.cardStyle = inputs.style.cardStyle;
    spec.entrance = inputs.style.cardEntrance;
    spec.typography = CardTypography::resolve(inputs.style.cardTypographyID);
    return spec;
}

// Applied to the last slide only, so the affiliation and the creator's credit and mark appear once
// per loop.
void close(BrandedCards::Spec& spec, const Inputs& inputs, const Pictures& pictures)
{
    spec.affiliation = inputs.affiliation;
    spec.creatorCredit = inputs.creatorCredit;
    spec.creatorMark = pictures.creatorMark;
}

}  // namespace

Inputs fromStore(const Project& project, const ProjectStore& store, RenderFormat format, const FormatStyle& style)
{
    const BrandResolver brand(store);
    Inputs inputs;
    inputs.theme = brand.brandTheme(project);
    if (const std::optional<FileRef> logo = brand.brandLogoRef(project))
        inputs.logoPath = logo->url();
    // The order of the ids becomes the order of the slides. An id without a stored agent is
    // skipped, so the list holds from none to two.
    for (const auto& id : {project.agentProfileID, project.coAgentProfileID})
        if (const std::optional<AgentProfile> agent = store.agent(id))
            inputs.agents.append(*agent);
    inputs.brokerageName = brand.brandDisplayName(project);
    inputs.affiliation = RenderJobFactory::affiliationLine(store, project);
    inputs.creatorCredit = store.userProfile().creatorCredit().value_or(QString());
    if (const std::optional<FileRef> mark = store.userProfile().cardMark())
        inputs.creatorMarkPath = mark->url();
    inputs.affiliationProminent = brand.team(project).has_value();
    const std::optional<BrokerageProfile> brokerage = brand.resolvedBrokerage(project);
    // Only a brokerage that explicitly says no turns this off; no brokerage, or one without a
    // setting, leaves it on.
    inputs.showsEqualHousing = !brokerage || brokerage->showsEqualHousing.value_or(true);
    inputs.format = format;
    inputs.style = style;
    return inputs;
}

// With logo "a.png", a first agent with "b.jpg", a second without a photo and no mark, the key is
// "a.png|b.jpg,|". The missing photo keeps its empty place, so moving a photo from one agent to
// the other changes the key.
QString pictureKey(const Inputs& inputs)
{
    QStringList photos;
    for (const AgentProfile& agent : inputs.agents)
        photos.append(agent.agentPhotoRef ? agent.agentPhotoRef->path : QString());
    return inputs.logoPath.value_or(QString()) + QStringLiteral("|") + photos.join(QStringLiteral(","))
        + QStringLiteral("|") + inputs.creatorMarkPath.value_or(QString());
}

Pictures loadPictures(const Inputs& inputs)
{
    Pictures pictures;
    if (inputs.logoPath)
        pictures.logo = ImageLoader::loadLogoImage(*inputs.logoPath, kPicturePixels).value_or(QImage());
    if (inputs.creatorMarkPath)
        pictures.creatorMark = ImageLoader::loadLogoImage(*inputs.creatorMarkPath, kPicturePixels).value_or(QImage());
    for (const AgentProfile& agent : inputs.agents) {
        if (!agent.agentPhotoRef)
            continue;
        if (const QImage photo = headshot(agent.agentPhotoRef->url()); !photo.isNull())
            pictures.headshots.insert(agent.agentPhotoRef->path, photo);
    }
    return pictures;
}

QList<BrandedCards::Spec> slides(const Inputs& inputs, const Pictures& pictures)
{
    QList<BrandedCards::AgentBlock> blocks;
    // A headshot that is not loaded, or could not be read, comes back from the hash as a null
    // image.
    for (const AgentProfile& agent : inputs.agents)
        blocks.append({agent.agentName, agent.agentTitle, inputs.brokerageName, agent.cardContactItems(),
                       inputs.theme.accentColorHex,
                       agent.agentPhotoRef ? pictures.headshots.value(agent.agentPhotoRef->path) : QImage()});
    const bool portrait = inputs.format != RenderFormat::horizontal16x9;

    QList<BrandedCards::Spec> cards;
    if (blocks.size() >= 2) {
        for (const BrandedCards::AgentBlock& block : blocks)
            cards.append(slide(inputs, block, pictures.logo));
        close(cards.back(), inputs, pictures);
    } else if (blocks.size() == 1 && portrait) {
        // The contacts move to the second slide, so they are taken off the copy of the agent
        // first. The second slide carries its heading in the name field, which also keeps it from
        // counting as empty when there are no contacts.
        BrandedCards::AgentBlock agent = blocks.front();
        const QList<CardContact> contacts = agent.contactItems;
        agent.contactItems.clear();
        cards.append(slide(inputs, agent, pictures.logo));
        const BrandedCards::AgentBlock callToAction{QStringLiteral("Get in touch"), QString(), QString(), contacts,
                                                    agent.accentHex, QImage()};
        cards.append(slide(inputs, callToAction, QImage()));
        close(cards.back(), inputs, pictures);
    } else {
        cards.append(slide(inputs, blocks.isEmpty() ? std::nullopt : std::optional(blocks.front()), pictures.logo));
        close(cards.back(), inputs, pictures);
    }
    // Each branch above adds at least one slide, so back() is valid here.
    cards.back().affiliationProminent = inputs.affiliationProminent;
    cards.back().showsEqualHousing = inputs.showsEqualHousing;
    const double length = IntroCard::loopLength(inputs.style.cardDuration);
    // A card length of 2 s gives an agent slide 3.5 s and a thank-you slide 2 s; a length of 5 s
    // gives both 5 s.
    for (BrandedCards::Spec& card : cards)
        card.hold = card.agents.isEmpty() ? length : std::max(3.5, length);
    return cards;
}

double period(const QList<BrandedCards::Spec>& slides) { return slides.isEmpty() ? 1.5 : slides.front().hold; }

// Every slide is given the first one's hold. With two slides of 3.5 s the loop is 7 s: clock 12
// becomes 5, which is slide 1 at 1.5 s. An empty list counts as one slide, which keeps the loop
// length above zero, and the min keeps rounding from giving an index past the end.
Moment momentAt(const QList<BrandedCards::Spec>& slides, double clockSeconds)
{
    const double each = period(slides);
    const int count = std::max<int>(1, int(slides.size()));
    const double t = IntroCard::loopTime(clockSeconds, each * count);
    Moment moment;
    moment.slide = std::min(count - 1, int(std::floor(t / each)));
    moment.local = t - each * moment.slide;
    return moment;
}

}  // namespace OutroCard
