// The entry panel's day strip: the date label, a week back and forward, the
// seven day buttons with the day's work as tooltip, the calendar button, the
// calendar and the week's total below the strip.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <utility>

#include "ui/entrypanel.h"
#include "ui/icons.h"

namespace kairon {

namespace {

QColor blend(const QColor& a, const QColor& b, qreal t) {
  return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t), float(a.greenF() * (1 - t) + b.greenF() * t),
                          float(a.blueF() * (1 - t) + b.blueF() * t));
}

// A day button shows its caption "Montag 05.11.2012" on two lines.
QString dayButtonText(const QString& caption) {
  QString shown = caption;
  const qsizetype blank = shown.indexOf(QLatin1Char(' '));
  if (blank >= 0) shown[blank] = QLatin1Char('\n');
  return shown;
}

}  // namespace

void TEntryPanel::createDayStrip() {
  QWidget* p = this;
  lblDatum = new QLabel(QStringLiteral("Mo. 01.01.2012"), p);
  lblDatum->setObjectName(QStringLiteral("lblDatum"));
  QFont big = lblDatum->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  lblDatum->setFont(big);
  lblDatum->setAlignment(Qt::AlignCenter);
  lblDatum->setGeometry(0, 15, 209, 50);

  auto imageButton = [p](const QString& name, Img image, const QString& hint, const QRect& geometry) {
    auto* b = new QToolButton(p);
    b->setObjectName(name);
    b->setIcon(KaironIcon(image));
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setGeometry(geometry);
    return b;
  };
  // The arrows stand beside the strip, not a pixel over its first and last day.
  btnBack =
      imageButton(QStringLiteral("btnBack"), Img::Back, QStringLiteral("Eine Woche zurück"), QRect(214, 17, 42, 42));
  // The day buttons' font follows the window's.
  QFont dayFont = window()->font();
  dayFont.setPointSizeF(dayFont.pointSizeF() * 0.9);
  for (int i = 0; i < 7; ++i) {
    const int tag = i + 2;
    auto* panel = new QFrame(p);
    panel->setObjectName(QStringLiteral("pnl%1").arg(tag));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    panel->setGeometry(256 + 90 * i, 17, 90, 41);
    auto* b = new QPushButton(QStringLiteral("Montag\n12.12.2012"), panel);
    b->setObjectName(QStringLiteral("btn%1").arg(tag));
    b->setProperty("Tag", tag);
    b->setFont(dayFont);
    b->setAccessibleName(QStringLiteral("Montag 12.12.2012"));
    b->setGeometry(6, 3, 78, 35);
    pnlDays[i] = panel;
    btnDays[i] = b;
  }
  btnForward =
      imageButton(QStringLiteral("btnForward"), Img::Forward, QStringLiteral("Eine Woche vor"), QRect(886, 17, 42, 42));
  btnDatepicker = imageButton(QStringLiteral("btnDatepicker"), Img::Calendar, QStringLiteral("Kalender zeigen"),
                              QRect(933, 17, 42, 41));
}

void TEntryPanel::createWeekLabel() {
  lblWoche = new QLabel(this);
  lblWoche->setObjectName(QStringLiteral("lblWoche"));
  lblWoche->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const int left = checkShowAll->geometry().right() + 7;
  const int right = pnlDays[6]->geometry().right();
  lblWoche->setGeometry(left, checkShowAll->y(), right - left + 1, checkShowAll->height());
}

void TEntryPanel::createCalendar() {
  calSelect = new QCalendarWidget(this);
  calSelect->setObjectName(QStringLiteral("calSelect"));
  calSelect->setAccessibleName(QStringLiteral("Kalender"));
  calSelect->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
  calSelect->setFirstDayOfWeek(Qt::Monday);
  calSelect->setGridVisible(false);
  calSelect->setLocale(QLocale(QLocale::German, QLocale::Germany));
  calSelect->setAutoFillBackground(true);
  const QSize calSize = calSelect->sizeHint().expandedTo(QSize(198, 160));
  calSelect->setGeometry(kClientWidth - 5 - calSize.width(), 65, calSize.width(), calSize.height());
  calSelect->hide();
  // The focus moving on to another control of the window closes it; a message
  // box, another window or the calendar's own month menu does not.
  calendarFocus_ = connect(qApp, &QApplication::focusChanged, calSelect, [this](QWidget* old, QWidget* now) {
    if (calSelect->isVisible() && isCalendarPart(old) && now && !isCalendarPart(now) && now->window() == window())
      hideCalendar();
  });
}

void TEntryPanel::setDateLabel(const QString& text) {
  lblDatum->setText(text);
}

void TEntryPanel::setDayButton(int tag, const QString& caption, bool selected) {
  if (tag < 2 || tag > 8) return;
  const int i = tag - 2;
  btnDays[i]->setText(dayButtonText(caption));
  btnDays[i]->setAccessibleName(caption);
  btnDays[i]->setProperty("caption", caption);
  QPalette pal = pnlDays[i]->palette();
  // The other days: the window's background tinted with its highlight.
  const QPalette base = window()->palette();
  pal.setColor(QPalette::Window, selected ? QColor(Qt::white)
                                          : blend(base.color(QPalette::Window), base.color(QPalette::Highlight), 0.22));
  pnlDays[i]->setPalette(pal);
}

void TEntryPanel::setWeekTotal(const QString& text) {
  lblWoche->setText(text);
}

void TEntryPanel::setDayToolTip(int tag, const QString& text) {
  if (tag < 2 || tag > 8) return;
  btnDays[tag - 2]->setToolTip(text);
  btnDays[tag - 2]->setAccessibleDescription(text);
}

bool TEntryPanel::isCalendarPart(const QWidget* w) const {
  return w && (w == calSelect || calSelect->isAncestorOf(w));
}

void TEntryPanel::showCalendar(const QDate& date) {
  calSelect->setSelectedDate(date);
  QWidget* focused = QApplication::focusWidget();
  if (!isCalendarPart(focused)) focusBeforeCalendar_ = focused;
  calSelect->show();
  calSelect->raise();
  calSelect->setFocus(Qt::OtherFocusReason);
}

void TEntryPanel::hideCalendar() {
  const QPointer<QWidget> back = std::exchange(focusBeforeCalendar_, nullptr);
  // The focus goes back first, so that hiding the calendar does not hand it on
  // along the tab order.
  if (isCalendarPart(QApplication::focusWidget()) && back && back->isVisible() && back->isEnabled())
    back->setFocus(Qt::OtherFocusReason);
  calSelect->hide();
}

QDate TEntryPanel::calendarDate() const {
  return calSelect->selectedDate();
}

}  // namespace kairon
