#include "support/DesktopSession.h"

#include "support/XwdImage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {

const QString busLauncherService = QStringLiteral("/usr/share/dbus-1/services/org.a11y.Bus.service");

// The bus launcher the desktop's own service file names.
QString busLauncher()
{
    return QSettings(busLauncherService, QSettings::IniFormat).value(QStringLiteral("D-BUS Service/Exec")).toString();
}

// A session bus that can start the accessibility bus and nothing else.
bool writeBusConfig(const QString& folder)
{
    const QString services = QDir(folder).filePath(QStringLiteral("services"));
    if (!QDir().mkpath(services))
        return false;
    QFile service(QDir(services).filePath(QStringLiteral("org.a11y.Bus.service")));
    QFile config(QDir(folder).filePath(QStringLiteral("session.conf")));
    if (!service.open(QIODevice::WriteOnly) || !config.open(QIODevice::WriteOnly))
        return false;
    service.write(QStringLiteral("[D-BUS Service]\nName=org.a11y.Bus\nExec=%1\n").arg(busLauncher()).toUtf8());
    config.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                "<busconfig><type>session</type><listen>unix:tmpdir=%1</listen><auth>EXTERNAL</auth>"
                                "<servicedir>%2</servicedir>"
                                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                     .arg(QDir::tempPath(), services)
                     .toUtf8());
    return true;
}

}  // namespace

QString DesktopSession::missingTools()
{
    QStringList missing;
    for (const QString& tool : {QStringLiteral("xvfb-run"), QStringLiteral("Xvfb"), QStringLiteral("dbus-run-session")})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing.append(tool);
    if (const QString launcher = busLauncher(); launcher.isEmpty() || !QFileInfo(launcher).isExecutable())
        missing.append(QStringLiteral("at-spi-bus-launcher (at-spi2-core)"));
    return missing.join(QStringLiteral(", "));
}

DesktopSession::DesktopSession(const QString& program, const QString& home, const QStringList& arguments,
                               const QProcessEnvironment& extra, bool privateKeyring)
{
    start(program, home, arguments, extra, privateKeyring);
}

DesktopSession::~DesktopSession() { end(); }

void DesktopSession::start(const QString& program, const QString& home, const QStringList& arguments,
                           const QProcessEnvironment& extra, bool privateKeyring)
{
    m_busFolder = std::make_unique<QTemporaryDir>();
    if (!m_busFolder->isValid() || !writeBusConfig(m_busFolder->path())) {
        m_failure = QStringLiteral("cannot write a session bus configuration");
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "QUINTARA_HOLIDAY", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY",
                             "AT_SPI_BUS_ADDRESS", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(folder), QDir(home).filePath(QString::fromLatin1(folder)));
    // A runtime folder of the session's own (made private, as the desktop's is).
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_busFolder->path());
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("0"));
    environment.insert(extra);
    m_process.setProcessEnvironment(environment);
    // A process group of its own, so that whatever is left of it can be ended at once.
    m_process.setChildProcessModifier([] { ::setsid(); });
    // The display outside the session bus, so that the bus's services (the registry, which makes
    // the key and pointer events) see the display too. The shell tells the bus's address first.
    // xvfb-run -a takes the first display from its start number whose lock file is gone, and a
    // display just given up can lose its lock before its server is gone. So each session starts
    // the search elsewhere: a block of ten per test process, a step per session within it.
    static std::atomic<int> sessions{0};
    const int firstDisplay = 100 + int(::getpid() % 200) * 10 + sessions++ % 10;
    const QStringList command{QStringLiteral("-n"),
                              QString::number(firstDisplay),
                              QStringLiteral("-a"),
                              QStringLiteral("-s"),
                              // The server keeps its screen in a file there, which screenshot() reads.
                              QStringLiteral("-screen 0 1600x1000x24 -fbdir %1").arg(m_busFolder->path()),
                              QStringLiteral("dbus-run-session"),
                              QStringLiteral("--config-file=%1").arg(QDir(m_busFolder->path()).filePath(QStringLiteral("session.conf"))),
                              QStringLiteral("--"),
                              QStringLiteral("sh"),
                              QStringLiteral("-c"),
                              QStringLiteral("echo \"bus $DBUS_SESSION_BUS_ADDRESS\"; %1exec \"$0\" \"$@\"")
                                  .arg(privateKeyring ? QStringLiteral("printf quintara | gnome-keyring-daemon --unlock "
                                                                       "--components=secrets >/dev/null 2>&1; ")
                                                      : QString()),
                              program};
    m_process.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")), command + arguments);
    if (!m_process.waitForStarted(10000)) {
        m_failure = QStringLiteral("xvfb-run did not start: %1").arg(m_process.errorString());
        return;
    }
    QString address;
    const QDeadlineTimer deadline(std::chrono::seconds(30));
    while (address.isEmpty() && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (!m_process.canReadLine())
            m_process.waitForReadyRead(200);
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            if (line.startsWith(QStringLiteral("bus ")))
                address = line.mid(4);
        }
    }
    if (address.isEmpty()) {
        m_failure = QStringLiteral("the session bus did not come up: %1").arg(QString::fromUtf8(m_process.readAllStandardError()));
        return;
    }
    QString error;
    m_client = AtSpiClient::connect(address, &error);
    if (!m_client) {
        m_failure = error;
        return;
    }
    // The program registers with the desktop once its application object stands; its main
    // window is the first frame that shows.
    const auto application = waitFor([this]() -> std::optional<AtSpiClient::Node> {
        for (const AtSpiClient::Node& application : m_client->applications())
            for (const AtSpiClient::Node& child : m_client->children(application))
                if (m_client->role(child) == QStringLiteral("frame") && m_client->showing(child)) {
                    m_window = child;
                    return application;
                }
        return std::nullopt;
    }, std::chrono::seconds(60));
    if (!application) {
        m_window.reset();
        m_failure = QStringLiteral("no window of the program showed on the accessibility bus: %1")
                        .arg(QString::fromUtf8(m_process.readAllStandardError()));
        return;
    }
    m_application = application;
    m_client->watchFocus();
    activate();
}

