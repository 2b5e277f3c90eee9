/*
 * SpellChecker decides which words of a text count as right. isCorrect tries, in this order: no
 * dictionary or an empty word (correct), digits, the accepted_ set, a cached or fresh Hunspell
 * verdict, the parts of a compound, and the abbreviation rule. misspelled walks the text, takes
 * each word's range from WordAt, and checks it with isCorrectIn. accepted_ gathers the personal
 * list, ignored words and master data names. cache_ memoises dictionary verdicts and is cleared or
 * trimmed whenever those sources change.
 */
#include "workspace/spellcheck.h"

#include <sqlite3.h>
#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "store/dmMain.h"

namespace kairon {

namespace {

// Characters that join the parts of a file number or a compound inside a word.
bool IsJoiner(QChar c) {
  return c == QLatin1Char('-') || c == QLatin1Char('/');
}

bool IsWordChar(QChar c) {
  return c.isLetterOrNumber();
}

// Adds each run of letters of text as a word.
void AddWordsOf(QStringView text, QSet<QString>& into) {
  // The loop runs up to i == n, so a word at the very end of the text is closed too.
  qsizetype start = -1;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i <= n; ++i) {
    if (i < n && text[i].isLetter()) {
      if (start < 0) start = i;
    } else if (start >= 0) {
      // Most words of a firm's names repeat: looked up in place, copied only when new.
      const QString word = QString::fromRawData(text.data() + start, i - start);
      if (!into.contains(word)) into.insert(QString(word.constData(), word.size()));
      start = -1;
    }
  }
}

}  // namespace

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

QString SpellChecker::GermanDictionary() {
  // The fixed paths are tried in order; the first with both files wins.
  for (const char* base : {"/usr/share/hunspell/de_DE", "/usr/share/myspell/dicts/de_DE"}) {
    const QString path = QString::fromLatin1(base);
    if (QFileInfo::exists(path + QStringLiteral(".aff")) && QFileInfo::exists(path + QStringLiteral(".dic")))
      return path;
  }
  return {};
}

bool SpellChecker::load(const QString& basePath) {
  const QString aff = basePath + QStringLiteral(".aff");
  const QString dic = basePath + QStringLiteral(".dic");
  // On failure the dictionary loaded before stays in place.
  if (basePath.isEmpty() || !QFileInfo::exists(aff) || !QFileInfo::exists(dic)) return false;
  hunspell_ = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
  // Cached verdicts came from the old dictionary, so they are dropped.
  cache_.clear();
  return true;
}

QString SpellChecker::PersonalListPathFor(const QString& databasePath) {
  const QFileInfo info(databasePath);
  // For example "/data/kanzlei.db" gives "/data/kanzlei-woerterbuch.txt". completeBaseName drops
  // only the last suffix, so "a.b.db" gives "a.b".
  return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral("-woerterbuch.txt"));
}

void SpellChecker::setPersonalList(const QString& path) {
  personalPath_ = path;
  // personal_ starts afresh, but accepted_ only grows, so words from a list set earlier stay
  // accepted.
  personal_.clear();
  QFile f(path);
  if (f.open(QIODevice::ReadOnly))
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
      const QString word = line.trimmed();
      // trimmed also removes the "\r" of Windows line ends. Blank lines and duplicates are
      // dropped.
      if (!word.isEmpty() && !personal_.contains(word)) personal_ << word;
    }
  for (const QString& word : std::as_const(personal_)) accepted_.insert(word);
  cache_.clear();
}

bool SpellChecker::addToPersonal(const QString& word) {
  if (word.isEmpty()) return false;
  // Work is done on a copy, so personal_ and accepted_ change only after QSaveFile has committed
  // the whole file.
  QStringList words = personal_;
  if (!words.contains(word)) words << word;
  QSaveFile f(personalPath_);
  if (personalPath_.isEmpty() || !f.open(QIODevice::WriteOnly)) return false;
  f.write((words.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  if (!f.commit()) return false;
  personal_ = words;
  accepted_.insert(word);
  // Only this word's verdict can have changed, so only its cache entry goes.
  cache_.remove(word);
  return true;
}

void SpellChecker::ignore(const QString& word) {
  accepted_.insert(word);
  cache_.remove(word);
}

// One column of names; a case file contributes its number and name joined by a space.
const char* const kMasterNames =
    "SELECT projekt_name AS name FROM tblProject UNION ALL SELECT file_number || ' ' || file_name FROM tblFiles "
    "UNION ALL SELECT practice_group_name FROM tblPractice_Group UNION ALL SELECT activity_name FROM tblActivity";

void SpellChecker::readMasterWords(const QString& databasePath) {
  acceptWords(MasterWords(databasePath));
}

void SpellChecker::acceptWords(const QSet<QString>& words) {
  // An empty set takes the words over whole; otherwise they are merged in.
  if (accepted_.isEmpty())
    accepted_ = words;
  else
    accepted_.unite(words);
  cache_.clear();
}

QSet<QString> SpellChecker::MasterWords(const QString& databasePath) {
  QSet<QString> words;
  sqlite3* db = nullptr;
  // A read-only connection of its own; if it cannot be opened or prepared, the result is an empty
  // set. sqlite3_close runs in either case, since a failed open can still hand back a handle.
  if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // Waits up to 3000 ms for a lock held by another connection.
    sqlite3_busy_timeout(db, 3000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, kMasterNames, -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        // As UTF-16 straight from SQLite: no text is made for a name, only for its words.
        const auto* p = static_cast<const char16_t*>(sqlite3_column_text16(stmt, 0));
        // sqlite3_column_bytes16 counts bytes, so it is halved to get UTF-16 units.
        if (p) AddWordsOf(QStringView(p, sqlite3_column_bytes16(stmt, 0) / 2), words);
      }
      sqlite3_finalize(stmt);
    }
  }
  sqlite3_close(db);
  return words;
}

