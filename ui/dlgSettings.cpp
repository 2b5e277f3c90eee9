/*
 * Builds the settings dialog from a billing rule and a target, then reads the widgets' current
 * state back through rule() and target(). The constructor fills three controls for the billing
 * increment and a quarter-hour spin box for the target, each preset from the given values. The
 * combo boxes carry the numeric unit, or the rounding as an int, as item data, so reading back
 * converts data rather than captions. A lambda tied to the unit box enables rounding and minimum
 * only while a unit above zero is chosen.
 */
#include "ui/dlgSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kairon {

// Without a target, the dialog starts from a default-constructed TargetHours, and the spin box
// shows whatever hours() yields for it.
TDialogSettings::TDialogSettings(const BillingRule& rule, QWidget* parent)
    : TDialogSettings(rule, TargetHours{}, parent) {}

TDialogSettings::TDialogSettings(const BillingRule& rule, const TargetHours& target, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("DialogSettings"));
  setWindowTitle(QStringLiteral("Einstellungen"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  layout->addLayout(form);

  cboxUnit = new QComboBox(this);
  cboxUnit->setObjectName(QStringLiteral("cboxUnit"));
  cboxUnit->setAccessibleName(QStringLiteral("Abrechnungstakt"));
  // Each unit of kUnits becomes an item whose data is the unit itself, so 15 becomes "15 Minuten"
  // with data 15, while a unit of 0 is captioned "Aus".
  for (int unit : BillingRule::kUnits)
    cboxUnit->addItem(unit == 0 ? QStringLiteral("Aus") : QStringLiteral("%1 Minuten").arg(unit), unit);
  // findData yields -1 when rule.unit is not in kUnits, and qMax turns that into the first item
  // instead of leaving the box without a choice.
  cboxUnit->setCurrentIndex(qMax(0, cboxUnit->findData(rule.unit)));
  form->addRow(QStringLiteral("&Abrechnungstakt:"), cboxUnit);

  cboxRounding = new QComboBox(this);
  cboxRounding->setObjectName(QStringLiteral("cboxRounding"));
  cboxRounding->setAccessibleName(QStringLiteral("Rundung"));
  // The kinds are stored as ints so that rule() can cast the item data straight back to
  // BillingRule::Rounding.
  for (auto r : {BillingRule::Rounding::Up, BillingRule::Rounding::Nearest, BillingRule::Rounding::AboveHalf})
    cboxRounding->addItem(BillingRule::RoundingName(r), int(r));
  cboxRounding->setCurrentIndex(qMax(0, cboxRounding->findData(int(rule.rounding))));
  form->addRow(QStringLiteral("&Rundung:"), cboxRounding);

  checkAtLeastOne = new QCheckBox(QStringLiteral("&Mindestens ein Takt"), this);
  checkAtLeastOne->setObjectName(QStringLiteral("checkAtLeastOne"));
  checkAtLeastOne->setChecked(rule.atLeastOneUnit);
  // An empty label puts the check box in the field column, under the two combo boxes.
  form->addRow(QString(), checkAtLeastOne);

  auto* hint = new QLabel(
      QStringLiteral("Der Takt gilt nur für die abrechenbare Zeit, die das Programm vorschlägt. Die Arbeitszeit und "
                     "eine selbst eingegebene abrechenbare Zeit bleiben, wie sie sind."),
      this);
  hint->setWordWrap(true);
  layout->addWidget(hint);

  // The report's target line: hours per workday, a quarter hour at a time.
  auto* targetForm = new QFormLayout();
  layout->addLayout(targetForm);
  edtTargetHours = new QDoubleSpinBox(this);
  edtTargetHours->setObjectName(QStringLiteral("edtTargetHours"));
  edtTargetHours->setAccessibleName(QStringLiteral("Sollstunden pro Tag"));
  // Decimals and range are set before the value, so the default settings cannot round or clamp it.
  edtTargetHours->setDecimals(2);
  edtTargetHours->setRange(0, 24);
  edtTargetHours->setSingleStep(0.25);
  edtTargetHours->setSuffix(QStringLiteral(" Std."));
  // A target outside 0 to 24 is clamped by the spin box, so 30 shows as 24.
  edtTargetHours->setValue(target.hours());
  targetForm->addRow(QStringLiteral("&Sollstunden pro Tag:"), edtTargetHours);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOk"));
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Rounding and minimum only mean something with a unit.
  auto follow = [this] {
    // The unit is read from item data, so "Aus" (data 0) disables both dependent controls.
    const bool on = cboxUnit->currentData().toInt() > 0;
    cboxRounding->setEnabled(on);
    checkAtLeastOne->setEnabled(on);
  };
  connect(cboxUnit, &QComboBox::currentIndexChanged, this, follow);
  // Running follow once here makes the enabled state match the preset unit before the dialog
  // shows; after that, each unit change repeats it.
  follow();
  setMinimumWidth(420);
}

BillingRule TDialogSettings::rule() const {
  BillingRule r;
  r.unit = cboxUnit->currentData().toInt();
  r.rounding = BillingRule::Rounding(cboxRounding->currentData().toInt());
  r.atLeastOneUnit = checkAtLeastOne->isChecked();
  return r;
}

TargetHours TDialogSettings::target() const {
  return TargetHours::FromHours(edtTargetHours->value());
}

}  // namespace kairon
