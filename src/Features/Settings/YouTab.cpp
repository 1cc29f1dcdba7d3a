/*
 * Lays out a scrolling form over the user profile held by the store. Text fields are created
 * together with one function that reads their value from a profile and one that writes it back. A
 * user's change goes through edit, which alters a copy of the profile and stores it, while the
 * store's change signal runs refresh to show the profile again. The m_refreshing flag keeps values
 * set by refresh from being taken for edits. Pictures come later from a worker through the
 * thumbnail cache, whose signal redraws only them.
 */
#include "Features/Settings/YouTab.h"

#include "Features/Settings/BrandKitWell.h"
#include "Features/Settings/CreditPreview.h"
#include "Features/Settings/GroupedSection.h"
#include "Features/Settings/GrowingTextEdit.h"
#include "Features/Settings/RoleLines.h"
#include "Features/Settings/ThumbnailCache.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Tasks.h"
#include "Store/ProjectStore.h"
#include "Support/BrandAssetStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Twice the largest frame a picture is shown in, so it stays sharp on dense screens.
constexpr int kThumbnailPixels = 112;
// The form's width without its scroll bar, which sizeHint adds.
constexpr int kTabWidth = 460;

}  // namespace

YouTab::YouTab(const SettingsContext& context, QWidget* parent)
    : QScrollArea(parent)
    , m_store(context.store)
    , m_tasks(context.tasks)
    , m_chooseImage(context.chooseImage)
{
    setAccessibleName(QStringLiteral("You"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // Must exist before the first refresh, which ends by asking it for pictures. The tab is its
    // parent and deletes it.
    m_thumbs = new ThumbnailCache(m_tasks, kThumbnailPixels, this);
    connect(m_thumbs, &ThumbnailCache::changed, this, &YouTab::refreshPictures);

    auto* page = new QWidget;
    page->setFixedWidth(kTabWidth);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(16);
    // The braced list is evaluated from left to right, so the sections are built in the order they
    // appear. The builders also set the member widgets that refresh uses, so all of them must have
    // run before it is called.
    for (QWidget* section :
         {buildWho(), buildRole(), buildReach(), buildBrandKit(), buildVoice(), buildCredit(), buildAbout()})
        column->addWidget(section);
    column->addStretch(1);
    setWidget(page);

    connect(&m_store, &ProjectStore::userProfileChanged, this, &YouTab::refresh);
    // The signal reports later changes only, so the first values are filled in here.
    refresh();
}

YouTab::~YouTab() = default;

QSize YouTab::sizeHint() const
{
    // As tall as the form, up to what a laptop screen holds; the rest scrolls.
    const int content = widget() ? widget()->sizeHint().height() : 0;
    // A form 1200 high asks for 760 and scrolls; one 500 high asks for 500. Before the form is set
    // the height is 0.
    return {kTabWidth + verticalScrollBar()->sizeHint().width(), std::min(content, 760)};
}

QWidget* YouTab::buildWho()
{
    auto* section = new GroupedSection(
        QStringLiteral("Who you are"),
        QStringLiteral("Used for your content voice, the optional end-of-video credit, and \u2014 when Provenmark is "
                       "enabled \u2014 the \u201Cresponsible party\u201D on the disclosure record (your business, never "
                       "ours)."));
    addText(section, QStringLiteral("Your name"), {}, [](const UserProfile& p) { return p.fullName; },
            [](UserProfile& p, const QString& text) { p.fullName = text; });
    addText(section, QStringLiteral("Business name"), {}, [](const UserProfile& p) { return p.businessName; },
            [](UserProfile& p, const QString& text) { p.businessName = text; });
    return section;
}

QWidget* YouTab::buildRole()
{
    m_roleSection = new GroupedSection(
        QStringLiteral("Your role"),
        QStringLiteral("This tailors Agent Veyla \u2014 the help, recommended next steps, and which features it "
                       "surfaces first. You can change it anytime."));
    m_role = new QComboBox;
    // The role travels as the item's data, so the order of the choices need not follow the numbers
    // of the enum.
    for (const UserRole role : RoleLines::choices())
        m_role->addItem(RoleLines::label(role), QVariant::fromValue(int(role)));
    // Connected after the items are added, because adding the first item to an empty box selects
    // it, and that would be stored as if the user had chosen it.
    connect(m_role, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_refreshing || index < 0)
            return;
        const auto role = UserRole(m_role->itemData(index).toInt());
        edit([role](UserProfile& p) { p.role = role; });
    });
    m_roleSection->addRow(QStringLiteral("Your role"), m_role);
    // Starts empty; refresh fills in the line that belongs to the stored role.
    m_roleLine = GroupedSection::caption({}, TextTone::secondary);
    m_roleSection->addRow(m_roleLine);
    // Kept as a member because refresh shows this row only while the role is other. Choosing a
    // different role leaves the text in the profile, so it is there again when the user comes back
    // to other.
    m_roleOther = addText(m_roleSection, QStringLiteral("Describe your role"), {},
                          [](const UserProfile& p) { return p.roleOther; },
                          [](UserProfile& p, const QString& text) { p.roleOther = text; });
    return m_roleSection;
}

