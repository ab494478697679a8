/*
 * Implements DES in electronic-codebook mode and three socket helpers. DesMakeKey turns up to
 * eight key bytes into sixteen 48-bit round keys. Each encrypt or decrypt call rearranges those
 * keys into a SpreadSchedule, reversed for decryption, and runs the blocks through cryptBlocks.
 * cryptBlocks works through look-up tables built once on first use: byte-wise tables for the
 * initial and final permutations, and combined S-box and P tables for the round function. Blocks
 * are read and written most significant byte first. The socket helpers fill an IPv4 address from
 * host and port text, make a descriptor non-blocking, and send without SIGPIPE, retrying calls
 * that a signal interrupts.
 */
#include "XQMessengerKit/inet/commutils.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <endian.h>

namespace {

// Bit positions count from 1 at the most significant bit, as the standard does.
constexpr uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr uint8_t kFP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                             38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                             36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                             34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                              10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                              63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                              14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
                              23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
                              41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
                              44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0, 7,  0, 15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5,  3,  8,  4,  1,  14, 8,  13, 6, 2, 11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0, 6,  13},
    {15, 1,  8,  14, 6,  11, 3, 4,  9,  7,  2,  13, 12, 0, 5,  10, 3, 13, 4,  7,  15, 2,
     8,  14, 12, 0,  1,  10, 6, 9,  11, 5,  0,  14, 7,  11, 10, 4, 13, 1, 5,  8,  12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4,  2,  11, 6,  7,  12, 0, 5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7,  11, 4,  2, 8,  13, 7,  0, 9,  3,  4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6,  4,  9,  8, 15, 3,  0,  11, 1, 2,  12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3, 11, 5,  2,  12},
    {7,  13, 14, 3, 0,  6,  9,  10, 1,  2, 8,  5,  11, 12, 4,  15, 13, 8, 11, 5,  6,  15,
     0,  3,  4,  7, 2,  12, 1,  10, 14, 9, 10, 6,  9,  0,  12, 11, 7,  13, 15, 1, 3,  14,
     5,  2,  8,  4, 3,  15, 0,  6,  10, 1, 13, 8,  9,  4,  5,  11, 12, 7, 2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6, 8,  5,  3,  15, 13, 0, 14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5,  0,  15, 10, 3,  9, 8,  6,  4,  2,  1,  11, 10, 13, 7, 8,  15, 9,  12, 5,
     6,  3,  0,  14, 11, 8,  12, 7, 1,  14, 2,  13, 6,  15, 0,  9, 10, 4,  5,  3},
    {12, 1,  10, 15, 9, 2,  6,  8,  0,  13, 3,  4, 14, 7,  5,  11, 10, 15, 4,  2,  7,  12,
     9,  5,  6,  1,  13, 14, 0, 11, 3,  8,  9,  14, 15, 5, 2,  8,  12, 3,  7,  0,  4,  10,
     1,  13, 11, 6,  4,  3,  2, 12, 9,  5,  15, 10, 11, 14, 1, 7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0, 8,  13, 3,  12, 9, 7,  5,  10, 6, 1,  13, 0, 11, 7,  4,  9,
     1,  10, 14, 3,  5,  12, 2, 15, 8,  6,  1, 4,  11, 13, 12, 3, 7,  14, 10, 15, 6, 8,
     0,  5,  9,  2,  6,  11, 13, 8, 1,  4,  10, 7, 9,  5,  0,  15, 14, 2, 3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8,  10, 3,
     7,  4,  12, 5,  6,  11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13,
     15, 3,  5,  8,  2,  1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Builds the output one bit at a time, most significant first. Output bit k is input bit table[k],
// counted from 1 at the top, so it is read at shift inBits - table[k]; with inBits 64, an entry of
// 58 reads the bit at shift 6. Every entry must lie in 1..inBits.
uint64_t permute(uint64_t in, int inBits, const uint8_t* table, int outBits) {
    uint64_t out = 0;
    for (int k = 0; k < outBits; ++k) out = (out << 1) | ((in >> (inBits - table[k])) & 1);
    return out;
}

// S-box followed by the P permutation, per box and 6-bit input: the round
// function becomes eight table look-ups.
struct SPTables {
    // sp[box][six] is S-box box's output for the 6-bit input six, already moved by P. P only moves
    // bits and the boxes fill separate nibbles, so OR-ing one entry per box gives P of the whole
    // S-box layer.
    uint32_t sp[8][64];
    SPTables() {
        for (int box = 0; box < 8; ++box) {
            for (int six = 0; six < 64; ++six) {
                // The outer two bits pick the row and the middle four the column; for six = 0x21
                // (100001) the row is 3 and the column 0.
                int row = ((six & 0x20) >> 4) | (six & 1);
                int col = (six >> 1) & 0xF;
                // Each box's 4-bit output goes into its own nibble before P scatters it: box 0 at
                // shift 28, down to box 7 at shift 0.
                uint64_t s = uint64_t(kS[box][row * 16 + col]) << (28 - 4 * box);
                sp[box][six] = uint32_t(permute(s, 32, kP, 32));
            }
        }
    }
};

// Built on the first call only; C++11 and later make this static initialization thread-safe.
const SPTables& spTables() {
    static const SPTables tables;
    return tables;
}

// A round key laid out against the expansion below: the eight 6-bit groups of the
// 48-bit key at the bit positions of the expanded half's groups, the even groups in one
// word and the odd ones in the other (so that neither word's groups overlap).
struct SpreadRoundKey {
    uint64_t even = 0, odd = 0;
};

struct SpreadSchedule {
    SpreadRoundKey rounds[16];
    // For decryption the same rounds run with the round keys in reverse order.
    SpreadSchedule(const DesKeySchedule& schedule, bool decrypt) {
        for (int i = 0; i < 16; ++i) {
            const uint64_t k = schedule.subkeys[decrypt ? 15 - i : i];
            for (int g = 0; g < 8; ++g) {
                // Group g comes from the top of the 48-bit key (shift 42 for g 0, shift 0 for g
                // 7). It is placed at shift 28 - 4g, which is the low end of the 6-bit window
                // roundFunction reads for box g; g 0 lands on bits 28..33.
                const uint64_t six = (k >> (42 - 6 * g)) & 0x3F;
                (g % 2 ? rounds[i].odd : rounds[i].even) |= six << (28 - 4 * g);
            }
        }
    }
};

[[gnu::always_inline]] inline uint32_t roundFunction(uint32_t r, const SpreadRoundKey& key, const SPTables& t) {
    // Expansion: the 34-bit value (bit 32, bits 1..32, bit 1) read as eight
    // overlapping 6-bit groups.
    const uint64_t x = (uint64_t(r & 1) << 33) | (uint64_t(r) << 1) | (r >> 31);
    // Neighbouring windows share two bits, for example the windows at 28 and 24. Each key word
    // therefore fills only alternate windows: e is right for the even boxes and o for the odd
    // ones, and the look-ups alternate between them.
    const uint64_t e = x ^ key.even, o = x ^ key.odd;
    return t.sp[0][(e >> 28) & 0x3F] | t.sp[1][(o >> 24) & 0x3F] | t.sp[2][(e >> 20) & 0x3F] |
           t.sp[3][(o >> 16) & 0x3F] | t.sp[4][(e >> 12) & 0x3F] | t.sp[5][(o >> 8) & 0x3F] |
           t.sp[6][(e >> 4) & 0x3F] | t.sp[7][o & 0x3F];
}

// A bit permutation of 64 bits is linear in its input bytes: eight look-ups of each
// byte's contribution replace the 64 single-bit steps.
struct BytePermutation {
    // byByte[i][b] is the permuted image of a word with byte value b in byte i (i 0 most
    // significant) and zeros everywhere else.
    uint64_t byByte[8][256];
    explicit BytePermutation(const uint8_t* table) {
        for (int i = 0; i < 8; ++i)
            for (int b = 0; b < 256; ++b) byByte[i][b] = permute(uint64_t(b) << (56 - 8 * i), 64, table, 64);
    }
    uint64_t operator()(uint64_t in) const {
        uint64_t out = 0;
        // Every output bit copies exactly one input bit, which lies in one byte, so OR-ing the
        // eight byte images equals permuting the whole word.
        for (int i = 0; i < 8; ++i) out |= byByte[i][(in >> (56 - 8 * i)) & 0xFF];
        return out;
    }
};

const BytePermutation& initialPermutation() {
    static const BytePermutation ip(kIP);
    return ip;
}

const BytePermutation& finalPermutation() {
    static const BytePermutation fp(kFP);
    return fp;
}

// Big-endian whatever the host order; memcpy also avoids an unaligned 64-bit load from p.
uint64_t loadWholeBlock(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return be64toh(v);
}

void storeWholeBlock(char* p, uint64_t v) {
    v = htobe64(v);
    std::memcpy(p, &v, 8);
}

// N independent blocks side by side (ECB has no chaining): their rounds interleave,
// so the processor works on one block while another waits for its table look-ups.
template <size_t N>
void cryptBlocks(const SpreadSchedule& schedule, uint64_t* blocks) {
    const SPTables& t = spTables();
    const BytePermutation& ipTable = initialPermutation();
    const BytePermutation& fpTable = finalPermutation();
    uint32_t l[N], r[N];
    for (size_t b = 0; b < N; ++b) {
        // The initial permutation's top 32 bits become the left half and its low 32 bits the right
        // half.
        const uint64_t ip = ipTable(blocks[b]);
        l[b] = uint32_t(ip >> 32);
        r[b] = uint32_t(ip);
    }
    // Each round is applied to all N blocks before the next round key is used.
    for (const SpreadRoundKey& key : schedule.rounds) {
        for (size_t b = 0; b < N; ++b) {
            // Feistel step: the new right half is the old left XOR f(old right), and the new left
            // half is the old right.
            const uint32_t next = l[b] ^ roundFunction(r[b], key, t);
            l[b] = r[b];
            r[b] = next;
        }
    }
    // The halves are put back right-over-left, which undoes the swap of the last round, before the
    // final permutation.
    for (size_t b = 0; b < N; ++b) blocks[b] = fpTable((uint64_t(r[b]) << 32) | l[b]);
}

// The single-block path through the same code, with N = 1.
uint64_t crypt(const SpreadSchedule& schedule, uint64_t block) {
    cryptBlocks<1>(schedule, &block);
    return block;
}

// Every whole block of the bytes, in place.
void cryptInPlace(const SpreadSchedule& schedule, char* bytes, size_t wholeBlocks) {
    constexpr size_t kSideBySide = 8;
    size_t i = 0;
    // For 21 blocks, two groups of eight cover blocks 0..15, and blocks 16..20 then go one at a
    // time at the line below.
    for (; i + kSideBySide <= wholeBlocks; i += kSideBySide) {
        uint64_t blocks[kSideBySide];
        for (size_t b = 0; b < kSideBySide; ++b) blocks[b] = loadWholeBlock(bytes + 8 * (i + b));
        cryptBlocks<kSideBySide>(schedule, blocks);
        for (size_t b = 0; b < kSideBySide; ++b) storeWholeBlock(bytes + 8 * (i + b), blocks[b]);
    }
    for (; i < wholeBlocks; ++i) storeWholeBlock(bytes + 8 * i, crypt(schedule, loadWholeBlock(bytes + 8 * i)));
}

uint64_t loadBlock(const char* p, size_t n) {
    uint64_t v = 0;
    // Positions at and beyond n read as zero, so a 5-byte key becomes those bytes followed by
    // three zero bytes; n must be at most 8.
    for (size_t i = 0; i < 8; ++i) v = (v << 8) | (i < n ? uint8_t(p[i]) : 0);
    return v;
}

}  // namespace

