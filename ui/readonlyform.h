#pragma once

#include <QList>
#include <QObject>

class QComboBox;
class QWidget;

namespace kairon {

// The entry form while nothing is being typed or edited (mode "ZEIGEN"): its
// fields take no typing and no choice, with a tooltip that says how to start.
// Focus, selection and tab order stay; texts the program sets still reach them.
class TReadOnlyForm : public QObject {
  Q_OBJECT
 public:
  TReadOnlyForm(const QList<QWidget*>& fields, QObject* parent);

  void setReadOnly(bool readOnly);
  bool readOnly() const { return readOnly_; }

  static const QString kToolTip;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QWidget*> fields_;
  QList<QComboBox*> choosers_;
  bool readOnly_ = false;
};

}  // namespace kairon
