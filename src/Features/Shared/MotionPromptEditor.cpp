/*
 * Lets the user write the camera part of one still's motion prompt and shows the locked part and
 * the joined prompt with it. The dialog keeps only the ids of the listing and the still and looks
 * the still up in the store at each use, so it follows changes made elsewhere. Showing it loads
 * the camera text once; typing, or a change to its own listing, runs refresh, which rebuilds both
 * blocks and the state of Save. Saving and resetting write to the listing and close the dialog,
 * while Cancel writes nothing.
 */
#include "Features/Shared/MotionPromptEditor.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Shared/EditorGlyph.h"
#include "Features/Shared/FitWidth.h"
#include "Features/Shared/TextTone.h"
#include "Platform/Fonts.h"
#include "Services/Library/ListingEdits.h"
#include "Services/VideoGenerator/MotionPromptBuilder.h"
#include "Store/ProjectStore.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kCornerRadius = 6;

QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QFont monospaced(int pixels)
{
    return Fonts::system(pixels, QFont::Normal, Fonts::Design::monospaced);
}

QString rgba(QColor color, double opacity)
{
    // The opacity multiplies the colour's own alpha instead of replacing it: an alpha of 0.5 at
    // opacity 0.4 is written as 0.200.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF() * opacity, 0, 'f', 3);
}

// Text from the still or the user is shown as it is, never read as markup.
QLabel* plainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel* block(QWidget* parent, const QString& name, const QString& background, const QColor& text)
{
    QLabel* label = plainLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label->setFont(monospaced(10));
    // The name doubles as the selector of the style rule, so it must be a plain identifier, and
    // the padding and colours stay with this label.
    label->setStyleSheet(QStringLiteral("QLabel#%1 { padding: 8px; border-radius: %2px; background: %3; color: %4; }")
                             .arg(name)
                             .arg(kCornerRadius)
                             .arg(background, rgba(text, 1)));
    return label;
}

}  // namespace

