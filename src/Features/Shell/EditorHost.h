#pragma once

#include "Models/Listing/Project.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class ProjectStore;

// Hosts the editor of the selected listing. The editor writes through the host, and only into
// the listing the host holds: once that listing leaves the store, or another one is opened, the
// host has closed and a late write from the old editor is dropped instead of landing elsewhere.
class EditorHost : public QWidget {
    Q_OBJECT
public:
    explicit EditorHost(ProjectStore& store, QWidget* parent = nullptr);

    const std::optional<QUuid>& listingId() const { return m_listingId; }
    // The held listing as the store has it now; null when closed.
    const Project* listing() const;
    // Where the listing editor goes; emptied each time the host opens or closes.
    QWidget* editorSlot() const { return m_editorSlot; }

    // Changes the held listing in the store. Refused (false, nothing written) when `id` is not the
    // listing held, or the store no longer has it; the change cannot move the listing to another id.
    bool write(const QUuid& id, const std::function<void(Project&)>& change);

public slots:
    // Holds this listing from now on; the previous editor is discarded.
    void open(const QUuid& id);
    void close();

signals:
    void opened(const QUuid& id);
    void closed();

private:
    ProjectStore& m_store;
    std::optional<QUuid> m_listingId;
    QWidget* m_editorSlot;
};
