/*
 * Builds a disclosure button over a block of help texts that starts hidden. The constructor fills
 * the block once for its kind: the logo block is a list of labelled rows, the headshot block adds
 * a ready prompt and a button that copies it. The rows come from constant tables, and the prompt
 * comes from one function, so the text on screen and the text copied cannot differ. After that
 * only the arrow, the visibility and the copy button's face change.
 */
#include "Features/Branding/BrandFileGuidelines.h"

#include "Features/Shared/CheckedState.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both members point at UTF-16 literals, which lets the tables be constexpr; a QString is built
// only when a row becomes a label.
struct GuideRow {
    const char16_t* label;
    const char16_t* text;
};

constexpr GuideRow kLogoRows[] = {
    {u"Source", u"The official file from the brokerage's brand/press page \u2014 not a screenshot or website scrape. "
                u"Nothing can truly upscale a tiny web logo."},
    {u"Background", u"Transparent PNG \u2014 a baked-in white box looks bad on the cards."},
    {u"Resolution", u"Vector (SVG) or ~1500 px+ wide."},
    {u"Dark-card version", u"The brand's own white/reversed wordmark, or a multi-color logo built for dark. Never "
                           u"recolor a multi-color logo to white."},
    {u"Square version", u"The stacked/square lockup, for the vertical & feed cards."},
};

constexpr GuideRow kHeadshotRows[] = {
    {u"Format", u"JPG or PNG, sRGB color."},
    {u"Shape", u"Square (1:1) preferred \u2014 portrait (4:5) is fine; avoid wide landscape."},
    {u"Size", u"At least 1000\u00D71000 px; about 1500 px is ideal."},
    {u"Framing", u"Head-and-shoulders, face centered, eyes on the upper third."},
    {u"Headroom", u"Leave ~10\u201315% open space above the top of the hair."},
};

// Scales the widget's own font to 85 percent, so a 10 point font gives 8.5 and a larger
// application font stays in proportion.
QFont captionFont(const QWidget* on)
{
    QFont font = on->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

// One row: the label and ": " in bold, then the text; both in the secondary colour. The
// texts are our own, escaped all the same.
QLabel* guideRow(const GuideRow& row)
{
    // Both values go in through one arg() call, which fills the two places in a single pass. With
    // two chained calls, a "%2" inside a label would be taken for a place to fill.
    auto* label = new QLabel(QStringLiteral("<b>%1: </b>%2")
                                 .arg(QString::fromUtf16(row.label).toHtmlEscaped(),
                                      QString::fromUtf16(row.text).toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Plain-text counterpart of guideRow() for whole sentences: markup characters in the text show as
// written, so nothing needs escaping.
QLabel* secondary(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

const QString& BrandFileGuidelines::reformatPrompt()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QString prompt = QString::fromUtf16(
        u"Reformat this headshot for a real estate listing video. Output a square 1:1 image, at least 1500\u00D71500 "
        u"px, as a JPG. Keep the person's real face and likeness exactly \u2014 do not change their features, age, or "
        u"expression. Frame it head-and-shoulders: face centered left-to-right, eyes on the upper third, with about "
        u"10\u201315% of empty space above the top of the hair, and the head filling roughly 55\u201365% of the image "
        u"height. Use a clean, evenly lit, uncluttered background with natural skin tones, in sharp focus.");
    return prompt;
}

BrandFileGuidelines::BrandFileGuidelines(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_disclosure(new QToolButton)
    , m_content(new QWidget)
{
    // Set on the block itself, so the labels and buttons placed in it inherit the smaller size
    // without being told one by one.
    setFont(captionFont(this));
    // A button reads a single "&" as a shortcut mark, so it is doubled here to show as one.
    m_disclosure->setText(kind == Kind::logo ? QStringLiteral("What makes a good logo")
                                             : QStringLiteral("Photo guidelines && AI reformat prompt"));
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_disclosure->setArrowType(Qt::RightArrow);
    m_disclosure->setCheckable(true);
    m_disclosure->setAutoRaise(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_disclosure, 0, Qt::AlignLeft);
    column->addWidget(m_content);

    auto* inner = new QVBoxLayout(m_content);
    inner->setContentsMargins(0, 4, 0, 0);
    inner->setSpacing(kind == Kind::logo ? 3 : 8);
    if (kind == Kind::logo) {
        for (const GuideRow& row : kLogoRows)
            inner->addWidget(guideRow(row));
    } else {
        inner->addWidget(secondary(QStringLiteral(
            "The app auto-crops to the face, so most photos work. For the sharpest cards and thumbnails:")));
        // The rows get a layout of their own so that they sit 3 pixels apart while the blocks
        // around them keep the 8 of the outer layout.
        auto* rows = new QVBoxLayout;
        rows->setSpacing(3);
        for (const GuideRow& row : kHeadshotRows)
            rows->addWidget(guideRow(row));
        inner->addLayout(rows);
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        inner->addWidget(divider);
        inner->addWidget(secondary(QStringLiteral("No square photo handy? Drop your headshot into Claude or ChatGPT "
                                                  "with this prompt, then use the image it gives back:")));
        auto* prompt = new QLabel(reformatPrompt());
        prompt->setObjectName(QStringLiteral("reformatPrompt"));
        prompt->setTextFormat(Qt::PlainText);
        prompt->setWordWrap(true);
        prompt->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The system's fixed font comes with its own size; it takes the block's caption size here
        // to match the text around it.
        mono.setPointSizeF(font().pointSizeF());
        prompt->setFont(mono);
        prompt->setMargin(8);
        prompt->setAutoFillBackground(true);
        inner->addWidget(prompt);
        // Made only in this branch, so m_copy stays null for a logo block and copyButton() has to
        // be tested before use.
        m_copy = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-copy")), QStringLiteral("Copy AI prompt"));
        inner->addWidget(m_copy, 0, Qt::AlignLeft);
        connect(m_copy, &QPushButton::clicked, this, [this] {
            QClipboard* clipboard = QApplication::clipboard();
            clipboard->clear();
            clipboard->setText(reformatPrompt());
            // Nothing here sets the old text back, so the button keeps saying this for as long as
            // the block lives.
            m_copy->setText(QStringLiteral("Copied!"));
            m_copy->setIcon(QIcon::fromTheme(QStringLiteral("object-select")));
        });
    }
    // Has to agree with the right arrow and the unchecked button set above: the handler below runs
    // on a change and does not set the first state.
    m_content->setVisible(false);
    CheckedState::onChange(m_disclosure, this, [this](bool open) {
        m_disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_content->setVisible(open);
    });
}
