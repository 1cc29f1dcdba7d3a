#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QStringList>

class QPushButton;
class QVBoxLayout;

// A small help sheet: a title, short texts, headed lists whose rows carry a tick or a cross, a
// boxed note and "Got It" (Return), which closes it. Its texts are the application's own: a part
// between double asterisks is drawn bold, and nothing else in them is read as markup.
class GuideSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 480;

    QPushButton* gotItButton() const { return m_gotIt; }

    // "**Push in** — a hero shot." as markup with "Push in" bold and every other character
    // shown as written.
    static QString boldMarked(const QString& text);
    // True the first time it is asked for the key, false ever after: the answer is remembered
    // under the key in the user's settings.
    static bool firstTime(const QString& key);

protected:
    GuideSheet(const QString& title, const QIcon& icon, QWidget* parent);

    enum class Mark { tick, cross };

    void addText(const QString& text);
    void addList(const QString& heading, const QStringList& rows, Mark mark);
    void addNote(const QString& text);
    // Puts "Got It" last, after a small footnote beside it when one is given; called once the
    // content is in.
    void finish(const QString& footnote = QString());

private:
    QVBoxLayout* m_layout;
    QPushButton* m_gotIt = nullptr;
};

// Whether a guide should open by itself: true only the first time it is asked (after the first
// b-roll move ever picked by hand, the first hero pair ever turned on), once per user, also
// across launches. Opening a guide on demand neither reads nor sets its flag.
namespace BRollMoveGuide {
inline const QString shownKey = QStringLiteral("bRollMoveGuideShown");
inline bool shouldAutoShow() { return GuideSheet::firstTime(shownKey); }
}  // namespace BRollMoveGuide

namespace HeroPairGuide {
inline const QString shownKey = QStringLiteral("heroPairGuideShown");
inline bool shouldAutoShow() { return GuideSheet::firstTime(shownKey); }
}  // namespace HeroPairGuide
