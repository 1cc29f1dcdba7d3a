#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The row between the clip setup sheet's header and its panes while the queue waits for
// credits: how many clips wait, a link to the provider's billing page and "Check & Resume".
// It shows what it is given and asks for actions by signals. Main thread.
class ClipCreditsBanner : public QWidget {
    Q_OBJECT
public:
    explicit ClipCreditsBanner(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setChecking(bool checking);

signals:
    void billingRequested();
    void checkRequested();

private:
    QLabel* m_text = nullptr;
    QPushButton* m_check = nullptr;
};
