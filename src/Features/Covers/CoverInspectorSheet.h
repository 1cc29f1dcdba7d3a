#pragma once

#include "Models/Listing/RenderFormat.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

// A cover preview shown large, to judge it before rendering: a title, the picture fitted to the
// sheet and "Done" (Return). Shows the picture it is given; reads nothing. Main thread.
class CoverInspectorSheet : public QDialog {
    Q_OBJECT
public:
    CoverInspectorSheet(RenderFormat format, const QImage& image, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* picture() const { return m_picture; }
    QPushButton* doneButton() const { return m_done; }

private:
    QLabel* m_title;
    QLabel* m_picture;
    QPushButton* m_done;
};
