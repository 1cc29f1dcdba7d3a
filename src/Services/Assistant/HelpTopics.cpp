/*
 * Holds the help topics as one literal list and hands it out through topics(), which builds it on
 * the first call and returns the same list from then on. The search and recommendation functions
 * of AgentVeylaKB read it and never change it. What an entry says therefore also decides how it is
 * found: its title, category, keywords and paragraphs are all matched as plain text, and its
 * position settles ties.
 */
#include "Services/Assistant/AgentVeylaKB.h"

#include "Services/LanguageModel/AIExplainer.h"

// The table of help topics. Wording that named the original platform (its keychain, its movies
// folder) names this one's; fal is named by its web address.

namespace {

// Each entry fills HelpTopic by position: id, title, category, keywords, body, featured, role. A
// new field in the middle of the struct would shift every value after it. Ids must be unique,
// because recommended drops a topic whose id it has already seen. Keywords are written in lower
// case: the profile match and the search lower them anyway, but other readers of the table may
// rely on what the struct promises.
QList<HelpTopic> buildTopics()
{
    // Order carries meaning. It is the order of the featured list and the tie-break between equal
    // scores, so moving an entry can change which topics make the cut of three in recommended or
    // the limit in grounding. Keywords may be phrases: for "lower third" the captions topic gets
    // one point for each word and 3 for the exact keyword, 5 in all. Words in a body count as
    // well: "ai" gives the branding topic one point through "disclaimers", against 8 for the topic
    // titled "What each AI does", which has it in the title and as a keyword.
    return {
        {QStringLiteral("connect-keys"), QStringLiteral("Connect your API keys"), QStringLiteral("Setup"),
         {QStringLiteral("api"), QStringLiteral("key"), QStringLiteral("keys"), QStringLiteral("setup"), QStringLiteral("claude"), QStringLiteral("anthropic"), QStringLiteral("kling"), QStringLiteral("fal"), QStringLiteral("elevenlabs"), QStringLiteral("connect")},
         {
             QStringLiteral("Quintara works with three AI services you bring your own keys for — you pay each provider directly, Quintara doesn't mark anything up."),
             QStringLiteral("1. Open Settings ▸ API Keys."),
             QStringLiteral("2. Paste your Claude (Anthropic), fal.ai (Kling) and/or ElevenLabs keys — connecting just one is enough to start."),
             QStringLiteral("3. When your system asks to unlock your keyring, unlock it so you're not asked every render."),
             QStringLiteral("You can use the whole app — import, edit, brand, preview — before connecting anything; keys unlock the AI features."),
         },
         true, std::nullopt},
        {QStringLiteral("connect-claude"), QStringLiteral("Connect Claude to unlock Agent Veyla"), QStringLiteral("Setup"),
         {QStringLiteral("claude"), QStringLiteral("agent veyla"), QStringLiteral("chat"), QStringLiteral("smart"), QStringLiteral("ask"), QStringLiteral("anthropic")},
         {
             QStringLiteral("Right now Agent Veyla answers from a built-in help library (that's me in basic mode)."),
             QStringLiteral("Connect a Claude (Anthropic) key in Settings ▸ API Keys and Agent Veyla becomes conversational — ask anything in your own words, get help tailored to you and what you're doing."),
             QStringLiteral("Claude also powers the script writer, captions, and pre-flight review."),
         },
         true, std::nullopt},
        {QStringLiteral("what-ai-does"), QStringLiteral("What each AI does"), QStringLiteral("AI"),
         {QStringLiteral("ai"), QStringLiteral("claude"), QStringLiteral("kling"), QStringLiteral("fal"), QStringLiteral("elevenlabs"), QStringLiteral("zivado veziva"), QStringLiteral("what does"), QStringLiteral("providers")},
         {
             QStringLiteral("Claude — writes scripts & captions, runs the pre-flight review. (Cover thumbnails are set up by you, on the Inventory tab's Thumbnail panel.)"),
             QStringLiteral("ElevenLabs — generates voiceover narration and background music."),
             QStringLiteral("Kling (through fal.ai) — generates AI Cinematic motion, interpolating a continuous camera move between your photos."),
             QStringLiteral("Zivado Veziva — free, on-device camera motion (pan/zoom) on your real photos. No AI, no cost. The default for every format."),
         },
         false, std::nullopt},
        {QStringLiteral("first-listing"), QStringLiteral("Create your first listing"), QStringLiteral("Getting started"),
         {QStringLiteral("listing"), QStringLiteral("start"), QStringLiteral("first"), QStringLiteral("import"), QStringLiteral("photos"), QStringLiteral("add media"), QStringLiteral("folder"), QStringLiteral("new")},
         {
             QStringLiteral("Drop a folder of photos (or video clips) onto the Listings sidebar — that creates a listing."),
             QStringLiteral("Or use the Add Media button in an open listing to add more folders (interior, exterior, drone…)."),
             QStringLiteral("Drag thumbnails to set the order — that's the order they'll appear in the video."),
         },
         true, std::nullopt},
        {QStringLiteral("branding"), QStringLiteral("Set up your branding"), QStringLiteral("Branding"),
         {QStringLiteral("branding"), QStringLiteral("brokerage"), QStringLiteral("agent"), QStringLiteral("logo"), QStringLiteral("colors"), QStringLiteral("national brand"), QStringLiteral("website"), QStringLiteral("scrape")},
         {
             QStringLiteral("Open the Branding tab to create brokerages, agents, and (for franchises) national brands. Listings reference these for their intro/outro cards."),
             QStringLiteral("Fastest path: on a brokerage, paste its Website and click “Fetch branding” — Agent Veyla pulls the logo, colors, voice, and socials as candidates you confirm."),
             QStringLiteral("A franchise office can point at its national brand to inherit the brand voice and required disclaimers."),
         },
         true, std::nullopt},
        {QStringLiteral("render-export"), QStringLiteral("Render & export your video"), QStringLiteral("Producing"),
         {QStringLiteral("render"), QStringLiteral("export"), QStringLiteral("produce"), QStringLiteral("video"), QStringLiteral("output"), QStringLiteral("save"), QStringLiteral("share")},
         {
             QStringLiteral("Click Render, choose your formats and whether to include music, then export."),
             QStringLiteral("Branded outputs include intro/outro cards + your branding; the Unbranded (MLS) version strips them for portals that require it."),
             QStringLiteral("Finished videos save to your output folder (Videos ▸ Quintara by default; set a custom folder in Settings)."),
         },
         true, std::nullopt},
        {QStringLiteral("formats"), QStringLiteral("Choosing formats (16:9 / 9:16 / 4:5)"), QStringLiteral("Producing"),
         {QStringLiteral("format"), QStringLiteral("16:9"), QStringLiteral("9:16"), QStringLiteral("4:5"), QStringLiteral("vertical"), QStringLiteral("horizontal"), QStringLiteral("reels"), QStringLiteral("tiktok"), QStringLiteral("youtube"), QStringLiteral("feed"), QStringLiteral("aspect")},
         {
             QStringLiteral("16:9 horizontal — YouTube, MLS, websites."),
             QStringLiteral("9:16 vertical — Reels, TikTok, Shorts."),
             QStringLiteral("4:5 portrait — the Instagram/Facebook feed sweet spot. It reuses the vertical clips, so adding it costs nothing extra."),
         },
         false, std::nullopt},
        {QStringLiteral("ai-vs-studio"), QStringLiteral("AI motion vs Zivado Veziva"), QStringLiteral("Motion"),
         {QStringLiteral("motion"), QStringLiteral("kling"), QStringLiteral("fal"), QStringLiteral("zivado veziva"), QStringLiteral("ai"), QStringLiteral("ken burns"), QStringLiteral("camera move"), QStringLiteral("cost"), QStringLiteral("engine"), QStringLiteral("cinematic")},
         {
             QStringLiteral("Zivado Veziva is free, on-device camera motion on your real photos — no AI, no cost. It's the default for every format."),
             QStringLiteral("AI Cinematic (Kling, through fal.ai) generates a continuous camera move between your photos for a more dynamic look — billed per clip to your own fal.ai key."),
             QStringLiteral("Choose the engine per format on the Engine tab."),
         },
         false, std::nullopt},
        {QStringLiteral("hero-pairs"), QStringLiteral("Choosing hero pairs (AI Cinematic)"), QStringLiteral("Motion"),
         {QStringLiteral("hero"), QStringLiteral("pair"), QStringLiteral("pairs"), QStringLiteral("kling"), QStringLiteral("cinematic"), QStringLiteral("morph"), QStringLiteral("warp"), QStringLiteral("push"), QStringLiteral("a to b"), QStringLiteral("two photos"), QStringLiteral("weird"), QStringLiteral("blurry")},
         {
             QStringLiteral("A hero pair is two photos the AI connects with one continuous camera move — the first photo is the opening frame, the next is the closing frame, and Kling films the path between them. The two photos are the entire instruction, so how well they match decides the shot."),
             QStringLiteral("Works best: a wide and a tighter shot of the SAME view (reads as a camera push toward the detail); shots one natural camera step apart; matched light and white balance from the same shoot."),
             QStringLiteral("Order tells the story: wide → tight pushes IN on a feature; tight → wide opens on a detail and reveals the room."),
             QStringLiteral("Avoid: opposite angles across a room (A and B share nothing, so the AI morphs instead of moves); two different rooms (reads as a teleport); a look change mid-pair (daytime + twilight); people, pets, screens, or big mirrors — they smear during the move."),
             QStringLiteral("Every pair is a paid Kling generation, billed whether or not you keep the result — a well-matched pair usually lands on the first try. Not sure two shots match? Leave them as single B-roll moves; those are far more forgiving."),
             QStringLiteral("Mark pairs from a photo's right-click AI Cinematic menu or in Fabricate Clips. The AI shot planner also suggests pairs when it orders your photos."),
         },
         false, std::nullopt},
        {QStringLiteral("broll-moves"), QStringLiteral("Choosing B-roll moves (AI Cinematic)"), QStringLiteral("Motion"),
         {QStringLiteral("b-roll"), QStringLiteral("broll"), QStringLiteral("move"), QStringLiteral("push"), QStringLiteral("pull"), QStringLiteral("orbit"), QStringLiteral("tilt"), QStringLiteral("crane"), QStringLiteral("camera"), QStringLiteral("which move"), QStringLiteral("kling")},
         {
             QStringLiteral("Every un-paired still gets one AI camera move — the move is the shot's whole choreography, so match it to what the photo offers."),
             QStringLiteral("Push in: a focal feature, a view down a hallway, a hero shot — it wants depth to travel into. Pull back: starts tight and reveals a large, impressive space."),
             QStringLiteral("Orbit left/right: rooms with depth and a central anchor (kitchen island, seating group) — pick the direction that sweeps toward what you want featured."),
             QStringLiteral("Tilt up: vaulted ceilings and two-story foyers. Tilt down: settles onto a detailed foreground. Crane up: grand exteriors, stairwells, dramatic rises. Crane down: descends to ease into a space."),
             QStringLiteral("Watch out: a push or orbit on a flat, shallow shot has no depth to travel, so the AI invents some; shots dominated by mirrors or glass are the riskiest for artifacts."),
             QStringLiteral("Each move is a paid generation, billed like a hero pair. The AI shot planner pre-picks a sensible move per shot — override from a photo's right-click AI Cinematic menu or in Fabricate Clips. Zivado Veziva shots are free; this advice is AI-Cinematic only."),
         },
         false, std::nullopt},
        {QStringLiteral("trim-tools"), QStringLiteral("Trim sheet tools (blade, speed, reverse)"), QStringLiteral("Producing"),
         {QStringLiteral("trim"), QStringLiteral("blade"), QStringLiteral("speed"), QStringLiteral("ramp"), QStringLiteral("slow"), QStringLiteral("fast"), QStringLiteral("section"), QStringLiteral("cut"), QStringLiteral("reverse"), QStringLiteral("freeze"), QStringLiteral("frame"), QStringLiteral("white balance"), QStringLiteral("edit")},
         {
             QStringLiteral("The trim sheet is a small edit bay. Two tools: Select (A) drags the trim window and picks sections; Blade (B) turns the pointer into a cutter — click the clip to cut it into speed sections."),
             QStringLiteral("Every section gets its own speed, ¼× to 20× — hold the steady moment at 1×, speed the walk through the hallway at 8×. Fast sections get motion-aware blur automatically."),
             QStringLiteral("Keys: Space plays/pauses, I and O set the in/out point at the playhead, arrow keys step one frame (Shift = 10 frames)."),
             QStringLiteral("Reverse plays the pick backwards — on an AI clip, a push-in becomes a pull-back: a second camera move for $0. Freeze holds the end frame for a caption to land."),
             QStringLiteral("Original vs Edited preview: Original scrubs the raw footage; Edited plays your actual edit — speed, reverse, freeze, and loops included."),
             QStringLiteral("Also here: a white-balance dropper (click something that should be white) with warmth/tint; Use This Take Twice for a second trim window on the same clip; Save Frame to grab the current frame as a photo in the shoot."),
             QStringLiteral("On the vertical tab the preview IS the 9:16 crop — drag the video to frame it."),
         },
         false, std::nullopt},
        {QStringLiteral("disclosure"), QStringLiteral("The AI disclosure badge"), QStringLiteral("Disclosure"),
         {QStringLiteral("disclosure"), QStringLiteral("ai"), QStringLiteral("badge"), QStringLiteral("disclaimer"), QStringLiteral("seal"), QStringLiteral("transparency"), QStringLiteral("provenmark")},
         {
             QStringLiteral("When a video uses AI, Quintara adds a small corner “AI” seal that slides out a short disclosure, then settles back to the seal."),
             QStringLiteral("It's automatic and honest — built toward the emerging Provenmark transparency standard (a visual disclosure, not a certification)."),
             QStringLiteral("In Settings ▸ AI Disclaimer you can set the wording, the prominence (Standard vs Prominent), and a static (no-animation) option."),
         },
         false, std::nullopt},
        {QStringLiteral("voiceover"), QStringLiteral("Add a voiceover"), QStringLiteral("Voice"),
         {QStringLiteral("voiceover"), QStringLiteral("voice"), QStringLiteral("narration"), QStringLiteral("script"), QStringLiteral("elevenlabs"), QStringLiteral("audio"), QStringLiteral("music")},
         {
             QStringLiteral("In the Voice tab, write a narration script or generate one (on-device free, or AI-enhanced with Claude)."),
             QStringLiteral("Then generate the voice with ElevenLabs, or import your own recording."),
             QStringLiteral("Background music automatically ducks under the voiceover."),
         },
         false, std::nullopt},
        {QStringLiteral("captions"), QStringLiteral("Captions & lower-thirds"), QStringLiteral("Captions"),
         {QStringLiteral("caption"), QStringLiteral("lower third"), QStringLiteral("text"), QStringLiteral("overlay"), QStringLiteral("label")},
         {
             QStringLiteral("The Captions tab adds lower-third labels burned onto branded renders."),
             QStringLiteral("Use “Suggest with AI” (Claude) for a starting set, or caption the key rooms and standout features yourself — not every shot."),
         },
         false, std::nullopt},
        {QStringLiteral("preflight"), QStringLiteral("Pre-flight review before rendering"), QStringLiteral("Producing"),
         {QStringLiteral("preflight"), QStringLiteral("pre-flight"), QStringLiteral("review"), QStringLiteral("fair housing"), QStringLiteral("compliance"), QStringLiteral("check")},
         {
             QStringLiteral("Pre-flight runs an AI review (Claude) before you render — a Fair-Housing / compliance pass plus any custom rules you add in Settings."),
             QStringLiteral("It's a helper, not legal advice — always review against your own MLS and state rules."),
         },
         false, std::nullopt},
        {QStringLiteral("costs"), QStringLiteral("Costs & billing"), QStringLiteral("FAQ"),
         {QStringLiteral("cost"), QStringLiteral("billing"), QStringLiteral("price"), QStringLiteral("money"), QStringLiteral("spend"), QStringLiteral("ledger"), QStringLiteral("free"), QStringLiteral("rerender"), QStringLiteral("re-render")},
         {
             QStringLiteral("You bring your own AI keys and pay the providers directly — Quintara doesn't charge for AI."),
             QStringLiteral("The Ledger in the sidebar tracks your estimated AI spend."),
             QStringLiteral("Re-rendering a project you haven't changed reuses the cached AI clips, so it's free — only new or changed AI clips bill again."),
         },
         false, std::nullopt},
        {QStringLiteral("outputs"), QStringLiteral("Where my videos are saved"), QStringLiteral("FAQ"),
         {QStringLiteral("output"), QStringLiteral("where"), QStringLiteral("save"), QStringLiteral("folder"), QStringLiteral("files"), QStringLiteral("find"), QStringLiteral("location")},
         {
             QStringLiteral("Finished videos go to Videos ▸ Quintara, organized by address."),
             QStringLiteral("Set a custom output folder in Settings if you'd rather they land somewhere else (e.g., a synced drive)."),
         },
         false, std::nullopt},
        {QStringLiteral("how-ai-works"), QStringLiteral("How Quintara uses AI"), QStringLiteral("AI"),
         {QStringLiteral("ai"), QStringLiteral("how"), QStringLiteral("privacy"), QStringLiteral("data"), QStringLiteral("cost"), QStringLiteral("billing"), QStringLiteral("cache"), QStringLiteral("kling"), QStringLiteral("fal"), QStringLiteral("claude"), QStringLiteral("elevenlabs"), QStringLiteral("bring your own"), QStringLiteral("byo"), QStringLiteral("key"), QStringLiteral("markup"), QStringLiteral("disclosure"), QStringLiteral("guardrail"), QStringLiteral("hallucinate"), QStringLiteral("transparent"), QStringLiteral("explainer")},
         AIExplainer::knowledgeBody(),
         false, std::nullopt},
        {QStringLiteral("you-profile"), QStringLiteral("Tell Agent Veyla about you"), QStringLiteral("Setup"),
         {QStringLiteral("profile"), QStringLiteral("you"), QStringLiteral("role"), QStringLiteral("about"), QStringLiteral("identity"), QStringLiteral("personalize"), QStringLiteral("who"), QStringLiteral("voice"), QStringLiteral("credit")},
         {
             QStringLiteral("Open Settings ▸ You to set who you are and your role. It tailors the help and next steps I suggest, feeds your voice into AI-written copy, and (when Provenmark is on) names your business as the responsible party on the disclosure record."),
             QStringLiteral("You can also turn on an optional “Produced by” credit at the end of branded videos."),
             QStringLiteral("Once Claude is connected, I can fill this in from a short conversation instead — and you can always correct it here."),
         },
         true, std::nullopt},
        {QStringLiteral("role-freelancer"), QStringLiteral("Set up as a freelance media creator"), QStringLiteral("Getting started"),
         {QStringLiteral("freelance"), QStringLiteral("creator"), QStringLiteral("clients"), QStringLiteral("many"), QStringLiteral("brokerages"), QStringLiteral("roster"), QStringLiteral("agency")},
         {
             QStringLiteral("Working across many clients? Build a reusable roster: National Brands ▸ Brokerages ▸ Agents in the Branding tab, so each new listing just picks who it's for."),
             QStringLiteral("Import a whole brokerage's agents at once with Branding ▸ Roster (CSV)."),
             QStringLiteral("Turn on your “Produced by” credit (Settings ▸ You) so branded videos carry your studio's name."),
         },
         true, UserRole::freelanceCreator},
        {QStringLiteral("role-brokerage"), QStringLiteral("Set up a brokerage marketing team"), QStringLiteral("Getting started"),
         {QStringLiteral("brokerage"), QStringLiteral("marketing"), QStringLiteral("team"), QStringLiteral("agents"), QStringLiteral("office"), QStringLiteral("roster"), QStringLiteral("department")},
         {
             QStringLiteral("Marketing for one brokerage? Set up your single brand once in Branding, then import your agents with Roster (CSV)."),
             QStringLiteral("Each listing assigns an agent in a click — the brand stays consistent across everyone's videos."),
             QStringLiteral("Save a Preset of your house style so every render matches your brand standards."),
         },
         true, UserRole::brokerageMarketing},
        {QStringLiteral("role-solo"), QStringLiteral("Set up as a solo agent"), QStringLiteral("Getting started"),
         {QStringLiteral("solo"), QStringLiteral("agent"), QStringLiteral("own"), QStringLiteral("listings"), QStringLiteral("simple"), QStringLiteral("myself"), QStringLiteral("individual")},
         {
             QStringLiteral("Doing your own listings? Keep it simple: add your brokerage and your own details once in Branding."),
             QStringLiteral("Then it's just drop photos ▸ pick a style ▸ render. You can skip the multi-brand tools entirely."),
             QStringLiteral("When you want AI motion or scripts, connect a fal.ai (Kling) or Claude key — everything else works without them."),
         },
         true, UserRole::soloAgent},
    };
}

}  // namespace

namespace AgentVeylaKB {

// The reference stays valid until the program's statics are destroyed, which lets the scoring code
// keep pointers to single topics while it sorts. The flags in the table decide where a topic can
// turn up. Featured without a role: in the blank search and in everyone's recommendations.
// Featured with a role: in the recommendations for that role. Not featured and without a role: in
// recommendations only when the profile's words match its title or keywords. Typed searches look
// at all of them.
const QList<HelpTopic>& topics()
{
    // A local static is initialised once, even if several threads make the first call together;
    // the others wait until the list is complete. Building it on first use also avoids depending
    // on the order in which globals of different source files are set up. One topic takes its body
    // from AIExplainer::knowledgeBody(), which is called during this build only, so its paragraphs
    // stay as they were at that moment for the rest of the run.
    static const QList<HelpTopic> table = buildTopics();
    // Returned by reference to const, so a loop over topics() copies nothing and cannot detach or
    // alter the shared list. Callers that need a list of their own copy the topics they picked, as
    // bestFirst does.
    return table;
}

}  // namespace AgentVeylaKB
