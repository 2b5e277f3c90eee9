/*
 * Drives a time-entry workspace against a temporary SQLite file and a loopback HTTP server, and
 * keeps its own model of what the time-entry table, the undo stack and the open-upload row must
 * hold after every step. The constructor seeds master data and five entries, puts the window into
 * its start-up state and takes the file as the first model. run() hands each step to step(), which
 * records what the user had, scripts the prompter's answers and the server's reply, lets execute()
 * press the matching command, and then updates the model for the operation. It also checks that
 * typed text is not lost without a "Ja". checks() then compares the file, the "uploadpending" row,
 * the undo stack and the list with the model; the first difference becomes the failure text.
 */
#include "tests/property/harness.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <set>

#include "workspace/totals.h"

namespace kairon::test {

// The day the window opens on; three of the seeded entries are dated on it, so the first list
// shows entries without any day step.
const QDate Harness::kToday(2024, 3, 13);

namespace {

using Op = Step::Op;
using Reply = Step::Reply;

// The columns of tblTimeEntries, in the order the model keeps them.
enum Col {
  cId,
  cUser,
  cProject,
  cFile,
  cLocation,
  cGroup,
  cActivityId,
  cActivity,
  cNote,
  cReal,
  cInvoice,
  cHash,
  cImport,
  cTime,
  cStrReal,
  cStrInvoice,
  cLocked,
  // The width of a Row: fileRows selects kColumnNames in this order, so each row it builds has
  // exactly this many cells.
  kColumnCount
};
// Indexed by Col, so its order must match the enum: fileRows, Describe and checkFile all label a
// cell by its position.
const QStringList kColumnNames{QStringLiteral("id"),
                               QStringLiteral("system_user_id"),
                               QStringLiteral("project_id"),
                               QStringLiteral("file_id"),
                               QStringLiteral("location_id"),
                               QStringLiteral("pratice_group_id"),
                               QStringLiteral("activity_id"),
                               QStringLiteral("activity"),
                               QStringLiteral("note"),
                               QStringLiteral("real_time"),
                               QStringLiteral("invoice_time"),
                               QStringLiteral("hash_id"),
                               QStringLiteral("import_yn"),
                               QStringLiteral("time"),
                               QStringLiteral("str_real_time"),
                               QStringLiteral("str_invoice_time"),
                               QStringLiteral("locked")};
// The text a NULL cell is kept as, so a model row is plain strings and a NULL stays distinct from
// an empty text.
const QString kNull = QStringLiteral("NULL");
// The only box undoStep accepts when "Rückgängig" or "Wiederholen" hits an entry that has been
// sent since the change.
const QString kSentSince =
    QStringLiteral("Der Zeiteintrag wurde inzwischen übertragen und kann nicht mehr geändert werden!");
// The text checkList expects in a list column whose name is empty, and in the lock column of an
// unlocked entry.
const QString kNoValue = QStringLiteral("-----");

QString CellText(const QVariant& v) {
  return v.isNull() ? kNull : v.toString();
}

// A text column as the form shows it: NULL as an empty text.
QString FormText(const QString& cell) {
  return cell == kNull ? QString() : cell;
}

QString DayText(const QDate& day) {
  return day.toString(QStringLiteral("yyyy-MM-dd"));
}

bool IsTimeField(FormField f) {
  return f == FormField::edtReal || f == FormField::edtInvoiced;
}

// The minutes of a time text the fields accept: whole minutes, or hours with
// a comma and a fraction, rounded to the nearest minute; at most 24 hours.
// -1 for any other text.
int MinutesOf(const QString& text) {
  // Example: "1,5" splits into "1" and "5", scale becomes 10, and the minutes are 60 + (600 + 10)
  // / 20 = 90; "0,25" gives (3000 + 100) / 200 = 15.
  const QStringList parts = text.split(QLatin1Char(','));
  // An empty text splits into one empty part and is refused here, as is ",5", a second comma, or
  // anything longer than five characters.
  if (parts.size() > 2 || parts[0].isEmpty() || text.size() > 5) return -1;
  // Only digits pass, so signs, spaces and dots give -1.
  for (const QString& p : parts)
    for (const QChar c : p)
      if (!c.isDigit()) return -1;
  int minutes = parts[0].toInt();
  if (parts.size() == 2) {
    if (parts[1].isEmpty()) return -1;
    int scale = 1;
    // scale is 10 to the number of fraction digits; adding it before halving rounds half up, e.g.
    // "0,01" is 0.6 minutes and gives (120 + 100) / 200 = 1.
    for (qsizetype i = 0; i < parts[1].size(); ++i) scale *= 10;
    minutes = minutes * 60 + (2 * parts[1].toInt() * 60 + scale) / (2 * scale);
  }
  // 1440 is 24 hours and is still accepted; "24,1" gives 1446 and is refused.
  return minutes > 1440 ? -1 : minutes;
}

// Pairs each cell with its column name for failure texts, stopping at the shorter of the row and
// the name list.
QString Describe(const QStringList& row) {
  QStringList cells;
  for (int c = 0; c < row.size() && c < kColumnNames.size(); ++c) cells << kColumnNames[c] + QLatin1Char('=') + row[c];
  return cells.join(QStringLiteral(", "));
}

// The master data the server hands out, the same rows the file starts with.
QByteArray MasterReply(Op op) {
  QByteArray data;
  switch (op) {
    case Op::GetProjects:
      data = R"([{"id":12,"n":"Meier GmbH"},{"id":13,"n":"Schulz AG"}])";
      break;
    case Op::GetFiles:
      data = R"([{"id":7,"p":12,"nr":"4711","n":"Muster"},{"id":8,"p":12,"nr":"A-12","n":"Meier"},)"
             R"({"id":9,"p":13,"nr":"S-1","n":"Schulz"}])";
      break;
    case Op::GetGroups:
      data = R"([{"id":3,"n":"Arbeitsrecht"},{"id":4,"n":"Steuerrecht"}])";
      break;
    // serverAnswers calls this only for the four master downloads, so this branch serves the
    // activities.
    default:
      data = R"([{"id":5,"n":"Beratung"},{"id":6,"n":"Telefonat"}])";
      break;
  }
  // Every master reply carries the same envelope with the error flag off around its data array.
  return R"({"error":{"s":false},"data":)" + data + "}";
}

// Example: positions 0 and 2 give "[0,2]"; no positions give "[]".
QByteArray PositionsJson(const std::vector<int>& positions) {
  QByteArray out = "[";
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) out += ',';
    out += QByteArray::number(positions[i]);
  }
  return out + ']';
}

