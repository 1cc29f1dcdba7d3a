/*
 * Shows the chat with its header and composer, and turns clicks and typed lines into calls on the
 * chat model. When the model signals a change, refresh rebuilds the conversation from the model's
 * messages, interview and error instead of patching it. Header and composer are built once and
 * then only updated, so a draft survives a rebuild. The bottom area is a stack with the composer
 * as its first page and, while the interview has a proposed profile, a confirmation block shown
 * over it.
 */
#include "Features/AgentVeyla/AgentVeylaChatView.h"

#include "Features/AgentVeyla/AgentVeylaGlyph.h"
#include "Features/AgentVeyla/AgentVeylaPanel.h"
#include "Features/AgentVeyla/ComposerEdit.h"
#include "Features/AgentVeyla/PanelLabels.h"
#include "Features/Shared/ActivitySpinner.h"
#include "Features/Shared/FaintDivider.h"
#include "Features/Shared/SignalColors.h"
#include "Features/Shared/TextTone.h"
#include "Features/Shell/AppStyle.h"
#include "Models/Listing/Project.h"
#include "Services/Assistant/AgentVeylaChatModel.h"
#include "Services/Assistant/AgentVeylaKB.h"
#include "Services/Assistant/KeyPresence.h"
#include "Services/VoiceGenerator/VoiceOption.h"
#include "Store/ProjectStore.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Ties a service's name, as the chat context lists it, to the provider whose key is looked up.
struct ProviderRow {
    QString name;
    KeychainStore::Provider provider;
};

// The order of the rows is the order of the names in the context. The list is built on first use
// and lives on, so the returned reference stays valid.
const QList<ProviderRow>& providerTable()
{
    static const QList<ProviderRow> rows{
        {QStringLiteral("Claude"), KeychainStore::Provider::anthropic},
        {QStringLiteral("Kling (fal.ai)"), KeychainStore::Provider::fal},
        {QStringLiteral("ElevenLabs"), KeychainStore::Provider::elevenLabs},
    };
    return rows;
}

// Writes a colour for a style sheet. alpha runs from 0 to 1 and replaces the colour's own: red
// 255, green 128, blue 0 with 0.12 gives rgba(255,128,0,0.12).
QString rgba(QColor color, double alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}

// Strips spaces and tabs from both ends but leaves line breaks, unlike QString::trimmed. A space,
// "hi", a line break and a space come back as "hi" and the line break.
QString trimmedOfBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text.at(from) == u' ' || text.at(from) == u'\t'))
        ++from;
    // For text that is all blanks the first loop has already brought from up to to, so this one
    // does not run and the result is empty.
    while (to > from && (text.at(to - 1) == u' ' || text.at(to - 1) == u'\t'))
        --to;
    return text.mid(from, to - from);
}

QWidget* confirmRow(const QString& label, const QString& value)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    QLabel* name = PanelLabels::make(label, -1, false, TextTone::secondary);
    // Each row has a layout of its own, so only a fixed width makes the values line up below one
    // another.
    name->setFixedWidth(60);
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addWidget(PanelLabels::make(value, -1, false, 1.0, true), 1);
    return row;
}

}  // namespace