void SpellChecker::readMasterWords(TDataModuleMain& dm) {
  TQuery q(dm, QString::fromLatin1(kMasterNames));
  q.Open();
  for (; !q.Eof(); q.Next())
    AddWordsOf(q.textAt(0), accepted_);
  q.Close();
  cache_.clear();
}

bool SpellChecker::known(const QString& word) const {
  // Accepted words skip both the dictionary and the cache.
  if (accepted_.contains(word)) return true;
  const auto hit = cache_.constFind(word);
  if (hit != cache_.constEnd()) return *hit;
  // cache_ is mutable, so this const method can record each dictionary verdict.
  const bool ok = hunspell_->spell(word.toStdString());
  cache_.insert(word, ok);
  return ok;
}

bool SpellChecker::isCorrect(const QString& word) const {
  if (!hunspell_ || word.isEmpty()) return true;
  // Words with digits: numbers, file numbers, dates.
  if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); })) return true;
  if (known(word)) return true;
  // A compound with hyphens or slashes ("Miet-Kaution", "und/oder") is right
  // when each of its parts is.
  for (const QChar joiner : {QLatin1Char('-'), QLatin1Char('/')}) {
    if (!word.contains(joiner)) continue;
    // Returns at the first joiner found. "Miet-Kaution/Zins" splits at "-", and the recursion then
    // splits "Kaution/Zins" at "/". A word of joiners only has no parts and is wrong.
    const QStringList parts = word.split(joiner, Qt::SkipEmptyParts);
    return !parts.isEmpty() &&
           std::all_of(parts.begin(), parts.end(), [this](const QString& p) { return isCorrect(p); });
  }
  return IsAbbreviation(word);
}

bool SpellChecker::IsAbbreviation(const QString& word) {
  const auto upper = std::count_if(word.begin(), word.end(), [](QChar c) { return c.isUpper(); });
  // Fewer than two capitals is never an abbreviation, so an ordinary misspelt word stays wrong.
  if (upper < 2) return false;
  // Capitals only, e.g. "BGB" with 3 capitals in 3 characters.
  if (upper == word.size()) return true;
  // Two capitals and then small letters only is a slip of the shift key.
  const bool slip = word.size() >= 4 && word[0].isUpper() && word[1].isUpper() &&
                    std::all_of(word.begin() + 2, word.end(), [](QChar c) { return c.isLower(); });
  return !slip;
}

bool SpellChecker::isCorrectIn(const QString& text, Range r) const {
  if (isCorrect(text.mid(r.start, r.length))) return true;
  // Abbreviations the dictionary knows with their full stop: "Abs.", "bzw.", "vgl.".
  const int end = r.start + r.length;
  // "Abs" alone fails; in "Abs. 2" the next character is a full stop, so "Abs." is looked up.
  return end < text.size() && text[end] == QLatin1Char('.') && known(text.mid(r.start, r.length + 1));
}

SpellChecker::Range SpellChecker::WordAt(const QString& text, int position) {
  const int n = int(text.size());
  // position == n is allowed: a word ending at the end of the text is found there.
  if (position < 0 || position > n) return {};
  int start = position;
  // Crosses word characters, and a joiner only when a word character precedes it. In "A-1 x" at
  // position 2 this gives start 0 and end 3, the range {0,3}, which is "A-1".
  while (start > 0 &&
         (IsWordChar(text[start - 1]) || (IsJoiner(text[start - 1]) && start > 1 && IsWordChar(text[start - 2]))))
    --start;
  int end = position;
  while (end < n && (IsWordChar(text[end]) || (IsJoiner(text[end]) && end + 1 < n && IsWordChar(text[end + 1])))) ++end;
  while (start < end && IsJoiner(text[start])) ++start;
  return {start, end - start};
}

QList<SpellChecker::Range> SpellChecker::misspelled(const QString& text) const {
  QList<Range> out;
  if (!hunspell_) return out;
  const int n = int(text.size());
  int i = 0;
  while (i < n) {
    if (!IsWordChar(text[i])) {
      ++i;
      continue;
    }
    const Range r = WordAt(text, i);
    // A length of at least 1 makes the loop always move forward.
    const int length = std::max(1, r.length);
    if (r.length > 0 && !isCorrectIn(text, r)) out.append(r);
    i = r.start + length;
  }
  return out;
}

QStringList SpellChecker::suggestions(const QString& word) const {
  QStringList out;
  if (!hunspell_) return out;
  for (const std::string& s : hunspell_->suggest(word.toStdString())) {
    out << QString::fromStdString(s);
    // Stops after five suggestions.
    if (out.size() == 5) break;
  }
  return out;
}

}  // namespace kairon
