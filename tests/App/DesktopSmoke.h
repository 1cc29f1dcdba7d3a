#pragma once

#include "support/DesktopSession.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <utility>

// What the smoke tests of the real program share: a fresh home per test, the program started in
// it, and the steps a user takes that several scenarios need. Everything is read from the
// accessibility bus and done with real keys and pointer events.
namespace DesktopSmoke {

class DesktopSmokeTest : public ::testing::Test {
protected:
    // Fails where CI promises the tools, skips elsewhere.
    void SetUp() override;

    // The program started in this test's home; the test fails when it does not come up. The
    // first start in a fresh home meets the onboarding sheet and finishes it, as a user would.
    std::unique_ptr<DesktopSession> start(const QStringList& arguments = {});
    // A folder of this name in the home holding these photos (.jpg) and clips (.mp4).
    QString shootFolder(const QString& name, std::initializer_list<const char*> files);

    QTemporaryDir home;
    // Sessions started from now on hold a keyring of their own (see DesktopSession).
    bool privateKeyring = false;
    // Sessions that play preview films on the virtual display end with a few dozen bytes lost in
    // the GL driver and the media back end's hardware probe, in frames the leak checker cannot
    // name; they are not checked for leaks, which the sheet's own tests check offscreen.
    bool playsPreviews = false;

private:
    int m_starts = 0;
};

// The onboarding sheet of a first launch, if it shows within the limit.
std::optional<AtSpiClient::Node> onboardingSheet(const DesktopSession& session,
                                                 std::chrono::milliseconds limit = std::chrono::seconds(20));
// Pages through the onboarding sheet with its forward button and ends it with "Start Creating";
// answers whether it went away.
bool finishOnboarding(const DesktopSession& session);

// The accessible tree under node, one object a line, for a failure's message.
QString describe(const DesktopSession& session, const AtSpiClient::Node& node);

// What a screen reader would stumble over under root: each showing control with no name, and each
// pair of showing siblings of one role that share a name, one line each ("role "name"" and where
// it sits). A control's own words are its name, as a reader takes them.
QStringList namingFaults(const DesktopSession& session, const AtSpiClient::Node& root);

// A field for text of that accessible name under root.
std::optional<AtSpiClient::Node> textField(const DesktopSession& session, const AtSpiClient::Node& root, const QString& name);

// The object that holds the focus once these keys have moved it and no other has taken it for a
// while: one key can tell of two objects (the tile and its list), and the last is where it rests.
std::optional<AtSpiClient::Node> focusSettledAfter(const DesktopSession& session, const QString& keys);

// The item of that name in the popup menu that has just opened.
std::optional<AtSpiClient::Node> popupMenuItem(const DesktopSession& session, const QString& name);

QStringList menuTitles(const DesktopSession& session);

// The names of the open grid's tiles in the order a reader sees them: row by row.
QStringList tilesInOrder(const DesktopSession& session);
// Waits until the grid shows exactly this many tiles, and answers them in order.
QStringList waitForTiles(const DesktopSession& session, qsizetype count);

// The name of the grid tab that is chosen, empty when none is.
QString chosenGridTab(const DesktopSession& session);

// What a user sees of a control on the screen, read from a screenshot (DesktopSession::screenshot)
// at the control's extents.
// The colour of its face: the most common colour of the row a few pixels under its top edge,
// where no label reaches.
QColor faceOf(const QImage& shot, const QRect& control);
// The columns between each side of the control and the nearest of its label's ink (pixels far
// from the face's colour), passing over `frame` columns at either side where its border is drawn;
// {-1, -1} when no ink shows.
std::pair<int, int> inkRoom(const QImage& shot, const QRect& control, int frame = 3);
// How many pixels of the control's rectangle differ between two screenshots.
int pixelsChanged(const QImage& before, const QImage& after, const QRect& control);
// Waits until the screen shows a change within the rectangle from `before`, and answers the
// screenshot that shows it (or the last one taken).
QImage shotOnceChanged(const DesktopSession& session, const QImage& before, const QRect& control);

// Makes a listing from the folder as a user does: Ctrl+N, "Choose Folder…", the folder's path typed
// into the file dialog, the address typed into the sheet, "Create Listing". Answers whether the
// sheet closed with the listing made.
bool makeListingFrom(const DesktopSession& session, const QString& folder, const QString& address = {});

}  // namespace DesktopSmoke
