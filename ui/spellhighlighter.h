#pragma once

#include <QObject>
#include <QPointer>
#include <QSyntaxHighlighter>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QPlainTextEdit;

namespace kairon {

class SpellChecker;
class TDataModuleMain;
class TimeWorkspace;

// Marks misspelt words of a text field with a red wavy underline. It only
// formats; the text stays exactly as typed.
class TSpellHighlighter : public QSyntaxHighlighter {
  Q_OBJECT
 public:
  TSpellHighlighter(const SpellChecker& checker, QTextDocument* document);

 protected:
  void highlightBlock(const QString& text) override;

 private:
  const SpellChecker& checker_;
};

// The spell check of "Tätigkeit:": loads the dictionary on a thread of its
// own (the window does not wait for it), then underlines the field and adds
// suggestions, "Ignorieren" and "Zum Wörterbuch hinzufügen" to its context
// menu. Without a dictionary it says so once in the status bar.
class TSpellSupport : public QObject {
  Q_OBJECT
 public:
  TSpellSupport(QPlainTextEdit* field, TimeWorkspace& ws, std::function<void(const QString&)> note, QObject* parent);
  ~TSpellSupport() override;

  void start(const QString& dictionary, const QString& databasePath);
  // After a download of master data: the words of the names are read again.
  void masterDataChanged();
  // Waits for the dictionary (tests).
  void waitLoaded();
  const SpellChecker* checker() const { return checker_.get(); }
  TSpellHighlighter* highlighter() const { return highlighter_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void install();
  void refreshMasterWords();

  QPlainTextEdit* field_;
  TimeWorkspace& ws_;
  std::function<void(const QString&)> note_;
  std::unique_ptr<SpellChecker> checker_;
  QPointer<TSpellHighlighter> highlighter_;
  std::thread loader_;
  // What the loader made, until install() takes it on the window's thread.
  std::mutex loadedMutex_;
  std::unique_ptr<SpellChecker> loaded_;
  bool masterWordsDue_ = false;
};

}  // namespace kairon
