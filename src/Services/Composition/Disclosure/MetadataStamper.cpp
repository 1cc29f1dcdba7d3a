/*
 * Builds a film's descriptive tags from its job and settings, then writes them into a finished
 * file. items() decides which tags apply and passes each value through one helper that trims it
 * and drops blanks; tags() turns the result into container names; stamp() copies the film with
 * those tags to a temporary and puts that in the film's place. The only state is the stored
 * settings, so two calls can differ if a setting changes between them.
 */
#include "Services/Composition/Disclosure/MetadataStamper.h"

#include "Platform/Files/AtomicFile.h"
#include "Platform/Defaults.h"
#include "Platform/Media/MediaMetadata.h"
#include "Services/Composition/Job/RenderJob.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace MetadataStamper {

namespace {

// Spaces and tabs only: a line break inside or around a value is the user's own.
QString trimmedOfBlanks(const QString& text)
{
    // The two ends close in on each other: " \tBay view " has 11 characters, first stops at 2 and
    // last at 10, leaving "Bay view". With blanks only, first reaches last and the result is
    // empty.
    qsizetype first = 0;
    qsizetype last = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

void add(QList<Item>& items, Field field, const QString& value)
{
    const QString trimmed = trimmedOfBlanks(value);
    if (!trimmed.isEmpty())
        items.append(Item{field, trimmed});
}

QString setting(Key key)
{
    return Defaults::standard().stringValue(settingKey(key)).value_or(QString());
}

// Empty parts are skipped before joining, so a job with only one of the two gets no stray dash.
QString title(const RenderJob& job)
{
    QStringList parts;
    for (const QString& part : {job.deliverableName, job.address})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" – "));
}

// The address pieces come first, then the deliverable name, then the user's extras; repeats are
// kept.
QString keywordComment(const RenderJob& job)
{
    QStringList candidates = job.address.split(QStringLiteral(", "));
    candidates << job.deliverableName;
    for (const QString& piece : setting(Key::extraKeywords).split(u',', Qt::SkipEmptyParts))
        candidates << trimmedOfBlanks(piece);
    QStringList keywords;
    for (const QString& keyword : candidates)
        if (!keyword.isEmpty())  // an entry of spaces only is kept, as it has characters
            keywords << keyword;
    return QStringLiteral("Keywords: ") + keywords.join(QStringLiteral(", "));
}

QString copyrightLine(const RenderJob& job, const Clock& clock)
{
    const QString custom = trimmedOfBlanks(setting(Key::copyrightText));
    if (!custom.isEmpty())
        return custom;
    if (job.agents.isEmpty() || job.agents.first().brokerage.isEmpty())
        return {};
    // The year is taken in local time, so around New Year it matches the user's calendar rather
    // than UTC.
    const int year = clock.now().toLocalTime().date().year();
    // The brokerage goes in last, so a "%1" inside its name is not taken for a placeholder.
    return QStringLiteral("© %1 %2").arg(year).arg(job.agents.first().brokerage);
}

}  // namespace

QString settingKey(Key key)
{
    return QStringLiteral("meta.") + enumStored(key);
}

bool isOn(Key key)
{
    // The comparison is with an optional: a setting that was never stored is unequal to false and
    // so counts as on.
    return Defaults::standard().boolValue(settingKey(key)) != false;
}

QList<Item> items(const RenderJob& job, const Clock& clock)
{
    const bool branded = job.variant == RenderVariant::branded;
    QList<Item> out;
    if (isOn(Key::title))
        add(out, Field::title, title(job));
    if (isOn(Key::keywords))
        add(out, Field::comment, keywordComment(job));
    // The emptiness test must precede first(), which needs a non-empty list.
    if (isOn(Key::author) && branded && !job.agents.isEmpty())
        add(out, Field::artist, job.agents.first().name);
    if (isOn(Key::copyright) && branded)
        add(out, Field::copyright, copyrightLine(job, clock));
    if (isOn(Key::software))
        add(out, Field::encodedBy, QStringLiteral("Quintara"));
    return out;
}

QList<ContainerTag> tags(const QList<Item>& items)
{
    QList<ContainerTag> tags;
    for (const Item& item : items)
        tags.append({enumStored(item.field), item.value});
    return tags;
}

void stamp(const QString& path, const QList<Item>& items, std::stop_token stop)
{
    if (items.isEmpty())
        return;
    // The unique name keeps two stamps in one folder from sharing a temporary.
    const QString temporary = QFileInfo(path).absolutePath() + QStringLiteral("/.meta-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".mp4");
    // The copy removes its own output when it fails, and the commit its temporary.
    if (!Media::copyWithTags(path, temporary, tags(items), stop))
        return;
    // A stop can arrive after the copy has succeeded; the finished temporary is then this
    // function's to remove.
    if (stop.stop_requested()) {
        QFile::remove(temporary);
        return;
    }
    (void)AtomicFile::commit(temporary, path);
}

}  // namespace MetadataStamper
