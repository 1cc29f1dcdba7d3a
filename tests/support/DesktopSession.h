#pragma once

#include "support/AtSpiClient.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Role: the real program started as a user's desktop would start it, for tests that drive it from
// outside: on a virtual display of its own (xvfb-run), inside a session bus of its own
// (dbus-run-session, offering only the accessibility bus: no desktop services, no keyring unless
// asked for), with the accessibility bridge on, in the given home folder. The test reaches it
// through the accessibility bus alone: its windows by role and name, real keys and pointer events.
// Thread: the test's thread.
class DesktopSession {
public:
    // What a session needs on this machine that is missing, empty when nothing is.
    static QString missingTools();

    // Starts the program in the home folder (HOME and the XDG folders under it) with these
    // arguments, and waits until its main window shows on the bus.
    // With privateKeyring, the session bus also holds a keyring of its own, unlocked, kept in
    // the home folder: what the program stores there is still there at its next start.
    DesktopSession(const QString& program, const QString& home, const QStringList& arguments = {},
                   const QProcessEnvironment& extra = {}, bool privateKeyring = false);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Whether the program came up with a main window; failure() says why not.
    bool started() const { return m_window.has_value(); }
    const QString& failure() const { return m_failure; }

    const AtSpiClient& bus() const { return *m_client; }
    // The program's top-level window that was showing first: its main window.
    const AtSpiClient::Node& window() const { return *m_window; }
    // The program's showing top-level objects: windows, dialogs, popup menus.
    QList<AtSpiClient::Node> topLevels() const;

    // Waits, polling, until found answers an object or the time is up.
    std::optional<AtSpiClient::Node> waitFor(const std::function<std::optional<AtSpiClient::Node>()>& found,
                                             std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
    bool waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

    // A showing object of that role and name anywhere in the program, waited for.
    std::optional<AtSpiClient::Node> waitForNamed(const QString& role, const QString& name,
                                                  std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

    // Makes the main window the active one, as a click on it would, so that its shortcuts reach it.
    void activate() const;

    // What the display shows now, as its X server keeps it: the whole screen, in the display's
    // coordinates (those of extents()). A null image when it cannot be read.
    QImage screenshot() const;

    // Clicks the middle of an object with a real pointer.
    void click(const AtSpiClient::Node& node, int button = 1) const;

    // Quits through the program's own Ctrl+Q and answers its exit code (-1 when it had to be
    // ended). What it wrote to stderr is in errors() afterwards.
    int quit();
    const QString& errors() const { return m_errors; }

private:
    void start(const QString& program, const QString& home, const QStringList& arguments, const QProcessEnvironment& extra,
               bool privateKeyring);
    void end();

    QProcess m_process;
    std::unique_ptr<QTemporaryDir> m_busFolder;
    std::optional<AtSpiClient> m_client;
    std::optional<AtSpiClient::Node> m_application;
    std::optional<AtSpiClient::Node> m_window;
    QString m_failure;
    QString m_errors;
    bool m_ended = false;
};
