#pragma once

#include "Features/PropertyLookup/LookupPage.h"

#include <QTimer>

class QWebEngineProfile;
class QWebEngineView;

// The lookup page on the embedded web engine, in a profile of its own that keeps its cookies and
// sign-ins between openings and launches. It reaches only web pages: other schemes never get to
// the desktop, and downloads, new windows and pages with certificate errors are refused; a load
// that has not finished after a minute is stopped. Main thread. Built as a module of its own that
// the application loads when a lookup first opens (App/WebLookupModule): linked in, the web
// engine would make a GL context as every process starts, a film's command line included.
class WebLookupPage : public LookupPage {
    Q_OBJECT
public:
    static inline const QString profileName = QStringLiteral("PropertyLookup");

    explicit WebLookupPage(QWidget* parent = nullptr);

    void load(const QUrl& url) override;

    // The one profile of every lookup page; lives as long as the application.
    static QWebEngineProfile* profile();

private:
    QWebEngineView* m_view;
    QTimer m_timeout;
};
