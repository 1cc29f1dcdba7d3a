/*
 * Builds the title, row group and footer of one form section and stacks them in a column. Rows go
 * into a form layout that sits on the painted group, while the footer stays hidden until it is
 * given text. Footer text passes through inlineMarkdown, which escapes it before adding its own
 * tags, because the footer label reads rich text; the title and row labels are plain text.
 */
#include "Features/Inspector/FormSection.h"

#include "Features/Shared/TextTone.h"

#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// The rounded, faintly lit group behind a section's rows.
class RowGroup : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The one-pixel outline is centred on the path, so half a pixel of inset keeps it inside
        // the widget: at a width of 100 the path runs from 0.5 to 99.5.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(path, QColor(255, 255, 255, 14));
        painter.setPen(QColor(255, 255, 255, 22));
        painter.drawPath(path);
    }
};

QFont captionFont(QFont font)
{
    font.setPixelSize(11);
    return font;
}

}  // namespace

// Members initialise in the order the class declares them, so m_group must stay declared before
// m_form, which is installed on it.
FormSection::FormSection(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title, this))
    , m_group(new RowGroup(this))
    , m_form(new QFormLayout(m_group))
    , m_footer(new QLabel(this))
{
    setAccessibleName(title);
    m_title->setTextFormat(Qt::PlainText);
    QFont heading = m_title->font();
    heading.setPixelSize(12);
    heading.setWeight(QFont::DemiBold);
    m_title->setFont(heading);
    TextTone::set(m_title, TextTone::of(this, 0.8));

    m_form->setContentsMargins(10, 8, 10, 8);
    m_form->setHorizontalSpacing(10);
    m_form->setVerticalSpacing(8);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_form->setRowWrapPolicy(QFormLayout::DontWrapRows);

    m_footer->setTextFormat(Qt::RichText);
    m_footer->setWordWrap(true);
    m_footer->setFont(captionFont(m_footer->font()));
    m_footer->setOpenExternalLinks(false);
    m_footer->setTextInteractionFlags(Qt::NoTextInteraction);
    TextTone::set(m_footer, TextTone::of(this, TextTone::secondary));
    m_footer->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 6);
    column->setSpacing(5);
    column->addWidget(m_title);
    column->addWidget(m_group);
    column->addWidget(m_footer);
}

void FormSection::addRow(const QString& label, QWidget* field)
{
    // Created without a parent; adding it to the form hands it to the group widget, which then
    // owns it.
    auto* name = new QLabel(label);
    name->setTextFormat(Qt::PlainText);
    m_form->addRow(name, field);
}

void FormSection::addRow(QWidget* row) { m_form->addRow(row); }

void FormSection::setFooter(const QString& text)
{
    m_footer->setText(inlineMarkdown(text));
    // Empty text hides the label again, so it takes no space in the column.
    m_footer->setVisible(!text.isEmpty());
}

QString FormSection::inlineMarkdown(const QString& text)
{
    // Parts at odd positions followed an opening pair: "a **b** c" splits into "a ", "b" and " c",
    // and "b" turns bold. In "a **b" the odd part is also the last, so its asterisks are put back.
    const QStringList parts = text.split(QStringLiteral("**"));
    QString html;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString escaped = parts[i].toHtmlEscaped();
        // An unmatched opening pair stays as typed.
        const bool bold = i % 2 == 1 && i + 1 < parts.size();
        if (bold)
            html += QStringLiteral("<b>") + escaped + QStringLiteral("</b>");
        else
            html += (i % 2 == 1 ? QStringLiteral("**") : QString()) + escaped;
    }
    return html;
}
