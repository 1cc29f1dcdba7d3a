/*
 * Puts the music reference wording and the voiceover script writer through their checks, from
 * fixed inputs to expected words, sizes and fields. The two entry points share no state, and each
 * stops at its first failure, so a later check can assume that the earlier ones passed. The music
 * half goes from plain descriptor calls to analysing a generated track from disk. The script half
 * sends configs through JSON and back, then looks for required phrases in the prompts and calls
 * the word budget function its caller hands in.
 */
#include "SelfTest/Pulse/OverlaySections.h"

#include "Models/Listing/Project.h"
#include "Platform/Files/AtomicFile.h"
#include "SelfTest/PrivateScratch.h"
#include "SelfTest/SelfTestFrame.h"
#include "Services/LanguageModel/ClaudeScriptGenerator.h"
#include "Services/LanguageModel/ScriptGenerator.h"
#include "Services/LanguageModel/ScriptPrompts.h"
#include "Services/MusicLibrary/MusicReferenceAnalyzer.h"
#include "Services/MusicGenerator/StubMusicGenerator.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QUuid>

#include <cmath>

namespace SelfTest::Overlay {

namespace {

// Serialises to real JSON bytes and parses them again instead of handing the object straight back,
// so a field must survive as text too. An empty result means the decoder refused the config, and
// callers test for that before reading a field.
std::optional<VoiceoverConfig> rereadConfig(const VoiceoverConfig& config)
{
    const QByteArray bytes = QJsonDocument(toJson(config)).toJson(QJsonDocument::Compact);
    auto decoded = VoiceoverConfig::fromJson(QJsonDocument::fromJson(bytes).object());
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Decodes an object with no keys at all, so what the result holds comes from how fromJson treats
// absent fields.
std::optional<VoiceoverConfig> legacyConfig()
{
    auto decoded = VoiceoverConfig::fromJson(QJsonDocument::fromJson(QByteArrayLiteral("{}")).object());
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// The voice ID is read from a newly made project, which keeps these checks independent of any
// particular ID. Tests change just the field they are about on top of this base.
VoiceoverConfig plainConfig()
{
    VoiceoverConfig config;
    config.script.clear();
    config.voiceID = Project::make(QStringLiteral("Voice"), QString()).horizontalVoiceover.voiceID;
    config.tone = QStringLiteral("warm");
    config.language = QStringLiteral("english");
    config.spokenCaptions = true;
    return config;
}

// Tone and language are fixed here, so two prompts built through this helper differ only by their
// notes and parts.
QString writerPrompt(const QString& notes, const QList<ScriptPart>& parts)
{
    ClaudeScriptGenerator::Request request;
    request.tone = ScriptTone::warm;
    request.language = ScriptLanguage::english;
    request.writerNotes = notes;
    request.parts = parts;
    return ClaudeScriptGenerator::systemPrompt(request);
}

bool words(const MusicReference& reference, const char* tempo, const char* energy, const char* dynamics)
{
    return reference.tempoWord == QString::fromUtf8(tempo) && reference.energyWord == QString::fromUtf8(energy) &&
           reference.dynamicsWord == QString::fromUtf8(dynamics);
}

}  // namespace

int musicReference()
{
    // The first argument is the tempo: the 120 passed in the next call must come back as "120 BPM"
    // in the prompt clause. All four arguments differ between the two calls, so together they pin
    // two whole descriptions, not the exact point where one word gives way to another.
    if (!check(words(MusicReferenceAnalyzer::descriptors(72, 0.03, 0.2, 1.0), "slow and spacious", "soft, understated", "steady, consistent"),
               QStringLiteral("reference descriptors: slow + soft + steady")))
        return 1;
    const MusicReference lively = MusicReferenceAnalyzer::descriptors(120, 0.2, 0.3, 1.6);
    if (!check(words(lively, "upbeat", "strong, driving", "gently building"), QStringLiteral("reference descriptors: upbeat + strong + building")))
        return 1;
    const QString clause = lively.promptClause();
    if (!check(clause.contains(QStringLiteral("120 BPM")) && clause.contains(QStringLiteral("gently building")),
               QStringLiteral("the prompt clause carries the BPM and the journey")))
        return 1;
    const auto bed = awaitValue([] { return StubMusicGenerator().generate(MusicRequest{{}, 20000, true}); });
    if (!bed)
        return fail(QStringLiteral("stub music bed for reference analysis"));
    const QString base = privateBase();
    // The random name keeps runs that share the folder from overwriting each other's track. With
    // no private folder the path stays empty, which skips the write, the analysis and the removal
    // below; the measurement is then missing and the beat check reports it.
    const QString path =
        base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("qn-ref-%1.wav").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    std::optional<MusicReference> measured;
    if (!path.isEmpty() && AtomicFile::write(path, *bed))
        measured = awaitValue([&] { return MusicReferenceAnalyzer::analyze(path); });
    // Removed before the result is judged, because a failed check returns at once and would leave
    // the track behind. This also covers a write that failed.
    if (!path.isEmpty())
        QFile::remove(path);
    // The order matters: the measurement must exist before its tempo is read, and the tempo is
    // itself optional. The bounds are exclusive, so 127.9 BPM passes and 128 does not. A track
    // with no detected tempo fails even if the analysis gave a summary.
    const bool onBeat = measured && measured->bpm && std::abs(*measured->bpm - 120) < 8 && !measured->summary().isEmpty();
    if (!check(onBeat, QStringLiteral("a real track analyzes on-device (%1)").arg(measured ? measured->summary() : QStringLiteral("nil"))))
        return 1;
    return 0;
}

// The budget function comes from the caller, so the figures tested are those of the code that will
// use them. It may be empty; that counts as a failed check, not a crash, because it is tested
// before the first call.
int scriptWriter(const std::function<int(double)>& wordBudget)
{
    VoiceoverConfig notes = plainConfig();
    notes.writerNotes = QStringLiteral("Mention the school district.");
    const std::optional<VoiceoverConfig> decodedNotes = rereadConfig(notes);
    if (!check(decodedNotes && decodedNotes->writerNotes == QStringLiteral("Mention the school district."), QStringLiteral("writer notes round-trip")))
        return 1;
    if (!check(writerPrompt(QStringLiteral("Mention the school district."), {}).contains(QStringLiteral("Mention the school district.")),
               QStringLiteral("the writer's brief carries the author's notes")))
        return 1;
    // The tour is second and the clause counts from 1, so its heading must read "Part 2" and its
    // limit must be the 70 given here.
    const QList<ScriptPart> parts{{VORole::opening, 28}, {VORole::tour, 70}, {VORole::close, 24}};
    const QString partsClause = ScriptPrompts::partsClause(parts);
    if (!check(partsClause.contains(QStringLiteral("Part 2 — The Tour")) && partsClause.contains(QStringLiteral("AT MOST 70 words")) &&
                   partsClause.contains(QStringLiteral("separated by a line containing only ===")),
               QStringLiteral("parts clause names every role with its timeline-derived budget")))
        return 1;
    // Asks for parts without notes. Both phrases must be in the same prompt, so a parts clause
    // that replaced the standing rules would fail.
    const QString sectioned = writerPrompt(QString(), parts);
    if (!check(sectioned.contains(QStringLiteral("Fair Housing")) && sectioned.contains(QStringLiteral("The Close")),
               QStringLiteral("the sectioned brief composes with (never displaces) the Fair Housing rules")))
        return 1;
    // The second argument is the number of parts wanted. Three pieces come back in order; two
    // pieces stay two, with no padding up to 3; four pieces come back as three. For the last two
    // inputs only the count is compared.
    const bool split = ScriptPrompts::splitParts(QStringLiteral("One.\n===\nTwo.\n===\nThree."), 3) ==
                           QStringList{QStringLiteral("One."), QStringLiteral("Two."), QStringLiteral("Three.")} &&
                       ScriptPrompts::splitParts(QStringLiteral("Merged one and two.\n===\nThree."), 3).size() == 2 &&
                       ScriptPrompts::splitParts(QStringLiteral("A\n===\nB\n===\nC\n===\nchatter"), 3).size() == 3;
    if (!check(split, QStringLiteral("splitParts: clean split, short response passes through, extras fold into the last")))
        return 1;
    // A short part still gets a sayable sentence, a long one no more than the cap, and the
    // middle follows the speaking rate.
    const bool budgets = wordBudget && wordBudget(0.5) >= 10 && wordBudget(1000) == wordBudget(2000) &&
                         wordBudget(20) >= 40 && wordBudget(20) <= 50;
    // At 2.4 words a second, 20 seconds gives 48 words, inside the 40 to 50 allowed. Half a second
    // would give about one word, so reaching 10 shows the floor at work, and 1000 and 2000 seconds
    // can agree only if there is a cap.
    if (!check(budgets, QStringLiteral("word budgets: ~2.4 words/s, floored at a sayable sentence, capped")))
        return 1;
    const ScriptInputs inputs = ScriptInputs::fromProject(Project::make(QStringLiteral("T"), QString()));
    if (!check(ScriptGenerator::templatePart(inputs, ScriptTone::warm, VORole::close).contains(QStringLiteral("Reach out")),
               QStringLiteral("the offline Close template carries the call to action")))
        return 1;
    VoiceoverConfig sections = plainConfig();
    VOSection close;
    close.role = enumStored(VORole::close);
    close.script = QStringLiteral("Come see it.");
    close.trackPath = QStringLiteral("/tmp/c.mp3");
    close.startAtShot = 7;
    sections.sections = {close};
    // The size is tested before the first section is indexed, since reading element 0 of an empty
    // list is invalid. The role is compared in its stored form, the same form it was assigned in.
    const std::optional<VoiceoverConfig> decodedSections = rereadConfig(sections);
    if (!check(decodedSections && decodedSections->sections.size() == 1 && decodedSections->sections[0].startAtShot == 7 &&
                   decodedSections->sections[0].role == enumStored(VORole::close),
               QStringLiteral("narration sections round-trip through Codable")))
        return 1;
    // An empty object has to be accepted, not refused, and must give no sections; code that
    // chooses between one narration and several can then go by the empty list.
    const std::optional<VoiceoverConfig> legacy = legacyConfig();
    if (!check(legacy && legacy->sections.isEmpty(), QStringLiteral("legacy configs decode to the classic single narration")))
        return 1;
    return 0;
}

}  // namespace SelfTest::Overlay
