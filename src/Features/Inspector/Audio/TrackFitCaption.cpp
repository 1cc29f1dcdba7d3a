/*
 * Shows whether a track covers the cut, measuring the file as a task and painting the result as an
 * icon and a line of text. The setters change the path, the needed seconds or the known length,
 * and refresh() derives the whole display from these.
 */
#include "Features/Inspector/Audio/TrackFitCaption.h"

#include "Features/Inspector/Audio/TrackFit.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Tasks.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

TrackFitCaption::TrackFitCaption(QWidget* parent, TrackLengths::Measure measure)
    : QWidget(parent)
    , m_measure(std::move(measure))
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    QFont caption = m_text->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    m_text->setFont(caption);
    m_icon->setFont(caption);
    m_icon->setAccessibleName(QStringLiteral("Track fit"));
    refresh();
}

void TrackFitCaption::setTrack(const QString& path, double neededSeconds)
{
    m_needed = neededSeconds;
    if (path != m_path) {
        m_path = path;
        // The task gets its own copies of the measuring function and the path, so the measuring
        // does not read the widget's members.
        Tasks::shared().run([measure = m_measure, path](std::stop_token) { return measure(path); }, this,
                            [this, path](double seconds) {
                                if (path != m_path)
                                    return;
                                // A failed measurement becomes a known length of 0, so the caption
                                // appears and warns for a cut above half a second.
                                m_seconds = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
                                refresh();
                            });
    }
    // A changed need shows at once against the length already known.
    refresh();
}

void TrackFitCaption::clear()
{
    // With the path emptied, a measurement still under way no longer matches and is dropped on its
    // return.
    m_path.clear();
    m_seconds.reset();
    refresh();
}

QString TrackFitCaption::text() const { return m_text->text(); }

void TrackFitCaption::refresh()
{
    if (!m_seconds) {
        m_warns = false;
        m_icon->clear();
        m_text->clear();
        return;
    }
    const TrackFit::Caption caption = TrackFit::caption(*m_seconds, m_needed);
    m_warns = caption.loops;
    m_text->setText(caption.text);
    m_icon->setText(caption.loops ? QStringLiteral("\u26A0") : QStringLiteral("\u2713"));
    const QColor color = caption.loops ? QColor(255, 149, 0) : TextTone::of(this, TextTone::secondary);
    TextTone::set(m_text, color);
    TextTone::set(m_icon, color);
}
