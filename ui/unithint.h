#pragma once

#include <QString>
#include <QWidget>

namespace kairon {

// The grey note right of a time field that says which unit a plain number is
// in. It is only drawn: assistive technology gets the same text as the
// field's accessible description, not as a control of its own.
class TUnitHint : public QWidget {
  Q_OBJECT
 public:
  // Stands right of field, as high as it.
  explicit TUnitHint(QWidget* field);

  QString text() const { return text_; }
  QSize sizeHint() const override;

  static const QString kText;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace kairon