AgentVeylaChatView::AgentVeylaChatView(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_in(std::move(inputs))
{
    setObjectName(QStringLiteral("agentVeylaChat"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(faintDivider(this));
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("agentVeylaConversation"));
    // The content takes the width of the viewport, so long text has to wrap; there is no
    // horizontal bar to reach anything wider.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(faintDivider(this));
    m_bottom = new QStackedWidget;
    // Added first, which makes the composer index 0; refresh relies on that to bring it back.
    m_bottom->addWidget(makeComposer());
    layout->addWidget(m_bottom);

    connect(&m_in.chat, &AgentVeylaChatModel::changed, this, &AgentVeylaChatView::refresh);
    connect(&m_in.presence, &KeyPresence::changed, this, &AgentVeylaChatView::refreshHeader);
    // Of what is drawn, only the intro depends on the stored profile, through its card title and
    // prompts. It shows only while there are no messages, so otherwise a rebuild would change
    // nothing.
    connect(&m_in.store, &ProjectStore::userProfileChanged, this, [this] {
        if (m_in.chat.messages().isEmpty())
            refresh();
    });
    // Has to follow makeHeader and makeComposer, because refresh writes to the buttons and the
    // field they create. It also gives the scroll area its first content.
    refresh();
    // Giving focus to the view puts the cursor in the message field.
    setFocusProxy(m_composer);
}

// Builds the parts of the header once. Their changing state, such as the voice icon, the check
// marks and what is visible, is left to refreshHeader.
QWidget* AgentVeylaChatView::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    auto* mark = new QLabel;
    mark->setPixmap(AgentVeylaGlyph::icon(QStringLiteral("sparkles"), AppStyle::accent()).pixmap(16, 16));
    row->addWidget(mark);
    row->addWidget(PanelLabels::make(QStringLiteral("Agent Veyla"), 1, true));
    row->addStretch(1);

    m_voice = new QToolButton;
    m_voice->setObjectName(QStringLiteral("agentVeylaVoice"));
    m_voice->setAutoRaise(true);
    m_voice->setPopupMode(QToolButton::InstantPopup);
    // Hides the small arrow that a tool button with a menu would otherwise draw.
    m_voice->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* menu = new QMenu(m_voice);
    QAction* speak = menu->addAction(QStringLiteral("Speak replies aloud"));
    // refreshHeader finds this action by its object name, so the two strings must stay the same.
    speak->setObjectName(QStringLiteral("speakReplies"));
    speak->setCheckable(true);
    connect(speak, &QAction::toggled, this, [this](bool on) {
        // Passes on only a real change, so a check mark that merely catches up with the model is
        // not sent back to it.
        if (on != m_in.chat.voiceEnabled())
            m_in.chat.setVoiceEnabled(on);
    });
    QMenu* voices = menu->addMenu(QStringLiteral("Voice"));
    // An action group is exclusive by default: ticking one voice unticks the one before.
    auto* group = new QActionGroup(voices);
    for (const VoiceOption& option : VoiceOption::presets()) {
        QAction* choice = voices->addAction(option.name);
        choice->setCheckable(true);
        // refreshHeader compares this id with the model's to decide which voice is ticked.
        choice->setData(option.id);
        group->addAction(choice);
        // triggered fires when the user picks a voice but not on setChecked, so refreshHeader can
        // tick one without calling the model. The id is copied, as the lambda outlives the loop.
        connect(choice, &QAction::triggered, this, [this, id = option.id] { m_in.chat.setVoiceID(id); });
    }
    m_voice->setMenu(menu);
    row->addWidget(m_voice);

    m_new = new QPushButton(AgentVeylaGlyph::icon(QStringLiteral("square.and.pencil"), palette().color(QPalette::ButtonText)),
                            QStringLiteral("New"));
    m_new->setObjectName(QStringLiteral("agentVeylaNew"));
    connect(m_new, &QPushButton::clicked, this, [this] { m_in.chat.startOver(); });
    row->addWidget(m_new);
    return header;
}

QWidget* AgentVeylaChatView::makeComposer()
{
    auto* composer = new QWidget;
    auto* row = new QHBoxLayout(composer);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    m_composer = new ComposerEdit;
    m_composer->setObjectName(QStringLiteral("agentVeylaComposer"));
    m_composer->setAccessibleName(QStringLiteral("Message"));
    row->addWidget(m_composer, 1);
    m_send = new QToolButton;
    m_send->setObjectName(QStringLiteral("agentVeylaSend"));
    m_send->setAutoRaise(true);
    m_send->setIcon(AgentVeylaGlyph::icon(QStringLiteral("arrow.up.circle.fill"), AppStyle::accent(), 22));
    m_send->setIconSize(QSize(22, 22));
    m_send->setAccessibleName(QStringLiteral("Send message"));
    m_send->setToolTip(QStringLiteral("Send message"));
    // Needs no test for a pending reply, unlike the field's submit below: refreshSendButton
    // disables the button meanwhile.
    connect(m_send, &QToolButton::clicked, this, [this] { sendDraft(m_composer->toPlainText()); });
    connect(m_composer, &ComposerEdit::submitted, this, [this] {
        // While a reply is pending the line would be dropped: it stays in the field instead.
        if (!m_in.chat.isThinking())
            sendDraft(m_composer->toPlainText());
    });
    // The button depends on whether there is text to send, so it is worked out again at each edit.
    connect(m_composer, &QPlainTextEdit::textChanged, this, &AgentVeylaChatView::refreshSendButton);
    row->addWidget(m_send, 0, Qt::AlignBottom);
    return composer;
}

// Built anew at each refresh while the conversation is empty, so the card title and the prompts
// follow the current profile.
QWidget* AgentVeylaChatView::makeIntro()
{
    auto* intro = new QWidget;
    intro->setObjectName(QStringLiteral("agentVeylaIntro"));
    auto* column = new QVBoxLayout(intro);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(PanelLabels::make(QStringLiteral("Hello — ask me anything about Quintara, or what to do next. I'll "
                                                       "keep it short and go deeper if you want."),
                                        0, false, TextTone::secondary, true));

    const QString title = m_in.store.userProfile().isEmpty() ? QStringLiteral("Let me get you set up")
                                                             : QStringLiteral("Update your setup");
    auto* card = new QPushButton;
    card->setObjectName(QStringLiteral("agentVeylaSetupCard"));
    card->setAutoDefault(true);
    card->setAccessibleName(title);
    card->setCursor(Qt::PointingHandCursor);
    // The rule names the card's own id, so the background does not spread to the labels inside it.
    card->setStyleSheet(QStringLiteral("#agentVeylaSetupCard { background: %1; border: none; border-radius: 8px; text-align: left; }")
                            .arg(rgba(AppStyle::accent(), 0.12)));
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(8, 8, 8, 8);
    auto* person = new QLabel;
    person->setPixmap(AgentVeylaGlyph::icon(QStringLiteral("person.crop.circle.badge.checkmark"), AppStyle::accent(), 18)
                          .pixmap(18, 18));
    cardRow->addWidget(person);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel* heading = PanelLabels::make(title, 0);
    QFont medium = heading->font();
    medium.setWeight(QFont::Medium);
    heading->setFont(medium);
    texts->addWidget(heading);
    texts->addWidget(PanelLabels::make(QStringLiteral("A few quick questions — I'll fill in your profile."), -2, false,
                                       TextTone::secondary, true));
    cardRow->addLayout(texts, 1);
    // A push button works out its size from its own text and icon and ignores a layout placed in
    // it. Without this minimum the card would be too low for its two lines.
    card->setMinimumHeight(cardRow->sizeHint().height());
    connect(card, &QPushButton::clicked, this, [this] { m_in.chat.startInterview(); });
    column->addWidget(card);

    column->addWidget(PanelLabels::make(QStringLiteral("OR TRY ASKING"), -2, true, TextTone::tertiary));
    for (const QString& prompt : starterPrompts()) {
        auto* button = new QPushButton;
        button->setAutoDefault(true);  // Return sends the focused prompt, as Space does
        button->setAccessibleName(prompt);
        button->setCursor(Qt::PointingHandCursor);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 0; }"));
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(0, 2, 0, 2);
        row->addWidget(PanelLabels::make(prompt, 0, false, 1.0, true), 1);
        auto* arrow = new QLabel;
        arrow->setPixmap(AgentVeylaGlyph::icon(QStringLiteral("arrow.up.circle"), AppStyle::accent()).pixmap(16, 16));
        row->addWidget(arrow);
        // As with the card, the height has to come from the inner layout, since the button itself
        // has no text.
        button->setMinimumHeight(row->sizeHint().height());
        // A starter prompt takes the same way as a typed line, so it also clears whatever draft is
        // in the field.
        connect(button, &QPushButton::clicked, this, [this, prompt] { sendDraft(prompt); });
        column->addWidget(button);
    }
    return intro;
}

