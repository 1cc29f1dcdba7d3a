/*
 * Shows the searchable help: a header with the search field, a nudge to connect Claude, and below
 * them either a list of topics or one opened topic. Two pieces of state decide what is seen, the
 * query and the selected topic. Handlers change one or both and then call refresh(), which builds
 * the content from scratch, swaps it in and sets which header buttons show. The query is a
 * reference to a string held elsewhere, so the text can outlast this view.
 */
#include "Features/AgentVeyla/AgentVeylaHelpView.h"

#include "Features/AgentVeyla/AgentVeylaGlyph.h"
#include "Features/AgentVeyla/PanelLabels.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/FaintDivider.h"
#include "Features/Shared/FitWidth.h"
#include "Features/Shared/SignalColors.h"
#include "Features/Shared/TextTone.h"
#include "Services/Assistant/AgentVeylaKB.h"
#include "Store/ProjectStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The button has no text, so `name` serves as both its tooltip and what a screen reader reads.
QToolButton* plainIconButton(const QIcon& icon, const QString& name)
{
    auto* button = new QToolButton;
    button->setIcon(icon);
    button->setAutoRaise(true);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The scroll area takes ownership of `content`, so deleting the returned area deletes the page
// inside it too.
QScrollArea* scrolling(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    FitWidth::hold(scroll);
    return scroll;
}

// One topic of the list: its title over its category, and a chevron.
QPushButton* topicRow(const HelpTopic& topic, const QWidget* toneOf)
{
    auto* row = new QPushButton;
    row->setFlat(true);
    row->setAutoDefault(true);  // Return opens the focused topic, as Space does
    row->setCursor(Qt::PointingHandCursor);
    row->setAccessibleName(topic.title);
    row->setAccessibleDescription(topic.category);
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; padding: 0; }"
                                      "QPushButton:hover { background: rgba(255,255,255,0.05); }"));
    // The row's labels sit in a layout inside the button, so the whole row, chevron included, acts
    // as one click target.
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 9, 12, 9);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(PanelLabels::make(topic.title, 0));
    texts->addWidget(PanelLabels::make(topic.category, -2, false, TextTone::secondary));
    layout->addLayout(texts, 1);
    auto* chevron = new QLabel;
    chevron->setPixmap(AgentVeylaGlyph::icon(QStringLiteral("chevron.right"), TextTone::of(toneOf, TextTone::tertiary), 10)
                           .pixmap(10, 10));
    layout->addWidget(chevron);
    // A button sizes itself by its own text, of which it has none: the layout's labels decide.
    row->setMinimumHeight(layout->sizeHint().height());
    return row;
}

}  // namespace

// `query` is bound by reference and written to as the user types, so the string must outlive this
// view.
AgentVeylaHelpView::AgentVeylaHelpView(QString& query, ProjectStore& store, std::function<void()> openSettings,
                                       QWidget* parent)
    : QWidget(parent)
    , m_query(query)
    , m_store(store)
{
    setObjectName(QStringLiteral("agentVeylaHelp"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(faintDivider(this));
    layout->addWidget(makeNudge(std::move(openSettings)));
    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_contentLayout, 1);
    // The recommended topics depend on the user profile, so the list is rebuilt when that changes.
    // An open topic is left alone, as its text does not depend on the profile and a rebuild would
    // lose the reader's scroll position.
    connect(&m_store, &ProjectStore::userProfileChanged, this, [this] {
        if (!m_selected)
            refresh();
    });
    // Has to come after makeHeader() and the creation of m_contentLayout, because refresh() uses
    // the header's buttons and adds the content to that layout.
    refresh();
    // Giving this view the focus puts the cursor in the search field.
    setFocusProxy(m_search);
}

QWidget* AgentVeylaHelpView::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    const QColor secondary = TextTone::of(this, TextTone::secondary);
    m_back = plainIconButton(AgentVeylaGlyph::icon(QStringLiteral("chevron.left"), secondary), QStringLiteral("Back to results"));
    connect(m_back, &QToolButton::clicked, this, [this] { select(std::nullopt); });
    row->addWidget(m_back);
    auto* mark = new QLabel;
    mark->setPixmap(AgentVeylaGlyph::icon(QStringLiteral("sparkles"), secondary).pixmap(16, 16));
    mark->setAccessibleName(QString());
    m_mark = mark;
    row->addWidget(mark);
    // Starts from the stored query, so a view built later opens with the earlier search still in
    // place.
    m_search = new QLineEdit(m_query);
    m_search->setObjectName(QStringLiteral("agentVeylaSearch"));
    m_search->setPlaceholderText(QStringLiteral("Ask Agent Veyla…"));
    m_search->setAccessibleName(QStringLiteral("Ask Agent Veyla"));
    m_search->setFrame(false);
    // Editing the text also closes an open topic. Without the reset, refresh() would go on showing
    // that topic and the new results would stay out of sight.
    EditedText::onChange(m_search, this, [this](const QString& text) {
        m_query = text;
        m_selected.reset();
        refresh();
    });
    row->addWidget(m_search, 1);
    m_clear = plainIconButton(AgentVeylaGlyph::icon(QStringLiteral("xmark.circle.fill"), TextTone::of(this, TextTone::tertiary)),
                              QStringLiteral("Clear search"));
    // Updates the query and the selection itself and then refreshes once. The focus moves last:
    // with the query empty, refresh() hides this very button, and the keyboard belongs in the
    // field for the next search.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_query.clear();
        EditedText::show(m_search, QString());
        m_selected.reset();
        refresh();
        m_search->setFocus();
    });
    row->addWidget(m_clear);
    return header;
}

