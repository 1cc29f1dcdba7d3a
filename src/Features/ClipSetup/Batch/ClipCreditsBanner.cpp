/*
 * Builds one row: a warning icon, a wrapping text that takes the spare width, a flat billing
 * button and the check button. Both buttons' clicks are passed on as the banner's signals, so the
 * banner decides nothing itself. The owner drives it back through setText() and setChecking().
 */
#include "Features/ClipSetup/Batch/ClipCreditsBanner.h"

#include "Features/ClipSetup/Batch/ClipCreditCheck.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

ClipCreditsBanner::ClipCreditsBanner(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 10);
    row->setSpacing(8);
    auto* mark = new QLabel;
    mark->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    mark->setAccessibleName(QStringLiteral("Out of credits"));
    row->addWidget(mark);
    m_text = new QLabel;
    // With plain text, a "<" or "&" in the message is shown as written instead of being read as
    // rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    auto* billing = new QPushButton(ClipCreditCheck::billingLinkText());
    billing->setFlat(true);
    billing->setCursor(Qt::PointingHandCursor);
    connect(billing, &QPushButton::clicked, this, &ClipCreditsBanner::billingRequested);
    row->addWidget(billing);
    m_check = new QPushButton;
    connect(m_check, &QPushButton::clicked, this, &ClipCreditsBanner::checkRequested);
    row->addWidget(m_check);
    // Gives the check button its first label and enabled state.
    setChecking(false);
}

void ClipCreditsBanner::setText(const QString& text)
{
    m_text->setText(text);
}

void ClipCreditsBanner::setChecking(bool checking)
{
    m_check->setText(checking ? QStringLiteral("Checking…") : QStringLiteral("Check & Resume"));
    m_check->setEnabled(!checking);
}
