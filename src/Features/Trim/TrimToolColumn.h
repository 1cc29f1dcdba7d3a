#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>

class QBoxLayout;
class TrimSheetModel;
class ToolSection;

// The trim sheet's column of tools: seven collapsible sections (Length, Speed, Time, Frame,
// Lens, Color, Light) whose open state is remembered per section, each telling in its header
// what it does to the clip while closed. The controls edit the sheet's state only; nothing
// reaches the listing before the sheet saves. Main thread.
class TrimToolColumn : public QWidget {
    Q_OBJECT
public:
    TrimToolColumn(TrimSheetModel& model, QWidget* parent = nullptr);

    // Summaries, markers and the open sections' controls follow the sheet's state.
    void refresh();
    ToolSection* section(const QString& title) const;

private:
    QWidget* makeLength();
    QWidget* makeSpeed();
    QWidget* makeTime();
    QWidget* makeFrame();
    QWidget* makeLens();
    QWidget* makeColor();
    QWidget* makeLight();
    // A control of an open section follows the state until the section closes.
    void follow(QWidget* content, std::function<void()> sync);
    // One "title, slider, value" row over `lo`…`hi`; a double-click puts it back to `neutral`.
    void addSliderRow(QWidget* content, QBoxLayout* into, const QString& title, const QString& accessible, double lo,
                      double hi, double step, std::optional<double> neutral, std::function<double()> get,
                      std::function<void(double)> set, std::function<QString(double)> text);
    // Slider rows for fields of one look record of the model (lens, light), 400 steps each.
    template <class Look, class Row>
    void addLookRows(QWidget* content, QBoxLayout* into, Look& look, std::span<const Row> rows);

    TrimSheetModel& m_model;
    QList<ToolSection*> m_sections;
    QList<std::pair<QPointer<QWidget>, std::function<void()>>> m_follows;
};