// Builds the body for the upload answers that carry a reply; Rejected and Error list the step's
// positions as the entries the server refused.
QByteArray UploadReply(const Step& s) {
  const QByteArray fine = R"({"s":false})";
  const QByteArray failed = R"({"s":true,"a":"E1","b":"kaputt"})";
  switch (s.reply) {
    case Reply::Accepted:
      return R"({"error":)" + fine + R"(,"data":{"r":"x","ok":1,"bad":0,"f":[]}})";
    case Reply::Rejected:
      return R"({"error":)" + fine + R"(,"data":{"r":"x","ok":0,"bad":1,"f":)" + PositionsJson(s.positions) + "}}";
    case Reply::Error:
      return R"({"error":)" + failed + R"(,"data":{"r":0,"ok":0,"bad":1,"f":)" + PositionsJson(s.positions) + "}}";
    // ErrorNoList gets the failed envelope without an "f" list; CutOff and Dropped are answered by
    // serverAnswers without calling this.
    case Reply::ErrorNoList:
    case Reply::CutOff:
    case Reply::Dropped:
      break;
  }
  return R"({"error":)" + failed + R"(,"data":{"r":0,"ok":0,"bad":1}})";
}

// The entries an upload's request carried: the array in its form field "json".
std::optional<QJsonArray> SentEntries(const QByteArray& body) {
  // The request is form-encoded; only the first "json" field counts, and none at all gives
  // nullopt.
  for (const QByteArray& pair : body.split('&')) {
    if (!pair.startsWith("json=")) continue;
    QJsonParseError error{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray::fromPercentEncoding(QByteArray(pair.mid(5)).replace('+', ' ')), &error);
    // A body that does not parse, or holds something other than an array, counts as carrying no
    // entries.
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    return doc.array();
  }
  return std::nullopt;
}

// What an upload sends of an entry.
QJsonObject SentObject(const QStringList& r) {
  // Built from a model row, so uploadStep can tell which entry a sent object belongs to by
  // comparing values; NULL texts go out as empty strings.
  return QJsonObject{{QStringLiteral("real"), r[cReal].toLongLong()},
                     {QStringLiteral("invoice"), r[cInvoice].toLongLong()},
                     {QStringLiteral("project"), r[cProject].toLongLong()},
                     {QStringLiteral("file"), r[cFile].toLongLong()},
                     {QStringLiteral("activity"), r[cActivityId].toLongLong()},
                     {QStringLiteral("practice_group"), r[cGroup].toLongLong()},
                     {QStringLiteral("note"), FormText(r[cActivity])},
                     {QStringLiteral("note_add"), FormText(r[cNote])},
                     {QStringLiteral("date"), r[cTime]}};
}

// Ids joined by commas; an empty list gives an empty text, which is also what checkOpenUpload
// expects after the time in the pending row.
QString IdsText(const QList<qint64>& ids) {
  QStringList parts;
  for (const qint64 id : ids) parts << QString::number(id);
  return parts.join(QLatin1Char(','));
}

}  // namespace

// The server comes first because the database is made with its URL, and ws_ comes before sync_ and
// stopwatch_, which are built on it.
Harness::Harness() : server_(std::make_unique<LoopbackServer>()), db_(std::make_unique<TempDatabase>(server_->url())) {
  ws_ = std::make_unique<TimeWorkspace>(db_->dm(), prompter_, view_);
  sync_ = std::make_unique<TServerSync>(*ws_, auth_, busy_, login_);
  stopwatch_ = std::make_unique<Stopwatch>(*ws_, clock_);
  ws_->strURL = server_->url();
  ws_->strToken = QStringLiteral("T0k");
  // Any question the step does not script is answered "Nein".
  prompter_.defaultAnswer = false;
  // Durability is not what this test is about: without a sync per statement a
  // sequence runs many times faster.
  db_->exec(QStringLiteral("PRAGMA synchronous = OFF"));

  // Master data as the downloads write it, and five entries around the day
  // shown: complete, without a case file, locked, the next day, already sent.
  db_->insertPlaceholders();
  db_->exec(QStringLiteral("INSERT INTO tblProject (id, projekt_name) VALUES (12,'Meier GmbH'),(13,'Schulz AG')"));
  db_->exec(
      QStringLiteral("INSERT INTO tblFiles (id, project_id, file_number, file_name) VALUES "
                     "(7,12,'4711','Muster'),(8,12,'A-12','Meier'),(9,13,'S-1','Schulz')"));
  db_->exec(QStringLiteral(
      "INSERT INTO tblPractice_Group (id, practice_group_name) VALUES (3,'Arbeitsrecht'),(4,'Steuerrecht')"));
  db_->exec(QStringLiteral("INSERT INTO tblActivity (id, activity_name) VALUES (5,'Beratung'),(6,'Telefonat')"));
  // Ids come from AUTOINCREMENT; the first entry's '1,5' is the text MinutesOf turns into its 90
  // minutes.
  db_->exec(QStringLiteral(
      "INSERT INTO tblTimeEntries (project_id, file_id, pratice_group_id, activity_id, activity, note, real_time, "
      "invoice_time, time, str_real_time, str_invoice_time, locked, import_yn) VALUES "
      "(12, 7, 3, 5, 'Besprechung', '', 90, 60, '2024-03-13', '1,5', '60', 0, 0),"
      "(13, -1, 4, 6, 'Telefonat mit Mandant', 'Rückruf', 15, 15, '2024-03-13', '15', '15', 0, 0),"
      "(13, 9, 4, 6, 'Akte gelesen', NULL, 30, 30, '2024-03-12', '30', '30', 1, 0),"
      "(12, 8, 3, 5, 'Schriftsatz', '', 120, 100, '2024-03-14', '120', '100', 0, 0),"
      "(12, 7, 3, 5, 'Vorjahr', '', 45, 45, '2024-03-13', '45', '45', 0, 1)"));

  // The window as the start-up leaves it.
  ws_->dtDatum = kToday;
  view_.setShowAllChecked(false);
  ws_->intModus = wmShow;
  ws_->intEntryID = -1;
  ws_->SetWorkMode(wmShow);
  ws_->LoadProjects();
  ws_->LoadFiles(-1);
  ws_->LoadActivities();
  ws_->LoadPracticeGroups();
  ws_->ShowDay(ws_->dtDatum);
  ws_->RefreshEntryList();

  // The model starts as the seeded file, so every later check compares against what setup and the
  // steps have written.
  model_ = fileRows();
  // AUTOINCREMENT never reuses the id of a deleted row, so the next "Speichern" of a new entry is
  // expected to get the sequence's value plus one.
  nextId_ =
      db_->scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = 'tblTimeEntries'")).toLongLong() + 1;
  // What the form shows in the list's mode; step compares against it to tell whether anything was
  // typed.
  baseline_ = screen();
}

