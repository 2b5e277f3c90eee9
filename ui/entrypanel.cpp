/*
 * Lays out the entry panel with fixed pixel geometry rather than layouts. The constructor calls
 * one builder per area, and each builder creates direct children of the panel at absolute
 * positions, taking widths from font metrics where captions or digits must fit. The choosers show
 * the workspace's pick-list models, and the work-mode buttons are recorded with their actions in
 * actionButtons_ for the window to bind. The remaining methods map FormField values to widgets and
 * read or write their text and chooser index according to widget type. Labels are placed relative
 * to fields already placed, so creation order inside createForm matters.
 */
#include "ui/entrypanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/chooser.h"
#include "ui/choosersearch.h"
#include "ui/icons.h"
#include "ui/mainactions.h"
#include "ui/memo.h"
#include "ui/readonlyform.h"
#include "ui/unithint.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {

// The lowest controls end at y 321 (memoNote at 255 + 66, btnSave at 291 + 30), inside this
// height.
constexpr int kPanelHeight = 328;
constexpr int kMemoActivityMax = 255;

}  // namespace

TEntryPanel::TEntryPanel(const TMainActions& actions, TimeWorkspace& ws, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pnlTop"));
  setFixedHeight(kPanelHeight);

  createDayStrip();
  checkShowAll = new QCheckBox(QStringLiteral("Zeige alle Zeiteeinträge ohen Datumsbeschränkung"), this);
  checkShowAll->setObjectName(QStringLiteral("checkShowAll"));
  // The check box keeps at least 20 pixels of height, or more if its size hint asks for it.
  checkShowAll->setGeometry(215, 65, 491, qMax(20, checkShowAll->sizeHint().height()));
  createWeekLabel();
  createForm(ws);
  createWorkMode(actions);
  createStartPanel();
  createCalendar();
  // The window cannot cut the panel off: it is at least as wide as its controls
  // reach, with the margin of its left edge.
  int right = kClientWidth - 5;
  // Only direct children are measured, because every control is placed in panel coordinates;
  // right() + 1 turns the last pixel column into a width. With kClientWidth 980, right starts at
  // 975, so the minimum stays 980 unless a child reaches past x 974.
  for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    right = qMax(right, child->geometry().right() + 1);
  setMinimumWidth(right + 5);
}

