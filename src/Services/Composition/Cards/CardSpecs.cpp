/*
 * Turns a render job into the specs that BrandedCards lays out and draws. The intro has one
 * source, introSpec: introTexts reads its lines and floatingIntro lays it out over a shot, so a
 * change there reaches both. outroSpecs loads the pictures, splits the agents over cards, then
 * marks the last card and sets the hold on all of them. An image that fails to load travels on as
 * a null QImage, not as an error.
 */
#include "Services/Composition/Cards/CardSpecs.h"

#include "Models/Branding/CardTypography.h"
#include "Services/Composition/Cards/CardLayout.h"
#include "Platform/Media/MediaFrameReader.h"
#include "Services/Reframer/Reframer.h"
#include "Support/ImageLoader.h"

#include <algorithm>
#include <cmath>

namespace CardSpecs {

namespace {

constexpr int kHeadshotPixels = 800;
constexpr int kLogoPixels = 1000;
constexpr int kCreatorMarkPixels = 400;
constexpr int kSampleStillPixels = 800;

QImage headshot(const std::optional<QString>& path)
{
    if (!path)
        return {};
    const std::optional<QImage> image = ImageLoader::loadImage(*path, kHeadshotPixels);
    if (!image || image->isNull())
        return {};
    // The crop is worked out on the downsampled image, in its own pixels, so it must be cut from
    // this image and not from one at the file's full size.
    const QRect crop = headshotCrop(image->size(), Reframer::interestCenter(*image));
    if (crop == image->rect())
        return *image;
    const QImage cropped = image->copy(crop);
    return cropped.isNull() ? *image : cropped;
}

QImage firstLogo(const QList<QString>& candidates)
{
    // The order of the candidates is their preference: one that cannot be loaded passes the turn
    // to the next, and loading stops at the first success.
    for (const QString& candidate : candidates)
        if (const std::optional<QImage> logo = ImageLoader::loadLogoImage(candidate, kLogoPixels);
            logo && !logo->isNull())
            return *logo;
    return {};
}

QImage creatorMark(const RenderJob& job)
{
    if (!job.creatorMarkPath)
        return {};
    return ImageLoader::loadLogoImage(*job.creatorMarkPath, kCreatorMarkPixels).value_or(QImage());
}

BrandedCards::AgentBlock agentBlock(const RenderJob::AgentCard& agent)
{
    return {agent.name, agent.title, agent.brokerage, agent.contactItems, agent.accentHex, headshot(agent.photoPath)};
}

// The footer that only the last card carries.
struct Footer {
    QString affiliation;
    QString creatorCredit;
    QImage creatorMark;
};

BrandedCards::Spec card(const RenderJob& job, const QList<BrandedCards::AgentBlock>& agents, const QImage& logo,
                        const Footer& footer)
{
    // The constructor shows the thank-you line instead when the block has nothing worth showing.
    return BrandedCards::outroSpec(agents, logo, job.theme, job.cardStyle, footer.affiliation, footer.creatorCredit,
                                   footer.creatorMark, CardTypography::resolve(job.cardTypographyID),
                                   job.cardEntrance);
}

}  // namespace

BrandedCards::Spec introSpec(const RenderJob& job)
{
    BrandedCards::Spec spec = BrandedCards::introSpec(job.eyebrow, job.address, job.tagline, job.statsLine, job.price,
                                                      QImage(), job.theme, job.cardStyle);
    spec.typography = CardTypography::resolve(job.cardTypographyID);
    spec.entrance = job.cardEntrance;
    spec.hold = job.cardDuration;
    return spec;
}

QStringList introTexts(const RenderJob& job)
{
    QStringList texts;
    for (const BrandedCards::TextLine& line : introSpec(job).lines)
        texts.append(line.text);
    return texts;
}

QList<BrandedCards::Spec> outroSpecs(const RenderJob& job, bool portrait)
{
    QList<BrandedCards::AgentBlock> blocks;
    for (const RenderJob::AgentCard& agent : job.agents)
        blocks.append(agentBlock(agent));
    // The first agent's logo serves the cards of all agents. The test for an empty list keeps
    // front() valid.
    const QImage logo = job.agents.isEmpty() ? QImage() : firstLogo(job.agents.front().logoCandidates);
    const Footer footer{job.affiliationDisclaimer, job.creatorCredit, creatorMark(job)};

    QList<BrandedCards::Spec> cards;
    if (blocks.size() >= 2) {
        // With three agents, cards 0 and 1 get an empty footer and card 2 the real one.
        for (qsizetype i = 0; i < blocks.size(); ++i)
            cards.append(card(job, {blocks[i]}, logo, i == blocks.size() - 1 ? footer : Footer{}));
    } else if (blocks.size() == 1 && portrait) {
        BrandedCards::AgentBlock agent = blocks.front();
        // The contacts are taken out before the clear, since they move to the second card. There
        // the heading stands in the name's place, and the empty title and brokerage take no row.
        const QList<CardContact> contacts = agent.contactItems;
        agent.contactItems.clear();
        cards.append(card(job, {agent}, logo, Footer{}));
        const BrandedCards::AgentBlock callToAction{QStringLiteral("Get in touch"), QString(), QString(), contacts,
                                                    agent.accentHex, QImage()};
        cards.append(card(job, {callToAction}, QImage(), footer));
    } else {
        cards.append(card(job, blocks, logo, footer));
    }

    // Each branch above appends at least one card, so back() is valid.
    cards.back().affiliationProminent = job.affiliationProminent;
    cards.back().showsEqualHousing = job.showsEqualHousing;
    // The duration is per card, not shared out: two cards with a duration of 3 hold 3 each.
    for (BrandedCards::Spec& spec : cards)
        spec.hold = job.cardDuration;
    return cards;
}

QImage introSampleFrame(const QString& path, bool isVideo, double at)
{
    if (!isVideo)
        return ImageLoader::loadImage(path, kSampleStillPixels).value_or(QImage());
    MediaFrameRequest request;
    request.seconds = std::max(at, 0.0);
    return Media::grabFrame(path, request).value_or(QImage());
}

BrandedCards::FloatingIntro floatingIntro(const RenderJob& job, QSize renderSize, const QImage& sample, int clipIndex)
{
    const BrandedCards::Spec spec = introSpec(job);
    BrandedCards::FloatingIntro intro;
    intro.pieces = BrandedCards::layoutIntro(spec, QSizeF(renderSize), Qt::white).pieces;
    intro.scrimAlpha = BrandedCards::adaptiveScrimAlpha(sample);
    // A scrim of 0.4 drops to 0.2 once the blur is made, and stays 0.4 when the sample is null or
    // the blur fails.
    if (job.introBackdrop == IntroBackdrop::blur && !sample.isNull()) {
        intro.blurredSample = BrandedCards::blurredFill(sample, QSizeF(renderSize));
        // The blurred picture already quiets the shot, so the scrim needs only half its darkness.
        if (!intro.blurredSample.isNull())
            intro.scrimAlpha *= 0.5;
    }
    intro.entrance = spec.entrance;
    intro.hold = spec.hold;
    intro.clipIndex = clipIndex;
    return intro;
}

QRect headshotCrop(QSize size, std::optional<QPointF> interest)
{
    // 0.12 lifts the point above the square's centre by that share of its side: 0.50 − 0.12 gives
    // the 0.38 from the top.
    return Reframer::subjectRect(size, 1, interest.value_or(QPointF(0.5, 0.5)), 0.12);
}

}  // namespace CardSpecs
