#pragma once

#include "Features/CameraCard/CardImportFlow.h"
#include "Features/ProjectLibrary/ListingList.h"
#include "Features/ProjectLibrary/ProjectLibraryView.h"
#include "Features/Shell/AppStyle.h"
#include "support/ListingStoreFixture.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <memory>

// For UI tests (header only: the support library has no widgets): the listings column on a
// launched store holding "A", "B" and "C", shown offscreen.
class LibraryViewFixture : public ThreeListingsFixture {
protected:
    void SetUp() override
    {
        ThreeListingsFixture::SetUp();
        makeView();
    }
    // A fresh view in the application's look as it is now.
    void makeView()
    {
        view.reset();
        AppStyle::apply();
        view = std::make_unique<ProjectLibraryView>(
            *store, *library, [this](ProjectStore& s, ListingLibrary& l, QWidget* window) {
                cardImport = new CardImportFlow(s, l, window, window);
                return cardImport;
            });
        view->resize(280, 420);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // The view goes before the library and the store.
    void TearDown() override { view.reset(); }

    ListingList& list() const { return *view->list(); }
    // The camera card's flow the view was given.
    CardImportFlow* cardImport = nullptr;
    // A point in the list's viewport, at this fraction of the row's height.
    QPoint rowPoint(int row, double fraction = 0.5) const
    {
        const QRect area = list().rowRect(row);
        return {area.center().x(), area.top() + int(area.height() * fraction)};
    }
    // A drag that enters the list, moves to `at` and, unless it leaves, drops there.
    void drag(QMimeData* data, QPoint at, bool drop = true)
    {
        QWidget* target = list().viewport();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        if (drop) {
            QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(target, &dropped);
        } else {
            QDragLeaveEvent leave;
            QApplication::sendEvent(target, &leave);
        }
    }

    std::unique_ptr<ProjectLibraryView> view;
};
