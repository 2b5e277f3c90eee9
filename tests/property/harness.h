#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "sync/tests/syncrig.h"
#include "tests/property/steps.h"
#include "workspace/stopwatch.h"

namespace kairon::test {

// The screen, which also counts how often the program itself wrote the
// description field: it does so whenever it empties the form or fills it
// from a stored entry.
struct WatchedView : FakeMainView {
  int descriptionWrites = 0;
  void setFieldText(FormField f, const QString& t) override {
    if (f == FormField::memoActivity) ++descriptionWrites;
    FakeMainView::setFieldText(f, t);
  }
};

struct FakeClock : IClock {
  QDateTime now = QDateTime(QDate(2024, 3, 13), QTime(9, 0), Qt::UTC);
  QDateTime currentUtc() const override { return now; }
};

// The window's logic on a fresh file with master data and a few entries,
// driven one step at a time as the window would drive it, beside a model of
// what the file must hold. After every step the file, the list and the
// totals, the open upload and the undo stack are checked against it.
class Harness {
 public:
  // The day the window shows at the start, a Wednesday.
  static const QDate kToday;

  Harness();
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Runs the steps until one breaks an invariant; answers what broke, with the
  // step's number and text, or an empty text.
  QString run(const Steps& steps);

 private:
  // The entry form as the user sees it: the ids behind the choosers, the texts.
  struct Form {
    qint64 project = -1, file = -1, group = -1, activity = -1;
    QString description, note, realText, invoicedText;
    bool operator==(const Form&) const = default;
  };
  // What the screen shows of the form: texts and chooser positions.
  struct Screen {
    QMap<FormField, QString> texts;
    QMap<FormField, int> indexes;
    bool operator==(const Screen&) const = default;
  };
  using Row = QStringList;  // every column of tblTimeEntries as text, "NULL" for NULL
  // One change that "Rückgängig" can take back: the entry before and after
  // (none before a new entry, none after a delete).
  struct Change {
    qint64 id = -1;
    std::optional<Row> before, after;
  };

  QString step(const Step& s);
  bool execute(const Step& s, Form* saved);
  bool runCommand(const std::function<void()>& command);
  bool readOnly() const;
  bool focusOn(FormField field);
  bool leaveTimeField(FormField field);
  void select(int n);
  void type(FormField field, const QString& text);
  void choose(FormField chooser, int n);
  void serverAnswers(const Step& s);

  Form shownForm() const;
  Screen screen() const;
  // The form as "Neu" leaves it.
  static Screen emptyScreen();
  bool formShowsEntry(const Form& form, qint64 id) const;
  Row rowOf(const Form& form, const Row& before, const QDate& day) const;
  QList<qint64> uploadSelection() const;
  QList<qint64> notSent(const QList<qint64>& ids) const;
  static QList<qint64> Without(const QList<qint64>& ids, const QList<qint64>& gone);
  void setPendingRow(const QList<qint64>& ids);
  QList<qint64> stillUnsent(const QList<qint64>& ids) const;
  void remember(qint64 id, const std::optional<Row>& before, const std::optional<Row>& after);
  QString undoStep(bool redo, qsizetype boxes, QString* why);
  QString uploadStep(const Step& s, qsizetype requests, qsizetype boxes);

  QMap<qint64, Row> fileRows();
  QString checkFile();
  QString checkList();
  QString checkOpenUpload();
  QString checkUndoStack() const;
  QString checks();

  std::unique_ptr<LoopbackServer> server_;
  std::unique_ptr<TempDatabase> db_;
  WatchedView view_;
  ScriptedPrompter prompter_;
  std::unique_ptr<TimeWorkspace> ws_;
  AuthSession auth_;
  ScriptedWait busy_;
  ScriptedLogin login_;
  std::unique_ptr<TServerSync> sync_;
  FakeClock clock_;
  std::unique_ptr<Stopwatch> stopwatch_;

  // The model: what the file must hold, and the id the next new entry gets.
  QMap<qint64, Row> model_;
  qint64 nextId_ = 1;
  // The stored entry whose content the form was last filled with; -1 when the
  // program last emptied the form or filled it with something else.
  qint64 formOf_ = -1;
  // The screen as it was when the current new entry or edit began.
  Screen baseline_;
  // What the tblConfig row "uploadpending" holds: the ids of the last upload
  // whose outcome stayed open (cut off after the body, or a reported error
  // without a failure list), as the program keeps them; none without the row.
  std::optional<QList<qint64>> pendingRow_;
  // Every entry whose upload outcome was unknown and that the user has not
  // settled since, whether the row still names it or not. None of them may go
  // out again unless the step's answer to the question was "Erneut senden".
  QSet<qint64> unknown_;
  // The changes "Rückgängig" and "Wiederholen" walk, as QUndoStack keeps them:
  // those before undoIndex_ are done, the others undone.
  QList<Change> undo_;
  qsizetype undoIndex_ = 0;
};

}  // namespace kairon::test
