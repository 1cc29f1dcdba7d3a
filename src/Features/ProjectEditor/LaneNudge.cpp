/*
 * Lays out a one-row banner whose wording is settled at construction from the number of stills.
 * Its buttons only pass their clicks on as signals, so hiding the banner or preparing clips is
 * left to whoever listens.
 */
#include "Features/ProjectEditor/LaneNudge.h"

#include "Features/Shared/EditorGlyph.h"
#include "Features/Shared/EditorState.h"
#include "Features/Shared/TextTone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

// The children are created without a parent; adding them to the row, which is already installed on
// this widget, gives them one.
LaneNudge::LaneNudge(int stills, QWidget* parent)
    : QWidget(parent)
    , m_text(new QLabel(EditorState::laneNudgeText(stills)))
    , m_prepareAll(new QPushButton(QStringLiteral("Prepare All \u25B8")))
    , m_dismiss(new QToolButton)
{
    setObjectName(QStringLiteral("laneNudge"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 5, 12, 5);
    row->setSpacing(8);
    auto* icon = new QLabel;
    // The icon's tone is read once here, whereas paintEvent asks for the background tone at each
    // paint.
    icon->setPixmap(EditorGlyph::icon(QStringLiteral("film.stack"), TextTone::of(this, 0.85), 14).pixmap(14, 14));
    row->addWidget(icon);
    // Keeps QLabel from interpreting the wording as rich text.
    m_text->setTextFormat(Qt::PlainText);
    row->addWidget(m_text);
    row->addStretch(1);
    QFont small = m_prepareAll->font();
    small.setPixelSize(11);
    m_prepareAll->setFont(small);
    row->addWidget(m_prepareAll);
    m_dismiss->setIcon(EditorGlyph::icon(QStringLiteral("xmark"), TextTone::of(this, TextTone::secondary), 10));
    m_dismiss->setAutoRaise(true);
    m_dismiss->setAccessibleName(QStringLiteral("Dismiss"));
    row->addWidget(m_dismiss);
    connect(m_prepareAll, &QPushButton::clicked, this, &LaneNudge::prepareAllClicked);
    connect(m_dismiss, &QToolButton::clicked, this, &LaneNudge::dismissClicked);
}

QString LaneNudge::text() const { return m_text->text(); }

void LaneNudge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TextTone::of(this, 0.08));
}
