#pragma once

#include <QStatusBar>
#include <array>

class QLabel;

namespace kairon {

// The status bar (stBarStandard): four panels, "Kairon", the number of listed
// entries and two empty ones.
class TMainStatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit TMainStatusBar(QWidget* parent);

  // The second panel: "1 Eintrag", "n Einträge".
  void setCount(const QString& text);

  std::array<QLabel*, 4> panels{};
};

}  // namespace kairon
