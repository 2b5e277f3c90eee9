/*
 * Guides the main window from start to shutdown. FormCreate checks the database file, offers to
 * restore a damaged file from a daily copy, opens it, resets the workspace to show mode and leaves
 * the state at Waiting. Timer1Timer then runs runStartupStep once, inside RunCommand. That step
 * reads the URL and token from the configuration, signs in when no token is stored, loads the
 * master data and marks the state Ready. endProgram sets Ending and stops the event loop, while an
 * exception leaves the state at StoppedHalfWay. FormCloseQuery reads that state and the work mode
 * to decide whether closing needs a question.
 */
#include "app/startup.h"
#include "sync/uploadpending.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "common/global.h"
#include "common/prompter.h"
#include "store/backup.h"
#include "store/dmMain.h"
#include "sync/session.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {
// kNoConfig covers two cases: a configuration table with no rows, and rows that leave the URL
// empty.
const QString kNoDatabase = QStringLiteral("Lokale Datenbank wurde nicht gefunden!\r\nProgramm wird beendet!");
const QString kNoConfig = QStringLiteral("Konfiguration konnte nicht ausgelesen werden!\r\nProgramm wird beendet!");
const QString kUnsaved = QStringLiteral("Daten sind noch nicht gespeichert!\r\nWollen Sie das Programm beenden?");
const QString kNoProjects = QStringLiteral(
    "Es konnten keine Mandate/Mandaten lokal gefunden werden!\r\nAktualisieren Sie Ihre Daten mit dem Server!");
const QString kNoFiles =
    QStringLiteral("Es konnten keine Akten lokal gefunden werden!\r\nAktualisieren Sie Ihre Daten mit dem Server!");
const QString kNoActivities = QStringLiteral(
    "Es konnten keine Aktivitäten lokal gefunden werden!\r\nAktualisieren Sie Ihre Daten mit dem Server!");
const QString kNoPracticeGroups = QStringLiteral(
    "Es konnten keine PracticeGroups lokal gefunden werden!\r\nAktualisieren Sie Ihre Daten mit dem Server!");
}  // namespace

// Only references are stored, so the caller owns all five objects and must keep them alive for as
// long as this one.
Startup::Startup(TDataModuleMain& dm, TimeWorkspace& ws, AuthSession& auth, IPrompter& prompter, IAppControl& app)
    : dm_(dm), ws_(ws), auth_(auth), prompter_(prompter), app_(app) {}

// Only the file name is cut at its last dot, so dots in folder names stay. For "/x/X.exe" the dot
// sits at 1, the name becomes "X" and the result is "/x/X.db3". A name whose only dot leads it
// (dot at 0) is kept whole.
QString Startup::DatabasePathFor(const QString& programPath) {
  const QFileInfo info(programPath);
  QString base = info.fileName();
  const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
  if (dot > 0) base.truncate(dot);
  return info.absoluteDir().filePath(base + QStringLiteral(".db3"));
}

bool Startup::FormCreate(const QString& databasePath) {
  // A file that is there but damaged is reported as damaged, with the way back
  // to the newest sound copy; a missing file as missing.
  if (QFileInfo(databasePath).isFile()) {
    const QString damage = backup::CheckFile(databasePath);
    // RecoverDamaged runs only for a non-empty damage text. When it returns true, the copy now
    // sits at databasePath and opening goes on as usual.
    if (!damage.isEmpty() && !RecoverDamaged(databasePath, damage)) {
      endProgram();
      return false;
    }
  }
  try {
    // A missing file reaches this point without the damage check, and any exception from Open is
    // reported as a missing database.
    dm_.Open(databasePath);
  } catch (...) {
    prompter_.showError(kNoDatabase);
    endProgram();
    return false;
  }
  ws_.dtDatum = QDate::currentDate();
  ws_.strToken.clear();
  ws_.view().setShowAllChecked(false);
  ws_.intModus = wmShow;
  ws_.intEntryID = -1;
  // intModus is set first, so SetWorkMode applies show mode to the view's label and commands;
  // Timer1Timer only acts once the state is Waiting.
  ws_.SetWorkMode(wmShow);
  state_ = State::Waiting;
  return true;
}

