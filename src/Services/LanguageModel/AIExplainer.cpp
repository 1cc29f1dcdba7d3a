/*
 * Holds the explanatory text once and renders it in two shapes. build() creates the sections on
 * the first call to sections(), and both plainText() and knowledgeBody() walk that same list after
 * introduction(), so an edit to a section reaches the settings view, the flat text and the
 * knowledge base together.
 */
#include "Services/LanguageModel/AIExplainer.h"

namespace {

// The image-to-video provider as the explainer names it; " (Kling)" follows it in the text.
const QString videoProvider = QStringLiteral("fal");

// Reads videoProvider, a constant set up during static initialisation, so the sections must not be
// asked for from another file's static initialisers. The order of the list is the order in which
// both renderings show it.
QList<AIExplainer::Section> build()
{
    // Each call makes fresh random ids, so building the list again would give the same sections
    // new identities. Icon and title arrive as narrow literals and are decoded as UTF-8.
    const auto section = [](const char* icon, const char* title, const QStringList& points) {
        return AIExplainer::Section{QUuid::createUuid(), QString::fromUtf8(icon), QString::fromUtf8(title), points};
    };
    return {
        section("key", "You bring your own keys",
                {QStringLiteral("You connect your own Claude, ") + videoProvider
                     + QStringLiteral(" (Kling), and ElevenLabs keys and pay those providers directly — Quintara "
                                      "never marks anything up or resells “credits.”"),
                 QStringLiteral("Connect one, connect all three, or none — the app fully works (import, edit, brand, "
                                "preview) before any key is added. Keys unlock the AI features.")}),
        section("cpu", "What each AI does",
                {QStringLiteral("Claude — writes scripts and captions, runs the pre-flight review, powers Agent Veyla, "
                                "and (optionally) plans camera moves. (You pick the cover thumbnail yourself.)"),
                 QStringLiteral("Kling (via ") + videoProvider
                     + QStringLiteral(") — generates AI Cinematic motion, interpolating a continuous camera move "
                                      "between your photos."),
                 QStringLiteral("ElevenLabs — generates voiceover narration and background music.")}),
        section("desktopcomputer", "Most motion is free and on-device",
                {QStringLiteral("Zivado Veziva creates smooth camera moves (pan, push-in, zoom) on your real photos "
                                "right on your computer — no AI, no cost. It's the default for every format."),
                 QStringLiteral("AI Cinematic (Kling) motion is the optional upgrade for shots where it adds the most. "
                                "You choose where it's worth it.")}),
        section("arrow.triangle.2.circlepath", "You never pay twice",
                {QStringLiteral("Every AI clip is cached. Re-rendering a project you haven't changed reuses the "
                                "finished clips — for free."),
                 QStringLiteral("Only new or changed shots generate again. Change a photo's motion and only that one "
                                "re-bills.")}),
        section("checkmark.shield", "Truthful by design",
                {QStringLiteral("AI motion is constrained to the CAMERA only. It won't invent cars, fans, people, or "
                                "signage, and it won't warp walls or architecture."),
                 QStringLiteral("Your videos stay true to the photos you shot — the AI moves the camera, it doesn't "
                                "rewrite the scene.")}),
        section("eye", "Transparent and disclosed",
                {QStringLiteral("AI-assisted videos carry a small visible disclosure, built toward the emerging "
                                "real-estate AI-transparency direction (a visible disclosure, not a certification)."),
                 QStringLiteral("Your photos are sent to a provider only to do the job you asked for (e.g. Kling to "
                                "animate your stills, Claude to read your photos for a script). Web-fetch features are "
                                "opt-in.")}),
    };
}

}  // namespace

namespace AIExplainer {

QString introduction()
{
    return QStringLiteral("Quintara uses AI only where it earns its keep — and tells you exactly how. You stay in "
                          "control of what's connected and what gets spent.");
}

const QList<Section>& sections()
{
    // Initialised once even when several threads ask first. The reference stays valid until static
    // objects are destroyed at exit, and the ids stay the same for the whole run.
    static const QList<Section> built = build();
    return built;
}

QString plainText()
{
    // Each piece ends with its own line break, and the extra one before a title makes the blank
    // line. With 6 sections and 13 points that is 1 + 6 × 2 + 13 = 26 line breaks.
    QString text = introduction() + QLatin1Char('\n');
    for (const Section& section : sections()) {
        text += QLatin1Char('\n') + section.title + QLatin1Char('\n');
        for (const QString& point : section.points)
            text += QStringLiteral("• ") + point + QLatin1Char('\n');
    }
    return text;
}

// Gives one entry per section plus the introduction, 7 in all, so each entry can be used on its
// own.
QStringList knowledgeBody()
{
    QStringList body{introduction()};
    for (const Section& section : sections()) {
        QString entry = section.title;
        // The break goes before the bullet, so an entry never ends with one: a section with three
        // points has three breaks.
        for (const QString& point : section.points)
            entry += QStringLiteral("\n• ") + point;
        body.append(entry);
    }
    return body;
}

}  // namespace AIExplainer
