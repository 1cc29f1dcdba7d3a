/*
 * Checks which short texts a Ririv film shows and in what order. captionHits turns a job into one
 * list, either the authored texts or one composed from the listing, and split then takes the last
 * text off as the call to action and caps the rest. The tests run the two in that order, or give
 * split a plain list to look at the cap alone.
 */
#include "Services/Composition/Ririv/RirivHitList.h"

#include <gtest/gtest.h>

namespace {

// Every fact that the composed list can use is filled in, while photos and authored hits stay
// unset, so a test adds only what it is about.
RenderJob hitListing()
{
    RenderJob job;
    job.eyebrow = QStringLiteral("Just listed");
    job.price = QStringLiteral("$1,250,000");
    job.statsLine = QStringLiteral("4 bd · 3 ba");
    job.tagline = QStringLiteral("Light on the hill");
    RenderJob::AgentCard agent;
    agent.name = QStringLiteral("Dana Reyes");
    job.agents = {agent};
    return job;
}

RenderJob::Photo hitShot(MediaKind kind, std::optional<QString> overlay)
{
    RenderJob::Photo photo;
    photo.kind = kind;
    photo.overlayText = std::move(overlay);
    return photo;
}

}  // namespace

TEST(RirivHitListTest, authoredHitsAreTakenAsTheyStand)
{
    struct Case {
        const char* name;
        QList<QString> authored;
        QStringList hits;
        std::optional<QString> callToAction;
    };
    // Texts are trimmed and blank ones dropped before the split. A single text that is left
    // becomes the call to action, with no hits before it.
    const Case cases[] = {
        {"a padded entry and an empty one", {QStringLiteral("  Pool views \n"), QString()}, {}, QStringLiteral("Pool views")},
        {"only blanks: nothing, facts or not", {QStringLiteral(" "), QStringLiteral("\n")}, {}, std::nullopt},
        {"an empty list", {}, {}, std::nullopt},
        {"in their order", {QStringLiteral("Pool"), QStringLiteral(" Views"), QStringLiteral("Call now")},
         {QStringLiteral("Pool"), QStringLiteral("Views")}, QStringLiteral("Call now")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderJob job = hitListing();
        job.ririvHits = c.authored;
        // The listing's facts and this overlay text are there to be ignored: once authored hits
        // are set, even to an empty list, nothing is composed in their place.
        job.photos = {hitShot(MediaKind::still, QStringLiteral("Kitchen"))};
        // The cap of 7 is above the length of every list here, so it cuts nothing.
        const RirivHitList::Split split = RirivHitList::split(RirivHitList::captionHits(job), 7);
        EXPECT_EQ(split.hits, c.hits);
        EXPECT_EQ(split.callToAction, c.callToAction);
    }
}

TEST(RirivHitListTest, withoutAuthoredHitsTheyAreComposed)
{
    RenderJob job = hitListing();
    EXPECT_EQ(RirivHitList::captionHits(job),
              (QStringList{QStringLiteral("Just listed"), QStringLiteral("$1,250,000"), QStringLiteral("4 bd · 3 ba"),
                           QStringLiteral("Light on the hill"), QStringLiteral("Dana Reyes"), QStringLiteral("DM TO TOUR")}));

    job.agents.clear();
    EXPECT_EQ(RirivHitList::captionHits(job).size(), 5);  // no agent name among the facts

    // Overlay texts of stills and clips alike, in hitShot order, after the hook.
    job.photos = {hitShot(MediaKind::still, QStringLiteral(" Kitchen ")), hitShot(MediaKind::video, QStringLiteral("Pool")),
                  hitShot(MediaKind::still, std::nullopt)};
    EXPECT_EQ(RirivHitList::captionHits(job), (QStringList{QStringLiteral("Just listed"), QStringLiteral("Kitchen"),
                                                           QStringLiteral("Pool"), QStringLiteral("DM TO TOUR")}));
}

TEST(RirivHitListTest, theCapKeepsTheCallToActionLast)
{
    const QStringList texts{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                            QStringLiteral("CTA")};
    // The cap counts the call to action, so 3 leaves room for two hits, and C and D are dropped
    // rather than the last text.
    const RirivHitList::Split three = RirivHitList::split(texts, 3);
    EXPECT_EQ(three.hits, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(three.callToAction, QStringLiteral("CTA"));
    // Never fewer than two texts.
    EXPECT_EQ(RirivHitList::split(texts, 0).hits, QStringList{QStringLiteral("A")});
    // An empty list has no last text to take, so the call to action stays unset.
    EXPECT_EQ(RirivHitList::split({}, 7), RirivHitList::Split{});
}
