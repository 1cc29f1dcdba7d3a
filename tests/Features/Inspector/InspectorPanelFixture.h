#pragma once

#include "Features/Inspector/InspectorPanels.h"
#include "Features/ProjectEditor/EditorViewFixture.h"
#include "Features/ProjectEditor/InspectorColumn.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <QScrollArea>

// An editor on a temporary store, showing one of its inspector's panels.
class InspectorPanelFixture : public EditorViewFixture {
protected:
    InspectorPanelFixture() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~InspectorPanelFixture() override { QLocale::setDefault(QLocale::c()); }

    template <class Panel>
    Panel* panel() const
    {
        auto* scroll = qobject_cast<QScrollArea*>(editor->inspector()->panel());
        return scroll ? qobject_cast<Panel*>(scroll->widget()) : nullptr;
    }

    const Project& stored() const { return *editor->listing(); }

    // Clicks a switch on its box, once the layouts have settled, as a user would.
    static void clickBox(QCheckBox* box)
    {
        QCoreApplication::processEvents();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
};