bool Startup::RecoverDamaged(const QString& databasePath, const QString& damage) {
  const QString text = QStringLiteral("Die lokale Datenbank ist beschädigt: ") +
                       QDir::toNativeSeparators(databasePath) + QStringLiteral("\r\n") + damage;
  std::optional<backup::DailyCopy> sound;
  // The first copy in DailyCopies' order whose CheckFile text is empty is chosen; damaged copies
  // are passed over.
  for (const backup::DailyCopy& copy : backup::DailyCopies(databasePath))
    if (backup::CheckFile(copy.path).isEmpty()) {
      sound = copy;
      break;
    }
  if (!sound) {
    prompter_.showError(text + QStringLiteral("\r\nProgramm wird beendet!"));
    return false;
  }
  // On "Nein" nothing on disk changes, and FormCreate then ends the program.
  if (!prompter_.confirm(text + QStringLiteral("\r\nSoll die neueste Sicherung vom ") +
                         sound->day.toString(QStringLiteral("dd.MM.yyyy")) +
                         QStringLiteral(" wiederhergestellt werden? Die beschädigte Datei wird aufbewahrt.")))
    return false;
  // Nothing is deleted: the damaged file is moved aside, then the copy takes its place.
  const QString aside = backup::DamagedPath(databasePath, QDateTime::currentDateTime());
  if (!QFile::rename(databasePath, aside)) {
    prompter_.showError(
        text + QStringLiteral("\r\nDie beschädigte Datei kann nicht beiseitegelegt werden.\r\nProgramm wird beendet!"));
    return false;
  }
  try {
    // If the copy fails, the damaged file is moved back to its own name, so the disk looks as it
    // did before the attempt.
    backup::CopyFile(sound->path, databasePath);
  } catch (const BackupError& e) {
    QFile::rename(aside, databasePath);
    prompter_.showError(text + QStringLiteral("\r\n") + e.text() + QStringLiteral("\r\nProgramm wird beendet!"));
    return false;
  }
  prompter_.showInfo(QStringLiteral("Die Sicherung vom ") + sound->day.toString(QStringLiteral("dd.MM.yyyy")) +
                     QStringLiteral(" wurde wiederhergestellt.\r\nDie beschädigte Datei liegt als ") +
                     QFileInfo(aside).fileName() + QStringLiteral(" daneben."));
  return true;
}

void Startup::endProgram() {
  // Ending is set before terminate, so a close check that follows returns true without asking.
  state_ = State::Ending;
  app_.terminate();
}

void Startup::Timer1Timer() {
  // The timer is stopped first: the step runs exactly once.
  if (timerRan_) return;
  // The flag is set before the state test, so a call after a failed FormCreate also uses up the
  // one run.
  timerRan_ = true;
  if (state_ != State::Waiting) return;
  const bool completed = RunCommand(prompter_, [this] { runStartupStep(); });
  if (!completed) {
    ws_.view().setStartPanelVisible(false);
    // A step that already called endProgram and then threw keeps Ending, so the close check still
    // needs no question.
    if (state_ != State::Ending) state_ = State::StoppedHalfWay;
  }
}

void Startup::runStartupStep() {
  state_ = State::ReadingConfiguration;
  TQuery config(dm_, sql::qry_Config);
  config.Open();
  if (config.IsEmpty()) {
    config.Close();
    prompter_.showError(kNoConfig);
    endProgram();
    return;
  }
  ws_.strURL.clear();
  // Every row is read and names are compared exactly, with no change of case or trimming. A later
  // "url" row overwrites an earlier one, even with an empty value.
  while (!config.Eof()) {
    const QString desc = config.asString(QStringLiteral("fielddesc"));
    if (desc == QLatin1String("url"))
      ws_.strURL = config.asString(QStringLiteral("fieldvalue"));
    else if (desc == QLatin1String("authkey"))
      ws_.strToken = DecodeDecimalText(config.asString(QStringLiteral("fieldvalue")));
    config.Next();
  }
  config.Close();
  if (ws_.strURL.isEmpty()) {
    prompter_.showError(kNoConfig);
    endProgram();
    return;
  }

  if (ws_.strToken.isEmpty()) {
    state_ = State::Authenticating;
    // The counter starts at 1 before the first dialog. An empty authenticate skips the loop, and
    // the missing token then ends the program.
    auth_.intLoginAttempts = 1;
    // At most three dialogs: each confirmed one counts, a cancelled one sets 4.
    for (int round = 0; authenticate && round < 3 && auth_.intLoginAttempts != 4 && ws_.strToken.isEmpty(); ++round)
      authenticate();
    // A cancelled dialog and three failed attempts end the same way: with no message of their own.
    if (ws_.strToken.isEmpty()) {
      endProgram();
      return;
    }
  }

  state_ = State::Loading;
  ws_.view().setStartPanelVisible(true);
  ws_.ReadBillingRule();
  // Empty master tables only inform the user; loading goes on, so up to four messages can appear
  // in this order.
  if (!ws_.LoadProjects()) prompter_.showInfo(kNoProjects);
  if (!ws_.LoadFiles(-1)) prompter_.showInfo(kNoFiles);
  if (!ws_.LoadActivities()) prompter_.showInfo(kNoActivities);
  if (!ws_.LoadPracticeGroups()) prompter_.showInfo(kNoPracticeGroups);
  ws_.ShowDay(ws_.dtDatum);
  ws_.RefreshEntryList();
  // An upload whose outcome stayed open (the program ended during it) shows in
  // the status bar and the list; the next "Übertragen" asks about it.
  ShowOpenUpload(ws_, OpenUploadCheck::AtStartUp);
  ws_.view().setStartPanelVisible(false);
  ws_.view().showRibbonPage(1);
  state_ = State::Ready;
}

bool Startup::FormCloseQuery() {
  // Close without asking when the program is ending or in show mode; otherwise ask, with "Nein" as
  // the default, whether unsaved data may be lost.
  if (state_ == State::Ending) return true;
  if (ws_.intModus == wmShow) return true;
  return prompter_.confirmDefaultNo(kUnsaved);
}

void Startup::actExitExecute() {
  app_.closeMainWindow();
  // After a refused close, the window is still in its current mode; applying that mode again puts
  // the view's label and commands back.
  ws_.SetWorkMode(ws_.intModus);
}

}  // namespace kairon