QWidget* AgentVeylaHelpView::makeNudge(std::function<void()> openSettings)
{
    auto* nudge = new QWidget;
    nudge->setObjectName(QStringLiteral("agentVeylaNudge"));
    PanelLabels::fill(nudge, QStringLiteral("rgba(255,159,10,0.1)"), 0);
    auto* row = new QHBoxLayout(nudge);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    auto* bolt = new QLabel;
    bolt->setPixmap(AgentVeylaGlyph::icon(QStringLiteral("bolt.badge.automatic"), SignalColors::orange()).pixmap(16, 16));
    row->addWidget(bolt);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(PanelLabels::make(QStringLiteral("Agent Veyla is in basic mode"), -1, true));
    texts->addWidget(PanelLabels::make(QStringLiteral("Connect Claude to ask anything in your own words."), -2, false,
                                       TextTone::secondary, true));
    row->addLayout(texts, 1);
    auto* connectLink = new QPushButton(QStringLiteral("Connect"));
    connectLink->setObjectName(QStringLiteral("agentVeylaConnect"));
    connectLink->setCursor(Qt::PointingHandCursor);
    // The callback is moved into the connection, which then owns it. The check matters because
    // calling an empty std::function throws.
    connect(connectLink, &QPushButton::clicked, this, [openSettings = std::move(openSettings)] {
        if (openSettings)
            openSettings();
    });
    row->addWidget(connectLink);
    return nudge;
}

// Chooses the source of the list: the recommendations for the stored profile, or a search. The
// test trims the query, so one of just spaces counts as none, while a real search gets the text as
// typed.
QList<HelpTopic> AgentVeylaHelpView::results() const
{
    if (m_query.trimmed().isEmpty())
        return AgentVeylaKB::recommended(m_store.userProfile());
    return AgentVeylaKB::search(m_query);
}

// The one way to open a topic or, with nullopt, to return to the list. The query is untouched, so
// Back leads to the same search. The topic is taken by value, so m_selected holds its own copy,
// independent of the row that was clicked.
void AgentVeylaHelpView::select(std::optional<HelpTopic> topic)
{
    m_selected = std::move(topic);
    refresh();
}

