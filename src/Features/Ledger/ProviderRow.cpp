/*
 * Builds and refreshes the widgets of one provider's line. The constructor lays everything out
 * once and hides the gauge, month and failure parts; display() then overwrites the text, colour
 * and visibility of the changing parts from the connection it is given, so calls don't depend on
 * earlier ones. Clicks leave in two ways: the title opens the billing page directly, and the
 * switch emits switched() for the owner to act on. The text getters report what the row shows.
 */
#include "Features/Ledger/ProviderRow.h"

#include "Features/Ledger/FilledShape.h"
#include "Features/Ledger/LedgerText.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/TextTone.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double trackWidth = 78;

// Paints a faint full-width track and, over it, the gauge's fill in the colour of its zone.
class Bar : public QWidget {
public:
    explicit Bar(QWidget* parent) : QWidget(parent) { setFixedSize(int(trackWidth), 4); }
    void setGauge(const FuelGauge& gauge)
    {
        // The gauge is copied, because paintEvent reads it again at each repaint, long after the
        // caller's value may be gone.
        m_gauge = gauge;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(TextTone::of(this, 0.22 * TextTone::secondary));
        painter.drawRoundedRect(QRectF(0, 0, trackWidth, 4), 2, 2);
        painter.setBrush(FuelGauge::colorOf(m_gauge.zone));
        // The fill is at least 2 pixels wide, so an empty gauge still shows its zone colour: a
        // fill of 0.5 gives 39 of the 78 pixels, while 0.01 would give 0.78 and is drawn as 2.
        painter.drawRoundedRect(QRectF(0, 0, std::max(m_gauge.fill * trackWidth, 2.0), 4), 2, 2);
    }

private:
    FuelGauge m_gauge;
};

}  // namespace

ProviderRow::ProviderRow(KeychainStore::Provider provider, QUrl billingPage, QWidget* parent)
    : QWidget(parent)
    , m_dotMark(new FilledShape(Qt::transparent, 3.5, this))
    , m_title(new QToolButton(this))
    , m_status(LedgerText::label({}, LedgerText::caption2, TextTone::secondary))
    , m_switch(new QCheckBox(this))
    , m_gaugeRow(new QWidget(this))
    , m_bar(new Bar(m_gaugeRow))
    , m_gaugeLabel(LedgerText::label({}, LedgerText::tiny, TextTone::tertiary))
    , m_month(LedgerText::label({}, LedgerText::tiny, TextTone::tertiary))
    , m_failure(LedgerText::label({}, LedgerText::tiny, TextTone::secondary))
{
    const QString title = ProviderConnection::title(provider);
    setObjectName(title);
    setAccessibleName(title + QStringLiteral(" connection"));
    m_title->setText(title);
    m_title->setAutoRaise(true);
    m_title->setCursor(Qt::PointingHandCursor);
    m_title->setFont(LedgerText::font(this, LedgerText::caption));
    m_title->setAccessibleDescription(QStringLiteral("Opens the billing page"));
    // The lambda keeps its own copy of the address, since clicks come after the constructor's
    // argument is gone.
    connect(m_title, &QToolButton::clicked, this, [billingPage] { QDesktopServices::openUrl(billingPage); });

    m_dotMark->setFixedSize(7, 7);
    m_switch->setAccessibleName(QStringLiteral("Enable %1 for AI features").arg(title));
    CheckedState::onChange(m_switch, this, [this](bool on) { emit switched(on); });

    auto* detail = LedgerText::label(ProviderConnection::detail(provider), LedgerText::tiny, TextTone::tertiary);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(8);
    top->addWidget(m_dotMark, 0, Qt::AlignVCenter);
    top->addWidget(m_title);
    top->addWidget(detail);
    top->addStretch(1);
    top->addWidget(m_status);
    top->addWidget(m_switch);

    auto* gaugeLayout = new QHBoxLayout(m_gaugeRow);
    gaugeLayout->setContentsMargins(0, 0, 0, 0);
    gaugeLayout->setSpacing(6);
    gaugeLayout->addWidget(m_bar, 0, Qt::AlignVCenter);
    gaugeLayout->addWidget(m_gaugeLabel);
    gaugeLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(top);
    layout->addWidget(m_gaugeRow);
    layout->addWidget(m_month);
    m_failure->setObjectName(QStringLiteral("failureReason"));
    m_failure->setWordWrap(true);
    layout->addWidget(m_failure);
    // Hidden until display() has something for them; otherwise they would appear with the row and
    // take up its spacing. The bar and its label sit inside m_gaugeRow, so hiding that one widget
    // hides both.
    m_gaugeRow->hide();
    m_month->hide();
    m_failure->hide();
}

void ProviderRow::display(const ProviderConnection& connection, const std::optional<FuelGauge>& gauge,
                          const QString& monthLine)
{
    m_dot = connection.dotColor();
    m_dotMark->setFill(m_dot);
    // An off provider's title at half strength.
    const QColor title = TextTone::of(this, connection.isOff() ? 0.5 : 1);
    // The colour is written into the sheet as numbers, so it is fixed until the next display()
    // builds the sheet again.
    m_title->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; color: rgba(%1, %2, %3, %4); }")
                               .arg(title.red())
                               .arg(title.green())
                               .arg(title.blue())
                               .arg(title.alpha()));
    m_status->setText(connection.statusText());
    // Without a stored key there is nothing to turn on, so the switch goes away.
    m_switch->setVisible(connection.status != KeyStatus::missing);
    CheckedState::show(m_switch, connection.on);
    m_gauge = gauge;
    m_gaugeRow->setVisible(gauge.has_value());
    if (gauge) {
        // m_bar is declared as a plain QWidget because Bar is known in this file alone. The cast
        // holds as long as the constructor puts a Bar there.
        static_cast<Bar*>(m_bar)->setGauge(*gauge);
        m_gaugeLabel->setText(gauge->label);
    }
    m_month->setText(monthLine);
    m_month->setVisible(!monthLine.isEmpty());
    // The reason shows just for a failed test of a provider that isn't off. Switching the provider
    // off therefore clears the line even while its status is still failed.
    const QString why = connection.status == KeyStatus::failed && !connection.isOff() ? connection.failure : QString();
    m_failure->setText(why);
    m_failure->setVisible(!why.isEmpty());
    m_status->setAccessibleDescription(why);
}

QString ProviderRow::failureText() const
{
    // isVisibleTo asks whether the label would show if the row did, so the answer is right even
    // before the window is opened; isVisible would be false then.
    return m_failure->isVisibleTo(this) ? m_failure->text() : QString();
}

QString ProviderRow::statusText() const
{
    return m_status->text();
}

QString ProviderRow::gaugeText() const
{
    // The label keeps its last text after a gauge is withdrawn, so m_gauge decides whether that
    // text still counts.
    return m_gauge ? m_gaugeLabel->text() : QString();
}

QString ProviderRow::monthText() const
{
    return m_month->text();
}
