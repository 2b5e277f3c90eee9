// Saves a picture of the main window with a few entries of today:
// a complete one, one without working time (light red) and a locked one.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cstdio>

#include "ui/dlgAbout.h"
#include "ui/dlgLogin.h"
#include "ui/dlgSettings.h"
#include "ui/memo.h"
#include "ui/spellhighlighter.h"
#include "ui/tests/uifixture.h"

namespace {

// The login dialog (as on a repeated attempt) and the About dialog, into a folder.
int saveDialogs(const QString& dir) {
  kairon::TDialogLogin login;
  login.setErrorText(QStringLiteral("Authentifizierung fehlgeschlagen!"));
  login.setUserName(QStringLiteral("mmeier"));
  login.show();
  QTest::keyClicks(login.edtPassword, QStringLiteral("geheim"));
  QTest::qWait(50);
  kairon::TDialogAbout about;
  about.show();
  QTest::qWait(50);
  const bool ok = login.grab().save(QDir(dir).filePath(QStringLiteral("login.png"))) &&
                  about.grab().save(QDir(dir).filePath(QStringLiteral("about.png")));
  return ok ? 0 : 1;
}

// The settings dialog with a 6-minute unit, and the entry panel with a misspelt
// word underlined in "Tätigkeit:" and the billing rule beside "Abrechenbare Zeit:".
int saveBilling(const QString& dir) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  kairon::TDialogSettings settings(kairon::BillingRule{6, kairon::BillingRule::Rounding::Up, true});
  settings.show();
  QTest::qWait(50);
  if (!settings.grab().save(QDir(dir).filePath(QStringLiteral("settings.png")))) return 1;
  kairon::test::WindowFixture f;
  kairon::BillingRule{6, kairon::BillingRule::Rounding::Up, false}.Write(f.db.dm());
  if (!f.start()) return 1;
  f.window.spellSupport()->waitLoaded();
  QTest::qWait(50);
  QTest::mouseClick(f.window.btnNew, Qt::LeftButton);
  QTest::keyClicks(f.window.edtReal, QStringLiteral("7"));
  QTest::keyClick(f.window.edtReal, Qt::Key_Tab);
  f.window.memoActivity->setFocus();
  f.window.memoActivity->insertPlainText(QStringLiteral("Besprechnug mit Meier GmbH zur Kündigung, Akte A-12"));
  QTest::qWait(100);
  return f.window.pnlTop->grab().save(QDir(dir).filePath(QStringLiteral("spelling.png"))) ? 0 : 1;
}

// The case-file chooser "Akte:" of a project with a few more files, "kauf"
// typed into it and its search pop-up open; the pop-up, a window of its own,
// is painted onto the picture of the main window where it stands.
int saveChooserSearch(const QString& out) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  kairon::test::WindowFixture f;
  f.db.exec(QStringLiteral(
      "INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES (12, 1, 'A-13', 'Kaufvertrag Müller'), "
      "(13, 1, 'A-14', 'Verkauf Grundstück Straße'), (14, 1, 'B-2', 'Kündigung Mietvertrag'), "
      "(15, 1, 'B-3', 'Garage, Kauf auf Raten'), (16, 1, 'C-1', 'Erbschaft Schäfer')"));
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  f.db.insertEntry(1, 10, 5, 7, QStringLiteral("Besprechung mit Mandant"), 90, today);
  f.db.insertEntry(2, 20, 5, 7, QStringLiteral("Vertragsentwurf"), 45, today);
  if (!f.start()) {
    std::fprintf(stderr, "kairon_screenshot: the window did not start\n");
    return 1;
  }
  kairon::TformTMSTB& w = f.window;
  w.resize(1100, 768);
  w.showRibbonPage(1);
  QTest::qWait(50);
  QTest::mouseClick(w.btnNew, Qt::LeftButton);
  QTest::keyClicks(w.edtReal, QStringLiteral("1,5"));
  w.setChooserIndex(kairon::FormField::cboxProject, 1);  // Meier GmbH
  w.workspace().cboxProjectChange();
  w.cboxFile->setFocus();
  QTest::keyClicks(w.cboxFile->lineEdit(), QStringLiteral("kauf"));
  QTest::qWait(150);
  QWidget* popup = w.cboxFile->completer()->popup();
  if (!popup->isVisible()) {
    std::fprintf(stderr, "kairon_screenshot: the search pop-up is not open\n");
    return 1;
  }
  QPixmap picture = w.grab();
  {
    QPainter p(&picture);
    p.drawPixmap(popup->mapToGlobal(QPoint()) - w.mapToGlobal(QPoint()), popup->grab());
  }
  if (!picture.save(out)) {
    std::fprintf(stderr, "kairon_screenshot: cannot write %s\n", qPrintable(out));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--dialogs"))
    return saveDialogs(QString::fromLocal8Bit(argv[2]));
  if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--billing"))
    return saveBilling(QString::fromLocal8Bit(argv[2]));
  if (argc < 2) {
    std::fprintf(stderr, "usage: kairon_screenshot OUTPUT.png [RIBBON-PAGE | search]\n");
    return 2;
  }
  if (argc == 3 && QLatin1String(argv[2]) == QLatin1String("search"))
    return saveChooserSearch(QString::fromLocal8Bit(argv[1]));
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  kairon::test::WindowFixture f;
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  const qint64 first = f.db.insertEntry(1, 10, 5, 7, QStringLiteral("Besprechung mit Mandant"), 90, today);
  f.db.insertEntry(2, 20, 5, 7, QStringLiteral("Vertragsentwurf"), 0, today);
  f.db.insertEntry(1, 11, 5, 7, QStringLiteral("Schriftsatz"), 45, today, 1);
  f.db.insertEntry(-1, -1, -1, -1, QString(), 20, today);
  // "open": the first entry went out in an upload whose outcome stayed open.
  const bool open = argc == 3 && QLatin1String(argv[2]) == QLatin1String("open");
  if (open)
    f.db.exec(QStringLiteral("INSERT INTO tblConfig (fielddesc, fieldvalue, fieldtyp) VALUES ('uploadpending', "
                             "'2026-12-12T16:40:00Z;%1', 'string')")
                  .arg(first));
  if (!f.start()) {
    std::fprintf(stderr, "kairon_screenshot: the window did not start\n");
    return 1;
  }
  // Show the first entry in the form.
  f.window.lvTimeEntries->selectRow(3);
  f.window.workspace().lvTimeEntriesClick();
  f.window.lvTimeEntries->setFocus();
  if (argc > 2 && !open) f.window.showRibbonPage(QString::fromLocal8Bit(argv[2]).toInt());
  QTest::qWait(100);
  // Wide enough for all eight columns.
  f.window.resize(1100, 768);
  QTest::qWait(50);
  const QString out = QString::fromLocal8Bit(argv[1]);
  if (!f.window.grab().save(out)) {
    std::fprintf(stderr, "kairon_screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
