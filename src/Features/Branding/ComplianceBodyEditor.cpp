/*
 * Builds the editing pane for one compliance body, with a form whose fields read the current
 * record when shown and write each change straight back to it. The store's change signal leads to
 * refresh, which has the form bring its widgets up to date. The mandated disclosures vary in
 * number, so they are handled apart: rebuildRows compares the stored ids with the rows on screen,
 * has makeRow build new widgets when they differ, then runs one refresher per row. Data thus flows
 * from widget to record and from record to widget, and the second path must not set off the first.
 */
#include "Features/Branding/ComplianceBodyEditor.h"

#include "Features/Branding/BrandEditorRules.h"
#include "Features/Branding/BrandForm.h"
#include "Features/Shared/EditedText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

// The disclosure with an id, or null.
MandatedDisclosure* disclosureIn(ComplianceBody& body, const QUuid& id)
{
    // The pointer leads into the body's own list, so it holds good until that list is changed or
    // the body goes away. With duplicate ids the first match wins.
    for (MandatedDisclosure& disclosure : body.disclosures)
        if (disclosure.id == id)
            return &disclosure;
    return nullptr;
}

}  // namespace

ComplianceBodyEditor::ComplianceBodyEditor(ProjectStore& store, QUuid id, BrandEditorKit kit, QWidget* parent)
    : QWidget(parent)
    , m_record(store, id)
    , m_kit(std::move(kit))
    , m_form(new BrandForm(true))
{
    using namespace BrandEditorRules;
    setObjectName(QStringLiteral("complianceBodyEditor"));
    // The lambdas below capture this handle by value, so they reach the record without going
    // through the editor.
    const BrandRecord<ComplianceBody> record = m_record;
    auto edit = [record](std::function<void(ComplianceBody&)> change) { record.write(change); };
    // Reads the record afresh on each call; a getter built on it does not keep the values from
    // when the form was made.
    auto now = [record] { return record.current(); };
    BrandForm& form = *m_form;
    form.setTitleSource([now] { return now().displayName(); });

    // The member pointer lets one helper bind many QString fields. The helper itself holds the
    // form by reference and is used up within this constructor, but the getters and setters it
    // hands over outlive it, so they capture edit, now and field by value. The innermost change
    // refers to the typed text by reference and must therefore run before the setter returns.
    auto text = [&form, edit, now](BrandForm::Section& section, const QString& label, const QString& prompt,
                                   QString ComplianceBody::*field) {
        return form.line(section, label, prompt, [now, field] { return now().*field; },
                         [edit, field](const QString& typed) { edit([&](ComplianceBody& b) { b.*field = typed; }); });
    };
    auto notes = [&form, edit, now](BrandForm::Section& section, const QString& label, const QString& prompt, int least,
                                    int most, QString ComplianceBody::*field) {
        form.lines(section, label, prompt, least, most, [now, field] { return now().*field; },
                   [edit, field](const QString& typed) { edit([&](ComplianceBody& b) { b.*field = typed; }); });
    };

    BrandForm::Section& notice = form.section(QString());
    auto* warning = new QLabel(QStringLiteral(
        "Reference only \u2014 not legal advice. Quintara surfaces wording you enter; confirm every disclosure against "
        "your own board, MLS, and state rules. Nothing here is auto-enforced as authoritative."));
    // Keeps the label from guessing at rich text, so the wording appears exactly as written.
    warning->setTextFormat(Qt::PlainText);
    warning->setWordWrap(true);
    QFont caption = warning->font();
    // Scales from the label's own font rather than a fixed size: 10 points become 8.5. The
    // disclosure hint reuses this font.
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    warning->setFont(caption);
    auto* shield = new QLabel;
    shield->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-warning")).pixmap(16, 16));
    auto* noticeRow = new QWidget;
    auto* noticeLine = new QHBoxLayout(noticeRow);
    noticeLine->setContentsMargins(0, 0, 0, 0);
    // Top alignment keeps the icon level with the first line when the text wraps; the stretch of 1
    // gives the spare width to the text.
    noticeLine->addWidget(shield, 0, Qt::AlignTop);
    noticeLine->addWidget(warning, 1);
    form.row(notice, QString(), noticeRow);

    BrandForm::Section& body = form.section(
        QStringLiteral("Body"),
        QStringLiteral("NAR / a local board = Association \u00B7 the state license authority = Regulator \u00B7 a local "
                       "MLS = MLS."));
    text(body, QStringLiteral("Display name"), QString(), &ComplianceBody::name);
    text(body, QStringLiteral("Organization"), QStringLiteral("e.g. Texas Real Estate Commission"), &ComplianceBody::orgName);
    text(body, QStringLiteral("Short name (e.g. TREC)"), QString(), &ComplianceBody::shortName);
    // The enum travels through the picker as an int inside a QVariant, and the setter casts it
    // back, so the option values must be the enum's own numbers.
    form.picker(
        body, QStringLiteral("Kind"), [] { return BrandForm::optionsOf<ComplianceKind>(); },
        [now] { return QVariant(int(now().kind)); },
        [edit](const QVariant& v) { edit([&](ComplianceBody& b) { b.kind = ComplianceKind(v.toInt()); }); });

    BrandForm::Section& reach = form.section(
        QStringLiteral("Jurisdiction"),
        QStringLiteral("Used to decide which bodies apply to a listing (by its state / market / MLS)."));
    form.picker(
        reach, QStringLiteral("Reach"), [] { return BrandForm::optionsOf<JurisdictionLevel>(); },
        [now] { return QVariant(int(now().jurisdiction.level)); },
        [edit](const QVariant& v) { edit([&](ComplianceBody& b) { b.jurisdiction.level = JurisdictionLevel(v.toInt()); }); });
    QLineEdit* state = form.line(
        reach, QStringLiteral("State (e.g. TX)"), QString(), [now] { return now().jurisdiction.state; },
        [edit](const QString& typed) { edit([&](ComplianceBody& b) { b.jurisdiction.state = typed; }); });
    // State shows for each reach but national, and metro for metro alone, so at metro both are
    // visible. Changing the reach writes just the level: a state entered earlier stays in the
    // record while its field is hidden.
    form.visibleWhen(reach, state, [now] { return now().jurisdiction.level != JurisdictionLevel::national; });
    QLineEdit* metro = form.line(
        reach, QStringLiteral("Metro / market"), QStringLiteral("e.g. San Antonio"), [now] { return now().jurisdiction.metro; },
        [edit](const QString& typed) { edit([&](ComplianceBody& b) { b.jurisdiction.metro = typed; }); });
    form.visibleWhen(reach, metro, [now] { return now().jurisdiction.level == JurisdictionLevel::metro; });

    BrandForm::Section& disclosures = form.section(
        QStringLiteral("Mandated Disclosures"),
        QStringLiteral("The exact text this body requires on a listing video. Confirm each against the source \u2014 "
                       "paste their wording, don\u2019t paraphrase."));
    QVBoxLayout* column = form.extra(disclosures);
    m_hint = new QLabel(QStringLiteral("No disclosures yet. Add the exact wording this body requires (e.g. TREC IABS, "
                                       "an MLS attribution line)."));
    m_hint->setWordWrap(true);
    m_hint->setFont(caption);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_hint);
    // The rows get a layout of their own between the hint and the button, so rebuildRows can add
    // and remove them without disturbing either.
    m_rowColumn = new QVBoxLayout;
    column->addLayout(m_rowColumn);
    m_add = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), QStringLiteral("Add disclosure"));
    column->addWidget(m_add, 0, Qt::AlignLeft);
    // Changes the record and makes no widget; the row appears when rebuildRows finds an id it has
    // not shown yet. Rows are found by id, so each new disclosure needs a distinct one.
    connect(m_add, &QPushButton::clicked, this, [edit] {
        edit([](ComplianceBody& b) { b.disclosures.append(MandatedDisclosure{}); });
    });
    // rebuildRows uses m_hint and m_rowColumn, so both are created before it is registered.
    form.follow([this] { rebuildRows(); });

    BrandForm::Section& media = form.section(
        QStringLiteral("MLS Media Rules"),
        QStringLiteral("Mostly for an MLS. \u201CRequires unbranded\u201D will later auto-include the unbranded variant "
                       "and warn in pre-flight if it\u2019s missing."));
    form.toggle(media, QStringLiteral("Requires an unbranded cut for this MLS"), [now] { return now().requiresUnbranded; },
                [edit](bool on) { edit([&](ComplianceBody& b) { b.requiresUnbranded = on; }); });
    notes(media, QStringLiteral("Media / usage rules"), QStringLiteral("watermark, syndication, clear cooperation"), 2, 6,
          &ComplianceBody::mediaRulesNotes);

    BrandForm::Section& marks = form.section(
        QStringLiteral("Required Marks"),
        QStringLiteral("Reference the rule only. We never bundle regulated logo files \u2014 the user supplies "
                       "authorized marks where allowed."));
    notes(marks, QStringLiteral("Required marks"), QStringLiteral("REALTOR\u00AE, Equal Housing \u2014 usage rules"), 1, 4,
          &ComplianceBody::requiredMarksNotes);

    BrandForm::Section& contact = form.section(
        QStringLiteral("Contact & Escalation"),
        QStringLiteral("Reference for you, never burned into a video. Leadership is volatile \u2014 keep the term year."));
    text(contact, QStringLiteral("Website"), QString(), &ComplianceBody::website);
    text(contact, QStringLiteral("Phone"), QString(), &ComplianceBody::phone);
    text(contact, QStringLiteral("Address"), QString(), &ComplianceBody::address);
    text(contact, QStringLiteral("Leadership"), QStringLiteral("president + term year"), &ComplianceBody::leadership);
    text(contact, QStringLiteral("Escalation contact"), QStringLiteral("national / parent body"),
         &ComplianceBody::escalationContact);

    BrandForm::Section& provenance = form.section(
        QStringLiteral("Provenance"),
        QStringLiteral("Compliance text goes stale \u2014 date when you last checked it against the source."));
    // The last function compares parsed lists instead of text, so different typings that parse to
    // the stored list count as a match. Text that yields no list is stored as an empty one.
    form.lines(
        provenance, QStringLiteral("Source URLs"), QStringLiteral("comma-separated"), 1, 4,
        [now] { return commaListText(now().sourceURLs); },
        [edit](const QString& typed) {
            edit([&](ComplianceBody& b) { b.sourceURLs = commaListFrom(typed).value_or(QList<QString>{}); });
        },
        [now](const QString& shown) { return commaListFrom(shown).value_or(QList<QString>{}) == now().sourceURLs; });
    // The kit may come without a clock, in which case the system clock is used. The lambdas share
    // ownership, which keeps the clock alive as long as they need it.
    std::shared_ptr<Clock> calendar = m_kit.calendar ? m_kit.calendar : Clock::system();
    // The switch stands for the presence of the date. Turning it off discards the date, and
    // turning it on again stamps the current time, not the earlier one.
    form.toggle(provenance, QStringLiteral("Dated review"), [now] { return bool(now().lastReviewed); },
                [edit, calendar](bool on) {
                    edit([&](ComplianceBody& b) {
                        b.lastReviewed = on ? std::optional<QDateTime>(calendar->now()) : std::nullopt;
                    });
                });
    auto* reviewed = new QDateEdit;
    reviewed->setCalendarPopup(true);
    reviewed->setAccessibleName(QStringLiteral("Last reviewed"));
    connect(reviewed, &QDateEdit::userDateChanged, this, [edit](const QDate& day) {
        edit([&](ComplianceBody& b) {
            // Picking a day replaces the day alone: 14:30 on the 5th becomes 14:30 on the 8th, in
            // the same time zone. With no review date stored, nothing is written, so this field
            // cannot create one.
            if (b.lastReviewed)
                b.lastReviewed = QDateTime(day, b.lastReviewed->time(), b.lastReviewed->timeZone());
        });
    });
    form.row(provenance, QStringLiteral("Last reviewed"), reviewed, [reviewed, now, calendar] {
        // Without a stored date the editor still needs a value, so it takes today's; the field is
        // hidden in that state.
        const QDate day = now().lastReviewed.value_or(calendar->now()).date();
        if (reviewed->date() != day) {
            // setDate would otherwise emit userDateChanged, and showing the record would write to
            // it.
            const QSignalBlocker quiet(reviewed);
            reviewed->setDate(day);
        }
    });
    form.visibleWhen(provenance, reviewed, [now] { return bool(now().lastReviewed); });
    notes(provenance, QStringLiteral("Notes"), QString(), 1, 6, &ComplianceBody::notes);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    connect(&store, BrandCollection<ComplianceBody>::changed, this, &ComplianceBodyEditor::refresh);
}

