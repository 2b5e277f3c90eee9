// Generated command sequences: Neu, row clicks, Bearbeiten/Ändern, typing,
// Speichern, Abbrechen, Escape, delete, lock, copy, the day strip, show-all,
// the stopwatch, the downloads and the upload with generated server replies,
// run as the window runs them. After every step the file must hold what a
// small model says, the list must show its query's rows and the totals must
// add them up (tests/property/harness.h).
//
// The normal run checks a fixed seed and a bounded number of sequences.
// RC_PARAMS overrides both (for example "seed=7 max_success=2000");
// scripts/faults.sh runs a longer search. Every sequence the search has found
// is kept, shrunk, as a row of counterexamples().
#include <QTest>
#include <rapidcheck.h>
#include <sstream>

#include "tests/property/harness.h"

namespace kairon::test {

class TestProperty : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { PinGermanLocale(); }

  void sequences() {
    rc::detail::TestParams params;
    if (qEnvironmentVariableIsEmpty("RC_PARAMS")) {
      params.seed = 17;
      params.maxSuccess = 60;
      params.maxSize = 40;
    } else {
      params = rc::detail::configuration().testParams;
    }
    rc::detail::TestMetadata metadata;
    metadata.id = metadata.description = "command sequences keep the file as the user meant it";
    const rc::detail::TestResult result = rc::detail::checkTestable(
        [] {
          const Sequence sequence = *GenSequence();
          Harness harness;
          const QString broken = harness.run(sequence.steps);
          if (!broken.isEmpty()) RC_FAIL(broken.toStdString());
        },
        metadata, params);

    rc::detail::FailureResult failure;
    if (result.match(failure)) {
      std::ostringstream os;
      os << "after " << failure.numSuccess << " passing sequences (seed " << params.seed << "): "
         << failure.description << "\nshrunk sequence:";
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