QWidget* YouTab::buildReach()
{
    auto* section = new GroupedSection(QStringLiteral("How to reach you"));
    addText(section, QStringLiteral("Email"), {}, [](const UserProfile& p) { return p.email; },
            [](UserProfile& p, const QString& text) { p.email = text; });
    addText(section, QStringLiteral("Phone"), {}, [](const UserProfile& p) { return p.phone; },
            [](UserProfile& p, const QString& text) { p.phone = text; });
    addText(section, QStringLiteral("Website"), {}, [](const UserProfile& p) { return p.website; },
            [](UserProfile& p, const QString& text) { p.website = text; });
    return section;
}

QWidget* YouTab::buildBrandKit()
{
    auto* section = new GroupedSection(
        QStringLiteral("Your brand kit"),
        QStringLiteral("Stored so creator branding is one click wherever it appears \u2014 the end-of-video credit "
                       "today; watermarks, sting cards, and social delivery as they arrive."));
    m_logo = new BrandKitWell(QStringLiteral("Logo"));
    section->addRow(QStringLiteral("Logo"), m_logo);
    section->addRow(GroupedSection::caption(QStringLiteral("Your regular logo \u2014 wordmark is fine."),
                                            TextTone::secondary));
    m_mark = new BrandKitWell(QStringLiteral("Small mark"));
    section->addRow(QStringLiteral("Small mark"), m_mark);
    section->addRow(GroupedSection::caption(
        QStringLiteral("The smallest cut of your logo (square or round icon). Tiny surfaces like the video credit use "
                       "this; without one, the regular logo stands in."),
        TextTone::secondary));
    // Both wells share one import path, and the target tells choose which of the two references to
    // replace.
    connect(m_logo, &BrandKitWell::chooseRequested, this, [this] { choose(LogoTarget::logo); });
    connect(m_mark, &BrandKitWell::chooseRequested, this, [this] { choose(LogoTarget::mark); });
    // Removing clears just the reference in the profile; the picture file itself is not touched
    // here.
    connect(m_logo, &BrandKitWell::removeRequested, this, [this] { edit([](UserProfile& p) { p.logoRef.reset(); }); });
    connect(m_mark, &BrandKitWell::removeRequested, this, [this] { edit([](UserProfile& p) { p.markRef.reset(); }); });

    addHandle(section, QStringLiteral("Instagram"), QStringLiteral("@yourhandle"), &UserProfile::instagram);
    addHandle(section, QStringLiteral("Facebook"), QStringLiteral("facebook.com/yourpage"), &UserProfile::facebook);
    addHandle(section, QStringLiteral("TikTok"), QStringLiteral("@yourhandle"), &UserProfile::tiktok);
    addHandle(section, QStringLiteral("YouTube"), QStringLiteral("youtube.com/@yourchannel"), &UserProfile::youtube);
    return section;
}

