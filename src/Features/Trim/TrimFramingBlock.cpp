/*
 * Builds the framing controls of the trim sheet and keeps them in step with the model. User input
 * goes one way, from the mode buttons and sliders into the model's setters; refresh() goes the
 * other, reading the model back into every control, the caption and the strip. Nothing here keeps
 * a framing value of its own, so a change made elsewhere in the model shows only after refresh()
 * is called.
 */
#include "Features/Trim/TrimFramingBlock.h"

#include "Features/Shared/CheckedState.h"
#include "Features/Shared/DoubleClickReset.h"
#include "Features/Trim/TrimPanStrip.h"
#include "Features/Trim/TrimSheetModel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Slider steps across the whole 0 to 1 range of a pan centre, so one step is 0.001. The range, the
// reset value and the conversions both ways must all use this number.
constexpr int kFramingSteps = 1000;

using Pan = TrimSheetModel::PanMode;

}  // namespace

TrimFramingBlock::TrimFramingBlock(TrimSheetModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* title = new QLabel(QStringLiteral("Framing"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 0.9);
    title->setFont(bold);
    layout->addWidget(title);

    auto* picker = new QHBoxLayout;
    picker->setSpacing(0);
    m_modes = new QButtonGroup(this);
    m_modes->setExclusive(true);
    const QList<std::pair<QString, Pan>> modes = {
        {QStringLiteral("Center"), Pan::center},
        {QStringLiteral("Pan →"), Pan::leftToRight},
        {QStringLiteral("Pan ←"), Pan::rightToLeft},
        {QStringLiteral("Custom"), Pan::custom},
    };
    for (const auto& [text, mode] : modes) {
        auto* b = new QPushButton(text, this);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::TabFocus);
        // The mode itself is the button's id, which lets the choice handler cast it back and
        // refresh() look the button up. A mode left out of the list would have no button to find.
        m_modes->addButton(b, int(mode));
        picker->addWidget(b);
    }
    CheckedState::onChoice(m_modes, this, [this](int id) {
        if (Pan(id) != m_model.panMode)
            m_model.setPanMode(Pan(id));
    });
    layout->addLayout(picker);

    // Has to exist before makeSlider() runs, which gives its sliders this widget as parent.
    m_custom = new QWidget(this);
    auto* rows = new QGridLayout(m_custom);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(6);
    m_start = makeSlider(QStringLiteral("Pan start position"));
    m_end = makeSlider(QStringLiteral("Pan end position"));
    const QList<std::pair<QString, QSlider*>> sliders = {{QStringLiteral("Start"), m_start}, {QStringLiteral("End"), m_end}};
    for (int i = 0; i < sliders.size(); ++i) {
        auto* label = new QLabel(sliders[i].first, m_custom);
        label->setFixedWidth(44);
        rows->addWidget(label, i, 0, Qt::AlignVCenter);
        rows->addWidget(sliders[i].second, i, 1, Qt::AlignVCenter);
    }
    connect(m_start, &QSlider::valueChanged, this, [this](int v) { m_model.setPanStart(double(v) / kFramingSteps); });
    connect(m_end, &QSlider::valueChanged, this, [this](int v) { m_model.setPanEnd(double(v) / kFramingSteps); });
    layout->addWidget(m_custom);

    m_strip = new TrimPanStrip(m_model, this);
    layout->addWidget(m_strip);
    m_caption = new QLabel(this);
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setWordWrap(true);
    m_caption->setForegroundRole(QPalette::PlaceholderText);
    QFont small = m_caption->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_caption->setFont(small);
    layout->addWidget(m_caption);
    // Comes last because it touches every control made above.
    refresh();
}

QSlider* TrimFramingBlock::makeSlider(const QString& accessible)
{
    auto* slider = new QSlider(Qt::Horizontal, m_custom);
    slider->setRange(0, kFramingSteps);
    slider->setFocusPolicy(Qt::TabFocus);
    slider->setAccessibleName(accessible);
    // Step 500 of 1000, which the valueChanged handlers turn into a centre of 0.5.
    DoubleClickReset::install(slider, kFramingSteps / 2);
    return slider;
}

QString TrimFramingBlock::percentText(double center)
{
    const double v = std::isfinite(center) ? center : 0;
    // Cuts to whole percents instead of rounding, so 0.297 reads 29. The small addend makes up for
    // binary fractions: 0.29 * 100 comes out just under 29 and would otherwise read 28.
    return QStringLiteral("%1 percent").arg(qint64(std::trunc(v * 100 + 1e-9)));
}

void TrimFramingBlock::refresh()
{
    CheckedState::show(m_modes->button(int(m_model.panMode)), true);
    m_custom->setVisible(m_model.panMode == Pan::custom);
    const QList<std::pair<QSlider*, double>> values = {{m_start, m_model.startCenter}, {m_end, m_model.endCenter}};
    for (const auto& [slider, value] : values) {
        // Without the blocker, setValue() would send the rounded step back to the model: a centre
        // of 0.3333 would become step 333 and overwrite the model with 0.333.
        const QSignalBlocker quiet(slider);
        slider->setValue(int(std::lround(std::clamp(value, 0.0, 1.0) * kFramingSteps)));
        slider->setAccessibleDescription(percentText(value));
    }
    m_caption->setText(m_model.panMode == Pan::center
                           ? QStringLiteral("A centered 9:16 crop. Only affects vertical output.")
                           : QStringLiteral("The 9:16 window slides across the clip — only affects vertical output."));
    m_strip->update();
}
