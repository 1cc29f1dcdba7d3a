#pragma once

#include <QFileDialog>
#include <QList>
#include <QStringList>

class QAbstractItemView;

// The one panel that picks photos, clips and whole folders together for a listing: several at
// once, folders and files mixed, starting in the user's Pictures folder. It is drawn by the
// application rather than the desktop, since desktop panels pick either files or folders.
class MediaPicker : public QFileDialog {
    Q_OBJECT
public:
    explicit MediaPicker(QWidget* parent = nullptr);

    // The chosen paths in the panel's order; empty when cancelled or nothing was chosen.
    static QStringList pick(QWidget* parent);

    QStringList chosen() const { return m_chosen; }

public slots:
    void accept() override;

private:
    QList<QAbstractItemView*> fileViews() const;
    // What is selected in the panel's list, folders included.
    QStringList selectedInView() const;

    QStringList m_chosen;
};
