/*
 * Starts the built program in a desktop session, works it with keys and clicks, and reads the
 * results back through the accessibility bus. The fixture first checks that the needed tools are
 * there, then start launches a session over the fixture's home folder and, the first time, clicks
 * through the onboarding. The free functions take that session to make listings, open menus,
 * follow the focus and read tiles, while the pixel helpers judge screenshots. The program runs in
 * a process of its own, so a step waits for a state to appear before the next one builds on it.
 */
#include "App/DesktopSmoke.h"

#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace DesktopSmoke {

namespace {

QString programPath()
{
    // Taken from the test binary's own folder, so the working directory does not matter, but the
    // program must be built into a src folder beside that one.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quintara");
}

void describeInto(const DesktopSession& session, const AtSpiClient::Node& node, int depth, QString& out)
{
    const AtSpiClient& bus = session.bus();
    // Goes depth first and leaves the starting node itself out. A child that is not showing is
    // dropped with everything below it. A ticked box named "Logo" one level down gives the line:
    // two spaces, then check box "Logo" checked.
    for (const AtSpiClient::Node& child : bus.children(node)) {
        if (!bus.showing(child))
            continue;
        out += QString(depth * 2, u' ') + bus.role(child) + QStringLiteral(" \"") + bus.name(child) + u'"';
        if (bus.hasState(child, AtSpiClient::stateChecked))
            out += QStringLiteral(" checked");
        if (bus.hasState(child, AtSpiClient::stateSelected))
            out += QStringLiteral(" selected");
        out += u'\n';
        describeInto(session, child, depth + 1, out);
    }
}

bool isTile(const QString& name)
{
    // The trailing space counts: "Photo 1 front" is a tile, "Photos" is not.
    return name.startsWith(QStringLiteral("Photo ")) || name.startsWith(QStringLiteral("Video "));
}

// The roles a user works with, each of which a reader announces by its name.
bool isControl(const QString& role)
{
    static const QSet<QString> controls{
        QStringLiteral("push button"), QStringLiteral("toggle button"), QStringLiteral("button menu"),
        QStringLiteral("check box"), QStringLiteral("radio button"), QStringLiteral("combo box"),
        QStringLiteral("slider"), QStringLiteral("spin box"), QStringLiteral("scroll bar"), QStringLiteral("list"),
        QStringLiteral("list item"), QStringLiteral("page tab"), QStringLiteral("page tab list"),
        QStringLiteral("text"), QStringLiteral("password text"), QStringLiteral("entry"),
        QStringLiteral("table"), QStringLiteral("tree"), QStringLiteral("tree item"), QStringLiteral("menu item"),
        QStringLiteral("check menu item"), QStringLiteral("radio menu item"), QStringLiteral("link")};
    return controls.contains(role);
}

// Names are compared among the showing children of one parent only, since each call starts its own
// count. Two "Delete" buttons in different groups pass; two in the same group are a fault.
void collectNamingFaults(const DesktopSession& session, const AtSpiClient::Node& node, const QString& where,
                         QStringList& faults)
{
    const AtSpiClient& bus = session.bus();
    QHash<QString, int> seen;
    for (const AtSpiClient::Node& child : bus.children(node)) {
        if (!bus.showing(child))
            continue;
        const QString role = bus.role(child);
        const QString name = bus.name(child);
        const QString control = role + QStringLiteral(" \"") + name + u'"';
        if (isControl(role)) {
            // The count must be exactly 2 to report, so three controls with one name still give a
            // single fault. The newline keeps role and name apart within the key.
            if (name.trimmed().isEmpty())
                faults.append(QStringLiteral("no name: ") + control + QStringLiteral(" in ") + where);
            else if (++seen[role + u'\n' + name] == 2)
                faults.append(QStringLiteral("one name for two: ") + control + QStringLiteral(" in ") + where);
        }
        // Nodes that are no controls are walked through as well, as they may hold some. A nameless
        // node adds nothing to the path, so a fault is placed by its named ancestors.
        collectNamingFaults(session, child, name.isEmpty() ? where : where + QStringLiteral(" > ") + control, faults);
    }
}

// The newest showing dialog that holds a button of this name.
std::optional<AtSpiClient::Node> dialogWith(const DesktopSession& session, const QString& button)
{
    // Held in a variable because both ends of the loop below must come from the same list; two
    // calls would give iterators of two lists.
    QList<AtSpiClient::Node> tops = session.topLevels();
    for (auto top = tops.crbegin(); top != tops.crend(); ++top)
        if (session.bus().role(*top) == QStringLiteral("dialog") && session.bus().findNamed(*top, QStringLiteral("push button"), button))
            return *top;
    return std::nullopt;
}

}  // namespace

