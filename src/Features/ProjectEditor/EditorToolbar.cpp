/*
 * Builds the listing's command bar and keeps it in step with the project. The commands do no work
 * here: they emit signals for others to act on, and the sort and presets menus are filled from
 * outside through their accessors. `refresh` is the one entry for updates. It sets the render
 * control for the tab first, then decides from the media, the running render and what is available
 * which controls are on. The render control is a plain button for a tab with one lane and a menu
 * for the others.
 */
#include "Features/ProjectEditor/EditorToolbar.h"

#include "Features/Shell/AppStyle.h"
#include "Features/Shell/ViewSlot.h"
#include "Features/Shared/EditorGlyph.h"
#include "Models/Listing/Project.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace {

const QColor ink(230, 230, 230);

// A control with nothing behind it yet is off and its tooltip says so.
void offUntilBuilt(QWidget& control, bool built, bool allowed, const QString& reason)
{
    // The reason is given only for a control that is not built. One that is built but not allowed,
    // such as sorting a single item, is off with an empty tooltip.
    control.setEnabled(built && allowed);
    control.setToolTip(built ? QString() : reason);
}

}  // namespace

EditorToolbar::Enabled EditorToolbar::enabledFor(const Project& project, bool rendering)
{
    const qsizetype media = project.photos.size();
    const bool anyStill = std::ranges::any_of(project.photos, [](const ProjectPhoto& item) {
        return item.kind == MediaKind::still;
    });
    // The values go in by position, so their order must match the fields of `Enabled`. A project
    // with one still gives false, true, true, and true for the last unless a render is running; an
    // empty one gives four times false.
    return {media >= 2, anyStill, media >= 1, media >= 1 && !rendering};
}

QList<EditorToolbar::RenderItem> EditorToolbar::renderItems(GridTab tab)
{
    const RenderItem cinema{QStringLiteral("Render Cinema"), RenderFormatLane::horizontal};
    const RenderItem reel{QStringLiteral("Render Reel"), RenderFormatLane::vertical};
    const RenderItem ririv{QStringLiteral("Render Ririv"), RenderFormatLane::ririv};
    // The tabs without a lane of their own leave the switch and get all three items. There is no
    // default case, so a compiler that checks enum switches can point out a tab added later.
    switch (tab) {
    case GridTab::horizontal: return {cinema};
    case GridTab::vertical: return {reel};
    case GridTab::ririv: return {ririv};
    case GridTab::common:
    case GridTab::factory: break;
    }
    return {cinema, reel, ririv};
}

EditorToolbar::EditorToolbar(QWidget* parent)
    : QToolBar(parent)
    , m_assistant(ViewSlot::make(QStringLiteral("assistantFieldSlot")))
{
    setObjectName(QStringLiteral("editorToolbar"));
    setAccessibleName(QStringLiteral("Listing commands"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));

    m_assistant->setAccessibleName(QStringLiteral("Assistant"));
    m_assistant->setMinimumWidth(160);
    addWidget(m_assistant);

    // This empty widget and the one further on both expand, so they share the spare width and hold
    // Add Media and Sort between the two ends of the bar.
    auto* leading = new QWidget;
    leading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(leading);

    m_addMedia =
        addAction(EditorGlyph::icon(QStringLiteral("plus.rectangle.on.folder"), ink), QStringLiteral("Add Media"));
    connect(m_addMedia, &QAction::triggered, this, [this] {
        // Ends the edit before the signal goes out, so that a field which commits on losing focus
        // has done so by the time listeners read the listing. Export and pre-flight do the same.
        endTextEditing();
        emit addMediaRequested();
    });
    m_sort = menuButton(QStringLiteral("Sort"), QStringLiteral("arrow.up.arrow.down"), QStringLiteral("sortMenu"));
    addWidget(m_sort);

    auto* middle = new QWidget;
    middle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(middle);

    m_exportPhotos =
        addAction(EditorGlyph::icon(QStringLiteral("photo.on.rectangle.angled"), ink), QStringLiteral("Export Photos"));
    connect(m_exportPhotos, &QAction::triggered, this, [this] {
        endTextEditing();
        emit exportPhotosRequested();
    });
    addSeparator();
    m_presets =
        menuButton(QStringLiteral("Presets"), QStringLiteral("slider.horizontal.3"), QStringLiteral("presetsMenu"));
    addWidget(m_presets);
    m_preflight = addAction(EditorGlyph::icon(QStringLiteral("checkmark.seal"), ink), QStringLiteral("Pre-flight"));
    connect(m_preflight, &QAction::triggered, this, [this] {
        endTextEditing();
        emit preflightRequested();
    });

    m_render = new QToolButton;
    m_render->setObjectName(QStringLiteral("renderControl"));
    m_render->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Dark, unlike the other icons, because this button is filled with the accent colour.
    m_render->setIcon(EditorGlyph::icon(QStringLiteral("film"), QColor(20, 20, 20)));
    QFont bold = m_render->font();
    bold.setWeight(QFont::DemiBold);
    m_render->setFont(bold);
    // Owned by the button as its child. `setMenu` does not take ownership, so the menu survives
    // being detached for a one-lane tab and can be attached again.
    m_renderMenu = new QMenu(m_render);
    addWidget(m_render);
    // Acts for one-lane tabs only. With three items the menu opens instead, and its actions emit
    // the lane.
    connect(m_render, &QToolButton::clicked, this, [this] {
        if (m_renderTab && renderItems(*m_renderTab).size() == 1)
            emit renderRequested(renderItems(*m_renderTab).first().lane);
    });
    // Has to follow the creation of both the button and its menu, as it changes the two.
    setRenderControl(GridTab::common);
    // The toolbar's own buttons are left out of the Tab chain; these commands belong in it.
    for (QAction* action : {m_addMedia, m_exportPhotos, m_preflight})
        if (QWidget* button = widgetForAction(action))
            button->setFocusPolicy(Qt::TabFocus);
    // Shown when the window is too narrow for every command; it draws an arrow only.
    if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More commands"));
}

