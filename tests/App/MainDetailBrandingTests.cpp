/*
 * Fills a store with one branding record of each of five kinds and drives a single MainDetail
 * through showFor by id. After each call shownEditor reads the profile slot, so the test sees
 * which editor widget the id led to, whether it was reused, and that exactly one is there. An id
 * held by no record must lead to the nothing-selected page.
 */
#include "App/MainDetail.h"
#include "Features/Branding/AgentProfileEditor.h"
#include "Features/Branding/BrokerageProfileEditor.h"
#include "Features/Branding/ComplianceBodyEditor.h"
#include "Features/Branding/NationalBrandEditor.h"
#include "Features/Branding/TeamProfileEditor.h"
#include "Store/ProjectStore.h"
#include "support/TempAppRoot.h"

#include <QCoreApplication>
#include <QLayout>

#include <gtest/gtest.h>

namespace MainDetailBrandingTestsCases {

// A widget given to deleteLater stays a child until its event is handled, so pending deletions are
// run before counting. Null means none or more than one, which makes a leftover editor fail the
// test too.
QWidget* shownEditor(MainDetail& detail)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto views = detail.profileEditorSlot()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return views.size() == 1 ? views.first() : nullptr;
}

TEST(MainDetailBranding, EachSelectedRecordShowsItsOwnFreshEditorAndNoneShowsNothingSelected)
{
    // Locals are destroyed in reverse order, so detail goes before the store it was given, and the
    // store before its folder.
    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    const BrokerageProfile brokerage = BrokerageProfile::make("Harbor");
    const AgentProfile agent = AgentProfile::make("Dana");
    const TeamProfile team = TeamProfile::make("Lake");
    const NationalBrand brand;
    const ComplianceBody body;
    store.setBrokerageProfiles({brokerage});
    store.setAgentProfiles({agent});
    store.setTeamProfiles({team});
    store.setNationalBrands({brand});
    store.setComplianceBodies({body});
    MainDetail detail(store);

    detail.showFor(AppSection::branding, std::nullopt, brokerage.id);
    QWidget* first = shownEditor(detail);
    EXPECT_NE(qobject_cast<BrokerageProfileEditor*>(first), nullptr);
    detail.showFor(AppSection::branding, std::nullopt, brokerage.id);
    EXPECT_EQ(shownEditor(detail), first) << "the same selection keeps its editor";

    const struct {
        QUuid id;
        const char* kind;
    } cases[] = {{agent.id, "AgentProfileEditor"},
                 {team.id, "TeamProfileEditor"},
                 {brand.id, "NationalBrandEditor"},
                 {body.id, "ComplianceBodyEditor"}};
    // The class name must match exactly, where a qobject_cast would also accept a subclass.
    for (const auto& c : cases) {
        detail.showFor(AppSection::branding, std::nullopt, c.id);
        QWidget* editor = shownEditor(detail);
        ASSERT_NE(editor, nullptr) << c.kind;
        EXPECT_STREQ(editor->metaObject()->className(), c.kind);
    }
    // An editor is up again before the unknown id comes, so the last check sees the page really
    // change.
    detail.showFor(AppSection::branding, std::nullopt, brokerage.id);
    EXPECT_NE(shownEditor(detail), nullptr);
    detail.showFor(AppSection::branding, std::nullopt, QUuid::createUuid());
    EXPECT_EQ(detail.currentWidget(), detail.nothingSelected());
}

}  // namespace MainDetailBrandingTestsCases
