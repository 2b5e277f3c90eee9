/*
 * Draws a fixed unit note as a sibling of a time field, 7 pixels past its right edge, and gives
 * the field that note as its accessible description.
 */
#include "ui/unithint.h"

#include <QPainter>

namespace kairon {

const QString TUnitHint::kText = QStringLiteral("Min. oder Std. (1,5)");

TUnitHint::TUnitHint(QWidget* field) : QWidget(field->parentWidget()), text_(kText) {
  field->setAccessibleDescription(text_);
  setFocusPolicy(Qt::NoFocus);
  const QSize size = sizeHint();
  // Being at least as high as the field makes the vertically centred text line up with the field's
  // own text.
  setGeometry(field->geometry().right() + 7, field->y(), size.width(), qMax(size.height(), field->height()));
}

QSize TUnitHint::sizeHint() const {
  const QFontMetrics fm = fontMetrics();
  return {fm.horizontalAdvance(text_) + 2, fm.height()};
}

void TUnitHint::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::PlaceholderText));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

}  // namespace kairon
