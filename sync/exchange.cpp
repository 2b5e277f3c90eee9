/*
 * Sends a form-encoded POST to an HTTP or HTTPS server with libcurl and returns the decoded reply
 * or a German error text. PostServerRequest checks the address and copies everything the request
 * needs into a Job. It then runs Perform on a worker thread while the calling thread waits through
 * the busy indicator. Perform drives one easy handle through a multi handle in a 50 ms loop, so it
 * can report bytes, honour a cancel and detect a stalled transfer. Cookies outlive single requests
 * in a curl share object owned by ServerExchange, whose per-kind mutexes guard it across worker
 * threads.
 */
#include "sync/exchange.h"

#include <curl/curl.h>

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include "common/prompter.h"

#include <array>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

namespace kairon {

namespace {

// Pairs curl_global_init with curl_global_cleanup; the function-local static in EnsureCurl runs
// the constructor once, on first use, and the destructor at program exit.
struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~CurlGlobal() { curl_global_cleanup(); }
};

void EnsureCurl() {
  static CurlGlobal global;
}

// Filled by the two curl callbacks during one transfer; limit is the reply size cap taken from the
// settings.
struct Transfer {
  QByteArray body;
  QByteArray statusLine;
  qint64 limit = 0;
  bool tooLarge = false;
};

// Returning less than n makes curl end the transfer with a write error; tooLarge lets Perform
// report an oversized reply instead. Example: with limit 1000, body 900 and a chunk of 200, 1100 >
// 1000 refuses the chunk and the body stays at 900 bytes.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + qint64(n) > t->limit) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, qsizetype(n));
  return n;
}

// Curl calls this once per header line; each line starting with "HTTP/" replaces the stored one,
// so the status line of the final response is kept.
size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  const QByteArray line(data, qsizetype(n));
  // The status line of the (last) response; headers follow it.
  if (line.startsWith("HTTP/")) t->statusLine = line.trimmed();
  return n;
}

// Maps curl codes to user messages; any code not listed gets curl's error buffer text, or
// curl_easy_strerror when that buffer is empty.
QString FailureText(CURLcode code, const char* detail) {
  switch (code) {
    case CURLE_URL_MALFORMAT:
      return QStringLiteral("Die Serveradresse ist ungültig! Erlaubt sind nur http- und https-Adressen.");
    // The address was checked before the request: curl names an unsupported
    // protocol only for an answer without an HTTP status line (HTTP/0.9).
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
      return QStringLiteral("Die Antwort des Servers ist keine HTTP-Antwort!");
    case CURLE_COULDNT_RESOLVE_HOST:
      return QStringLiteral("Der Server wurde nicht gefunden! Keine Verbindung möglich.");
    case CURLE_COULDNT_CONNECT:
      return QStringLiteral("Keine Verbindung zum Server möglich!");
    case CURLE_OPERATION_TIMEDOUT:
      return QStringLiteral("Zeitüberschreitung: Der Server antwortet nicht!");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return QStringLiteral("Das Zertifikat des Servers ist nicht vertrauenswürdig! Keine sichere Verbindung möglich.");
    case CURLE_SSL_CACERT_BADFILE:
      return QStringLiteral(
          "Die vertrauenswürdigen Zertifikate des Systems konnten nicht gelesen werden! "
          "Keine sichere Verbindung möglich.");
    case CURLE_SSL_CONNECT_ERROR:
      return QStringLiteral("Die sichere Verbindung zum Server konnte nicht aufgebaut werden!");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
      return QStringLiteral("Die Verbindung zum Server wurde unterbrochen!");
    default:
      break;
  }
  QString text = QStringLiteral("Fehler bei der Verbindung zum Server: ");
  text += QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code));
  return text;
}

}  // namespace

// Held through a unique_ptr, so its address stays fixed while curl keeps it as share user data;
// there is one mutex per curl_lock_data value, indexed by that value.
struct ServerExchange::Shared {
  CURLSH* share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;
};