void DesktopSession::activate() const
{
    // Without a window manager nothing makes a window active until it is clicked, as a user's
    // click would: on the menu bar past its last menu, where no control is.
    const std::optional<AtSpiClient::Node> menuBar =
        m_client->find(*m_window, [this](const AtSpiClient::Node& node) { return m_client->role(node) == QStringLiteral("menu bar"); });
    const QRect bar = menuBar ? m_client->extents(*menuBar) : m_client->extents(*m_window);
    m_client->click(QPoint(bar.right() - 4, bar.top() + 4));
}

QList<AtSpiClient::Node> DesktopSession::topLevels() const
{
    QList<AtSpiClient::Node> shown;
    if (!m_application)
        return shown;
    for (const AtSpiClient::Node& child : m_client->children(*m_application))
        if (m_client->showing(child))
            shown.append(child);
    return shown;
}

std::optional<AtSpiClient::Node> DesktopSession::waitFor(const std::function<std::optional<AtSpiClient::Node>()>& found,
                                                         std::chrono::milliseconds limit) const
{
    const QDeadlineTimer deadline(limit);
    for (;;) {
        if (std::optional<AtSpiClient::Node> node = found())
            return node;
        if (deadline.hasExpired() || m_process.state() != QProcess::Running)
            return std::nullopt;
        // The bus's signals reach their receivers through this thread's events.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(50);
    }
}

bool DesktopSession::waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds limit) const
{
    return waitFor([&]() -> std::optional<AtSpiClient::Node> {
               if (holds())
                   return AtSpiClient::Node{};
               return std::nullopt;
           },
                   limit)
        .has_value();
}

std::optional<AtSpiClient::Node> DesktopSession::waitForNamed(const QString& role, const QString& name,
                                                              std::chrono::milliseconds limit) const
{
    return waitFor(
        [&]() -> std::optional<AtSpiClient::Node> {
            for (const AtSpiClient::Node& top : topLevels()) {
                if (m_client->name(top) == name && (role.isEmpty() || m_client->role(top) == role))
                    return top;
                if (std::optional<AtSpiClient::Node> node = m_client->findNamed(top, role, name))
                    return node;
            }
            return std::nullopt;
        },
        limit);
}

QImage DesktopSession::screenshot() const
{
    return m_busFolder ? XwdImage::read(QDir(m_busFolder->path()).filePath(QStringLiteral("Xvfb_screen0"))) : QImage();
}

void DesktopSession::click(const AtSpiClient::Node& node, int button) const
{
    m_client->click(m_client->extents(node).center(), button);
}

int DesktopSession::quit()
{
    if (m_ended || m_process.state() != QProcess::Running)
        return m_process.exitCode();
    // Without a window manager, keys go where focus was until the program has taken the
    // activating click; on a loaded machine the first Ctrl+Q can reach another window first.
    bool quitted = false;
    for (int tries = 0; tries < 4 && !quitted; ++tries) {
        activate();
        m_client->pressKeys(QStringLiteral("Ctrl+Q"));
        quitted = m_process.waitForFinished(15000);
    }
    end();
    return quitted && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void DesktopSession::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_client.reset();
    if (m_process.state() != QProcess::NotRunning) {
        ::kill(-pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(10000)) {
            ::kill(-pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished(5000);
        }
    }
    m_errors += QString::fromUtf8(m_process.readAllStandardError());
}
