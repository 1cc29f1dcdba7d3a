/*
 * Drives and inspects another program over the accessibility bus with blocking D-Bus calls.
 * connect() asks the session bus where the accessibility bus is and opens a named connection to
 * it; the client keeps just that name and fetches the connection through bus() for each call.
 * Queries pass through callOn() and firstOf(), so a failed call shows up as an empty list, string
 * or rectangle, false or nullopt. Keys and pointer events go to the registry's device event
 * controller, not to a node. focused() has something to report only once watchFocus() has run and
 * an event has been delivered.
 */
#include "support/AtSpiClient.h"

#include "support/AtSpiFocusWatch.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QHash>

#include <atomic>
#include <utility>

namespace {

const QString accessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
// Serves both as the registry's bus name and, in watchFocus(), as the interface of RegisterEvent.
const QString registry = QStringLiteral("org.a11y.atspi.Registry");

// The registry's controller takes these as a key event's kind.
constexpr unsigned keyPress = 0;
constexpr unsigned keyRelease = 1;
// With this kind the number sent is a keysym instead of a keycode, and one call stands for the
// whole stroke, so no release follows it.
constexpr unsigned keySym = 3;

// The modifiers' keycodes in the X server's default keyboard map (evdev, as Xvfb starts).
const QHash<QString, int>& modifierKeycodes()
{
    static const QHash<QString, int> codes{{QStringLiteral("ctrl"), 37},
                                           {QStringLiteral("alt"), 64},
                                           {QStringLiteral("shift"), 50}};
    return codes;
}

// The X keysym of a chord's last key: a letter or digit as itself, the rest by name.
std::optional<int> keysymOf(const QString& key)
{
    // The names are in lower case because the lookup lowers the key first.
    static const QHash<QString, int> named{
        {QStringLiteral("return"), 0xff0d}, {QStringLiteral("enter"), 0xff0d},  {QStringLiteral("escape"), 0xff1b},
        {QStringLiteral("tab"), 0xff09},    {QStringLiteral("backspace"), 0xff08}, {QStringLiteral("delete"), 0xffff},
        {QStringLiteral("space"), 0x20},    {QStringLiteral("left"), 0xff51},      {QStringLiteral("up"), 0xff52},
        {QStringLiteral("right"), 0xff53},  {QStringLiteral("down"), 0xff54},      {QStringLiteral("home"), 0xff50},
        {QStringLiteral("end"), 0xff57},
    };
    // "B" gives 0x62, the keysym of b; the capital has a keysym of its own, so Shift has to be
    // named in the chord. A lone "F" ends here too, as the letter.
    if (key.size() == 1 && key[0].unicode() < 0x80)
        return key[0].toLower().unicode();
    if (const auto hit = named.constFind(key.toLower()); hit != named.cend())
        return *hit;
    // F1 to F12 follow one another from XK_F1.
    bool isNumber = false;
    // "F5" gives 0xffbe + 5 - 1 = 0xffc2. The F has to be a capital here.
    if (const int function = key.mid(1).toInt(&isNumber); key.startsWith(u'F') && isNumber && function >= 1 && function <= 12)
        return 0xffbe + function - 1;
    return std::nullopt;
}

// Decodes an array of (bus name, object path) structures, the shape in which GetChildren answers.
QList<AtSpiClient::Node> nodesOf(const QVariant& value)
{
    QList<AtSpiClient::Node> nodes;
    // Qt hands over a compound type it has no registered conversion for as a QDBusArgument, which
    // is read front to back. Each begin needs its matching end before the next element can be
    // read, and the fields must be taken in wire order.
    const auto argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        AtSpiClient::Node node;
        argument.beginStructure();
        argument >> node.service >> node.path;
        argument.endStructure();
        nodes.append(node);
    }
    argument.endArray();
    return nodes;
}

}  // namespace

AtSpiClient::AtSpiClient(QString connectionName)
    : m_connectionName(std::move(connectionName))
{
}

// The name is exchanged for an empty one because that is how the destructor of the moved-from
// client knows it has no connection to close.
AtSpiClient::AtSpiClient(AtSpiClient&& other) noexcept
    : m_connectionName(std::exchange(other.m_connectionName, {}))
    , m_focus(std::move(other.m_focus))
{
}