void TEntryPanel::createForm(TimeWorkspace& ws) {
  QWidget* p = this;
  // The form: each label stands left of its field, right-aligned against it.
  auto place = [](QWidget* field, int x, int y, int w, int h) {
    // This centres the field on a row of height h, and a taller size hint grows the field and
    // moves it up by half the excess: h 21 with hint 25 gives y - 2 and height 25.
    const int height = qMax(h, field->sizeHint().height());
    field->setGeometry(x, y + (h - height) / 2, w, height);
  };
  auto label = [p](const QString& name, const QString& text, QWidget* field, bool top) {
    auto* l = new QLabel(text, p);
    l->setObjectName(name);
    l->setBuddy(field);
    const int w = l->sizeHint().width();
    // Memo labels sit 3 pixels below the field's top instead of centring on the tall field; every
    // label ends 6 pixels left of its field, which must already be placed.
    if (top) {
      l->setAlignment(Qt::AlignRight | Qt::AlignTop);
      l->setGeometry(field->x() - 6 - w, field->y() + 3, w, l->sizeHint().height());
    } else {
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      l->setGeometry(field->x() - 6 - w, field->y(), w, field->height());
    }
    return l;
  };
  // The time fields' keys and leaving are guarded by the window (TTimeFieldGuard).
  auto timeField = [p](const QString& name, const QString& accessible) {
    auto* e = new QLineEdit(QStringLiteral("0"), p);
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMaxLength(5);
    return e;
  };
  auto chooser = [p](const QString& name, const QString& accessible, QAbstractItemModel* model) {
    auto* c = new TChooser(p);
    c->setObjectName(name);
    c->setAccessibleName(accessible);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(20);
    c->setModel(model);
    // Clearing the index after setModel makes the chooser start empty even when the model already
    // holds rows.
    c->setCurrentIndex(-1);
    // A load leaves the chooser without a choice (the combo box itself would
    // choose the first row).
    QObject::connect(model, &QAbstractItemModel::modelReset, c, [c] { c->setCurrentIndex(-1); });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, c, [c](const QModelIndex&, int first, int last) {
      // The automatic first choice is undone only when the inserted rows start at 0 and make up
      // the whole list, meaning it was empty before. Inserting rows 0 to 9 into an empty chooser
      // gives count 10, which equals last - first + 1, whereas rows added to a filled list leave
      // the choice alone.
      if (first == 0 && last - first + 1 == c->count()) c->setCurrentIndex(-1);
    });
    // A long choice shows its beginning (file number, name), not its end.
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [c] {
      // lineEdit() is null for a non-editable chooser, hence the check.
      if (c->lineEdit()) c->lineEdit()->setCursorPosition(0);
    });
    // Typing searches the entries by any part of their text.
    new ChooserSearch(c);
    return c;
  };

  // The time fields are as wide as their five characters need, each with the
  // note of its unit right of it; the billable field ends where the case-file
  // chooser below it ends.
  edtReal = timeField(QStringLiteral("edtReal"), QStringLiteral("Zeit"));
  // The width of five zeros plus 24 pixels of padding lets the longest accepted text fit.
  const int timeWidth = edtReal->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 24;
  place(edtReal, 214, 101, timeWidth, 21);
  Label1 = label(QStringLiteral("Label1"), QStringLiteral("Zeit:"), edtReal, false);
  lblRealUnit = new TUnitHint(edtReal);
  lblRealUnit->setObjectName(QStringLiteral("lblRealUnit"));
  edtInvoiced = timeField(QStringLiteral("edtInvoiced"), QStringLiteral("Abrechenbare Zeit"));
  // 494 + 200 is the right edge of cboxFile below, so subtracting timeWidth right-aligns the
  // billable field with it.
  place(edtInvoiced, 494 + 200 - timeWidth, 101, timeWidth, 21);
  Label2 = label(QStringLiteral("Label2"), QStringLiteral("Abrechenbare Zeit:"), edtInvoiced, false);
  lblInvoicedUnit = new TUnitHint(edtInvoiced);
  lblInvoicedUnit->setObjectName(QStringLiteral("lblInvoicedUnit"));
  lblBillingRule = new QLabel(p);
  lblBillingRule->setObjectName(QStringLiteral("lblBillingRule"));
  lblBillingRule->setWordWrap(true);
  QFont small = lblBillingRule->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  lblBillingRule->setFont(small);
  lblBillingRule->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Right of the unit note, room for the longest rule in two or three lines
  // ("Takt: 15 Min., erst über der Hälfte aufgerundet, mindestens ein Takt").
  const int ruleHeight = QFontMetrics(small).lineSpacing() * 3 + 2;
  // This relies on lblInvoicedUnit's geometry, so it must follow that hint's creation; the label
  // is centred vertically on the middle of edtInvoiced.
  lblBillingRule->setGeometry(lblInvoicedUnit->geometry().right() + 8,
                              edtInvoiced->y() + edtInvoiced->height() / 2 - ruleHeight / 2, 230, ruleHeight);

  cboxProject = chooser(QStringLiteral("cboxProject"), QStringLiteral("Mandat/Mandant"), &ws.lbProjectID);
  place(cboxProject, 214, 128, 200, 21);
  Label3 = label(QStringLiteral("Label3"), QStringLiteral("Mandat/Mandant:"), cboxProject, false);
  cboxFile = chooser(QStringLiteral("cboxFile"), QStringLiteral("Akte"), &ws.clboxFiles);
  place(cboxFile, 494, 128, 200, 21);
  Label4 = label(QStringLiteral("Label4"), QStringLiteral("Akte:"), cboxFile, false);
  cboxPracticeGroup =
      chooser(QStringLiteral("cboxPracticeGroup"), QStringLiteral("Practice Group"), &ws.clboxPracticeGroup);
  place(cboxPracticeGroup, 214, 155, 200, 21);
  Label5 = label(QStringLiteral("Label5"), QStringLiteral("Practice Group:"), cboxPracticeGroup, false);
  cboxActivity = chooser(QStringLiteral("cboxActivity"), QStringLiteral("Aktivität"), &ws.clboxActivity);
  place(cboxActivity, 494, 155, 200, 21);
  Label6 = label(QStringLiteral("Label6"), QStringLiteral("Aktivität:"), cboxActivity, false);

  // If the practice group chooser grew past y 179, the memo moves down and loses the same height,
  // so its bottom stays at 249. A chooser bottom of 184 gives memoTop 187 and height 62.
  const int memoTop = qMax(182, cboxPracticeGroup->geometry().bottom() + 3);
  memoActivity = new TMemo(p);
  memoActivity->setObjectName(QStringLiteral("memoActivity"));
  memoActivity->setAccessibleName(QStringLiteral("Tätigkeit"));
  memoActivity->setMaxLength(kMemoActivityMax);
  memoActivity->setGeometry(214, memoTop, 480, 67 - (memoTop - 182));
  Label7 = label(QStringLiteral("Label7"), QStringLiteral("Tätigkeit:"), memoActivity, true);
  memoNote = new TMemo(p);
  memoNote->setObjectName(QStringLiteral("memoNote"));
  memoNote->setAccessibleName(QStringLiteral("Notiz zur Tätigkeit"));
  memoNote->setGeometry(214, 255, 480, 66);
  Label8 = label(QStringLiteral("Label8"), QStringLiteral("Notiz zur Tätigkeit:"), memoNote, true);

  // The eight input fields are switched together by setFormReadOnly through this object.
  readOnlyForm = new TReadOnlyForm(
      {edtReal, edtInvoiced, cboxProject, cboxFile, cboxPracticeGroup, cboxActivity, memoActivity, memoNote}, this);
}

