// The titles the window system shows, read back from the X server: every kind
// of window the program opens carries exactly its own caption.
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "store/dmMain.h"
#include "ui/application.h"
#include "ui/dlgAbout.h"
#include "ui/dlgLogin.h"
#include "ui/frmMain.h"
#include "ui/widgetprompter.h"

using namespace kairon;

namespace {

// _NET_WM_NAME of a window as the X server holds it, read by xprop.
QString X11Title(QWidget* w) {
  // Runs xprop on the window's X id and waits for it, so the caption is the one the X server
  // holds, not what Qt keeps on its side.
  QProcess xprop;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Fixes the child's locale so its output has one known encoding, which is decoded as UTF-8
  // below.
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  xprop.setProcessEnvironment(env);
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("-notype"),
                                        QStringLiteral("_NET_WM_NAME")});
  // On a timeout of ten seconds or a non-zero exit, a marker text with xprop's error output is
  // returned instead, so the QCOMPARE in titles() fails and shows why.
  if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0)
    return QStringLiteral("<xprop failed: %1>").arg(QString::fromUtf8(xprop.readAllStandardError()));
  const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
  // With -notype the output reads like _NET_WM_NAME = "Fehler"; the title is what lies between the
  // first and the last double quote, so quotes inside the title stay part of it.
  const qsizetype first = out.indexOf(QLatin1Char('"'));
  const qsizetype last = out.lastIndexOf(QLatin1Char('"'));
  if (first < 0 || last <= first) return QStringLiteral("<no title: %1>").arg(out);
  QString title = out.mid(first + 1, last - first - 1);
  // Undoes xprop's backslash escaping of quotes and backslashes inside the quoted value.
  title.replace(QLatin1String("\\\""), QLatin1String("\""));
  title.replace(QLatin1String("\\\\"), QLatin1String("\\"));
  return title;
}

// Runs `open` (which shows a modal window and returns when it closes), reads
// the title of the modal window while it is up, and closes it.
QString TitleOfModal(const std::function<void()>& open) {
  QString seen = QStringLiteral("<no modal window>");
  // open() blocks in the modal window's own event loop, so this zero-delay timer fires only once
  // that loop runs and the window is the active modal one.
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (!QTest::qWaitForWindowExposed(w))
      seen = QStringLiteral("<not exposed>");
    else
      seen = X11Title(w);
    // Rejecting the dialog ends its exec(), which lets open() below return with seen already set.
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  });
  open();
  return seen;
}

}  // namespace

class TestTitles : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    PrepareApplication(*qApp);
    // X11Title asks the X server through xprop, so any other platform plugin would give no X
    // window to read.
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
             "runs on X11 (xvfb-run with QT_QPA_PLATFORM=xcb)");
  }

  void titles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    // The plain box, the general error display and the main window carry the program's name rather
    // than a caption of their own.
    const QString app = QStringLiteral("Kairon Windows Client");
    QTest::newRow("error box") << QStringLiteral("error") << QStringLiteral("Fehler");
    QTest::newRow("information box") << QStringLiteral("info") << QStringLiteral("Informationen");
    QTest::newRow("confirmation box") << QStringLiteral("confirm") << QStringLiteral("Bestätigen");
    QTest::newRow("plain box") << QStringLiteral("plain") << app;
    QTest::newRow("general error display") << QStringLiteral("command") << app;
    QTest::newRow("login dialog") << QStringLiteral("login") << QStringLiteral("Anmeldung ...");
    QTest::newRow("about dialog") << QStringLiteral("about") << QStringLiteral("Über ...");
    QTest::newRow("main window") << QStringLiteral("main") << app;
  }
  void titles() {
    QFETCH(QString, kind);
    QFETCH(QString, title);
    WidgetPrompter prompter;
    const QString text = QStringLiteral("Text");
    QString seen;
    if (kind == QLatin1String("error")) {
      seen = TitleOfModal([&] { prompter.showError(text); });
    } else if (kind == QLatin1String("info")) {
      seen = TitleOfModal([&] { prompter.showInfo(text); });
    } else if (kind == QLatin1String("confirm")) {
      seen = TitleOfModal([&] { prompter.confirm(text); });
    } else if (kind == QLatin1String("plain")) {
      seen = TitleOfModal([&] { prompter.showPlain(text); });
    } else if (kind == QLatin1String("command")) {
      seen = TitleOfModal([&] { prompter.showCommandError(text); });
    } else if (kind == QLatin1String("login")) {
      TDialogLogin d;
      seen = TitleOfModal([&] { d.exec(); });
    } else if (kind == QLatin1String("about")) {
      TDialogAbout d;
      seen = TitleOfModal([&] { d.exec(); });
    } else {
      // The main window is not modal, so it is shown and read directly instead of through
      // TitleOfModal.
      TDataModuleMain dm;
      TformTMSTB window(dm);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      seen = X11Title(&window);
    }
    QCOMPARE(seen, title);
  }
};

QTEST_MAIN(TestTitles)
#include "tst_titles.moc"