DesKeySchedule DesMakeKey(std::string_view sessionKey) {
    uint64_t key = loadBlock(sessionKey.data(), sessionKey.size() < 8 ? sessionKey.size() : 8);
    // PC1 selects 56 of the 64 key bits. The top 28 bits form c and the low 28 form d.
    uint64_t cd = permute(key, 64, kPC1, 56);
    uint32_t c = uint32_t(cd >> 28) & 0xFFFFFFF, d = uint32_t(cd) & 0xFFFFFFF;
    DesKeySchedule schedule;
    for (int i = 0; i < 16; ++i) {
        int s = kShifts[i];
        // Rotates left within 28 bits, and the mask drops whatever spills past bit 27. With s 2,
        // the top bit of c moves to bit 1.
        c = ((c << s) | (c >> (28 - s))) & 0xFFFFFFF;
        d = ((d << s) | (d >> (28 - s))) & 0xFFFFFFF;
        // The rotations accumulate, so round i uses the total of the shifts for rounds 1..i. PC2
        // then picks 48 bits from c followed by d.
        schedule.subkeys[i] = permute((uint64_t(c) << 28) | d, 56, kPC2, 48);
    }
    return schedule;
}

uint64_t DesEncryptBlock(const DesKeySchedule& schedule, uint64_t block) {
    // Each single-block call builds a new SpreadSchedule. DesEncrypt and DesDecrypt build it once
    // for all their blocks.
    return crypt(SpreadSchedule(schedule, false), block);
}
uint64_t DesDecryptBlock(const DesKeySchedule& schedule, uint64_t block) {
    return crypt(SpreadSchedule(schedule, true), block);
}

