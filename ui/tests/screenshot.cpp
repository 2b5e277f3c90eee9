// Saves a picture of the main window with a few entries of today:
// a complete one, one without working time (light red) and a locked one.
// Other pictures: the list with a row's tooltip ("tooltip"), the window at its
// smallest size ("minimum"), the case-file drop-down with the demo server's
// long names ("files"), the chooser's search ("search"), an open upload
// ("open"), a ribbon page (its number), the dialogs (--dialogs FOLDER), the
// report page with a month of entries and its PDF (--report FOLDER), the
// README's first run against the reference server (--tour FOLDER).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCompleter>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>

#include "ui/application.h"
#include "ui/dlgAbout.h"
#include "ui/dlgLogin.h"
#include "ui/dlgSettings.h"
#include "report/reportpdf.h"
#include "ui/memo.h"
#include "ui/reportchart.h"
#include "ui/reportpage.h"
#include "ui/spellhighlighter.h"
#include "tests/support/refserverprocess.h"
#include "ui/tests/uifixture.h"
#include "workspace/stopwatch.h"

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

// The window's message boxes and the login dialog of the tour, answered in
// order as they come up, each checked against the text it should carry; a box
// may be saved as a picture over the window first.
class BoxScript {
 public:
  explicit BoxScript(QWidget& window) : window_(window) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start();
  }

  // A message box whose text contains `text`, answered with `button`.
  void box(const QString& text, const QString& button = QStringLiteral("OK"), const QString& picture = QString()) {
    steps_.append(Step{text, button, picture, {}});
  }
  // The login dialog: user name and password typed in, then "Anmelden".
  void login(const QString& user, const QString& password, const QString& picture) {
    steps_.append(Step{QString(), QString(), picture, [user, password](QWidget* modal) {
                         auto* dialog = qobject_cast<kairon::TDialogLogin*>(modal);
                         if (!dialog) return false;
                         QTest::keyClicks(dialog->edtUser, user);
                         dialog->edtPassword->setFocus();
                         QTest::keyClicks(dialog->edtPassword, password);
                         return true;
                       }});
  }
  // Waits until every step ran; false after a box out of order or a timeout.
  bool finish(int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!steps_.isEmpty() && !failed_ && !deadline.hasExpired()) QTest::qWait(20);
    if (!steps_.isEmpty() && !failed_)
      std::fprintf(stderr, "kairon_screenshot: no box with \"%s\"\n", qPrintable(steps_.first().text));
    return steps_.isEmpty() && !failed_;
  }

 private:
  struct Step {
    QString text;
    QString button;
    QString picture;
    std::function<bool(QWidget*)> fill;
  };

  void poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (busy_ || !modal || modal == answered_) return;
    busy_ = true;
    answered_ = modal;
    // Until the box has been laid out and painted.
    if (QTest::qWaitForWindowExposed(modal)) {
      QTest::qWait(150);
      answer(modal);
    } else {
      fail(modal, QStringLiteral("a box that is never shown"));
    }
    busy_ = false;
  }

  void answer(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    const QString shown = box ? box->text() : modal->windowTitle();
    if (steps_.isEmpty() || failed_) {
      fail(modal, QStringLiteral("a box not in the tour: ") + shown);
      return;
    }
    const Step step = steps_.takeFirst();
    QAbstractButton* press = nullptr;
    if (step.fill) {
      auto* dialog = qobject_cast<kairon::TDialogLogin*>(modal);
      if (!dialog || !step.fill(modal)) return fail(modal, QStringLiteral("not the login dialog: ") + shown);
      QTest::qWait(100);
      press = dialog->btnLogin;
    } else {
      if (!box || !box->text().contains(step.text))
        return fail(modal, QStringLiteral("expected \"%1\", shown \"%2\"").arg(step.text, shown));
      for (QAbstractButton* b : box->buttons())
        if (b->text() == step.button) press = b;
      if (!press) return fail(modal, QStringLiteral("no button ") + step.button);
    }
    if (!step.picture.isEmpty() && !save(withPopup(window_, modal), step.picture)) failed_ = true;
    press->click();
  }

  void fail(QWidget* modal, const QString& why) {
    std::fprintf(stderr, "kairon_screenshot: %s\n", qPrintable(why));
    failed_ = true;
    steps_.clear();
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  }

  QWidget& window_;
  QTimer timer_;
  QList<Step> steps_;
  QPointer<QWidget> answered_;
  bool busy_ = false;
  bool failed_ = false;
};