// Builds one message row: the user's messages sit at the right in the accent colour, the agent's
// at the left in a faint text colour.
QWidget* AgentVeylaChatView::bubble(const QString& text, bool fromUser)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel* label = PanelLabels::make(text, 0, false, 1.0, true);
    label->setObjectName(fromUser ? QStringLiteral("userBubble") : QStringLiteral("agentBubble"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setContentsMargins(10, 7, 10, 7);
    // The selector uses the label's object name, so the name has to be set before this line.
    label->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }")
                             .arg(label->objectName(), fromUser ? rgba(AppStyle::accent(), 0.18)
                                                                : rgba(palette().color(QPalette::WindowText), 0.08)));
    // A wrapping label asks for little width: the bubble hugs its text up to the room there is.
    int natural = 0;
    // Measures the longest line by itself: for "Hi" followed by "there you" on a new line, the
    // width of "there you" counts.
    for (const QString& textLine : text.split(QLatin1Char('\n')))
        natural = std::max(natural, label->fontMetrics().horizontalAdvance(textLine));
    // The 2 * 12 matches the side margins of the conversation column in refresh, and the 32 the
    // spacing kept free beside a bubble below. Change them together. A panel 380 wide would leave
    // 380 - 24 - 32 - 16 = 308.
    const int room = AgentVeylaPanel::fixedSize.width() - 2 * 12 - 32 - 16;
    label->setMinimumWidth(std::min(natural + 20 + 2, room));
    label->setMaximumWidth(room);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    if (fromUser) {
        // The fixed space stays free even beside the widest bubble, so the side it leans to still
        // tells who wrote it.
        layout->addSpacing(32);
        layout->addStretch(1);
        layout->addWidget(label, 0, Qt::AlignRight);
    } else {
        layout->addWidget(label, 0, Qt::AlignLeft);
        layout->addStretch(1);
        layout->addSpacing(32);
    }
    return row;
}