Harness::~Harness() = default;

QString Harness::run(const Steps& steps) {
  // The seeded state must already pass every check, otherwise no step runs.
  if (const QString broken = checks(); !broken.isEmpty()) return QStringLiteral("before the first step: ") + broken;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const QString broken = step(steps[i]);
    // Steps are counted from 1 in the text, followed by the step's own description.
    if (!broken.isEmpty()) return QStringLiteral("step %1 %2: %3").arg(i + 1).arg(steps[i].toText(), broken);
  }
  return {};
}

bool Harness::runCommand(const std::function<void()>& command) {
  return RunCommand(prompter_, command);
}

bool Harness::readOnly() const {
  return view_.formReadOnly;
}

// Runs the field's exit handler and reports whether it took the text; any field other than edtReal
// runs the invoiced handler, so callers pass only time fields.
bool Harness::leaveTimeField(FormField field) {
  bool accepted = false;
  runCommand([&] { accepted = field == FormField::edtReal ? ws_->edtRealExit() : ws_->edtInvoicedExit(); });
  return accepted;
}

// Moves the focus as a click into the field does: a time field that has it is
// left first, and when it refuses its text the click does nothing.
bool Harness::focusOn(FormField field) {
  if (view_.focused == field) return true;
  if (IsTimeField(view_.focused) && !leaveTimeField(view_.focused)) return false;
  view_.focused = field;
  return true;
}

// With an empty list no row is selected; otherwise n wraps, e.g. n = 7 over 5 rows selects row 2.
void Harness::select(int n) {
  const int count = ws_->lvTimeEntries.count();
  view_.selectedRow = count == 0 ? -1 : n % count;
}

void Harness::type(FormField field, const QString& text) {
  // A read-only form takes no typing, and neither does a field the focus cannot reach because a
  // time field refuses its text.
  if (readOnly() || !focusOn(field)) return;
  view_.texts[field] = text;
}

void Harness::choose(FormField chooser, int n) {
  if (readOnly() || !focusOn(chooser)) return;
  const PickList& list = chooser == FormField::cboxProject         ? ws_->lbProjectID
                         : chooser == FormField::cboxFile          ? ws_->clboxFiles
                         : chooser == FormField::cboxPracticeGroup ? ws_->clboxPracticeGroup
                                                                   : ws_->clboxActivity;
  // A negative n or an empty pick list leaves no pick (-1); otherwise n wraps, e.g. n = 5 over two
  // projects picks the second.
  const int index = n < 0 || list.count() == 0 ? -1 : n % list.count();
  view_.indexes[chooser] = index;
  // Only the project chooser has handlers to run; the other choosers just change their index.
  if (chooser != FormField::cboxProject) return;
  // A pick runs the change handler; a text that names no project is typed.
  if (index >= 0)
    runCommand([&] { ws_->cboxProjectChange(); });
  else
    runCommand([&] { ws_->cboxProjectTextEdited(); });
}

void Harness::serverAnswers(const Step& s) {
  // Reset on every step so that a cancel set up for one upload cannot end the next command.
  busy_.cancelAfterMs = -1;
  switch (s.op) {
    case Op::GetProjects:
    case Op::GetFiles:
    case Op::GetGroups:
    case Op::GetActivities:
      server_->setDefault(LoopbackServer::Reply(MasterReply(s.op)));
      return;
    case Op::Upload:
      if (s.reply == Reply::CutOff) {
        // The user cancels once the server holds the whole body.
        server_->setDefault(LoopbackServer::Silent());
        // The number of requests seen so far is captured now; the wait ends when the server has
        // recorded one more, or after 5 seconds, polling every 2 ms.
        busy_.during = [this, seen = server_->requests().size()] {
          QElapsedTimer waited;
          waited.start();
          while (server_->requests().size() == seen && waited.elapsed() < 5000) QThread::msleep(2);
        };
        busy_.cancelAfterMs = 0;
      } else if (s.reply == Reply::Dropped) {
        // Like CutOff, this answer leaves the upload's outcome unknown, and uploadStep records its
        // entries in unknown_.
        server_->setDefault(LoopbackServer::Response{QByteArray(), false});
      } else {
        server_->setDefault(LoopbackServer::Reply(UploadReply(s)));
      }
      return;
    default:
      // No other step talks to the server.
      server_->setDefault(LoopbackServer::Reply("unexpected request", "500 Internal Server Error", "text/plain"));
  }
}

Harness::Form Harness::shownForm() const {
  // A chooser without a pick, or with an index past its list, gives -1; otherwise the id is read
  // from the list at that index.
  const auto id = [this](FormField chooser, const PickList& list) -> qint64 {
    const int i = view_.indexes.value(chooser, -1);
    return i < 0 || i >= list.count() ? -1 : list.idText(i).toLongLong();
  };
  Form f;
  f.project = id(FormField::cboxProject, ws_->lbProjectID);
  f.file = id(FormField::cboxFile, ws_->clboxFiles);
  f.group = id(FormField::cboxPracticeGroup, ws_->clboxPracticeGroup);
  f.activity = id(FormField::cboxActivity, ws_->clboxActivity);
  // A text the view never received reads as an empty text.
  f.description = view_.texts.value(FormField::memoActivity);
  f.note = view_.texts.value(FormField::memoNote);
  f.realText = view_.texts.value(FormField::edtReal);
  f.invoicedText = view_.texts.value(FormField::edtInvoiced);
  return f;
}

// A value copy of the four texts and four indexes, with -1 for a chooser never set, so two screens
// compare field by field.
Harness::Screen Harness::screen() const {
  Screen s;
  for (FormField f : {FormField::edtReal, FormField::edtInvoiced, FormField::memoActivity, FormField::memoNote})
    s.texts[f] = view_.texts.value(f);
  for (FormField f :
       {FormField::cboxProject, FormField::cboxFile, FormField::cboxPracticeGroup, FormField::cboxActivity})
    s.indexes[f] = view_.indexes.value(f, -1);
  return s;
}

// What "Neu" is expected to leave: both times "0", empty memos and no picks.
Harness::Screen Harness::emptyScreen() {
  Screen s;
  s.texts = {{FormField::edtReal, QStringLiteral("0")},
             {FormField::edtInvoiced, QStringLiteral("0")},
             {FormField::memoActivity, QString()},
             {FormField::memoNote, QString()}};
  for (FormField f :
       {FormField::cboxProject, FormField::cboxFile, FormField::cboxPracticeGroup, FormField::cboxActivity})
    s.indexes[f] = -1;
  return s;
}

