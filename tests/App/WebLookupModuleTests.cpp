#include "App/WebLookupModule.h"

#include "Features/PropertyLookup/LookupPage.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Where the module cannot be loaded the sheet still gets a page: one that says why, as plain
// text, and does nothing when asked to load.
TEST(WebLookupModuleTest, aMissingOrBrokenModuleGivesAPageThatSaysSoInPlainText)
{
    QTemporaryDir empty;
    QTemporaryDir broken;
    QFile notALibrary(QDir(broken.path()).filePath(QStringLiteral("quintara-weblookup.so")));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("<b>not a library</b>");
    notALibrary.close();

    for (const QString& folder : {empty.path(), broken.path()}) {
        QWidget parent;
        LookupPage* page = WebLookupModule::page(&parent, {folder});
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->parent(), &parent);
        page->load(QUrl(QStringLiteral("https://example.com/")));
        const auto labels = page->findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.first()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(labels.first()->text().startsWith(QStringLiteral("The listing page cannot be shown here (")))
            << labels.first()->text().toStdString();
        EXPECT_TRUE(labels.first()->text().endsWith(QStringLiteral("). Use Open in Browser.")));
    }
}

}  // namespace