std::string DesEncrypt(const DesKeySchedule& schedule, std::string_view bytes) {
    const SpreadSchedule spread(schedule, false);
    // Zero-filled to whole blocks, then encrypted in place.
    std::string out((bytes.size() + 7) / 8 * 8, '\0');
    // The check keeps memcpy away from the data pointer of an empty view; an empty input gives an
    // empty result, since (0 + 7) / 8 * 8 is 0, and 13 bytes give 16.
    if (!bytes.empty()) std::memcpy(out.data(), bytes.data(), bytes.size());
    cryptInPlace(spread, out.data(), out.size() / 8);
    return out;
}

std::string DesDecrypt(const DesKeySchedule& schedule, std::string_view bytes) {
    // Only whole blocks are copied: a 20-byte input becomes 16 bytes before decryption.
    std::string out(bytes.substr(0, bytes.size() / 8 * 8));
    DesDecryptInPlace(schedule, out);
    return out;
}

void DesDecryptInPlace(const DesKeySchedule& schedule, std::string& bytes) {
    const SpreadSchedule spread(schedule, true);
    // A partial last block is cut off in place before decrypting.
    bytes.resize(bytes.size() / 8 * 8);
    cryptInPlace(spread, bytes.data(), bytes.size() / 8);
}

// ----- sockets