// True only when the form shows the stored row field for field; the times are compared as the
// stored texts, not as minutes, and NULL texts count as empty.
bool Harness::formShowsEntry(const Form& form, qint64 id) const {
  const auto it = model_.constFind(id);
  if (it == model_.constEnd()) return false;
  const Row& r = *it;
  return form.project == r[cProject].toLongLong() && form.file == r[cFile].toLongLong() &&
         form.group == r[cGroup].toLongLong() && form.activity == r[cActivityId].toLongLong() &&
         form.description == FormText(r[cActivity]) && form.note == FormText(r[cNote]) &&
         form.realText == FormText(r[cStrReal]) && form.invoicedText == FormText(r[cStrInvoice]);
}

// Keeps id, user, lock and sent state from before and takes the rest from the form; a time text
// MinutesOf refuses would be stored as -1 minutes.
Harness::Row Harness::rowOf(const Form& form, const Row& before, const QDate& day) const {
  Row r = before;
  r[cProject] = QString::number(form.project);
  r[cFile] = QString::number(form.file);
  r[cGroup] = QString::number(form.group);
  r[cActivityId] = QString::number(form.activity);
  r[cActivity] = form.description;
  r[cNote] = form.note;
  r[cReal] = QString::number(MinutesOf(form.realText));
  r[cInvoice] = QString::number(MinutesOf(form.invoicedText));
  // The day is the one shown when "Speichern" ran, written as the file stores it.
  r[cTime] = DayText(day);
  r[cStrReal] = form.realText;
  r[cStrInvoice] = form.invoicedText;
  return r;
}

// The entries an upload sends now, in the order sent: complete, not locked,
// not yet sent, by id.
QList<qint64> Harness::uploadSelection() const {
  QList<qint64> out;
  // QMap iterates by ascending key, which gives the by-id order of the upload.
  for (auto it = model_.cbegin(); it != model_.cend(); ++it) {
    const Row& r = *it;
    // The invoiced minutes are not required; of the seeded entries only the first and the fourth
    // pass, the others lacking a case file, being locked or being sent.
    const bool complete = r[cProject].toLongLong() > 0 && r[cFile].toLongLong() > 0 && r[cGroup].toLongLong() > 0 &&
                          r[cActivityId].toLongLong() > 0 && r[cReal].toLongLong() > 0 && r[cActivity] != kNull &&
                          !r[cActivity].isEmpty();
    if (complete && r[cLocked] == QLatin1String("0") && r[cImport] == QLatin1String("0")) out << it.key();
  }
  return out;
}

// Of the given ids, those whose entries are not marked as sent; a deleted
// entry's id stays, as an undo may bring the entry back.
QList<qint64> Harness::notSent(const QList<qint64>& ids) const {
  QList<qint64> out;
  for (const qint64 id : ids) {
    const auto it = model_.constFind(id);
    // An id missing from the model counts as unsent.
    if (it == model_.constEnd() || (*it)[cImport] == QLatin1String("0")) out << id;
  }
  return out;
}

// The ids of the first list without those of the second, in order.
QList<qint64> Harness::Without(const QList<qint64>& ids, const QList<qint64>& gone) {
  QList<qint64> out;
  for (const qint64 id : ids)
    if (!gone.contains(id)) out << id;
  return out;
}

// Of the given ids, those whose entries are there, unsent and not locked.
QList<qint64> Harness::stillUnsent(const QList<qint64>& ids) const {
  QList<qint64> out;
  for (const qint64 id : ids) {
    const auto it = model_.constFind(id);
    if (it != model_.constEnd() && (*it)[cImport] == QLatin1String("0") && (*it)[cLocked] == QLatin1String("0"))
      out << id;
  }
  return out;
}

// A change the program must keep for "Rückgängig"; it drops the changes undone.
void Harness::remember(qint64 id, const std::optional<Row>& before, const std::optional<Row>& after) {
  // A new change drops the changes undone: with three changes and one undone, the third goes and
  // the new one takes its place, leaving three, all done.
  undo_.erase(undo_.begin() + undoIndex_, undo_.end());
  undo_.append({id, before, after});
  undoIndex_ = undo_.size();
}

// "Rückgängig" or "Wiederholen" in the list's mode: the entry goes back to
// what it held before the change, or forward to what it held after; a change
// whose entry has been sent since is refused with an error box and dropped.
QString Harness::undoStep(bool redo, qsizetype boxes, QString* why) {
  QStringList errors;
  // Only boxes shown during this step count, and any kind other than Info counts as an error.
  for (qsizetype i = boxes; i < prompter_.shown.size(); ++i)
    if (prompter_.shown[i].kind != ScriptedPrompter::Kind::Info) errors << prompter_.shown[i].text;
  const QString step = redo ? QStringLiteral("Wiederholen") : QStringLiteral("Rückgängig");
  // Redo applies the change at the index, undo the one just below it.
  const qsizetype at = redo ? undoIndex_ : undoIndex_ - 1;
  // With nothing to undo or redo, the command must stay silent.
  if (at < 0 || at >= undo_.size()) {
    if (!errors.isEmpty()) return step + QStringLiteral(" with nothing to do showed: ") + errors.join(QLatin1Char('|'));
    return {};
  }
  const Change change = undo_[at];
  // A refused change leaves the stack: on undo it sat below the index, so the index drops by one;
  // on redo it sat at the index, which then points at the next one.
  if (model_.contains(change.id) && model_[change.id][cImport] != QLatin1String("0")) {
    undo_.removeAt(at);
    if (!redo) --undoIndex_;
    // The refusal must be exactly one box with that text.
    if (errors != QStringList{kSentSince})
      return step + QStringLiteral(" of a change to entry %1, sent since, showed [%2] instead of the refusal")
                        .arg(change.id)
                        .arg(errors.join(QLatin1Char('|')));
    *why = QStringLiteral(" (%1 of a change to entry %2 refused: sent since)").arg(step).arg(change.id);
    return {};
  }
  if (!errors.isEmpty()) return step + QStringLiteral(" showed: ") + errors.join(QLatin1Char('|'));
  // An empty side means the entry did not exist there, so undoing a creation or redoing a deletion
  // removes it.
  const std::optional<Row>& target = redo ? change.after : change.before;
  if (target)
    model_[change.id] = *target;
  else
    model_.remove(change.id);
  undoIndex_ += redo ? 1 : -1;
  *why = QStringLiteral(" (%1 of a change to entry %2)").arg(step).arg(change.id);
  return {};
}