// After the swap the other client holds this one's former connection and closes it when it is
// destroyed.
AtSpiClient& AtSpiClient::operator=(AtSpiClient&& other) noexcept
{
    std::swap(m_connectionName, other.m_connectionName);
    std::swap(m_focus, other.m_focus);
    return *this;
}

// Runs before the members are destroyed, so the connection name is given up while the focus watch
// still exists.
AtSpiClient::~AtSpiClient()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

// Writes to error only on failure, and then without a null check, so the caller must pass a real
// string.
std::optional<AtSpiClient> AtSpiClient::connect(const QString& sessionBusAddress, QString* error)
{
    // Qt keeps connections in a process-wide table by name, and asking for a name in use returns
    // the existing connection. A fresh number for each attempt keeps two clients from sharing one,
    // where destroying the first would cut off the second.
    static std::atomic<int> serial = 0;
    const int number = ++serial;
    const QString sessionName = QStringLiteral("smoke-session-%1").arg(number);
    QDBusConnection session = QDBusConnection::connectToBus(sessionBusAddress, sessionName);
    // The failure returns go through here so that the temporary session connection doesn't stay in
    // Qt's table.
    const auto fail = [&](const QString& why) -> std::optional<AtSpiClient> {
        *error = why;
        QDBusConnection::disconnectFromBus(sessionName);
        return std::nullopt;
    };
    if (!session.isConnected())
        return fail(QStringLiteral("no session bus at %1: %2").arg(sessionBusAddress, session.lastError().message()));
    const QDBusMessage reply = session.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return fail(QStringLiteral("the session bus hands out no accessibility bus: %1").arg(reply.errorMessage()));
    const QString address = reply.arguments().constFirst().toString();
    const QString name = QStringLiteral("smoke-a11y-%1").arg(number);
    // The returned handle is dropped at once; Qt keeps the connection under its name, where bus()
    // finds it. A failed attempt has to be removed by name as well.
    if (!QDBusConnection::connectToBus(address, name).isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        return fail(QStringLiteral("cannot reach the accessibility bus at %1").arg(address));
    }
    // The session bus was needed only for the address; everything later uses the accessibility
    // bus.
    QDBusConnection::disconnectFromBus(sessionName);
    return AtSpiClient(name);
}

QDBusConnection AtSpiClient::bus() const { return QDBusConnection(m_connectionName); }

namespace {

// Waits at most 5000 ms for the answer. A timeout comes back as an error message, which firstOf()
// turns into an invalid value.
QDBusMessage callOn(const QDBusConnection& bus, const AtSpiClient::Node& node, const QString& interface,
                    const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(node.service, node.path.path(), interface, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, 5000);
}

// An invalid QVariant converts to an empty string or false, which lets callers convert the result
// without a separate error check.
QVariant firstOf(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() ? reply.arguments().constFirst()
                                                                                       : QVariant();
}

}  // namespace

// The children of the registry's root object are the root objects of the running programs.
QList<AtSpiClient::Node> AtSpiClient::applications() const
{
    return children(Node{registry, QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))});
}

QList<AtSpiClient::Node> AtSpiClient::children(const Node& node) const
{
    const QVariant value = firstOf(callOn(bus(), node, accessibleInterface, QStringLiteral("GetChildren")));
    return value.isValid() ? nodesOf(value) : QList<Node>();
}

// Answers nullopt both when the call fails and when the property isn't a structure.
std::optional<AtSpiClient::Node> AtSpiClient::parent(const Node& node) const
{
    const QVariant value = firstOf(callOn(bus(), node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                          {accessibleInterface, QStringLiteral("Parent")}));
    // Properties.Get wraps its answer in a variant, so the structure has to be unwrapped first.
    // After a failed call this yields an invalid value, which the next check catches.
    const QVariant inner = value.value<QDBusVariant>().variant();
    if (!inner.canConvert<QDBusArgument>())
        return std::nullopt;
    Node parent;
    const auto argument = inner.value<QDBusArgument>();
    argument.beginStructure();
    argument >> parent.service >> parent.path;
    argument.endStructure();
    return parent;
}

