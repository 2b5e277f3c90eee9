#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "report/periodsums.h"
#include "report/reportperiod.h"

namespace kairon {

// The chart's data: one row per day of the period (per week for a year).
// Columns, as numbers in the display role (hours, for a bar model mapper):
// the place's label, working hours, billable hours, target hours (the daily
// target times the workdays of the place), weekend, without entries.
class PeriodChartModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { Label, Hours, BillableHours, TargetHours, Weekend, Empty, ColumnCount };
  // The first day of a row's place, a QDate.
  static constexpr int DayRole = Qt::UserRole;

  explicit PeriodChartModel(QObject* parent = nullptr);

  // Replaces the rows (one model reset).
  void setBuckets(std::vector<ChartBucket> buckets, ReportPeriod::Places places, int targetMinutesPerDay);

  const std::vector<ChartBucket>& buckets() const { return buckets_; }
  bool weeks() const { return places_ == ReportPeriod::Places::Weeks; }
  ReportPeriod::Places places() const { return places_; }
  int targetMinutesPerDay() const { return targetMinutesPerDay_; }
  // The highest hours of any place, bars and target alike.
  double maximumHours() const;

  // "1" ... "31" for the days of a month, "Mo 30.11." for a week or a range,
  // "KW 49" for the weeks of a year ("KW 49/26" for those of a longer range),
  // "Dez 26" for months.
  QString label(int row) const;
  // "Montag 01.12.2026: 7,50 Std., abrechenbar 6,00 Std. (3 Einträge)";
  // "… keine Einträge".
  QString description(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<ChartBucket> buckets_;
  ReportPeriod::Places places_ = ReportPeriod::Places::Days;
  bool monthDays_ = false;
  int targetMinutesPerDay_ = 0;
};

// German weekday names: "Montag" ... "Sonntag", "Mo" ... "So".
QString GermanDayName(const QDate& day);
QString GermanShortDayName(const QDate& day);

}  // namespace kairon