bool ResolveAddress(const std::string& host, const std::string& port, const std::string& protocol, sockaddr_in& out) {
    // Zeroing clears sin_zero and any other platform fields before the family, port and address
    // are set.
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;

    int portNumber = -1;
    if (!port.empty()) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The port counts as numeric only when all of the text parses as an unsigned decimal up to
        // 65535. "80" gives 80, while "80x", "-1", "70000" or an empty port fall through to the
        // service lookup.
        if (ec == std::errc() && end == port.data() + port.size() && value <= 65535) portNumber = int(value);
    }
    if (portNumber >= 0) {
        out.sin_port = htons(uint16_t(portNumber));
    } else {
        servent entry;
        servent* found = nullptr;
        char buffer[1024];
        // The reentrant lookup fills entry and buffer. An error or no match leaves no port, so the
        // address cannot be built.
        if (getservbyname_r(port.c_str(), protocol.c_str(), &entry, buffer, sizeof buffer, &found) != 0 || !found)
            return false;
        out.sin_port = uint16_t(found->s_port);  // already in network order
    }

    if (host.empty()) {
        // With the port already set, an empty host means the wildcard address.
        out.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    // A dotted IPv4 text is used directly with no name lookup.
    if (inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1) return true;
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    hints.ai_family = AF_INET;
    // The lookup asks for IPv4 stream results only; the loop still checks the family and the
    // length before copying from a result.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || !result) return false;
    bool ok = false;
    for (addrinfo* a = result; a; a = a->ai_next) {
        if (a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) {
            out.sin_addr = reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
            ok = true;
            break;
        }
    }
    // Reached after getaddrinfo succeeded, whether or not a usable entry was found, so the list is
    // freed on both outcomes.
    freeaddrinfo(result);
    return ok;
}

bool setnonblocking(int fd) {
    int flags;
    do {
        flags = fcntl(fd, F_GETFL);
    } while (flags < 0 && errno == EINTR);
    if (flags < 0) return false;
    int rc;
    do {
        // The existing flags are kept, and O_NONBLOCK is added to them.
        rc = fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    } while (rc < 0 && errno == EINTR);
    return rc == 0;
}

ssize_t WriteNoIntr(int fd, const char* bytes, size_t n) {
    ssize_t rc;
    do {
        // A send of fewer bytes than n is returned as it is, so the caller must send the rest. On
        // a non-blocking socket a full buffer returns -1 with errno set, which is also passed
        // back.
        rc = ::send(fd, bytes, n, MSG_NOSIGNAL);
    } while (rc < 0 && errno == EINTR);
    return rc;
}