namespace {

// The access mode is ignored: shared and exclusive requests take the same mutex.
void LockShared(CURL*, curl_lock_data data, curl_lock_access, void* user) {
  static_cast<ServerExchange::Shared*>(user)->locks[std::size_t(data)].lock();
}

void UnlockShared(CURL*, curl_lock_data data, void* user) {
  static_cast<ServerExchange::Shared*>(user)->locks[std::size_t(data)].unlock();
}

// Everything the worker needs, copied before it starts.
struct Job {
  QByteArray url;
  QByteArray body;
  QByteArray pin;
  QByteArray caFile;
  TransportSettings settings;
  // When set, the stall timer is held while the whole body has been sent and no reply byte has
  // arrived yet.
  bool serverWorksBeforeReply = false;
};

// A cancel here makes curl fail with CURLE_ABORTED_BY_CALLBACK, which Perform reports as a
// cancelled request.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Non-zero ends the transfer at once, also while connecting.
  return static_cast<const RequestProgress*>(user)->cancelRequested() ? 1 : 0;
}

// Returns 0 when curl cannot give the value, so callers read "unknown" as zero, e.g. a
// pre-transfer time of 0 as not yet connected.
curl_off_t Info(CURL* curl, CURLINFO info) {
  curl_off_t value = 0;
  if (curl_easy_getinfo(curl, info, &value) != CURLE_OK) return 0;
  return value;
}

