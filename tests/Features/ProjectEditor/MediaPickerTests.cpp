/*
 * Checks that one panel lets the user take a folder and a file together, and that accepting
 * returns the folder's path instead of opening it. The test selects rows through the dialog's own
 * list view and file model, which it can reach because the dialog is not the native one.
 */
#include "Features/ProjectEditor/MediaPicker.h"
#include "support/TempAppRoot.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QDir>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MediaPicker, choosesFoldersAndFilesTogetherWithoutEnteringTheFolder)
{
    TempAppRoot root;
    const QString porch = root.writeFile(QStringLiteral("Shoot/porch.jpg"), "x");
    root.writeFile(QStringLiteral("Shoot/Kitchen/k1.jpg"), "x");
    const QString kitchen = QDir(root.filePath(QStringLiteral("Shoot"))).filePath(QStringLiteral("Kitchen"));

    QWidget window;
    window.resize(400, 300);
    window.show();
    MediaPicker picker(&window);
    EXPECT_TRUE(picker.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(picker.windowModality(), Qt::WindowModal);
    EXPECT_EQ(picker.labelText(QFileDialog::Accept), QStringLiteral("Add"));
    picker.setDirectory(root.filePath(QStringLiteral("Shoot")));
    picker.open();

    auto* list = picker.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    auto* model = qobject_cast<QFileSystemModel*>(picker.findChild<QFileSystemModel*>());
    ASSERT_NE(model, nullptr);
    // The folder's rows are read on the model's own thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->index(porch).isValid() && model->index(kitchen).isValid(); }, 5000));
    const auto select = [&](const QString& path) {
        QModelIndex index = model->index(path);
        // The view may show a proxy over the file model, and its selection takes only indexes of
        // the model it shows, so the index is mapped first.
        if (list->model() != model)
            index = qobject_cast<QAbstractProxyModel*>(list->model())->mapFromSource(index);
        // Select adds to what is selected, so choosing the file keeps the folder.
        list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    select(kitchen);
    select(porch);
    picker.accept();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    QStringList chosen = picker.chosen();
    // Both lists are sorted, so the order in which chosen gives the paths does not matter.
    chosen.sort();
    QStringList expected{QDir::cleanPath(kitchen), QDir::cleanPath(porch)};
    expected.sort();
    EXPECT_EQ(chosen, expected);
}

}  // namespace
