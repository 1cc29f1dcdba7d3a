#pragma once

#include "Features/Shared/ProfileChoices.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A form row's button that picks one profile out of a long list: it shows the choice, and opens
// under itself a popover with a search field, the none row, the favourites, the other profiles
// and a quick add of the typed name. The picker owns no profiles: it writes the choice through
// `onChoose`, and the caller creates and pins profiles through `onAdd` and `onTogglePin`.
class ProfilePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize popoverSize{300, 340};

    ProfilePicker(QString title, QWidget* parent = nullptr);

    // The caller's profiles, choice and pins as they stand; an open list follows at once.
    void setChoices(ProfileChoices choices);
    const ProfileChoices& choices() const { return m_choices; }

    std::function<void(std::optional<QUuid>)> onChoose;
    // Creates a profile of the trimmed name and returns its id; none when nothing was made.
    std::function<std::optional<QUuid>(const QString&)> onAdd;
    std::function<void(const QUuid&)> onTogglePin;

    QPushButton* button() const { return m_button; }
    // The open popover, else null.
    QFrame* popover() const { return m_popover; }
    QLineEdit* searchField() const { return m_search; }
    // The rows the popover lists now, top to bottom.
    QList<QWidget*> listRows() const;

public slots:
    void open();
    void close();

private:
    void forget();
    void choose(std::optional<QUuid> id);
    void quickAdd();
    void returnPressed();
    void rebuildList();
    QWidget* makeRow(const ProfileChoices::Row& row);

    QString m_title;
    ProfileChoices m_choices;
    QPushButton* m_button;
    QPointer<QFrame> m_popover;
    QLineEdit* m_search = nullptr;
    QVBoxLayout* m_list = nullptr;
    QString m_query;
};
