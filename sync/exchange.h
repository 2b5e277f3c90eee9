#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "common/requestwait.h"

namespace kairon {

class IBusyIndicator;

// Limits of one request.
struct TransportSettings {
  long connectTimeoutMs = 10000;
  // The request fails when no byte moves for this long (see RequestKind for
  // the one exception).
  long stallTimeoutSeconds = 30;
  // The whole request may take no longer: a server that drips its reply just
  // fast enough never to stall would hold the window without end.
  long totalTimeoutSeconds = 300;
  qint64 maxReplyBytes = qint64(256) * 1024 * 1024;
  // A PEM file of trusted roots to use in place of the system's bundle; empty
  // for the system's. The program never sets it; tests use their own root.
  QString caFile;
};

// What a request is, as far as the wait cares.
struct RequestKind {
  // The line the wait shows, for example "Anmeldung am Server ...".
  QString activity;
  RequestProgress::Shown shownBytes = RequestProgress::Shown::Nothing;
  // The server stores what it was sent before it answers: from the moment the
  // body has been sent until the reply begins no stall time-out applies (the
  // user decides with "Abbrechen"; the total time-out still bounds it).
  bool serverWorksBeforeReply = false;
};

// The outcome of one exchange: the reply text, or a failure text for the user.
struct PostResult {
  bool ok = false;
  QString text;
  // The user cancelled the request (text is the cancel message).
  bool cancelled = false;
  // The whole request body had been sent when the request ended.
  bool bodySent = false;
  // The request ran out of time (the total, the connect or the stall time-out).
  bool timedOut = false;
};

// The text of a request the user cancelled.
inline const QString kRequestCancelled = QStringLiteral("Die Verbindung zum Server wurde abgebrochen!");

// The server exchange: one HTTP/1.0 form POST per call, on a fresh connection.
// The request runs on a worker thread of its own, which owns its curl handle;
// the calling thread waits for it through IBusyIndicator::waitForRequest,
// which may cancel it. Cookies the server sets are kept for the life of the
// object (in a curl share guarded by a lock) and sent back on later requests.
class ServerExchange {
 public:
  explicit ServerExchange(IBusyIndicator& busy);
  ~ServerExchange();
  ServerExchange(const ServerExchange&) = delete;
  ServerExchange& operator=(const ServerExchange&) = delete;

  TransportSettings settings;
  // "sha256//<base64>" of the server's public key, or empty. With a pin the
  // server's certificate need not chain to a trusted root, but its key must be
  // exactly this one.
  QString pinnedPublicKey;

  // Posts the body (already form-encoded) to url. The wait cursor is shown
  // meanwhile; afterwards pending events are processed once and the cursor is
  // reset, on both outcomes.
  PostResult PostServerRequest(const QString& url, const QByteArray& body, const RequestKind& kind = {});

  struct Shared;

 private:
  IBusyIndicator& busy_;
  std::unique_ptr<Shared> shared_;  // the curl share that holds the cookies, and its locks
};

// Decodes a reply body by the charset its Content-Type (or an HTML meta tag)
// names; UTF-8 when it names none or one that is not known.
QString DecodeReplyBody(const QByteArray& body, const QByteArray& contentType);

}  // namespace kairon
