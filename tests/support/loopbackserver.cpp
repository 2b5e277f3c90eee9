#include "tests/support/loopbackserver.h"

#include "tests/support/testcert.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMutexLocker>
#include <cstring>

namespace kairon::test {

namespace {

// Parses the PEM certificate and key from memory and installs both; the context keeps its own
// references, so the local ones are freed whether or not loading worked.
bool UseCertificate(SSL_CTX* ctx, const TestCertificate& cert) {
  BIO* certBio = BIO_new_mem_buf(cert.certPem.constData(), int(cert.certPem.size()));
  BIO* keyBio = BIO_new_mem_buf(cert.keyPem.constData(), int(cert.keyPem.size()));
  X509* x509 = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
  const bool ok = x509 && key && SSL_CTX_use_certificate(ctx, x509) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1;
  X509_free(x509);
  EVP_PKEY_free(key);
  BIO_free(certBio);
  BIO_free(keyBio);
  return ok;
}

class Channel {
 public:
  Channel(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
  qsizetype read(char* buf, int n) {
    if (ssl_) return SSL_read(ssl_, buf, n);
    return ::recv(fd_, buf, size_t(n), 0);
  }
  // Loops because one send or SSL_write may take only part of the data; an error or a closed peer
  // stops it quietly, and MSG_NOSIGNAL keeps a plain-socket hang-up from raising SIGPIPE.
  void write(const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
      const qsizetype n = ssl_ ? SSL_write(ssl_, data.constData() + done, int(data.size() - done))
                               : ::send(fd_, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
      if (n <= 0) return;
      done += n;
    }
  }

 private:
  int fd_;
  SSL* ssl_;
};

}  // namespace

QByteArray LoopbackServer::Request::header(const QByteArray& name) const {
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  return QByteArray();
}

int LoopbackServer::Request::headerCount(const QByteArray& name) const {
  int n = 0;
  for (const auto& h : headers)
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) ++n;
  return n;
}

LoopbackServer::LoopbackServer(bool tls) : tls_(tls) {
  // A client that hangs up during a TLS write must not end the test.
  ::signal(SIGPIPE, SIG_IGN);
  default_ = Reply(R"({"error":{"state":false},"data":{}})");
  if (tls_) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    const TestCertificate cert = MakeTestCertificate();
    pin_ = cert.pin;
    if (!ctx || !UseCertificate(ctx, cert)) qFatal("loopback server: cannot set up TLS");
    ctx_ = ctx;
  }
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 16) != 0)
    qFatal("loopback server: cannot listen");
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, once listenFd_ and port_ are set, since run reads the socket from the new
  // thread.
  thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  // Wakes the thread's wait for a connection at once.
  ::shutdown(listenFd_, SHUT_RDWR);
  // Joined before the held descriptors are closed, so serve can no longer append to heldFds_.
  thread_.join();
  for (const int fd : heldFds_) ::close(fd);
  ::close(listenFd_);
  if (ctx_) SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

QString LoopbackServer::url() const {
  return QStringLiteral("%1://127.0.0.1:%2/").arg(tls_ ? QStringLiteral("https") : QStringLiteral("http")).arg(port_);
}

void LoopbackServer::enqueue(const Response& response) {
  QMutexLocker lock(&mutex_);
  script_.append(response);
}

void LoopbackServer::setDefault(const Response& response) {
  QMutexLocker lock(&mutex_);
  default_ = response;
}

LoopbackServer::Response LoopbackServer::Reply(const QByteArray& body, const QByteArray& status,
                                               const QByteArray& contentType, const QByteArray& extraHeaders) {
  // Content-Length is taken from the body, e.g. the 2-byte body "{}" gives Content-Length: 2;
  // extraHeaders goes in verbatim, so each of its lines must end in CRLF.
  QByteArray raw = "HTTP/1.1 " + status + "\r\n";
  if (!contentType.isEmpty()) raw += "Content-Type: " + contentType + "\r\n";
  raw += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
  raw += extraHeaders;
  raw += "Connection: close\r\n\r\n";
  raw += body;
  return {raw, false};
}

LoopbackServer::Response LoopbackServer::Silent() {
  return {QByteArray(), true};
}

LoopbackServer::Response LoopbackServer::Delayed(const QByteArray& body, int delayMs) {
  Response response = Reply(body);
  response.delayMs = delayMs;
  return response;
}

QList<LoopbackServer::Request> LoopbackServer::requests() const {
  QMutexLocker lock(&mutex_);
  return requests_;
}

LoopbackServer::Response LoopbackServer::nextResponse() {
  QMutexLocker lock(&mutex_);
  // Scripted answers are used once each, in order; the default is never used up.
  return script_.isEmpty() ? default_ : script_.takeFirst();
}

void LoopbackServer::run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    // A 5-second receive timeout keeps a client that sends nothing from blocking the only serving
    // thread for good.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    serve(fd);
  }
}

void LoopbackServer::serve(int fd) {
  SSL* ssl = nullptr;
  if (tls_) {
    ssl = SSL_new(static_cast<SSL_CTX*>(ctx_));
    SSL_set_fd(ssl, fd);
    // A failed handshake only bumps the counter: no request is recorded and no scripted answer is
    // used up.
    if (SSL_accept(ssl) != 1) {
      ++failedHandshakes_;
      SSL_free(ssl);
      ::close(fd);
      return;
    }
  }
  Channel channel(fd, ssl);
  QByteArray data;
  char buf[16384];
  qsizetype headerEnd = -1;
  while ((headerEnd = data.indexOf("\r\n\r\n")) < 0) {
    const qsizetype n = channel.read(buf, int(sizeof buf));
    // End of stream, an error or the receive timeout ends the header read; headerEnd stays -1 and
    // the request goes unrecorded, yet nextResponse below still takes an answer.
    if (n <= 0) break;
    data.append(buf, n);
  }
  Request request;
  if (headerEnd >= 0) {
    // Splitting on LF and trimming drops the CR of each CRLF; lines without a colon, or starting
    // with one, are skipped.
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    request.requestLine = lines.value(0).trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].trimmed();
      const qsizetype colon = line.indexOf(':');
      if (colon > 0) request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    // Without a Content-Length header, toLongLong of the null value is 0, so the body is whatever
    // arrived after the blank line.
    const qsizetype length = request.header("Content-Length").toLongLong();
    QByteArray body = data.mid(headerEnd + 4);
    while (body.size() < length) {
      const qsizetype n = channel.read(buf, int(sizeof buf));
      if (n <= 0) break;
      body.append(buf, n);
    }
    request.body = body;
    QMutexLocker lock(&mutex_);
    requests_.append(request);
  }
  const Response response = nextResponse();
  if (response.silent) {
    // Keep the connection open without a word until the server goes.
    if (ssl) SSL_free(ssl);
    QMutexLocker lock(&mutex_);
    heldFds_.append(fd);
    return;
  }
  bool clientGone = false;
  // Waits in 10 ms polls, e.g. delayMs 25 polls at 0, 10 and 20 ms; stopping the server ends the
  // wait early, and the reply is then still written.
  for (int waited = 0; waited < response.delayMs && !stop_ && !clientGone; waited += 10) {
    // The client sends nothing more after its request: anything readable is its hang-up.
    pollfd p{fd, POLLIN, 0};
    clientGone = ::poll(&p, 1, 10) > 0;
  }
  if (!clientGone) channel.write(response.raw);
  if (ssl) {
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

// Binds port zero to learn a free port, then closes the socket so nothing listens there.
quint16 LoopbackServer::ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace kairon::test
