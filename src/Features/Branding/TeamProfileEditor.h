#pragma once

#include "Features/Branding/BrandEditorKit.h"
#include "Features/Branding/BrandRecord.h"

#include <QWidget>

class BrandForm;

// The detail pane of a selected team: its names, brokerage of record, logo, colours and voice,
// bound straight to the store's record. Built afresh for each team. Main thread.
class TeamProfileEditor : public QWidget {
    Q_OBJECT
public:
    TeamProfileEditor(ProjectStore& store, QUuid id, BrandEditorKit kit, QWidget* parent = nullptr);

    BrandForm* form() const { return m_form; }
    void refresh();

private:
    BrandRecord<TeamProfile> m_record;
    BrandEditorKit m_kit;
    BrandForm* m_form;
};
