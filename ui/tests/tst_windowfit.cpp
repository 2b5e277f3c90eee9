#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <array>

#include "ui/columnfit.h"
#include "ui/entrylistview.h"
#include "ui/ribbon.h"
#include "ui/tests/uifixture.h"
#include "ui/unithint.h"

using namespace kairon;
using kairon::test::kToday;
using kairon::test::WindowFixture;

namespace {

const QVector<int> kWeights{75, 85, 85, 200, 250, 150, 150, 75};

int sum(const QVector<int>& v) {
  int s = 0;
  for (int x : v) s += x;
  return s;
}

QVector<int> columnWidths(QTableView* list) {
  QVector<int> widths;
  for (int c = 0; c < list->model()->columnCount(); ++c) widths << list->columnWidth(c);
  return widths;
}

// The width a control needs to show its text whole: a button its longest line
// (beside its picture) with a margin, anything else its size hint.
int neededWidth(QWidget* w) {
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    int text = 0;
    for (const QString& line : b->text().split(QLatin1Char('\n')))
      text = qMax(text, b->fontMetrics().horizontalAdvance(line));
    return text + (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 8;
  }
  return w->sizeHint().width();
}

// Where two of the widgets overlap, or one is cut: narrower than it needs, or
// reaching beyond its parent. Empty when they lie side by side, whole.
QString overlaps(const QList<QWidget*>& widgets, bool checkWidth = true) {
  QStringList out;
  for (int i = 0; i < widgets.size(); ++i) {
    QWidget* a = widgets[i];
    if (!QRect(QPoint(), a->parentWidget()->size()).contains(a->geometry()))
      out << a->objectName() + QStringLiteral(" cut off by its parent");
    if (checkWidth && a->width() < neededWidth(a))
      out << QStringLiteral("%1 %2 < %3").arg(a->objectName()).arg(a->width()).arg(neededWidth(a));
    for (int j = i + 1; j < widgets.size(); ++j) {
      QWidget* b = widgets[j];
      const QRect ra(a->mapTo(a->window(), QPoint()), a->size());
      const QRect rb(b->mapTo(b->window(), QPoint()), b->size());
      if (ra.intersects(rb)) out << a->objectName() + QStringLiteral(" over ") + b->objectName();
    }
  }
  return out.join(QStringLiteral("; "));
}

template <typename T>
QList<QWidget*> visibleChildren(QWidget* parent, Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
  QList<QWidget*> out;
  for (T* w : parent->findChildren<T*>(options))
    if (w->isVisible()) out << w;
  return out;
}

}  // namespace