// The README's first run, tour-1-login.png ... tour-9-stopwatch-stopped.png:
// the window with its own boxes and login dialog against the reference server
// on 127.0.0.1, in a new database. Sign-in, the download of the master data,
// an entry on Friday 11.12.2026 and its upload go through the window; the rest
// of that week is then put into the database as recorded and sent earlier, for
// the totals, the week and the stopwatch on Saturday.
int saveTour(const QString& dir) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  auto out = [&dir](const char* name) { return QDir(dir).filePath(QString::fromLatin1(name)); };
  QTemporaryDir serverDir;
  kairon::test::RefServerProcess server(QStringLiteral(KAIRON_REFSERVER),
                                        serverDir.filePath(QStringLiteral("kairon_refserver.db3")));
  if (server.url().isEmpty()) {
    std::fprintf(stderr, "kairon_screenshot: the reference server did not start\n");
    return 1;
  }
  kairon::test::TempDatabase db(server.url());
  kairon::TDataModuleMain dm;
  kairon::TformTMSTB w(dm);
  BoxScript boxes(w);

  // Sign in; a new database has no master data yet.
  boxes.login(QStringLiteral("demo"), QStringLiteral("demo"), out("tour-1-login.png"));
  boxes.box(QStringLiteral("Authentifizierung erfolgreich abgeschlossen"));
  boxes.box(QStringLiteral("Es konnten keine Mandate/Mandaten lokal gefunden werden!"));
  boxes.box(QStringLiteral("Es konnten keine Akten lokal gefunden werden!"));
  boxes.box(QStringLiteral("Es konnten keine Aktivitäten lokal gefunden werden!"));
  boxes.box(QStringLiteral("Es konnten keine PracticeGroups lokal gefunden werden!"));
  if (!w.FormCreate(db.path())) return 1;
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return 1;
  if (!boxes.finish()) return 1;
  QDeadlineTimer deadline(5000);
  while (w.startup().state() != kairon::Startup::State::Ready && !deadline.hasExpired()) QTest::qWait(10);
  if (w.startup().state() != kairon::Startup::State::Ready) {
    std::fprintf(stderr, "kairon_screenshot: the start-up did not finish\n");
    return 1;
  }
  w.activateWindow();
  if (!QTest::qWaitForWindowActive(&w)) std::fprintf(stderr, "kairon_screenshot: the window is not active\n");
  w.workspace().GoToDay(QDate(2026, 12, 11));

  // The four lists from the server.
  w.showRibbonPage(2);
  QTest::qWait(100);
  boxes.box(QStringLiteral("Mandat/Mandant wurden aktualisiert!"), QStringLiteral("OK"), out("tour-2-download.png"));
  QTest::mouseClick(w.mBtnGetProject, Qt::LeftButton);
  boxes.box(QStringLiteral("Akten wurden aktualisiert!"));
  QTest::mouseClick(w.mBtnGetFiles, Qt::LeftButton);
  boxes.box(QStringLiteral("PracticeGroups wurden aktualisiert!"));
  QTest::mouseClick(w.mBtnGetPraticeGroup, Qt::LeftButton);
  boxes.box(QStringLiteral("Aktivitäten wurden aktualisiert!"));
  QTest::mouseClick(w.mBtnGetActivity, Qt::LeftButton);
  if (!boxes.finish()) return 1;

  // A new entry on Friday: an hour and a half, typed as hours. "Neu" brings
  // the page "Zeiteinträge".
  QTest::mouseClick(w.btnNew, Qt::LeftButton);
  QTest::qWait(50);
  w.edtReal->setFocus();
  w.edtReal->selectAll();
  QTest::keyClicks(w.edtReal, QStringLiteral("1,5"));
  QTest::keyClick(w.edtReal, Qt::Key_Tab);
  auto choose = [&w](kairon::FormField field, QComboBox* chooser, const QString& text) {
    const int index = chooser->findText(text);
    if (index < 0) std::fprintf(stderr, "kairon_screenshot: no \"%s\" to choose\n", qPrintable(text));
    w.setChooserIndex(field, index);
    return index >= 0;
  };
  if (!choose(kairon::FormField::cboxProject, w.cboxProject, QStringLiteral("Müller & Söhne GmbH"))) return 1;
  w.workspace().cboxProjectChange();
  if (!choose(kairon::FormField::cboxFile, w.cboxFile, QStringLiteral("2024/0001 - Müller ./. Schmidt – Kaufvertrag")) ||
      !choose(kairon::FormField::cboxPracticeGroup, w.cboxPracticeGroup, QStringLiteral("Gesellschaftsrecht")) ||
      !choose(kairon::FormField::cboxActivity, w.cboxActivity, QStringLiteral("Besprechung")))
    return 1;
  w.memoActivity->setFocus();
  QTest::keyClicks(w.memoActivity, QStringLiteral("Entwurf Kaufvertrag"));
  w.memoNote->setFocus();
  QTest::keyClicks(w.memoNote, QStringLiteral("Erste Fassung an Mandant"));
  QTest::qWait(200);
  if (!save(w.grab(), out("tour-3-entry.png"))) return 1;
  QTest::mouseClick(w.btnSave, Qt::LeftButton);
  QTest::qWait(100);

  // The upload, with its question and its closing message.
  boxes.box(QStringLiteral("Es wurden 1 mögliche Zeiteinträge gefunden!"), QStringLiteral("Ja"),
            out("tour-4-upload.png"));
  boxes.box(QStringLiteral("Korrekt übertragen: 1"), QStringLiteral("OK"), out("tour-5-uploaded.png"));
  QTest::mouseClick(w.mBtnSend, Qt::LeftButton);
  if (!boxes.finish()) return 1;

  // The rest of the week, recorded and sent earlier (38,25 hours with the
  // entry above), and two entries of Saturday not sent yet.
  struct Earlier {
    int day, project, file, group, activity;
    const char* text;
    int minutes, billable, sent;
  };
  const Earlier week[] = {
      {7, 1, 101, 2, 2, "Kaufvertrag: Änderungen eingearbeitet", 240, 240, 1},
      {7, 3, 301, 1, 4, "Mietrecht: Rechtsprechung zur Minderung", 180, 150, 1},
      {8, 2, 201, 2, 1, "Markenanmeldung besprochen", 150, 150, 1},
      {8, 4, 401, 3, 2, "Vergabe: Rüge an die Vergabestelle", 180, 180, 1},
      {8, 1, 102, 1, 3, "Rückfragen zur Abmahnung", 120, 90, 1},
      {9, 3, 301, 1, 5, "Termin Amtsgericht Köln", 225, 225, 1},
      {9, 2, 201, 2, 4, "Recherche ältere Marken", 180, 180, 1},
      {10, 4, 401, 3, 2, "Vergabe: Schriftsatz an die Vergabekammer", 285, 285, 1},
      {10, 1, 102, 1, 1, "Besprechung Betriebsrat", 120, 120, 1},
      {11, 1, 102, 1, 2, "Kündigungsschutzklage: Erwiderung", 150, 150, 1},
      {11, 3, 301, 1, 3, "Telefonat mit der Hausverwaltung", 120, 90, 1},
      {11, 2, 201, 2, 4, "Widerspruch gegen Marke geprüft", 120, 120, 1},
      {12, 1, 102, 1, 3, "Telefonat mit Herrn Müller", 45, 45, 0},
      {12, 4, 401, 3, 2, "Stellungnahme zur Vergabe", 90, 60, 0},
  };
  for (const Earlier& e : week) {
    const qint64 id = db.insertEntry(e.project, e.file, e.group, e.activity, QString::fromUtf8(e.text), e.minutes,
                                     QDate(2026, 12, e.day).toString(Qt::ISODate), 0, e.sent);
    db.exec(QStringLiteral("UPDATE tblTimeEntries SET invoice_time = %1, str_invoice_time = '%1' WHERE id = %2")
                .arg(e.billable)
                .arg(id));
  }
  w.workspace().GoToDay(QDate(2026, 12, 12));
  QTest::qWait(200);
  if (!save(w.grab(), out("tour-6-totals.png"))) return 1;

  // The mouse resting on the upper edge of Friday's day button, so that its
  // tooltip leaves the week's total below it in sight.
  QPushButton* friday = w.btnDays[4];
  const QPoint at(friday->width() / 2, 3);
  QHelpEvent help(QEvent::ToolTip, at, friday->mapToGlobal(at));
  QCoreApplication::sendEvent(friday, &help);
  QTest::qWait(150);
  QWidget* tip = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->inherits("QTipLabel") && top->isVisible()) tip = top;
  if (!tip) {
    std::fprintf(stderr, "kairon_screenshot: no tooltip on the day button\n");
    return 1;
  }
  if (!save(withPopup(w, tip), out("tour-7-week.png"))) return 1;
  tip->hide();
  QTest::qWait(100);

  // The stopwatch, started with its button; its stored start is then moved
  // 23 minutes and 17 seconds back, as after a restart of the program.
  QTest::mouseClick(w.mBtnStopwatch, Qt::LeftButton);
  if (!w.stopwatch().isRunning()) {
    std::fprintf(stderr, "kairon_screenshot: the stopwatch did not start\n");
    return 1;
  }
  const QDateTime start = QDateTime::currentDateTimeUtc().addMSecs(-(23 * 60 + 17) * 1000 - 300);
  db.exec(QStringLiteral("UPDATE tblConfig SET fieldvalue = '%1' WHERE fielddesc = 'stopwatch'")
              .arg(kairon::Stopwatch::StoredText(start)));
  w.stopwatch().Resume();
  if (!save(w.grab(), out("tour-8-stopwatch.png"))) return 1;
  QTest::mouseClick(w.mBtnStopwatch, Qt::LeftButton);
  QTest::qWait(200);
  return save(w.grab(), out("tour-9-stopwatch-stopped.png")) ? 0 : 1;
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
  if (argc == 3 && QLatin1String(argv[1]) == QLatin1String("--tour")) return saveTour(QString::fromLocal8Bit(argv[2]));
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
