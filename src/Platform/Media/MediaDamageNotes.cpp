#include "Platform/Media/MediaDamage.h"

#include <deque>
#include <mutex>

namespace {

struct DamageNote {
    quint64 number = 0;
    QString name;                       // the clip's file name; none for a note of text alone
    std::optional<MediaDamage> damage;  // none: the text says what the clip lost
    QString text;
};

// The latest notes only: a render reads few clips, and an earlier render's notes are past.
constexpr size_t kMostDamageNotes = 256;
std::mutex gDamageLock;
quint64 gDamageNoted = 0;  // under gDamageLock, as the notes
quint64 gLastMark = 0;     // the latest render's start
std::deque<DamageNote> gDamageNotes;

QString heldText(const QString& name, const MediaDamage& damage)
{
    return QStringLiteral("“%1” is damaged %2: the pictures either side of the damage are shown over it")
        .arg(name, damage.span());
}

bool keep(DamageNote note)
{
    const std::lock_guard hold(gDamageLock);
    // Told already when a note since the latest render's start says as much.
    bool told = false;
    for (const DamageNote& noted : gDamageNotes)
        told = told || (noted.number > gLastMark && noted.text == note.text && noted.name == note.name);
    note.number = ++gDamageNoted;
    gDamageNotes.push_back(std::move(note));
    if (gDamageNotes.size() > kMostDamageNotes)
        gDamageNotes.pop_front();
    return !told;
}

}  // namespace

void MediaDamageNotes::note(const QString& text)
{
    keep(DamageNote{0, {}, std::nullopt, text});
}

bool MediaDamageNotes::noteDamage(const QString& name, const MediaDamage& damage)
{
    return keep(DamageNote{0, name, damage, heldText(name, damage)});
}

bool MediaDamageNotes::noteLost(const QString& name, const QString& why)
{
    return keep(DamageNote{0, name, std::nullopt, QStringLiteral("“%1” has no good picture to show: %2").arg(name, why)});
}

bool MediaDamageNotes::noteSound(const QString& name, const QString& span)
{
    return keep(DamageNote{0, {}, std::nullopt,
                           QStringLiteral("“%1” is damaged in its sound %2: silence is heard over it").arg(name, span)});
}

quint64 MediaDamageNotes::mark()
{
    const std::lock_guard hold(gDamageLock);
    gLastMark = gDamageNoted;
    return gDamageNoted;
}

QStringList MediaDamageNotes::since(quint64 mark)
{
    const std::lock_guard hold(gDamageLock);
    // A clip that lost a shot is told so; the damage its other readers held pictures over is
    // the same damage.
    QStringList lost;
    for (const DamageNote& note : gDamageNotes)
        if (note.number > mark && !note.name.isEmpty() && !note.damage)
            lost.append(note.name);
    QStringList texts;
    QList<std::pair<qsizetype, MediaDamage>> joined;  // where each clip's text goes, and its damage
    QStringList joinedNames;
    for (const DamageNote& note : gDamageNotes) {
        if (note.number <= mark)
            continue;
        if (!note.damage) {
            if (!texts.contains(note.text))
                texts.append(note.text);
            continue;
        }
        if (lost.contains(note.name))
            continue;
        const qsizetype at = joinedNames.indexOf(note.name);
        if (at >= 0) {
            joined[at].second.join(*note.damage);
            continue;
        }
        joinedNames.append(note.name);
        joined.append({texts.size(), *note.damage});
        texts.append(QString());
    }
    for (qsizetype i = 0; i < joined.size(); ++i)
        texts[joined[i].first] = heldText(joinedNames[i], joined[i].second);
    return texts;
}
