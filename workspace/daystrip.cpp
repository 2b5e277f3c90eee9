// The day strip: the date label, the seven day buttons, a week back and
// forward, the calendar.
#include <array>

#include "workspace/workspace.h"

namespace kairon {

namespace {

const std::array<QString, 7> kShortDays{QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                                        QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                                        QStringLiteral("So")};
const std::array<QString, 7> kLongDays{
    QStringLiteral("Montag"),  QStringLiteral("Dienstag"), QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"),
    QStringLiteral("Freitag"), QStringLiteral("Samstag"),  QStringLiteral("Sonntag")};

}  // namespace

QString DottedDate(const QDate& day) {
  return day.toString(QStringLiteral("dd.MM.yyyy"));
}

QString ShortDayName(const QDate& day) {
  const int d = day.dayOfWeek();
  // dayOfWeek gives 1 for Monday to 7 for Sunday; an invalid date gives 0 and so an empty name.
  return d >= 1 && d <= 7 ? kShortDays[d - 1] : QString();
}

QString LongDayName(const QDate& day) {
  const int d = day.dayOfWeek();
  return d >= 1 && d <= 7 ? kLongDays[d - 1] : QString();
}

int WeekdayIndex(const QDate& day) {
  // Monday gives 2 and Sunday gives 8, the range of the day buttons' tags.
  return day.dayOfWeek() + 1;
}

void TimeWorkspace::ShowDay(const QDate& day) {
  view_.setDateLabel(ShortDayName(day) + QStringLiteral("., ") + DottedDate(day));
  const int d = WeekdayIndex(day);
  // For a Wednesday (index 4), button 2 shows the Monday two days back, button 8 shows the Sunday
  // four days on, and only button 4 is marked.
  for (int n = 2; n <= 8; ++n) {
    const QDate shown = day.addDays(n - d);
    view_.setDayButton(n, LongDayName(shown) + QLatin1Char(' ') + DottedDate(shown), n == d);
  }
}

void TimeWorkspace::btn2Click(int tag) {
  if (tag >= 2 && tag <= 8) {
    // Moves within the shown week: from a Wednesday, tag 7 adds 3 days to reach Saturday. The list
    // is refreshed even for a tag out of range.
    dtDatum = dtDatum.addDays(tag - WeekdayIndex(dtDatum));
    ShowDay(dtDatum);
  }
  RefreshEntryList();
}

void TimeWorkspace::btnBackClick() {
  dtDatum = dtDatum.addDays(-7);
  ShowDay(dtDatum);
  RefreshEntryList();
}

void TimeWorkspace::btnForwardClick() {
  dtDatum = dtDatum.addDays(7);
  ShowDay(dtDatum);
  RefreshEntryList();
}

void TimeWorkspace::btnDatepickerClick() {
  // dtDatum stays as it is here; a picked day takes effect in calSelectDblClick.
  view_.showCalendar(dtDatum);
  RefreshEntryList();
}

void TimeWorkspace::calSelectDblClick() {
  const QDate picked = view_.calendarDate();
  // An invalid calendar date keeps the current day, which is shown again.
  if (picked.isValid()) dtDatum = picked;
  ShowDay(dtDatum);
  RefreshEntryList();
  view_.hideCalendar();
}

void TimeWorkspace::GoToDay(const QDate& day) {
  if (!day.isValid()) return;
  dtDatum = day;
  // The show-all box is cleared before the list is refreshed for the new day.
  view_.setShowAllChecked(false);
  ShowDay(dtDatum);
  RefreshEntryList();
}

}  // namespace kairon
