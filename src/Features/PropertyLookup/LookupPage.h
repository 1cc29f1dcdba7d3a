#pragma once

#include <QUrl>
#include <QWidget>

// The embedded page of the property lookup: shows what it is told to load. The real one is a web
// view; the tests use one that only records. Main thread.
class LookupPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Loads the address, giving up after `loadTimeout`.
    virtual void load(const QUrl& url) = 0;

    static constexpr int loadTimeoutMs = 60'000;
};
