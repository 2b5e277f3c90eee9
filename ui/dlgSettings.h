#pragma once

#include <QDialog>

#include "workspace/billingrule.h"

class QCheckBox;
class QComboBox;

namespace kairon {

// "Einstellungen": the billing increment — "Abrechnungstakt" (Aus, 5, 6, 10
// or 15 Minuten), "Rundung" and "Mindestens ein Takt".
class TDialogSettings : public QDialog {
  Q_OBJECT
 public:
  TDialogSettings(const BillingRule& rule, QWidget* parent = nullptr);

  BillingRule rule() const;

  QComboBox* cboxUnit = nullptr;
  QComboBox* cboxRounding = nullptr;
  QCheckBox* checkAtLeastOne = nullptr;
};

}  // namespace kairon
