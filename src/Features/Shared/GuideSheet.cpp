/*
 * Builds a help sheet from top to bottom: the constructor makes the window and its title row, the
 * add methods append to one vertical layout, and finish closes it off. Texts pass through one
 * helper that turns marked parts bold and escapes the rest. The height is measured and fixed in
 * finish, so a subclass adds its content first and calls finish once, at the end.
 */
#include "Features/Shared/GuideSheet.h"

#include "Features/Shared/FilmGlyph.h"
#include "Features/Shared/GridGlyph.h"
#include "Platform/Defaults.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int iconSide = 14;

// The format is set to rich text outright, because boldMarked returns escaped HTML: left to guess,
// the label could show an escape such as &amp; literally in a text without tags.
QLabel* wrapping(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(GuideSheet::boldMarked(text));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// The desktop's text font, scaled and weighted.
void restyle(QWidget& widget, double scale, QFont::Weight weight)
{
    // The scale multiplies the size the widget has now, so a second call on the same widget
    // compounds: 0.92 twice gives about 0.85.
    QFont font = widget.font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(weight);
    widget.setFont(font);
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    restyle(*label, 1.0, QFont::DemiBold);
    return label;
}

}  // namespace

// The title serves as window title, accessible name and visible heading. The width is fixed here
// because finish works out the height from it.
GuideSheet::GuideSheet(const QString& title, const QIcon& icon, QWidget* parent)
    : QDialog(parent), m_layout(new QVBoxLayout(this))
{
    setWindowTitle(title);
    setAccessibleName(title);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->setSpacing(14);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* picture = new QLabel(this);
    picture->setPixmap(icon.pixmap(20, 20));
    picture->setAccessibleName(title);
    auto* name = new QLabel(title, this);
    // Unlike the texts below it, the title is not run through boldMarked, so it is shown as plain
    // text and asterisks or angle brackets in it stay as they are.
    name->setTextFormat(Qt::PlainText);
    restyle(*name, 1.4, QFont::DemiBold);
    row->addWidget(picture);
    row->addWidget(name, 1);
    m_layout->addLayout(row);
}

// Walks from mark to mark, flipping between bold and plain. For "**Push in** now" the marks are at
// 0 and 9: the first opens the tag, "Push in" is copied and the tag closed, and the rest is copied
// from 11. A mark opens bold only if another follows it, so the tags come out balanced.
QString GuideSheet::boldMarked(const QString& text)
{
    const QString mark = QStringLiteral("**");
    QString html;
    bool bold = false;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(mark, from);
        // An opening mark without its closing one is shown as written.
        if (at < 0 || (!bold && text.indexOf(mark, at + mark.size()) < 0)) {
            html += text.mid(from).toHtmlEscaped();
            break;
        }
        html += text.mid(from, at - from).toHtmlEscaped();
        html += bold ? QStringLiteral("</b>") : QStringLiteral("<b>");
        bold = !bold;
        from = at + mark.size();
    }
    return html;
}

bool GuideSheet::firstTime(const QString& key)
{
    Defaults& defaults = Defaults::standard();
    // A key that was never stored counts as not yet shown. Asking uses up the first time, so a
    // caller that gets true has to act on it; the next call returns false.
    if (defaults.boolValue(key).value_or(false))
        return false;
    defaults.setBool(key, true);
    return true;
}

void GuideSheet::addText(const QString& text)
{
    m_layout->addWidget(wrapping(text, this));
}

void GuideSheet::addList(const QString& title, const QStringList& rows, Mark mark)
{
    auto* list = new QVBoxLayout;
    list->setSpacing(6);
    list->addWidget(heading(title, this));
    // The icon is made once and shared by the rows of the list.
    const QIcon icon = mark == Mark::tick ? GridGlyph::icon(QStringLiteral("checkmark.circle.fill"), QColor(52, 199, 89), iconSide)
                                          : FilmGlyph::icon(QStringLiteral("xmark.circle.fill"), QColor(255, 69, 58), iconSide);
    for (const QString& text : rows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* picture = new QLabel(this);
        picture->setPixmap(icon.pixmap(iconSide, iconSide));
        picture->setAccessibleName(mark == Mark::tick ? QStringLiteral("Do") : QStringLiteral("Avoid"));
        // Top alignment keeps the picture beside the first line when the text wraps over several.
        row->addWidget(picture, 0, Qt::AlignTop);
        row->addWidget(wrapping(text, this), 1);
        list->addLayout(row);
    }
    m_layout->addLayout(list);
}

void GuideSheet::addNote(const QString& text)
{
    auto* box = new QGroupBox(this);
    auto* inside = new QVBoxLayout(box);
    QLabel* label = wrapping(text, box);
    restyle(*label, 0.92, QFont::Normal);
    inside->addWidget(label);
    m_layout->addWidget(box);
}

void GuideSheet::finish(const QString& footnote)
{
    m_gotIt = new QPushButton(QStringLiteral("Got It"), this);
    m_gotIt->setDefault(true);
    m_gotIt->setAutoDefault(true);
    connect(m_gotIt, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    if (!footnote.isEmpty()) {
        QLabel* label = wrapping(footnote, this);
        restyle(*label, 0.85, QFont::Normal);
        label->setForegroundRole(QPalette::PlaceholderText);
        row->addWidget(label, 1);
    }
    // Without a footnote this pushes the button to the right edge. With one, label and stretch
    // both have factor 1 and share the width the button leaves.
    row->addStretch(1);
    row->addWidget(m_gotIt);
    m_layout->addLayout(row);
    // Wrapped texts take the height they need at the sheet's width.
    m_layout->activate();
    // The 480 includes the side margins of 20 each, so the texts wrap within 440. Content added
    // after this point would not make the sheet taller.
    setFixedHeight(m_layout->totalHeightForWidth(sheetWidth));
}
