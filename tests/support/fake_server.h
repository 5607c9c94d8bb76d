#pragma once
// A tiny HTTP service on 127.0.0.1 for the client's tests: it answers each
// connection with scripted bytes and records what each request sent. It takes
// at most `maxConnections` connections and gives up waiting after a few
// seconds, so a test can never hang on it.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net_seams.h"

namespace zv::testing {

struct FakeAnswer {
  std::vector<std::string> pieces;  // sent one after another
  int pauseMs = 0;                  // between the pieces
  int holdOpenMs = 0;               // after the last piece, before closing
};

class FakeHttpServer {
 public:
  explicit FakeHttpServer(std::vector<FakeAnswer> answers) : answers_(std::move(answers)) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listen_, 4);
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  explicit FakeHttpServer(std::string answer)
      : FakeHttpServer(std::vector<FakeAnswer>{FakeAnswer{{std::move(answer)}}}) {}
  ~FakeHttpServer() {
    stop_ = true;
    thread_.join();
    close(listen_);
  }

  int port() const { return port_; }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Run() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (size_t served = 0; served < answers_.size() && !stop_;) {
      if (std::chrono::steady_clock::now() > giveUp) return;
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      const int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      Serve(fd, answers_[served++]);
      close(fd);
    }
  }

  void Serve(int fd, const FakeAnswer& answer) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(request);
    }
    for (size_t i = 0; i < answer.pieces.size(); ++i) {
      if (i > 0 && !Pause(answer.pauseMs)) return;
      const std::string& piece = answer.pieces[i];
      size_t sent = 0;
      while (sent < piece.size()) {
        const ssize_t n = send(fd, piece.data() + sent, piece.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
      }
    }
    Pause(answer.holdOpenMs);
  }

  // False when the test is over meanwhile.
  bool Pause(int ms) {
    for (int waited = 0; waited < ms && !stop_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !stop_;
  }

  std::vector<FakeAnswer> answers_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

// Every IPv4 connect to port 80 goes to 127.0.0.1:`port` instead, and IPv6
// ones are refused, so the client keeps its port and the tests stay on this
// machine. 0 gives the system's connect back.
inline int g_routedPort = 0;
inline int RoutedConnect(int fd, const sockaddr* addr, socklen_t len) {
  if (addr->sa_family != AF_INET) {
    errno = ECONNREFUSED;
    return -1;
  }
  sockaddr_in a;
  std::memcpy(&a, addr, sizeof a);
  if (ntohs(a.sin_port) == 80) {
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(g_routedPort));
  }
  return ::connect(fd, reinterpret_cast<const sockaddr*>(&a), len);
}
inline void RouteHttpTo(int port) {
  g_routedPort = port;
  plat::SetConnectCallForTests(port > 0 ? RoutedConnect : nullptr);
}

// A name lookup that answers only `delayMs` after the stand-in was set up:
// the wait for it sleeps as long as it is allowed to (but not past the
// answer), then asks the real lookup. Only the blocking wait is replaced.
inline std::chrono::steady_clock::time_point g_lookupAnswers;
inline int SlowLookupWait(const gaicb* const list[], int count, const timespec* timeout) {
  const auto now = std::chrono::steady_clock::now();
  const auto allowed = std::chrono::seconds(timeout->tv_sec) + std::chrono::nanoseconds(timeout->tv_nsec);
  if (now + allowed <= g_lookupAnswers) {
    std::this_thread::sleep_for(allowed);
    return EAI_AGAIN;
  }
  std::this_thread::sleep_until(g_lookupAnswers);
  const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
      now + allowed - std::chrono::steady_clock::now());
  const long long ns = std::max<long long>(left.count(), 0);
  const timespec rest{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  return gai_suspend(list, count, &rest);
}
class SlowNameLookup {
 public:
  explicit SlowNameLookup(int delayMs) {
    g_lookupAnswers = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
    plat::SetLookupWaitCallForTests(SlowLookupWait);
  }
  ~SlowNameLookup() { plat::SetLookupWaitCallForTests(nullptr); }
};

// A loopback port that nothing listens on.
inline int ClosedLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

}  // namespace zv::testing