// Shows the profile the interview arrived at, for the user to accept or decline. Neither button
// removes the block; refresh does that once the interview no longer holds a proposal.
QWidget* AgentVeylaChatView::makeConfirmation(const UserProfile& proposed)
{
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("agentVeylaConfirmation"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    column->addWidget(PanelLabels::make(QStringLiteral("HERE'S WHAT I GOT"), -2, true, TextTone::tertiary));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(3);
    QStringList contact;
    // Only the filled values are joined, so an email and a phone without a website give two parts
    // and one separator.
    for (const QString& value : {proposed.email, proposed.phone, proposed.website})
        if (!value.isEmpty())
            contact.append(value);
    // An empty value means the row is left out by the loop below. An unspecified role is therefore
    // turned into an empty string instead of its description.
    const QList<std::pair<QString, QString>> lines{
        {QStringLiteral("Name"), proposed.displayName()},
        {QStringLiteral("Role"), proposed.role == UserRole::unspecified ? QString() : proposed.roleDescription()},
        {QStringLiteral("Business"), proposed.businessName},
        {QStringLiteral("Contact"), contact.join(QStringLiteral(" · "))},
        {QStringLiteral("Voice"), proposed.voice.summary},
    };
    for (const auto& [label, value] : lines)
        if (!value.isEmpty())
            rows->addWidget(confirmRow(label, value));
    column->addLayout(rows);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Save to profile"));
    save->setObjectName(QStringLiteral("agentVeylaSaveProfile"));
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, [this] { m_in.chat.saveInterview(m_in.store); });
    auto* decline = new QPushButton(QStringLiteral("Not now"));
    decline->setObjectName(QStringLiteral("agentVeylaNotNow"));
    connect(decline, &QPushButton::clicked, this, [this] { m_in.chat.declineInterview(); });
    buttons->addWidget(save);
    buttons->addWidget(decline);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return block;
}