// A second call changes nothing, so signals aren't connected twice. The watch lives on the heap,
// so the pointer given to the bus stays good when the client is moved.
void AtSpiClient::watchFocus()
{
    if (m_focus)
        return;
    m_focus = std::make_unique<AtSpiFocusWatch>();
    // The program tells of its focus only once the registry says someone listens.
    for (const QString& event : {QStringLiteral("focus:"), QStringLiteral("object:state-changed:focused")})
        callOn(bus(), Node{registry, QDBusObjectPath(QStringLiteral("/org/a11y/atspi/registry"))}, registry,
               QStringLiteral("RegisterEvent"), {event, QStringList(), QString()});
    // The empty service and path match signals from any sender and object. The slot takes the
    // whole message because the sender and path identify the focused node; received() sorts out
    // the state changes that aren't about focus.
    bus().connect({}, {}, QStringLiteral("org.a11y.atspi.Event.Focus"), QStringLiteral("Focus"), m_focus.get(),
                  SLOT(received(QDBusMessage)));
    bus().connect({}, {}, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"), m_focus.get(),
                  SLOT(received(QDBusMessage)));
}

std::optional<AtSpiClient::Node> AtSpiClient::focused() const
{
    const auto last = m_focus ? m_focus->lastFocused() : std::nullopt;
    if (!last)
        return std::nullopt;
    return Node{last->first, QDBusObjectPath(last->second)};
}

// Const because it changes the watch and not the client. Calling it before an action makes
// focused() answer nullopt until a new focus event arrives, so an old focus can't be taken for the
// result.
void AtSpiClient::forgetFocus() const
{
    if (m_focus)
        m_focus->forget();
}

// An empty string can mean an object without a name or a call that failed.
QString AtSpiClient::name(const Node& node) const
{
    const QVariant value = firstOf(callOn(bus(), node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                          {accessibleInterface, QStringLiteral("Name")}));
    return value.value<QDBusVariant>().variant().toString();
}

QString AtSpiClient::description(const Node& node) const
{
    const QVariant value = firstOf(callOn(bus(), node, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                          {accessibleInterface, QStringLiteral("Description")}));
    return value.value<QDBusVariant>().variant().toString();
}

QString AtSpiClient::role(const Node& node) const
{
    return firstOf(callOn(bus(), node, accessibleInterface, QStringLiteral("GetRoleName"))).toString();
}

// The state set arrives as 32-bit words, lowest states first. stateShowing, 25, is bit 25 of word
// 0; a state 37 would be bit 5 of word 1. A failed call gives no words, and so false.
bool AtSpiClient::hasState(const Node& node, int state) const
{
    const auto words = qdbus_cast<QList<uint>>(firstOf(callOn(bus(), node, accessibleInterface, QStringLiteral("GetState"))));
    const qsizetype word = state / 32;
    return word < words.size() && (words[word] & (1u << (state % 32))) != 0;
}

// The argument is sent as unsigned because D-Bus tells int and unsigned apart in a method's
// signature. A failed call gives a null rectangle.
QRect AtSpiClient::extents(const Node& node) const
{
    // Coordinates on the screen, not in the window.
    const QVariant value = firstOf(
        callOn(bus(), node, QStringLiteral("org.a11y.atspi.Component"), QStringLiteral("GetExtents"), {QVariant::fromValue(0u)}));
    if (!value.isValid())
        return {};
    int x = 0, y = 0, width = 0, height = 0;
    const auto argument = value.value<QDBusArgument>();
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return {x, y, width, height};
}

// The range runs from offset 0 to -1, which stands for the end of the text.
QString AtSpiClient::text(const Node& node) const
{
    return firstOf(callOn(bus(), node, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1})).toString();
}

bool AtSpiClient::setTextContents(const Node& node, const QString& text) const
{
    return firstOf(callOn(bus(), node, QStringLiteral("org.a11y.atspi.EditableText"), QStringLiteral("SetTextContents"),
                          {text}))
        .toBool();
}

