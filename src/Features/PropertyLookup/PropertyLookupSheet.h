#pragma once

#include "Features/PropertyLookup/LookupLoadRule.h"
#include "Services/PropertyLookup/LookupSource.h"

#include <QDialog>
#include <QUuid>

#include <functional>

class LookupPage;
class ProjectStore;
class QButtonGroup;
class QLabel;
class QPushButton;

// Reads a listing's facts off a public listing site while they are typed in: the chosen site's
// page for the listing's address on the left, the address and the facts editor on the right.
// Facts are written as typed by the editor the caller gives; the sheet has no Save. The page
// loads when the sheet opens and when another site is picked (or the address changes), never on
// a mere redraw. Window-modal; main thread.
class PropertyLookupSheet : public QDialog {
    Q_OBJECT
public:
    struct Parts {
        // The embedded page, made as a child of `parent`.
        std::function<LookupPage*(QWidget* parent)> page;
        // The facts editor of the listing, made as a child of `parent`.
        std::function<QWidget*(QWidget* parent)> facts;
        // Hands an address to the user's browser.
        std::function<void(const QUrl&)> openInBrowser;
    };

    PropertyLookupSheet(ProjectStore& store, const QUuid& listingID, LookupHosts hosts, Parts parts,
                        QWidget* parent = nullptr);

    LookupSource source() const { return m_source; }
    void setSource(LookupSource source);
    // The link of the current site for the listing's address as it stands.
    QUrl builtLink() const;
    void openInBrowser();

    QList<QPushButton*> sourceButtons() const;
    QPushButton* browserButton() const { return m_browser; }
    QPushButton* doneButton() const { return m_done; }
    QLabel* addressLabel() const { return m_address; }
    LookupPage* page() const { return m_page; }

private:
    QString address() const;
    void follow();

    ProjectStore& m_store;
    QUuid m_listingID;
    LookupHosts m_hosts;
    Parts m_parts;
    LookupSource m_source = LookupSource::zillow;
    LookupLoadRule m_loads;

    QButtonGroup* m_sources;
    QPushButton* m_browser;
    QPushButton* m_done;
    QLabel* m_address;
    LookupPage* m_page = nullptr;
};
