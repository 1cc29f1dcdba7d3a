/*
 * Drives an AgentProfileEditor against a temporary store that starts with a single blank agent.
 * Tests seed the store and the kit's fakes, open the editor, act through its widgets, then read
 * the result back from the stored record, the outro preview's spec or a screenshot. There is no
 * save step: an edit is expected in the store as soon as the click or keystrokes return. Store
 * changes made after the editor is open must reach it too, as the outro title shows.
 */
#include "Features/Branding/AgentProfileEditor.h"
#include "Features/Branding/BrandAssetField.h"
#include "Features/Branding/BrandCardTile.h"
#include "Features/Branding/BrandFileGuidelines.h"
#include "Features/Branding/BrandPreviewImage.h"
#include "Features/Shared/ProfilePicker.h"
#include "Features/Branding/BrandEditorFixture.h"
#include "support/TestFixtures.h"
#include "support/TextFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

namespace AgentProfileEditorTestsCases {

// The editor is a member of this class while the store and kit belong to the base, so it is
// destroyed before the store it works on.
class AgentEditorTest : public BrandEditorFixture {
protected:
    // The id comes from the same profile that goes into the store, so the editor built on it has a
    // record to find.
    void SetUp() override
    {
        AgentProfile blank = AgentProfile::make(QStringLiteral("New Agent"));
        id = blank.id;
        store.setAgentProfiles({blank});
    }
    // Builds the editor on first use, not in SetUp, so a test can first seed the store or replace
    // a fake in the kit. Later calls return the same editor, which is how a test sees it react to
    // store changes.
    AgentProfileEditor& editor()
    {
        if (!made)
            made = std::make_unique<AgentProfileEditor>(store, id, kit);
        return *made;
    }
    // Returns a fresh copy of the sole agent. Changing the copy has no effect until it is passed
    // back through setAgentProfiles, and a copy taken earlier does not follow later edits.
    AgentProfile record() const { return store.agentProfiles().first(); }

    QUuid id;
    std::unique_ptr<AgentProfileEditor> made;
};

TEST_F(AgentEditorTest, FieldsWriteStraightIntoTheRecordAndTheNameFollowsTheAgentName)
{
    // This first editor() call builds the editor, so it has to come before the check on the
    // contacts it fills in.
    EXPECT_EQ(editor().form()->title()->text(), "New Agent");
    EXPECT_EQ(record().contacts, AgentContacts{}) << "an agent without contacts gains an empty set on first show";
    BrandForm& form = *editor().form();
    typeInto(form, "Agent name", "Dana");
    EXPECT_EQ(record().name, "Dana");
    // Renaming the record behind the editor's back makes its name differ from the agent name
    // "Dana". The next typed name must then leave "Dana (office)" alone, whereas the default "New
    // Agent" was replaced above.
    AgentProfile renamed = record();
    renamed.name = "Dana (office)";
    store.setAgentProfiles({renamed});
    typeInto(form, "Agent name", "Dana Reyes");
    EXPECT_EQ(record().name, "Dana (office)");

    // A lone space counts as a value and is stored untrimmed; an emptied field is stored as no
    // value, not as an empty string.
    typeInto(form, "License number", " ");
    EXPECT_EQ(record().licenseNumber, " ");
    typeInto(form, "License number", "");
    EXPECT_EQ(record().licenseNumber, std::nullopt);
    // The trailing comma yields no third item in the record, yet it must stay in the field. Were
    // the text rewritten from the stored list, it would turn into "ABR, CRS" and the user could
    // not go on to type another item.
    typeInto(form, "Designations", "ABR, CRS,");
    EXPECT_EQ(record().designations, (QList<QString>{"ABR", "CRS"}));
    EXPECT_EQ(fieldOf<QLineEdit>(form, "Designations")->text(), "ABR, CRS,");

    // A contact row is one composite widget, so its text field and its tick box are looked up as
    // children of the labelled widget.
    auto* facebook = form.fieldLabeled("Facebook");
    auto* value = facebook->findChild<QLineEdit*>();
    auto* shown = facebook->findChild<QCheckBox*>();
    EXPECT_EQ(value->placeholderText(), "facebook.com/\u2026 or @handle");
    EXPECT_EQ(form.fieldLabeled("Website")->findChild<QLineEdit*>()->placeholderText(), "");
    shown->click();
    EXPECT_TRUE(record().contacts->facebook.showOnCard) << "ticked with an empty value";
    QTest::keyClicks(value, "@dana");
    EXPECT_EQ(record().contacts->facebook.value, "@dana");
    EXPECT_EQ(shown->accessibleName(), "Show Facebook on the outro card");
}

TEST_F(AgentEditorTest, TeamsAreOfferedByNameIgnoringCaseAndATypedBrokerageIsCreatedAndLinked)
{
    TeamProfile gamma = TeamProfile::make("g");
    gamma.teamName = "gamma";
    TeamProfile beta = TeamProfile::make("b");
    beta.teamName = "Beta";
    TeamProfile unnamed = TeamProfile::make("Profile only");
    // A team without a brand name is listed under its profile name but sorted by the empty one,
    // which puts "Profile only" ahead of "Beta".
    unnamed.teamName = "";
    store.setTeamProfiles({gamma, beta, unnamed});
    BrokerageProfile kept = BrokerageProfile::make("Kept");
    AgentProfile agent = record();
    agent.brokerageProfileID = kept.id;
    store.setBrokerageProfiles({kept});
    store.setAgentProfiles({agent});

    QComboBox* teams = fieldOf<QComboBox>(*editor().form(), "Team / Personal Brand");
    QStringList labels;
    for (int i = 0; i < teams->count(); ++i)
        labels << teams->itemText(i);
    EXPECT_EQ(labels, (QStringList{"None", "Profile only", "Beta", "gamma"}));
    // Qt emits activated for a user's choice and not when code sets the index, so the test emits
    // it itself. Row 2 is Beta in the sorted list, while index 2 in the store's order is the
    // unnamed team; the row must be mapped through the sorted choices.
    emit teams->activated(2);
    EXPECT_EQ(record().teamProfileID, beta.id);
    EXPECT_EQ(record().brokerageProfileID, kept.id) << "a team choice leaves the brokerage alone";

    auto* picker = qobject_cast<ProfilePicker*>(editor().form()->fieldLabeled("Brokerage"));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->onAdd);
    // Adding and choosing are separate callbacks: onAdd puts the brokerage into the store and
    // returns its id, and the link is checked after onChoose gets that id. This local hides the
    // fixture's editor pointer of the same name.
    const std::optional<QUuid> made = picker->onAdd("Harbor Realty");
    ASSERT_TRUE(made);
    const std::optional<BrokerageProfile> added = store.brokerage(made);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, "Harbor Realty");
    EXPECT_EQ(added->brokerageName, "Harbor Realty");
    picker->onChoose(made);
    EXPECT_EQ(record().brokerageProfileID, made);
}

