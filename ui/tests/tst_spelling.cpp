// The spell check of "Tätigkeit:" in the window: a misspelt word underlined,
// its context menu with suggestions above Qt's own items and the two commands
// below, and what is stored is exactly what was typed.
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <memory>

#include "tests/support/loopbackserver.h"
#include "ui/memo.h"
#include "ui/spellhighlighter.h"
#include "ui/tests/uifixture.h"
#include "workspace/spellcheck.h"

using namespace kairon;
using namespace kairon::test;

namespace {

// The ranges of the first block that carry the spell-check underline.
QList<std::pair<int, int>> Underlined(TMemo* memo) {
  QList<std::pair<int, int>> out;
  for (const QTextLayout::FormatRange& r : memo->document()->firstBlock().layout()->formats())
    if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) out.append({r.start, r.length});
  return out;
}

// The window started, with the German dictionary in use.
bool StartWithDictionary(WindowFixture& f) {
  if (!f.start()) return false;
  f.window.spellSupport()->waitLoaded();
  return QTest::qWaitFor([&f] { return f.window.spellSupport()->checker() != nullptr; });
}

}  // namespace

class TestSpelling : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void underlineMenuAndStoredText() {
    WindowFixture f;
    QVERIFY(StartWithDictionary(f));
    TformTMSTB& w = f.window;
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    w.memoActivity->setFocus();
    QTest::keyClicks(w.memoActivity, QStringLiteral("Besprechnug mit Meier GmbH"));
    // "Meier" is a word of the master data, "GmbH" an abbreviation.
    QTRY_COMPARE(Underlined(w.memoActivity), (QList<std::pair<int, int>>{{0, 11}}));

    QStringList items;
    QTimer::singleShot(200, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("|") : a->text().section(QLatin1Char('\t'), 0, 0));
      for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("spellAdd")) a->trigger();
      menu->close();
    });
    const QPoint at = w.memoActivity->cursorRect(QTextCursor(w.memoActivity->document())).center() + QPoint(8, 0);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, w.memoActivity->viewport()->mapToGlobal(at));
    QApplication::sendEvent(w.memoActivity, &menuEvent);
    QVERIFY2(items.size() > 4, qPrintable(items.join(QLatin1Char(','))));
    QCOMPARE(items.value(0), QStringLiteral("Besprechung"));
    // The field's own items in between, after the suggestions and a separator.
    QStringList own;
    {
      std::unique_ptr<QMenu> standard(w.memoActivity->createStandardContextMenu());
      // Compared without the keys some styles append after a tab.
      for (QAction* a : standard->actions())
        own << (a->isSeparator() ? QStringLiteral("|") : a->text().section(QLatin1Char('\t'), 0, 0));
    }
    const qsizetype first = items.indexOf(QStringLiteral("|"));
    QVERIFY(first > 0 && first <= 5);
    QCOMPARE(items.mid(first + 1, own.size()), own);
    QCOMPARE(items.mid(items.size() - 3), (QStringList{QStringLiteral("|"), QStringLiteral("Ignorieren"),
                                                       QStringLiteral("Zum Wörterbuch hinzufügen")}));
    // Added to the personal list beside the database: no longer underlined.
    QFile list(SpellChecker::PersonalListPathFor(f.db.path()));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), QByteArray("Besprechnug\n"));
    QTRY_COMPARE(Underlined(w.memoActivity), (QList<std::pair<int, int>>{}));
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    QCOMPARE(f.db.scalar(QStringLiteral("SELECT activity FROM tblTimeEntries")).toString(),
             QStringLiteral("Besprechnug mit Meier GmbH"));
  }

  // A client's name the dictionary lacks counts as right once it is a name
  // of the master data; an abbreviation with its full stop and "und/oder"
  // as well.
  void masterDataAndLegalWriting() {
    const QString name = QStringLiteral("Brzeskowiak");
    {
      SpellChecker german;
      QVERIFY(german.load(SpellChecker::GermanDictionary()));
      QVERIFY(!german.isCorrect(name));
    }
    WindowFixture f;
    f.db.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (3, 'Brzeskowiak Bau KG')"));
    QVERIFY(StartWithDictionary(f));
    TformTMSTB& w = f.window;
    QTest::mouseClick(w.btnNew, Qt::LeftButton);
    w.memoActivity->setFocus();
    QTest::keyClicks(w.memoActivity, QStringLiteral("Brzeskowiak: Vertrag gem. Abs. 2 und/oder Besprechnug"));
    QTRY_COMPARE(Underlined(w.memoActivity), (QList<std::pair<int, int>>{{42, 11}}));
  }

  // A client downloaded by "Mandat/Mandant" counts as right from then on.
  void downloadedNamesCountAsRight() {
    WindowFixture f;
    LoopbackServer server;
    QVERIFY(StartWithDictionary(f));
    TformTMSTB& w = f.window;
    f.ws().strURL = server.url();
    const QString name = QStringLiteral("Brzeskowiak");
    QVERIFY(!w.spellSupport()->checker()->isCorrect(name));
    server.enqueue(LoopbackServer::Reply(
        R"({"error":{"state":false},"data":[{"id":1,"name":"Meier GmbH"},{"id":3,"name":"Brzeskowiak Bau KG"}]})"));
    QTest::mouseClick(w.mBtnGetProject, Qt::LeftButton);
    QCOMPARE(server.requests().size(), 1);
    QTRY_VERIFY(w.spellSupport()->checker()->isCorrect(name));
  }

  // Without a dictionary: no underline, one line in the status bar, no box.
  void withoutDictionary() {
    WindowFixture f;
    QVERIFY(f.start());
    f.window.spellSupport()->waitLoaded();
    QPlainTextEdit field;
    QStringList notes;
    TSpellSupport support(&field, f.ws(), [&notes](const QString& note) { notes << note; }, nullptr);
    support.start(QStringLiteral("/nicht/da/de_DE"), f.db.path());
    support.waitLoaded();
    QTRY_COMPARE(notes, QStringList{QStringLiteral("Keine Rechtschreibprüfung: Das deutsche Wörterbuch wurde nicht "
                                                   "gefunden.")});
    QVERIFY(!support.checker());
    field.setPlainText(QStringLiteral("Besprechnug"));
    QTest::qWait(50);
    for (const QTextLayout::FormatRange& r : field.document()->firstBlock().layout()->formats())
      QVERIFY(r.format.underlineStyle() != QTextCharFormat::SpellCheckUnderline);
    QCOMPARE(f.prompter.shown.size(), 0);
    QCOMPARE(notes.size(), 1);
  }
};

QTEST_MAIN(TestSpelling)
#include "tst_spelling.moc"
