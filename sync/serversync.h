#pragma once

#include <QString>
#include <QStringList>

#include "sync/entryjson.h"
#include "sync/exchange.h"
#include "sync/formbody.h"
#include "sync/serverreply.h"

namespace kairon {

class IBusyIndicator;
class IPrompter;
class TimeWorkspace;
struct AuthSession;

// The login dialog as the sign-in needs it. ui/ implements it with the dialog.
class ILoginPrompt {
 public:
  struct Result {
    bool confirmed = false;
    QString user;
    QString password;
  };
  virtual ~ILoginPrompt() = default;
  // Shows the dialog modally with errorText in its error line, user in its user
  // field and an empty password field.
  virtual Result ask(const QString& errorText, const QString& user) = 0;
};

// The server commands of the main window: sign-in, master-data download and
// upload. Each throws CommandError; callers run them through RunCommand.
class TServerSync {
 public:
  TServerSync(TimeWorkspace& ws, AuthSession& auth, IBusyIndicator& busy, ILoginPrompt& login);

  ServerExchange& exchange() { return exchange_; }

  // Posts the pairs, form-encoded, to strURL. The public-key pin comes from the
  // configuration row "pinnedkey" when there is one.
  PostResult PostServerRequest(const FormPairs& pairs, const RequestKind& kind = {});

  // True while a server command runs. A server command started meanwhile (by
  // input that reached the window during the wait) does nothing.
  bool commandRunning() const { return commandRunning_; }

  void actAuthenticateExecute();

  void actGetProjectExecute();
  void actGetFilesExecute();
  void actGetPracticeGroupExecute();
  void actGetActivityExecute();
  void actGetAllDatesExecute();

  void actTransmitExecute();

  // The upload lists: ids in the order sent, failure positions as reported.
  QStringList lbExportID;
  QStringList lbExportError;

 private:
  enum class Master { Projects, PracticeGroups, Activities };
  // Marks a server command as running for its lifetime.
  class CommandGuard {
   public:
    explicit CommandGuard(bool& running) : running_(running) { running_ = true; }
    ~CommandGuard() { running_ = false; }
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;

   private:
    bool& running_;
  };
  void downloadSimple(Master kind);
  // Before an upload: an earlier upload whose outcome stayed open is settled
  // by the user. False when the user chose "Abbrechen".
  bool SettleOpenUpload();
  ServerReply fetchRows(const QString& request, const QString& activity);

  TimeWorkspace& ws_;
  AuthSession& auth_;
  IBusyIndicator& busy_;
  ILoginPrompt& login_;
  ServerExchange exchange_;
  bool commandRunning_ = false;
};

}  // namespace kairon
