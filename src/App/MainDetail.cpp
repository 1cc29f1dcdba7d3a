/*
 * Holds the detail column's four pages and shows one at a time. The constructor builds the pages
 * and fills the branding kit; after that showFor() picks the page from the section, the selected
 * ids and what the store holds now. It can be called again after each change, because a profile
 * editor already showing the same id is kept.
 */
#include "App/MainDetail.h"
#include "App/ReferenceCanvasMaker.h"
#include "Features/ReferenceCard/ReferenceCanvas.h"

#include "Features/Branding/BrandEditors.h"
#include "Features/Branding/Discovery/BrandDiscoveryOpeners.h"
#include "Features/Shell/EditorHost.h"
#include "Features/Shell/ViewSlot.h"
#include "Store/ProjectStore.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QWidget* nothingSelectedView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("nothingSelected"));
    auto* title = new QLabel(QStringLiteral("Nothing Selected"));
    title->setObjectName(QStringLiteral("title"));
    QFont big = title->font();
    big.setPixelSize(22);
    big.setWeight(QFont::Bold);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto* description = new QLabel(QStringLiteral(
        "Create or select a brokerage (logo, colors, disclaimer) or an agent (name, headshot, contact). "
        "Listings reference these for their intro/outro cards."));
    description->setObjectName(QStringLiteral("description"));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignCenter);
    description->setFixedWidth(420);
    // The height is asked for at the fixed width of 420, so the two numbers must change together.
    description->setMinimumHeight(description->heightForWidth(420));
    description->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(view);
    layout->addStretch(1);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    // A centred wrapped label gets no height-for-width from the layout, so its last line was cut:
    // its width is fixed and its height asked for that width.
    layout->addWidget(description, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return view;
}

// Comparing through the id member lets one search serve the listings and the five profile lists
// alike.
template <class T>
bool holds(const QList<T>& list, const QUuid& id)
{
    return std::ranges::find(list, id, &T::id) != list.end();
}

}  // namespace

MainDetail::MainDetail(ProjectStore& store, QWidget* parent)
    : QStackedWidget(parent)
    , m_store(store)
    , m_editorHost(new EditorHost(store))
    , m_referenceCanvas(ViewSlot::make(QStringLiteral("referenceCanvasSlot")))
    , m_profileEditor(ViewSlot::make(QStringLiteral("profileEditorSlot")))
    , m_nothingSelected(nothingSelectedView())
{
    // Adding a page hands it to the stack, which deletes it with itself.
    for (QWidget* page : {static_cast<QWidget*>(m_editorHost), m_referenceCanvas, m_profileEditor, m_nothingSelected})
        addWidget(page);
    m_referenceCanvas->layout()->addWidget(ReferenceCanvasMaker::make(store));
    // The kit is filled before the first showFor(), which passes it to the profile editors it
    // makes.
    BrandDiscoveryOpeners::fill(m_brandKit, store);
}

std::optional<MainDetail::ProfileKind> MainDetail::profileKind(const ProjectStore& store, const std::optional<QUuid>& id)
{
    if (!id)
        return std::nullopt;
    if (holds(store.brokerageProfiles(), *id))
        return ProfileKind::brokerage;
    if (holds(store.teamProfiles(), *id))
        return ProfileKind::team;
    if (holds(store.agentProfiles(), *id))
        return ProfileKind::agent;
    if (holds(store.nationalBrands(), *id))
        return ProfileKind::nationalBrand;
    if (holds(store.complianceBodies(), *id))
        return ProfileKind::complianceBody;
    return std::nullopt;
}

// showFor() decides by this same test, so a caller that asks first gets the answer the column will
// act on.
bool MainDetail::holdsListing(const ProjectStore& store, const std::optional<QUuid>& id)
{
    return id && holds(store.projects(), *id);
}

void MainDetail::showFor(AppSection section, const std::optional<QUuid>& listingId, const std::optional<QUuid>& profileId)
{
    if (section == AppSection::listings) {
        m_profileShown.reset();
        // Only the id is forgotten here. The old editor stays in its hidden slot until a profile
        // is shown again: the ids then differ, and the slot is cleared before a new editor goes
        // in.
        m_profileEditorId.reset();
        if (holdsListing(m_store, listingId)) {
            m_editorHost->open(*listingId);
            setCurrentWidget(m_editorHost);
        } else {
            m_editorHost->close();
            setCurrentWidget(m_referenceCanvas);
        }
        return;
    }
    // The section left takes its editor with it.
    m_editorHost->close();
    // An id that is no longer in the store's lists gives no kind, so a deleted profile ends on the
    // same page as no selection.
    m_profileShown = profileKind(m_store, profileId);
    if (!m_profileShown) {
        m_profileEditorId.reset();
        setCurrentWidget(m_nothingSelected);
        return;
    }
    // A store change calls this again with the same id. Rebuilding then would throw away the
    // editor in use, along with its focus and cursor.
    if (m_profileEditorId != profileId) {
        ViewSlot::clear(*m_profileEditor);
        // The id is noted before the editor is made, so a profile for which none comes back is not
        // tried again at every refresh.
        m_profileEditorId = profileId;
        if (QWidget* editor = BrandEditors::make(m_store, *profileId, m_brandKit))
            m_profileEditor->layout()->addWidget(editor);
    }
    setCurrentWidget(m_profileEditor);
}
