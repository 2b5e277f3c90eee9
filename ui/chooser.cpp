#include "ui/chooser.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <utility>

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
    longestEntry_ = measureLongestEntry();
  }
  // The entry's text with the margins of an item, the list's frame and its scroll bar.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 8 +
                      2 * view()->frameWidth() + view()->verticalScrollBar()->sizeHint().width();
  int width = qMax(this->width(), longestEntry_ + margins);
  if (const QScreen* s = screen()) width = qMin(width, s->availableGeometry().width());
  return width;
}

int TChooser::charWidth(const QFontMetrics& fm, QChar c) {
  const char16_t code = c.unicode();
  if (code < 0x800) {
    if (charWidths_.isEmpty()) charWidths_.fill(-1, 0x800);
    int& w = charWidths_[code];
    if (w < 0) w = fm.horizontalAdvance(c);
    return w;
  }
  const auto it = otherCharWidths_.constFind(code);
  if (it != otherCharWidths_.constEnd()) return it.value();
  return otherCharWidths_.insert(code, fm.horizontalAdvance(c)).value();
}

int TChooser::measureLongestEntry() {
  // Measuring every text as drawn takes long for thousands of case files. The
  // sum of its characters' widths comes close to a text's width; the few
  // widest by that sum are then measured as drawn.
  constexpr int kMeasured = 16;
  const QFontMetrics fm = view()->fontMetrics();
  QAbstractItemModel* m = model();
  const int rows = m->rowCount(rootModelIndex());
  QVector<std::pair<int, QString>> widest;  // estimated width, text; widest first
  widest.reserve(kMeasured + 1);
  for (int row = 0; row < rows; ++row) {
    const QString text = m->index(row, modelColumn(), rootModelIndex()).data().toString();
    int estimate = 0;
    for (QChar c : text) estimate += charWidth(fm, c);
    if (widest.size() == kMeasured && estimate <= widest.last().first) continue;
    auto at = widest.begin();
    while (at != widest.end() && at->first >= estimate) ++at;
    widest.insert(at, {estimate, text});
    if (widest.size() > kMeasured) widest.removeLast();
  }
  int longest = 0;
  for (const auto& [estimate, text] : widest) longest = qMax(longest, fm.horizontalAdvance(text));
  return longest;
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
