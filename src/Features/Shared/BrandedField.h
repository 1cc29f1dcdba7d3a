#pragma once

#include <QColor>
#include <QLineEdit>
#include <QVariantAnimation>
#include <QWidget>

// The text field of the branding profile editors: a plain field on a faint rounded panel whose
// border lights up in the accent colour while the field has keyboard focus.
class BrandedField : public QWidget {
public:
    explicit BrandedField(QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }

    // 0 unfocused, 1 focused; in between while the change animates.
    double focusAmount() const { return m_amount; }
    double panelOpacity() const;
    double borderWidth() const;
    QColor borderColor() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void animateTo(double target);

    QLineEdit* m_edit;
    double m_amount = 0;
    QVariantAnimation m_change;
};