QWidget* YouTab::buildVoice()
{
    auto* section = new GroupedSection(
        QStringLiteral("Your voice"),
        QStringLiteral("Optional. When Claude writes scripts and captions, it leans on this so the copy sounds like "
                       "you, not generic."));
    addNotes(section, QStringLiteral("Sounds like"),
             QStringLiteral("e.g. warm and confident \u00B7 short sentences \u00B7 never \u201Ccozy\u201D"), 2, 5,
             [](const UserProfile& p) { return p.voice.summary; },
             [](UserProfile& p, const QString& text) { p.voice.summary = text; });
    return section;
}

QWidget* YouTab::buildCredit()
{
    m_creditSection = new GroupedSection(
        QStringLiteral("Creator credit"),
        QStringLiteral("Optional. Shows only on branded videos \u2014 never on an unbranded or MLS cut, so it can't "
                       "violate listing-display rules. Your brand kit's small mark rides beside the line, and the "
                       "prefix is yours to word \u2014 a solo creator says Produced by, a marketing department might "
                       "prefer Marketed by."));
    m_credit = new QCheckBox(QStringLiteral("Add a credit at the end of branded videos"));
    // Ignored while refresh sets the box, so that showing the stored state does not store it
    // again.
    CheckedState::onChange(m_credit, this, [this](bool on) {
        if (!m_refreshing)
            edit([on](UserProfile& p) { p.creatorTag.isEnabled = on; });
    });
    m_creditSection->addRow(m_credit);
    m_prefix = addText(m_creditSection, QStringLiteral("Prefix"), {},
                       [](const UserProfile& p) { return p.creatorTag.prefix; },
                       [](UserProfile& p, const QString& text) { p.creatorTag.prefix = text; });
    m_creditName = addText(m_creditSection, QStringLiteral("Credit name"), {},
                           [](const UserProfile& p) { return p.creatorTag.displayName; },
                           [](UserProfile& p, const QString& text) { p.creatorTag.displayName = text; });

    // Picture and text share one widget, so that refreshPictures can show or hide them as a single
    // row.
    m_preview = new QWidget;
    auto* line = new QHBoxLayout(m_preview);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    m_previewImage = new QLabel;
    m_previewImage->setAccessibleName(QStringLiteral("Credit picture"));
    line->addWidget(m_previewImage, 0, Qt::AlignVCenter);
    m_previewText = new QLabel;
    // The text is derived from the profile, so anything in it that looks like markup must appear
    // as plain characters.
    m_previewText->setTextFormat(Qt::PlainText);
    TextTone::set(m_previewText, TextTone::of(this, TextTone::secondary));
    line->addWidget(m_previewText, 1, Qt::AlignVCenter);
    m_creditSection->addRow(QStringLiteral("Preview"), m_preview);
    return m_creditSection;
}

QWidget* YouTab::buildAbout()
{
    // The notes go to the language model with every assistant question once one is connected,
    // so they are not called private.
    auto* section = new GroupedSection(
        QStringLiteral("About you"),
        QStringLiteral("Kept on this computer. Once Claude is connected, these notes go with each question you ask "
                       "Agent Veyla, and it can fill them in from a short conversation and use them to personalize "
                       "its help."));
    addNotes(section, QStringLiteral("Notes"),
             QStringLiteral("e.g. part-time creator, weekend shoots, drone-heavy tours"), 3, 8,
             [](const UserProfile& p) { return p.about; },
             [](UserProfile& p, const QString& text) { p.about = text; });
    return section;
}

