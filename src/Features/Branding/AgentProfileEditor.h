#pragma once

#include "Features/Branding/BrandEditorKit.h"
#include "Features/Branding/BrandRecord.h"
#include "Services/Composition/Cards/BrandedCards.h"

#include <QWidget>

class BrandCardTile;
class BrandForm;
class BrandPreviewImage;
class QLabel;
class QPushButton;

// The detail pane of a selected agent: a form bound straight to the store's record beside a
// live preview of the agent's outro card in the linked brokerage's theme. Built afresh for each
// agent. Main thread.
class AgentProfileEditor : public QWidget {
    Q_OBJECT
public:
    AgentProfileEditor(ProjectStore& store, QUuid id, BrandEditorKit kit, QWidget* parent = nullptr);
    ~AgentProfileEditor() override;

    BrandForm* form() const { return m_form; }
    BrandCardTile* outroPreview() const { return m_outro; }
    QLabel* outroTitle() const { return m_outroTitle; }
    BrandPreviewImage* previewPhoto() const { return m_photo; }
    BrandPreviewImage* previewLogo() const { return m_logo; }
    QPushButton* lookupButton() const { return m_lookup; }

    void refresh();

    static BrandedCards::Spec outroSpec(const AgentProfile& agent, const std::optional<BrokerageProfile>& brokerage,
                                        const QImage& photo, const QImage& logo);
    // Creates a brokerage named as typed and answers its id.
    static QUuid quickAddBrokerage(ProjectStore& store, const QString& name);

private:
    void build();
    void followPreview();

    BrandRecord<AgentProfile> m_record;
    BrandEditorKit m_kit;
    BrandForm* m_form;
    BrandCardTile* m_outro;
    QLabel* m_outroTitle;
    BrandPreviewImage* m_photo;
    BrandPreviewImage* m_logo;
    QPushButton* m_lookup = nullptr;
};