// "Übertragen" in the list's mode. An upload left open is settled first: the
// step's answer sends its entries again, marks them as sent, or stops. What
// went out is read from the server's record, each entry of the body matched to
// the entry holding its values; no entry whose outcome is unknown may be in it
// unless the answer was "Erneut senden" to a question that counted it.
QString Harness::uploadStep(const Step& s, qsizetype requests, qsizetype boxes) {
  // The model before this step; a sent object that matches no current selection row is looked up
  // here.
  const QMap<qint64, Row> before = model_;
  // Sent entries leave the row; locked and deleted ones stay in it unasked.
  const QList<qint64> kept = pendingRow_ ? notSent(*pendingRow_) : QList<qint64>();
  // Of the ids left in the row, those the question must count: still in the file, unsent and not
  // locked.
  const QList<qint64> open = stillUnsent(kept);
  QStringList questions;
  for (qsizetype i = boxes; i < prompter_.shown.size(); ++i)
    if (prompter_.shown[i].kind == ScriptedPrompter::Kind::Choice) questions << prompter_.shown[i].text;
  // Exactly one Choice question, naming the count of open entries, when something is open; none
  // otherwise.
  if (open.isEmpty() && !questions.isEmpty())
    return QStringLiteral("asked about an open upload with none open: ") + questions.join(QLatin1Char('|'));
  if (!open.isEmpty() && questions.size() != 1)
    return QStringLiteral("asked %1 times about the open upload of [%2]").arg(questions.size()).arg(IdsText(open));
  if (!open.isEmpty() &&
      !questions[0].contains(QStringLiteral(" ob der Server %1 Zeiteinträge erhalten hat").arg(open.size())))
    return QStringLiteral("the question about the open upload of [%1] reads: %2").arg(IdsText(open), questions[0]);

  // The entries that must not go out now, and the answer that kept them back.
  QSet<qint64> forbidden = unknown_;
  QString answer;
  // Until an answer settles them, the row must still list what was kept.
  setPendingRow(kept);
  if (!open.isEmpty()) {
    switch (s.open) {
      case Step::Open::Again:
        // "Erneut senden" lets the counted entries go out again and takes them off the row.
        for (const qint64 id : open) {
          forbidden.remove(id);
          unknown_.remove(id);
        }
        setPendingRow(Without(kept, open));
        break;
      case Step::Open::Mark:
        answer = QStringLiteral("the answer was \"Als übertragen markieren\"");
        for (const qint64 id : open) {
          // Marked as sent in the model, so uploadSelection leaves them out of this upload.
          model_[id][cImport] = QStringLiteral("1");
          unknown_.remove(id);
        }
        setPendingRow(Without(kept, open));
        break;
      case Step::Open::Later:
        answer = QStringLiteral("the answer was \"Abbrechen\"");
        break;
    }
  }
  const bool stopped = !open.isEmpty() && s.open == Step::Open::Later;
  const QList<qint64> selection = stopped ? QList<qint64>() : uploadSelection();
  // Nothing goes out without a "Ja" to the confirmation or when no entry qualifies.
  const bool sends = !selection.isEmpty() && s.yes;

  const QList<LoopbackServer::Request> all = server_->requests();
  // One upload step may send at most one request.
  if (all.size() - requests > 1) return QStringLiteral("%1 requests went out").arg(all.size() - requests);
  QList<qint64> sent;
  if (all.size() > requests) {
    const std::optional<QJsonArray> objects = SentEntries(all.last().body);
    if (!objects)
      return QStringLiteral("the request carries no array of entries: ") + QString::fromUtf8(all.last().body.left(300));
    for (qsizetype i = 0; i < objects->size(); ++i) {
      const QJsonObject o = (*objects)[i].toObject();
      qint64 id = 0;
      // An object at position i is first matched to the entry at the same place in the selection;
      // otherwise any entry of the earlier model with equal values is taken, preferring a
      // forbidden one, and 0 means none matched.
      if (i < selection.size() && o == SentObject(model_[selection[i]])) {
        id = selection[i];
      } else {
        for (auto it = before.cbegin(); it != before.cend(); ++it)
          if (o == SentObject(*it) && (id == 0 || forbidden.contains(it.key()))) id = it.key();
      }
      sent << id;
    }
  }
  // A forbidden entry that went out fails with the reason that fits: the answer given, no question
  // at all, or a question that did not count it.
  for (const qint64 id : std::as_const(sent))
    if (forbidden.contains(id))
      return QStringLiteral("entry %1, whose earlier upload had no known outcome, went out again, but %2")
          .arg(id)
          .arg(open.contains(id) ? answer
               : open.isEmpty()  ? QStringLiteral("nothing was asked")
                                 : QStringLiteral("the question did not count it"));
  if (stopped && all.size() > requests) return QStringLiteral("a request went out after \"Abbrechen\"");
  // What went out must be the selection in order, or nothing when the upload does not send.
  if (sent != (sends ? selection : QList<qint64>()))
    return QStringLiteral("the upload sent [%1] (0: no entry of the file) but should send [%2]")
        .arg(IdsText(sent), sends ? IdsText(selection) : QString());

  if (sends) {
    // Remembered before the request, beside what an earlier open upload left
    // locked or deleted; a usable answer settles this upload's own entries.
    setPendingRow(selection + Without(pendingRow_.value_or(QList<qint64>()), selection));
    // Positions name refused entries by index in the selection; those out of range are ignored.
    // Example: a selection of two with position 1 marks only the first as sent, and the second
    // stays unsent.
    if (s.reply == Reply::Accepted || s.reply == Reply::Rejected || s.reply == Reply::Error) {
      std::set<qint64> marked(selection.begin(), selection.end());
      for (const int p : s.positions)
        if (p >= 0 && p < selection.size()) marked.erase(selection[p]);
      for (const qint64 id : marked) model_[id][cImport] = QStringLiteral("1");
      setPendingRow(Without(*pendingRow_, selection));
    } else {
      // ErrorNoList, CutOff and Dropped leave the outcome unknown, so these entries stay in the
      // row and may not go out again unasked.
      for (const qint64 id : selection) unknown_.insert(id);
    }
  }
  // However the command ends, entries sent by then leave the row.
  if (pendingRow_) setPendingRow(notSent(*pendingRow_));
  return {};
}

// An empty list means checkOpenUpload must find no row at all.
void Harness::setPendingRow(const QList<qint64>& ids) {
  if (ids.isEmpty())
    pendingRow_.reset();
  else
    pendingRow_ = ids;
}