MotionPromptEditor::MotionPromptEditor(ProjectStore& store, const QUuid& listingID, const QUuid& photoID,
                                       QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_listingID(listingID)
    , m_photoID(photoID)
    , m_camera(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Edit AI Prompt"));
    setAccessibleName(QStringLiteral("Edit AI Prompt"));
    setWindowModality(Qt::WindowModal);
    setFixedSize(kWidth, kHeight);

    const QColor text = palette().color(QPalette::WindowText);
    const QColor quaternary = TextTone::of(this, 0.18);

    m_camera->setObjectName(QStringLiteral("cameraText"));
    m_camera->setAccessibleName(QStringLiteral("Your camera move"));
    m_camera->setFont(monospaced(12));
    m_camera->setFixedHeight(70);
    // Tab moves on to the next control instead of typing a tab into the prompt.
    m_camera->setTabChangesFocus(true);
    m_camera->setStyleSheet(QStringLiteral("QPlainTextEdit#cameraText { border: 1px solid %1; border-radius: %2px; }")
                                .arg(rgba(quaternary, 1))
                                .arg(kCornerRadius));
    m_locked = block(this, QStringLiteral("lockedBase"), rgba(quaternary, 0.4), TextTone::of(this, TextTone::secondary));
    m_locked->setAccessibleName(QStringLiteral("Always applied"));
    m_preview = block(this, QStringLiteral("finalPrompt"), rgba(AppStyle::accent(), 0.08), text);
    m_preview->setAccessibleName(QStringLiteral("Final prompt sent to the AI"));

    // Made without a parent, since the scroll area takes ownership of it in setWidget.
    auto* blocks = new QWidget;
    auto* blockLayout = new QVBoxLayout(blocks);
    blockLayout->setContentsMargins(14, 14, 14, 14);
    blockLayout->setSpacing(14);
    blockLayout->addWidget(section(QStringLiteral("YOUR CAMERA MOVE — EDITABLE"),
                                   QStringLiteral("Describe the camera move you want. This is the only part you "
                                                  "control; keep it about the CAMERA, not the scene."),
                                   m_camera));
    blockLayout->addWidget(section(QStringLiteral("ALWAYS APPLIED — LOCKED"),
                                   QStringLiteral("Quintara always appends this. It's what keeps the AI from inventing "
                                                  "cars, fans, or people and from warping your walls. It can't be "
                                                  "edited."),
                                   m_locked));
    blockLayout->addWidget(section(QStringLiteral("FINAL PROMPT SENT TO THE AI"), QString(), m_preview));
    blockLayout->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // With the bar always shown, the width left to the wrapped text does not jump when the prompt
    // grows past the visible height.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(blocks);
    FitWidth::hold(scroll);

    auto divider = [this] {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        return line;
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header());
    layout->addWidget(divider());
    // The scroll area alone stretches: the dialog's size is fixed, so a long prompt scrolls while
    // the header and the buttons stay in view.
    layout->addWidget(scroll, 1);
    layout->addWidget(divider());
    layout->addWidget(footer());

    // Connected only now that footer has made the Save button, because refresh writes to it as
    // well as to both blocks.
    connect(m_camera, &QPlainTextEdit::textChanged, this, &MotionPromptEditor::refresh);
    // The locked block follows the still's living elements; the camera text stays as typed.
    // Only the still's own listing concerns the prompt.
    const auto ifOwn = [this](const QUuid& id) {
        if (id == m_listingID)
            refresh();
    };
    connect(&m_store, &ProjectStore::listingChanged, this, ifOwn);
    connect(&m_store, &ProjectStore::listingInserted, this, ifOwn);
    connect(&m_store, &ProjectStore::listingRemoved, this, ifOwn);
    // The camera field is still empty here, so the preview shows the locked part alone and Save is
    // disabled until showEvent loads the text.
    refresh();
}

QWidget* MotionPromptEditor::header()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* icon = new QLabel(row);
    icon->setPixmap(EditorGlyph::icon(QStringLiteral("wand.and.stars"), AppStyle::accent()).pixmap(16, 16));
    icon->setAccessibleName(QStringLiteral("AI prompt"));
    auto* title = plainLabel(row);
    title->setWordWrap(false);
    title->setText(QStringLiteral("Edit AI Prompt"));
    title->setFont(sized(font(), 13, QFont::DemiBold));
    auto* provider = plainLabel(row);
    provider->setWordWrap(false);
    provider->setText(QStringLiteral("Kling"));
    provider->setFont(sized(font(), 10));
    TextTone::set(provider, TextTone::of(this, TextTone::secondary));
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addStretch(1);
    layout->addWidget(provider);
    return row;
}

QWidget* MotionPromptEditor::footer()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    m_reset = new QPushButton(QStringLiteral("Reset to automatic"), row);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), row);
    m_save = new QPushButton(QStringLiteral("Save"), row);
    // Return presses Save. Buttons in a dialog are auto-default unless told otherwise, so the
    // other two give that up and cannot take the role when they get the focus. In the camera field
    // Return still starts a new line.
    m_save->setDefault(true);
    m_reset->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_reset, &QPushButton::clicked, this, &MotionPromptEditor::resetToAuto);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &MotionPromptEditor::save);
    layout->addWidget(m_reset);
    layout->addStretch(1);
    layout->addWidget(m_cancel);
    layout->addWidget(m_save);
    return row;
}

// Stacks the title, the content and the note. Adding the content to this layout moves it from its
// earlier parent into the box, and an empty note gets no label, so it leaves no gap.
QWidget* MotionPromptEditor::section(const QString& title, const QString& note, QWidget* content)
{
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    QLabel* heading = plainLabel(box);
    heading->setText(title);
    heading->setFont(sized(font(), 10, QFont::Bold));
    TextTone::set(heading, TextTone::of(this, TextTone::tertiary));
    layout->addWidget(heading);
    layout->addWidget(content);
    if (!note.isEmpty()) {
        QLabel* noteLabel = plainLabel(box);
        noteLabel->setText(note);
        noteLabel->setFont(sized(font(), 10));
        TextTone::set(noteLabel, TextTone::of(this, TextTone::secondary));
        layout->addWidget(noteLabel);
    }
    return box;
}

