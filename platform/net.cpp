/*
 * Opens and uses TCP connections with bounded waits, and holds text helpers for URLs and DES
 * crypt. OpenTcpConnection sets one deadline, resolves the host with LookUpWithin and tries the
 * addresses in turn through ConnectWithin until one answers. The handle it returns, descriptor
 * plus one, is what the send, poll, receive and close functions take. Lookups that glibc will not
 * cancel are parked in a shared list and freed on a later lookup. The connect and wait calls go
 * through pointers that tests can replace.
 */
#include "platform/net.h"

#include "platform/net_seams.h"

#include <crypt.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace plat {
namespace {

// Handles are descriptors + 1, so that 0 can mean "none".
int ToFd(int connection) { return connection - 1; }

// The 64 characters a DES crypt salt may be made of.
bool IsCryptChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '.' || c == '/';
}

using Clock = std::chrono::steady_clock;

ConnectCall g_connect = ::connect;
LookupWaitCall g_lookupWait = ::gai_suspend;

// Milliseconds until the deadline, 0 once it has passed. A rest below one millisecond is cut to 0
// as well, and the upper bound keeps the value within an int.
int MsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<int64_t>(left, 0, 1 << 30));
}

// Connects in non-blocking mode so that poll can limit the wait, then restores the old flags.
// After a failure the descriptor may still be non-blocking; the caller closes it.
bool ConnectWithin(int fd, const sockaddr* addr, socklen_t len, int waitMs) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
  int rc = g_connect(fd, addr, len);
  if (rc != 0) {
    // EINPROGRESS means the attempt goes on in the background; other errors are final.
    if (errno != EINPROGRESS) return false;
    pollfd p{fd, POLLOUT, 0};
    do {
      rc = poll(&p, 1, waitMs);
    } while (rc < 0 && errno == EINTR);
    if (rc <= 0) return false;
    int err = 0;
    socklen_t errLen = sizeof err;
    // A socket also becomes writable when its connect has failed, so SO_ERROR has to tell which it
    // was.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &errLen) != 0 || err != 0) return false;
  }
  return fcntl(fd, F_SETFL, flags) == 0;
}

// One asynchronous lookup. glibc's helper reads the texts and writes the
// result while it runs, so the record must outlive it.
struct Lookup {
  std::string host, service;
  addrinfo hints{};
  gaicb request{};
};

// Lookups cut off while glibc was still working on them; freed once it is
// done.
std::vector<std::unique_ptr<Lookup>> g_abandonedLookups;

// Run at the start of each lookup. Entries still in progress are kept, because glibc may yet read
// or write them; a finished one may hold an address list, which is freed first.
void ReleaseFinishedLookups() {
  std::erase_if(g_abandonedLookups, [](const std::unique_ptr<Lookup>& l) {
    if (gai_error(&l->request) == EAI_INPROGRESS) return false;
    if (l->request.ar_result) freeaddrinfo(l->request.ar_result);
    return true;
  });
}

// The addresses of host:service, or null when the name is unknown or the
// lookup has not finished by the deadline. A dotted address needs no lookup.
addrinfo* LookUpWithin(const std::string& host, const std::string& service,
                       Clock::time_point deadline) {
  ReleaseFinishedLookups();
  auto lookup = std::make_unique<Lookup>();
  lookup->host = host;
  lookup->service = service;
  lookup->hints.ai_family = AF_UNSPEC;
  lookup->hints.ai_socktype = SOCK_STREAM;

  addrinfo numeric = lookup->hints;
  numeric.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  // Tries host and port as plain numbers first, which asks no name server and returns at once. The
  // caller must free the list, as it must the one from the slow path.
  if (getaddrinfo(host.c_str(), service.c_str(), &numeric, &found) == 0) return found;

  // These pointers lead into the heap record, not to the arguments, so they stay valid if the
  // record is later moved into the abandoned list.
  lookup->request.ar_name = lookup->host.c_str();
  lookup->request.ar_service = lookup->service.c_str();
  lookup->request.ar_request = &lookup->hints;
  gaicb* list[] = {&lookup->request};
  if (getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr) != 0) return nullptr;
  // The wait returns early when the lookup ends (or a signal comes); the
  // deadline is checked after each wait, so a lookup that ends just as time
  // runs out still counts as too late.
  for (;;) {
    const int left = MsLeft(deadline);
    if (left <= 0) break;
    // Seconds and nanoseconds: 2500 ms becomes 2 s and 500 * 1000000 ns.
    const timespec wait{left / 1000, static_cast<long>(left % 1000) * 1000000L};
    g_lookupWait(list, 1, &wait);
    if (MsLeft(deadline) <= 0) break;
    const int state = gai_error(&lookup->request);
    // A signal woke the wait, or its time is not quite up; go round again with what is left.
    if (state == EAI_INPROGRESS) continue;
    return state == 0 ? lookup->request.ar_result : nullptr;
  }
  // Too late, so the result is not wanted. A cancelled request can go at once, and one that has
  // just finished must give back its list first.
  switch (gai_cancel(&lookup->request)) {
    case EAI_CANCELED:
      break;
    case EAI_ALLDONE:
      if (lookup->request.ar_result) freeaddrinfo(lookup->request.ar_result);
      break;
    default:
      // glibc is still using the record, and destroying it here would pull memory from under its
      // helper. The list takes ownership until a later call finds it done.
      g_abandonedLookups.push_back(std::move(lookup));
      break;
  }
  return nullptr;
}

}  // namespace

