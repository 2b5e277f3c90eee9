// Saves a picture of the main window with a few entries of today:
// a complete one, one without working time (light red) and a locked one.
// Other pictures: the list with a row's tooltip ("tooltip"), the window at its
// smallest size ("minimum"), the case-file drop-down with the demo server's
// long names ("files"), the chooser's search ("search"), an open upload
// ("open"), a ribbon page (its number), the dialogs (--dialogs FOLDER), the
// report page with a month of entries and its PDF (--report FOLDER).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCompleter>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <cstdio>

#include "ui/application.h"
#include "ui/dlgAbout.h"
#include "ui/dlgLogin.h"
#include "ui/dlgSettings.h"
#include "report/reportpdf.h"
#include "ui/memo.h"
#include "ui/reportchart.h"
#include "ui/reportpage.h"
#include "ui/spellhighlighter.h"
#include "ui/tests/uifixture.h"

namespace {

// The window's picture with a pop-up (a window of its own) painted where it stands.
QPixmap withPopup(QWidget& window, QWidget* popup) {
  QPixmap picture = window.grab();
  QPainter p(&picture);
  p.drawPixmap(popup->mapToGlobal(QPoint()) - window.mapToGlobal(QPoint()), popup->grab());
  return picture;
}

bool save(const QPixmap& picture, const QString& out) {
  if (picture.save(out)) return true;
  std::fprintf(stderr, "kairon_screenshot: cannot write %s\n", qPrintable(out));
  return false;
}

// The demo server's projects and case files, all files under the first
// project, so that one drop-down holds every long name.
void fillDemoNames(kairon::test::WindowFixture& f) {
  f.db.exec(QStringLiteral(
      "INSERT INTO tblProject (id, projekt_name) VALUES (31, 'Müller & Söhne GmbH'), (32, 'O''Brien Consulting'), "
      "(33, 'Bäckerei Schäfer'), (34, 'Stadtwerke Köln AöR')"));
  f.db.exec(QStringLiteral(
      "INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES "
      "(101, 31, '2024/0001', 'Müller ./. Schmidt – Kaufvertrag'), (102, 31, '2024/0002', 'Müller & Söhne – "
      "Arbeitsrecht'), (201, 31, '2024/0010', 'O''Brien – Markenanmeldung'), (301, 31, '2024/0020', 'Schäfer – "
      "Mietstreit Gärtnerstraße'), (401, 31, '2024/0030', 'Stadtwerke – Vergabe Straßenbeleuchtung')"));
}

// A new entry for "Müller & Söhne GmbH" with the drop-down of "Akte:" open.
int saveCaseFiles(const QString& out) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  kairon::test::WindowFixture f;
  fillDemoNames(f);
  if (!f.start()) {
    std::fprintf(stderr, "kairon_screenshot: the window did not start\n");
    return 1;
  }
  kairon::TformTMSTB& w = f.window;
  QTest::mouseClick(w.btnNew, Qt::LeftButton);
  QTest::keyClicks(w.edtReal, QStringLiteral("1,5"));
  w.setChooserIndex(kairon::FormField::cboxProject, w.cboxProject->findText(QStringLiteral("Müller & Söhne GmbH")));
  w.workspace().cboxProjectChange();
  w.cboxFile->setFocus();
  QTest::keyClick(w.cboxFile, Qt::Key_F4);
  QTest::qWait(150);
  QWidget* popup = w.cboxFile->view()->window();
  if (!popup->isVisible()) {
    std::fprintf(stderr, "kairon_screenshot: the drop-down is not open\n");
    return 1;
  }
  return save(withPopup(w, popup), out) ? 0 : 1;
}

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

