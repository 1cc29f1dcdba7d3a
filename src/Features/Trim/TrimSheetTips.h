#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class Defaults;

// The short guide to the trim sheet's tools: shown by itself the first time any trim sheet opens
// for this user, and whenever the sheet's question-mark button asks for it. Main thread.
namespace TrimSheetTips {

inline const QString shownKey = QStringLiteral("trimSheetTipsShown");

// True once per user: the first call writes the flag, before the tips are on screen, so a quit
// while they are open never brings them back by themselves.
bool shouldAutoShow(Defaults& defaults);

struct Tip {
    QString symbol;
    QString lead;  // shown bold
    QString text;
};
// The seven tips in their order, keys written as this platform names them.
QList<Tip> tips();

}  // namespace TrimSheetTips

// The tips in a window of their own beside the trim sheet, which stays usable meanwhile; "Got It"
// (or Return, or Escape in either window) closes it.
class TrimSheetTipsView : public QDialog {
    Q_OBJECT
public:
    explicit TrimSheetTipsView(QWidget* parent = nullptr);
};
