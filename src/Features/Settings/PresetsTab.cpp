/*
 * Keeps a list of row widgets in step with the store's presets by rebuilding all of them on every
 * change instead of patching single rows. Deleting goes the long way round: the button hands a
 * shortened list to the store, and the rows change only when presetsChanged leads back to rebuild.
 * The empty note is a permanent row that is shown or hidden.
 */
#include "Features/Settings/PresetsTab.h"

#include "Features/Settings/ExplainerGlyph.h"
#include "Features/Settings/GroupedSection.h"
#include "Features/Settings/PresetSummary.h"
#include "Features/Shared/TextTone.h"
#include "Store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Marks the delete button so that deleteButton finds it by this property, not by its position or
// its text.
const char* kRemoveProperty = "presetDelete";

}  // namespace

PresetsTab::PresetsTab(const SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , m_store(context.store)
    , m_locale(context.locale)
{
    setAccessibleName(QStringLiteral("Presets"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 8);
    m_section = new GroupedSection({});
    column->addWidget(m_section);
    column->addStretch(1);

    m_empty = GroupedSection::caption(PresetSummary::emptyNote(), TextTone::secondary);
    m_section->addRow(m_empty);
    connect(&m_store, &ProjectStore::presetsChanged, this, &PresetsTab::rebuild);
    // The signal tells only of later changes, so the presets already in the store need this first
    // pass.
    rebuild();
}

QToolButton* PresetsTab::deleteButton(QWidget* row)
{
    for (QToolButton* button : row->findChildren<QToolButton*>())
        if (button->property(kRemoveProperty).toBool())
            return button;
    // A widget without a marked button gives null, so callers have to check.
    return nullptr;
}

void PresetsTab::rebuild()
{
    // A row may be going because its own button was pressed: it is hidden now, deleted later.
    for (QWidget* row : std::as_const(m_rows)) {
        m_section->setRowVisible(row, false);
        row->deleteLater();
    }
    m_rows.clear();
    const QList<Preset>& presets = m_store.presets();
    // The note and the preset rows exclude each other: the note is visible exactly when the loop
    // below has nothing to add.
    m_section->setRowVisible(m_empty, presets.isEmpty());

    for (const Preset& preset : presets) {
        auto* row = new QWidget;
        row->setAccessibleName(preset.name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* name = new QLabel(preset.name);
        // Preset names are shown literally, even when they contain something that looks like
        // markup.
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name, 1);
        auto* summary = new QLabel(PresetSummary::text(preset, m_locale));
        summary->setTextFormat(Qt::PlainText);
        TextTone::set(summary, TextTone::of(this, TextTone::secondary));
        line->addWidget(summary);
        auto* button = new QToolButton;
        button->setProperty(kRemoveProperty, true);
        button->setIcon(ExplainerGlyph::icon(QStringLiteral("trash"), QColor(255, 105, 97), 14));
        button->setAutoRaise(true);
        button->setAccessibleName(QStringLiteral("Delete preset ") + preset.name);
        button->setToolTip(QStringLiteral("Delete this preset"));
        // The id is copied into the handler, because `preset` refers to an entry of the store's
        // list, which may be replaced before the click.
        connect(button, &QToolButton::clicked, this, [this, id = preset.id] { remove(id); });
        line->addWidget(button);
        m_section->addRow(row);
        m_rows.append(row);
    }
}

void PresetsTab::remove(const QUuid& id)
{
    // Works on a copy and hands it back whole. An id that is no longer in the list removes
    // nothing.
    QList<Preset> kept = m_store.presets();
    kept.removeIf([&](const Preset& preset) { return preset.id == id; });
    m_store.setPresets(std::move(kept));
}