void ComplianceBodyEditor::refresh() { m_form->refresh(); }

// Brings the disclosure rows in line with the record. Widgets are replaced when the ids or their
// order differ; otherwise the existing ones are kept and refilled, so editing a title does not
// cost the user focus or cursor. With rows A and B, adding C remakes all three, while a new title
// for B remakes none.
void ComplianceBodyEditor::rebuildRows()
{
    const ComplianceBody body = m_record.current();
    QList<QUuid> ids;
    for (const MandatedDisclosure& disclosure : body.disclosures)
        ids.append(disclosure.id);
    m_hint->setVisible(ids.isEmpty());
    if (ids != m_rowIds) {
        // Gone from sight at once; deleted once the event that removed them has finished.
        for (QWidget* row : m_rows) {
            row->hide();
            m_rowColumn->removeWidget(row);
            row->deleteLater();
        }
        // The refreshers hold plain pointers to the old rows' widgets, so they have to go together
        // with the rows.
        m_rows.clear();
        m_rowRefreshers.clear();
        m_rowIds = ids;
        for (const QUuid& id : ids) {
            QWidget* row = makeRow(id);
            m_rowColumn->addWidget(row);
            m_rows.append(row);
        }
    }
    // Runs after a rebuild too, since makeRow leaves the new widgets unfilled. A refresher must
    // not write to the record: a change arriving back here could clear this list in the middle of
    // the loop.
    for (const auto& refresh : m_rowRefreshers)
        refresh();
}

