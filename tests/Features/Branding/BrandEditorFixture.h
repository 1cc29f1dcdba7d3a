#pragma once

#include "Features/Branding/BrandEditorKit.h"
#include "Features/Branding/BrandForm.h"
#include "Store/ProjectStore.h"
#include "support/ScreenshotMatch.h"
#include "support/TempAppRoot.h"
#include "support/WidgetShot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// A temporary store and the kit of fakes a branding editor is built with: the file panel
// answers `nextFile`, the colour dialog `nextColor` (an invalid colour: closed without a pick),
// and the preview clock stands still.
class BrandEditorFixture : public ::testing::Test {
protected:
    BrandEditorFixture()
    {
        kit.defaults = &root.defaults();
        kit.clock = [] { return 1.0; };
        kit.chooseFile = [this](QWidget*, const QList<BrandFileType>& types, std::function<void(QString)> chosen) {
            offeredTypes = types;
            if (!nextFile.isEmpty())
                chosen(nextFile);
        };
        kit.chooseColor = [this](QWidget*, QColor, std::function<void(QColor)> picked) {
            if (nextColor.isValid())
                picked(nextColor);
        };
    }

    template <class W>
    static W* fieldOf(BrandForm& form, const QString& label)
    {
        return qobject_cast<W*>(form.fieldLabeled(label));
    }
    static void typeInto(BrandForm& form, const QString& label, const QString& text)
    {
        QLineEdit* edit = fieldOf<QLineEdit>(form, label);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
    static bool rowShownIn(BrandForm& form, const QString& label)
    {
        QWidget* widget = form.fieldLabeled(label);
        for (QFormLayout* rows : form.findChildren<QFormLayout*>())
            for (QWidget* inRow = widget; inRow; inRow = inRow->parentWidget())
                if (rows->indexOf(inRow) >= 0)
                    return rows->isRowVisible(inRow);
        return false;
    }
    // `reference`: the committed PNG's path.
    static ::testing::AssertionResult looksAsCommitted(QWidget& editor, QSize size, const QString& reference)
    {
        editor.resize(size);
        editor.show();
        // The shot takes the active palette whatever window the test before left active.
        QApplication::setActiveWindow(&editor);
        QCoreApplication::processEvents();
        return matchesScreenshot(widgetShot(editor, QColor(30, 30, 30)),
                                 QDir::cleanPath(reference));
    }

    TempAppRoot root;
    ProjectStore store{ProjectStore::SelfTestEmpty{}, root.defaults(), root.filePath(QStringLiteral("store"))};
    BrandEditorKit kit;
    QString nextFile;
    QColor nextColor;
    QList<BrandFileType> offeredTypes;
};
