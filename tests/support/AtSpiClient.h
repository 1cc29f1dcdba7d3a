#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AtSpiFocusWatch;

// Role: a small client of the accessibility bus, talking to another program the way a screen
// reader or a GUI test tool does: it walks the program's accessible objects, reads their roles,
// names, states, text and extents, presses their actions, and makes real key and pointer events
// through the registry's device event controller (which the X server receives as XTest input).
// Thread: the test's thread; every call waits for the bus's answer.
class AtSpiClient {
public:
    // One accessible object: the bus name of the program that owns it and its object path.
    struct Node {
        QString service;
        QDBusObjectPath path;
        bool operator==(const Node&) const = default;
    };

    // Connects to the accessibility bus that the session bus at this address hands out.
    static std::optional<AtSpiClient> connect(const QString& sessionBusAddress, QString* error);
    AtSpiClient(AtSpiClient&&) noexcept;
    AtSpiClient& operator=(AtSpiClient&&) noexcept;
    ~AtSpiClient();

    // The programs registered with the desktop, by their root objects.
    QList<Node> applications() const;
    QList<Node> children(const Node& node) const;
    std::optional<Node> parent(const Node& node) const;
    QString name(const Node& node) const;
    QString description(const Node& node) const;
    // As the bus words it: "frame", "menu item", "push button", "list item", …
    QString role(const Node& node) const;
    bool hasState(const Node& node, int state) const;
    bool showing(const Node& node) const { return hasState(node, stateShowing); }
    // On screen, in the display's coordinates.
    QRect extents(const Node& node) const;
    QString text(const Node& node) const;
    // Replaces an editable text's whole contents, as a screen reader does (EditableText's
    // SetTextContents); answers what the program replied.
    bool setTextContents(const Node& node, const QString& text) const;
    QStringList actions(const Node& node) const;
    bool doAction(const Node& node, const QString& action) const;

    // The showing objects under root, depth first (root excluded); hidden objects and everything
    // under them are passed over, as they are to a user.
    QList<Node> showingDescendants(const Node& root) const;
    std::optional<Node> find(const Node& root, const std::function<bool(const Node&)>& matches) const;
    std::optional<Node> findNamed(const Node& root, const QString& role, const QString& name) const;

    // From now on, hears which object takes the focus; focused() answers the last one (events are
    // taken in as the test's thread handles its events).
    void watchFocus();
    std::optional<Node> focused() const;
    void forgetFocus() const;

    // Real input: keys as "Ctrl+Alt+B" (one chord), text typed key by key, pointer clicks and drags
    // at display coordinates.
    void pressKeys(const QString& chord) const;
    void typeText(const QString& text) const;
    void click(QPoint at, int button = 1) const;
    void press(QPoint at, int button = 1) const;
    void moveTo(QPoint to) const;
    void release(QPoint at, int button = 1) const;

    static constexpr int stateChecked = 4;
    static constexpr int stateEnabled = 8;
    static constexpr int stateFocused = 12;
    static constexpr int stateSelected = 23;
    static constexpr int stateShowing = 25;

private:
    explicit AtSpiClient(QString connectionName);
    QDBusConnection bus() const;
    void key(int keycode, unsigned type, const QString& text = {}) const;
    void pointer(QPoint at, const QString& event) const;

    QString m_connectionName;
    std::unique_ptr<AtSpiFocusWatch> m_focus;  // what it holds changes as events arrive
};
