#pragma once

#include <QDialog>

#include "report/targethours.h"
#include "workspace/billingrule.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace kairon {

// "Einstellungen": the billing increment — "Abrechnungstakt" (Aus, 5, 6, 10
// or 15 Minuten), "Rundung" and "Mindestens ein Takt" — and the report's
// "Sollstunden pro Tag".
class TDialogSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TDialogSettings(const BillingRule& rule, QWidget* parent = nullptr);
  TDialogSettings(const BillingRule& rule, const TargetHours& target, QWidget* parent = nullptr);

  BillingRule rule() const;
  TargetHours target() const;

  QComboBox* cboxUnit = nullptr;
  QComboBox* cboxRounding = nullptr;
  QCheckBox* checkAtLeastOne = nullptr;
  QDoubleSpinBox* edtTargetHours = nullptr;
};

}  // namespace kairon
