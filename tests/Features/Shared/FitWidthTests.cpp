/*
 * Builds a scroll area whose content asks for more width than its viewport and walks the keyboard
 * focus down it, once without and once with FitWidth::hold. The run without it proves that this
 * setup really moves sideways, which gives the held run's unchanged position its meaning.
 */
#include "Features/Shared/FitWidth.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A column of buttons under a line that asks for more width than the view has, as a panel's
// longest text or picker can at the narrowest inspector.
struct WideColumn {
    explicit WideColumn(bool held)
    {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        heading = new QLabel(QStringLiteral("Treatment"));
        column->addWidget(heading);
        auto* wide = new QLabel(QStringLiteral("A line that never wraps and is far wider than the view it sits in"));
        // 600 against an area 300 wide makes the content overflow whatever font is in use.
        wide->setMinimumWidth(600);
        column->addWidget(wide);
        for (int i = 0; i < 12; ++i) {
            auto* field = new QPushButton(QStringLiteral("Choice %1").arg(i + 1));
            // A button's default focus policy depends on the style, so it is set here for Tab to
            // reach each field.
            field->setFocusPolicy(Qt::StrongFocus);
            column->addWidget(field);
            fields.append(field);
        }
        scroll.setWidget(content);
        scroll.setWidgetResizable(true);
        // Hiding the bar does not stop sideways scrolling, since its value can still change.
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (held)
            FitWidth::hold(&scroll);
        scroll.resize(300, 200);
        scroll.show();
    }

    // The heading's left edge as the viewport sees it; it falls when the content is scrolled
    // towards its right side.
    int headingX() { return heading->mapTo(scroll.viewport(), QPoint(0, 0)).x(); }

    QScrollArea scroll;
    QLabel* heading = nullptr;
    QList<QPushButton*> fields;
};

TEST(FitWidthTest, theKeyboardNeverMovesAHeldAreaSideways)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "as Qt leaves it");
        WideColumn area(held);
        area.scroll.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&area.scroll));
        const int before = area.headingX();
        area.fields.first()->setFocus();
        // Eleven Tabs lead from the first of the 12 buttons to the last.
        for (int i = 1; i < area.fields.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(QApplication::focusWidget(), area.fields.last());
        if (!held) {
            // What the guard is for: Qt scrolls a focused field into view sideways.
            EXPECT_LT(area.headingX(), before);
            continue;
        }
        EXPECT_EQ(area.headingX(), before);
        EXPECT_EQ(area.scroll.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(area.scroll.widget()->width(), area.scroll.viewport()->width());
        area.scroll.horizontalScrollBar()->setValue(40);
        EXPECT_EQ(area.headingX(), before) << "nor anything else";
    }
}

}  // namespace
