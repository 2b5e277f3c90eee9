/*
 * Writes property-test steps as one line of text, reads that text back, and generates random step
 * sequences with rapidcheck. Every Op has a name in kOpNames and an argument shape from ArgsOf.
 * Step::toText writes the name plus arguments in that shape, and ReadStep, driven by ParseSequence
 * over a Reader, reads the same shape back. GenStep draws single steps by weight, with one
 * weighting for the list-command walk and another for the full walk. GenSequence collects them
 * into a Sequence, which showValue prints once per line and once as a row that ParseSequence
 * accepts.
 */
#include "tests/property/steps.h"

#include <rapidcheck.h>
#include <array>

namespace kairon::test {

namespace {

using Op = Step::Op;
using Reply = Step::Reply;

// Pairs each Op with the name toText writes and ReadStep looks up; the names hold only letters
// because Reader::name stops at the first non-letter.
struct OpName {
  Op op;
  const char* name;
};
constexpr std::array kOpNames{
    OpName{Op::New, "New"},
    OpName{Op::RowClick, "RowClick"},
    OpName{Op::Edit, "Edit"},
    OpName{Op::TypeReal, "TypeReal"},
    OpName{Op::TypeInvoiced, "TypeInvoiced"},
    OpName{Op::TypeActivity, "TypeActivity"},
    OpName{Op::TypeNote, "TypeNote"},
    OpName{Op::ChooseProject, "ChooseProject"},
    OpName{Op::ChooseFile, "ChooseFile"},
    OpName{Op::ChooseGroup, "ChooseGroup"},
    OpName{Op::ChooseActivity, "ChooseActivity"},
    OpName{Op::LeaveReal, "LeaveReal"},
    OpName{Op::LeaveInvoiced, "LeaveInvoiced"},
    OpName{Op::Save, "Save"},
    OpName{Op::Cancel, "Cancel"},
    OpName{Op::Escape, "Escape"},
    OpName{Op::Delete, "Delete"},
    OpName{Op::Lock, "Lock"},
    OpName{Op::Copy, "Copy"},
    OpName{Op::Day, "Day"},
    OpName{Op::WeekBack, "WeekBack"},
    OpName{Op::WeekForward, "WeekForward"},
    OpName{Op::ShowAll, "ShowAll"},
    OpName{Op::Stopwatch, "Stopwatch"},
    OpName{Op::GetProjects, "GetProjects"},
    OpName{Op::GetFiles, "GetFiles"},
    OpName{Op::GetGroups, "GetGroups"},
    OpName{Op::GetActivities, "GetActivities"},
    OpName{Op::Upload, "Upload"},
    OpName{Op::Undo, "Undo"},
    OpName{Op::Redo, "Redo"},
};

// Two replies share the name "error": ErrorNoList prints it bare, Error appends its position list,
// and ReadStep tells them apart by whether a list follows.
struct ReplyName {
  Reply reply;
  const char* name;
};
constexpr std::array kReplyNames{
    ReplyName{Reply::Accepted, "accepted"}, ReplyName{Reply::Rejected, "rejected"},
    ReplyName{Reply::Error, "error"},       ReplyName{Reply::ErrorNoList, "error"},
    ReplyName{Reply::CutOff, "cut off"},    ReplyName{Reply::Dropped, "dropped"},
};

// The arguments each kind of step carries.
enum class Args { None, Number, Answer, NumberAnswer, Text, Upload };

// The one table that both toText and ReadStep consult, so changing a step's arguments here changes
// writing and reading together; ops not listed are written and read without parentheses.
Args ArgsOf(Op op) {
  switch (op) {
    case Op::RowClick:
    case Op::ChooseProject:
    case Op::ChooseFile:
    case Op::ChooseGroup:
    case Op::ChooseActivity:
    case Op::Lock:
    case Op::Copy:
    case Op::Day:
      return Args::Number;
    case Op::Save:
    case Op::Escape:
      return Args::Answer;
    case Op::Delete:
    case Op::Stopwatch:
      return Args::NumberAnswer;
    case Op::TypeReal:
    case Op::TypeInvoiced:
    case Op::TypeActivity:
    case Op::TypeNote:
      return Args::Text;
    case Op::Upload:
      return Args::Upload;
    default:
      return Args::None;
  }
}

// Names for the optional last upload argument; toText leaves out Again, and ReadStep sets open
// only when a comma follows the reply.
struct OpenName {
  Step::Open open;
  const char* name;
};
constexpr std::array kOpenNames{OpenName{Step::Open::Again, "again"}, OpenName{Step::Open::Mark, "mark"},
                                OpenName{Step::Open::Later, "later"}};

// Same words Reader::answer accepts.
QString Answer(bool yes) {
  return yes ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

// Backslash-escapes quote and backslash and writes CR and LF as \r and \n, so "Zeile 1\r\nZeile 2"
// stays on one line; Reader::quoted undoes exactly this.
QString Quoted(const QString& text) {
  QString out = QStringLiteral("\"");
  for (const QChar c : text) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
      out += QLatin1Char('\\') + c;
    else if (c == QLatin1Char('\r'))
      out += QStringLiteral("\\r");
    else if (c == QLatin1Char('\n'))
      out += QStringLiteral("\\n");
    else
      out += c;
  }
  return out + QLatin1Char('"');
}

// {0,-1,4} becomes "[0,-1,4]", an empty list "[]", the form Reader::positions reads.
QString Positions(const std::vector<int>& positions) {
  QStringList parts;
  for (const int p : positions) parts << QString::number(p);
  return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Reads the text of a sequence one token after the other.
class Reader {
 public:
  // Keeps a reference to the text, so the string must outlive the Reader; every read first skips
  // whitespace, and take and takeWord move pos_ only when they match.
  explicit Reader(const QString& text) : text_(text) {}

  bool atEnd() {
    skipSpace();
    return pos_ >= text_.size();
  }
  bool take(QChar c) {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // Matches a prefix, not a whole word: "Jax" takes "Ja" and leaves "x" for the next read.
  bool takeWord(const QString& word) {
    skipSpace();
    if (QStringView(text_).mid(pos_).startsWith(word)) {
      pos_ += word.size();
      return true;
    }
    return false;
  }
  // Returns an empty name at a non-letter, which matches no entry in kOpNames.
  QString name() {
    skipSpace();
    const qsizetype start = pos_;
    while (pos_ < text_.size() && text_[pos_].isLetter()) ++pos_;
    return text_.mid(start, pos_ - start);
  }
  // An optional minus, then digits; "", a lone "-" or a value beyond int makes toInt fail and
  // yields nullopt, though pos_ has already moved past what was scanned.
  std::optional<int> number() {
    skipSpace();
    const qsizetype start = pos_;
    if (pos_ < text_.size() && text_[pos_] == QLatin1Char('-')) ++pos_;
    while (pos_ < text_.size() && text_[pos_].isDigit()) ++pos_;
    bool ok = false;
    const int n = text_.mid(start, pos_ - start).toInt(&ok);
    if (!ok) return std::nullopt;
    return n;
  }
  std::optional<bool> answer() {
    if (takeWord(QStringLiteral("Ja"))) return true;
    if (takeWord(QStringLiteral("Nein"))) return false;
    return std::nullopt;
  }
  // Any other escaped character stands for itself, so \" gives a quote; a missing closing quote or
  // a backslash at the end yields nullopt.
  std::optional<QString> quoted() {
    if (!take(QLatin1Char('"'))) return std::nullopt;
    QString out;
    while (pos_ < text_.size()) {
      const QChar c = text_[pos_++];
      if (c == QLatin1Char('"')) return out;
      if (c != QLatin1Char('\\')) {
        out += c;
        continue;
      }
      if (pos_ >= text_.size()) return std::nullopt;
      const QChar e = text_[pos_++];
      out += e == QLatin1Char('r') ? QChar(u'\r') : e == QLatin1Char('n') ? QChar(u'\n') : e;
    }
    return std::nullopt;
  }
  // "[]" gives an empty list and "[1, -1]" two numbers; "[1,]" fails because a number must follow
  // each comma.
  std::optional<std::vector<int>> positions() {
    std::vector<int> out;
    if (!take(QLatin1Char('['))) return std::nullopt;
    if (take(QLatin1Char(']'))) return out;
    do {
      const std::optional<int> p = number();
      if (!p) return std::nullopt;
      out.push_back(*p);
    } while (take(QLatin1Char(',')));
    if (!take(QLatin1Char(']'))) return std::nullopt;
    return out;
  }
  qsizetype pos() const { return pos_; }

 private:
  void skipSpace() {
    while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
  }
  const QString& text_;
  qsizetype pos_ = 0;
};

// Reads the name, looks up its Op, then reads the arguments ArgsOf prescribes inside parentheses;
// any mismatch gives nullopt. Example: "Delete(2, Nein)" sets n = 2 and yes = false.
std::optional<Step> ReadStep(Reader& in) {
  const QString name = in.name();
  Step s;
  bool known = false;
  for (const OpName& o : kOpNames)
    if (name == QLatin1String(o.name)) {
      s.op = o.op;
      known = true;
    }
  if (!known) return std::nullopt;
  const Args args = ArgsOf(s.op);
  if (args == Args::None) return s;
  if (!in.take(QLatin1Char('('))) return std::nullopt;
  switch (args) {
    case Args::Number:
    case Args::NumberAnswer: {
      const std::optional<int> n = in.number();
      if (!n) return std::nullopt;
      s.n = *n;
      if (args == Args::NumberAnswer) {
        if (!in.take(QLatin1Char(','))) return std::nullopt;
        const std::optional<bool> yes = in.answer();
        if (!yes) return std::nullopt;
        s.yes = *yes;
      }
      break;
    }
    case Args::Answer: {
      const std::optional<bool> yes = in.answer();
      if (!yes) return std::nullopt;
      s.yes = *yes;
      break;
    }
    case Args::Text: {
      const std::optional<QString> text = in.quoted();
      if (!text) return std::nullopt;
      s.text = *text;
      break;
    }
    // Shape is answer, comma, reply, an optional list, then optionally ", open". Example:
    // "Upload(Ja, error [1], later)" yields yes = true, Reply::Error, positions {1}, Open::Later.
    case Args::Upload: {
      const std::optional<bool> yes = in.answer();
      if (!yes || !in.take(QLatin1Char(','))) return std::nullopt;
      s.yes = *yes;
      if (in.takeWord(QStringLiteral("accepted"))) {
        s.reply = Reply::Accepted;
      } else if (in.takeWord(QStringLiteral("rejected"))) {
        s.reply = Reply::Rejected;
        const auto p = in.positions();
        if (!p) return std::nullopt;
        s.positions = *p;
      } else if (in.takeWord(QStringLiteral("error"))) {
        s.reply = Reply::ErrorNoList;
        if (const auto p = in.positions()) {
          s.reply = Reply::Error;
          s.positions = *p;
        }
      } else if (in.takeWord(QStringLiteral("cut off"))) {
        s.reply = Reply::CutOff;
      } else if (in.takeWord(QStringLiteral("dropped"))) {
        s.reply = Reply::Dropped;
      } else {
        return std::nullopt;
      }
      // Without this comma, open keeps whatever a default Step holds.
      if (in.take(QLatin1Char(','))) {
        bool known = false;
        for (const OpenName& o : kOpenNames)
          if (!known && in.takeWord(QLatin1String(o.name))) {
            s.open = o.open;
            known = true;
          }
        if (!known) return std::nullopt;
      }
      break;
    }
    case Args::None:
      break;
  }
  if (!in.take(QLatin1Char(')'))) return std::nullopt;
  return s;
}

// A step with only its op set; every other field keeps Step's defaults.
Step Plain(Op op) {
  Step s;
  s.op = op;
  return s;
}

}  // namespace

// Inverse of ReadStep. Example: an upload with yes, Rejected, positions {0,2} and Mark prints
// "Upload(Ja, rejected [0,2], mark)".
QString Step::toText() const {
  QString name;
  for (const OpName& o : kOpNames)
    if (o.op == op) name = QLatin1String(o.name);
  switch (ArgsOf(op)) {
    case Args::None:
      return name;
    case Args::Number:
      return name + QStringLiteral("(%1)").arg(n);
    case Args::Answer:
      return name + QStringLiteral("(%1)").arg(Answer(yes));
    case Args::NumberAnswer:
      return name + QStringLiteral("(%1, %2)").arg(n).arg(Answer(yes));
    case Args::Text:
      return name + QLatin1Char('(') + Quoted(text) + QLatin1Char(')');
    case Args::Upload: {
      QString replyText;
      for (const ReplyName& r : kReplyNames)
        if (r.reply == reply) replyText = QLatin1String(r.name);
      // Only these two replies carry positions; for the others the list is not printed even when
      // it is non-empty.
      if (reply == Reply::Rejected || reply == Reply::Error) replyText += QLatin1Char(' ') + Positions(positions);
      for (const OpenName& o : kOpenNames)
        if (o.open == open && open != Open::Again) replyText += QStringLiteral(", ") + QLatin1String(o.name);
      return name + QStringLiteral("(%1, %2)").arg(Answer(yes), replyText);
    }
  }
  return name;
}

QString SequenceText(const Steps& steps) {
  QStringList parts;
  for (const Step& s : steps) parts << s.toText();
  return parts.join(QStringLiteral("; "));
}

// Steps are separated by ';'; a trailing ';' is accepted because the loop checks atEnd again. On
// failure the error names the character where reading stopped.
std::optional<Steps> ParseSequence(const QString& text, QString* error) {
  Reader in(text);
  Steps out;
  while (!in.atEnd()) {
    const std::optional<Step> s = ReadStep(in);
    if (!s || (!in.atEnd() && !in.take(QLatin1Char(';')))) {
      if (error) *error = QStringLiteral("unreadable step at character %1 of: %2").arg(in.pos()).arg(text);
      return std::nullopt;
    }
    out.push_back(*s);
  }
  return out;
}

// rapidcheck prints a counterexample with this function; the "as one row" line is the form
// ParseSequence reads, so a failing run can be replayed.
void showValue(const Sequence& sequence, std::ostream& os) {
  os << "\n";
  for (const Step& s : sequence.steps) os << "  " << s.toText().toStdString() << "\n";
  os << "as one row: " << SequenceText(sequence.steps).toStdString();
}

// Each helper lambda builds one kind of step from Plain plus its drawn argument, so generated
// steps match the argument shapes in ArgsOf.
rc::Gen<Step> GenStep(Walk walk) {
  namespace gen = rc::gen;
  const auto plain = [](Op op) { return gen::just(Plain(op)); };
  const auto withNumber = [](Op op, rc::Gen<int> numbers) {
    return gen::map(numbers, [op](int n) {
      Step s = Plain(op);
      s.n = n;
      return s;
    });
  };
  const auto withAnswer = [](Op op) {
    return gen::map(gen::element(true, false), [op](bool yes) {
      Step s = Plain(op);
      s.yes = yes;
      return s;
    });
  };
  const auto withNumberAnswer = [](Op op, rc::Gen<int> numbers) {
    return gen::apply(
        [op](int n, bool yes) {
          Step s = Plain(op);
          s.n = n;
          s.yes = yes;
          return s;
        },
        numbers, gen::element(true, false));
  };
  const auto typed = [](Op op, rc::Gen<QString> texts) {
    return gen::map(texts, [op](const QString& text) {
      Step s = Plain(op);
      s.text = text;
      return s;
    });
  };
  // What the time fields' key filter lets through: digits and commas.
  const auto timeTexts = gen::element(QStringLiteral("10"), QStringLiteral("90"), QStringLiteral("1,5"),
                                      QStringLiteral("0"), QString(), QStringLiteral("0,25"), QStringLiteral("1441"),
                                      QStringLiteral("24,01"), QStringLiteral("1,2,3"), QStringLiteral("5"));
  const auto descriptions = gen::element(QStringLiteral("Besprechung"), QString(), QStringLiteral("geht's"),
                                         QStringLiteral("Zeile 1\r\nZeile 2"), QStringLiteral("Telefonat mit Mandant"));
  const auto notes = gen::element(QStringLiteral("Rückruf"), QString(), QStringLiteral("x"));
  // Numbers drawn evenly whatever the size, shrinking towards the lowest.
  const auto evenly = [](int min, int max) { return gen::resize(100, gen::inRange(min, max)); };
  // 0, 1, 2, -1, 4, ...: a few positions in range first, then one before and after.
  const auto positions = [evenly](int max) { return gen::map(evenly(0, max), [](int i) { return i == 3 ? -1 : i; }); };
  // gen::inRange excludes its upper bound, so rows are 0 to 3, days 2 to 8 and stopwatch values 0
  // to 179. positions(4) yields 0, 1, 2 and -1, since 3 is replaced by -1.
  const auto rows = evenly(0, 4);
  const auto choices = positions(4);
  // Positions are kept only for Rejected and Error. Their values come from positions(5), which
  // yields 0, 1, 2, -1 and 4, and resize(4) keeps the lists short. The reply weights total 12, so
  // about a quarter of uploads are accepted.
  const auto upload = gen::apply(
      [](bool yes, Reply reply, std::vector<int> positions, Step::Open open) {
        Step s = Plain(Op::Upload);
        s.yes = yes;
        s.reply = reply;
        if (reply == Reply::Rejected || reply == Reply::Error) s.positions = std::move(positions);
        s.open = open;
        return s;
      },
      gen::element(true, false),
      // Uploads left open half the time, so that settling them meets the other steps.
      gen::weightedElement<Reply>({{3, Reply::Accepted},
                                   {2, Reply::Rejected},
                                   {1, Reply::Error},
                                   {2, Reply::ErrorNoList},
                                   {1, Reply::CutOff},
                                   {3, Reply::Dropped}}),
      gen::resize(4, gen::container<std::vector<int>>(positions(5))),
      gen::element(Step::Open::Again, Step::Open::Mark, Step::Open::Later));

  // This walk has no New, Escape, typed times or descriptions, choosers, week moves, stopwatch or
  // master-data fetches, so list actions, uploads and undo make up most of its steps.
  if (walk == Walk::ListCommands)
    return gen::weightedOneOf<Step>({
        {4, withNumber(Op::RowClick, rows)},
        {2, plain(Op::Edit)},
        {2, typed(Op::TypeNote, notes)},
        {3, withAnswer(Op::Save)},
        {1, plain(Op::Cancel)},
        {3, withNumberAnswer(Op::Delete, rows)},
        {4, withNumber(Op::Lock, rows)},
        {2, withNumber(Op::Copy, rows)},
        {1, withNumber(Op::Day, evenly(2, 9))},
        {1, plain(Op::ShowAll)},
        {6, upload},
        {5, plain(Op::Undo)},
        {3, plain(Op::Redo)},
    });
  // The full walk covers every Op; Save, RowClick and Upload carry the highest weights, so forms
  // are often saved and then uploaded.
  return gen::weightedOneOf<Step>({
      {4, plain(Op::New)},
      {6, withNumber(Op::RowClick, rows)},
      {5, plain(Op::Edit)},
      {4, typed(Op::TypeReal, timeTexts)},
      {3, typed(Op::TypeInvoiced, timeTexts)},
      {3, typed(Op::TypeActivity, descriptions)},
      {2, typed(Op::TypeNote, notes)},
      {2, withNumber(Op::ChooseProject, choices)},
      {2, withNumber(Op::ChooseFile, choices)},
      {2, withNumber(Op::ChooseGroup, choices)},
      {2, withNumber(Op::ChooseActivity, choices)},
      {2, plain(Op::LeaveReal)},
      {2, plain(Op::LeaveInvoiced)},
      {6, withAnswer(Op::Save)},
      {2, plain(Op::Cancel)},
      {2, withAnswer(Op::Escape)},
      {2, withNumberAnswer(Op::Delete, rows)},
      {2, withNumber(Op::Lock, rows)},
      {2, withNumber(Op::Copy, rows)},
      {2, withNumber(Op::Day, evenly(2, 9))},
      {1, plain(Op::WeekBack)},
      {1, plain(Op::WeekForward)},
      {2, plain(Op::ShowAll)},
      {2, withNumberAnswer(Op::Stopwatch, evenly(0, 180))},
      {1, plain(Op::GetProjects)},
      {1, plain(Op::GetFiles)},
      {1, plain(Op::GetGroups)},
      {1, plain(Op::GetActivities)},
      {5, upload},
      {3, plain(Op::Undo)},
      {2, plain(Op::Redo)},
  });
}

// Sequence length follows rapidcheck's size, and shrinking drops or simplifies steps while keeping
// each one valid.
rc::Gen<Sequence> GenSequence(Walk walk) {
  return rc::gen::map(rc::gen::container<Steps>(GenStep(walk)), [](Steps steps) { return Sequence{std::move(steps)}; });
}

}  // namespace kairon::test