// Runs the step as the window runs it; answers whether it ran "Speichern",
// with the form as it was saved in *saved.
bool Harness::execute(const Step& s, Form* saved) {
  switch (s.op) {
    case Op::New:
      // A command the view shows disabled is skipped, as a greyed button would be.
      if (view_.enabled.value(ModeCommand::New)) runCommand([&] { ws_->actNewExecute(); });
      break;
    case Op::RowClick:
      select(s.n);
      runCommand([&] { ws_->lvTimeEntriesClick(); });
      break;
    case Op::Edit:
      if (view_.enabled.value(ModeCommand::Edit)) runCommand([&] { ws_->actSetEditExecute(); });
      break;
    case Op::TypeReal:
      type(FormField::edtReal, s.text);
      break;
    case Op::TypeInvoiced:
      type(FormField::edtInvoiced, s.text);
      break;
    case Op::TypeActivity:
      type(FormField::memoActivity, s.text);
      break;
    case Op::TypeNote:
      type(FormField::memoNote, s.text);
      break;
    case Op::ChooseProject:
      choose(FormField::cboxProject, s.n);
      break;
    case Op::ChooseFile:
      choose(FormField::cboxFile, s.n);
      break;
    case Op::ChooseGroup:
      choose(FormField::cboxPracticeGroup, s.n);
      break;
    case Op::ChooseActivity:
      choose(FormField::cboxActivity, s.n);
      break;
    case Op::LeaveReal:
    case Op::LeaveInvoiced: {
      const FormField field = s.op == Op::LeaveReal ? FormField::edtReal : FormField::edtInvoiced;
      // A time field that takes its text passes the focus on: real minutes to invoiced minutes,
      // invoiced minutes to the project chooser.
      if (focusOn(field) && leaveTimeField(field))
        view_.focused = field == FormField::edtReal ? FormField::edtInvoiced : FormField::cboxProject;
      break;
    }
    case Op::Save:
      // The window checks the time field that has the focus first.
      if (!view_.enabled.value(ModeCommand::Save)) break;
      if (IsTimeField(view_.focused) && !leaveTimeField(view_.focused)) break;
      *saved = shownForm();
      runCommand([&] { ws_->actSaveExecute(); });
      // The only path that reports a save, and only when the command was enabled and the focused
      // time field took its text.
      return true;
    case Op::Cancel:
      if (view_.enabled.value(ModeCommand::Cancel)) runCommand([&] { ws_->actCancelExecute(); });
      break;
    case Op::Escape:
      // The key follows the enabled state of "Abbrechen".
      if (view_.enabled.value(ModeCommand::Cancel)) runCommand([&] { ws_->EscapeCancel(); });
      break;
    case Op::Delete:
      select(s.n);
      runCommand([&] { ws_->EntryDeleteClick(); });
      break;
    case Op::Lock:
      select(s.n);
      runCommand([&] { ws_->EntryLockClick(); });
      break;
    case Op::Copy:
      select(s.n);
      runCommand([&] { ws_->EntryCopyClick(); });
      break;
    case Op::Day:
      runCommand([&] { ws_->btn2Click(s.n); });
      break;
    case Op::WeekBack:
      runCommand([&] { ws_->btnBackClick(); });
      break;
    case Op::WeekForward:
      runCommand([&] { ws_->btnForwardClick(); });
      break;
    case Op::ShowAll:
      // The check box flips before its handler runs, as a click does.
      view_.showAll = !view_.showAll;
      runCommand([&] { ws_->checkShowAllClick(); });
      break;
    case Op::Stopwatch:
      // Each press moves the fake clock n minutes and 7 seconds on, e.g. n = 3 moves it 187
      // seconds.
      clock_.now = clock_.now.addSecs(qint64(s.n) * 60 + 7);
      runCommand([&] { stopwatch_->actStopwatchExecute(); });
      break;
    case Op::GetProjects:
      runCommand([&] { sync_->actGetProjectExecute(); });
      break;
    case Op::GetFiles:
      runCommand([&] { sync_->actGetFilesExecute(); });
      break;
    case Op::GetGroups:
      runCommand([&] { sync_->actGetPracticeGroupExecute(); });
      break;
    case Op::GetActivities:
      runCommand([&] { sync_->actGetActivityExecute(); });
      break;
    case Op::Upload:
      runCommand([&] { sync_->actTransmitExecute(); });
      break;
    case Op::Undo:
      runCommand([&] { ws_->actUndoExecute(); });
      break;
    case Op::Redo:
      runCommand([&] { ws_->actRedoExecute(); });
      break;
  }
  return false;
}