// A missing tool fails the test where CI is exactly "true", so that a run there cannot pass by
// skipping, and skips it elsewhere. Either way the test's body does not run.
void DesktopSmokeTest::SetUp()
{
    const QString missing = DesktopSession::missingTools();
    if (missing.isEmpty())
        return;
    if (qEnvironmentVariable("CI") == QStringLiteral("true"))
        FAIL() << "the smoke tests need " << missing.toStdString() << " (scripts/install-deps installs them)";
    GTEST_SKIP() << "not installed: " << missing.toStdString();
}

// Hands back the session even when the program did not start, with the failure already recorded,
// so callers check started() before using it.
std::unique_ptr<DesktopSession> DesktopSmokeTest::start(const QStringList& arguments)
{
    EXPECT_TRUE(QFileInfo(programPath()).isExecutable()) << "build the quintara target first";
    // Qt's drag on X keeps a small object of its own past the end of the program, now and then,
    // once the accessibility bridge has seen the drag; its frames are Qt's alone.
    static const QTemporaryDir suppressions;
    // The folder is static: it lasts until the test process ends, so the file is there for each
    // session, and only a call that finds no file writes it.
    const QString file = suppressions.filePath(QStringLiteral("lsan.supp"));
    // The file object lives only as long as this if statement, so the list is closed and on disk
    // before the program starts.
    if (QFile list(file); !list.exists() && list.open(QIODevice::WriteOnly))
        // OpenSSL keeps the error state of the thread that first starts it (a worker's, at the
        // first request to a provider) for the life of the process, in frames of its own.
        list.write("leak:libQt6Gui.so\nleak:libcrypto.so\n");
    QProcessEnvironment extra;
    // With previews playing, leak detection is off altogether and the list goes unused; otherwise
    // the leak checker in the program reads the list.
    extra.insert(QStringLiteral("LSAN_OPTIONS"), playsPreviews ? QStringLiteral("detect_leaks=0")
                                                               : QStringLiteral("suppressions=%1:print_suppressions=0").arg(file));
    // xvfb-run picks its display by looking for a free lock file, so two sessions starting at
    // once (ctest runs smoke suites side by side) can pick the same one, and the loser's program
    // finds no display. That start is tried again on a fresh pick.
    auto session = std::make_unique<DesktopSession>(programPath(), home.path(), arguments, extra, privateKeyring);
    // Only a lost display is tried again, up to three times; any other failure goes straight to
    // the expectation below.
    for (int retry = 0; retry < 3 && !session->started() &&
                        session->failure().contains(QStringLiteral("could not connect to display"));
         ++retry) {
        // The failed session is ended before the pause, not after the new one is built. The pauses
        // grow: 200, 500, then 800 milliseconds.
        session.reset();
        QThread::msleep(200 + 300 * retry);
        session = std::make_unique<DesktopSession>(programPath(), home.path(), arguments, extra, privateKeyring);
    }
    EXPECT_TRUE(session->started()) << session->failure().toStdString();
    // The home folder stays the same for the whole test, so only the first start is expected to
    // show the onboarding.
    if (m_starts++ == 0 && session->started()) {
        EXPECT_TRUE(finishOnboarding(*session)) << describe(*session, session->window()).toStdString();
    }
    return session;
}

std::optional<AtSpiClient::Node> onboardingSheet(const DesktopSession& session, std::chrono::milliseconds limit)
{
    return session.waitForNamed(QStringLiteral("dialog"), QStringLiteral("Welcome to Quintara"), limit);
}

// Returns false as soon as a page or button fails to appear, leaving the sheet as it stands;
// callers get the reason from describe.
bool finishOnboarding(const DesktopSession& session)
{
    const auto sheet = onboardingSheet(session);
    if (!sheet)
        return false;
    const AtSpiClient& bus = session.bus();
    // The search stays within the sheet, so a button of the same name in the window behind it is
    // not taken.
    const auto button = [&](const QString& name) {
        return session.waitFor([&] { return bus.findNamed(*sheet, QStringLiteral("push button"), name); });
    };
    // Each page is known by the button only it shows: the key pages' skip buttons, then the end.
    for (const QString& reached : {QStringLiteral("Set Up Later"), QStringLiteral("Skip"), QStringLiteral("Start Creating")}) {
        const auto forward = button(QStringLiteral("Continue"));
        if (!forward)
            return false;
        session.click(*forward);
        // Waiting for the new page's own button keeps the next Continue from being clicked on the
        // page just left.
        if (!button(reached))
            return false;
    }
    session.click(*button(QStringLiteral("Start Creating")));
    if (!session.waitUntil([&] { return !bus.showing(*sheet); }))
        return false;
    // Without a window manager the main window becomes active again only when clicked.
    session.activate();
    return true;
}

