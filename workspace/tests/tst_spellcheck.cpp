// The spell check of the description against a tiny dictionary the test
// writes itself, and once against Debian's German dictionary.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/tempdatabase.h"
#include "workspace/spellcheck.h"

using namespace kairon;
using Range = SpellChecker::Range;

namespace {

// Writes a hunspell dictionary of eight words into a temporary folder that is removed with the
// object.
struct TinyDictionary {
  QTemporaryDir dir;
  // This is the path without extension; load gets it and uses the files base.aff and base.dic. dir
  // is declared first, so it is built before base uses it.
  QString base = dir.filePath(QStringLiteral("klein"));
  TinyDictionary() {
    QFile aff(base + QStringLiteral(".aff"));
    // SET gives the encoding. TRY lists the letters hunspell tries when it builds suggestions.
    if (aff.open(QIODevice::WriteOnly)) aff.write("SET UTF-8\nTRY esianrtolcdugmphbyfvkwzäöüß\n");
    QFile dic(base + QStringLiteral(".dic"));
    // The first line is the word count, 8, followed by the eight words. The umlauts in the .aff
    // require UTF-8 here as well.
    if (dic.open(QIODevice::WriteOnly))
      dic.write(QStringLiteral("8\nBesprechung\nmit\nMandant\nAkte\nund\nTelefonat\nKauf\nAbs.\n").toUtf8());
  }
};

}  // namespace

