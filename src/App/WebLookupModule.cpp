#include "App/WebLookupModule.h"

#include "Features/PropertyLookup/LookupPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>
#include <QVBoxLayout>

#include <map>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// Qt's own, exported for the web engine: the context every other context shares with.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

using MakePage = LookupPage* (*)(QWidget*);

const QString kModuleName = QStringLiteral("quintara-weblookup.so");

// Stands in for the web page when its module cannot be loaded.
class UnavailableLookupPage final : public LookupPage {
public:
    UnavailableLookupPage(const QString& reason, QWidget* parent)
        : LookupPage(parent)
    {
        auto* label = new QLabel(QStringLiteral("The listing page cannot be shown here (%1). Use Open in Browser.").arg(reason), this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
    }
    void load(const QUrl&) override {}
};

// The engine draws through a GL context shared with the application's, which the application
// makes as it starts only when asked before; made here instead, so that the GL driver is loaded
// only once a lookup opens. The driver keeps a buffer of it for the life of the process, which
// the leak checker of a sanitizer build would call ours.
void shareGlContexts()
{
    if (!QOpenGLContext::globalShareContext()) {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        auto* shared = new QOpenGLContext(QCoreApplication::instance());
        if (shared->create())
            qt_gl_set_global_share_context(shared);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

struct Loaded {
    MakePage make = nullptr;
    QString reason;
};

Loaded load(const QStringList& folders)
{
    QString reason = QStringLiteral("its module is missing");
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(kModuleName);
        if (!QFileInfo::exists(path))
            continue;
        shareGlContexts();
        // Never unloaded: the engine keeps threads and objects to the end of the process.
        auto* library = new QLibrary(path);
        if (auto make = reinterpret_cast<MakePage>(library->resolve("quintaraMakeWebLookupPage")))
            return {make, {}};
        reason = library->errorString();
        delete library;
    }
    return {nullptr, reason};
}

}  // namespace

namespace WebLookupModule {

QStringList folders()
{
    const QString program = QCoreApplication::applicationDirPath();
    return {program, QDir(program).filePath(QStringLiteral("../lib/quintara"))};
}

LookupPage* page(QWidget* parent, const QStringList& folders)
{
    // Loaded once per set of folders asked for: the application only ever asks for its own.
    static std::map<QStringList, Loaded> loaded;
    auto found = loaded.find(folders);
    if (found == loaded.end())
        found = loaded.emplace(folders, load(folders)).first;
    if (found->second.make)
        return found->second.make(parent);
    return new UnavailableLookupPage(found->second.reason, parent);
}

}  // namespace WebLookupModule
