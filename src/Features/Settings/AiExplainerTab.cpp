/*
 * Lays the explainer's sections out as one column of wrapped text inside a scroll area of fixed
 * size. The public constructor that takes the settings context makes no use of it and passes the
 * fixed sections to the other, which builds the introduction and then one block for each section.
 * Fonts and text tones are worked out from the tab itself and handed down to the blocks.
 */
#include "Features/Settings/AiExplainerTab.h"

#include "Features/Settings/ExplainerGlyph.h"
#include "Features/Shared/TextTone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Plain text keeps any markup in the wording from being interpreted, and the mouse can select the
// text for copying.
QLabel* plainLabel(const QString& text, const QFont& font)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Builds the icon and title row, then one row for each point. The block has no parent yet, so the
// colours are taken from `tone`, the tab that will hold it. A section without points gives only
// its title row.
QWidget* sectionBlock(const AIExplainer::Section& section, const QFont& callout, const QFont& headline,
                      const QWidget* tone)
{
    auto* block = new QWidget;
    block->setAccessibleName(section.title);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    auto* icon = new QLabel;
    icon->setPixmap(ExplainerGlyph::icon(section.icon, tone->palette().color(QPalette::WindowText), 16).pixmap(16, 16));
    icon->setFixedSize(16, 16);
    icon->setAccessibleName(section.icon);
    titleRow->addWidget(icon, 0, Qt::AlignVCenter);
    QLabel* title = plainLabel(section.title, headline);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    for (const QString& point : section.points) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel* bullet = plainLabel(QStringLiteral("\u2022"), callout);
        // The bullet needs no wrapping; it keeps its own width while the point beside it takes the
        // rest.
        bullet->setWordWrap(false);
        TextTone::set(bullet, TextTone::of(tone, TextTone::tertiary));
        row->addWidget(bullet, 0, Qt::AlignTop);
        row->addWidget(plainLabel(point, callout), 1, Qt::AlignTop);
        column->addLayout(row);
    }
    return block;
}

}  // namespace

AiExplainerTab::AiExplainerTab(const SettingsContext&, QWidget* parent)
    : AiExplainerTab(AIExplainer::sections(), parent)
{
}

AiExplainerTab::AiExplainerTab(const QList<AIExplainer::Section>& sections, QWidget* parent)
    : QScrollArea(parent)
{
    setAccessibleName(QStringLiteral("AI"));
    setFixedSize(480, 520);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is always there keeps the width left for the wrapped text the same, whatever the
    // length of the page.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(true);

    QFont callout = font();
    // Slightly smaller than the tab's font: 10 points become 9.5.
    callout.setPointSizeF(font().pointSizeF() * 0.95);
    QFont headline = font();
    headline.setBold(true);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    QLabel* intro = plainLabel(AIExplainer::introduction(), callout);
    TextTone::set(intro, TextTone::of(this, TextTone::secondary));
    column->addWidget(intro);
    for (const AIExplainer::Section& section : sections)
        column->addWidget(sectionBlock(section, callout, headline, this));
    column->addStretch(1);
    // Set last, once the page has its layout and content; the scroll area then owns the page.
    setWidget(page);
}