// The ending decides what is written: ".mp4" gives a clip, anything else a JPEG of 64 by 48,
// whatever its name says. A file that cannot be made is recorded as a failure, yet the folder is
// still returned.
QString DesktopSmokeTest::shootFolder(const QString& name, std::initializer_list<const char*> files)
{
    const QString folder = home.filePath(name);
    EXPECT_TRUE(QDir().mkpath(folder));
    MediaFixtures::ClipOptions clip;
    clip.audioSampleRate = 0;
    for (const char* file : files) {
        const QString path = QDir(folder).filePath(QString::fromUtf8(file));
        const QString made = path.endsWith(QStringLiteral(".mp4")) ? MediaFixtures::writeClip(path, clip)
                                                                    : MediaFixtures::writeJpeg(path, QSize(64, 48));
        EXPECT_FALSE(made.isEmpty()) << file;
    }
    return folder;
}

QString describe(const DesktopSession& session, const AtSpiClient::Node& node)
{
    QString out;
    describeInto(session, node, 0, out);
    return out;
}

// The root heads the path of each fault but is not checked itself. An empty list means no faults
// were found among the showing nodes below it.
QStringList namingFaults(const DesktopSession& session, const AtSpiClient::Node& root)
{
    QStringList faults;
    collectNamingFaults(session, root, session.bus().role(root) + QStringLiteral(" \"") + session.bus().name(root) + u'"',
                        faults);
    return faults;
}

std::optional<AtSpiClient::Node> focusSettledAfter(const DesktopSession& session, const QString& keys)
{
    const AtSpiClient& bus = session.bus();
    // The old focus is forgotten before the keys go out, or it would be taken for their result.
    bus.forgetFocus();
    bus.pressKeys(keys);
    session.waitUntil([&] { return bus.focused().has_value(); }, std::chrono::seconds(3));
    auto focused = bus.focused();
    // The focus may pass through several controls, so it is read until two readings in a row
    // agree, at most four more times. With A, then B, then B, the second round ends the loop with
    // B. If nothing takes the focus, two empty readings agree and the result is empty.
    for (int settling = 0; settling < 4; ++settling) {
        // The condition never holds, which makes this a plain wait of 150 milliseconds.
        session.waitUntil([] { return false; }, std::chrono::milliseconds(150));
        const auto now = bus.focused();
        if (now == focused)
            break;
        focused = now;
    }
    return focused;
}

std::optional<AtSpiClient::Node> textField(const DesktopSession& session, const AtSpiClient::Node& root, const QString& name)
{
    const AtSpiClient& bus = session.bus();
    // The field, not the label beside it that bears the same words.
    return bus.find(root, [&](const AtSpiClient::Node& node) {
        return bus.name(node) == name && bus.role(node) != QStringLiteral("label");
    });
}

// The caller must have opened the popup already. The result is empty if no menu item takes the
// focus within ten seconds or no entry has exactly this name.
std::optional<AtSpiClient::Node> popupMenuItem(const DesktopSession& session, const QString& name)
{
    const AtSpiClient& bus = session.bus();
    // The popup is no child of the program's tree: its first item, taking the focus at the
    // keyboard's Down, leads to it.
    bus.forgetFocus();
    const auto item = session.waitFor([&]() -> std::optional<AtSpiClient::Node> {
        const auto focused = bus.focused();
        if (focused && bus.role(*focused) == QStringLiteral("menu item"))
            return focused;
        // Each round presses Down once and reports nothing yet; whether the focus has reached a
        // menu item is checked at the top of the next round.
        bus.pressKeys(QStringLiteral("Down"));
        session.waitUntil([&] { return bus.focused().has_value(); }, std::chrono::milliseconds(500));
        return std::nullopt;
    }, std::chrono::seconds(10));
    const auto menu = item ? bus.parent(*item) : std::nullopt;
    if (!menu)
        return std::nullopt;
    // Only the direct children of the focused item's menu are looked through, so entries inside a
    // submenu are not found.
    for (const AtSpiClient::Node& entry : bus.children(*menu))
        if (bus.name(entry) == name)
            return entry;
    return std::nullopt;
}