TEST_F(AgentEditorTest, TheOutroFollowsTheAgentAndTheLinkedBrokerage)
{
    // The separator dot appears only when there is text on both sides: an empty title leaves "ABR,
    // CRS", and missing designations leave the title by itself.
    const struct {
        QString title;
        std::optional<QList<QString>> designations;
        QString line;
    } titles[] = {
        {"REALTOR\u00AE", QList<QString>{"ABR", "CRS"}, "REALTOR\u00AE \u00B7 ABR, CRS"},
        {"", QList<QString>{"ABR", "CRS"}, "ABR, CRS"},
        {"REALTOR\u00AE", std::nullopt, "REALTOR\u00AE"},
    };
    for (const auto& c : titles) {
        // The changed copy is not written back, so the record is still the blank agent when the
        // sample texts are checked below.
        AgentProfile agent = record();
        agent.agentTitle = c.title;
        agent.designations = c.designations;
        EXPECT_EQ(AgentProfileEditor::outroSpec(agent, std::nullopt, {}, {}).agents.first().title, c.line);
    }

    const BrandedCards::Spec bare = AgentProfileEditor::outroSpec(record(), std::nullopt, {}, {});
    ASSERT_EQ(bare.agents.size(), 1);
    EXPECT_EQ(bare.agents.first().name, "Agent Name");
    EXPECT_EQ(bare.agents.first().brokerage, "Brokerage");
    EXPECT_EQ(bare.agents.first().contactItems, (QList<CardContact>{{ContactKind::phone, "(555) 555-0100"}}));
    EXPECT_EQ(bare.theme, BrandingTheme{});
    EXPECT_EQ(editor().outroTitle()->text(), "Outro (no brokerage \u2014 neutral theme)");

    BrokerageProfile unnamed = BrokerageProfile::make("Unnamed");
    // A linked brokerage with an empty name shows that empty name, hence the gap in "Outro (
    // brand)" and the blank brokerage line. The sample text "Brokerage" stands in when no
    // brokerage is linked.
    unnamed.brokerageName = "";
    unnamed.theme.accentColorHex = "#112233";
    store.setBrokerageProfiles({unnamed});
    AgentProfile agent = record();
    agent.brokerageProfileID = unnamed.id;
    agent.phone = "512 555 0101";
    store.setAgentProfiles({agent});
    EXPECT_EQ(editor().outroTitle()->text(), "Outro ( brand)");
    const BrandedCards::Spec linked = editor().outroPreview()->spec();
    EXPECT_EQ(linked.agents.first().brokerage, "");
    EXPECT_EQ(linked.agents.first().accentHex, "#112233");
    EXPECT_EQ(linked.agents.first().contactItems, (QList<CardContact>{{ContactKind::phone, "512 555 0101"}}));
}

