#pragma once

#include "Models/Listing/RenderFormat.h"

#include <QDialog>
#include <QImage>

class CoverInspectorPicture;
class QLabel;
class QPushButton;

// A cover preview shown large, to judge it before rendering: a title and "Done" (Return) over
// the picture at its format's proportions, growing with the sheet. Shows the picture it is
// given; reads nothing. Main thread.
class CoverInspectorSheet : public QDialog {
    Q_OBJECT
public:
    CoverInspectorSheet(RenderFormat format, const QImage& image, QWidget* parent = nullptr);

    static constexpr int minimumSheetWidth = 1100;

    QLabel* titleLabel() const { return m_title; }
    CoverInspectorPicture* picture() const { return m_picture; }
    QPushButton* doneButton() const { return m_done; }

private:
    QLabel* m_title;
    CoverInspectorPicture* m_picture;
    QPushButton* m_done;
};
