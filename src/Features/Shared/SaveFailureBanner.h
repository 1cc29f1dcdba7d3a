#pragma once

#include <QFrame>

class ProjectStore;
class QLabel;
class QPushButton;

// The strip across the window that says the store could not write the latest edits, where and
// why, from the failed save until a save succeeds. Try Again saves at once; the store also
// tries by itself.
class SaveFailureBanner : public QFrame {
    Q_OBJECT
public:
    explicit SaveFailureBanner(ProjectStore& store, QWidget* parent = nullptr);

    // The sentence shown, in plain text.
    QString text() const;
    QPushButton* tryAgainButton() const { return m_tryAgain; }

private:
    void refresh();

    ProjectStore& m_store;
    QLabel* m_text;
    QPushButton* m_tryAgain;
};
