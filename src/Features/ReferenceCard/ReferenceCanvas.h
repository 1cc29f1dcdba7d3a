#pragma once

#include "Features/ReferenceCard/ReferencePanels.h"
#include "Platform/Clock.h"

#include <QColor>
#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class HoverDelay;
class QScrollArea;
class ReferencePanelView;
class ReferenceStartCard;
class ReferenceZoomCopy;

// What the main area shows while no listing is selected: the start card and five reference
// panels. Large enough, the panels stand in three columns around the card at the scale that
// fits, and the one the pointer rests on is drawn afresh larger over its neighbours; smaller,
// the card leads a scrolling stack of dimmed panels. Shows and changes no data. Main thread.
class ReferenceCanvas : public QWidget {
    Q_OBJECT
public:
    using Quadrant = ReferencePanels::Quadrant;

    ReferenceCanvas(bool hasListings, QColor gold, std::shared_ptr<Clock> clock, QWidget* parent = nullptr);
    ~ReferenceCanvas() override;

    void setHasListings(bool hasListings);
    bool hasListings() const { return m_hasListings; }

    bool isWide() const { return m_wide; }
    // The scale of the wide layout's panels; 1 in the stacked one.
    qreal panelScale() const { return m_scale; }
    std::optional<Quadrant> zoomed() const;
    // The zoomed copy while one is shown.
    QWidget* zoomCopy() const;
    ReferencePanelView* panel(Quadrant quadrant) const { return m_panels.value(int(quadrant)); }
    QWidget* startCard() const;
    HoverDelay& hover() const { return *m_hover; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();
    // The wide layout's scale: the nominal one, or smaller where the drawn panels need it.
    qreal fittedScale(qreal nominal) const;
    void layoutWide(qreal scale);
    void layoutNarrow();
    void showZoom();
    ReferencePanels::Ink ink() const;

    bool m_hasListings;
    QColor m_gold;
    HoverDelay* m_hover;
    bool m_wide = false;
    qreal m_scale = 1;
    QHash<int, ReferencePanelView*> m_panels;
    ReferenceStartCard* m_card;
    ReferenceZoomCopy* m_zoom;
    QScrollArea* m_scroll;
    QWidget* m_stack;
    QHash<int, ReferencePanelView*> m_stackPanels;
    ReferenceStartCard* m_stackCard;
};
