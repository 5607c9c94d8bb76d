#pragma once
// Test seams for the two calls of the network service that reach outside the
// process: a socket's connect, and the wait for a name lookup started with
// getaddrinfo_a. Everything around them (deadlines, cancelling, the address
// walk) stays the real code. nullptr restores the system's call.
#include <netdb.h>
#include <sys/socket.h>

namespace plat {

using ConnectCall = int (*)(int fd, const sockaddr* addr, socklen_t len);
using LookupWaitCall = int (*)(const gaicb* const list[], int count, const timespec* timeout);

void SetConnectCallForTests(ConnectCall call);
void SetLookupWaitCallForTests(LookupWaitCall call);

}  // namespace plat
