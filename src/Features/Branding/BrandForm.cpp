/*
 * Builds the rows of an editing form and keeps them in step with values held elsewhere. Each row
 * takes a getter and, where it can be edited, a setter; the control is filled from the getter
 * first and connected after, so building a form writes nothing. Each row also leaves a function in
 * m_refreshers, and refresh() runs them all in the order they were added, with m_refreshing set so
 * that handlers which test it do not write back what was just read. Sections must exist before
 * their rows, and visibility rules come after the row they govern.
 */
#include "Features/Branding/BrandForm.h"

#include "Features/Shared/BrandedField.h"
#include "Features/Shared/CheckedState.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/FitWidth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Small secondary text that wraps, at 85 percent of the label's default size; section() uses it
// for footers.
QLabel* captionLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont small = label->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    label->setFont(small);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// A plain-text box that grows with its lines between a least and a most count.
void fitLines(QPlainTextEdit* edit, int minLines, int maxLines)
{
    // A plain-text document reports its height in lines, not pixels, so the count can be clamped
    // directly. With limits 2 and 4, one line still gets the height of 2 and seven lines get the
    // height of 4 and scroll.
    const int lineHeight = edit->fontMetrics().lineSpacing();
    const int count = std::clamp(int(edit->document()->size().height()), minLines, maxLines);
    const int frame = int(edit->document()->documentMargin() * 2) + edit->frameWidth() * 2;
    edit->setFixedHeight(count * lineHeight + frame);
}

// At least as wide as its prompt, so that the prompt shows whole: a row too narrow for the label
// and the field side by side puts the field under its label instead of cutting the prompt.
void keepPromptWhole(QLineEdit& edit, const QString& prompt)
{
    const QFontMetrics metrics = edit.fontMetrics();
    // A line edit's size hint is the width of 17 "x" characters plus its margins, so taking the
    // characters away leaves the margins. With an "x" of 7 pixels and a hint of 131, 131 - 119
    // leaves 12; a prompt of 200 pixels then asks for 200 + 12 + 4 = 216.
    const int chrome = edit.sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * 17;
    edit.setMinimumWidth(metrics.horizontalAdvance(prompt) + chrome + 4);
}

}  // namespace

BrandForm::BrandForm(bool branded, QWidget* parent)
    : QScrollArea(parent)
    , m_branded(branded)
    , m_title(new QLabel)
    , m_body(new QWidget)
    , m_column(new QVBoxLayout(m_body))
{
    setFrameShape(QFrame::NoFrame);
    m_title->setObjectName(QStringLiteral("editorTitle"));
    m_title->setTextFormat(Qt::PlainText);
    QFont big = m_title->font();
    big.setPixelSize(18);
    big.setWeight(QFont::DemiBold);
    m_title->setFont(big);
    m_column->setContentsMargins(16, 12, 16, 16);
    m_column->setSpacing(6);
    m_column->addWidget(m_title);
    // This stretch stays the last item and pushes the sections to the top; section() relies on it
    // being there.
    m_column->addStretch(1);
    setWidget(m_body);
    FitWidth::hold(this);
}

void BrandForm::setTitleSource(std::function<QString()> title)
{
    // The source is called at once, so it must be able to answer already here; refresh() calls it
    // again each time.
    m_titleSource = std::move(title);
    m_title->setText(m_titleSource());
}

BrandForm::Section& BrandForm::section(const QString& header, const QString& footer)
{
    // Held by pointer so that the reference returned stays valid when m_sections grows; callers
    // keep several sections at once.
    auto made = std::make_unique<Section>();
    made->box = new QWidget;
    // The header doubles as the object name, which lets a section be found by it; sections without
    // a header share one name.
    made->box->setObjectName(header.isEmpty() ? QStringLiteral("notice") : header);
    auto* column = new QVBoxLayout(made->box);
    column->setContentsMargins(0, 10, 0, 4);
    column->setSpacing(4);
    if (!header.isEmpty()) {
        auto* title = new QLabel(header);
        title->setTextFormat(Qt::PlainText);
        QFont bold = title->font();
        bold.setWeight(QFont::DemiBold);
        title->setFont(bold);
        column->addWidget(title);
    }
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    made->rows = new QFormLayout(panel);
    made->rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    made->rows->setRowWrapPolicy(QFormLayout::WrapLongRows);
    made->rows->setLabelAlignment(Qt::AlignLeft);
    column->addWidget(panel);
    made->footer = captionLabel(footer);
    // An empty footer is hidden so that it takes no room, but the label is made in any case
    // because footerFollows() may fill it later.
    made->footer->setVisible(!footer.isEmpty());
    column->addWidget(made->footer);
    // Goes in just before the closing stretch. A new form holds the title and the stretch, so
    // count() is 2 and the first section lands at index 1; later ones follow in the order they are
    // made.
    m_column->insertWidget(m_column->count() - 1, made->box);
    m_sections.push_back(std::move(made));
    return *m_sections.back();
}