QStringList AgentVeylaChatView::starterPrompts() const
{
    QStringList prompts;
    // Takes at most four topics; mid copes with a shorter list. A topic titled "Export a Video"
    // becomes "How do I: export a video?".
    for (const HelpTopic& topic : AgentVeylaKB::recommended(m_in.store.userProfile()).mid(0, 4))
        prompts.append(QStringLiteral("How do I: ") + topic.title.toLower() + QStringLiteral("?"));
    return prompts;
}

// Puts a project into words for the chat context. "Oak House" with three stills and one clip gives
// "Oak House (3 photos + 1 video)"; with no media it is just the name.
QString AgentVeylaChatView::listingDescription(const Project& project)
{
    qsizetype stills = 0;
    qsizetype clips = 0;
    // The conditional picks one of the two counters itself, so the += 1 raises that one. Whatever
    // is not a still counts as a clip.
    for (const ProjectPhoto& photo : project.photos)
        (photo.kind == MediaKind::still ? stills : clips) += 1;
    QStringList parts;
    if (stills > 0)
        parts.append(QString::number(stills) + (stills == 1 ? QStringLiteral(" photo") : QStringLiteral(" photos")));
    if (clips > 0)
        parts.append(QString::number(clips) + (clips == 1 ? QStringLiteral(" video") : QStringLiteral(" videos")));
    if (parts.isEmpty())
        return project.name;
    return project.name + QStringLiteral(" (") + parts.join(QStringLiteral(" + ")) + QStringLiteral(")");
}

// Collected afresh for each message sent, so the model is told of the keys, profile and listing as
// they are at that moment.
AgentVeylaChat::Context AgentVeylaChatView::makeContext() const
{
    AgentVeylaChat::Context context;
    // Puts each provider in exactly one of the two lists, depending on whether its key is present.
    for (const ProviderRow& row : providerTable())
        (m_in.presence.has(row.provider) ? context.connected : context.notConnected).append(row.name);
    context.profile = m_in.store.userProfile();
    // The listing function may be unset or may return null; in both cases openListing stays empty.
    if (const Project* project = m_in.listing ? m_in.listing() : nullptr)
        context.openListing = listingDescription(*project);
    return context;
}

// The one way out for typed lines and starter prompts. Text that is only white space is dropped
// and leaves the field as it was.
void AgentVeylaChatView::sendDraft(const QString& text)
{
    const QString line = text.trimmed();
    if (line.isEmpty())
        return;
    // Cleared before the model is called: if the model reports a failure during the call, refresh
    // puts the question back only into an empty field. line is a copy and is not affected.
    m_composer->clear();
    const Project* project = m_in.listing ? m_in.listing() : nullptr;
    // The model gets the id and name by value, so it need not keep a pointer to a project that may
    // be closed before the reply arrives.
    const std::optional<QUuid> id = project ? std::optional<QUuid>(project->id) : std::nullopt;
    const std::optional<QString> name = project ? std::optional<QString>(project->name) : std::nullopt;
    // While the interview waits for an answer, the line belongs to it and goes without the chat
    // context; otherwise it is an ordinary question.
    if (m_in.chat.awaitingInterviewAnswer())
        m_in.chat.answerInterview(line, m_in.store.userProfile(), id, name, m_in.ledger);
    else
        m_in.chat.send(line, makeContext(), id, name, m_in.ledger);
    // A click on the send button or a prompt may have moved the focus away, so it returns to the
    // field for the next line.
    m_composer->setFocus();
}

