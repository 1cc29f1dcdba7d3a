#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class QPushButton;

// One well of the You tab's brand kit: the picture of the chosen file in a 56 by 28 frame (a
// dashed empty frame while there is no picture), "Choose…" or "Replace…", and "Remove" while a
// file is chosen. It only shows and asks; the tab does the choosing and storing. Main thread.
class BrandKitWell : public QWidget {
    Q_OBJECT

public:
    // title: what the well holds, as its row says it ("Logo", "Small mark").
    explicit BrandKitWell(const QString& title, QWidget* parent = nullptr);

    // hasFile: whether a reference is stored; picture: its decoded picture, when there is one.
    void showFile(bool hasFile, const std::optional<QImage>& picture);

    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* removeButton() const { return m_remove; }
    bool showsPicture() const { return m_picture.has_value(); }

signals:
    void chooseRequested();
    void removeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_title;
    QWidget* m_frame = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_remove = nullptr;
    std::optional<QImage> m_picture;
};
