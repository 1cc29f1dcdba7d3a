#pragma once

#include "App/AppSection.h"
#include "Features/Branding/BrandEditorKit.h"

#include <QStackedWidget>
#include <QUuid>

#include <optional>

class EditorHost;
class ProjectStore;

// The main window's detail column: the editor of the selected listing or branding profile, or
// what shows when nothing is selected. Rebuilt from the section, the selections and the store.
class MainDetail : public QStackedWidget {
    Q_OBJECT
public:
    // The branding profile lists, in the order a profile id is looked up.
    enum class ProfileKind { brokerage, team, agent, nationalBrand, complianceBody };

    explicit MainDetail(ProjectStore& store, QWidget* parent = nullptr);

    static std::optional<ProfileKind> profileKind(const ProjectStore& store, const std::optional<QUuid>& id);
    // Whether the listings section would show this listing's editor.
    static bool holdsListing(const ProjectStore& store, const std::optional<QUuid>& id);

    EditorHost* editorHost() const { return m_editorHost; }
    // Listings, nothing selected: the reference canvas goes here.
    QWidget* referenceCanvasSlot() const { return m_referenceCanvas; }
    // Branding: the editor of the profile shown, of the kind profileShown() tells.
    QWidget* profileEditorSlot() const { return m_profileEditor; }
    QWidget* nothingSelected() const { return m_nothingSelected; }
    const std::optional<ProfileKind>& profileShown() const { return m_profileShown; }

    // What the branding editors are built with; the application fills in the discovery sheets.
    BrandEditorKit& brandEditorKit() { return m_brandKit; }

    void showFor(AppSection section, const std::optional<QUuid>& listingId, const std::optional<QUuid>& profileId);

private:
    ProjectStore& m_store;
    EditorHost* m_editorHost;
    QWidget* m_referenceCanvas;
    QWidget* m_profileEditor;
    QWidget* m_nothingSelected;
    std::optional<ProfileKind> m_profileShown;
    std::optional<QUuid> m_profileEditorId;
    BrandEditorKit m_brandKit;
};
