/*
 * Gives a test a loopback HTTP address where the kernel queues connections that are never
 * accepted, so a request gets no answer while the object lives.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>

namespace kairon::test {

// A loopback port that accepts connections into its queue and never reads a byte.
class DeafServer {
 public:
  DeafServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Port zero in addr lets the system choose a free port, which getsockname writes back; any
    // failed call ends the run.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 4) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      qFatal("deaf server: cannot listen");
    port_ = ntohs(addr.sin_port);
  }
  ~DeafServer() { ::close(fd_); }
  QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

 private:
  int fd_ = -1;
  quint16 port_ = 0;
};

}  // namespace kairon::test
