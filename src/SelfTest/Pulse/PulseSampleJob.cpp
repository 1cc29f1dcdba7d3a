/*
 * Fills a render job from constants and four arguments, so that two runs differ in their input
 * files, output folder and shot ids but in nothing else set here. sampleRirivJob passes each still
 * through sampleShot in list order, then sets the card, agent, music, pacing and theme fields. An
 * empty list of stills yields a job without shots and without an agent photo.
 */
#include "SelfTest/Pulse/PulseSampleJob.h"

#include "Services/VideoGenerator/MotionPromptBuilder.h"

#include <QFileInfo>
#include <QUuid>

namespace SelfTest::Pulse {

RenderJob::Photo sampleShot(const QString& path, MediaKind kind)
{
    // The name alone, without its folder, goes into the camera clause, and a space joins that to
    // the base text. The same file name in another folder thus gives the same prompt.
    const QString prompt =
        MotionPromptBuilder::cameraClauseForFileName(QFileInfo(path).fileName()) + u' ' + MotionPromptBuilder::safeBase({});
    // The id is new on each call, so two shots of one file remain distinct.
    RenderJob::Photo shot = RenderJob::Photo::make(QUuid::createUuid(), path, kind, prompt);
    shot.useGenerator = true;
    shot.studioLocal = false;
    shot.bRollMove = BRollMove::pushIn;
    return shot;
}

RenderJob sampleRirivJob(const QStringList& stills, const QString& musicPath, const QString& logoPath,
                         const QString& outputFolder)
{
    RenderJob job;
    for (qsizetype i = 0; i < stills.size(); ++i) {
        RenderJob::Photo shot = sampleShot(stills[i], MediaKind::still);
        // Spreads the crop centres to the right: six stills give 0.25, 0.33 and so on up to about
        // 0.67 at index 5. The divisor does not follow the length of the list, so index 9 would
        // reach 1.0.
        shot.clip.verticalCropCenterX = 0.25 + double(i) * 0.5 / 6;
        job.photos.append(shot);
    }
    job.address = QStringLiteral("1200 Harbor View Drive");
    job.eyebrow = QStringLiteral("Just Listed");
    job.tagline = QStringLiteral("Move-in ready");
    job.statsLine = QStringLiteral("4 BD  \u00b7  3 BA  \u00b7  2,900 SF");
    job.price = QStringLiteral("$1,250,000");
    RenderJob::AgentCard agent;
    agent.name = QStringLiteral("Sample Agent");
    agent.title = QStringLiteral("REALTOR\u00ae");
    agent.brokerage = QStringLiteral("Harbor Realty Group");
    agent.phone = QStringLiteral("(555) 010-0199");
    agent.email = QStringLiteral("agent@example.com");
    agent.logoPath = logoPath;
    agent.logoCandidates = {logoPath};
    // first() must not be called on an empty list.
    if (!stills.isEmpty())
        agent.photoPath = stills.first();
    job.agents = {agent};
    job.clipDuration = 2.0;
    job.transitionDuration = 0;
    job.transitionStyle = TransitionStyle::cut;
    job.motionEnergy = MotionEnergy::calm;
    job.cardStyle = CardStyle::elegant;
    job.cardDuration = 2.0;
    job.introAfterShot = 0;
    job.introPresentation = IntroPresentation::card;
    job.introBackdrop = IntroBackdrop::scrim;
    job.variant = RenderVariant::branded;
    job.walkthrough = false;
    job.pairSeconds = 10.0;
    job.cutOnBeats = true;
    job.musicPath = musicPath;
    job.duckMusic = true;
    job.musicVolume = 1.0;
    job.voiceoverVolume = 1.0;
    job.theme.primaryColorHex = QStringLiteral("#14253D");
    job.theme.accentColorHex = QStringLiteral("#C9A227");
    job.theme.fontName = QStringLiteral("AvenirNext-Medium");
    job.theme.background = CardBackground::softGlow;
    job.theme.backgroundMode = CardBackgroundMode::brand;
    job.theme.trimColorHex.clear();
    job.captionStyle = CaptionStyle::lowerThird;
    job.pacingRecipe = PacingRecipe::ririv;
    job.showsEqualHousing = false;
    job.disclosureProminence = DisclosureProminence::standard;
    job.outputFolder = outputFolder;
    job.renderScale = kSampleFilmScale;
    job.cardEntrance = CardEntrance::fade;
    return job;
}

}  // namespace SelfTest::Pulse
