#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "common/prompter.h"

namespace kairon::test {

// Records every message box the logic shows and answers confirmations from a script.
class ScriptedPrompter : public IPrompter {
 public:
  enum class Kind { Error, Info, Confirm, Choice, Plain, CommandError };
  struct Shown {
    Kind kind;
    QString text;
    // A confirmation whose default button is "Nein".
    bool defaultNo = false;
  };

  void showError(const QString& text) override { shown.append({Kind::Error, text}); }
  void showInfo(const QString& text) override { shown.append({Kind::Info, text}); }
  bool confirm(const QString& text) override {
    shown.append({Kind::Confirm, text});
    if (answers.isEmpty()) return defaultAnswer;
    return answers.takeFirst();
  }
  // Answered from the same script as confirm().
  bool confirmDefaultNo(const QString& text) override {
    shown.append({Kind::Confirm, text, true});
    if (answers.isEmpty()) return defaultAnswer;
    return answers.takeFirst();
  }
  // Answered from choices; without one, the last button (the one that cancels).
  int choose(const QString& text, const QStringList& buttons) override {
    shown.append({Kind::Choice, text});
    choiceButtons << buttons;
    if (choices.isEmpty()) return int(buttons.size()) - 1;
    return choices.takeFirst();
  }
  void showPlain(const QString& text) override { shown.append({Kind::Plain, text}); }
  void showCommandError(const QString& text) override { shown.append({Kind::CommandError, text}); }

  QStringList texts() const {
    QStringList out;
    for (const auto& s : shown) out << s.text;
    return out;
  }
  QStringList texts(Kind kind) const {
    QStringList out;
    for (const auto& s : shown)
      if (s.kind == kind) out << s.text;
    return out;
  }
  void clear() { shown.clear(); }

  QList<Shown> shown;
  QList<bool> answers;
  QList<int> choices;
  QList<QStringList> choiceButtons;
  bool defaultAnswer = true;
};

}  // namespace kairon::test
