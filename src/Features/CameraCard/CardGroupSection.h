#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class CardTile;
class CardTileGrid;
class QLabel;
class QLineEdit;

// One listing on the board: while curating an editable name with the shots' summary beside it,
// afterwards the name as a title; below, the grid of its shots.
class CardGroupSection : public QWidget {
    Q_OBJECT
public:
    // editable: a name field whose text is typedName and whose placeholder is defaultName;
    // otherwise a plain title showing title.
    CardGroupSection(bool editable, const QString& typedName, const QString& defaultName, const QString& title,
                     QWidget* parent = nullptr);

    void addTile(CardTile* tile);
    const QList<CardTile*>& tiles() const;
    void setSummary(const QString& summary);
    QLineEdit* nameField() const { return m_nameField; }
    QLabel* titleLabel() const { return m_title; }

signals:
    void nameEdited(const QString& text);

private:
    QLineEdit* m_nameField = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_summary = nullptr;
    CardTileGrid* m_grid = nullptr;
};