// Builds the widgets for one disclosure and, as a side effect, appends the refresher that fills
// them. The row has no parent until the caller puts it in the layout. Its handlers keep the id,
// not a position or pointer, because other disclosures may be added or removed around it.
QWidget* ComplianceBodyEditor::makeRow(const QUuid& disclosureId)
{
    const BrandRecord<ComplianceBody> record = m_record;
    auto edit = [record, disclosureId](std::function<void(MandatedDisclosure&)> change) {
        record.write([&](ComplianceBody& b) {
            // An edit that arrives after its disclosure was removed is dropped.
            if (MandatedDisclosure* disclosure = disclosureIn(b, disclosureId))
                change(*disclosure);
        });
    };
    auto now = [record, disclosureId] {
        // A local copy, since disclosureIn needs a body it may modify. The disclosure is returned
        // by value because the pointer dies with this copy.
        ComplianceBody body = record.current();
        const MandatedDisclosure* disclosure = disclosureIn(body, disclosureId);
        return disclosure ? *disclosure : MandatedDisclosure{};
    };

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("disclosureRow"));
    auto* stack = new QVBoxLayout(row);
    stack->setContentsMargins(0, 2, 0, 2);
    stack->setSpacing(6);

    auto* title = new QLineEdit;
    title->setPlaceholderText(QStringLiteral("e.g. Information About Brokerage Services"));
    title->setAccessibleName(QStringLiteral("Title"));
    EditedText::onChange(title, row, [edit](const QString& t) { edit([&](MandatedDisclosure& d) { d.title = t; }); });
    auto* required = new QPlainTextEdit;
    required->setPlaceholderText(QStringLiteral("the EXACT prescribed wording"));
    required->setAccessibleName(QStringLiteral("Required text"));
    // Tab moves on to the next field instead of entering a tab character in the wording.
    required->setTabChangesFocus(true);
    // Room for about three lines plus 12 pixels: a line spacing of 16 gives a height of 60. Longer
    // text scrolls.
    required->setFixedHeight(required->fontMetrics().lineSpacing() * 3 + 12);
    auto* scope = new QComboBox;
    scope->setAccessibleName(QStringLiteral("Applies"));
    scope->setMaximumWidth(220);
    for (const BrandForm::Option& option : BrandForm::optionsOf<DisclosureScope>())
        scope->addItem(option.label, option.value);
    // activated fires on the user's choice, not on setCurrentIndex. The scope is read from the
    // item's data, so the order of the options does not matter.
    connect(scope, &QComboBox::activated, row, [edit, scope](int index) {
        edit([&](MandatedDisclosure& d) { d.appliesWhen = DisclosureScope(scope->itemData(index).toInt()); });
    });
    auto* remove = new QPushButton(QIcon::fromTheme(QStringLiteral("user-trash")), QString());
    remove->setFlat(true);
    remove->setAccessibleName(QStringLiteral("Delete disclosure"));
    // Removes the disclosure from the record and leaves the widgets alone; rebuildRows takes the
    // row away once the id is missing.
    connect(remove, &QPushButton::clicked, row, [record, disclosureId] {
        record.write([&](ComplianceBody& b) {
            b.disclosures.removeIf([&](const MandatedDisclosure& d) { return d.id == disclosureId; });
        });
    });
    auto* citation = new QLineEdit;
    citation->setPlaceholderText(QStringLiteral("rule, statute, or handbook"));
    citation->setAccessibleName(QStringLiteral("Source / citation"));
    QFont small = citation->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    citation->setFont(small);
    EditedText::onChange(citation, row,
                         [edit](const QString& t) { edit([&](MandatedDisclosure& d) { d.sourceCitation = t; }); });

    stack->addWidget(title);
    stack->addWidget(required);
    auto* applies = new QHBoxLayout;
    applies->addWidget(new QLabel(QStringLiteral("Applies")));
    applies->addWidget(scope);
    applies->addStretch(1);
    applies->addWidget(remove);
    stack->addLayout(applies);
    stack->addWidget(citation);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    stack->addWidget(divider);

    // One flag shared by the text handler and the refresher through a copied pointer; a bool
    // captured by value would give each its own. It is freed with the row, so the refresher must
    // not run after that.
    bool* quiet = new bool(false);
    connect(row, &QObject::destroyed, [quiet] { delete quiet; });
    connect(required, &QPlainTextEdit::textChanged, row, [edit, required, quiet] {
        if (!*quiet)
            edit([&](MandatedDisclosure& d) { d.requiredText = required->toPlainText(); });
    });
    m_rowRefreshers.append([=] {
        const MandatedDisclosure d = now();
        EditedText::show(title, d.title);
        // setPlainText resets the cursor and the undo history, so it is skipped when the text
        // already matches, as it does once the user's own typing has been stored. The flag stops
        // the handler from writing the shown text back.
        if (required->toPlainText() != d.requiredText) {
            *quiet = true;
            required->setPlainText(d.requiredText);
            *quiet = false;
        }
        EditedText::show(citation, d.sourceCitation);
        const QSignalBlocker still(scope);
        // A scope that is not among the options gives index -1, which leaves the box with no
        // selection and the record unchanged.
        scope->setCurrentIndex(scope->findData(int(d.appliesWhen)));
    });
    return row;
}
