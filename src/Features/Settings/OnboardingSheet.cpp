/*
 * Runs a fixed sequence of four pages in a window-modal sheet whose closing it controls itself.
 * Every move goes through showPage, which sets the page number, the visible page and the button
 * bar together, so these cannot drift apart. Welcome and finish are built once and stay in the
 * stack, while key pages come and go. Two flags decide whether a close event is let through: one
 * set when the user finishes, the other raised for a short time by an application-wide event
 * filter when a quit begins.
 */
#include "Features/Settings/OnboardingSheet.h"

#include "Features/Settings/KeyStepPage.h"
#include "Features/Settings/SettingsGlyph.h"
#include "Features/Settings/SettingsText.h"
#include "Features/Shared/SignalColors.h"
#include "Features/Shell/AppStyle.h"
#include "Platform/Defaults.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The text format is fixed because a label otherwise guesses from its content whether to read it
// as rich text.
QLabel* plain(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel* heading(const QString& text)
{
    QLabel* label = plain(text);
    QFont font = label->font();
    // The size is relative to the label's own font, so a 10 point default gives a 21 point
    // heading.
    font.setPointSizeF(font.pointSizeF() * 2.1);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* picture(const QPixmap& pixmap)
{
    auto* label = new QLabel;
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A left-aligned list of symbol and text lines, 8 points apart.
QWidget* lines(const QList<std::pair<QPixmap, QString>>& items)
{
    auto* holder = new QWidget;
    holder->setFixedWidth(440);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const auto& [icon, text] : items) {
        auto* row = new QHBoxLayout;
        auto* mark = new QLabel;
        mark->setPixmap(icon);
        // A fixed width for the symbol cell makes the texts start at the same x, whatever the
        // symbol's size.
        mark->setFixedWidth(22);
        row->addWidget(mark);
        row->addWidget(plain(text), 1);
        column->addLayout(row);
    }
    return holder;
}

// Opens with a stretch and leaves the closing one to the caller: a page is centred vertically only
// if it ends with addStretch(1) after its last widget.
QVBoxLayout* centredColumn(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(14);
    column->addStretch(1);
    return column;
}

}  // namespace

bool OnboardingSheet::isWanted(const Defaults& defaults)
{
    // A setting that was never stored counts as not completed, so a fresh installation gets the
    // sheet.
    return !defaults.boolValue(completedKey).value_or(false);
}

// The two page builders run inside the initializer list, in the order the members are declared. At
// that point the QDialog base, the context and the stack exist but the buttons do not, so
// welcomePage and finishPage must not touch the buttons.
OnboardingSheet::OnboardingSheet(SettingsContext context, QWidget* parent)
    : QDialog(parent, Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_context(std::move(context))
    , m_stack(new QStackedLayout)
    , m_welcome(welcomePage())
    , m_finish(finishPage())
    , m_back(new QPushButton(QStringLiteral("Back")))
    , m_skip(new QPushButton)
    , m_forward(new QPushButton)
{
    setObjectName(QStringLiteral("OnboardingSheet"));
    setWindowTitle(QStringLiteral("Welcome to Quintara"));
    setWindowModality(Qt::WindowModal);
    // The quit event is delivered to the application object, not to this sheet, so the filter has
    // to sit on the application.
    qApp->installEventFilter(this);
    setFixedSize(560, 480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(m_stack, 1);
    m_stack->addWidget(m_welcome);
    m_stack->addWidget(m_finish);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 16, 16, 16);
    bar->addWidget(m_back);
    bar->addStretch(1);
    bar->addWidget(m_skip);
    bar->addWidget(m_forward);
    column->addLayout(bar);
    // An auto-default button becomes the default when it gets the focus. With that off for Back
    // and Skip, Enter keeps meaning the forward button even after one of them was clicked.
    m_back->setAutoDefault(false);
    m_skip->setAutoDefault(false);
    m_forward->setAutoDefault(true);
    m_forward->setDefault(true);
    connect(m_back, &QPushButton::clicked, this, &OnboardingSheet::back);
    // Skip takes the same step as Continue: neither handler here reads or stores the key typed on
    // the page.
    connect(m_skip, &QPushButton::clicked, this, &OnboardingSheet::next);
    connect(m_forward, &QPushButton::clicked, this, [this] { m_page == finish ? startCreating() : next(); });
    showPage(welcome);
}

QWidget* OnboardingSheet::welcomePage()
{
    auto* page = new QWidget;
    QVBoxLayout* column = centredColumn(page);
    column->addWidget(picture(SettingsGlyph::symbol(SettingsGlyph::Symbol::film, 56, AppStyle::accent())));
    column->addWidget(heading(QStringLiteral("Welcome to Quintara")));
    QLabel* about = plain(QStringLiteral("Turn a folder of listing photos into polished, AI-animated videos — branded and "
                                         "MLS-ready unbranded, horizontal and vertical, in one render."));
    about->setAlignment(Qt::AlignCenter);
    about->setFixedWidth(420);
    column->addWidget(about, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    // The symbols are painted in the dialog's own text colour so that they match the lines beside
    // them.
    const QColor text = palette().color(QPalette::WindowText);
    column->addWidget(
        lines({{SettingsGlyph::symbol(SettingsGlyph::Symbol::key, 16, text),
                QStringLiteral("You bring your own AI keys — pay providers directly, no markup")},
               {SettingsGlyph::symbol(SettingsGlyph::Symbol::lock, 16, text),
                QStringLiteral("Keys live in this computer's keyring and never leave this machine")},
               {SettingsGlyph::symbol(SettingsGlyph::Symbol::cycle, 16, text),
                QStringLiteral("Generated clips are cached — re-renders cost nothing")}}),
        0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget* OnboardingSheet::finishPage()
{
    auto* page = new QWidget;
    QVBoxLayout* column = centredColumn(page);
    column->addWidget(picture(SettingsGlyph::symbol(SettingsGlyph::Symbol::seal, 56, SignalColors::green())));
    column->addWidget(heading(QStringLiteral("You're set")));
    const QColor text = palette().color(QPalette::WindowText);
    column->addWidget(lines({{SettingsGlyph::numbered(1, 16, text),
                              QStringLiteral("Drop a folder of photos on the sidebar to create a listing")},
                             {SettingsGlyph::numbered(2, 16, text),
                              QStringLiteral("Reorder photos, set branding, pick motion and music")},
                             {SettingsGlyph::numbered(3, 16, text),
                              QStringLiteral("Click Render and choose formats and versions")}}),
                      0, Qt::AlignHCenter);
    QLabel* later = SettingsText::caption(QStringLiteral("Keys and settings can be changed any time in Settings (Ctrl+,)."));
    later->setAlignment(Qt::AlignCenter);
    column->addWidget(later);
    column->addStretch(1);
    return page;
}

KeyStepPage* OnboardingSheet::keyPage() const
{
    return m_keyPage;
}

void OnboardingSheet::back()
{
    // The page numbers follow the order of the Page enumerators, so one step is plus or minus one.
    // On the first page this does nothing, as next does on the last.
    if (m_page > welcome)
        showPage(m_page - 1);
}

void OnboardingSheet::next()
{
    if (m_page < finish)
        showPage(m_page + 1);
}

void OnboardingSheet::startCreating()
{
    m_context.defaults.setBool(completedKey, true);
    // Set before accept, so that a close event arriving from here on is no longer refused.
    m_finished = true;
    accept();
}

void OnboardingSheet::closeEvent(QCloseEvent* event)
{
    // The user's own close is refused; the application's quit closes every window and must not
    // be held up by this one (the next launch shows the sheet again).
    if (!m_finished && !m_quitting)
        event->ignore();
}

bool OnboardingSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the events of other objects too, hence the test for the application itself.
    // The flag is up while the quit event is handled and the windows are asked to close; the zero
    // timer lowers it once control is back in the event loop.
    if (watched == qApp && event->type() == QEvent::Quit) {
        m_quitting = true;
        // A quit that something refuses leaves the sheet as closable by the user as before.
        QTimer::singleShot(0, this, [this] { m_quitting = false; });
    }
    // The quit event is only noted, not consumed, so the application still handles it.
    return QDialog::eventFilter(watched, event);
}

void OnboardingSheet::showPage(int page)
{
    m_page = page;
    // A key page is built afresh each time it shows: leaving it drops what was typed.
    if (m_keyPage)
        m_keyPage->deleteLater();
    // The old page lives on until the event loop deletes it, but keyPage must stop returning it at
    // once. On a step from one key page to the other, both sit in the stack for a moment and the
    // new one is made current.
    m_keyPage = nullptr;
    if (page == falKey || page == elevenLabsKey) {
        m_keyPage = new KeyStepPage(page == falKey ? KeyStepPage::fal() : KeyStepPage::elevenLabs(), m_context);
        m_stack->addWidget(m_keyPage);
        m_stack->setCurrentWidget(m_keyPage);
    } else {
        // Only the welcome and finish pages get here, as the two key pages were handled above.
        m_stack->setCurrentWidget(page == welcome ? m_welcome : m_finish);
    }
    m_back->setVisible(page != welcome);
    m_skip->setVisible(page == falKey || page == elevenLabsKey);
    // On pages without a key the button is hidden, so the text it gets there does not matter.
    m_skip->setText(page == falKey ? QStringLiteral("Set Up Later") : QStringLiteral("Skip"));
    m_forward->setText(page == finish ? QStringLiteral("Start Creating") : QStringLiteral("Continue"));
    // Claimed again for each page, since another button in the dialog may have become the default
    // in the meantime.
    m_forward->setDefault(true);
}
