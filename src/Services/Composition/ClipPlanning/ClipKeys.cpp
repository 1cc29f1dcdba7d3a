/*
 * Composes the text that identifies an AI clip and, for pair and b-roll clips, passes it with the
 * stills' bytes to ClipCache::key. Planned single-still clips take only the descriptor from here,
 * and their caller forms the key. Changing a label, the order of parts or the decimals changes the
 * keys, so clips cached earlier are no longer found.
 */
#include "Services/Composition/ClipPlanning/ClipKeys.h"

#include "Services/VideoGenerator/ClipCache.h"
#include "Services/VideoGenerator/KlingPrompts.h"
#include "Services/VideoGenerator/VideoGenerator.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// "%.3f" in the C locale, whatever the user's locale writes for decimals.
QString threeDecimals(double value) { return QString::asprintf("%.3f", value); }

}  // namespace

namespace ClipKeys {

QString cropKeySuffix(bool portrait, const QList<double>& centers)
{
    if (!portrait)
        return {};
    // One off-centre still brings every centre into the suffix, in still order; 0.5004 alone
    // counts as centred and adds nothing.
    const bool offCentre = std::ranges::any_of(centers, [](double c) { return std::abs(c - 0.5) > 0.001; });
    if (!offCentre)
        return {};
    QStringList parts;
    for (double c : centers)
        parts << threeDecimals(c);
    return QStringLiteral("|crop:") + parts.join(u',');
}

QString klingClipKey(const QByteArray& stillBytes, bool isPair, const std::optional<QString>& bRollPrompt,
                     bool portrait, const QList<double>& centers, int duration, const VideoGenerator& generator)
{
    // The leading tag keeps pair and b-roll wording apart; a missing b-roll prompt counts as empty
    // text.
    QString prompt = isPair ? QStringLiteral("walkthrough:") + KlingPrompts::defaultPairPrompt()
                            : QStringLiteral("broll:") + bRollPrompt.value_or(QString());
    // The guidance scale enters as its shortest decimal.
    prompt += QStringLiteral("|neg:") + KlingPrompts::negativePrompt() + QStringLiteral("|cfg:0.85") +
              cropKeySuffix(portrait, centers);
    const QString ratio = portrait ? QStringLiteral("9:16") : QStringLiteral("16:9");
    return ClipCache::key(stillBytes, prompt, generator.providerID(), generator.modelVersion(), duration, ratio);
}

QString stillDescriptor(const QString& prompt, std::optional<qint64> seed, std::optional<double> cropCenterX)
{
    QString descriptor = prompt;
    // Presence decides, not value: seed 0 still adds "|seed:0", distinct from no seed.
    if (seed)
        descriptor += QStringLiteral("|seed:") + QString::number(*seed);
    if (cropCenterX)
        descriptor += QStringLiteral("|crop:") + threeDecimals(*cropCenterX);
    return descriptor;
}

}  // namespace ClipKeys
