/*
 * Builds a dialog with a title row over one cover picture, where the format settles both the
 * wording and the proportions, and a click on the button closes it as accepted.
 */
#include "Features/Covers/CoverInspectorSheet.h"

#include "Features/Covers/CoverInspectorPicture.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CoverInspectorSheet::CoverInspectorSheet(RenderFormat format, const QImage& image, QWidget* parent) : QDialog(parent)
{
    const bool tall = format == RenderFormat::vertical9x16;
    // Set before the widgets are made, because the title label and the picture's accessible name
    // both read windowTitle() back.
    setWindowTitle(tall ? QStringLiteral("9:16 cover") : QStringLiteral("16:9 cover"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(14);
    setMinimumWidth(minimumSheetWidth);
    auto* header = new QHBoxLayout;
    m_title = new QLabel(windowTitle(), this);
    m_title->setTextFormat(Qt::PlainText);
    QFont font = m_title->font();
    font.setBold(true);
    m_title->setFont(font);
    header->addWidget(m_title);
    header->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setDefault(true);
    header->addWidget(m_done);
    column->addLayout(header);
    // Width over height: 0.5625 for the tall cover, about 1.78 for the wide one.
    m_picture = new CoverInspectorPicture(image, tall ? 9.0 / 16.0 : 16.0 / 9.0, this);
    m_picture->setAccessibleName(QStringLiteral("Preview of the %1").arg(windowTitle()));
    column->addWidget(m_picture);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
}
