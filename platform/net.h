#pragma once
// Plain TCP client connections for the game's one web service, the URL
// helpers that go with them, and the DES crypt(3) hash of its token.
// Connections are handles above 0; 0 is "no connection".
#include <cstdint>
#include <string>

namespace plat {

// The receive buffer every caller should use.
inline constexpr int kNetworkBufferSize = 65536;
// How long a connect or a single read may wait before it fails, so that a
// dead or stalled host can't freeze the game's one thread for good.
inline constexpr uint32_t kNetworkWaitMs = 5000;

// True when the system's socket layer answers. Also keeps a peer's close
// from raising SIGPIPE in a later send.
bool StartNetwork();

// Resolves `host` (a name or a dotted address) and connects to `port`; 0 when
// the host is unknown, refuses, or the name lookup and the connect together
// take longer than `waitMs`. The lookup is glibc's asynchronous one, waited
// for on the caller's thread no longer than the time left.
int OpenTcpConnection(const std::string& host, int port, uint32_t waitMs = kNetworkWaitMs);
// The whole text in one send; bytes sent, below 0 on an error.
int SendNetworkText(int connection, const std::string& text);
// Does not wait: 0 nothing waiting, 2 data (or the peer's close) waiting,
// 4 closed or failed.
int PollConnection(int connection);
// Waits up to `waitMs` for at least one byte or the close: bytes read, 0 when
// the peer has closed, kReceiveTimedOut when nothing came in time, another
// value below 0 on an error.
inline constexpr int kReceiveTimedOut = -2;
int ReceiveConnectionBytes(int connection, char* buffer, int length,
                           uint32_t waitMs = kNetworkWaitMs);
void CloseConnection(int connection);

// The host part of an absolute URL: after "scheme://" and any "user@", up to
// the port, path, query or fragment; brackets of an IPv6 literal removed.
std::string ExtractUrlHost(const std::string& url);
// Every byte but ! $ ' ( ) * , - . / 0-9 : ; @ A-Z _ a-z ~ becomes "%" and
// two upper-case hex digits, so a value can't add to or end the query it goes
// into (& = ? # + are encoded too).
std::string PercentEncodeUrl(const std::string& text);

// Traditional DES crypt(3): 13 characters beginning with the salt's first
// two; only the key's first eight characters count. "" when the salt's first
// two characters are not of the crypt alphabet.
std::string ComputeDesCrypt(const std::string& key, const std::string& salt);

}  // namespace plat