QString Harness::step(const Step& s) {
  // What the user had before the step.
  const int mode = ws_->intModus;
  const qint64 entry = ws_->intEntryID;
  const Screen before = screen();
  const bool stopwatchRan = stopwatch_->isRunning();
  // The entry of the row a delete or lock will select.
  const int listed = ws_->lvTimeEntries.count();
  // Read before the command runs, since it may change the list; a negative n or an empty list
  // gives -1, which no model entry has.
  const qint64 rowId = listed == 0 || s.n < 0 ? -1 : ws_->lvTimeEntries.id(s.n % listed);
  // Request and box counts mark where this step's own requests and boxes begin.
  const qsizetype requests = server_->requests().size();
  const qsizetype boxes = prompter_.shown.size();
  // One yes/no answer and one choice per step; answeredJa below tells from the emptied queue
  // whether the answer was used.
  prompter_.answers = {s.yes};
  prompter_.choices = {int(s.open)};
  // Reset so the check after the command can tell whether the program rewrote the form.
  view_.descriptionWrites = 0;
  serverAnswers(s);

  // The day shown when the command starts; a save stores the entry under it.
  const QDate day = ws_->dtDatum;
  Form saved;
  const bool saveRan = execute(s, &saved);

  // The step's answer was given, and it was "Ja".
  const bool answeredJa = s.yes && prompter_.answers.isEmpty();
  bool asked = false;
  for (qsizetype i = boxes; i < prompter_.shown.size(); ++i)
    asked = asked || prompter_.shown[i].kind == ScriptedPrompter::Kind::Confirm;
  const QString unasked = asked ? QStringLiteral("after \"Nein\"") : QStringLiteral("without asking");
  prompter_.answers.clear();
  prompter_.choices.clear();
  // Cleared so a cut-off set up for this step cannot reach a later one.
  busy_.cancelAfterMs = -1;
  busy_.during = nullptr;

  // What the file must hold now, and why it must not have changed.
  QString why;
  switch (s.op) {
    case Op::Save:
      if (!saveRan) break;
      if (mode == wmNew) {
        // Columns the form does not set stay NULL; id, sent and locked state are the ones a new
        // entry is expected to get.
        Row r(kColumnCount, kNull);
        r[cId] = QString::number(nextId_);
        r[cImport] = QStringLiteral("0");
        r[cLocked] = QStringLiteral("0");
        model_[nextId_] = rowOf(saved, r, day);
        remember(nextId_, std::nullopt, model_[nextId_]);
        ++nextId_;
      } else if (mode == wmEdit && model_.contains(entry)) {
        // An edit stores what the form showed; moving it to another day takes a "Ja".
        const bool moves = model_[entry][cTime] != DayText(day);
        // formOf_ is the entry whose stored values the program last filled in; a save from any
        // other form must leave the file unchanged.
        if (formOf_ != entry)
          why = QStringLiteral(" (the form saved did not show entry %1 as stored)").arg(entry);
        else if (model_[entry][cImport] != QLatin1String("0"))
          why = QStringLiteral(" (entry %1 was sent already)").arg(entry);
        else if (moves && !answeredJa)
          why = QStringLiteral(" (a move to another day, %1)").arg(unasked);
        else {
          const Row old = model_[entry];
          model_[entry] = rowOf(saved, old, day);
          remember(entry, old, model_[entry]);
        }
      }
      break;
    case Op::Delete:
      // Deleting takes a "Ja", the list's mode and a row that is still in the model.
      if (answeredJa && mode == wmShow && model_.contains(rowId)) {
        remember(rowId, model_[rowId], std::nullopt);
        model_.remove(rowId);
      }
      break;
    case Op::Lock:
      // Locking asks nothing and toggles between "0" and "1".
      if (mode == wmShow && model_.contains(rowId)) {
        const Row old = model_[rowId];
        model_[rowId][cLocked] = old[cLocked] == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0");
        remember(rowId, old, model_[rowId]);
      }
      break;
    case Op::Undo:
    case Op::Redo:
      if (mode != wmShow) break;
      if (const QString broken = undoStep(s.op == Op::Redo, boxes, &why); !broken.isEmpty()) return broken;
      break;
    case Op::Upload:
      if (mode == wmShow) {
        if (const QString broken = uploadStep(s, requests, boxes); !broken.isEmpty()) return broken;
      } else if (asked || server_->requests().size() != requests) {
        return QStringLiteral("an upload while typing or editing asked or sent");
      }
      break;
    default:
      break;
  }

  // The program emptied the form or filled it: from which entry, if any.
  if (view_.descriptionWrites > 0) formOf_ = formShowsEntry(shownForm(), ws_->intEntryID) ? ws_->intEntryID : -1;
  const Screen after = screen();

  // Nothing typed is thrown away or overwritten without a "Ja". A new entry
  // that is as empty as "Neu" leaves it holds nothing to lose.
  const bool typed = before != baseline_ && !(mode == wmNew && before == emptyScreen());
  if (s.op == Op::Escape && (mode == wmNew || mode == wmEdit) && typed && !answeredJa &&
      (after != before || ws_->intModus != mode))
    return QStringLiteral("Escape threw away what was typed, ") + unasked;
  // A running stopwatch stopped during an edit, or during a new entry that already has minutes,
  // would overwrite them, so it takes a "Ja".
  if (s.op == Op::Stopwatch && stopwatchRan &&
      (mode == wmEdit || (mode == wmNew && MinutesOf(before.texts.value(FormField::edtReal)) > 0)) && !answeredJa &&
      (after != before || !stopwatch_->isRunning()))
    return QStringLiteral("the stopwatch replaced the minutes in the form, ") + unasked;

  // On leaving the list's mode, the form as the program filled it becomes the baseline for telling
  // what is typed later.
  if (mode == wmShow && ws_->intModus != wmShow) baseline_ = after;

  const QString broken = checks();
  // why tells what the model kept unchanged, so a failure shows the reason the file was expected
  // to stay as it was.
  return broken.isEmpty() ? broken : broken + why;
}

QString Harness::checks() {
  // The braced list runs all four checks, and the first failure in this order is returned.
  for (const QString& broken : {checkFile(), checkOpenUpload(), checkUndoStack(), checkList()})
    if (!broken.isEmpty()) return broken;
  return {};
}

// The row "uploadpending" holds the time and the ids of the upload left open,
// and is gone when none is.
QString Harness::checkOpenUpload() {
  const QList<QVariantList> rows =
      db_->rows(QStringLiteral("SELECT fieldvalue FROM tblConfig WHERE fielddesc = 'uploadpending'"));
  QStringList values;
  for (const QVariantList& r : rows) values << CellText(r[0]);
  const QString expected = pendingRow_ ? IdsText(*pendingRow_) : QString();
  const QString should = pendingRow_ ? QStringLiteral("the ids %1").arg(expected) : QStringLiteral("no row");
  // Without an open upload the row must be absent.
  if (!pendingRow_ && values.isEmpty()) return {};
  if (!pendingRow_ || values.size() != 1)
    return QStringLiteral("the row \"uploadpending\" holds [%1], should be %2")
        .arg(values.join(QLatin1Char('|')), should);
  // The value is the time, a semicolon and the ids; the time must parse as ISO and must not be
  // local time.
  const qsizetype semicolon = values[0].indexOf(QLatin1Char(';'));
  const QDateTime when = QDateTime::fromString(values[0].left(semicolon), Qt::ISODate);
  if (semicolon < 0 || !when.isValid() || when.timeSpec() == Qt::LocalTime || values[0].mid(semicolon + 1) != expected)
    return QStringLiteral("the row \"uploadpending\" holds \"%1\", should hold a UTC time and %2")
        .arg(values[0], should);
  return {};
}

// The program's undo stack holds the model's changes, as many done.
QString Harness::checkUndoStack() const {
  if (ws_->undoStack.count() == undo_.size() && ws_->undoStack.index() == undoIndex_) return {};
  return QStringLiteral("the undo stack holds %1 changes, %2 of them done; should hold %3, %4 done")
      .arg(ws_->undoStack.count())
      .arg(ws_->undoStack.index())
      .arg(undo_.size())
      .arg(undoIndex_);
}

// Rows keyed by id, cells in kColumnNames order with NULL as kNull, so they compare directly with
// the model.
QMap<qint64, Harness::Row> Harness::fileRows() {
  QMap<qint64, Row> out;
  for (const QVariantList& r : db_->rows(QStringLiteral("SELECT ") + kColumnNames.join(QStringLiteral(", ")) +
                                         QStringLiteral(" FROM tblTimeEntries ORDER BY id"))) {
    Row row;
    for (const QVariant& v : r) row << CellText(v);
    out[r[0].toLongLong()] = row;
  }
  return out;
}

