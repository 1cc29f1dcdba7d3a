#pragma once

#include "Models/Listing/RenderFormat.h"
#include "Services/MusicLibrary/MusicReference.h"

#include <QString>
#include <QStringList>

#include <optional>

struct Project;

// What the music generator asks for: the prompt from genre, energy, direction and an analysed
// reference (or the Ririv style's own brief on a beat-paced lane), the length from the film's
// estimate, its price and the label its file is named by. Pure; any thread.
namespace MusicPrompt {

struct Settings {
    QString genre = QStringLiteral("Cinematic");
    double energy = 0.5;
    QString direction;
    std::optional<MusicReference> reference;
};

const QStringList& genres();

// The lane's style is paced to the beat.
bool isRiriv(const Project& project, RenderFormat format);
int targetDurationMs(double estimatedSeconds);
int targetDurationMs(const Project& project, RenderFormat format);
// 0.80 US dollars a minute of requested music.
double priceUSD(int durationMs);
QString energyPhrase(double energy);
QString mood(bool ririv, double energy);
// "Cinematic · Balanced · ~45s"
QString trackLabel(const Settings& settings, bool ririv, int durationMs);

// ririvBrief: the Ririv style's music prompt, used only when ririv is true.
QString prompt(const Settings& settings, bool ririv, const QString& ririvBrief);
QString prompt(const Settings& settings, const Project& project, RenderFormat format);

}  // namespace MusicPrompt
