// The main window's part of three aids to faster entry: copying an entry from
// the list, searching the choosers by any part of a name, and exporting the
// list for a spreadsheet.
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QToolButton>

#include "ui/choosersearch.h"
#include "ui/frmMain.h"
#include "ui/ribbon.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

// The picture of "Exportieren": a sheet with a grid and an arrow leaving it,
// drawn on a 32 x 32 grid like the other pictures.
void DrawExport(QPainter& p) {
  const QColor outline(60, 60, 70);
  p.setPen(QPen(outline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(252, 252, 250));
  p.drawRect(QRectF(3, 4, 20, 24));
  p.setPen(QPen(QColor(46, 160, 67), 1.2));
  for (qreal y = 10; y <= 24; y += 4.5) p.drawLine(QPointF(5, y), QPointF(21, y));
  p.drawLine(QPointF(11, 6), QPointF(11, 26));
  QPainterPath arrow;
  arrow.moveTo(16, 14);
  arrow.lineTo(24, 14);
  arrow.lineTo(24, 9);
  arrow.lineTo(31, 17);
  arrow.lineTo(24, 25);
  arrow.lineTo(24, 20);
  arrow.lineTo(16, 20);
  arrow.closeSubpath();
  p.setPen(QPen(Qt::white, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor(35, 105, 190));
  p.drawPath(arrow);
}

QIcon ExportIcon() {
  QIcon icon;
  for (int size : {16, 28, 32, 56}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    DrawExport(p);
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace

void TformTMSTB::createFasterEntry() {
  // The list's context menu: "Zeiteintrag kopieren" after the two items there.
  EntryCopy = menuEntryAdditional->addAction(QStringLiteral("Zeiteintrag kopieren"));
  EntryCopy->setObjectName(QStringLiteral("EntryCopy"));
  // Shown in the menu; the window's shortcut below runs it.
  EntryCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  EntryCopy->setShortcutContext(Qt::WidgetShortcut);
  connect(EntryCopy, &QAction::triggered, this, &TformTMSTB::EntryCopyClick);

  // The choosers search by any part of their entries' texts.
  for (QComboBox* c : {cboxProject, cboxFile, cboxPracticeGroup, cboxActivity}) new ChooserSearch(c);

  // The ribbon: "Exportieren" after "Übertragen" in the group "Senden ...".
  export_ = std::make_unique<EntryExport>(*ws_);
  actExport = new QAction(QStringLiteral("Exportieren"), this);
  actExport->setObjectName(QStringLiteral("actExport"));
  actExport->setIcon(ExportIcon());
  connect(actExport, &QAction::triggered, this, &TformTMSTB::actExportExecute);
  QWidget* send = mBtnSend->parentWidget();
  mBtnExport =
      AdvToolBarPager1->addLargeButton(send, actExport->text(), actExport->icon(), QStringLiteral("mBtnExport"));
  mBtnExport->setToolTip(QStringLiteral("Die Zeiteinträge der Liste als CSV-Datei speichern (Strg+E)"));
  connect(mBtnExport, &QToolButton::clicked, this, [this] { runButton([this] { actExport->trigger(); }); });

  auto* copyKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
  copyKey->setObjectName(QStringLiteral("shortcutEntryCopy"));
  copyKey->setContext(Qt::WindowShortcut);
  connect(copyKey, &QShortcut::activated, this, [this] { runButton([this] { EntryCopyClick(); }); });
  auto* exportKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
  exportKey->setObjectName(QStringLiteral("shortcutExport"));
  exportKey->setContext(Qt::WindowShortcut);
  connect(exportKey, &QShortcut::activated, this, [this] {
    if (mBtnExport->isEnabled()) runButton([this] { actExport->trigger(); });
  });
}

void TformTMSTB::EntryCopyClick() {
  run([this] { ws_->EntryCopyClick(); });
}

void TformTMSTB::actExportExecute() {
  run([this] { export_->actExportExecute(); });
}

QString TformTMSTB::askExportPath(const QString& proposedPath) {
  QFileDialog dialog(this, QStringLiteral("Zeiteinträge exportieren"));
  dialog.setObjectName(QStringLiteral("dlgExport"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters({QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Alle Dateien (*)")});
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.setDirectory(QFileInfo(proposedPath).absolutePath());
  dialog.selectFile(QFileInfo(proposedPath).fileName());
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace kairon
