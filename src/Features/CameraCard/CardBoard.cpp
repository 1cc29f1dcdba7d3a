/*
 * Holds the decisions made about a card's clips, with rejections, tags and selection all keyed by
 * clip URL. Groups and codes are not stored but worked out from the clips on each call, so they
 * follow changes to the listing count, tags and rejections. A clip is never both tagged and
 * rejected: assign lifts the rejection and toggleRejection drops the tag. Clicks go through
 * select, and handleKey then applies a key to that selection; both do nothing outside the curating
 * stage.
 */
#include "Features/CameraCard/CardBoard.h"
#include "Features/Shared/ListingName.h"

#include "Support/ListingTagReader.h"

#include <Qt>

CardBoard::CardBoard(QList<Clip> clips) : m_clips(std::move(clips)) {}

QList<CardBoard::Clip> CardBoard::keepers() const
{
    QList<Clip> kept;
    for (const Clip& clip : m_clips) {
        if (!m_rejected.contains(clip.url))
            kept.append(clip);
    }
    return kept;
}

QList<CardBoard::Group> CardBoard::groups() const
{
    QList<QDateTime> dates;
    dates.reserve(m_clips.size());
    for (const Clip& clip : m_clips)
        dates.append(clip.date);
    QList<Group> result;
    // Ranges index the dates, which are in clip order, and exclude their upper bound: 3 to 5 takes
    // clips 3 and 4.
    for (const CardIngest::Range& range : CardIngest::split(dates, m_listingCount))
        result.append(m_clips.mid(range.lowerBound, range.upperBound - range.lowerBound));
    return result;
}

QHash<QString, QString> CardBoard::codePreview() const
{
    QHash<QString, QString> codes;
    for (const Group& group : groups()) {
        // Counters start afresh in each group. Clips picked as K, K and K with sub-code PB become
        // K_01, K_02 and PB_01, and the next listing starts at 01 again. Rejected or untagged
        // clips use up no number.
        QHash<QString, int> counters;
        for (const Clip& clip : group) {
            const auto pick = m_zones.constFind(clip.url);
            if (m_rejected.contains(clip.url) || pick == m_zones.cend())
                continue;
            const QString key = pick->sub.value_or(pick->zone);
            const int number = ++counters[key];
            codes.insert(clip.url, key + u'_' + QStringLiteral("%1").arg(number, 2, 10, QChar(u'0')));
        }
    }
    return codes;
}

QString CardBoard::typedName(const Group& group) const
{
    return group.isEmpty() ? QString() : m_names.value(group.first().date);
}

void CardBoard::setTypedName(const Group& group, const QString& name)
{
    if (!group.isEmpty())
        m_names.insert(group.first().date, name);
}

QString CardBoard::defaultName(const Group& group) const
{
    return group.isEmpty() ? QString() : CardIngest::defaultName(group.first().date);
}

QString CardBoard::name(const Group& group) const
{
    const QString typed = ListingName::trimmed(typedName(group));
    // A typed name that trims to nothing falls back to the default.
    return typed.isEmpty() ? defaultName(group) : typed;
}

std::optional<CardBoard::ZonePick> CardBoard::pick(const QString& url) const
{
    const auto found = m_zones.constFind(url);
    if (found == m_zones.cend())
        return std::nullopt;
    return *found;
}

void CardBoard::assign(const ZonePick& pick, const QStringList& urls)
{
    for (const QString& url : urls) {
        // Skipping unknown URLs keeps tags limited to clips on this board.
        if (indexOf(url) < 0)
            continue;
        m_zones.insert(url, pick);
        m_rejected.remove(url);
    }
}

void CardBoard::clearZone(const QStringList& urls)
{
    for (const QString& url : urls)
        m_zones.remove(url);
}

void CardBoard::toggleRejection(const QStringList& urls)
{
    for (const QString& url : urls) {
        if (indexOf(url) < 0)
            continue;
        // remove answers true if the clip was rejected, which makes it kept again, without its
        // former tag.
        if (m_rejected.remove(url))
            continue;
        m_rejected.insert(url);
        m_zones.remove(url);
    }
}

void CardBoard::select(const QString& url, Qt::KeyboardModifiers modifiers)
{
    if (!isCurating())
        return;
    const qsizetype index = indexOf(url);
    if (index < 0)
        return;
    if (modifiers & Qt::ControlModifier) {
        if (!m_selection.remove(url))
            m_selection.insert(url);
        m_anchor = index;
    } else if ((modifiers & Qt::ShiftModifier) && m_anchor) {
        // Covers both ends in either direction: with the anchor at 5, a click on 2 adds clips 2 to
        // 5. The anchor stays put, so the next Shift click extends from the same clip.
        for (qsizetype i = std::min(*m_anchor, index); i <= std::max(*m_anchor, index); ++i)
            m_selection.insert(m_clips[i].url);
    } else {
        m_selection = {url};
        m_anchor = index;
    }
}

bool CardBoard::handleKey(int key, const QString& text)
{
    if (!isCurating())
        return false;
    // Checked before the text, since these keys can carry control characters.
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        if (m_selection.isEmpty())
            return false;
        toggleRejection(m_selection.values());
        return true;
    }
    if (key == Qt::Key_Escape) {
        m_selection.clear();
        return true;
    }
    if (text.isEmpty() || m_selection.isEmpty())
        return false;
    const QString letter = text.left(1).toUpper();
    if (!ListingTagReader::zoneLetters().contains(letter))
        return false;
    assign({letter, std::nullopt}, m_selection.values());
    return true;
}

QStringList CardBoard::menuTargets(const QString& url) const
{
    if (m_selection.contains(url) && m_selection.size() > 1) {
        QStringList targets;
        // Walks the clips because the set has no order; the targets come out in card order.
        for (const Clip& clip : m_clips) {
            if (m_selection.contains(clip.url))
                targets.append(clip.url);
        }
        return targets;
    }
    return {url};
}

CardBoard::ZonePick CardBoard::subCodePick(const QString& sub)
{
    // A sub-code without a known zone serves as its own zone.
    return {ListingTagReader::zoneForSub().value(sub, sub), sub};
}

qsizetype CardBoard::indexOf(const QString& url) const
{
    for (qsizetype i = 0; i < m_clips.size(); ++i) {
        if (m_clips[i].url == url)
            return i;
    }
    return -1;
}
