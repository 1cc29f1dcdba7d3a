#pragma once

#include "Services/BrandDiscovery/BrandScrapeApply.h"
#include "Services/BrandDiscovery/BrandScrapeResult.h"

#include <QList>
#include <QWidget>

class QCheckBox;

// The candidates of one scrape as groups of check boxes (logo, colours, voice, phone, e-mail,
// social links), the first of each group ticked. At most one logo is ticked at a time; the
// first ticked colour becomes the primary colour, the second the accent. Every text is the
// page's own and shown as plain text. Main thread.
class BrandCandidateList : public QWidget {
    Q_OBJECT
public:
    explicit BrandCandidateList(const BrandScrapeResult& result, QWidget* parent = nullptr);

    BrandScrapeChoice choice() const;
    bool isEmpty() const { return m_boxes.isEmpty(); }

    // Every check box, in the order shown; its accessible name says what it applies.
    QList<QCheckBox*> boxes() const { return m_boxes; }
    QList<QCheckBox*> logoBoxes() const { return m_logoBoxes; }

private:
    QCheckBox* addBox(class QVBoxLayout* layout, const QString& text, const QString& accessibleName, bool ticked);

    BrandScrapeResult m_result;
    QList<QCheckBox*> m_boxes;
    QList<QCheckBox*> m_logoBoxes;
    QList<QCheckBox*> m_colourBoxes;
    QCheckBox* m_description = nullptr;
    QList<QCheckBox*> m_phoneBoxes;
    QList<QCheckBox*> m_emailBoxes;
    QList<QCheckBox*> m_socialBoxes;
};
