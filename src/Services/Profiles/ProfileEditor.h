#pragma once

#include "Models/Branding/AgentProfile.h"
#include "Models/Branding/BrokerageProfile.h"
#include "Models/Branding/ComplianceBody.h"
#include "Models/Branding/NationalBrand.h"
#include "Models/Branding/TeamProfile.h"

#include <QString>
#include <QUuid>

#include <optional>

class ProjectStore;

// Adding, copying, deleting and converting the store's brand profiles, pinning them, and
// choosing the default blueprint. Each edit goes through the store's observed collections and
// tells the user when the file it touches is not saved this run. Main thread, as the store.
class ProfileEditor {
public:
    explicit ProfileEditor(ProjectStore& store)
        : m_store(store)
    {
    }

    // Additions are appended and returned; unknown ids change nothing.
    AgentProfile addBlankAgent();
    BrokerageProfile addBlankBrokerage();
    TeamProfile addBlankTeam();
    NationalBrand addBlankNationalBrand();
    ComplianceBody addBlankComplianceBody();
    std::optional<AgentProfile> duplicateAgent(const QUuid& id);  // files stay shared
    std::optional<BrokerageProfile> duplicateBrokerage(const QUuid& id);
    // Deletes clear the links named in each; pins are left as they are.
    void deleteAgent(const QUuid& id);
    void deleteTeam(const QUuid& id);
    void deleteBrokerage(const QUuid& id);
    void deleteNationalBrand(const QUuid& id);
    void deleteComplianceBody(const QUuid& id);
    // The brokerage stays; its agents move to the new team.
    std::optional<TeamProfile> convertBrokerageToTeam(const QUuid& id);
    // Whole names, case-insensitively, untrimmed.
    bool hasNationalBrand(const QString& brandName) const;
    bool hasComplianceBody(const QString& orgName) const;
    NationalBrand addNationalBrand(const NationalBrand& catalogEntry);
    ComplianceBody addComplianceBody(const ComplianceBody& catalogEntry);
    void togglePinned(const QUuid& id);
    // Marks only the blueprint with this id as the default; none or an unknown id clears them all.
    void setDefaultBlueprint(const std::optional<QUuid>& id);

private:
    ProjectStore& m_store;
};
