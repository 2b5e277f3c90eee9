/*
 * Tests ChooserFilterModel, the search over a PickList. FoldedText lowers case, drops accents and
 * expands ß and ligatures. The typed text is folded the same way, and the filter keeps the rows
 * whose folded display text contains it, in list order. The filter must follow a source list that
 * is filled anew or cleared, and sourceRow maps a shown row back to its list row.
 */
#include <QSignalSpy>
#include <QTest>

#include "workspace/chooserfilter.h"
#include "workspace/picklist.h"

using namespace kairon;

namespace {

// Each row's hidden text is its own index, so that source rows can be told apart; the owner
// object, not the filter, deletes the list.
PickList* MakeList(QObject* parent, const QStringList& display) {
  auto* list = new PickList(parent);
  QVector<QStringList> hidden;
  for (int i = 0; i < display.size(); ++i) hidden.append({QString::number(i)});
  list->setRows(hidden, display);
  return list;
}

// The display texts of the rows the filter lets through, in the filter's order.
QStringList Shown(const ChooserFilterModel& m) {
  QStringList out;
  for (int i = 0; i < m.rowCount(); ++i) out << m.index(i, 0).data().toString();
  return out;
}

// An empty first entry, shown when nothing is typed, followed by case files at rows 1 to 6, which
// the search rows pick from by index.
const QStringList kFiles{QString(),
                         QStringLiteral("A-1 - Kauf"),
                         QStringLiteral("A-2 - Verkauf Müller"),
                         QStringLiteral("B-7 - Straße"),
                         QStringLiteral("C-3 - École Café"),
                         QStringLiteral("D-4 - STRASSENBAU"),
                         QStringLiteral("E-5 - Miete")};

}  // namespace

class ChooserFilterTest : public QObject {
  Q_OBJECT
 private slots:
  void folding_data();
  void folding();
  void search_data();
  void search();
  void reloadedListIsSearchedAnew();
  void mapsToSourceRows();
};

void ChooserFilterTest::folding_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("folded");
  QTest::newRow("ascii") << QStringLiteral("A-1 Kauf") << QStringLiteral("a-1 kauf");
  // Umlauts fold to their base letter, not to ae, oe or ue, which is why muller finds Müller.
  QTest::newRow("umlauts") << QStringLiteral("Müller ÄÖÜ äöü") << QStringLiteral("muller aou aou");
  QTest::newRow("acute and grave") << QStringLiteral("Élève à") << QStringLiteral("eleve a");
  // ß and capital ẞ both expand to ss, so strass and straß find Straße as well as STRASSENBAU.
  QTest::newRow("sharp s") << QStringLiteral("Straße") << QStringLiteral("strasse");
  QTest::newRow("capital sharp s") << QStringLiteral("STRAẞE") << QStringLiteral("strasse");
  QTest::newRow("cedilla, tilde") << QStringLiteral("Façade Señor") << QStringLiteral("facade senor");
  QTest::newRow("ligature") << QStringLiteral("ﬁnal") << QStringLiteral("final");
  // A combining diaeresis after a plain u is dropped, so decomposed input folds like the composed
  // form.
  QTest::newRow("decomposed input") << QStringLiteral("Mu\u0308ller") << QStringLiteral("muller");
  QTest::newRow("empty") << QString() << QString();
}

void ChooserFilterTest::folding() {
  QFETCH(QString, text);
  QFETCH(QString, folded);
  QCOMPARE(FoldedText(text), folded);
}

void ChooserFilterTest::search_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("shown");
  QTest::newRow("nothing typed") << QString() << kFiles;
  // A match may lie inside a word, so kauf also finds Verkauf.
  QTest::newRow("inside a word, list order") << QStringLiteral("kauf") << QStringList{kFiles[1], kFiles[2]};
  QTest::newRow("capitals") << QStringLiteral("KAUF") << QStringList{kFiles[1], kFiles[2]};
  QTest::newRow("without umlaut") << QStringLiteral("muller") << QStringList{kFiles[2]};
  QTest::newRow("with umlaut") << QStringLiteral("MÜLL") << QStringList{kFiles[2]};
  QTest::newRow("ss finds ß and SS") << QStringLiteral("strass") << QStringList{kFiles[3], kFiles[5]};
  QTest::newRow("ß finds ss") << QStringLiteral("straß") << QStringList{kFiles[3], kFiles[5]};
  QTest::newRow("accents both ways") << QStringLiteral("ecole cafe") << QStringList{kFiles[4]};
  // Punctuation and spaces are matched as typed.
  QTest::newRow("number part") << QStringLiteral("-2 -") << QStringList{kFiles[2]};
  QTest::newRow("no match") << QStringLiteral("xyz") << QStringList{};
}

void ChooserFilterTest::search() {
  QFETCH(QString, typed);
  QFETCH(QStringList, shown);
  QObject owner;
  ChooserFilterModel filter;
  filter.setSourceModel(MakeList(&owner, kFiles));
  // A previous search is set first, to show that a new text replaces it rather than narrowing its
  // result.
  filter.setSearchText(QStringLiteral("a"));  // a search before, to be replaced
  filter.setSearchText(typed);
  QCOMPARE(Shown(filter), shown);
}

// A list filled anew (another project's case files) is searched by its new texts.
void ChooserFilterTest::reloadedListIsSearchedAnew() {
  QObject owner;
  PickList* list = MakeList(&owner, kFiles);
  ChooserFilterModel filter;
  filter.setSourceModel(list);
  filter.setSearchText(QStringLiteral("miet"));
  QCOMPARE(Shown(filter), QStringList{kFiles[6]});
  list->setRows({{QStringLiteral("1")}, {QStringLiteral("2")}, {QStringLiteral("3")}},
                {QStringLiteral("X-1 - Mietrecht"), QStringLiteral("X-2 - Kauf"), QStringLiteral("X-3 - Miete")});
  QCOMPARE(Shown(filter), QStringList({QStringLiteral("X-1 - Mietrecht"), QStringLiteral("X-3 - Miete")}));
  // Another client with as many case files: the new names are searched, not the old.
  list->setRows({{QStringLiteral("4")}, {QStringLiteral("5")}, {QStringLiteral("6")}},
                {QStringLiteral("Y-1 - Kauf"), QStringLiteral("Y-2 - Mietvertrag"), QStringLiteral("Y-3 - Pacht")});
  QCOMPARE(Shown(filter), QStringList{QStringLiteral("Y-2 - Mietvertrag")});
  filter.setSearchText(QStringLiteral("pacht"));
  QCOMPARE(Shown(filter), QStringList{QStringLiteral("Y-3 - Pacht")});
  list->clear();
  QCOMPARE(filter.rowCount(), 0);
}

void ChooserFilterTest::mapsToSourceRows() {
  QObject owner;
  ChooserFilterModel filter;
  filter.setSourceModel(MakeList(&owner, kFiles));
  filter.setSearchText(QStringLiteral("strasse"));
  QCOMPARE(filter.rowCount(), 2);
  // Only Straße (row 3) and STRASSENBAU (row 5) fold to text containing strasse, and sourceRow
  // returns those list rows.
  QCOMPARE(filter.sourceRow(0), 3);
  QCOMPARE(filter.sourceRow(1), 5);
}

QTEST_MAIN(ChooserFilterTest)
#include "tst_chooserfilter.moc"
