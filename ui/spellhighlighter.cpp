/*
 * Spell-checks a plain text field. start() spawns a loader thread that loads the dictionary while
 * a nested thread reads master-data names. It hands the finished checker over through loaded_
 * under loadedMutex_ and queues install() onto this object's thread. install() then attaches the
 * highlighter and applies any master-word refresh requested meanwhile. The event filter replaces
 * the field's context menu with one carrying suggestions and dictionary actions. The destructor
 * joins the loader and deletes the highlighter before the checker it reads.
 */
#include "ui/spellhighlighter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include "store/dmMain.h"
#include "workspace/spellcheck.h"
#include "workspace/workspace.h"

namespace kairon {

TSpellHighlighter::TSpellHighlighter(const SpellChecker& checker, QTextDocument* document)
    : QSyntaxHighlighter(document), checker_(checker) {}

void TSpellHighlighter::highlightBlock(const QString& text) {
  QTextCharFormat wavy;
  wavy.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
  wavy.setUnderlineColor(Qt::red);
  // Ranges are offsets within this block's text, as setFormat expects.
  for (const SpellChecker::Range& r : checker_.misspelled(text)) setFormat(r.start, r.length, wavy);
}

TSpellSupport::TSpellSupport(QPlainTextEdit* field, TimeWorkspace& ws, std::function<void(const QString&)> note,
                             QObject* parent)
    : QObject(parent), field_(field), ws_(ws), note_(std::move(note)) {
  field_->installEventFilter(this);
}

void TSpellSupport::masterDataChanged() {
  // Names downloaded while the dictionary still loads are read once it is in use.
  if (!checker_ || masterWordsDue_) {
    masterWordsDue_ = true;
    return;
  }
  masterWordsDue_ = true;
  QTimer::singleShot(0, this, &TSpellSupport::refreshMasterWords);
}

TSpellSupport::~TSpellSupport() {
  // The loader's lambda captures this, writes loaded_ and queues install, so it must end before
  // members go.
  if (loader_.joinable()) loader_.join();
  // The highlighter reads the checker, which goes with this object.
  delete highlighter_.data();
}

void TSpellSupport::start(const QString& dictionary, const QString& databasePath) {
  // A repeated start waits for the earlier loader before replacing the thread object.
  if (loader_.joinable()) loader_.join();
  loader_ = std::thread([this, dictionary, databasePath] {
    // The names of a large file are read on one more thread while the
    // dictionary is parsed, so the window never waits for either.
    const bool found = QFileInfo::exists(dictionary + QStringLiteral(".dic"));
    QSet<QString> names;
    std::thread reader;
    // The reader captures names and databasePath by reference; the join below runs before either
    // is read or leaves scope.
    if (found) reader = std::thread([&names, &databasePath] { names = SpellChecker::MasterWords(databasePath); });
    auto checker = std::make_unique<SpellChecker>();
    // The && skips load entirely when no .dic file exists.
    const bool loaded = found && checker->load(dictionary);
    if (reader.joinable()) reader.join();
    if (loaded) {
      checker->acceptWords(names);
      checker->setPersonalList(SpellChecker::PersonalListPathFor(databasePath));
    } else {
      // A null checker reaches install, which then shows the missing-dictionary note.
      checker.reset();
    }
    {
      const std::lock_guard<std::mutex> lock(loadedMutex_);
      loaded_ = std::move(checker);
    }
    // Queued, so install runs on this object's thread, not the loader's.
    QMetaObject::invokeMethod(this, &TSpellSupport::install, Qt::QueuedConnection);
  });
}

void TSpellSupport::waitLoaded() {
  if (loader_.joinable()) loader_.join();
}

void TSpellSupport::install() {
  std::unique_ptr<SpellChecker> checker;
  {
    const std::lock_guard<std::mutex> lock(loadedMutex_);
    checker = std::move(loaded_);
  }
  if (!checker) {
    note_(QStringLiteral("Keine Rechtschreibprüfung: Das deutsche Wörterbuch wurde nicht gefunden."));
    return;
  }
  checker_ = std::move(checker);
  // The highlighter keeps a reference to *checker_, so checker_ must outlive it.
  highlighter_ = new TSpellHighlighter(*checker_, field_->document());
  if (masterWordsDue_) refreshMasterWords();
}

void TSpellSupport::refreshMasterWords() {
  masterWordsDue_ = false;
  if (!checker_) return;
  try {
    // An exception from reading is swallowed; the checker stays in use and the field is still
    // rehighlighted.
    checker_->readMasterWords(ws_.dataModule());
  } catch (const std::exception&) {
  }
  if (highlighter_) highlighter_->rehighlight();
}

bool TSpellSupport::eventFilter(QObject* watched, QEvent* event) {
  // Returning false lets other events through; without a checker the field shows its own menu.
  if (watched != field_ || event->type() != QEvent::ContextMenu || !checker_) return false;
  auto* e = static_cast<QContextMenuEvent*>(event);
  std::unique_ptr<QMenu> menu(field_->createStandardContextMenu(e->pos()));
  QTextCursor cursor = field_->cursorForPosition(e->pos());
  const QString blockText = cursor.block().text();
  const SpellChecker::Range r = SpellChecker::WordAt(blockText, cursor.positionInBlock());
  const QString word = blockText.mid(r.start, r.length);
  if (r.length > 0 && !checker_->isCorrectIn(blockText, r)) {
    // Suggestions go above the standard entries; on an empty menu value(0) is null and
    // insertAction appends.
    QAction* first = menu->actions().value(0);
    const QStringList suggestions = checker_->suggestions(word);
    // Replacement positions are absolute: a block starting at 120 with a word at offset 4 of
    // length 11 covers 124 to 135.
    const int blockStart = cursor.block().position();
    for (const QString& s : suggestions) {
      auto* a = new QAction(s, menu.get());
      // Suggestions are shown but cannot be applied in a read-only field.
      a->setEnabled(!field_->isReadOnly());
      connect(a, &QAction::triggered, this, [this, blockStart, r, s] {
        QTextCursor c(field_->document());
        c.setPosition(blockStart + r.start);
        c.setPosition(blockStart + r.start + r.length, QTextCursor::KeepAnchor);
        c.insertText(s);
      });
      menu->insertAction(first, a);
    }
    if (suggestions.isEmpty()) {
      auto* none = new QAction(QStringLiteral("(keine Vorschläge)"), menu.get());
      none->setEnabled(false);
      menu->insertAction(first, none);
    }
    menu->insertSeparator(first);
    menu->addSeparator();
    QAction* ignore = menu->addAction(QStringLiteral("Ignorieren"));
    ignore->setObjectName(QStringLiteral("spellIgnore"));
    connect(ignore, &QAction::triggered, this, [this, word] {
      checker_->ignore(word);
      if (highlighter_) highlighter_->rehighlight();
    });
    QAction* add = menu->addAction(QStringLiteral("Zum Wörterbuch hinzufügen"));
    add->setObjectName(QStringLiteral("spellAdd"));
    connect(add, &QAction::triggered, this, [this, word] {
      if (!checker_->addToPersonal(word))
        note_(QStringLiteral("Das Wort konnte nicht in das persönliche Wörterbuch geschrieben werden."));
      if (highlighter_) highlighter_->rehighlight();
    });
  }
  menu->setObjectName(QStringLiteral("spellMenu"));
  menu->exec(e->globalPos());
  // Returning true keeps the field from opening its own menu as well.
  return true;
}

}  // namespace kairon