// Builds the page for the current results() and hands it to refresh(), which places it. An empty
// result gives a plain centred message instead of a scroll area, with equal stretches above and
// below holding it in the middle.
QWidget* AgentVeylaHelpView::makeList()
{
    const QList<HelpTopic> topics = results();
    if (topics.isEmpty()) {
        auto* none = new QWidget;
        none->setObjectName(QStringLiteral("agentVeylaNoMatches"));
        auto* column = new QVBoxLayout(none);
        column->addStretch(1);
        auto* glass = new QLabel;
        glass->setPixmap(
            AgentVeylaGlyph::icon(QStringLiteral("magnifyingglass"), TextTone::of(this, TextTone::secondary), 28).pixmap(28, 28));
        glass->setAlignment(Qt::AlignCenter);
        column->addWidget(glass);
        QLabel* title = PanelLabels::make(QStringLiteral("No matches"), 3, true);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        QLabel* hint = PanelLabels::make(QStringLiteral("Try “API keys”, “branding”, “render”, or “costs”."), 0, false,
                                         TextTone::secondary, true);
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
        column->addStretch(1);
        return none;
    }
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("agentVeylaResults"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_query.isEmpty()) {
        QLabel* caption = PanelLabels::make(QStringLiteral("RECOMMENDED"), -2, true, TextTone::tertiary);
        caption->setObjectName(QStringLiteral("agentVeylaRecommended"));
        caption->setContentsMargins(12, 10, 12, 4);
        column->addWidget(caption);
    }
    for (const HelpTopic& topic : topics) {
        QPushButton* row = topicRow(topic, this);
        // Each row captures its own copy of the topic, since `topics` is local and gone by the
        // time of a click.
        connect(row, &QPushButton::clicked, this, [this, topic] { select(topic); });
        column->addWidget(row);
        QFrame* divider = faintDivider(this);
        divider->setContentsMargins(12, 0, 0, 0);
        column->addWidget(divider);
    }
    // Takes up the spare height, so a short list stays packed at the top instead of spreading its
    // rows.
    column->addStretch(1);
    QScrollArea* area = scrolling(list);
    area->setFocusPolicy(Qt::NoFocus);  // the keyboard goes from the search field to the topics
    return area;
}

// Builds the page of one topic: title, category in capitals, then one wrapping label per
// paragraph, with a stretch at the end that keeps short texts at the top.
QWidget* AgentVeylaHelpView::makeDetail(const HelpTopic& topic)
{
    auto* detail = new QWidget;
    detail->setObjectName(QStringLiteral("agentVeylaTopic"));
    auto* column = new QVBoxLayout(detail);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    column->addWidget(PanelLabels::make(topic.title, 2, true, 1.0, true));
    column->addWidget(PanelLabels::make(topic.category.toUpper(), -2, true, TextTone::tertiary));
    for (const QString& paragraph : topic.body) {
        QLabel* text = PanelLabels::make(paragraph, 0, false, 1.0, true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
    }
    column->addStretch(1);
    return scrolling(detail);
}

// Replaces the content with a page built from m_selected and m_query, so both must be up to date
// before the call. It runs after each edit of the search text as well as on opening a topic or
// going back.
void AgentVeylaHelpView::refresh()
{
    // A keyboard user who opened a topic or went back keeps the keyboard: on Back in a topic, on
    // the first topic of the list. The new place takes it before the old one hides, so the focus
    // goes there in one step.
    const QWidget* focused = QApplication::focusWidget();
    // Worked out before m_content is replaced, while it still means the old page. Focus in the
    // search field gives false, so typing never loses the keyboard to the first result. The null
    // check on m_content covers the first call, when there is no page yet.
    const bool keepKeys = focused && (focused == m_back || (m_content && m_content->isAncestorOf(focused)));
    QWidget* old = m_content;
    m_content = m_selected ? makeDetail(*m_selected) : makeList();
    m_contentLayout->addWidget(m_content);
    if (keepKeys) {
        // Shown before it takes the keys, and Back hidden only after: a focused widget that hides
        // hands the keyboard to the search field first, which a screen reader then announces.
        m_content->show();
        if (m_selected) {
            m_back->setVisible(true);
            m_back->setFocus(Qt::OtherFocusReason);
        } else if (auto* first = m_content->findChild<QPushButton*>()) {
            first->setFocus(Qt::OtherFocusReason);
        }
    }
    // Back and the sparkles mark share one place in the header: exactly one of them shows,
    // depending on whether a topic is open.
    m_back->setVisible(m_selected.has_value());
    m_mark->setVisible(!m_selected);
    m_clear->setVisible(!m_query.isEmpty());
    // The old content may hold the row whose click brought us here: it goes once that is over.
    if (old) {
        m_contentLayout->removeWidget(old);
        old->hide();
        // Detached at once, so that until the event loop deletes it, a lookup among this view's
        // children finds just the new page.
        old->setParent(nullptr);
        old->deleteLater();
    }
}