void AgentVeylaChatView::refreshHeader()
{
    const bool speaking = m_in.chat.voiceEnabled();
    // Without an ElevenLabs key the voice button and its whole menu are hidden.
    m_voice->setVisible(m_in.presence.has(KeychainStore::Provider::elevenLabs));
    m_voice->setIcon(AgentVeylaGlyph::icon(speaking ? QStringLiteral("speaker.wave.2.fill") : QStringLiteral("speaker.slash.fill"),
                                           palette().color(QPalette::ButtonText)));
    const QString tip = speaking ? QStringLiteral("Spoken replies are on") : QStringLiteral("Spoken replies are off");
    m_voice->setToolTip(tip);
    m_voice->setAccessibleName(tip);
    for (QAction* action : m_voice->menu()->actions()) {
        if (action->objectName() == u"speakReplies") {
            // setChecked would emit toggled, whose handler talks to the model; the blocker keeps
            // this a change of display only.
            const QSignalBlocker quiet(action);
            action->setChecked(speaking);
        } else if (QMenu* voices = action->menu()) {
            // No blocker is needed here, since the voices listen to triggered, which setChecked
            // does not emit.
            for (QAction* choice : voices->actions())
                choice->setChecked(choice->data().toString() == m_in.chat.voiceID());
        }
    }
    // An empty conversation has nothing to start over from.
    m_new->setVisible(!m_in.chat.messages().isEmpty());
}

void AgentVeylaChatView::refreshSendButton()
{
    m_send->setEnabled(!trimmedOfBlanks(m_composer->toPlainText()).isEmpty() && !m_in.chat.isThinking());
}