// Ties a one-line field to the profile in both directions: write runs inside edit when the user
// changes the text, and read is kept in m_texts for refresh to call. The write function is
// captured by value because the handler outlives this call. Callers keep the returned field only
// if they need to reach its row or placeholder later.
QLineEdit* YouTab::addText(GroupedSection* section, const QString& title, const QString& placeholder,
                           std::function<QString(const UserProfile&)> read,
                           std::function<void(UserProfile&, const QString&)> write)
{
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    // Only the user's own changes write: a refresh from the store shows the text silently.
    EditedText::onChange(field, this,
                         [this, write](const QString& text) { edit([&](UserProfile& p) { write(p, text); }); });
    section->addRow(title, field);
    m_texts.append({field, std::move(read)});
    return field;
}

// The member pointer picks which optional value of the profile the row edits, so one helper serves
// all the social handles. A missing value is shown as empty text.
QLineEdit* YouTab::addHandle(GroupedSection* section, const QString& title, const QString& placeholder,
                             std::optional<QString> UserProfile::*field)
{
    // An empty entry is no handle at all; anything else, spaces included, is kept as typed.
    return addText(
        section, title, placeholder, [field](const UserProfile& p) { return (p.*field).value_or(QString()); },
        [field](UserProfile& p, const QString& text) {
            p.*field = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        });
}

GrowingTextEdit* YouTab::addNotes(GroupedSection* section, const QString& title, const QString& placeholder,
                                  int minLines, int maxLines, std::function<QString(const UserProfile&)> read,
                                  std::function<void(UserProfile&, const QString&)> write)
{
    auto* field = new GrowingTextEdit(minLines, maxLines);
    field->setPlaceholderText(placeholder);
    // This signal is also emitted when code replaces the text, so the flag is needed to tell the
    // user's typing from a refresh. The whole text is stored at each change.
    connect(field, &QPlainTextEdit::textChanged, this, [this, field, write] {
        if (!m_refreshing)
            edit([&](UserProfile& p) { write(p, field->toPlainText()); });
    });
    section->addRow(title, field);
    m_notes.append({field, std::move(read)});
    return field;
}

// Finds a field by its accessible name. The first match in the order of creation wins, and an
// unknown title gives null.
QLineEdit* YouTab::lineField(const QString& title) const
{
    for (const TextBinding& binding : m_texts)
        if (binding.field->accessibleName() == title)
            return binding.field;
    return nullptr;
}

GrowingTextEdit* YouTab::textField(const QString& title) const
{
    for (const auto& [field, read] : m_notes)
        if (field->accessibleName() == title)
            return field;
    return nullptr;
}

// Asks whether the field itself was hidden, not whether it is on screen: isVisible would be false
// for every field while the window is closed.
bool YouTab::rowShown(QWidget* field) const
{
    return !field->isHidden();
}

// Starts from the store's current profile each time, so a change to one value keeps all the
// others, including those altered elsewhere since the form was last filled. The change runs before
// this returns, which is why callers can pass lambdas that capture locals by reference.
void YouTab::edit(const std::function<void(UserProfile&)>& change)
{
    UserProfile profile = m_store.userProfile();
    change(profile);
    m_store.setUserProfile(std::move(profile));
}

// Copies the stored profile into the controls. The flag is up while they are set, because the
// handlers of the role box, the credit box and the notes would otherwise write the values back. It
// is down again before refreshPictures, which sets no control that edits the profile.
void YouTab::refresh()
{
    m_refreshing = true;
    const UserProfile& profile = m_store.userProfile();
    for (const TextBinding& binding : std::as_const(m_texts)) {
        EditedText::show(binding.field, binding.read(profile));
    }
    // A keystroke in the notes is stored at once, so a refresh can arrive while the user is still
    // typing; the cursor must not jump.
    for (const auto& [field, read] : std::as_const(m_notes))
        field->setTextKeepingCursor(read(profile));

    // A role missing from the choices gives -1, which leaves the box with nothing selected; the
    // stored role stays as it is.
    m_role->setCurrentIndex(int(RoleLines::choices().indexOf(profile.role)));
    m_roleLine->setText(RoleLines::line(profile.role));
    m_roleSection->setRowVisible(m_roleOther, profile.role == UserRole::other);

    CheckedState::show(m_credit, profile.creatorTag.isEnabled);
    // Switching the credit off hides these rows but leaves their texts in the profile, so
    // switching it on again brings them back.
    m_creditSection->setRowVisible(m_prefix, profile.creatorTag.isEnabled);
    m_creditSection->setRowVisible(m_creditName, profile.creatorTag.isEnabled);
    // Both hints depend on the profile, so they are worked out again at every refresh; a new role
    // can change the prefix hint.
    m_prefix->setPlaceholderText(CreditPreview::prefixPlaceholder(profile.role));
    m_creditName->setPlaceholderText(CreditPreview::namePlaceholder(profile));
    m_refreshing = false;
    refreshPictures();
}

