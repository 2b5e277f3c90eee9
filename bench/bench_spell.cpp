// The spell check of the description: re-checking a 2,000-character text after
// one keystroke (as the highlighter does on every key), and loading Debian's
// German dictionary on its thread.
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "bench/bench.h"
#include "bench/benchutil.h"
#include "ui/spellhighlighter.h"
#include "workspace/spellcheck.h"

namespace kairon::bench {

void BenchSpellCheck() {
  const QString dictionary = SpellChecker::GermanDictionary();
  if (dictionary.isEmpty()) qFatal("no German dictionary (scripts/setup.sh installs hunspell-de-de)");
  std::vector<double> loads;
  for (int run = 0; run < 5; ++run)
    loads.push_back(TimeMs([&] {
      SpellChecker checker;
      checker.load(dictionary);
    }));
  Report("spell check: loading the German dictionary (its own thread)", QStringLiteral("de_DE"), Median(loads), "ms",
         100);

  // The words of the master data's names, read beside the window with the dictionary.
  {
    BenchDatabase db;
    db.fillMasterData(10000, 100000);
    const QString path = db.path;
    db.dm->Close();
    std::vector<double> reads;
    for (int run = 0; run < 5; ++run) {
      SpellChecker names;
      reads.push_back(TimeMs([&] { names.readMasterWords(path); }));
    }
    Report("spell check: the words of the master data's names", QStringLiteral("110000 names"), Median(reads), "ms",
           100);
  }

  SpellChecker checker;
  checker.load(dictionary);
  const QString sentence = QStringLiteral(
      "Besprechung mit dem Mandanten über die Kündigung des Mietvertrags, Schriftsatz an das Amtsgericht "
      "entworfen, Akte 4711/12 gelesen, Telefonat mit der Gegenseite, Vergleichsvorschlag geprüft; Besprechnug. ");
  QString text;
  while (text.size() < 2000) text += sentence;
  text.truncate(2000);
  // The field as the window has it (its document has a layout, so changes
  // reach the highlighter), not shown.
  QPlainTextEdit field;
  field.setPlainText(text);
  QTextDocument& document = *field.document();
  TSpellHighlighter highlighter(checker, &document);
  // The first pass waits for the event loop, as in the window; from then on
  // every change re-checks its block before insertText returns.
  QCoreApplication::processEvents();
  QTextCursor cursor(&document);
  // A keystroke that misspells a word is underlined before insertText returns.
  auto underlinedAt = [&document](int position) {
    for (const QTextLayout::FormatRange& r : document.firstBlock().layout()->formats())
      if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline && r.start <= position &&
          position < r.start + r.length)
        return true;
    return false;
  };
  if (underlinedAt(2)) qFatal("the first word is underlined before the keystroke");
  cursor.setPosition(2);
  cursor.insertText(QStringLiteral("x"));
  if (!underlinedAt(2)) qFatal("the keystroke was not checked at once");
  cursor.deletePreviousChar();
  std::vector<double> keys;
  for (int i = 0; i < 201; ++i) {
    // A letter typed into another word each time, so the changed word is one
    // the checker has not seen before.
    cursor.setPosition(100 + (i * 37) % 1800);
    const QString letter(QChar(u'a' + i % 26));
    const double ms = TimeMs([&] { cursor.insertText(letter); });
    if (i > 0) keys.push_back(ms);
    cursor.deletePreviousChar();
  }
  bool underlined = false;
  for (const QTextLayout::FormatRange& r : document.firstBlock().layout()->formats())
    underlined = underlined || r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline;
  if (!underlined) qFatal("the re-check underlined nothing");
  Report("spell check: re-check after one keystroke", QStringLiteral("2000 characters"), Median(keys), "ms", 2);
  // The check alone, every word of the text (what highlightBlock does per key).
  int found = 0;
  const double whole = MedianMs(200, [&] { found = int(checker.misspelled(text).size()); });
  if (found == 0) qFatal("the misspelt word was not found");
  Report("spell check: all words of the text checked", QStringLiteral("2000 characters"), whole, "ms", 2);
}

}  // namespace kairon::bench
