/*
 * Lays out one listing as a top row over a grid of tiles. The constructor fixes the mode for the
 * section's whole life: either the name field and summary exist or the title does, and the
 * pointers of the other mode stay null. To change mode, the owner has to build a new section.
 */
#include "Features/CameraCard/CardGroupSection.h"

#include "Features/CameraCard/CardTileGrid.h"
#include "Features/Shared/EditedText.h"
#include "Features/Shared/TextTone.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CardGroupSection::CardGroupSection(bool editable, const QString& typedName, const QString& defaultName,
                                   const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    if (editable) {
        m_nameField = new QLineEdit(typedName, this);
        // With an empty typed name the field shows the default greyed out, so the default is never
        // mistaken for text the user entered.
        m_nameField->setPlaceholderText(defaultName);
        m_nameField->setMaximumWidth(320);
        m_nameField->setAccessibleName(QStringLiteral("Listing name"));
        EditedText::onChange(m_nameField, this, [this](const QString& text) { emit nameEdited(text); });
        row->addWidget(m_nameField, 1);
        m_summary = new QLabel(this);
        m_summary->setTextFormat(Qt::PlainText);
        QFont small = m_summary->font();
        small.setPixelSize(11);
        m_summary->setFont(small);
        TextTone::set(m_summary, TextTone::of(this, TextTone::secondary));
        row->addWidget(m_summary);
    } else {
        m_title = new QLabel(title, this);
        // QLabel would otherwise guess the format, and a name holding something like <b> could be
        // drawn as markup.
        m_title->setTextFormat(Qt::PlainText);
        QFont font = m_title->font();
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        m_title->setFont(font);
        row->addWidget(m_title);
    }
    row->addStretch(1);
    column->addLayout(row);
    m_grid = new CardTileGrid(this);
    column->addWidget(m_grid);
}

void CardGroupSection::addTile(CardTile* tile)
{
    m_grid->addTile(tile);
}

const QList<CardTile*>& CardGroupSection::tiles() const
{
    return m_grid->tiles();
}

void CardGroupSection::setSummary(const QString& summary)
{
    // A titled section has no summary label, so callers may set a summary in either mode.
    if (m_summary)
        m_summary->setText(summary);
}