void TEntryPanel::setFormReadOnly(bool readOnly) {
  readOnlyForm->setReadOnly(readOnly);
}

void TEntryPanel::createWorkMode(const TMainActions& actions) {
  QWidget* p = this;
  lblModus = new QLabel(QStringLiteral("ZEIGEN"), p);
  lblModus->setObjectName(QStringLiteral("lblModus"));
  QFont modeFont = lblModus->font();
  modeFont.setBold(true);
  modeFont.setPointSizeF(modeFont.pointSizeF() * 1.2);
  lblModus->setFont(modeFont);
  lblModus->setAlignment(Qt::AlignCenter);
  lblModus->setGeometry(732, 140, 139, 25);

  // Each button takes its caption from its action and is paired with it in actionButtons_; no
  // click is connected here.
  auto panelButton = [this, p](const QString& name, QAction* action, Img image, int y) {
    auto* b = new QPushButton(KaironIcon(image), action->text(), p);
    b->setObjectName(name);
    b->setAccessibleName(action->text());
    b->setIconSize(QSize(16, 16));
    b->setAutoDefault(false);
    b->setGeometry(732, y, 139, 30);
    actionButtons_.append({b, action});
    return b;
  };
  btnNew = panelButton(QStringLiteral("btnNew"), actions.actNew, Img::New, 183);
  btnEdit = panelButton(QStringLiteral("btnEdit"), actions.actSetEdit, Img::Edit, 219);
  btnCancel = panelButton(QStringLiteral("btnCancel"), actions.actCancel, Img::Cancel, 255);
  btnSave = panelButton(QStringLiteral("btnSave"), actions.actSave, Img::Save, 291);
  // As wide as the widest caption needs in this font ("Bearbeiten/Ändern").
  int width = lblModus->width();
  for (QPushButton* b : {btnNew, btnEdit, btnCancel, btnSave}) width = qMax(width, b->sizeHint().width());
  for (QWidget* w : std::initializer_list<QWidget*>{lblModus, btnNew, btnEdit, btnCancel, btnSave})
    w->resize(width, w->height());
}

