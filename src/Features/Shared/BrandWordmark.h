#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

// The wordmark at the top of the sidebar: the house-and-play mark beside the product name, with
// today's holiday greeting under it when there is one. The holiday is read each time it paints.
class BrandWordmark : public QWidget {
    Q_OBJECT
public:
    static constexpr int markSize = 26;
    static constexpr int markGap = 8;
    static constexpr int lineGap = 3;

    explicit BrandWordmark(QWidget* parent = nullptr);

    // The holiday's accent when one is current, else the brand gold.
    static QColor accent();
    // The current holiday's greeting, when it has one.
    static std::optional<QString> greeting();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    void refreshAccessibleName();
};