// The window at its size: the list's columns share its width, and at the
// smallest size the window allows nothing overlaps or is cut off.
class TestWindowFit : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

  void shareColumnWidths_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<QVector<int>>("minimums");
    QTest::addColumn<QVector<int>>("fixed");
    QTest::addColumn<QVector<int>>("widths");
    const QVector<int> none(8, 0), free(8, -1);
    QTest::newRow("as given") << 1070 << none << free << kWeights;
    QTest::newRow("twice") << 2140 << none << free << QVector<int>{150, 170, 170, 400, 500, 300, 300, 150};
    QTest::newRow("rounded to the total") << 976 << none << free << QVector<int>{68, 78, 77, 183, 228, 137, 137, 68};
    QTest::newRow("a minimum, the rest shares")
        << 976 << QVector<int>{90, 0, 0, 0, 0, 0, 0, 0} << free << QVector<int>{90, 76, 75, 178, 223, 134, 133, 67};
    QTest::newRow("a column of the user's") << 976 << none << QVector<int>{-1, -1, -1, -1, 500, -1, -1, -1}
                                            << QVector<int>{44, 49, 49, 116, 500, 87, 87, 44};
    QTest::newRow("too little room: the minimums") << 300 << QVector<int>(8, 50) << free << QVector<int>(8, 50);
  }
  void shareColumnWidths() {
    QFETCH(int, total);
    QFETCH(QVector<int>, minimums);
    QFETCH(QVector<int>, fixed);
    QFETCH(QVector<int>, widths);
    const QVector<int> shared = ShareColumnWidths(total, kWeights, minimums, fixed);
    QCOMPARE(shared, widths);
  }

  // At the window's first size every column is visible, the columns fill the
  // list, and they follow when the window grows or shrinks.
  void columnsFitTheList() {
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 90, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTableView* list = w.lvTimeEntries;
    // The first size: 980 wide, or the smallest the window allows when its ribbon needs more.
    const int first = qMax(980, w.minimumWidth());
    QCOMPARE(w.width(), first);
    for (const int width : {first, first + 320, first + 90}) {
      w.resize(width, w.height());
      QTRY_COMPARE(w.width(), width);
      QTRY_COMPARE(sum(columnWidths(list)), list->viewport()->width());
      QTRY_VERIFY(!list->horizontalScrollBar()->isVisible());
      // The columns that are wider than their minimum share the width in the
      // given proportions (to a pixel); the others hold their minimum.
      const QVector<int> widths = columnWidths(list);
      const TColumnFit* fit = static_cast<TEntryListView*>(list)->columnFit;
      int sharedWidth = 0, sharedWeight = 0;
      for (int c = 0; c < 8; ++c)
        if (widths[c] > fit->minimum(c)) {
          sharedWidth += widths[c];
          sharedWeight += kWeights[c];
        }
      QVERIFY(sharedWeight > 0);
      const double share = double(sharedWidth) / sharedWeight;
      for (int c = 0; c < 8; ++c) {
        const double proportional = share * kWeights[c];
        const QString where = QStringLiteral("column %1: %2 at %3").arg(c).arg(widths[c]).arg(width);
        if (widths[c] == fit->minimum(c))
          QVERIFY2(widths[c] >= proportional - 1, qPrintable(where));
        else
          QVERIFY2(qAbs(widths[c] - proportional) <= 1, qPrintable(where));
      }
    }
  }

  // A column the user drags keeps its width; the others share the rest when
  // the drag ends, and follow the window. Dragged wider than the list allows,
  // it brings the horizontal scroll bar.
  void draggedColumnKeepsItsWidth() {
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 90, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    QTableView* list = w.lvTimeEntries;
    QHeaderView* header = list->horizontalHeader();
    auto drag = [&](int column, int by) {
      const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
      const int y = header->height() / 2;
      QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
      for (int step = 1; step <= 4; ++step) QTest::mouseMove(header->viewport(), QPoint(edge + by * step / 4, y));
      QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge + by, y));
    };
    const int akte = list->columnWidth(TimeEntryModel::colFile);
    drag(TimeEntryModel::colFile, 120);
    QCOMPARE(list->columnWidth(TimeEntryModel::colFile), akte + 120);
    QTRY_COMPARE(sum(columnWidths(list)), list->viewport()->width());
    QTRY_VERIFY(!list->horizontalScrollBar()->isVisible());

    const int project = list->columnWidth(TimeEntryModel::colProject);
    w.resize(1300, w.height());
    QTRY_COMPARE(sum(columnWidths(list)), list->viewport()->width());
    QCOMPARE(list->columnWidth(TimeEntryModel::colFile), akte + 120);
    QVERIFY(list->columnWidth(TimeEntryModel::colProject) > project);

    drag(TimeEntryModel::colFile, 1200);
    QTRY_VERIFY(list->horizontalScrollBar()->isVisible());
    QCOMPARE(list->columnWidth(TimeEntryModel::colFile), akte + 1320);
    QVERIFY(sum(columnWidths(list)) > list->viewport()->width());
  }

  // The window opens at its smallest whole size, centred on the screen; on
  // a screen too small for it (the offscreen one is 800 x 600), at its top
  // left corner, never beyond it.
  void opensCentred() {
    WindowFixture f;
    TformTMSTB& w = f.window;
    QVERIFY(w.width() >= w.minimumSizeHint().width());
    QVERIFY(w.screen());
    const QRect area = w.screen()->availableGeometry();
    const QRect g = w.geometry();
    for (const auto& [start, size, areaStart, areaSize] :
         {std::array{g.x(), g.width(), area.x(), area.width()}, std::array{g.y(), g.height(), area.y(), area.height()}}) {
      if (size <= areaSize)
        QVERIFY2(qAbs((start + size / 2) - (areaStart + areaSize / 2)) <= 1,
                 qPrintable(QStringLiteral("%1 + %2 in %3 + %4").arg(start).arg(size).arg(areaStart).arg(areaSize)));
      else
        QCOMPARE(start, areaStart);
    }
  }

  // The window cannot be made smaller than the size at which every control of
  // the ribbon, the entry panel, the list and the status bar lies whole, side
  // by side.
  void minimumSize() {
    WindowFixture f;
    f.db.insertEntry(1, 10, 5, 7, QStringLiteral("a"), 90, kToday);
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    w.workspace().RefreshWeekTotals(QDate::currentDate());
    w.resize(800, 600);
    QTest::qWait(50);
    QCOMPARE(w.width(), w.minimumWidth());
    QVERIFY(w.minimumWidth() >= w.pnlTop->minimumWidth());
    w.resize(1, 1);
    QTest::qWait(50);
    QCOMPARE(w.size(), w.minimumSize());
    qInfo("minimum size: %d x %d", w.width(), w.height());

    for (int page = 0; page < w.AdvToolBarPager1->count(); ++page) {
      w.AdvToolBarPager1->setCurrentIndex(page);
      QWidget* shown = w.AdvToolBarPager1->currentWidget();
      QCoreApplication::processEvents();
      QCOMPARE(overlaps(visibleChildren<QToolButton>(shown)), QString());
      QCOMPARE(overlaps(visibleChildren<QLabel>(shown)), QString());
    }
    QCOMPARE(overlaps(visibleChildren<QToolButton>(w.AdvToolBarPager1->quickAccessBar())), QString());
    // The report page stands in for the panel and the list; back to "Zeiteinträge" for them.
    w.AdvToolBarPager1->setCurrentIndex(1);
    QCoreApplication::processEvents();

    // The panel's controls; the day buttons lie in their panels.
    QList<QWidget*> panel = visibleChildren<QWidget>(w.pnlTop, Qt::FindDirectChildrenOnly);
    QCOMPARE(overlaps(panel, false), QString());
    QList<QWidget*> whole;
    for (QWidget* c : panel)
      if (qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) || qobject_cast<TUnitHint*>(c)) whole << c;
    for (QPushButton* day : w.btnDays) whole << day;
    for (QWidget* c : whole)
      QVERIFY2(c->width() >= neededWidth(c),
               qPrintable(QStringLiteral("%1 %2 < %3").arg(c->objectName()).arg(c->width()).arg(neededWidth(c))));

    QTableView* list = w.lvTimeEntries;
    QTRY_VERIFY(!list->horizontalScrollBar()->isVisible());
    QCOMPARE(sum(columnWidths(list)), list->viewport()->width());
    QVERIFY(list->viewport()->height() >= 3 * list->verticalHeader()->defaultSectionSize());
    QCOMPARE(overlaps(visibleChildren<QLabel>(w.statusBar(), Qt::FindDirectChildrenOnly), false), QString());
  }

  // Right of each time field, in grey, the unit of a plain number; the
  // fields carry it as their description.
  void unitHints() {
    WindowFixture f;
    QVERIFY(f.start());
    TformTMSTB& w = f.window;
    for (auto [field, hint] : {std::pair{w.edtReal, w.lblRealUnit}, std::pair{w.edtInvoiced, w.lblInvoicedUnit}}) {
      QCOMPARE(static_cast<TUnitHint*>(hint)->text(), QStringLiteral("Min. oder Std. (1,5)"));
      QCOMPARE(field->accessibleDescription(), QStringLiteral("Min. oder Std. (1,5)"));
      QVERIFY(hint->isVisible());
      QVERIFY(hint->x() > field->geometry().right());
      QCOMPARE(hint->y(), field->y());
      QCOMPARE(hint->focusPolicy(), Qt::NoFocus);
      // Assistive technology reads the text with the field, not as a text of its own.
      QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(hint);
      QVERIFY(seen);
      QCOMPARE(seen->text(QAccessible::Name), QString());
      QVERIFY(seen->role() != QAccessible::StaticText);
      QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Description),
               QStringLiteral("Min. oder Std. (1,5)"));
      // The field still takes five characters.
      QVERIFY(field->width() >= field->fontMetrics().horizontalAdvance(QStringLiteral("23,75")) + 8);
    }
    QVERIFY(w.lblRealUnit->geometry().right() < w.Label2->x());
  }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
