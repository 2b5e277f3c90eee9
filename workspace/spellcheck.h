#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace kairon {

class TDataModuleMain;

// The German spell check of the description: Hunspell with a dictionary, a
// personal word list (a UTF-8 text file, one word a line, written whole or not
// at all), words ignored for this run, and the words of the master data's
// names. Words with digits, abbreviations ("BGB", "GmbH", and "Abs." where the
// dictionary knows it with its full stop) and file numbers ("A-1", "4711/12")
// count as correct. It only reads text, never changes it.
class SpellChecker {
 public:
  SpellChecker();
  ~SpellChecker();
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  // Loads a dictionary (path without ".aff"/".dic"). False when its files are missing.
  bool load(const QString& basePath);
  bool loaded() const { return hunspell_ != nullptr; }
  // Where Debian puts the German dictionary; empty when it is not there.
  static QString GermanDictionary();

  // The personal word list beside the database: "<base>-woerterbuch.txt".
  static QString PersonalListPathFor(const QString& databasePath);
  void setPersonalList(const QString& path);
  // Adds a word to the personal list and writes the file. False when it could not be written.
  bool addToPersonal(const QString& word);
  void ignore(const QString& word);
  // Every word of the names of projects, case files, practice groups and activities.
  void readMasterWords(TDataModuleMain& dm);
  // The same from the file, on a connection of its own (for a thread of its own).
  void readMasterWords(const QString& databasePath);
  static QSet<QString> MasterWords(const QString& databasePath);
  // Words that count as right from now on (the master data's).
  void acceptWords(const QSet<QString>& words);

  struct Range {
    int start = 0;
    int length = 0;
    bool operator==(const Range&) const = default;
  };
  // The misspelt words of a text.
  QList<Range> misspelled(const QString& text) const;
  // The word of text at position, and its range; empty when there is none.
  static Range WordAt(const QString& text, int position);
  bool isCorrect(const QString& word) const;
  // The word at r within text: also right when the dictionary knows it with
  // the full stop that follows it.
  bool isCorrectIn(const QString& text, Range r) const;
  // Capitals only ("BGB"), or two capitals or more among small letters
  // ("GmbH", "KGaA"); not two capitals before small letters only ("BEsprechung").
  static bool IsAbbreviation(const QString& word);
  // Up to five suggestions.
  QStringList suggestions(const QString& word) const;

 private:
  bool known(const QString& word) const;
  std::unique_ptr<Hunspell> hunspell_;
  QString personalPath_;
  QStringList personal_;
  QSet<QString> accepted_;  // personal, ignored and master-data words
  mutable QHash<QString, bool> cache_;
};

}  // namespace kairon
