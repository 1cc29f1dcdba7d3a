#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class HolidayEffect { none, fireworks };

// How the application dresses itself for one holiday: its accent, the strength of the editor's
// tinted backgrounds, a greeting and an optional effect over the editor.
struct HolidayTheme {
    QString key;
    QString name;
    std::optional<QString> greeting;
    QList<QColor> palette;
    QColor accent;
    double gridWash = 0;
    double panelWash = 0;
    bool solemn = false;
    HolidayEffect effect = HolidayEffect::none;

    bool operator==(const HolidayTheme&) const = default;
};

// Which holiday, if any, the application shows. A preview key from the environment variable
// "QUINTARA_HOLIDAY" or the argument "--holiday=<key>" shows any holiday's theme on any day.
// Main thread only.
namespace Holidays {

// The washes the editor uses when no theme is active.
inline constexpr double plainGridWash = 0.22;
inline constexpr double plainPanelWash = 0.085;

// The theme to show now: the preview's when its key names a holiday, else today's.
std::optional<HolidayTheme> current();
// The application's accent now: the current theme's, else the brand gold.
QColor currentAccent();
std::optional<HolidayTheme> theme(const QDate& date);
// The theme of the holiday the key names, in the current year; keys ignore letter case.
std::optional<HolidayTheme> preview(const QString& key);

struct MonthDay {
    int month = 0;
    int day = 0;
    bool operator==(const MonthDay&) const = default;
};
// Easter Sunday of a Gregorian year.
MonthDay easter(int year);
// The day of November that is its fourth Thursday; 0 when 1 November cannot be formed.
int thanksgivingDay(int year);

// The preview key given by an environment value (empty for an unset variable) and the process
// arguments: a non-empty environment value wins over the first "--holiday=" argument.
std::optional<QString> previewKey(const QString& environmentValue, const QStringList& arguments);

// Replace the preview key and today's date; none returns to the real ones.
void setPreviewKeyForTesting(std::optional<QString> key);
void setTodayForTesting(std::optional<QDate> date);

}  // namespace Holidays