// Runs at the end of each refresh and whenever the cache reports a path. The first request for a
// picture starts its decoding and yields none; once it is decoded, the cache's signal leads back
// here and the same request yields the picture.
void YouTab::refreshPictures()
{
    const UserProfile& profile = m_store.userProfile();
    const auto picture = [this](const std::optional<FileRef>& ref) -> std::optional<QImage> {
        return ref ? m_thumbs->image(ref->url()) : std::nullopt;
    };
    // The wells are told separately whether a file is set and what its picture is, since a file
    // can be set while its picture is still being decoded or has failed.
    m_logo->showFile(profile.logoRef.has_value(), picture(profile.logoRef));
    m_mark->showFile(profile.markRef.has_value(), picture(profile.markRef));

    const std::optional<CreditPreview> preview = CreditPreview::of(profile);
    // A profile that yields no preview hides the whole row, and the text is emptied with it.
    m_creditSection->setRowVisible(m_preview, preview.has_value());
    m_previewText->setText(preview ? preview->text : QString());
    const std::optional<QImage> image = preview ? picture(preview->image) : std::nullopt;
    if (image && !image->isNull()) {
        // Scaled to 28 pixels and then marked as two pixels per point, so it stands 14 points high
        // and stays sharp on dense screens. A picture of 112 by 56 pixels becomes 56 by 28 and
        // takes up 28 by 14 points.
        const QImage scaled = image->scaledToHeight(14 * 2, Qt::SmoothTransformation);
        QPixmap pixmap = QPixmap::fromImage(scaled);
        pixmap.setDevicePixelRatio(2.0);
        m_previewImage->setPixmap(pixmap);
        m_previewImage->setVisible(true);
    } else {
        // Hiding the empty label also drops its spacing, so the text starts at the left edge of
        // the row.
        m_previewImage->clear();
        m_previewImage->setVisible(false);
    }
}

void YouTab::choose(LogoTarget target)
{
    // Does nothing when no chooser was supplied, or while one is open for either well, so a second
    // request can't open another on top.
    if (m_choosing || !m_chooseImage)
        return;
    m_choosing = target;
    const std::optional<QString> picked = m_chooseImage(
        this, target == LogoTarget::logo ? QStringLiteral("Choose your logo") : QStringLiteral("Choose your small mark"));
    // Cleared as soon as the chooser returns, so neither a cancelled choice nor a copy still being
    // written blocks the next one.
    m_choosing.reset();
    // A cancelled choice leaves the profile alone, and importFinished is not emitted because no
    // import began.
    if (!picked || picked->isEmpty())
        return;
    // The copy is written on a worker; the reference is stored into the profile as it stands
    // when the copy is done, so edits made meanwhile are kept.
    m_tasks.run([path = *picked](std::stop_token) { return BrandAssetStore::importAsset(path); }, this,
                [this, target](std::expected<FileRef, FileError> copied) {
                    if (copied) {
                        edit([&](UserProfile& p) {
                            (target == LogoTarget::logo ? p.logoRef : p.markRef) = *copied;
                        });
                    }
                    // Emitted whether or not the copy succeeded, so it says that the import has
                    // ended and no more. After a failure the profile keeps its earlier reference.
                    emit importFinished();
                });
}
