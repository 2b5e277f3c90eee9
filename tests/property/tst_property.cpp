// Generated command sequences: Neu, row clicks, Bearbeiten/Ändern, typing,
// Speichern, Abbrechen, Escape, delete, lock, copy, the day strip, show-all,
// the stopwatch, the downloads, the upload with generated server replies (cut
// off among them), Rückgängig and Wiederholen, run as the window runs them.
// After every step the file must hold what a small model says, the list must
// show its query's rows and the totals must add them up, the open upload and
// the undo stack must be what the model keeps, and no entry whose upload
// outcome was unknown may have gone out again without "Erneut senden"
// (tests/property/harness.h).
//
// The normal run checks a fixed seed and a bounded number of sequences.
// RC_PARAMS overrides both (for example "seed=7 max_success=2000");
// scripts/faults.sh runs a longer search. Every sequence the search has found
// is kept, shrunk, as a row of counterexamples().
#include <rapidcheck.h>
#include <QTest>
#include <sstream>

#include "tests/property/harness.h"

Q_DECLARE_METATYPE(kairon::test::Walk)

namespace kairon::test {

class TestProperty : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PinGermanLocale(); }

  // Two walks: every step, and the list's commands (delete, lock, upload,
  // undo, redo) that meet too rarely among all the others.
  void sequences_data() {
    QTest::addColumn<Walk>("walk");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("length");
    QTest::newRow("all steps") << Walk::AllSteps << 200 << 60;
    QTest::newRow("list commands") << Walk::ListCommands << 150 << 40;
  }
  void sequences() {
    QFETCH(Walk, walk);
    QFETCH(int, count);
    QFETCH(int, length);
    rc::detail::TestParams params;
    if (qEnvironmentVariableIsEmpty("RC_PARAMS")) {
      params.seed = 17;
      params.maxSuccess = count;
      params.maxSize = length;
    } else {
      params = rc::detail::configuration().testParams;
    }
    rc::detail::TestMetadata metadata;
    metadata.id = metadata.description = "command sequences keep the file as the user meant it";
    const rc::detail::TestResult result = rc::detail::checkTestable(
        [walk] {
          const Sequence sequence = *GenSequence(walk);
          // What a failure prints must replay as a row.
          const std::optional<Steps> reread = ParseSequence(SequenceText(sequence.steps));
          if (!reread || *reread != sequence.steps)
            RC_FAIL("the sequence does not read back: " + SequenceText(sequence.steps).toStdString());
          Harness harness;
          const QString broken = harness.run(sequence.steps);
          if (!broken.isEmpty()) RC_FAIL(broken.toStdString());
        },
        metadata, params);

    rc::detail::FailureResult failure;
    if (result.match(failure)) {
      std::ostringstream os;
      os << "after " << failure.numSuccess << " passing sequences (seed " << params.seed << "): " << failure.description
         << "\nshrunk sequence:";
      for (const auto& [type, value] : failure.counterExample) os << value;
      QFAIL(os.str().c_str());
    }
    rc::detail::GaveUpResult gaveUp;
    if (result.match(gaveUp)) QFAIL(gaveUp.description.c_str());
    rc::detail::Error error;
    if (result.match(error)) QFAIL(error.description.c_str());
    QVERIFY(result.is<rc::detail::SuccessResult>());
  }

  // Each sequence the search found, shrunk, replayed on its own.
  void counterexamples_data() {
    QTest::addColumn<QString>("sequence");
    // A second "Bearbeiten/Ändern" after a save, a lock, a delete or a
    // download edited an emptied form and stored it over the entry.
    QTest::newRow("edit again after saving") << QStringLiteral("RowClick(0); Edit; Save(Nein); Edit; Save(Ja)");
    QTest::newRow("edit after locking") << QStringLiteral("RowClick(0); Lock(0); Edit; Save(Nein)");
    QTest::newRow("edit after deleting another") << QStringLiteral("RowClick(1); Delete(0, Ja); Edit; Save(Nein)");
    QTest::newRow("edit after a download") << QStringLiteral("RowClick(0); GetFiles; Edit; Save(Nein)");
    // Escape threw a typed entry away without asking.
    QTest::newRow("escape drops a copied entry's change")
        << QStringLiteral("Copy(0); TypeInvoiced(\"10\"); Escape(Nein)");
    // The failure positions removed entries from the shrinking list: a
    // repeated position marked a rejected entry's neighbour as rejected and
    // left it unsent; positions out of order marked a rejected entry as sent.
    QTest::newRow("upload, a position twice") << QStringLiteral("Upload(Ja, rejected [0,0])");
    QTest::newRow("upload, positions descending") << QStringLiteral("Upload(Ja, rejected [1,0])");
    // An entry already sent was edited after the upload.
    QTest::newRow("edit a sent entry") << QStringLiteral(
        "RowClick(1); Upload(Ja, error []); Edit; TypeNote(\"Rückruf\"); Save(Ja)");
    // Saving moved the entry to the day shown without a question.
    QTest::newRow("save moves to another week") << QStringLiteral("RowClick(0); WeekForward; Edit; Save(Ja)");
    QTest::newRow("day changed while editing") << QStringLiteral("RowClick(0); Edit; Day(2); Save(Nein)");
    // Stopping the stopwatch replaced the minutes of the form without a question.
    QTest::newRow("stopwatch while editing")
        << QStringLiteral("RowClick(0); Stopwatch(0, Nein); Edit; Stopwatch(0, Ja)");
    QTest::newRow("stopwatch on a copied entry") << QStringLiteral("Copy(0); Stopwatch(0, Nein); Stopwatch(0, Ja)");
    // Text typed while only showing went unchecked into the edit and was
    // stored: a billable time out of range, with the old minutes.
    QTest::newRow("typed while showing") << QStringLiteral("RowClick(0); TypeInvoiced(\"1441\"); Edit; Save(Ja)");
    // Abbrechen while editing jumped back to the entry's day but kept listing
    // the other day's entries.
    QTest::newRow("cancel after another day") << QStringLiteral("RowClick(0); WeekForward; Edit; Cancel");
    // Bearbeiten/Ändern after a download loaded the entry and jumped back to
    // its day, again without listing that day.
    QTest::newRow("edit loads an entry of another day")
        << QStringLiteral("RowClick(0); WeekForward; GetActivities; Edit");
    // "Neu" kept the case files of the project shown before, so a new entry got
    // a case file without its project; editing that entry later showed no case
    // file and saving it unchanged dropped the case file.
    QTest::newRow("case file of the project shown before")
        << QStringLiteral("RowClick(0); New; ChooseFile(0); Save(Ja); RowClick(0); Edit; Save(Ja)");
    // An entry of an upload left open was dropped from the open upload while
    // it was deleted or locked; brought back by "Rückgängig" or unlocked, it
    // went out again with the next upload, which asked nothing about it. The
    // third row, without undo, was written by hand after the other two.
    QTest::newRow("open entry deleted, then undone") << QStringLiteral(
        "Upload(Ja, error); Delete(1, Ja); Upload(Ja, dropped, later); Undo; Upload(Ja, rejected [], mark)");
    QTest::newRow("open entry locked, then undone")
        << QStringLiteral("Upload(Ja, dropped); Lock(1); Upload(Ja, accepted); Undo; Upload(Ja, cut off)");
    QTest::newRow("open entry locked and unlocked")
        << QStringLiteral("Upload(Ja, cut off); Lock(1); Upload(Ja, accepted); Lock(1); Upload(Ja, accepted)");
  }
  void counterexamples() {
    QFETCH(QString, sequence);
    QString error;
    const std::optional<Steps> steps = ParseSequence(sequence, &error);
    QVERIFY2(steps, qPrintable(error));
    QCOMPARE(SequenceText(*steps), sequence);
    Harness harness;
    const QString broken = harness.run(*steps);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
  }
};

}  // namespace kairon::test

QTEST_GUILESS_MAIN(kairon::test::TestProperty)
#include "tst_property.moc"
