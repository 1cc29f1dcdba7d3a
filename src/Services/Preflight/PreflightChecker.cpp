/*
 * Checks a project before rendering and collects what it finds as a list of errors, warnings and
 * hints. run() gathers the shared inputs once, the films and the resolved brokerage, and passes
 * them through the checks one after another; each appends to the same list. No check stops the
 * run, so even a project without media gets its remaining findings. The findings stay in the order
 * of the checks and are not sorted by severity.
 */
#include "Services/Preflight/PreflightChecker.h"

#include "Services/Branding/BrandResolver.h"
#include "Services/Composition/Job/DurationEstimator.h"
#include "Services/Preflight/ComplianceResolver.h"
#include "Services/Preflight/PreflightMedia.h"
#include "Store/ProjectStore.h"

namespace {

using Severity = PreflightFinding::Severity;

bool isBlankText(const QString& text)
{
    return text.trimmed().isEmpty();
}

bool laneUsesAI(const QList<ProjectPhoto>& lane, bool walkthrough)
{
    for (const ProjectPhoto& item : lane) {
        // A video clip never counts, whatever engine is set on it.
        if (item.kind == MediaKind::video)
            continue;
        // An engine set on the photo itself overrides the lane's walkthrough setting. In a
        // walkthrough lane a photo without an engine counts as AI, while one set to a different
        // engine does not.
        if (item.clipEngine ? *item.clipEngine == MotionEngine::aiCinematic : walkthrough)
            return true;
    }
    return false;
}

// True as soon as one attached track, the whole voiceover's or a single section's, has a blank
// script. A blank script without a track is not reported.
bool voiceWithoutScript(const VoiceoverConfig& config)
{
    if (config.trackPath && isBlankText(config.script))
        return true;
    for (const VOSection& section : config.sections)
        if (section.trackPath && isBlankText(section.script))
            return true;
    return false;
}

QString scopeSuffix(DisclosureScope scope)
{
    // Only a disclosure limited to some versions names its scope in the title; one that applies
    // always needs no suffix.
    if (scope == DisclosureScope::always)
        return {};
    return QStringLiteral(" (") + enumLabel(scope).toLower() + QStringLiteral(")");
}

void addBranding(QList<PreflightFinding>& out, const Project& project, const ProjectStore& store,
                 const std::optional<BrokerageProfile>& brokerage)
{
    const std::optional<AgentProfile> agent = store.agent(project.agentProfileID);
    // At most one of the two findings is added. With neither profile the warning covers the
    // missing brokerage as well; the hint is for an agent without a brokerage, or a brokerage
    // whose name is blank.
    if (!brokerage && !agent) {
        out.append(PreflightFinding::make(
            Severity::warning, QStringLiteral("Branding"), QStringLiteral("No branding selected"),
            QStringLiteral("Cards use default colors and the outro is a generic thank-you (no agent contact)."),
            QStringLiteral("Pick a brokerage and agent on the Branding tab."), PreflightFinding::Tab::branding));
    } else if (!brokerage || isBlankText(brokerage->brokerageName)) {
        out.append(PreflightFinding::make(
            Severity::info, QStringLiteral("Compliance"), QStringLiteral("No brokerage identified"),
            QStringLiteral("Many states/MLSs require brokerage identification in advertising."),
            QStringLiteral("Pick a brokerage (with its name set) on the Branding tab."), PreflightFinding::Tab::branding));
    }
}

void addDisclaimers(QList<PreflightFinding>& out, const Project& project,
                    const std::optional<BrokerageProfile>& brokerage)
{
    // The two disclaimer checks are independent: a brokerage that demands the disclaimer and a
    // project with AI motion produce both warnings when it is off.
    if (brokerage && brokerage->requiresDisclaimer() && !project.showDisclaimer)
        out.append(PreflightFinding::make(
            Severity::warning, QStringLiteral("Compliance"), QStringLiteral("Brokerage requires the AI disclaimer"),
            QStringLiteral("This brokerage mandates the AI disclaimer, but it's turned off for this listing."),
            QStringLiteral("Re-select the brokerage on the Branding tab to re-apply it, or turn the disclaimer back on."),
            PreflightFinding::Tab::branding));
    if (PreflightChecker::usesAIMotion(project) && !project.showDisclaimer)
        out.append(PreflightFinding::make(
            Severity::warning, QStringLiteral("Compliance"), QStringLiteral("AI motion on, disclaimer off"),
            QStringLiteral("This render uses AI-generated motion but the AI disclaimer is turned off. Most guidelines "
                           "expect AI-generated content to be disclosed."),
            QStringLiteral("Enable \u201CShow AI disclaimer\u201D on the Branding tab."), PreflightFinding::Tab::branding));
}

void addCompliance(QList<PreflightFinding>& out, const Project& project, const QList<ComplianceBody>& bodies)
{
    // The loop keeps the returned list alive until it ends, so the reference to each disclosure
    // below stays valid.
    for (const ComplianceResolver::BodyDisclosure& pair : ComplianceResolver::disclosures(project, bodies)) {
        const MandatedDisclosure& disclosure = pair.disclosure;
        // A body labelled "ABC" with an untitled disclosure that applies always gives "ABC:
        // Required disclosure".
        const QString title = ComplianceResolver::label(pair.body) + QStringLiteral(": ")
            + (disclosure.title.isEmpty() ? QStringLiteral("Required disclosure") : disclosure.title)
            + scopeSuffix(disclosure.appliesWhen);
        // Missing wording does not suppress the finding; the detail then tells the user where to
        // enter it.
        const QString detail = isBlankText(disclosure.requiredText)
            ? QStringLiteral("No wording entered yet for this disclosure \u2014 add it on the compliance body in the "
                             "Branding tab.")
            : disclosure.requiredText;
        // Trimmed first so that a citation of spaces counts as none and the sentence ends in a
        // plain full stop instead of a dangling dash.
        const QString citation = disclosure.sourceCitation.trimmed();
        const QString suggestion = QStringLiteral("Confirm this appears as required")
            + (citation.isEmpty() ? QStringLiteral(".") : QStringLiteral(" \u2014 ") + citation + QStringLiteral("."));
        out.append(PreflightFinding::make(Severity::info, QStringLiteral("Compliance"), title, detail, suggestion));
    }
    // A separate pass, so these warnings follow the disclosures of all bodies. A body that
    // requires an unbranded cut is reported even when it has no disclosures.
    for (const ComplianceBody& body : ComplianceResolver::unbrandedRequirers(project, bodies))
        out.append(PreflightFinding::make(
            Severity::warning, QStringLiteral("MLS"),
            ComplianceResolver::label(body) + QStringLiteral(" requires an unbranded cut"),
            QStringLiteral("This MLS requires an unbranded version (no agent/brokerage branding)."),
            QStringLiteral("Render the MLS / unbranded preset and send that version to the MLS.")));
}

}  // namespace

