/*
 * Decides whether the trim guide appears unasked, supplies its wording and lays it out in a
 * dialog. The question and the view are independent: a caller asks shouldAutoShow(), then creates
 * and shows the view, and a showing on request needs no question. The view reads tips() once, in
 * its constructor, and makes a row of symbol and text from each entry. The one state that outlasts
 * the dialog is the flag written to Defaults.
 */
#include "Features/Trim/TrimSheetTips.h"

#include "Platform/Defaults.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace TrimSheetTips {

bool shouldAutoShow(Defaults& defaults)
{
    if (defaults.boolValue(shownKey).value_or(false))
        return false;
    // Asking uses up the one automatic showing, so call this only where a true result leads
    // straight to the dialog; the next call returns false.
    defaults.setBool(shownKey, true);
    return true;
}

QList<Tip> tips()
{
    // Entries are filled by position as symbol, lead and text. All three are strings, so a swapped
    // pair still compiles and is noticed only on screen. The list order is the order of the rows.
    return {
        {QStringLiteral("\u261D"), QStringLiteral("A / B — two tools."),
         QStringLiteral("Select (A) drags the trim window and picks sections. Blade (B) turns the pointer into a cutter — "
                        "click the clip to cut it into speed sections.")},
        {QStringLiteral("\u23F2"), QStringLiteral("Per-section speed."),
         QStringLiteral("Every section gets its own ¼×–20× — hold the steady moment at 1×, rocket the walk at 8×. "
                        "Fast sections get motion-aware blur automatically.")},
        {QStringLiteral("\u2328"), QStringLiteral("Space · I / O · arrows."),
         QStringLiteral("Play/pause; set the in and out point at the playhead; step one frame (Shift = 10 frames, "
                        "Alt = 2-second jump — scout blade points by rhythm, then fine-tune by frame).")},
        {QStringLiteral("\u21B6"), QStringLiteral("Reverse & Freeze."),
         QStringLiteral("Reverse plays the pick backwards — on an AI clip, a push-in becomes a pull-back: a second camera "
                        "move for $0. Freeze holds the end frame for a caption to land.")},
        {QStringLiteral("\u25C9"), QStringLiteral("Original vs Edited."),
         QStringLiteral("Original scrubs the raw footage; Edited plays your actual edit — speed, reverse, freeze, and "
                        "loops included.")},
        {QStringLiteral("\u2712"), QStringLiteral("Color."),
         QStringLiteral("Click something that should be white with the dropper and the cast corrects to neutral; warmth "
                        "and tint fine-tune from there.")},
        {QStringLiteral("\u29C9"), QStringLiteral("More from one take."),
         QStringLiteral("Use This Take Twice gives the same clip a second trim window — front yard as one shot, backyard "
                        "as another. Save Frame grabs the current frame as a photo in the shoot.")},
    };
}

}  // namespace TrimSheetTips

namespace {

QLabel* tipsLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Set outright because QLabel otherwise guesses the format and may render wording that looks
    // like markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

}  // namespace

TrimSheetTipsView::TrimSheetTipsView(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Trim Sheet Tools"));
    setObjectName(QStringLiteral("trimSheetTips"));
    // Beside the trim window, not over it: the tools stay in reach while the tips are read.
    setWindowModality(Qt::NonModal);
    // With the width fixed, the wrapped labels settle the height. The margins leave 460, of which
    // a tip's text gets 434 after the symbol column of 18 and the gap of 8.
    setFixedWidth(500);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);

    QLabel* title = tipsLabel(QStringLiteral("\u2630  Trim Sheet Tools"), this);
    QFont titleFont = title->font();
    // Relative to the label's own font: 10 points become 12.5.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addWidget(tipsLabel(QStringLiteral("This sheet is a small edit bay. Everything is reversible, and the Edited "
                                               "preview always plays exactly what will render."),
                                this));

    // Has no parent until addLayout() below hands it to the main layout, whereas the labels get
    // the dialog as their owner at once.
    auto* rows = new QVBoxLayout;
    rows->setSpacing(6);
    for (const TrimSheetTips::Tip& tip : TrimSheetTips::tips()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel* symbol = tipsLabel(tip.symbol, this);
        symbol->setFixedWidth(18);
        symbol->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        symbol->setForegroundRole(QPalette::PlaceholderText);
        // Our own fixed words: the lead-in is bold, everything is escaped all the same.
        auto* text = new QLabel(QStringLiteral("<b>%1</b> %2").arg(tip.lead.toHtmlEscaped(), tip.text.toHtmlEscaped()), this);
        // The bold tags need rich text, and the escaping above lets the ampersand in "Reverse &
        // Freeze." appear as itself.
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        // Built from the unescaped strings, so a screen reader gets the words without tags or
        // entities.
        text->setAccessibleName(tip.lead + u' ' + tip.text);
        row->addWidget(symbol, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        rows->addLayout(row);
    }
    layout->addLayout(rows);

    auto* box = new QGroupBox(this);
    auto* boxLines = new QVBoxLayout(box);
    boxLines->addWidget(tipsLabel(QStringLiteral("On the vertical tab, the preview IS the 9:16 crop — drag the video to frame it."), box));
    boxLines->addWidget(tipsLabel(QStringLiteral("Double-click any slider to snap it back to neutral — Lens, Light, Color, everywhere."), box));
    QLabel* undoLine = tipsLabel(QStringLiteral("Ctrl+Z undoes a clip's whole editing session; Reset Clip returns it to raw "
                                                "footage (and Ctrl+Z brings the edit back)."),
                                 box);
    QFont callout = undoLine->font();
    callout.setPointSizeF(callout.pointSizeF() * 0.92);
    undoLine->setFont(callout);
    boxLines->addWidget(undoLine);
    layout->addWidget(box);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* gotIt = new QPushButton(QStringLiteral("Got It"), this);
    gotIt->setDefault(true);
    gotIt->setAutoDefault(true);
    // Accepting hides the dialog, and nothing here asks for deletion on close, so the object lives
    // until its parent or owner destroys it.
    connect(gotIt, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(gotIt);
    layout->addLayout(buttons);
}
