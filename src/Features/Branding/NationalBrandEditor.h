#pragma once

#include "Features/Branding/BrandEditorKit.h"
#include "Features/Branding/BrandRecord.h"

#include <QWidget>

class BrandForm;

// The detail pane of a selected national brand: its facts, voice, required disclaimer,
// reference colours and fonts (plain texts, stored as typed) and logos, bound straight to the
// store's record. Built afresh for each brand. Main thread.
class NationalBrandEditor : public QWidget {
    Q_OBJECT
public:
    NationalBrandEditor(ProjectStore& store, QUuid id, BrandEditorKit kit, QWidget* parent = nullptr);

    BrandForm* form() const { return m_form; }
    void refresh();

private:
    BrandRecord<NationalBrand> m_record;
    BrandEditorKit m_kit;
    BrandForm* m_form;
};
