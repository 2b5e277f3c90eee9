#include "ui/entrylistview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <array>
#include <utility>

#include "ui/columnfit.h"
#include "ui/commandkeys.h"
#include "workspace/entrylist.h"

namespace kairon {

namespace {

// The columns share the list's width in the proportions of these widths.
constexpr std::array<int, TimeEntryModel::kColumns> kColumnWidths{75, 85, 85, 200, 250, 150, 150, 75};

}  // namespace

TEntryListView::TEntryListView(TimeEntryModel& model, QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("lvTimeEntries"));
  setAccessibleName(QStringLiteral("Zeiteinträge"));
  setModel(&model);
  setShowGrid(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setTabKeyNavigation(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
  // No column narrower than its caption (and the dates) need in this font.
  const QFontMetrics fm = fontMetrics();
  const QFontMetrics hm = horizontalHeader()->fontMetrics();
  QVector<int> weights, minimums;
  for (int c = 0; c < TimeEntryModel::kColumns; ++c) {
    const QString caption = model.headerData(c, Qt::Horizontal).toString();
    int minimum = hm.horizontalAdvance(caption) + 14;
    if (c == TimeEntryModel::colDatum) minimum = qMax(minimum, fm.horizontalAdvance(QStringLiteral("00.00.0000")) + 12);
    weights << kColumnWidths[c];
    minimums << minimum;
  }
  columnFit = new TColumnFit(this, weights, minimums);
  // The list never gets lower than its header and three rows.
  setMinimumHeight(horizontalHeader()->sizeHint().height() + 3 * verticalHeader()->defaultSectionSize() +
                   2 * frameWidth());
  // The selection stays visible when the list has no focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
  // Locked rows: the tooltip background of the palette.
  model.setLockedColour(QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipBase));

  setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is a pop-up of the main window.
  menuEntryAdditional = new QMenu(parent);
  menuEntryAdditional->setObjectName(QStringLiteral("menuEntryAdditional"));
  EntryDelete = menuEntryAdditional->addAction(QStringLiteral("Zeieintrag löschen"));
  EntryDelete->setObjectName(QStringLiteral("EntryDelete"));
  EntryLock = menuEntryAdditional->addAction(QStringLiteral("Zeiteintrag sperren/entsperren"));
  EntryLock->setObjectName(QStringLiteral("EntryLock"));
  // After the two items of deletion and locking. The key is shown here; the
  // window's shortcut runs it.
  EntryCopy = menuEntryAdditional->addAction(QStringLiteral("Zeiteintrag kopieren"));
  EntryCopy->setObjectName(QStringLiteral("EntryCopy"));
  EntryCopy->setShortcut(CommandKeyOf(QStringLiteral("scCopy")));
  EntryCopy->setShortcutContext(Qt::WidgetShortcut);

  installEventFilter(this);
  viewport()->installEventFilter(this);
  connect(this, &QTableView::customContextMenuRequested, this, &TEntryListView::showEntryMenu);
  connect(this, &QAbstractItemView::doubleClicked, this, &TEntryListView::rowDoubleClicked);
}

int TEntryListView::selectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TEntryListView::showEntryMenu(const QPoint& pos) {
  // Also with no row selected: the commands then say so.
  menuEntryAdditional->popup(viewport()->mapToGlobal(pos));
}

bool TEntryListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(event);
      // A click beside the rows leaves no row selected.
      if (!indexAt(me->position().toPoint()).isValid()) {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
      }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      releaseEndsDoubleClick_ = true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(event);
      // The first click of a double click was a click; its second one is not.
      const bool endsDoubleClick = std::exchange(releaseEndsDoubleClick_, false);
      if (me->button() == Qt::LeftButton && !endsDoubleClick) emit clickReleased();
    }
    return false;
  }
  if (watched == this) {
    if (event->type() == QEvent::KeyPress) {
      auto* ke = static_cast<QKeyEvent*>(event);
      if (ke->modifiers() == Qt::NoModifier || ke->modifiers() == Qt::KeypadModifier) {
        switch (ke->key()) {
          case Qt::Key_Return:
          case Qt::Key_Enter:
            emit enterPressed();
            return true;
          case Qt::Key_Delete:
            emit deletePressed();
            return true;
          default:
            break;
        }
      }
    }
    return false;
  }
  return QTableView::eventFilter(watched, event);
}

}  // namespace kairon