// Ignoring SIGPIPE holds for the whole process: writing to a closed connection then gives an error
// instead of ending the program. The socket is opened merely to see whether one can be had.
bool StartNetwork() {
  signal(SIGPIPE, SIG_IGN);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// Returns 0 on any failure. Lookup and connection attempts share waitMs: with 5000, a lookup of
// 2000 leaves 3000 for the first address, and later ones get what remains.
int OpenTcpConnection(const std::string& host, int port, uint32_t waitMs) {
  if (host.empty() || port <= 0 || port > 65535) return 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  addrinfo* found = LookUpWithin(host, std::to_string(port), deadline);
  if (!found) return 0;

  int connection = 0;
  for (addrinfo* a = found; a && connection == 0; a = a->ai_next) {
    const int left = MsLeft(deadline);
    if (left <= 0) break;
    // SOCK_CLOEXEC keeps the connection from being inherited by programs this process starts.
    const int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (ConnectWithin(fd, a->ai_addr, a->ai_addrlen, left)) {
      timeval tv{};
      tv.tv_sec = static_cast<time_t>(kNetworkWaitMs / 1000);
      tv.tv_usec = static_cast<suseconds_t>((kNetworkWaitMs % 1000) * 1000);
      // The socket is blocking again by now, so this limit is what stops a send to a stalled peer
      // from hanging.
      setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
      connection = fd + 1;
    } else {
      close(fd);
    }
  }
  freeaddrinfo(found);
  return connection;
}

// Returns the number of bytes accepted, which is less than the text when sending stops midway: 4
// of 10 bytes and then an error gives 4. An error before the first byte gives -1, and empty text
// gives 0.
int SendNetworkText(int connection, const std::string& text) {
  if (connection <= 0) return -1;
  size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = send(ToFd(connection), text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return sent > 0 ? static_cast<int>(sent) : -1;
    sent += static_cast<size_t>(n);
  }
  return static_cast<int>(sent);
}

int PollConnection(int connection) {
  if (connection <= 0) return 4;
  pollfd p{ToFd(connection), POLLIN, 0};
  int rc;
  do {
    rc = poll(&p, 1, 0);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) return 4;
  if (rc == 0) return 0;
  // Tested before anything else, so data still waiting is reported even if the peer has hung up.
  // An orderly close counts as readable too; the next receive then gives 0.
  if (p.revents & POLLIN) return 2;
  return 4;
}

// Gives the byte count, 0 when the peer has closed, kReceiveTimedOut when nothing came in time, or
// -1 on error. It takes what has arrived, up to length, without waiting to fill the buffer, and
// adds no ending zero.
int ReceiveConnectionBytes(int connection, char* buffer, int length, uint32_t waitMs) {
  if (connection <= 0 || !buffer || length <= 0) return -1;
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  pollfd p{ToFd(connection), POLLIN, 0};
  int rc;
  do {
    // The time left is worked out again after each signal, so interruptions do not lengthen the
    // wait.
    rc = poll(&p, 1, MsLeft(deadline));
  } while (rc < 0 && errno == EINTR);
  if (rc == 0) return kReceiveTimedOut;
  if (rc < 0) return -1;
  ssize_t n;
  do {
    n = recv(ToFd(connection), buffer, static_cast<size_t>(length), MSG_DONTWAIT);
  } while (n < 0 && errno == EINTR);
  return static_cast<int>(n);
}

void CloseConnection(int connection) {
  if (connection > 0) close(ToFd(connection));
}

std::string ExtractUrlHost(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  std::string authority = url.substr(start, end - start);
  // The user part goes before the colon search, since its own colon would otherwise be taken for
  // the port's.
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    // A bracketed host contains colons, so it ends at the bracket; without a closing one the
    // result is empty.
    return close == std::string::npos ? std::string() : authority.substr(1, close - 1);
  }
  const size_t colon = authority.find(':');
  if (colon != std::string::npos) authority.erase(colon);
  return authority;
}

std::string PercentEncodeUrl(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Three characters per byte is the longest result, so the string does not grow again.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // The zero test is needed because strchr also finds the string's end mark. '%' is not in the
    // list, so text already encoded is encoded again, with "%" becoming "%25"; a space, 0x20,
    // becomes "%20".
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') ||
                       (c != 0 && std::strchr("!$'()*,-./:;@_~", c) != nullptr);
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Passing null puts the system call back.
void SetConnectCallForTests(ConnectCall call) { g_connect = call ? call : ::connect; }
void SetLookupWaitCallForTests(LookupWaitCall call) { g_lookupWait = call ? call : ::gai_suspend; }

std::string ComputeDesCrypt(const std::string& key, const std::string& salt) {
  // The salt's first two characters are checked because crypt picks its method from the salt's
  // form; further characters are ignored.
  if (salt.size() < 2 || !IsCryptChar(salt[0]) || !IsCryptChar(salt[1])) return "";
  // DES looks at the first eight characters only; a zero byte would end the
  // key early anyway.
  std::string k = key.substr(0, 8);
  k = k.substr(0, std::strlen(k.c_str()));
  // The work area is too large to put on the stack lightly, and crypt_r needs it zeroed before
  // first use.
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  const char* out = crypt_r(k.c_str(), salt.substr(0, 2).c_str(), data.get());
  // A DES result is 2 salt characters plus 11 of hash. Another length or a leading '*' marks a
  // failure.
  if (!out || std::strlen(out) != 13 || out[0] == '*') return "";
  // Copied into the returned string before data, which out may point into, is freed.
  return out;
}

}  // namespace plat
