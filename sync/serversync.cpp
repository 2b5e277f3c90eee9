/*
 * Implements the sign-in command and the posting helper that every server command shares.
 * PostServerRequest reloads the key pin from the configuration on each call, form-encodes the
 * pairs and posts them to the workspace URL. actAuthenticateExecute asks for credentials, posts
 * them, and takes the member at position 0 of the reply's data object as the token. It writes the
 * token to tblConfig row 101 before setting ws_.strToken. AuthSession keeps the user name and
 * lastAttemptFailed between calls, and the next dialog uses them for its user field and error
 * line.
 */
#include "sync/serversync.h"

#include "common/errors.h"
#include "common/global.h"
#include "common/prompter.h"
#include "store/dmMain.h"
#include "sync/session.h"
#include "workspace/workspace.h"

namespace kairon {

namespace {
const QString kModeAuth =
    QStringLiteral("Sie befinden sich noch im Modus Neu oder Bearbeiten!\r\nAuthentifizierung nicht möglich!");
const QString kAuthFailedLabel = QStringLiteral("Authentifizierung fehlgeschlagen!");
const QString kNoToken =
    QStringLiteral("Der Server hat keinen Authentifikationskey zurückgegeben!\r\nAuthentifizierung nicht möglich!");
const QString kTokenNotStored = QStringLiteral("Authentifikationskey konnte nicht gesichert werden");
const QString kAuthOk = QStringLiteral("Authentifizierung erfolgreich abgeschlossen");
}  // namespace

TServerSync::TServerSync(TimeWorkspace& ws, AuthSession& auth, IBusyIndicator& busy, ILoginPrompt& login)
    : ws_(ws), auth_(auth), busy_(busy), login_(login), exchange_(busy) {}

PostResult TServerSync::PostServerRequest(const FormPairs& pairs, const RequestKind& kind) {
  // The pin is read again before every request, so a changed "pinnedkey" row applies to the next
  // call. When there is no row, value_or clears any pin left from an earlier call.
  exchange_.pinnedPublicKey = ConfigValue(ws_.dataModule(), QStringLiteral("pinnedkey")).value_or(QString());
  return exchange_.PostServerRequest(ws_.strURL, BuildFormBody(pairs), kind);
}

void TServerSync::actAuthenticateExecute() {
  // A command that arrives while another one waits on the server returns silently here, before the
  // guard is set.
  if (commandRunning_) return;
  const CommandGuard guard(commandRunning_);
  // The mode check throws before the dialog opens, so no credentials are asked for.
  if (ws_.intModus != wmShow) throw CommandError(kModeAuth);
  IPrompter& prompter = ws_.prompter();

  const ILoginPrompt::Result input =
      login_.ask(auth_.lastAttemptFailed ? kAuthFailedLabel : QString(), auth_.strLoginUser);
  if (!input.confirmed) {
    // Not signed in for the rest of the run; the stored token stays.
    ws_.strToken.clear();
    auth_.intLoginAttempts = 4;
    return;
  }
  ++auth_.intLoginAttempts;
  auth_.strLoginUser = input.user;
  auth_.strLoginPassword = input.password;
  // Counts as failed until a token has been stored.
  auth_.lastAttemptFailed = true;

  const PostResult posted = PostServerRequest(
      {{QStringLiteral("login"), auth_.strLoginUser}, {QStringLiteral("pass"), auth_.strLoginPassword}},
      {QStringLiteral("Anmeldung am Server ...")});
  // A transport failure is shown plainly instead of thrown. lastAttemptFailed stays true, so the
  // next dialog shows the failure label.
  if (!posted.ok) {
    prompter.showPlain(posted.text);
    return;
  }

  const ServerReply reply = ServerReply::Parse(posted.text);
  if (reply.failed()) throw CommandError(reply.errorText());
  const Json* data = reply.data();
  if (!data || !data->is_object())
    throw CommandError(BadReplyText(QStringLiteral("Das Element \"data\" fehlt oder ist kein Objekt!")));
  const Json* first = MemberAt(*data, 0);
  const QString token = first ? JsonValueText(*first) : QString();
  if (token.isEmpty()) {
    // An empty token would only make the next request fail; ask again instead.
    prompter.showError(kNoToken);
    return;
  }

  // The token is stored before ws_.strToken is set, so the workspace holds a token only after the
  // database has kept it. If the write fails, the old in-memory token is cleared as well.
  try {
    ws_.dataModule().scriptAction(QStringLiteral("UPDATE tblConfig SET fieldvalue = ") +
                                  SqlText(EncodeDecimalText(token)) + QStringLiteral(" WHERE id = 101"));
  } catch (const DatabaseError&) {
    ws_.strToken.clear();
    throw CommandError(kTokenNotStored);
  }
  ws_.strToken = token;
  auth_.lastAttemptFailed = false;
  prompter.showInfo(kAuthOk);
}

}  // namespace kairon
