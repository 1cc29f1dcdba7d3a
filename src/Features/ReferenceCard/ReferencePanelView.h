#pragma once

#include "Features/ReferenceCard/ReferencePanels.h"

#include <QWidget>

#include <functional>

// One reference panel drawn at a scale and an opacity, laid out in its width. The whole frame is
// its hover region; the canvas is told when the pointer enters or leaves it. Main thread.
class ReferencePanelView : public QWidget {
    Q_OBJECT
public:
    using Quadrant = ReferencePanels::Quadrant;
    using InkSource = std::function<ReferencePanels::Ink()>;

    ReferencePanelView(Quadrant quadrant, InkSource ink, QWidget* parent = nullptr);

    Quadrant quadrant() const { return m_quadrant; }
    qreal scale() const { return m_scale; }
    void setScale(qreal scale);
    void setOpacity(qreal opacity);
    // The panel's height laid out in width at its scale.
    qreal heightAt(qreal width) const;

signals:
    void entered(ReferencePanelView::Quadrant quadrant);
    void left(ReferencePanelView::Quadrant quadrant);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Quadrant m_quadrant;
    InkSource m_ink;
    qreal m_scale = 1;
    qreal m_opacity = 1;
};

// The start card at a scale, square; the one part of the canvas a screen reader reads.
class ReferenceStartCard : public QWidget {
    Q_OBJECT
public:
    ReferenceStartCard(std::function<ReferencePanels::Ink()> ink, QWidget* parent = nullptr);

    void setScale(qreal scale);
    void setHasListings(bool hasListings);
    qreal scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    std::function<ReferencePanels::Ink()> m_ink;
    qreal m_scale = 1;
    bool m_hasListings = false;
};

// The zoomed copy of a panel: drawn afresh at the larger scale on a rounded plate, over the
// columns, letting every pointer event through to what lies beneath.
class ReferenceZoomCopy : public QWidget {
    Q_OBJECT
public:
    ReferenceZoomCopy(std::function<ReferencePanels::Ink()> ink, QWidget* parent = nullptr);

    // The panel laid out contentWidth wide at scale; answers the plate's size, padding included.
    QSizeF present(ReferencePanels::Quadrant quadrant, qreal contentWidth, qreal scale);
    static constexpr qreal padding = 24;
    ReferencePanels::Quadrant quadrant() const { return m_quadrant; }
    qreal scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<ReferencePanels::Ink()> m_ink;
    ReferencePanels::Quadrant m_quadrant = ReferencePanels::Quadrant::keyboard;
    qreal m_contentWidth = 0;
    qreal m_scale = 1;
};