// Runs on the worker thread: the whole transfer with its own easy handle.
PostResult Perform(const Job& job, RequestProgress& progress, CURLSH* share) {
  // A multi handle is used instead of curl_easy_perform so the loop below regains control at least
  // every 50 ms.
  CURL* curl = curl_easy_init();
  CURLM* multi = curl ? curl_multi_init() : nullptr;
  if (!curl || !multi) {
    if (curl) curl_easy_cleanup(curl);
    return {false, QStringLiteral("Die Verbindung zum Server konnte nicht vorbereitet werden!")};
  }

  Transfer transfer;
  transfer.limit = job.settings.maxReplyBytes;
  // Curl writes into this buffer until the easy handle is cleaned up, which happens before this
  // frame ends.
  char errorBuffer[CURL_ERROR_SIZE] = {0};

  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
  headers = curl_slist_append(headers, "Accept: text/html, */*");
  // An empty "Expect:" removes curl's default Expect header, so the body is sent without waiting
  // for a 100 Continue.
  headers = curl_slist_append(headers, "Expect:");

  curl_easy_setopt(curl, CURLOPT_URL, job.url.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
  // HTTP/1.0 together with a fresh, non-reusable connection means each request opens its own
  // connection and closes it afterwards.
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // Curl does not copy these bytes; job.body lives in PostServerRequest until the worker is
  // joined.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.constData());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(job.body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // An empty proxy string makes curl connect directly, ignoring proxy environment variables.
  curl_easy_setopt(curl, CURLOPT_PROXY, "");
  curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_NONE));
  // Cookies: the engine is switched on and its store lives in the share.
  curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
  if (share) curl_easy_setopt(curl, CURLOPT_SHARE, share);
  // TLS 1.2 or later, checked against the system's trusted roots and the host name.
  curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!job.caFile.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, job.caFile.constData());
    // Clearing the CA path makes the given file the only source of trusted roots.
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
  }
  if (job.pin.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  } else {
    // A pinned key is the check: a self-signed certificate is fine when its key is exactly this one.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, job.pin.constData());
  }
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, job.settings.connectTimeoutMs);
  // The stall time-out is kept below, where it can leave out the time a server
  // takes to store an upload.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, job.settings.totalTimeoutSeconds);
  // Curl refuses a reply early when its declared length exceeds the cap; WriteBody enforces the
  // cap when no length is declared.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(job.settings.maxReplyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, WriteHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  // Progress must be switched on, or the XFERINFOFUNCTION callback is never called.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);

  using Clock = std::chrono::steady_clock;
  const auto stallLimit = std::chrono::seconds(job.settings.stallTimeoutSeconds);
  const curl_off_t bodySize = curl_off_t(job.body.size());
  curl_multi_add_handle(multi, curl);
  CURLcode code = CURLE_OK;
  bool cancelled = false;
  bool stalled = false;
  bool connected = false;
  // Starting at -1 makes the first pass after connecting count as movement.
  curl_off_t lastSent = -1;
  curl_off_t lastReceived = -1;
  Clock::time_point lastMove = Clock::now();
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      code = CURLE_OUT_OF_MEMORY;
      break;
    }
    bool done = false;
    int queued = 0;
    // Drains every queued message; with a single easy handle only one DONE message can carry its
    // result.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE) {
        code = message->data.result;
        done = true;
      }
    }
    const curl_off_t sent = Info(curl, CURLINFO_SIZE_UPLOAD_T);
    const curl_off_t received = Info(curl, CURLINFO_SIZE_DOWNLOAD_T);
    const curl_off_t length = Info(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
    // The expected reply length is passed as -1 when the server has not declared one.
    progress.setBytes({qint64(sent), qint64(bodySize), qint64(received), length > 0 ? qint64(length) : -1});
    if (done) break;
    if (progress.cancelRequested()) {
      cancelled = true;
      break;
    }
    const Clock::time_point now = Clock::now();
    if (!connected) {
      // Until the request goes out, the connect time-out is the limit.
      connected = Info(curl, CURLINFO_PRETRANSFER_TIME_T) > 0;
      lastMove = now;
    } else if (sent != lastSent || received != lastReceived) {
      lastSent = sent;
      lastReceived = received;
      lastMove = now;
    } else if (job.serverWorksBeforeReply && sent >= bodySize && Info(curl, CURLINFO_STARTTRANSFER_TIME_T) == 0) {
      // The body is there and the server has not begun to answer: it is working.
      lastMove = now;
    } else if (stallLimit.count() > 0 && now - lastMove >= stallLimit) {
      stalled = true;
      break;
    }
    // Waits up to 50 ms or until socket activity, which bounds how late a cancel or a stall is
    // noticed.
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  // Read after the loop, so the caller can tell whether the whole request reached the connection
  // even when the request failed.
  const bool bodySent = Info(curl, CURLINFO_SIZE_UPLOAD_T) >= bodySize;
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  char* contentType = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType);
  const QByteArray contentTypeBytes(contentType ? contentType : "");

  PostResult result;
  // A cancel takes precedence over every other outcome, including a transfer that also failed.
  if (cancelled || code == CURLE_ABORTED_BY_CALLBACK) {
    result = {false, kRequestCancelled, true};
  } else if (stalled) {
    result = {false, FailureText(CURLE_OPERATION_TIMEDOUT, nullptr)};
  } else if (code != CURLE_OK) {
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
      result = {false, QStringLiteral("Die Antwort des Servers ist zu groß!")};
    else
      result = {false, FailureText(code, errorBuffer)};
  } else if (status < 200 || status > 299) {
    // Redirects are not followed: they fail like any other status outside 2xx.
    QString line = QString::fromLatin1(transfer.statusLine);
    // Example: a 302 reply yields its own status line, such as "HTTP/1.0 302 Found"; only without
    // a stored line is the numeric status shown.
    if (line.isEmpty()) line = QStringLiteral("HTTP-Status %1").arg(status);
    result = {false, line};
  } else {
    result = {true, DecodeReplyBody(transfer.body, contentTypeBytes)};
  }
  result.bodySent = bodySent;
  // Both the stall detected here and curl's own total time-out count as timed out.
  result.timedOut = !result.ok && !result.cancelled && (stalled || code == CURLE_OPERATION_TIMEDOUT);
  // The easy handle must leave the multi handle before either is cleaned up.
  curl_multi_remove_handle(multi, curl);
  curl_easy_cleanup(curl);
  curl_multi_cleanup(multi);
  curl_slist_free_all(headers);
  return result;
}

}  // namespace

