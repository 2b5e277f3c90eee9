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
  // Panels 2 and 3 widened to what their texts need in this font.
  const QFontMetrics fm = panels[2]->fontMetrics();
  const int margins = 3 + 3 + 8;
  panels[2]->setFixedWidth(qMax(
      widths[2], fm.horizontalAdvance(QStringLiteral("Summe: 0000,00 Std. (abrechenbar: 0000,00 Std.)")) + margins));
  panels[3]->setFixedWidth(qMax(widths[3], fm.horizontalAdvance(QStringLiteral("000:00:00")) + margins));
  panels[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  openUploadPanel = new QLabel(this);
  openUploadPanel->setObjectName(QStringLiteral("stBarOpenUpload"));
  openUploadPanel->setContentsMargins(3, 0, 3, 0);
  QFont bold = openUploadPanel->font();
  bold.setBold(true);
  openUploadPanel->setFont(bold);
  openUploadPanel->hide();
  addWidget(openUploadPanel);
  notePanel = new QLabel(this);
  notePanel->setObjectName(QStringLiteral("stBarNote"));
  notePanel->setContentsMargins(3, 0, 3, 0);
  // A long note is cut at the window's edge rather than widening the window;
  // the tooltip holds every note whole.
  notePanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  notePanel->hide();
  addWidget(notePanel, 1);
}

void TMainStatusBar::setOpenUpload(const QString& text) {
  openUploadPanel->setText(text);
  openUploadPanel->setVisible(!text.isEmpty());
}

void TMainStatusBar::setNote(const QString& text) {
  // Notes of one run add up, so a later one (the dictionary, the daily copy)
  // never hides an earlier one (a damaged setting); each is shown once.
  if (text.isEmpty() || notes_.contains(text)) return;
  notes_ << text;
  showNotes();
}

void TMainStatusBar::removeNote(const QString& text) {
  if (notes_.removeAll(text) > 0) showNotes();
}

void TMainStatusBar::showNotes() {
  notePanel->setText(notes_.join(QStringLiteral("  ·  ")));
  notePanel->setToolTip(notes_.join(QLatin1Char('\n')));
  notePanel->setVisible(!notes_.isEmpty());
}

void TMainStatusBar::setCount(const QString& text) {
  panels[1]->setText(text);
}

void TMainStatusBar::setTotals(const QString& text) {
  panels[2]->setText(text);
}

void TMainStatusBar::setStopwatch(const QString& text) {
  panels[3]->setText(text);
}

}  // namespace kairon
