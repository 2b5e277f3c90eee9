#pragma once

#include <QComboBox>
#include <QHash>
#include <QVector>

namespace kairon {

// The editable drop-down of a pick list ("Mandat/Mandant:", "Akte:", …).
// Long entries stay readable: the drop-down and the search pop-up are as wide
// as the longest entry (never narrower than the chooser, never wider than the
// screen), and the chosen entry's full text is the chooser's tooltip.
class TChooser : public QComboBox {
  Q_OBJECT
 public:
  explicit TChooser(QWidget* parent);

  void showPopup() override;
  // The width of the pop-ups for the entries now in the list.
  int popupWidth();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Moves a pop-up that reaches beyond the screen's right edge to the left.
  void keepOnScreen(QWidget* popup);
  // Sets the search pop-up's width before it shows the typed search.
  void fitSearchPopup();
  void chosenChanged();
  void entriesChanged() { longestEntry_ = -1; }

  // Measures the width of the longest entry's text.
  int measureLongestEntry();
  int charWidth(const QFontMetrics& fm, QChar c);

  // Width of the longest entry's text, -1 until measured for the entries now in the list.
  int longestEntry_ = -1;
  // Widths of single characters in the list's font: the first 2048 by code, the others by hash.
  QVector<int> charWidths_;
  QHash<char16_t, int> otherCharWidths_;
};

}  // namespace kairon
