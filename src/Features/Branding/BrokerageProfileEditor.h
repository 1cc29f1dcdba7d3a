#pragma once

#include "Features/Branding/BrandEditorKit.h"
#include "Features/Branding/BrandRecord.h"
#include "Services/Composition/Cards/BrandedCards.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

class BrandAssetField;
class BrandCardTile;
class BrandForm;
class BrandPreviewImage;
class QPushButton;

// The detail pane of a selected brokerage: a form bound straight to the store's record (no
// save, cancel or undo; the store saves after its debounce) beside live previews of the
// brokerage's intro and outro cards. Built afresh for each brokerage. Main thread.
class BrokerageProfileEditor : public QWidget {
    Q_OBJECT
public:
    BrokerageProfileEditor(ProjectStore& store, QUuid id, BrandEditorKit kit, QWidget* parent = nullptr);
    ~BrokerageProfileEditor() override;

    BrandForm* form() const { return m_form; }
    BrandCardTile* introPreview() const { return m_intro; }
    BrandCardTile* outroPreview() const { return m_outro; }
    BrandPreviewImage* previewLogo() const { return m_logo; }
    QPushButton* fetchButton() const { return m_fetch; }
    bool isFetching() const { return m_fetching; }
    // The open "Couldn't fetch branding" alert, else null.
    QMessageBox* fetchAlert() const { return m_alert; }

    void refresh();

    static BrandedCards::Spec introSpec(const BrokerageProfile& brokerage, const QImage& logo);
    static BrandedCards::Spec outroSpec(const BrokerageProfile& brokerage, const QImage& logo);

protected:
    // The outbound-web switch and the default disclaimer live in the settings, which announce
    // nothing: they are read again whenever the window comes back to the front.
    void changeEvent(QEvent* event) override;

private:
    void build();
    void fetchBranding();
    void fetched(const BrandingFetchOutcome& outcome);
    void followPreviews();

    BrandRecord<BrokerageProfile> m_record;
    BrandEditorKit m_kit;
    BrandForm* m_form;
    BrandCardTile* m_intro;
    BrandCardTile* m_outro;
    BrandPreviewImage* m_logo;
    QPushButton* m_fetch = nullptr;
    QPointer<QMessageBox> m_alert;
    bool m_fetching = false;
};
