/*
 * Lays out a lookup dialog and keeps its page and address label in step with one listing. A picked
 * source, a change of the listing in the store and the end of the constructor all lead to
 * follow(), which reads the address afresh, rebuilds the link and loads it if m_loads finds it
 * new. The page, the facts editor and the browser hand-off are supplied by the caller through
 * Parts, and a missing one leaves a blank page, no editor or a button without effect.
 */
#include "Features/PropertyLookup/PropertyLookupSheet.h"

#include "Features/PropertyLookup/LookupPage.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/SheetFonts.h"
#include "Features/Shared/TextTone.h"
#include "Models/Listing/Project.h"
#include "Store/ProjectStore.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Plain text is set because a QLabel otherwise guesses the format, and a stored address that looks
// like markup would be rendered as such.
QLabel* lookupLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QFrame* lookupDivider(QWidget* parent, bool vertical = false)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.12);"));
    return line;
}

// A page that shows nothing, for a sheet made without one.
class BlankLookupPage : public LookupPage {
public:
    using LookupPage::LookupPage;
    void load(const QUrl&) override {}
};

}  // namespace

// The hosts and parts are moved into members, so the body must use m_hosts and m_parts; the
// parameters are spent by then.
PropertyLookupSheet::PropertyLookupSheet(ProjectStore& store, const QUuid& listingID, LookupHosts hosts, Parts parts,
                                         QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_listingID(listingID)
    , m_hosts(std::move(hosts))
    , m_parts(std::move(parts))
{
    setWindowTitle(QStringLiteral("Look Up Property"));
    setAccessibleName(QStringLiteral("Look Up Property"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(1040, 640);

    // The source picker: one segment per site, in the sources' order.
    m_sources = new QButtonGroup(this);
    m_sources->setExclusive(true);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    for (const LookupSource source : allLookupSources) {
        auto* segment = new QPushButton(enumLabel(source), this);
        segment->setCheckable(true);
        // Push buttons in a QDialog are auto-default, so Enter could press a focused segment;
        // turning that off leaves Enter to "Done".
        segment->setAutoDefault(false);
        // The starting segment is checked before onChoice is connected below, so building the
        // picker does not run setSource() while m_page and m_address are still unset.
        segment->setChecked(source == m_source);
        // The button's id is the source's integer value, which lets the choice handler and
        // setSource() convert between the two by a cast.
        m_sources->addButton(segment, int(source));
        segments->addWidget(segment);
    }
    CheckedState::onChoice(m_sources, this, [this](int id) { setSource(LookupSource(id)); });
    auto* picker = new QWidget(this);
    picker->setLayout(segments);
    picker->setMaximumWidth(380);
    picker->setAccessibleName(QStringLiteral("Source"));
    segments->setContentsMargins(0, 0, 0, 0);

    m_browser = new QPushButton(QStringLiteral("Open in Browser"), this);
    m_browser->setAutoDefault(false);
    connect(m_browser, &QPushButton::clicked, this, &PropertyLookupSheet::openInBrowser);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(12, 12, 12, 12);
    top->addWidget(picker);
    top->addStretch(1);
    top->addWidget(m_browser);

    // follow() calls m_page without a null test, so a page maker that is given must return a page.
    m_page = m_parts.page ? m_parts.page(this) : new BlankLookupPage(this);
    m_page->setMinimumWidth(620);
    m_page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(16, 12, 16, 12);
    formLayout->setSpacing(8);
    QLabel* addressHeader = lookupLabel(QStringLiteral("Address"), form);
    SheetFonts::apply(addressHeader, SheetFonts::Style::headline);
    m_address = lookupLabel(QString(), form);
    SheetFonts::apply(m_address, SheetFonts::Style::callout);
    m_address->setWordWrap(true);
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QLabel* factsHeader = lookupLabel(QStringLiteral("Property Facts"), form);
    SheetFonts::apply(factsHeader, SheetFonts::Style::headline);
    formLayout->addWidget(addressHeader);
    formLayout->addWidget(m_address);
    formLayout->addSpacing(8);
    formLayout->addWidget(factsHeader);
    if (m_parts.facts)
        formLayout->addWidget(m_parts.facts(form));
    QLabel* footer = lookupLabel(QStringLiteral("Type what you see \u2014 saved as you go, straight onto the Property tab."),
                                 form);
    SheetFonts::apply(footer, SheetFonts::Style::caption);
    footer->setWordWrap(true);
    formLayout->addWidget(footer);
    formLayout->addStretch(1);
    auto* formScroll = new QScrollArea(this);
    // The scroll area takes ownership of the form, which was made without a parent.
    formScroll->setWidget(form);
    formScroll->setWidgetResizable(true);
    formScroll->setFrameShape(QFrame::NoFrame);
    formScroll->setFixedWidth(360);

    auto* main = new QHBoxLayout;
    main->setSpacing(0);
    main->addWidget(m_page, 1);
    main->addWidget(lookupDivider(this, true));
    main->addWidget(formScroll);

    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(12, 12, 12, 12);
    bottom->addStretch(1);
    bottom->addWidget(m_done);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(lookupDivider(this));
    layout->addLayout(main, 1);
    layout->addWidget(lookupDivider(this));
    layout->addLayout(bottom);

    // The store reports changes of every listing, so others are filtered out. A change that leaves
    // the address alone gives the same link, and follow() then loads nothing.
    connect(&m_store, &ProjectStore::listingChanged, this, [this](const QUuid& id) {
        if (id == m_listingID)
            follow();
    });
    // Must come last, as it needs m_address and m_page. No address has been asked for yet, so this
    // call always loads the first page.
    follow();
}

// Searched by id on each call, so the result is never stale; a listing no longer in the store
// gives an empty string, the same as one without an address.
QString PropertyLookupSheet::address() const
{
    const QList<Project>& projects = m_store.projects();
    const auto found = std::ranges::find(projects, m_listingID, &Project::id);
    return found == projects.end() ? QString() : found->address;
}

QUrl PropertyLookupSheet::builtLink() const
{
    return LookupLinks::searchURL(m_source, address(), m_hosts);
}

// Also serves callers in code, so it checks the segment itself. m_source is set before follow(),
// which builds its link from it. Choosing the current source again yields an equal link and no
// reload.
void PropertyLookupSheet::setSource(LookupSource source)
{
    m_source = source;
    CheckedState::show(m_sources->button(int(source)), true);
    follow();
}

// Hands over the link built for the listing, not the place the user has browsed to inside the
// page.
void PropertyLookupSheet::openInBrowser()
{
    if (m_parts.openInBrowser)
        m_parts.openInBrowser(builtLink());
}

QList<QPushButton*> PropertyLookupSheet::sourceButtons() const
{
    QList<QPushButton*> buttons;
    // The cast holds because the constructor puts nothing but QPushButtons in this group.
    for (QAbstractButton* button : m_sources->buttons())
        buttons.append(static_cast<QPushButton*>(button));
    return buttons;
}

void PropertyLookupSheet::follow()
{
    const QString stored = address();
    // The empty test is on the stored text: an address of spaces is shown as it is.
    m_address->setText(stored.isEmpty() ? QStringLiteral("No address on this listing yet \u2014 search by hand on the left.")
                                        : stored);
    TextTone::set(m_address, stored.isEmpty() ? TextTone::of(this, TextTone::secondary)
                                               : palette().color(QPalette::WindowText));
    const QUrl link = builtLink();
    // shouldLoad() has already recorded the link as asked for, so the load has to follow at once;
    // a skipped one would not be tried again for the same link.
    if (m_loads.shouldLoad(link))
        m_page->load(link);
}