void BrandForm::footerFollows(Section& section, std::function<QString()> text)
{
    // The label is captured, not the section: the function outlives this call and needs nothing
    // else from the section.
    QLabel* footer = section.footer;
    m_refreshers.append([footer, text] {
        const QString now = text();
        if (footer->text() != now)
            footer->setText(now);
        footer->setVisible(!now.isEmpty());
    });
    m_refreshers.back()();
}

QLineEdit* BrandForm::line(Section& section, const QString& label, const QString& prompt,
                           std::function<QString()> get, std::function<void(const QString&)> set, Shows shows)
{
    // Two pointers because a branded edit lives inside a panel: the panel goes into the row, while
    // the edit carries the text, the signals and the name lookup. Without branding both are the
    // same widget.
    QWidget* field = nullptr;
    QLineEdit* edit = nullptr;
    if (m_branded) {
        auto* branded = new BrandedField;
        edit = branded->lineEdit();
        field = branded;
    } else {
        edit = new QLineEdit;
        field = edit;
    }
    edit->setPlaceholderText(prompt);
    if (!prompt.isEmpty())
        keepPromptWhole(*edit, prompt);
    edit->setAccessibleName(label);
    edit->setText(get());
    EditedText::onChange(edit, this, [set](const QString& text) { set(text); });
    m_refreshers.append([edit, get, shows] {
        const QString stored = get();
        // When the shown text already stands for the stored value it stays as typed, even if the
        // stored value would be spelled differently.
        if (!(shows && shows(edit->text())))
            EditedText::show(edit, stored);
    });
    row(section, label, field);
    // Comes after row(), which has registered the panel under this label; this replaces it, so
    // fieldLabeled() gives the edit itself.
    m_fields.insert(label, edit);
    return edit;
}

QPlainTextEdit* BrandForm::lines(Section& section, const QString& label, const QString& prompt, int minLines,
                                 int maxLines, std::function<QString()> get, std::function<void(const QString&)> set,
                                 Shows shows)
{
    auto* edit = new QPlainTextEdit;
    edit->setPlaceholderText(prompt);
    edit->setAccessibleName(label);
    // Tab moves on to the next control, as in the other rows, instead of typing a tab into the
    // text.
    edit->setTabChangesFocus(true);
    edit->setPlainText(get());
    fitLines(edit, minLines, maxLines);
    // The height follows each change, but only a change made outside refresh() is written:
    // setPlainText() in the refresher raises this signal too.
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, set, minLines, maxLines] {
        fitLines(edit, minLines, maxLines);
        if (!m_refreshing)
            set(edit->toPlainText());
    });
    m_refreshers.append([edit, get, shows] {
        const QString stored = get();
        // Setting the text again would move the cursor to the start and drop the undo history, so
        // it is done only when the text really differs.
        if (edit->toPlainText() != stored && !(shows && shows(edit->toPlainText())))
            edit->setPlainText(stored);
    });
    row(section, label, edit);
    m_fields.insert(label, edit);
    return edit;
}

QCheckBox* BrandForm::toggle(Section& section, const QString& label, std::function<bool()> get,
                             std::function<void(bool)> set)
{
    auto* box = new QCheckBox(label);
    box->setChecked(get());
    CheckedState::onChange(box, this, [this, set](bool on) {
        if (!m_refreshing)
            set(on);
    });
    m_refreshers.append([box, get] {
        CheckedState::show(box, get());
    });
    section.rows->addRow(box);
    m_fields.insert(label, box);
    return box;
}