// Takes the commonest colour of a single row near the top edge, so a few odd pixels do not sway
// it. Six pixels are left out at each side: a control 100 wide starting at 0 is read from 6 to 93.
// One 12 wide or narrower yields no pixels, and the answer is then black.
QColor faceOf(const QImage& shot, const QRect& control)
{
    QHash<QRgb, int> counts;
    const QRect inside = control.intersected(shot.rect());
    // A control less than five pixels high is read at its bottom row instead of below it.
    const int y = std::min(inside.top() + 4, inside.bottom());
    for (int x = inside.left() + 6; x <= inside.right() - 6; ++x)
        ++counts[shot.pixel(x, y)];
    QRgb common = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    return QColor(common);
}

// Measures the free columns left and right of whatever is drawn on the control's face. For a
// control from x 10 to 109 with ink from 30 to 80 the result is 20 and 29. The outermost columns,
// as many as frame says, are not read, so a border is not taken for ink; without any ink both
// numbers are -1.
std::pair<int, int> inkRoom(const QImage& shot, const QRect& control, int frame)
{
    const QRect inside = control.intersected(shot.rect());
    const QColor face = faceOf(shot, inside);
    const auto isInk = [&](int x, int y) {
        const QColor c = shot.pixelColor(x, y);
        // The three channel differences are added up, so faint shading stays part of the face. On
        // white, a grey of 220 differs by 105 and is no ink, while a grey of 200 differs by 165
        // and is.
        return std::abs(c.red() - face.red()) + std::abs(c.green() - face.green()) + std::abs(c.blue() - face.blue()) > 120;
    };
    // The rounded corners are passed over by reading only the rows a few pixels in from the top
    // and the bottom.
    int first = -1;
    int last = -1;
    for (int x = inside.left() + frame; x <= inside.right() - frame; ++x)
        for (int y = inside.top() + 5; y <= inside.bottom() - 5; ++y)
            if (isInk(x, y)) {
                // Columns are read from left to right, so the first hit fixes the left end and
                // each later one moves the right end along. One ink pixel settles a column, hence
                // the break.
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    if (first < 0)
        return {-1, -1};
    return {first - inside.left(), inside.right() - last};
}

// Only the area that lies within both images is compared, so zero can also mean that the control
// is outside one of them.
int pixelsChanged(const QImage& before, const QImage& after, const QRect& control)
{
    int changed = 0;
    const QRect inside = control.intersected(before.rect()).intersected(after.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    return changed;
}

// After five seconds without a change the latest screenshot is returned all the same, so a caller
// who needs the change has to compare again.
QImage shotOnceChanged(const DesktopSession& session, const QImage& before, const QRect& control)
{
    QImage shot;
    session.waitUntil([&] {
        shot = session.screenshot();
        return pixelsChanged(before, shot, control) > 0;
    }, std::chrono::seconds(5));
    return shot;
}

// The list is empty when the window has no menu bar.
QStringList menuTitles(const DesktopSession& session)
{
    QStringList titles;
    const AtSpiClient& bus = session.bus();
    if (const auto menuBar = bus.find(session.window(), [&](const AtSpiClient::Node& node) {
            return bus.role(node) == QStringLiteral("menu bar");
        }))
        for (const AtSpiClient::Node& menu : bus.children(*menuBar))
            titles.append(bus.name(menu));
    return titles;
}

QStringList tilesInOrder(const DesktopSession& session)
{
    const AtSpiClient& bus = session.bus();
    QList<std::pair<QRect, QString>> tiles;
    // Menu items are passed over, as one may bear a name that starts like a tile's.
    for (const AtSpiClient::Node& node : bus.showingDescendants(session.window()))
        if (const QString name = bus.name(node); isTile(name) && bus.role(node) != QStringLiteral("menu item"))
            tiles.append({bus.extents(node), name});
    // Reading order comes from the places on screen, not from the order of the tree: top edge
    // first, then left. A tile at top 10, left 300 comes before one at top 160, left 10. Tops are
    // compared exactly, so tiles of one row need the same top edge.
    std::ranges::sort(tiles, [](const auto& a, const auto& b) {
        return a.first.top() != b.first.top() ? a.first.top() < b.first.top() : a.first.left() < b.first.left();
    });
    QStringList names;
    for (const auto& tile : tiles)
        names.append(tile.second);
    return names;
}

// Returns the last list read even if the count was never reached, so the caller checks the size
// and can show what was there.
QStringList waitForTiles(const DesktopSession& session, qsizetype count)
{
    QStringList tiles;
    session.waitUntil([&] {
        tiles = tilesInOrder(session);
        return tiles.size() == count;
    });
    return tiles;
}

// An empty answer stands for both cases: no bar of that name, or no showing tab that is selected.
QString chosenGridTab(const DesktopSession& session)
{
    const AtSpiClient& bus = session.bus();
    const auto bar = bus.findNamed(session.window(), {}, QStringLiteral("Grid tabs"));
    if (!bar)
        return {};
    for (const AtSpiClient::Node& tab : bus.showingDescendants(*bar))
        if (bus.role(tab) == QStringLiteral("page tab") && bus.hasState(tab, AtSpiClient::stateSelected))
            return bus.name(tab);
    return {};
}

// Returns true only once the sheet has closed again. Each step that fails is recorded with its
// reason here, and the false return lets the caller stop.
bool makeListingFrom(const DesktopSession& session, const QString& folder, const QString& address)
{
    const AtSpiClient& bus = session.bus();
    bus.pressKeys(QStringLiteral("Ctrl+N"));
    const auto choose = session.waitForNamed(QStringLiteral("push button"), QStringLiteral("Choose Folder…"));
    EXPECT_TRUE(choose) << "Ctrl+N shows the new-listing sheet";
    if (!choose)
        return false;
    // Looked up before the folder dialog opens and kept, because the address field is searched for
    // inside it later on.
    const std::optional<AtSpiClient::Node> sheet = dialogWith(session, QStringLiteral("Create Listing"));
    EXPECT_TRUE(sheet) << "the sheet is a dialog with its Create Listing button";
    session.click(*choose);

    // Qt's own folder dialog: its file name field has the focus; the typed path is taken with
    // Return (a first Return may only close the completer's list).
    const auto picker = session.waitFor([&] { return dialogWith(session, QStringLiteral("Add")); });
    EXPECT_TRUE(picker) << "the folder dialog opens";
    if (!picker)
        return false;
    bus.typeText(folder);
    EXPECT_TRUE(session.waitUntil([&] {
        return bus.find(*picker, [&](const AtSpiClient::Node& node) { return bus.text(node) == folder; }).has_value();
    })) << "the path is typed into the folder dialog\n"
        << describe(session, *picker).toStdString();
    // The folder dialog is known by its Add button and counts as gone when no showing dialog has
    // one.
    const auto pickerGone = [&] { return !dialogWith(session, QStringLiteral("Add")); };
    // Checked before each Return, so that none is sent once the dialog has closed and the sheet
    // behind it could receive it.
    for (int tries = 0; tries < 3 && !pickerGone(); ++tries) {
        bus.pressKeys(QStringLiteral("Return"));
        session.waitUntil(pickerGone, std::chrono::seconds(3));
    }
    EXPECT_TRUE(pickerGone()) << "the folder dialog takes the typed path";

    // An empty address leaves the field as the sheet filled it.
    if (!address.isEmpty() && sheet) {
        const auto field = textField(session, *sheet, QStringLiteral("Address"));
        EXPECT_TRUE(field) << describe(session, *sheet).toStdString();
        if (field) {
            session.click(*field);
            bus.typeText(address);
            // The whole text has to arrive in the field before the Create Listing button is
            // clicked, or the listing could be made with part of it.
            EXPECT_TRUE(session.waitUntil([&] { return bus.text(*field) == address; })) << bus.text(*field).toStdString();
        }
    }
    const auto create = session.waitFor([&]() -> std::optional<AtSpiClient::Node> {
        const auto button = session.waitForNamed(QStringLiteral("push button"), QStringLiteral("Create Listing"), std::chrono::seconds(1));
        // A button that is there but still disabled counts as not found, so the outer wait looks
        // it up afresh until it can be clicked.
        return button && bus.hasState(*button, AtSpiClient::stateEnabled) ? button : std::nullopt;
    });
    EXPECT_TRUE(create) << "the sheet can create the listing once it has its folder";
    if (!create)
        return false;
    session.click(*create);
    const bool closed = session.waitUntil([&] { return !dialogWith(session, QStringLiteral("Create Listing")); }, std::chrono::seconds(60));
    EXPECT_TRUE(closed) << "the sheet closes once the listing is made";
    return closed;
}

}  // namespace DesktopSmoke