TEST_F(AgentEditorTest, TheBrokerageLogoTriesTheDarkLogoFirstOnDarkCardsAndTheHeadshotLoadsOnItsOwn)
{
    // Decodes run away from the test's thread, so the list of requested paths needs a lock. The
    // decoder holds a shared pointer to it, which keeps the list alive for a decode that outlasts
    // the test body.
    struct Asked {
        QMutex lock;
        QList<QString> paths;
    };
    const auto asked = std::make_shared<Asked>();
    kit.decodeImage = [asked](const QString& path) -> std::optional<QImage> {
        QMutexLocker locked(&asked->lock);
        asked->paths.append(path);
        if (path == "/b/wide.png" || path == "/a/face.jpg")
            return QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
        return std::nullopt;
    };
    const auto ref = [](QString path) { return FileRef{path, std::nullopt, std::nullopt}; };
    BrokerageProfile dark = BrokerageProfile::make("Dark");
    dark.theme.backgroundMode = CardBackgroundMode::black;
    // The reversed logo's path is one the fake cannot decode, so the preview has to move on to the
    // landscape logo to get a picture.
    dark.logos = LogoSet{ref("/b/wide.png"), std::nullopt, ref("/b/reversed-missing.png")};
    store.setBrokerageProfiles({dark});
    AgentProfile agent = record();
    agent.brokerageProfileID = dark.id;
    agent.agentPhotoRef = ref("/a/face.jpg");
    store.setAgentProfiles({agent});

    QSignalSpy logo(editor().previewLogo(), &BrandPreviewImage::changed);
    QSignalSpy photo(editor().previewPhoto(), &BrandPreviewImage::changed);
    // QSignalSpy::wait returns true only for a signal that arrives during the wait. The photo may
    // finish while the test is still waiting for the logo, so the count is looked at first;
    // otherwise the second wait could run out.
    ASSERT_TRUE(logo.count() > 0 || logo.wait(5000));
    ASSERT_TRUE(photo.count() > 0 || photo.wait(5000));
    EXPECT_FALSE(editor().outroPreview()->spec().logo.isNull());
    EXPECT_FALSE(editor().outroPreview()->spec().agents.first().photo.isNull());
    QMutexLocker locked(&asked->lock);
    EXPECT_LT(asked->paths.indexOf("/b/reversed-missing.png"), asked->paths.indexOf("/b/wide.png"));
}

TEST_F(AgentEditorTest, TheHeadshotTakesPngJpegAndHeicAndTheGuidelinesCopyThePrompt)
{
    // The file panel's fake answers with this path at once, so the record can be read straight
    // after the click. The single byte of content is no real image: picking a file stores a
    // reference without needing a readable picture.
    nextFile = root.writeFile("picked/face.heic", QByteArray("x"));
    auto* photo = qobject_cast<BrandAssetField*>(editor().form()->fieldLabeled("Agent Photo"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->pickButton()->text(), "Choose Photo\u2026");
    photo->pickButton()->click();
    EXPECT_EQ(offeredTypes, (QList<BrandFileType>{BrandFileType::png, BrandFileType::jpeg, BrandFileType::heic}));
    ASSERT_TRUE(record().agentPhotoRef);
    EXPECT_EQ(record().agentPhotoRef->displayName, "face.heic");

    auto* guide = editor().findChild<BrandFileGuidelines*>();
    ASSERT_NE(guide, nullptr);
    // The editor has not been shown, so isVisible would be false for any widget in it. isHidden
    // tells whether the content itself was hidden.
    EXPECT_TRUE(guide->content()->isHidden()) << "collapsed at first";
    EXPECT_EQ(BrandFileGuidelines::reformatPrompt().size(), 505);
    // A known text goes onto the clipboard first, so a prompt left there earlier cannot make the
    // copy check pass.
    QApplication::clipboard()->setText("earlier");
    guide->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), BrandFileGuidelines::reformatPrompt());
    EXPECT_EQ(guide->copyButton()->text(), "Copied!");
    // The two clicks open the section and close it again; neither may reset the button's text.
    guide->disclosure()->click();
    guide->disclosure()->click();
    EXPECT_EQ(guide->copyButton()->text(), "Copied!");
}

TEST_F(AgentEditorTest, LooksAsCommitted)
{
    EXPECT_TRUE(looksAsCommitted(editor(), {900, 1300}, TestFixtures::path(QStringLiteral("/../Features/screenshots/AgentEditor.png"))));
}

TEST_F(AgentEditorTest, EveryPromptShowsWholeWhereverTheFormsColumnIsNarrow)
{
    // The same editor is laid out at both widths, and events are processed after each resize so
    // that fields are measured at their new size. Hidden fields and those without a prompt are
    // skipped.
    for (const int width : {900, 600}) {
        editor().resize(width, 1300);
        editor().show();
        QCoreApplication::processEvents();
        for (QLineEdit* edit : editor().form()->findChildren<QLineEdit*>())
            if (!edit->placeholderText().isEmpty() && edit->isVisible()) {
                EXPECT_TRUE(showsPromptWhole(*edit)) << "at " << width;
            }
    }
    // The loop ends at 600, so this shot is taken of the layout just measured.
    EXPECT_TRUE(looksAsCommitted(editor(), {600, 1300},
                                 TestFixtures::path(QStringLiteral("/../Features/screenshots/AgentEditorNarrow.png"))));
}

}  // namespace AgentProfileEditorTestsCases