// Keeps the order of the reply, because doAction() uses a name's position as the action's index.
QStringList AtSpiClient::actions(const Node& node) const
{
    QStringList names;
    const QVariant value = firstOf(callOn(bus(), node, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetActions")));
    if (!value.isValid())
        return names;
    const auto argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString action, description, keys;
        argument.beginStructure();
        argument >> action >> description >> keys;
        argument.endStructure();
        names.append(action);
    }
    argument.endArray();
    return names;
}

// Asks for the list anew on each call and matches the name exactly; of equal names the first is
// taken. An unknown name gives -1 and returns false without calling DoAction.
bool AtSpiClient::doAction(const Node& node, const QString& action) const
{
    const int index = int(actions(node).indexOf(action));
    return index >= 0 &&
           firstOf(callOn(bus(), node, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {index})).toBool();
}

// Each child comes before its own descendants. Every object visited costs at least one blocking
// call, so a large tree takes time.
QList<AtSpiClient::Node> AtSpiClient::showingDescendants(const Node& root) const
{
    QList<Node> found;
    for (const Node& child : children(root)) {
        if (!showing(child))
            continue;
        found.append(child);
        found.append(showingDescendants(child));
    }
    return found;
}

// Walks in the same order as showingDescendants() but stops at the first match, so later objects
// are never queried. The root itself isn't tested.
std::optional<AtSpiClient::Node> AtSpiClient::find(const Node& root, const std::function<bool(const Node&)>& matches) const
{
    for (const Node& child : children(root)) {
        if (!showing(child))
            continue;
        if (matches(child))
            return child;
        if (const std::optional<Node> below = find(child, matches))
            return below;
    }
    return std::nullopt;
}

// The name is compared first, so the role is asked for only when the name fits. An empty role
// accepts any. The parameters hide the methods of the same names, hence this->.
std::optional<AtSpiClient::Node> AtSpiClient::findNamed(const Node& root, const QString& role, const QString& name) const
{
    return find(root, [&](const Node& node) { return this->name(node) == name && (role.isEmpty() || this->role(node) == role); });
}

// With type keySym the first argument carries a keysym, despite its name. The reply is ignored, so
// a refused event goes unnoticed here.
void AtSpiClient::key(int keycode, unsigned type, const QString& text) const
{
    callOn(bus(), Node{registry, QDBusObjectPath(QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"))},
           QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("GenerateKeyboardEvent"),
           {keycode, text, QVariant::fromValue(type)});
}

// "Ctrl+Shift+S" presses 37 and 50, strokes the keysym 0x73, then releases 50 and 37. Parts before
// the last that aren't in the modifier table are passed over.
void AtSpiClient::pressKeys(const QString& chord) const
{
    // split() yields at least one part even for an empty chord, so takeLast() has something to
    // take.
    QStringList parts = chord.split(u'+');
    const QString last = parts.takeLast();
    QList<int> held;
    for (const QString& part : parts)
        if (const auto code = modifierKeycodes().constFind(part.toLower()); code != modifierKeycodes().cend())
            held.append(*code);
    for (int code : held)
        key(code, keyPress);
    // An unknown last key sends no stroke, but the modifiers are still released below.
    if (const std::optional<int> symbol = keysymOf(last))
        key(*symbol, keySym);
    // Released in reverse order, as fingers would. A modifier left down would alter all later
    // input.
    for (auto code = held.crbegin(); code != held.crend(); ++code)
        key(*code, keyRelease);
}

// é (U+00E9) is sent as 0xe9 and € (U+20AC) as 0x10020ac. Going through UCS-4 makes a surrogate
// pair one stroke instead of two.
void AtSpiClient::typeText(const QString& text) const
{
    // Key by key, each character by its keysym: Latin-1 as itself, the rest as Unicode keysyms.
    for (const char32_t c : text.toUcs4())
        key(int(c < 0x100 ? c : 0x1000000 + c), keySym);
}

// The event is "abs" for a move, or b, the button number and c, p or r for click, press or
// release.
void AtSpiClient::pointer(QPoint at, const QString& event) const
{
    callOn(bus(), Node{registry, QDBusObjectPath(QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"))},
           QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("GenerateMouseEvent"), {at.x(), at.y(), event});
}

void AtSpiClient::click(QPoint at, int button) const { pointer(at, QStringLiteral("b%1c").arg(button)); }
void AtSpiClient::press(QPoint at, int button) const { pointer(at, QStringLiteral("b%1p").arg(button)); }
// A drag is press(), one or more moves, then release().
void AtSpiClient::moveTo(QPoint to) const { pointer(to, QStringLiteral("abs")); }
void AtSpiClient::release(QPoint at, int button) const { pointer(at, QStringLiteral("b%1r").arg(button)); }
