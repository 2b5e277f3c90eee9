#include "ui/chooser.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include "ui/fieldtooltip.h"

namespace kairon {

TChooser::TChooser(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  connect(this, &QComboBox::currentIndexChanged, this, &TChooser::chosenChanged);
  connect(this, &QComboBox::editTextChanged, this, &TChooser::chosenChanged);
  // The search shows its pop-up after the typed text has been handed on.
  connect(lineEdit(), &QLineEdit::textEdited, this, &TChooser::fitSearchPopup);
}

void TChooser::chosenChanged() {
  // Only a text that names the chosen entry is a choice.
  const int index = currentIndex();
  const QString chosen = index >= 0 && itemText(index) == currentText() ? currentText() : QString();
  SetToolTipLine(this, ToolTipLine::Content, chosen);
}

int TChooser::popupWidth() {
  QAbstractItemModel* m = model();
  if (longestEntry_ < 0) {
    connect(m, &QAbstractItemModel::modelReset, this, &TChooser::entriesChanged, Qt::UniqueConnection);
    connect(m, &QAbstractItemModel::rowsInserted, this, &TChooser::entriesChanged, Qt::UniqueConnection);
    connect(m, &QAbstractItemModel::rowsRemoved, this, &TChooser::entriesChanged, Qt::UniqueConnection);
    connect(m, &QAbstractItemModel::dataChanged, this, &TChooser::entriesChanged, Qt::UniqueConnection);
    const QFontMetrics fm = view()->fontMetrics();
    int longest = 0;
    const int rows = m->rowCount(rootModelIndex());
    for (int row = 0; row < rows; ++row)
      longest = qMax(longest, fm.horizontalAdvance(m->index(row, modelColumn(), rootModelIndex()).data().toString()));
    longestEntry_ = longest;
  }
  // The entry's text with the margins of an item, the list's frame and its scroll bar.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 8 +
                      2 * view()->frameWidth() + view()->verticalScrollBar()->sizeHint().width();
  int width = qMax(this->width(), longestEntry_ + margins);
  if (const QScreen* s = screen()) width = qMin(width, s->availableGeometry().width());
  return width;
}

void TChooser::showPopup() {
  view()->setMinimumWidth(popupWidth());
  QComboBox::showPopup();
  // The list's frame comes on top of the list's width: what is more than the
  // screen comes off the list.
  QWidget* container = view()->window();
  const QScreen* s = screen();
  if (!s || !container->isVisible()) return;
  const int excess = container->width() - s->availableGeometry().width();
  if (excess > 0) {
    view()->setMinimumWidth(view()->minimumWidth() - excess);
    if (container->layout()) container->layout()->activate();
    container->resize(s->availableGeometry().width(), container->height());
  }
  keepOnScreen(container);
}

void TChooser::fitSearchPopup() {
  QCompleter* c = completer();
  if (!c) return;
  QWidget* popup = c->popup();
  popup->setMinimumWidth(popupWidth());
  popup->installEventFilter(this);  // once: Qt does not install a filter twice
}

bool TChooser::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (completer() && watched == completer()->popup() &&
      (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize))
    keepOnScreen(completer()->popup());
  return QComboBox::eventFilter(watched, event);
}

void TChooser::keepOnScreen(QWidget* popup) {
  const QScreen* s = screen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  const QRect at = popup->geometry();
  if (at.right() > area.right()) popup->move(qMax(area.left(), area.right() + 1 - at.width()), at.y());
}

}  // namespace kairon