void TEntryPanel::createStartPanel() {
  // The start-up panel lies over the form.
  pnlStart = new QGroupBox(QStringLiteral("Information"), this);
  pnlStart->setObjectName(QStringLiteral("pnlStart"));
  pnlStart->setAutoFillBackground(true);
  QPalette startPal = pnlStart->palette();
  // The background is filled with the Base colour, so the form beneath does not show through.
  startPal.setColor(QPalette::Window, startPal.color(QPalette::Base));
  pnlStart->setPalette(startPal);
  QFont startFont = pnlStart->font();
  startFont.setBold(true);
  pnlStart->setFont(startFont);
  auto* startLayout = new QVBoxLayout(pnlStart);
  auto* startText = new QLabel(QStringLiteral("Daten werden geladen"), pnlStart);
  startText->setAlignment(Qt::AlignCenter);
  QFont textFont = startText->font();
  // The label would inherit the group's bold font, so resetting it here keeps only the title bold.
  textFont.setBold(false);
  startText->setFont(textFont);
  startLayout->addWidget(startText);
  pnlStart->setGeometry(345, 177, 256, 72);
  // The panel stays hidden until setStartPanelVisible(true).
  pnlStart->hide();
}

void TEntryPanel::setStartPanelVisible(bool visible) {
  pnlStart->setVisible(visible);
  // Raising on each show puts it above every sibling, including the calendar created after it.
  if (visible) pnlStart->raise();
}

// ---------------------------------------------------------------------------
// The entry form as IMainView sees it

QWidget* TEntryPanel::widgetOf(FormField field) const {
  switch (field) {
    case FormField::edtReal:
      return edtReal;
    case FormField::edtInvoiced:
      return edtInvoiced;
    case FormField::cboxProject:
      return cboxProject;
    case FormField::cboxFile:
      return cboxFile;
    case FormField::cboxPracticeGroup:
      return cboxPracticeGroup;
    case FormField::cboxActivity:
      return cboxActivity;
    case FormField::memoActivity:
      return memoActivity;
    case FormField::memoNote:
      return memoNote;
  }
  // This is reached only for a value outside the enumerators, and edtReal is the fallback.
  return edtReal;
}

QComboBox* TEntryPanel::chooserOf(FormField chooser) const {
  // Null for the time fields and memos, which are not combo boxes; the callers below check for
  // that.
  return qobject_cast<QComboBox*>(widgetOf(chooser));
}

QString TEntryPanel::fieldText(FormField field) const {
  QWidget* w = widgetOf(field);
  // Memos give their stored text, and choosers give the shown edit text, which may be typed and
  // need not match any item.
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* m = qobject_cast<TMemo*>(w)) return m->storedText();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  return {};
}

void TEntryPanel::setFieldText(FormField field, const QString& text) {
  QWidget* w = widgetOf(field);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(text);
    // A text the program puts into the field being typed in is typed over.
    if (e->hasFocus()) e->selectAll();
  } else if (auto* m = qobject_cast<TMemo*>(w)) {
    m->setStoredText(text);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // setEditText changes only the shown text, not currentIndex; chooserIndex later resolves such
    // text by exact match.
    c->setEditText(text);
  }
}

int TEntryPanel::chooserIndex(FormField chooser) const {
  const QComboBox* c = chooserOf(chooser);
  if (!c) return -1;
  const int index = c->currentIndex();
  const QString text = c->currentText();
  // The user may have typed over the choice: only a text that names an entry counts.
  if (index >= 0 && c->itemText(index) == text) return index;
  if (text.isEmpty()) return -1;
  // With index 3 whose item text equals the edit, the result is 3; after typing "Abc" over it, the
  // exact, case-sensitive search finds an item named "Abc" or returns -1.
  return c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void TEntryPanel::setChooserIndex(FormField chooser, int index) {
  QComboBox* c = chooserOf(chooser);
  if (!c) return;
  // Any negative or too-large index clears the choice.
  c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}

}  // namespace kairon
