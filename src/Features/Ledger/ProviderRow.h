#pragma once

#include "Features/Ledger/ProviderConnection.h"

#include <QWidget>

#include <optional>

class FilledShape;
class QCheckBox;
class QLabel;
class QToolButton;

// One provider's row in the connection panel: dot, title linking to the billing page, detail,
// status and switch; under it the credit gauge and, for the language model, this month's spend.
class ProviderRow : public QWidget {
    Q_OBJECT
public:
    ProviderRow(KeychainStore::Provider provider, QUrl billingPage, QWidget* parent = nullptr);

    // monthLine: "≈ $3.50 this month" or empty.
    void display(const ProviderConnection& connection, const std::optional<FuelGauge>& gauge, const QString& monthLine);

    QColor dotColor() const { return m_dot; }
    QString statusText() const;
    QToolButton* titleLink() const { return m_title; }
    QCheckBox* toggle() const { return m_switch; }
    std::optional<FuelGauge> gauge() const { return m_gauge; }
    QString gaugeText() const;
    QString monthText() const;
    // Why the last test failed, as shown under the row; empty otherwise.
    QString failureText() const;

signals:
    void switched(bool on);

private:
    QColor m_dot;
    std::optional<FuelGauge> m_gauge;
    FilledShape* m_dotMark;
    QToolButton* m_title;
    QLabel* m_status;
    QCheckBox* m_switch;
    QWidget* m_gaugeRow;
    QWidget* m_bar;
    QLabel* m_gaugeLabel;
    QLabel* m_month;
    QLabel* m_failure;
};