ServerExchange::ServerExchange(IBusyIndicator& busy) : busy_(busy), shared_(std::make_unique<Shared>()) {
  EnsureCurl();
  // When curl_share_init fails the share stays null and requests run without a shared cookie
  // store.
  CURLSH* share = curl_share_init();
  if (share) {
    // Requests run on worker threads: the cookie store is used under its lock.
    curl_share_setopt(share, CURLSHOPT_LOCKFUNC, LockShared);
    curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, UnlockShared);
    curl_share_setopt(share, CURLSHOPT_USERDATA, shared_.get());
    curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  }
  shared_->share = share;
}

ServerExchange::~ServerExchange() {
  if (shared_->share) curl_share_cleanup(shared_->share);
}

PostResult ServerExchange::PostServerRequest(const QString& url, const QByteArray& body, const RequestKind& kind) {
  busy_.beginWait();
  PostResult result;
  try {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        parsed.host().isEmpty()) {
      result = {false, FailureText(CURLE_URL_MALFORMAT, nullptr)};
    } else {
      Job job;
      job.url = url.toUtf8();
      // Builds a separate byte buffer for the worker instead of sharing the caller's data.
      job.body = QByteArray(body.constData(), body.size());
      job.pin = pinnedPublicKey.trimmed().toLatin1();
      job.caFile = settings.caFile.toLocal8Bit();
      job.settings = settings;
      job.serverWorksBeforeReply = kind.serverWorksBeforeReply;

      RequestProgress progress(kind.activity, kind.shownBytes);
      std::exception_ptr failure;
      CURLSH* share = shared_->share;
      // The lambda captures locals by reference; every path below joins the thread before they go
      // out of scope.
      std::thread worker([&job, &progress, &result, &failure, share] {
        try {
          result = Perform(job, progress, share);
        } catch (...) {
          failure = std::current_exception();
        }
        // Called after the result or the failure has been stored, whichever path the worker took.
        progress.finish();
      });
      try {
        busy_.waitForRequest(progress);
      } catch (...) {
        // A throwing wait still cancels and joins, so the thread never outlives the locals it
        // references.
        progress.cancel();
        worker.join();
        throw;
      }
      // A wait that gave up early still ends the request before going on.
      if (!progress.finished()) progress.cancel();
      worker.join();
      // An exception thrown on the worker is raised again on the calling thread after the join.
      if (failure) std::rethrow_exception(failure);
    }
  } catch (...) {
    // Events are processed and the wait ended on the throwing path as on the normal one, so
    // beginWait is always balanced.
    busy_.processEvents();
    busy_.endWait();
    throw;
  }
  busy_.processEvents();
  busy_.endWait();
  return result;
}

// The charset comes from the Content-Type header, else from the first 1024 body bytes; with none,
// or one Qt does not know, the body is read as UTF-8. Example: "text/html; charset=ISO-8859-1"
// captures ISO-8859-1.
QString DecodeReplyBody(const QByteArray& body, const QByteArray& contentType) {
  static const QRegularExpression charsetRe(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9._:\\-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
  QString charset;
  QRegularExpressionMatch m = charsetRe.match(QString::fromLatin1(contentType));
  if (m.hasMatch()) {
    charset = m.captured(1);
  } else {
    // An HTML meta tag near the start may name it instead.
    const QString head = QString::fromLatin1(body.left(1024));
    // The head is searched only when it contains "<meta", but the match may lie anywhere in those
    // 1024 bytes.
    if (head.contains(QLatin1String("<meta"), Qt::CaseInsensitive)) {
      m = charsetRe.match(head);
      if (m.hasMatch()) charset = m.captured(1);
    }
  }
  if (!charset.isEmpty()) {
    QStringDecoder decoder(charset.toLatin1().constData());
    // The decoder is invalid for a charset name Qt does not recognise; that case falls through to
    // UTF-8.
    if (decoder.isValid()) return decoder.decode(body);
  }
  return QString::fromUtf8(body);
}

}  // namespace kairon
