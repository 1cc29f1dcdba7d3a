/*
 * Builds a window from a tab bar and a stack of pages, filled by one loop so that an index means
 * the same tab in both. When the bar's index changes, fitTo brings up the matching page and
 * shrinks or grows the window to it, which is why setCurrent goes through the bar and not the
 * stack. Tab values are cast straight to and from these indexes.
 */
#include "Features/Settings/SettingsWindow.h"

#include "Features/Settings/AiControlsTab.h"
#include "Features/Settings/AiExplainerTab.h"
#include "Features/Settings/ApiKeysTab.h"
#include "Features/Settings/GeneralTab.h"
#include "Features/Settings/PresetsTab.h"
#include "Features/Settings/SettingsGlyph.h"
#include "Features/Settings/YouTab.h"
#include "Features/Shared/AccessibleTabBar.h"

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The order must match the Tab enum, because page, current and setCurrent cast between a Tab and
// an index. Tab::general has the value 2 and is the third entry here, so page(Tab::general) finds
// the stack's widget 2.
constexpr SettingsWindow::Tab kTabs[] = {SettingsWindow::Tab::apiKeys, SettingsWindow::Tab::you,
                                         SettingsWindow::Tab::general, SettingsWindow::Tab::ai,
                                         SettingsWindow::Tab::aiControls, SettingsWindow::Tab::presets};

SettingsGlyph::Symbol symbolOf(SettingsWindow::Tab tab)
{
    using Symbol = SettingsGlyph::Symbol;
    switch (tab) {
    case SettingsWindow::Tab::apiKeys: return Symbol::key;
    case SettingsWindow::Tab::you: return Symbol::person;
    case SettingsWindow::Tab::general: return Symbol::gear;
    case SettingsWindow::Tab::ai: return Symbol::sparkles;
    case SettingsWindow::Tab::aiControls: return Symbol::switches;
    case SettingsWindow::Tab::presets: return Symbol::sliders;
    }
    return Symbol::gear;
}

// A tab taller than a screen comfortably holds scrolls within this height.
class ScrollingPage final : public QScrollArea {
public:
    static constexpr int tallest = 640;

    explicit ScrollingPage(QWidget* content)
    {
        setWidget(content);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Adds the scroll bar's width so that the bar takes no room from the content. Content 900 high
    // asks for 640 and scrolls; content 400 high asks for 400.
    QSize sizeHint() const override
    {
        const QSize content = widget()->sizeHint();
        return {content.width() + verticalScrollBar()->sizeHint().width(), std::min(content.height(), tallest)};
    }
};

}  // namespace

QString SettingsWindow::label(Tab tab)
{
    switch (tab) {
    case Tab::apiKeys: return QStringLiteral("API Keys");
    case Tab::you: return QStringLiteral("You");
    case Tab::general: return QStringLiteral("General");
    case Tab::ai: return QStringLiteral("AI");
    case Tab::aiControls: return QStringLiteral("AI Controls");
    case Tab::presets: return QStringLiteral("Presets");
    }
    return {};
}

// The page is returned without a parent. The constructor hands it to the stack, which takes
// ownership; another caller must do the same or delete it.
QWidget* SettingsWindow::makeTab(Tab tab, const SettingsContext& context)
{
    switch (tab) {
    case Tab::apiKeys: return new ApiKeysTab(context);
    case Tab::general: {
        auto* page = new ScrollingPage(new GeneralTab(context));
        // Its scroll bar is named after what it scrolls.
        page->setAccessibleName(label(tab));
        return page;
    }
    case Tab::you: return new YouTab(context);
    case Tab::ai: return new AiExplainerTab(context);
    case Tab::aiControls: return new AiControlsTab(context);
    case Tab::presets: return new PresetsTab(context);
    }
    return nullptr;
}

SettingsWindow::SettingsWindow(SettingsContext context, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_bar(new QTabBar)
    , m_pages(new QStackedWidget)
{
    setObjectName(QStringLiteral("SettingsWindow"));
    setWindowTitle(QStringLiteral("Settings"));
    // Closing only hides the window, so it can be shown again with its pages still built.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    // Ties the window to its layout's size hint: the user can't resize it, and its height can
    // follow the current page.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_bar->setDocumentMode(true);
    m_bar->setDrawBase(true);
    m_bar->setUsesScrollButtons(false);
    m_bar->setExpanding(true);
    m_bar->setIconSize(QSize(14, 14));
    m_bar->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 6px; }"));
    m_bar->setFixedWidth(tabWidth);
    m_bar->setAccessibleName(QStringLiteral("Settings tabs"));
    AccessibleTabBar::describe(m_bar);
    m_pages->setFixedWidth(tabWidth);
    const QColor ink = palette().color(QPalette::WindowText);
    for (Tab tab : kTabs) {
        m_bar->addTab(QIcon(SettingsGlyph::symbol(symbolOf(tab), 14, ink)), label(tab));
        m_pages->addWidget(makeTab(tab, context));
    }
    layout->addWidget(m_bar);
    layout->addWidget(m_pages);
    // Connected after the loop, because adding the first tab already moves the current index from
    // -1 to 0 and would call fitTo before that tab's page is in the stack. The direct call below
    // does the first fit instead.
    connect(m_bar, &QTabBar::currentChanged, this, &SettingsWindow::fitTo);
    fitTo(m_bar->currentIndex());
    // Each tab writes its settings as they change: closing has nothing of its own to save.
    auto* closing = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this, this, &QWidget::close);
    closing->setContext(Qt::WindowShortcut);
}

void SettingsWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape that no control of the window took for itself (an open list, a field that undoes).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget* SettingsWindow::page(Tab tab) const
{
    QWidget* page = m_pages->widget(int(tab));
    // The window's own scrolling wrapper is no tab; tabs that scroll themselves are their pages.
    if (auto* scrolling = dynamic_cast<ScrollingPage*>(page))
        return scrolling->widget();
    return page;
}

SettingsWindow::Tab SettingsWindow::current() const
{
    return Tab(m_bar->currentIndex());
}

void SettingsWindow::setCurrent(Tab tab)
{
    m_bar->setCurrentIndex(int(tab));
}

void SettingsWindow::fitTo(int index)
{
    // The pages' stack is as tall as its tallest page unless the hidden pages stop counting.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                          i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_pages->setCurrentIndex(index);
    // Marks the stack's size hint as out of date, so that adjustSize measures with the policies
    // just set.
    m_pages->updateGeometry();
    adjustSize();
}
