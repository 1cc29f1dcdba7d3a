/*
 * Keeps one chat model for the button's lifetime and builds a new popover and panel at each
 * opening. The constructor wires a voice into the chat model, and a click runs openPanel(), which
 * fills a frame, places it under the button and gives the panel the keyboard. Both popover and
 * panel are held through guarded pointers, which turn null once those widgets are destroyed.
 */
#include "Features/AgentVeyla/AgentVeylaField.h"

#include "Features/AgentVeyla/AgentVeylaGlyph.h"
#include "Features/AgentVeyla/AgentVeylaPanel.h"
#include "Features/Shared/PopoverWindow.h"
#include "Services/Assistant/AgentVeylaChatModel.h"
#include "Services/Assistant/KeyPresence.h"
#include "Store/ProjectStore.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {

PopoverWindow* makePopover(QWidget* owner)
{
    auto* frame = new PopoverWindow(owner);
    frame->setObjectName(QStringLiteral("agentVeylaPopover"));
    frame->setAccessibleName(QStringLiteral("Agent Veyla"));
    frame->setFixedSize(AgentVeylaPanel::fixedSize);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

}  // namespace

AgentVeylaField::AgentVeylaField(Services services, std::function<const Project*()> listing, QWidget* parent)
    : QToolButton(parent)
    , m_services(std::move(services))
    , m_listing(std::move(listing))
{
    setObjectName(QStringLiteral("agentVeylaField"));
    setText(QStringLiteral("Ask Agent Veyla"));
    setAccessibleName(QStringLiteral("Ask Agent Veyla"));
    setIcon(AgentVeylaGlyph::icon(QStringLiteral("sparkles"), palette().color(QPalette::ButtonText)));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);

    // Read from m_services, since the `services` parameter has already been moved from.
    ProjectStore& store = m_services.store;
    auto* voice = new AgentVeylaVoice(m_services.presence, m_services.speech, m_services.player, store.clock(),
                                      m_services.tasks);
    m_chat = new AgentVeylaChatModel({store.defaults(), m_services.tasks, store.clock(),
                                      m_services.presence.sharedKeys(), m_services.connection},
                                     voice, this);
    connect(this, &QToolButton::clicked, this, &AgentVeylaField::openPanel);
}

AgentVeylaField::~AgentVeylaField()
{
    // Deleted in the destructor body, while m_query, m_services and the chat model handed to the
    // panel still exist.
    if (m_popover)
        delete m_popover.data();
}

void AgentVeylaField::openPanel()
{
    // One popover at a time: a click while it still exists changes nothing.
    if (m_popover)
        return;
    m_services.presence.refresh();
    PopoverWindow* frame = makePopover(this);
    m_panel = new AgentVeylaPanel({m_query, *m_chat, m_listing, m_services.store, m_services.ledger ? m_services.ledger() : nullptr,
                                   m_services.presence, m_services.openSettings});
    frame->layout()->addWidget(m_panel);
    m_popover = frame;

    // Below the button, kept on the screen.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // On a screen spanning x 0 to 1919, a 400 wide frame may start no further right than 1519.
        // The inner max keeps the upper bound from falling below the lower one when the frame is
        // wider than the screen, as std::clamp needs.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - frame->width())));
    }
    frame->popUp(at);
    m_panel->setFocus();
}

AgentVeylaPanel* AgentVeylaField::panel() const
{
    return m_panel.data();
}
