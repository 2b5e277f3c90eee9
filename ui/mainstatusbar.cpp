#include "ui/mainstatusbar.h"

#include <QLabel>

namespace kairon {

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("stBarStandard"));
  setSizeGripEnabled(true);
  const std::array<int, 4> widths{80, 100, 130, 50};
  const std::array<QString, 4> texts{QStringLiteral("Kairon"), QStringLiteral("0 Einträge"), QString(), QString()};
  for (int i = 0; i < 4; ++i) {
    auto* panel = new QLabel(texts[i], this);
    panel->setObjectName(QStringLiteral("stBarPanel%1").arg(i));
    panel->setFixedWidth(widths[i]);
    panel->setContentsMargins(3, 0, 3, 0);
    if (i == 1) panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addWidget(panel);
    panels[i] = panel;
  }
}

void TMainStatusBar::setCount(const QString& text) {
  panels[1]->setText(text);
}

}  // namespace kairon