// Makes a button that opens its menu on a press. The menu starts empty, and `refresh` reads an
// empty menu as a command that is not available yet.
QToolButton* EditorToolbar::menuButton(const QString& title, const QString& symbol, const QString& name)
{
    auto* button = new QToolButton;
    button->setText(title);
    button->setIcon(EditorGlyph::icon(symbol, ink));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(button);
    menu->setObjectName(name);
    button->setMenu(menu);
    return button;
}

QMenu* EditorToolbar::sortMenu() const { return m_sort->menu(); }

QMenu* EditorToolbar::presetsMenu() const { return m_presets->menu(); }

void EditorToolbar::setRenderControl(GridTab tab)
{
    // `refresh` comes here on every update. Leaving early for the same tab keeps the menu's
    // actions alive instead of rebuilding them, perhaps under an open menu.
    if (m_renderTab == tab)
        return;
    m_renderTab = tab;
    const QList<RenderItem> items = renderItems(tab);
    // Deletes the actions the menu owns and their connections with them, so that no lane is
    // emitted twice after a tab change.
    m_renderMenu->clear();
    if (items.size() == 1) {
        // A single button carries no menu, so no arrow is drawn beside it.
        m_render->setMenu(nullptr);
        m_render->setText(items.first().title);
        return;
    }
    m_render->setText(QStringLiteral("Render"));
    for (const RenderItem& item : items) {
        // Copied for the lambda, since `items` ends with this call and the action is triggered
        // later.
        const RenderFormatLane lane = item.lane;
        connect(m_renderMenu->addAction(item.title), &QAction::triggered, this,
                [this, lane] { emit renderRequested(lane); });
    }
    m_render->setMenu(m_renderMenu);
    m_render->setPopupMode(QToolButton::InstantPopup);
}

void EditorToolbar::refresh(const Project& project, GridTab tab, bool rendering, bool renderingAvailable)
{
    // Comes first because the accessible name below is made from the button's text, which this
    // call may change.
    setRenderControl(tab);
    const Enabled enabled = enabledFor(project, rendering);
    offUntilBuilt(*m_sort, !m_sort->menu()->isEmpty(), enabled.sort, QStringLiteral("Sorting is not available yet."));
    // Presets have no condition on the media, so a filled menu is enough.
    offUntilBuilt(*m_presets, !m_presets->menu()->isEmpty(), true, QStringLiteral("Presets are not available yet."));
    m_exportPhotos->setEnabled(enabled.exportPhotos);
    m_preflight->setEnabled(enabled.preflight && m_preflightAvailable);
    m_preflight->setToolTip(m_preflightAvailable ? QStringLiteral("Pre-flight")
                                                 : QStringLiteral("The pre-flight check is not available yet."));
    m_render->setEnabled(enabled.render && renderingAvailable);
    const QString unavailable = QStringLiteral(": rendering is not available yet");
    // The button shows no tooltip for this state, so the reason is in the name: "Render Reel:
    // rendering is not available yet".
    m_render->setAccessibleName(renderingAvailable ? m_render->text() : m_render->text() + unavailable);
    const QColor accent = AppStyle::accent();
    // Applied on each refresh, so a changed accent colour is picked up. The disabled look uses the
    // same colour at an alpha of 70 out of 255, which is why its red, green and blue are passed
    // one by one.
    m_render->setStyleSheet(QStringLiteral("QToolButton#renderControl { background: %1; color: #141414;"
                                           " border-radius: 5px; padding: 3px 10px; }"
                                           "QToolButton#renderControl:disabled { background: rgba(%2, %3, %4, 70);"
                                           " color: rgba(255, 255, 255, 110); }")
                                .arg(accent.name())
                                .arg(accent.red())
                                .arg(accent.green())
                                .arg(accent.blue()));
}

void EditorToolbar::endTextEditing()
{
    // With no active window, or none of its widgets focused, there is no edit to end and nothing
    // happens.
    if (QWidget* window = QApplication::activeWindow())
        if (QWidget* focused = window->focusWidget())
            focused->clearFocus();
}
