// The start-up step of the real window (offscreen) over a full database.
#include <QApplication>

#include "app/startup.h"
#include "bench/bench.h"
#include "bench/benchutil.h"
#include "common/global.h"
#include "tests/support/scriptedprompter.h"
#include "ui/frmMain.h"
#include "ui/spellhighlighter.h"
#include "workspace/spellcheck.h"
#include "workspace/workspace.h"

namespace kairon::bench {

void BenchStartup() {
  constexpr int kEntries = 100000;
  BenchDatabase db;
  db.fillMasterData(10000, 100000);
  db.fillEntries(kEntries, 10000, 100000, 3 * 365);
  db.dm->scriptAction(QStringLiteral("UPDATE tblConfig SET fieldvalue = '%1' WHERE id = 101")
                          .arg(EncodeDecimalText(QStringLiteral("bench-token"))));
  const QString path = db.path;
  db.dm->Close();
  // To the ready window; with the dictionary, until its checker underlines
  // the description too (it loads beside the window).
  const QString german = SpellChecker::GermanDictionary();
  if (german.isEmpty()) qFatal("no German dictionary (scripts/setup.sh installs hunspell-de-de)");
  auto startUp = [&path](const QString& dictionary, bool untilDictionaryInUse) {
    TDataModuleMain dm;
    test::ScriptedPrompter prompter;
    TformTMSTB window(dm, &prompter);
    window.setSpellDictionary(dictionary);
    window.timer1().stop();
    const double ms = TimeMs([&] {
      if (!window.FormCreate(path)) qFatal("database did not open");
      window.timer1().stop();
      window.show();
      window.startup().Timer1Timer();
      QApplication::processEvents();
      if (untilDictionaryInUse) {
        window.spellSupport()->waitLoaded();
        QApplication::processEvents();
        if (!window.spellSupport()->checker()) qFatal("the dictionary was not taken into use");
      }
    });
    window.spellSupport()->waitLoaded();
    if (window.startup().state() != Startup::State::Ready || !prompter.shown.isEmpty())
      qFatal("start-up did not complete");
    return ms;
  };
  std::vector<double> ready, without, with;
  for (int run = 0; run < 5; ++run) {
    ready.push_back(startUp(german, false));
    without.push_back(startUp(QString(), false));
    with.push_back(startUp(german, true));
  }
  const QString data = QStringLiteral("%1 entries, full master data").arg(kEntries);
  // The dictionary loads beside the window, which does not wait for it.
  Report("start-up: to the ready window", data, Median(ready), "ms", 400);
  // Until the description is checked, against a start without a dictionary.
  Report("start-up: growth with the dictionary in use", data, Median(with) - Median(without), "ms", 100);
}

}  // namespace kairon::bench