QComboBox* BrandForm::picker(Section& section, const QString& label, std::function<QList<Option>()> options,
                             std::function<QVariant()> get, std::function<void(const QVariant&)> set)
{
    auto* combo = new QComboBox;
    combo->setAccessibleName(label);
    // Serves both the first fill and each refresh. The items are rebuilt only when a label or
    // value differs, which keeps data set on them afterwards, such as a font, through ordinary
    // refreshes.
    auto load = [combo, options, get] {
        const QList<Option> now = options();
        bool same = combo->count() == now.size();
        for (int i = 0; same && i < now.size(); ++i)
            same = combo->itemText(i) == now[i].label && combo->itemData(i) == now[i].value;
        // Keeps clear(), addItem() and setCurrentIndex() from reaching listeners as if a choice
        // had been made.
        const QSignalBlocker quiet(combo);
        if (!same) {
            combo->clear();
            for (const Option& option : now)
                combo->addItem(option.label, option.value);
        }
        const QVariant stored = get();
        // Stays -1, no choice, when no item matches. If two items carried the same value, the
        // later one would be shown.
        int index = -1;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i) == stored)
                index = i;
        combo->setCurrentIndex(index);
    };
    load();
    // activated() is raised by the user's choice and not by setCurrentIndex(), so no m_refreshing
    // test is needed here.
    connect(combo, &QComboBox::activated, this, [combo, set](int index) {
        if (index >= 0)
            set(combo->itemData(index));
    });
    m_refreshers.append(load);
    row(section, label, combo);
    m_fields.insert(label, combo);
    return combo;
}

void BrandForm::row(Section& section, const QString& label, QWidget* field, std::function<void()> refresh)
{
    // Without a label the field spans both columns and is not registered, so fieldLabeled() cannot
    // find it.
    if (label.isEmpty()) {
        section.rows->addRow(field);
    } else {
        // A label with a buddy reads "&" as a shortcut mark: doubled, it shows as written.
        auto* name = new QLabel(QString(label).replace(u'&', QStringLiteral("&&")));
        name->setTextFormat(Qt::PlainText);
        name->setBuddy(field);
        section.rows->addRow(name, field);
    }
    // The first field with a label keeps it here, while the typed rows such as line() and toggle()
    // overwrite the entry with their own control.
    if (!m_fields.contains(label) && !label.isEmpty())
        m_fields.insert(label, field);
    if (refresh) {
        m_refreshers.append(refresh);
        refresh();
    }
}

void BrandForm::visibleWhen(Section& section, QWidget* field, std::function<bool()> shown)
{
    QFormLayout* rows = section.rows;
    // A branded line edit sits inside its panel: the row belongs to the panel.
    QWidget* inRow = field;
    // Climbs from the field until it meets a widget the layout holds directly. If it runs out of
    // parents, inRow is null and the rule has no effect, so the field must already be in this
    // section.
    while (inRow && rows->indexOf(inRow) < 0)
        inRow = inRow->parentWidget();
    auto apply = [rows, inRow, shown] {
        if (inRow)
            rows->setRowVisible(inRow, shown());
    };
    m_refreshers.append(apply);
    apply();
}

void BrandForm::sectionVisibleWhen(Section& section, std::function<bool()> shown)
{
    QWidget* box = section.box;
    auto apply = [box, shown] { box->setVisible(shown()); };
    m_refreshers.append(apply);
    apply();
}

void BrandForm::follow(std::function<void()> refresh)
{
    m_refreshers.append(refresh);
    refresh();
}

QVBoxLayout* BrandForm::extra(Section& section)
{
    // The holder is added as a spanning row after those present now; rows added later come below
    // it. The caller fills the returned layout, which belongs to the holder.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    section.rows->addRow(holder);
    return column;
}

void BrandForm::refresh()
{
    // Set around the whole pass, since a refresher that changes a control raises that control's
    // change signal. A refresher must not add rows: the list is being walked.
    m_refreshing = true;
    for (const auto& refresher : m_refreshers)
        refresher();
    if (m_titleSource)
        m_title->setText(m_titleSource());
    m_refreshing = false;
}

// Null when no control has the label.
QWidget* BrandForm::fieldLabeled(const QString& label) const { return m_fields.value(label); }
