// Helpers of the messaging core: the DES cipher that protects packet bodies,
// and the socket routines of the network engine and the login.
//
// DES here is the standard Data Encryption Standard in electronic-codebook
// mode. The key is the first 8 bytes of the session key the server hands out;
// a shorter key is filled up with zero bytes (the server always sends at least
// 8). Encryption pads a last partial block with zero bytes; decryption handles
// whole blocks only and keeps the zero fill.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/types.h>

struct sockaddr_in;

struct DesKeySchedule {
    std::array<uint64_t, 16> subkeys{};  // 48-bit round keys, round 1 first
};

// The key schedule of the first 8 bytes of sessionKey (parity bits ignored).
DesKeySchedule DesMakeKey(std::string_view sessionKey);

// One 64-bit block, most significant byte first as on the wire.
uint64_t DesEncryptBlock(const DesKeySchedule& schedule, uint64_t block);
uint64_t DesDecryptBlock(const DesKeySchedule& schedule, uint64_t block);

// The input rounded up to whole blocks with zero bytes, encrypted.
std::string DesEncrypt(const DesKeySchedule& schedule, std::string_view bytes);
// Every whole block of the input decrypted; trailing bytes past the last whole block are dropped.
std::string DesDecrypt(const DesKeySchedule& schedule, std::string_view bytes);
// The same in the bytes' own storage: no allocation.
void DesDecryptInPlace(const DesKeySchedule& schedule, std::string& bytes);

// ----- sockets

// An IPv4 address for host and port. An empty host is the any-address; a dotted
// address is used as it stands, any other name is looked up and its first
// address taken. A numeric port is used as it stands (0 to 65535), any other
// text is looked up as a service of the protocol ("tcp"). False when the host or
// the service cannot be found.
bool ResolveAddress(const std::string& host, const std::string& port, const std::string& protocol, sockaddr_in& out);

// Adds O_NONBLOCK to the descriptor's flags, retrying interrupted calls. False
// when the flags cannot be read or written.
bool setnonblocking(int fd);

// Sends the bytes once, retrying while interrupted. Never raises SIGPIPE: a
// peer that has gone shows up as an error (EPIPE) instead.
ssize_t WriteNoIntr(int fd, const char* bytes, size_t n);