// Gives a copy, so the caller holds nothing that a later change in the store could invalidate. It
// is empty once the listing or the still is gone, which callers must expect while the dialog is
// open.
std::optional<ProjectPhoto> MotionPromptEditor::photo() const
{
    const Project* listing = ListingEdits::find(m_store.projects(), m_listingID);
    if (!listing)
        return std::nullopt;
    const auto found = std::ranges::find(listing->photos, m_photoID, &ProjectPhoto::id);
    if (found == listing->photos.cend())
        return std::nullopt;
    return *found;
}

// A still that is gone counts as one without living elements, so refresh can go on without a case
// of its own.
QList<LivingElement> MotionPromptEditor::livingElements() const
{
    const auto still = photo();
    return still ? still->livingElements : QList<LivingElement>();
}

// The preview, the state of Save and the saved text all use this form, so they agree: spaces or
// line breaks alone count as empty, while those between words stay.
QString MotionPromptEditor::trimmedCameraText() const
{
    return m_camera->toPlainText().trimmed();
}

QString MotionPromptEditor::fullPreview() const
{
    const QString base = MotionPromptBuilder::safeBase(livingElements());
    const QString camera = trimmedCameraText();
    // The camera text comes first, joined by one space: "Slow push in" gives "Slow push in " and
    // then the base. Without camera text the base stands alone, with no space before it.
    return camera.isEmpty() ? base : camera + u' ' + base;
}

// This can run more than once in the dialog's life; the guard in loadInitial keeps a later show
// from replacing what was typed.
void MotionPromptEditor::showEvent(QShowEvent* event)
{
    loadInitial();
    QDialog::showEvent(event);
}

void MotionPromptEditor::loadInitial()
{
    if (m_loaded)
        return;
    const auto still = photo();
    if (!still)
        return;
    // Set only once the still was found, so a show that finds none leaves the next one free to try
    // again.
    m_loaded = true;
    // A custom style whose text is absent or empty takes the other branch, as the remaining styles
    // do, and starts from the builder's clause.
    if (still->motionStyle == MotionStyle::custom && still->customMotionPrompt && !still->customMotionPrompt->isEmpty())
        m_camera->setPlainText(*still->customMotionPrompt);
    else
        m_camera->setPlainText(MotionPromptBuilder::cameraClause(still->motionStyle, still->customMotionPrompt,
                                                                 QFileInfo(still->path).fileName()));
    refresh();
}

// Must not write to the camera field: its textChanged signal leads back here, and a change in the
// store would then overwrite what the user is typing.
void MotionPromptEditor::refresh()
{
    m_locked->setText(MotionPromptBuilder::safeBase(livingElements()));
    m_preview->setText(fullPreview());
    m_save->setEnabled(!trimmedCameraText().isEmpty());
}

// Finds the still again inside the listing being edited, because photo gives a copy and a change
// to that would be lost. If the still is not there, the change is not called.
void MotionPromptEditor::changeStill(const std::function<void(ProjectPhoto&)>& change)
{
    ListingEdits::change(m_store, m_listingID, [&](Project& listing) {
        const auto found = std::ranges::find(listing.photos, m_photoID, &ProjectPhoto::id);
        if (found != listing.photos.end())
            change(*found);
    });
}

void MotionPromptEditor::save()
{
    // Read once, before either edit, so a refresh between the two cannot alter what is saved. If
    // the still went meanwhile, nothing is written and the dialog stays open with the typed text.
    const QString camera = trimmedCameraText();
    if (camera.isEmpty() || !photo())
        return;
    // The style and the text are two separate edits of the listing.
    changeStill([](ProjectPhoto& still) { still.motionStyle = MotionStyle::custom; });
    changeStill([&](ProjectPhoto& still) { still.customMotionPrompt = camera; });
    accept();
}

// Drops the typed text along with the stored one, without asking.
void MotionPromptEditor::resetToAuto()
{
    if (!photo())
        return;
    changeStill([](ProjectPhoto& still) { still.motionStyle = MotionStyle::auto_; });
    // The text is removed, not set to an empty string; loadInitial treats the two alike.
    changeStill([](ProjectPhoto& still) { still.customMotionPrompt.reset(); });
    accept();
}
