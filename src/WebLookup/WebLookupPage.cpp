/*
 * Sets up a web view for lookups and limits what its pages may do. One persistent profile, made on
 * first use, is shared by the pages; each view gets a page object of its own on that profile, and
 * the overrides and signal handlers turn away foreign schemes, extra windows, downloads and bad
 * certificates. Loading starts a single-shot timer that stops the view unless the load finishes
 * first.
 */
#include "WebLookup/WebLookupPage.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

const QString desktopAgent = QStringLiteral(
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/108.0.0.0 Safari/537.36");

// A page that follows only web links: any other scheme stops here instead of being handed to a
// program of the desktop.
class WebOnlyPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        const QString scheme = url.scheme();
        return scheme == QLatin1String("https") || scheme == QLatin1String("http") || scheme == QLatin1String("about")
            || scheme == QLatin1String("data") || scheme == QLatin1String("blob");
    }
    // With null for an answer the engine has no page to open a new window in.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
};

}  // namespace

QWebEngineProfile* WebLookupPage::profile()
{
    // The initialiser runs once and parents the profile to the application object, which must
    // therefore exist before the first call.
    static QWebEngineProfile* shared = [] {
        auto* made = new QWebEngineProfile(profileName, QCoreApplication::instance());
        made->setHttpUserAgent(desktopAgent);
        // Session cookies are written to disk too, so a sign-in lasts even where the site keeps it
        // in a cookie without an expiry date.
        made->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
        QObject::connect(made, &QWebEngineProfile::downloadRequested, made,
                         [](QWebEngineDownloadRequest* download) { download->cancel(); });
        return made;
    }();
    return shared;
}

WebLookupPage::WebLookupPage(QWidget* parent)
    : LookupPage(parent)
    , m_view(new QWebEngineView(this))
{
    // The page is a child of the view and goes with it; Qt requires the profile to outlive its
    // pages.
    auto* page = new WebOnlyPage(profile(), m_view);
    connect(page, &QWebEnginePage::certificateError, page, [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    connect(page, &QWebEnginePage::newWindowRequested, page, [](QWebEngineNewWindowRequest&) {});
    // The engine would otherwise hand a link of a scheme it does not know to the desktop.
    page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    m_view->setPage(page);
    m_view->setAccessibleName(QStringLiteral("Listing page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    m_timeout.setSingleShot(true);
    m_timeout.setInterval(loadTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, m_view, &QWebEngineView::stop);
    connect(m_view, &QWebEngineView::loadFinished, &m_timeout, &QTimer::stop);
}

void WebLookupPage::load(const QUrl& url)
{
    m_view->load(url);
    // Starting a running timer restarts its interval, so time used by an earlier load is not
    // counted against this one.
    m_timeout.start();
}

// C linkage keeps the symbol's name unmangled, so it can be looked up by name in the loaded
// module. A null parent leaves the page to the caller to delete.
extern "C" Q_DECL_EXPORT LookupPage* quintaraMakeWebLookupPage(QWidget* parent)
{
    return new WebLookupPage(parent);
}