namespace PreflightChecker {

// Looks at both lanes whatever formats the project is set to render, so AI motion in the vertical
// lane counts even if only the horizontal film is exported.
bool usesAIMotion(const Project& project)
{
    if (laneUsesAI(project.media(RenderFormat::horizontal16x9), project.walkthroughMode))
        return true;
    // With this pacing recipe the vertical lane does not count as AI motion, whatever its photos
    // or walkthrough setting say. The horizontal lane has been judged by then and is not affected.
    if (project.verticalStyle.pacingRecipe == PacingRecipe::ririv)
        return false;
    return laneUsesAI(project.media(RenderFormat::vertical9x16), project.verticalWalkthrough);
}

std::optional<PreflightFinding> verticalLength(double seconds)
{
    const QString length = DurationEstimator::formatted(seconds);
    // The higher limit must be tested first, or a film of 200 seconds would get only the hint.
    // Both limits are strict: exactly 180 seconds gives the hint, exactly 90 gives nothing.
    if (seconds > 180)
        return PreflightFinding::make(
            Severity::warning, QStringLiteral("Length"), QStringLiteral("Vertical video is long (~%1)").arg(length),
            QStringLiteral("Reels, TikTok, and Shorts cap around 3:00 and engagement drops well before that. This "
                           "vertical export is about %1.")
                .arg(length),
            QStringLiteral("Trim clips or remove photos \u2014 listing tours land best around 20\u201345s, and under "
                           "~1:30 for Reels."));
    if (seconds > 90)
        return PreflightFinding::make(
            Severity::info, QStringLiteral("Length"), QStringLiteral("Vertical video runs ~%1").arg(length),
            QStringLiteral("Strong Reels/Shorts usually land under ~1:30; this vertical export is about %1.").arg(length),
            QStringLiteral("Consider fewer photos or faster pacing for better social performance."));
    return std::nullopt;
}

QList<PreflightFinding> run(const Project& project, const ProjectStore& store)
{
    QList<PreflightFinding> out;
    // Built once because two checks below read it: the search for missing files and the text on
    // what the intro card shows without an address.
    const QList<PreflightMedia::Film> films = PreflightMedia::films(project, store);
    if (project.photos.isEmpty())
        out.append(PreflightFinding::make(Severity::error, QStringLiteral("Media"), QStringLiteral("No photos or clips"),
                                          QStringLiteral("Add media before rendering.")));
    if (const std::optional<PreflightFinding> missing = PreflightMedia::missingFiles(films))
        out.append(*missing);
    if (isBlankText(project.address))
        out.append(PreflightFinding::make(Severity::warning, QStringLiteral("Listing"), QStringLiteral("No address set"),
                                          PreflightMedia::introCardReads(films),
                                          QStringLiteral("Set the address on the Property tab."),
                                          PreflightFinding::Tab::property));
    // Resolved once and handed to both checks, so the branding and disclaimer findings judge the
    // same brokerage. It is empty when none is resolved, which both checks allow for.
    const std::optional<BrokerageProfile> brokerage = BrandResolver(store).resolvedBrokerage(project);
    addBranding(out, project, store, brokerage);
    addDisclaimers(out, project, brokerage);
    // One finding covers both voiceovers, so a project with the gap in each is told once.
    if (voiceWithoutScript(project.horizontalVoiceover) || voiceWithoutScript(project.verticalVoiceover))
        out.append(PreflightFinding::make(
            Severity::info, QStringLiteral("Voiceover"), QStringLiteral("Voice track without a script"),
            QStringLiteral("A voiceover is attached but the script field is empty \u2014 fine if you imported audio.")));
    // The length matters only when a vertical film will be rendered, and an empty project already
    // has its error above.
    if (!project.photos.isEmpty() && project.renderFormats.contains(RenderFormat::vertical9x16))
        if (auto length = verticalLength(DurationEstimator::estimatedSeconds(project, RenderFormat::vertical9x16, true)))
            out.append(*length);
    addCompliance(out, project, store.complianceBodies());
    return out;
}

}  // namespace PreflightChecker
