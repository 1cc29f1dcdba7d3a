/*
 * Turns the music settings and a lane's estimated film length into the text, duration, price and
 * label of a music request. The project overloads only look up the lane's pacing, brief or
 * estimate and pass them to the plain overloads, which hold the rules. Nothing is kept between
 * calls.
 */
#include "Features/Inspector/Audio/MusicPrompt.h"

#include "Models/Listing/Project.h"
#include "Services/Composition/Job/DurationEstimator.h"
#include "Support/RirivStylePacks.h"

#include <algorithm>
#include <cmath>

namespace MusicPrompt {

const QStringList& genres()
{
    // Built once on first use, so the returned reference stays valid for callers.
    static const QStringList list{QStringLiteral("Cinematic"), QStringLiteral("Acoustic"),
                                  QStringLiteral("Americana"), QStringLiteral("Pop"),
                                  QStringLiteral("Country"),   QStringLiteral("Lo-fi"),
                                  QStringLiteral("Jazz"),      QStringLiteral("Ambient"),
                                  QStringLiteral("Upbeat electronic")};
    return list;
}

bool isRiriv(const Project& project, RenderFormat format)
{
    return project.style(format).pacingRecipe == PacingRecipe::ririv;
}

int targetDurationMs(double estimatedSeconds)
{
    // Adds 15 percent and 6 seconds to the estimate, with a floor of 20 seconds: 30 s gives 40.5
    // s, so 40500 ms, while 10 s gives 17.5 s and is raised to 20000 ms.
    return int(std::max(estimatedSeconds * 1.15 + 6, 20.0) * 1000);
}

int targetDurationMs(const Project& project, RenderFormat format)
{
    return targetDurationMs(DurationEstimator::estimatedSeconds(project, format, true));
}

double priceUSD(int durationMs)
{
    // For example, 45000 ms is 0.75 minutes and costs 0.60.
    return double(durationMs) / 60000.0 * 0.80;
}

QString energyPhrase(double energy)
{
    // The limits 0.34 and 0.67 also stand in mood; change both together, or a track's label will
    // disagree with its prompt. A value equal to a limit belongs to the higher band.
    if (energy < 0.34)
        return QStringLiteral("calm, gentle, understated");
    if (energy < 0.67)
        return QStringLiteral("moderately energetic, steady momentum");
    return QStringLiteral("energetic, driving, uplifting");
}

QString mood(bool ririv, double energy)
{
    // Beat pacing wins over energy, just as the beat-paced prompt leaves the energy phrase out.
    if (ririv)
        return QStringLiteral("Ririv");
    if (energy < 0.34)
        return QStringLiteral("Calm");
    return energy < 0.67 ? QStringLiteral("Balanced") : QStringLiteral("Energetic");
}

QString trackLabel(const Settings& settings, bool ririv, int durationMs)
{
    // Rounds halves up for the label only: 40500 ms reads "~41s".
    const auto seconds = qint64(std::round(double(durationMs) / 1000.0));
    return settings.genre + QStringLiteral(" \u00B7 ") + mood(ririv, settings.energy) + QStringLiteral(" \u00B7 ~")
        + QString::number(seconds) + u's';
}

QString prompt(const Settings& settings, bool ririv, const QString& ririvBrief)
{
    const QString genre = settings.genre.toLower();
    QString text;
    if (ririv)
        text = QStringLiteral("Instrumental ") + genre
            + QStringLiteral(" music for a real estate PHOTO MONTAGE cut to the beat. ") + ririvBrief
            + QStringLiteral(" Consistent tempo so the photo cuts land exactly on the beat. No vocals.");
    else
        text = QStringLiteral("Instrumental ") + genre
            + QStringLiteral(" background music for a real estate listing video. ") + energyPhrase(settings.energy)
            + QStringLiteral(". Professional, polished, consistent tempo, no vocals.");
    // Direction made only of whitespace adds nothing; otherwise it follows the fixed text as its
    // own sentence, ahead of the reference's clause.
    if (const QString direction = settings.direction.trimmed(); !direction.isEmpty())
        text += u' ' + direction + u'.';
    if (settings.reference)
        text += u' ' + settings.reference->promptClause();
    return text;
}

QString prompt(const Settings& settings, const Project& project, RenderFormat format)
{
    const bool ririv = isRiriv(project, format);
    return prompt(settings, ririv, ririv ? RirivStylePacks::resolve(project.ririvStyleID).musicPrompt : QString());
}

}  // namespace MusicPrompt