class SpellCheckTest : public QObject {
  Q_OBJECT
 private slots:
  // Each Range is a start and a length in QChars of the text.
  void ranges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Range>>("wrong");
    QTest::newRow("all right") << "Besprechung mit Mandant" << QList<Range>{};
    QTest::newRow("one wrong") << "Besprechnug mit Mandant" << QList<Range>{{0, 11}};
    // "gelsen" starts at 5 (6 chars) and "Überprüfng" at 16 (10 chars); the umlauts count as one
    // character each.
    QTest::newRow("two wrong, umlaut") << "Akte gelsen und Überprüfng" << QList<Range>{{5, 6}, {16, 10}};
    // Words with digits are skipped. Only "am", at 21, is unknown to the tiny dictionary.
    QTest::newRow("digits, file numbers") << "Akte A-1 und 4711/12 am 3.5.2026" << QList<Range>{{21, 2}};
    // GmbH and BGB are not in the dictionary and still are not flagged.
    QTest::newRow("abbreviations") << "Kauf GmbH und BGB" << QList<Range>{};
    // A hyphenated compound is flagged whole, from 24 over 16 chars, when one of its parts is
    // wrong.
    QTest::newRow("compound with hyphen") << "Mandant-Besprechung und Mandant-Telfonat" << QList<Range>{{24, 16}};
    // The line break separates words: "Kaufen" starts at 11, after 9 letters and two break
    // characters. Only "Kauf" is known.
    QTest::newRow("line break") << "Telefonat\r\nKaufen" << QList<Range>{{11, 6}};
    QTest::newRow("compound with slash") << "Kauf/Akte und Mandant/Telfonat" << QList<Range>{{14, 16}};
    // The dictionary holds "Abs." with its full stop, so "Abs" at 16 without the stop is wrong.
    QTest::newRow("abbreviation with its full stop") << "Akte Abs. 1 und Abs 2" << QList<Range>{{16, 3}};
    // Only "BEsprechung", two capitals followed by small letters, is flagged. GmbH, KGaA and the
    // all-capital AKTE are not.
    QTest::newRow("two capitals before small letters") << "BEsprechung und GmbH, KGaA und AKTE"
                                                       << QList<Range>{{0, 11}};
  }
  void ranges() {
    QFETCH(QString, text);
    QFETCH(QList<Range>, wrong);
    TinyDictionary dictionary;
    SpellChecker checker;
    QVERIFY(checker.load(dictionary.base));
    const QString before = text;
    QCOMPARE(checker.misspelled(text), wrong);
    // misspelled must not change the text it is given.
    QCOMPARE(text, before);
  }

  void suggestionsIgnoreAndPersonalList() {
    TinyDictionary dictionary;
    SpellChecker checker;
    QVERIFY(checker.load(dictionary.base));
    const QStringList suggestions = checker.suggestions(QStringLiteral("Besprechnug"));
    // At most five suggestions, with the right word first.
    QVERIFY(suggestions.size() <= 5);
    QCOMPARE(suggestions.value(0), QStringLiteral("Besprechung"));
    // Ignored for this run only.
    checker.ignore(QStringLiteral("Schriftsatz"));
    QVERIFY(checker.isCorrect(QStringLiteral("Schriftsatz")));
    SpellChecker later;
    QVERIFY(later.load(dictionary.base));
    // A new checker on the same dictionary does not know the ignored word, so ignore lasts only
    // for its own object.
    QVERIFY(!later.isCorrect(QStringLiteral("Schriftsatz")));
    // The personal list: written whole, read back by the next run.
    const QString list = dictionary.dir.filePath(QStringLiteral("kairon-woerterbuch.txt"));
    later.setPersonalList(list);
    QVERIFY(later.addToPersonal(QStringLiteral("Anwaltsschreiben")));
    QVERIFY(later.addToPersonal(QStringLiteral("Kündigungsschutz")));
    QFile f(list);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds one word per line in UTF-8, in the order the words were added.
    QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("Anwaltsschreiben\nKündigungsschutz\n"));
    SpellChecker next;
    QVERIFY(next.load(dictionary.base));
    next.setPersonalList(list);
    QVERIFY(next.isCorrect(QStringLiteral("Kündigungsschutz")));
    QCOMPARE(next.misspelled(QStringLiteral("Anwaltsschreiben und Kündigungsschutz")), QList<Range>{});
    // The list's path is derived from the database path: same folder, file name
    // "kairon-woerterbuch.txt".
    QCOMPARE(SpellChecker::PersonalListPathFor(QStringLiteral("/opt/k/kairon.db3")),
             QStringLiteral("/opt/k/kairon-woerterbuch.txt"));
  }

  // Every word of the master data's names counts as right.
  void masterDataWords() {
    TinyDictionary dictionary;
    kairon::test::TempDatabase db;
    db.exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (1, 'Müller & Partner')"));
    db.exec(
        QStringLiteral("INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES (2, 1, 'A-7', "
                       "'Grundstückskauf Zehlendorf')"));
    db.exec(QStringLiteral("INSERT INTO tblActivity (id, activity_name) VALUES (3, 'Schriftsatzentwurf')"));
    SpellChecker checker;
    QVERIFY(checker.load(dictionary.base));
    const QString text = QStringLiteral("Schriftsatzentwurf Müller Zehlendorf");
    // None of the three words is in the tiny dictionary.
    QCOMPARE(checker.misspelled(text).size(), 3);
    // Reads the names from the project, case-file and activity rows. "Müller" passes afterwards,
    // so "Müller & Partner" is split into words.
    checker.readMasterWords(db.dm());
    QCOMPARE(checker.misspelled(text), QList<Range>{});
  }

  // A personal list that cannot be written: nothing is taken as written.
  void personalListNotWritable() {
    TinyDictionary dictionary;
    SpellChecker checker;
    QVERIFY(checker.load(dictionary.base));
    // The folder "fehlt" does not exist, so the list cannot be written.
    checker.setPersonalList(dictionary.dir.filePath(QStringLiteral("fehlt/kairon-woerterbuch.txt")));
    QVERIFY(!checker.addToPersonal(QStringLiteral("Schriftsatz")));
    QVERIFY(!checker.isCorrect(QStringLiteral("Schriftsatz")));
  }

  void noDictionary() {
    SpellChecker checker;
    QVERIFY(!checker.load(QStringLiteral("/nicht/da/de_DE")));
    // Without a dictionary nothing is flagged, rather than every word.
    QCOMPARE(checker.misspelled(QStringLiteral("Besprechnug")), QList<Range>{});
  }

  // Debian's German dictionary, as installed by the setup script.
  void installedGermanDictionary() {
    const QString german = SpellChecker::GermanDictionary();
    // Fails with this message when no installed German dictionary is found.
    QVERIFY2(!german.isEmpty(), "hunspell-de-de is not installed (scripts/setup.sh)");
    SpellChecker checker;
    QVERIFY(checker.load(german));
    QVERIFY(!checker.isCorrect(QStringLiteral("Besprechnug")));
    QVERIFY(checker.isCorrect(QStringLiteral("Besprechung")));
    QCOMPARE(checker.misspelled(QStringLiteral("Besprechung mit dem Mandanten über die Kündigung")), QList<Range>{});
    // A lawyer's narrative: abbreviations with their full stop, "und/oder".
    QCOMPARE(checker.misspelled(QStringLiteral(
                 "Kaufpreis gem. § 433 Abs. 2 BGB, vgl. Nr. 3 bzw. ggf. Dr. Meier; Mandant und/oder Gegner")),
             QList<Range>{});
  }
};

QTEST_MAIN(SpellCheckTest)
#include "tst_spellcheck.moc"
