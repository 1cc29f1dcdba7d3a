#pragma once

#include <QAbstractButton>

// A finding's suggestion that takes the user where it is carried out: drawn as a link, wrapped
// onto as many lines as it needs, reached with Tab and pressed with a click, Space or Return.
// Its text is drawn as plain text. Main thread.
class FixLink : public QAbstractButton {
    Q_OBJECT
public:
    explicit FixLink(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect textRect(int width) const;
};