// The file holds exactly the model's rows.
QString Harness::checkFile() {
  const QMap<qint64, Row> file = fileRows();
  QStringList problems;
  // The union of both id sets, sorted, so every missing, extra or differing entry is reported in
  // one text.
  QList<qint64> ids = model_.keys();
  for (const qint64 id : file.keys())
    if (!model_.contains(id)) ids << id;
  std::sort(ids.begin(), ids.end());
  for (const qint64 id : ids) {
    if (!file.contains(id)) {
      problems << QStringLiteral("entry %1 is gone from the file (should hold %2)").arg(id).arg(Describe(model_[id]));
    } else if (!model_.contains(id)) {
      problems << QStringLiteral("the file holds an entry nobody saved: %1").arg(Describe(file[id]));
    } else if (file[id] != model_[id]) {
      QStringList diffs;
      for (int c = 0; c < kColumnCount; ++c)
        if (file[id][c] != model_[id][c])
          diffs << QStringLiteral("%1 is %2, should be %3").arg(kColumnNames[c], file[id][c], model_[id][c]);
      problems << QStringLiteral("entry %1: %2").arg(id).arg(diffs.join(QStringLiteral("; ")));
    }
  }
  return problems.join(QStringLiteral(" | "));
}

// The list shows the rows of its query for the day shown (or all days), and
// the totals add up what it shows.
QString Harness::checkList() {
  const bool all = view_.showAll;
  // Inner joins leave out any entry whose master ids find no row, and sent entries are never
  // listed.
  QString select = QStringLiteral(
      "SELECT e.id, e.time, e.real_time, e.invoice_time, p.projekt_name, f.file_number, f.file_name, "
      "g.practice_group_name, a.activity_name, e.locked FROM tblTimeEntries e "
      "JOIN tblProject p ON p.id = e.project_id JOIN tblFiles f ON f.id = e.file_id "
      "JOIN tblPractice_Group g ON g.id = e.pratice_group_id JOIN tblActivity a ON a.id = e.activity_id "
      "WHERE e.import_yn = 0");
  if (!all) select += QStringLiteral(" AND e.time = '%1'").arg(DayText(ws_->dtDatum));
  // Newest day first, and within a day the highest id first.
  select += QStringLiteral(" ORDER BY e.time DESC, e.id DESC");

  const auto named = [](const QVariant& v) { return v.toString().isEmpty() ? kNoValue : v.toString(); };
  QStringList expected;
  qint64 real = 0, invoiced = 0;
  for (const QVariantList& r : db_->rows(select)) {
    // Both file texts empty leave just the separator, which the list shows as kNoValue.
    const QString fileText = r[5].toString() + QStringLiteral(" - ") + r[6].toString();
    // Each expected row as the list shows it: id, day as dd.MM.yyyy, hours text, minutes, project,
    // case file, group, activity and lock mark.
    const QStringList texts{r[0].toString(),
                            QDate::fromString(r[1].toString(), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy")),
                            IndustrialHoursText(r[2].toLongLong()),
                            r[2].toString(),
                            named(r[4]),
                            fileText == QLatin1String(" - ") ? kNoValue : fileText,
                            named(r[7]),
                            named(r[8]),
                            r[9].toLongLong() != 0 ? TimeEntryModel::kLockedText : kNoValue};
    expected << texts.join(QLatin1Char('|'));
    real += r[2].toLongLong();
    invoiced += r[3].toLongLong();
  }

  const TimeEntryModel& list = ws_->lvTimeEntries;
  struct Shown {
    QDate day;
    qint64 id;
    QString text;
  };
  QList<Shown> shown;
  for (int i = 0; i < list.count(); ++i) {
    QStringList texts{QString::number(list.id(i))};
    for (int c = 0; c < TimeEntryModel::kColumns; ++c) texts << list.text(i, c);
    // The day is read back from the list's own text to check the order over all days.
    shown << Shown{QDate::fromString(list.text(i, TimeEntryModel::colDatum), QStringLiteral("dd.MM.yyyy")), list.id(i),
                   texts.join(QLatin1Char('|'))};
  }
  // Over all days the newest day comes first; the order within a day is free.
  if (all) {
    for (int i = 1; i < shown.size(); ++i)
      if (shown[i].day > shown[i - 1].day) return QStringLiteral("the list over all days is not newest first");
    // Once the days are known to descend, a sort by id inside each day lets the rows compare with
    // the query's order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Shown& a, const Shown& b) { return a.day != b.day ? a.day > b.day : a.id > b.id; });
  }
  QStringList actual;
  for (const Shown& s : shown) actual << s.text;
  if (actual != expected)
    return QStringLiteral("the list (%1, %2) shows [%3] but its query gives [%4]")
        .arg(all ? QStringLiteral("all days") : DayText(ws_->dtDatum), view_.dateLabel,
             actual.join(QStringLiteral("; ")), expected.join(QStringLiteral("; ")));

  // Both sums and the status text built from them must match the rows the query gives.
  if (list.totalRealMinutes() != real || list.totalInvoicedMinutes() != invoiced ||
      view_.statusTotals != ListTotalsText(real, invoiced))
    return QStringLiteral("the totals read \"%1\" but the rows shown add up to %2 and %3 minutes")
        .arg(view_.statusTotals)
        .arg(real)
        .arg(invoiced);
  const int n = int(expected.size());
  // One row is "1 Eintrag"; zero and more use the plural.
  const QString count = n == 1 ? QStringLiteral("1 Eintrag") : QString::number(n) + QStringLiteral(" Einträge");
  if (view_.statusCount != count)
    return QStringLiteral("the status bar reads \"%1\" for %2 rows").arg(view_.statusCount).arg(n);

  // The week label sums Monday to Sunday of the shown day over all entries, sent ones included,
  // whether or not all days are shown; TOTAL gives 0 when no row matches.
  const QDate monday = MondayOf(ws_->dtDatum);
  const qint64 week = db_->scalar(QStringLiteral("SELECT TOTAL(real_time) FROM tblTimeEntries WHERE import_yn IS NOT "
                                                 "NULL AND time BETWEEN '%1' AND '%2'")
                                      .arg(DayText(monday), DayText(monday.addDays(6))))
                          .toLongLong();
  if (view_.weekTotal != WeekTotalText(week))
    return QStringLiteral("the week label reads \"%1\" but the week's entries add up to %2 minutes")
        .arg(view_.weekTotal)
        .arg(week);
  return {};
}

}  // namespace kairon::test
