#pragma once

#include <QObject>

class QComboBox;
class QCompleter;

namespace kairon {

class ChooserFilterModel;

// Typing into an editable chooser opens a pop-up under it with the chooser's
// entries whose text contains the typed text anywhere, ignoring case and
// accents, in the chooser's own order. Picking one (Enter, click, arrow keys)
// goes through the chooser itself: its position is set and its activated
// signal sent, as when the entry is chosen from the drop-down.
class ChooserSearch : public QObject {
  Q_OBJECT
 public:
  // Installs the search on the chooser, which owns it. The chooser's model
  // must be set and stay the same.
  explicit ChooserSearch(QComboBox* chooser);

  QCompleter* completer() const { return completer_; }
  ChooserFilterModel* filter() const { return filter_; }

 private:
  ChooserFilterModel* filter_ = nullptr;
  QCompleter* completer_ = nullptr;
};

}  // namespace kairon
