#pragma once

#include <rapidcheck/Gen.h>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>
#include <vector>

namespace kairon::test {

// One thing a user does in the window. A step that carries an answer (Ja or
// Nein) gives it to the first question the step asks, whatever the question;
// a step that asks nothing leaves its answer unused.
struct Step {
  enum class Op {
    New,            // "Neu"
    RowClick,       // select row n of the list and click it
    Edit,           // "Bearbeiten/Ändern"
    TypeReal,       // text typed into "Zeit:"
    TypeInvoiced,   // text typed into "Abrechenbare Zeit:"
    TypeActivity,   // text typed into "Tätigkeit:"
    TypeNote,       // text typed into "Notiz zur Tätigkeit:"
    ChooseProject,  // position n in a chooser, -1 for a text that names nothing
    ChooseFile,
    ChooseGroup,
    ChooseActivity,
    LeaveReal,  // focus into the field, then Tab out of it
    LeaveInvoiced,
    Save,    // "Speichern"
    Cancel,  // "Abbrechen"
    Escape,  // Escape in the entry panel
    Delete,  // the list's menu on row n: delete
    Lock,    // the list's menu on row n: lock or unlock
    Copy,    // the list's menu on row n: copy
    Day,     // the day button with tag n (2 Monday ... 8 Sunday)
    WeekBack,
    WeekForward,
    ShowAll,      // tick or untick "Zeige alle ..."
    Stopwatch,    // n minutes pass, then the stopwatch button
    GetProjects,  // the four downloads, each answered with the full master list
    GetFiles,
    GetGroups,
    GetActivities,
    Upload,  // "Übertragen", answered by the server as `reply` says
    Undo,    // "Rückgängig"
    Redo,    // "Wiederholen"
  };
  // How the server answers an upload.
  enum class Reply {
    Accepted,     // every entry stored, empty failure list
    Rejected,     // the entries at `positions` refused
    Error,        // a reported error with the failure list `positions`
    ErrorNoList,  // a reported error without a failure list: fate unknown
    CutOff,       // the body arrives, no answer comes, the user cancels
    Dropped,      // the body arrives, the server hangs up without a word
  };

  // The answer to an upload whose outcome stayed open, when the next one asks.
  enum class Open { Again, Mark, Later };

  Op op = Op::New;
  int n = 0;
  bool yes = true;
  QString text;
  Reply reply = Reply::Accepted;
  std::vector<int> positions;
  Open open = Open::Again;

  // The step as one short line, e.g. RowClick(0), TypeReal("1,5"),
  // Upload(Ja, rejected [1,0]), Upload(Ja, accepted, mark) (an open upload's
  // answer is written when it is not "again"). ParseSequence reads it back.
  QString toText() const;
  bool operator==(const Step&) const = default;
};

using Steps = std::vector<Step>;

// A sequence as its steps' texts joined by "; ".
QString SequenceText(const Steps& steps);
// Reads SequenceText back; nullopt (with the reason in *error) for a text it
// cannot read.
std::optional<Steps> ParseSequence(const QString& text, QString* error = nullptr);

// A generated sequence of steps, shown one step per line when RapidCheck
// reports it.
struct Sequence {
  Steps steps;
};
void showValue(const Sequence& sequence, std::ostream& os);

// Which steps a walk draws from: every step, or the list's commands that
// change entries without the form (delete, lock, the upload, undo and redo)
// with a few whole edits and copies between them, so that they meet often.
enum class Walk { AllSteps, ListCommands };

rc::Gen<Step> GenStep(Walk walk);
rc::Gen<Sequence> GenSequence(Walk walk);

}  // namespace kairon::test