// The settings dialog with a 6-minute unit, the entry panel with a misspelt
// word underlined in "Tätigkeit:" and the billing rule beside "Abrechenbare
// Zeit:", and the word's context menu open.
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
  if (!f.window.pnlTop->grab().save(QDir(dir).filePath(QStringLiteral("spelling.png")))) return 1;
  // The misspelt word's context menu, open over the window (spelling-menu.png).
  bool saved = false;
  QTimer::singleShot(300, [&] {
    QWidget* menu = QApplication::activePopupWidget();
    if (!menu) return;
    saved = save(withPopup(f.window, menu), QDir(dir).filePath(QStringLiteral("spelling-menu.png")));
    menu->close();
  });
  QTextCursor atWord(f.window.memoActivity->document());
  atWord.setPosition(4);
  const QPoint at = f.window.memoActivity->cursorRect(atWord).center();
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, f.window.memoActivity->viewport()->mapToGlobal(at));
  QApplication::sendEvent(f.window.memoActivity, &menuEvent);
  if (!saved) std::fprintf(stderr, "kairon_screenshot: the spelling menu did not open\n");
  return saved ? 0 : 1;
}

// November 2026 as a lawyer records it: two to five entries on each workday
// for the demo server's clients, a Saturday of work, a week of holiday, the
// first weeks sent, a locked entry, one without a choice. The report page
// (report.png), the same in the smallest window (report-minimum.png) and its
// PDF (report.pdf).
int saveReport(const QString& dir) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  kairon::test::WindowFixture f;
  fillDemoNames(f);
  f.db.exec(QStringLiteral("UPDATE tblFiles SET project_id = 32 WHERE id = 201"));
  f.db.exec(QStringLiteral("UPDATE tblFiles SET project_id = 33 WHERE id = 301"));
  f.db.exec(QStringLiteral("UPDATE tblFiles SET project_id = 34 WHERE id = 401"));
  struct Work {
    qint64 project, file;
    const char* text;
  };
  const Work kinds[] = {{31, 101, "Kaufvertrag geprüft"},  {31, 102, "Kündigungsschutzklage entworfen"},
                        {32, 201, "Markenrecherche"},       {33, 301, "Mietstreit: Schriftsatz"},
                        {34, 401, "Vergabeunterlagen"},     {1, 10, "Besprechung mit Mandant"},
                        {1, 11, "Mietrecht: Gutachten"},    {2, 20, "Vertragsentwurf"}};
  const int minutes[] = {30, 45, 60, 90, 120, 150, 180, 240};
  unsigned seed = 7;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (QDate d(2026, 11, 1); d.month() == 11; d = d.addDays(1)) {
    const bool holiday = d >= QDate(2026, 11, 16) && d <= QDate(2026, 11, 20);
    if (holiday || d.dayOfWeek() == 7 || (d.dayOfWeek() == 6 && d.day() != 7)) continue;
    const int count = d.dayOfWeek() == 6 ? 1 : 2 + int(next(4));
    for (int i = 0; i < count; ++i) {
      const Work& w = kinds[next(8)];
      const int real = minutes[next(8)];
      // Most of it billable, some cut by a quarter hour, some not at all.
      const unsigned cut = next(6);
      const int billable = cut == 0 ? 0 : (cut == 1 && real > 30 ? real - 15 : real);
      const int sent = d.day() <= 13 ? 1 : 0;
      const qint64 id =
          f.db.insertEntry(w.project, w.file, 5, 7, QString::fromUtf8(w.text), real, d.toString(Qt::ISODate), 0, sent);
      f.db.exec(QStringLiteral("UPDATE tblTimeEntries SET invoice_time = %1 WHERE id = %2").arg(billable).arg(id));
    }
  }
  f.db.insertEntry(1, 10, 5, 7, QStringLiteral("Telefonat"), 20, QStringLiteral("2026-11-24"), 1);
  f.db.insertEntry(-1, -1, -1, -1, QStringLiteral("Fortbildung"), 120, QStringLiteral("2026-11-27"));
  if (!f.start()) return 1;
  kairon::TformTMSTB& w = f.window;
  w.workspace().GoToDay(QDate(2026, 11, 24));
  w.showRibbonPage(w.reportPage()->ribbonPageIndex());
  QTest::qWait(200);
  if (!save(w.grab(), QDir(dir).filePath(QStringLiteral("report.png")))) return 1;
  // The same page in the smallest window.
  const QSize shown = w.size();
  w.resize(w.minimumSize());
  QTest::qWait(200);
  if (!save(w.grab(), QDir(dir).filePath(QStringLiteral("report-minimum.png")))) return 1;
  w.resize(shown);
  QTest::qWait(100);
  kairon::TReportPage& page = *w.reportPage();
  const QString reason = kairon::WriteReportPdf(
      QDir(dir).filePath(QStringLiteral("report.pdf")), page.report(), QDate(2026, 12, 1),
      [&page](QPainter& painter, const QRectF& target) {
        kairon::PaintReportChart(page.report().chart, page.period().caption(), painter, target);
      });
  if (!reason.isEmpty()) std::fprintf(stderr, "kairon_screenshot: %s\n", qPrintable(reason));
  return reason.isEmpty() ? 0 : 1;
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
  return save(withPopup(w, popup), out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt's own texts in German, as the program shows them.
  kairon::PrepareApplication(app);
  if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--dialogs"))
    return saveDialogs(QString::fromLocal8Bit(argv[2]));
  if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--billing"))
    return saveBilling(QString::fromLocal8Bit(argv[2]));
  if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--report"))
    return saveReport(QString::fromLocal8Bit(argv[2]));
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: kairon_screenshot OUTPUT.png [RIBBON-PAGE | search | files | tooltip | minimum | open]\n");
    return 2;
  }
  const QString mode = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
  if (mode == QLatin1String("search")) return saveChooserSearch(QString::fromLocal8Bit(argv[1]));
  if (mode == QLatin1String("files")) return saveCaseFiles(QString::fromLocal8Bit(argv[1]));
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  kairon::test::WindowFixture f;
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
  const qint64 first = f.db.insertEntry(1, 10, 5, 7, QStringLiteral("Besprechung mit Mandant"), 90, today);
  f.db.insertEntry(2, 20, 5, 7, QStringLiteral("Vertragsentwurf"), 0, today);
  f.db.insertEntry(1, 11, 5, 7, QStringLiteral("Schriftsatz"), 45, today, 1);
  const qint64 unchosen = f.db.insertEntry(-1, -1, -1, -1, QString(), 20, today);
  // "open": the first entry went out in an upload whose outcome stayed open.
  const bool open = mode == QLatin1String("open");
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
  bool isPage = false;
  const int page = mode.toInt(&isPage);
  if (isPage) f.window.showRibbonPage(page);
  const QString out = QString::fromLocal8Bit(argv[1]);
  if (mode == QLatin1String("minimum")) {
    f.window.resize(1, 1);
    QTest::qWait(100);
    std::printf("minimum size: %d x %d\n", f.window.width(), f.window.height());
    return save(f.window.grab(), out) ? 0 : 1;
  }
  QTest::qWait(100);
  if (mode == QLatin1String("tooltip")) {
    // The mouse resting on the row of the entry without any choice.
    QTableView* list = f.window.lvTimeEntries;
    int row = 0;
    while (row < list->model()->rowCount() && f.window.workspace().lvTimeEntries.id(row) != unchosen) ++row;
    const QRect cell = list->visualRect(list->model()->index(row, 3));
    const QPoint at = cell.center() + QPoint(0, cell.height() / 2 - 2);
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &help);
    QTest::qWait(100);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->inherits("QTipLabel") && top->isVisible()) return save(withPopup(f.window, top), out) ? 0 : 1;
    std::fprintf(stderr, "kairon_screenshot: no tooltip shown\n");
    return 1;
  }
  return save(f.window.grab(), out) ? 0 : 1;
}
