#pragma once

#include <QStatusBar>
#include <QStringList>
#include <array>

class QLabel;

namespace kairon {

// The status bar (stBarStandard): four panels, "Kairon", the number of listed
// entries, their totals and the stopwatch's elapsed time.
class TMainStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit TMainStatusBar(QWidget* parent);

  // The second panel: "1 Eintrag", "n Einträge".
  void setCount(const QString& text);
  // The third panel: "Summe: 1,75 Std. (abrechenbar: 1,25 Std.)".
  void setTotals(const QString& text);
  // The fourth panel: the stopwatch's h:mm:ss while it runs, else empty.
  void setStopwatch(const QString& text);

  // After the four: an upload whose outcome is open, and the notes about
  // problems that need no box (each once, all kept for the run); each hidden
  // while empty.
  void setOpenUpload(const QString& text);
  void setNote(const QString& text);
  void removeNote(const QString& text);
  const QStringList& notes() const { return notes_; }

  std::array<QLabel*, 4> panels{};
  QLabel* openUploadPanel = nullptr;
  QLabel* notePanel = nullptr;

 private:
  void showNotes();
  QStringList notes_;
};

}  // namespace kairon
