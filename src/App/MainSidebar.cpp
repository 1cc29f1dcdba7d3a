/*
 * Lays out the sidebar column and ties the section tabs to the body shown beneath them. The tab
 * index links the two: it picks the page in the body stack and the case in the list of sections,
 * so tabs, pages and cases must share one order. A change of tab, by click or through
 * setSection(), switches the body first and then emits sectionChanged().
 */
#include "App/MainSidebar.h"

#include "Features/Shell/ViewSlot.h"
#include "Features/Shared/AccessibleTabBar.h"
#include "Features/Shared/BrandWordmark.h"
#include "Features/Shared/SidebarSection.h"

#include <QFrame>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

MainSidebar::MainSidebar(QWidget* parent)
    : QWidget(parent)
    , m_wordmark(new BrandWordmark)
    , m_switch(new QTabBar)
    , m_bodies(new QStackedWidget)
    , m_listingLibrary(ViewSlot::make(QStringLiteral("listingLibrarySlot")))
    , m_connectionPanel(ViewSlot::make(QStringLiteral("connectionPanelSlot")))
    , m_costPanel(ViewSlot::make(QStringLiteral("costPanelSlot")))
    , m_renderStatus(ViewSlot::make(QStringLiteral("renderStatusSlot")))
    , m_brandingLibrary(ViewSlot::make(QStringLiteral("brandingLibrarySlot")))
{
    setMinimumWidth(narrowestWidth);
    setMaximumWidth(widestWidth);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // black set below would not show.
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    auto* wordmarkArea = new QWidget;
    auto* wordmarkLayout = new QVBoxLayout(wordmarkArea);
    wordmarkLayout->setContentsMargins(0, 13, 0, 13);
    wordmarkLayout->addWidget(m_wordmark);

    m_switch->setAccessibleName(QStringLiteral("Section"));
    AccessibleTabBar::describe(m_switch);
    m_switch->setExpanding(true);
    m_switch->setDrawBase(false);
    for (AppSection section : enumAllCases<AppSection>())
        m_switch->addTab(enumLabel(section));
    auto* switchArea = new QWidget;
    auto* switchLayout = new QVBoxLayout(switchArea);
    switchLayout->setContentsMargins(8, 8, 8, 8);
    switchLayout->addWidget(m_switch);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 28);"));

    auto* listings = new QWidget;
    auto* listingsLayout = new QVBoxLayout(listings);
    listingsLayout->setContentsMargins(0, 0, 0, 8);
    listingsLayout->setSpacing(8);
    // The stretch gives spare height to the library list, which keeps the panels at the bottom.
    listingsLayout->addWidget(m_listingLibrary, 1);
    listingsLayout->addWidget(new SidebarSection(m_connectionPanel));
    listingsLayout->addWidget(new SidebarSection(m_costPanel));
    listingsLayout->addWidget(m_renderStatus);
    // Page 0 is the listings body and page 1 the branding library. A new section needs its page
    // added at the place its case has in the enum's list.
    m_bodies->addWidget(listings);
    m_bodies->addWidget(m_brandingLibrary);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new SidebarSection(wordmarkArea));
    layout->addWidget(switchArea);
    layout->addWidget(divider);
    layout->addWidget(m_bodies, 1);

    // Connected after the tabs are added, because the first addTab() already moves the current
    // index from -1 to 0 and would emit sectionChanged() from the constructor.
    connect(m_switch, &QTabBar::currentChanged, this, [this](int index) {
        m_bodies->setCurrentIndex(index);
        emit sectionChanged(section());
    });
}

AppSection MainSidebar::section() const
{
    // An index outside the list, such as -1 for no current tab, reads as the listings section.
    return enumAllCases<AppSection>().value(m_switch->currentIndex(), AppSection::listings);
}

void MainSidebar::setSection(AppSection section)
{
    // Setting the index already current emits nothing, which ends the round trip when a listener
    // of sectionChanged() calls back here.
    m_switch->setCurrentIndex(int(enumAllCases<AppSection>().indexOf(section)));
}
