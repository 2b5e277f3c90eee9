// The case-file chooser's search: one keystroke in "Akte:" over 5,000 case files.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>

#include "bench/bench.h"
#include "bench/benchutil.h"
#include "tests/support/scriptedprompter.h"
#include "ui/frmMain.h"
#include "workspace/workspace.h"

namespace kairon::bench {

namespace {

// Types `before` into the chooser unmeasured, then measures the keystroke of
// `key` until the pop-up shows the new search (events processed).
double KeystrokeMs(QComboBox* c, const QString& before, QChar key, int expectOffered,
                   const std::function<void()>& prepare = {}) {
  std::vector<double> times;
  for (int run = 0; run < 22; ++run) {
    if (prepare) prepare();
    // Emptied as a user does it, so that the search starts from nothing.
    c->lineEdit()->selectAll();
    QTest::keyClick(c->lineEdit(), Qt::Key_Backspace);
    c->completer()->popup()->hide();
    QTest::keyClicks(c->lineEdit(), before);
    QApplication::processEvents();
    const double ms = TimeMs([&] {
      QTest::keyClick(c->lineEdit(), key.toLatin1());
      QApplication::processEvents();
    });
    if (run > 0) times.push_back(ms);  // the first run warms up
  }
  const int offered = c->completer()->completionModel()->rowCount();
  if (offered != expectOffered) qFatal("the search offered %d entries, not %d", offered, expectOffered);
  if (!c->completer()->popup()->isVisible()) qFatal("the pop-up is not shown");
  return Median(times);
}

}  // namespace

void BenchChooserSearch() {
  constexpr int kFilesOfProject = 5000;
  BenchDatabase db;
  // Project 1 holds 5,000 of the 100,000 files ("A-n - Akte n gegen Meier").
  db.fillMasterData(20, kFilesOfProject * 20);
  test::ScriptedPrompter prompter;
  TformTMSTB window(*db.dm, &prompter);
  window.timer1().stop();
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) qFatal("window not shown");
  TimeWorkspace& ws = window.workspace();
  ws.LoadProjects();
  window.setChooserIndex(FormField::cboxProject, ws.IndexOfProjectID(QStringLiteral("1")));
  ws.cboxProjectChange();
  if (ws.clboxFiles.count() != kFilesOfProject) qFatal("listed %d files", ws.clboxFiles.count());
  QComboBox* c = window.cboxFile;
  c->setFocus();
  window.activateWindow();
  QApplication::processEvents();

  // The first letter offers every file ("gegen Meier" is in every name).
  const double all = KeystrokeMs(c, QString(), QLatin1Char('m'), kFilesOfProject);
  Report("chooser search: first keystroke, all offered", QStringLiteral("%1 case files").arg(kFilesOfProject), all,
         "ms", 20);
  // The first keystroke after the project was chosen again: the search folds
  // the 5,000 fresh names first.
  const double fresh = KeystrokeMs(c, QString(), QLatin1Char('m'), kFilesOfProject, [&] { ws.cboxProjectChange(); });
  Report("chooser search: first keystroke, fresh list", QStringLiteral("%1 case files").arg(kFilesOfProject), fresh,
         "ms", 20);
  // A narrowing keystroke: "akte 12" to "akte 121".
  int expected = 0;
  for (int i = 0; i < ws.clboxFiles.count(); ++i)
    if (ws.clboxFiles.displayText(i).contains(QStringLiteral("akte 121"), Qt::CaseInsensitive)) ++expected;
  const double narrow = KeystrokeMs(c, QStringLiteral("akte 12"), QLatin1Char('1'), expected);
  Report("chooser search: narrowing keystroke", QStringLiteral("%1 case files").arg(kFilesOfProject), narrow, "ms", 20);
}

}  // namespace kairon::bench