// Brings the view in line with the model in this order: the failed question, what speech is
// charged to, the header, the conversation, the bottom page and the send button. It may run from a
// click on a widget it replaces, so old widgets are deleted later and not at once.
void AgentVeylaChatView::refresh()
{
    const AgentVeylaChatModel& chat = m_in.chat;
    // A question whose answer failed comes back to the field, unless something new was typed there.
    const std::optional<QString> failed = chat.failedQuestion();
    // The comparison with m_restoredQuestion makes this happen once per failure. If the user
    // deletes the restored question, the next refresh finds the same value and does not bring it
    // back.
    if (failed && failed != m_restoredQuestion && m_composer->toPlainText().trimmed().isEmpty()) {
        m_composer->setPlainText(*failed);
        m_composer->moveCursor(QTextCursor::End);
    }
    // Recorded even when the field was not empty. Once the model has no failed question this
    // becomes empty too, so the same question can be restored if it fails again.
    m_restoredQuestion = failed;
    // Spoken replies are charged to what is open where the conversation shows.
    m_in.chat.setSpeakLedger(m_in.ledger);
    const Project* project = m_in.listing ? m_in.listing() : nullptr;
    // With no open listing both values are passed as empty, which replaces those of a listing
    // shown earlier.
    m_in.chat.setSpeakListing(project ? std::optional<QUuid>(project->id) : std::nullopt,
                              project ? std::optional<QString>(project->name) : std::nullopt);
    refreshHeader();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    if (chat.messages().isEmpty())
        column->addWidget(makeIntro());
    for (const AgentVeylaChatModel::Msg& msg : chat.messages())
        column->addWidget(bubble(msg.text, msg.role == AgentVeylaChatModel::Msg::Role::user));
    // extracting belongs to the interview and is separate from isThinking, so the waiting row
    // below has to ask for both.
    const bool extracting = chat.interview() && chat.interview()->extracting;
    if (chat.isThinking() || extracting) {
        auto* thinking = new QWidget;
        thinking->setObjectName(QStringLiteral("thinking"));
        auto* row = new QHBoxLayout(thinking);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new ActivitySpinner);
        row->addWidget(PanelLabels::make(extracting ? QStringLiteral("Putting your profile together…")
                                                    : QStringLiteral("Agent Veyla is thinking…"),
                                         -1, false, TextTone::secondary));
        row->addStretch(1);
        column->addWidget(thinking);
    }
    if (chat.error()) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("agentVeylaError"));
        PanelLabels::fill(line, rgba(SignalColors::orange(), 0.1), 8);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(6);
        auto* warning = new QLabel;
        warning->setPixmap(AgentVeylaGlyph::icon(QStringLiteral("exclamationmark.triangle"), SignalColors::orange(), 14).pixmap(14, 14));
        row->addWidget(warning, 0, Qt::AlignTop);
        QLabel* text = PanelLabels::make(*chat.error(), -1, false, 1.0, true);
        TextTone::set(text, SignalColors::orange());
        row->addWidget(text, 1);
        // Not every error has a question behind it; Retry appears only when there is one to send
        // again.
        if (const std::optional<QString> failed = chat.failedQuestion()) {
            auto* retry = new QPushButton(QStringLiteral("Retry"));
            retry->setObjectName(QStringLiteral("agentVeylaRetry"));
            connect(retry, &QPushButton::clicked, this, [this, question = *failed] {
                // The field may hold the copy that refresh restored. It is removed because retry
                // asks the question again, but text the user has edited no longer matches and
                // stays.
                if (m_composer->toPlainText().trimmed() == question)
                    m_composer->clear();
                m_in.chat.retry();
                m_composer->setFocus();
            });
            row->addWidget(retry, 0, Qt::AlignTop);
        }
        column->addWidget(line);
    }
    // Takes up the spare height, so a short conversation stays at the top instead of spreading
    // out.
    column->addStretch(1);
    // Read before the content is exchanged, since the bar's value can change when the old widget
    // is taken out.
    const int previousScroll = m_scroll->verticalScrollBar()->value();
    // The old conversation may hold the button whose click brought us here: it goes once that is over.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_scroll->setWidget(content);
    m_conversation = content;
    // New lines and the thinking row come into view at the bottom; any other change keeps the
    // place the user scrolled to.
    const bool grew = chat.messages().size() != m_shownMessages && !chat.messages().isEmpty();
    // An emptied conversation does not count as grown, so starting over does not ask for the
    // bottom.
    const bool toBottom = grew || chat.isThinking();
    // The new content is laid out only after control returns to the event loop; until then the
    // bar's maximum is out of date. A place beyond the new maximum is clamped by setValue. With
    // m_scroll as context, the call is dropped if the scroll area is gone by then.
    QTimer::singleShot(0, m_scroll, [scroll = m_scroll, toBottom, previousScroll] {
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(toBottom ? bar->maximum() : previousScroll);
    });
    // Updated only after grew was worked out: with 4 stored and 5 messages now, this refresh
    // scrolls down and the next one sees no growth.
    m_shownMessages = chat.messages().size();

    // The block is made anew even if a proposal is still there, so it shows the latest values and
    // the stack holds no more than one.
    if (m_confirmation) {
        m_bottom->removeWidget(m_confirmation);
        m_confirmation->hide();
        m_confirmation->setParent(nullptr);
        m_confirmation->deleteLater();
        // Reset at once, because the deletion comes later and the next refresh must not touch the
        // old block.
        m_confirmation = nullptr;
    }
    if (chat.interview() && chat.interview()->proposed) {
        m_confirmation = makeConfirmation(*chat.interview()->proposed);
        m_bottom->addWidget(m_confirmation);
        // The composer is only covered, not removed, so a draft in it is still there when the
        // block goes.
        m_bottom->setCurrentWidget(m_confirmation);
    } else {
        m_bottom->setCurrentIndex(0);
    }
    m_composer->setPlaceholderText(chat.awaitingInterviewAnswer() ? QStringLiteral("Type your answer…")
                                                                  : QStringLiteral("Ask Agent Veyla…"));
    // isThinking may have changed without an edit in the field, so the textChanged connection
    // alone would leave the button out of date.
    refreshSendButton();
}
