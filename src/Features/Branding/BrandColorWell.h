#pragma once

#include "Features/Branding/BrandEditorKit.h"

#include <QColor>
#include <QPushButton>

#include <functional>

// A colour swatch of a form: it shows the stored hex text as a colour (black when the text is
// no colour) and opens the colour dialog, without opacity, on a click. Only a picked colour is
// handed on, as "#RRGGBB"; closing the dialog without a pick writes nothing. Main thread.
class BrandColorWell : public QPushButton {
    Q_OBJECT
public:
    BrandColorWell(QString label, const BrandEditorKit& kit, QWidget* parent = nullptr);

    void setHex(const QString& hex);
    QColor color() const { return m_color; }
    std::function<void(QString hex)> onPick;

    QSize sizeHint() const override { return {44, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BrandEditorKit::ColorChooser m_choose;
    QColor m_color = Qt::black;
};
