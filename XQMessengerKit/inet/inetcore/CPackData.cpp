/*
 * Implements CPackData's big-endian writer and reader of a tagged field format, plus zlib
 * compression of packet bodies. Writes go through put into a caller-owned string at outPos_. Reads
 * go through take, which throws PACKRETCODE(PACK_LENGTH_ERROR) instead of reading past the input.
 * Type descriptors nest for maps and vectors, and both readFieldType and peekField check the
 * nesting depth, so deep nesting ends in PACK_SYSTEM_ERROR rather than unbounded recursion.
 * CompressData2 and UncompressData2 leave the first offset bytes as they are and put a 4-byte
 * uncompressed length before the compressed part.
 */
#include "XQMessengerKit/inet/inetcore/CPackData.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "Platform/Security/DeflateStream.h"

namespace {

void checkDepth(int depth) {
    if (depth > kMaxFieldNesting) throw PACKRETCODE(PACK_SYSTEM_ERROR);
}

}  // namespace

// Appends when outPos_ is at the end. Otherwise it overwrites from outPos_ and grows the string if
// the write runs past the end: writing 4 bytes at position 6 of an 8-byte string resizes it to 10.
void CPackData::put(const void* bytes, size_t n) {
    std::string& out = *outRef_;
    if (outPos_ == out.size()) {
        out.append(static_cast<const char*>(bytes), n);
    } else {
        if (outPos_ + n > out.size()) out.resize(outPos_ + n);
        std::memcpy(out.data() + outPos_, bytes, n);
    }
    outPos_ += n;
}

const char* CPackData::take(size_t n) {
    // Throws before moving the position, so a failed read leaves inPos_ unchanged.
    if (n > inRemaining()) throw PACKRETCODE(PACK_LENGTH_ERROR);
    // Points into the input string and is valid only while that string stays unchanged.
    const char* p = inRef_->data() + inPos_;
    inPos_ += n;
    return p;
}

void CPackData::skip(size_t n) { take(n); }

void CPackData::writeU8(uint8_t v) { put(&v, 1); }

void CPackData::writeU32(uint32_t v) {
    uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    put(b, 4);
}

void CPackData::writeU64(uint64_t v) {
    writeU32(uint32_t(v >> 32));
    writeU32(uint32_t(v));
}

// The double's exact bit pattern is written as a big-endian 64-bit integer.
void CPackData::writeDouble(double v) { writeU64(std::bit_cast<uint64_t>(v)); }

void CPackData::writeString(std::string_view v) {
    // The length prefix is 32 bits, so longer strings cannot be encoded.
    if (v.size() > UINT32_MAX) throw PACKRETCODE(PACK_SYSTEM_ERROR);
    writeU32(uint32_t(v.size()));
    put(v.data(), v.size());
}

void CPackData::writeStringMap(const std::map<std::string, std::string>& map) {
    // The entry count is a single byte, so more than 255 entries are refused. The layout is the
    // map tag, the key and value types, the count, then each key and value with a u32 length, in
    // std::map's sorted key order.
    if (map.size() > 255) throw PACKRETCODE(PACK_SYSTEM_ERROR);
    writeU8(FT_MAP);
    writeU8(FT_STRING);
    writeU8(FT_STRING);
    writeU8(uint8_t(map.size()));
    for (const auto& [key, value] : map) {
        writeString(key);
        writeString(value);
    }
}

uint8_t CPackData::readU8() { return uint8_t(*take(1)); }

uint16_t CPackData::readU16() {
    auto p = reinterpret_cast<const uint8_t*>(take(2));
    return uint16_t((p[0] << 8) | p[1]);
}

uint32_t CPackData::readU32() {
    auto p = reinterpret_cast<const uint8_t*>(take(4));
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint64_t CPackData::readU64() {
    // The high word is read in its own statement, so it always comes off the input before the low
    // word.
    uint64_t high = readU32();
    return (high << 32) | readU32();
}

double CPackData::readDouble() { return std::bit_cast<double>(readU64()); }

std::string CPackData::readString() {
    uint32_t n = readU32();
    const char* p = take(n);
    return std::string(p, n);
}

CFieldType CPackData::readFieldType() { return readFieldType(0); }

CFieldType CPackData::readFieldType(int depth) {
    checkDepth(depth);
    CFieldType f;
    uint8_t b = readU8();
    // Below 0x40 the whole byte is the type. From 0x40 up, the high nibble is the type and the low
    // nibble a size code: 0x52 gives type 0x50 with size code 2.
    if (b < 0x40) {
        f.type = b;
    } else {
        f.type = b & 0xF0;
        f.sizeCode = b & 0x0F;
    }
    // A map descriptor is followed by its key and value descriptors and a vector by its element
    // descriptor, each read one level deeper.
    if (f.type == FT_MAP) {
        f.subTypes.push_back(readFieldType(depth + 1));
        f.subTypes.push_back(readFieldType(depth + 1));
    } else if (f.type == FT_VECTOR) {
        f.subTypes.push_back(readFieldType(depth + 1));
    }
    return f;
}

void CPackData::readStringMap(std::map<std::string, std::string>& map) {
    CFieldType f = readFieldType();
    // Only the outer type is checked. Keys and values are read as u32-length strings whatever
    // their declared subtypes.
    if (f.type != FT_MAP) throw PACKRETCODE(PACK_TYPEMATCH_ERROR);
    uint8_t n = readU8();
    for (uint8_t i = 0; i < n; ++i) {
        // The key is read in its own statement. In map[readString()] = readString(), C++17
        // evaluates the right side of = first, which would swap key and value. A repeated key
        // keeps the last value.
        std::string key = readString();
        map[std::move(key)] = readString();
    }
}

uint32_t CPackData::readLengthBySizeCode(uint32_t sizeCode) {
    // Size code 1 reads a one-byte length and 2 a two-byte length. Any other code, including 0
    // from a plain type byte, reads four bytes.
    if (sizeCode == 1) return readU8();
    if (sizeCode == 2) return readU16();
    return readU32();
}

// The public entry points start the depth count at 0.
void CPackData::PeekField() { peekField(0); }

void CPackData::PeekField(const CFieldType& field) { peekField(field, 0); }

void CPackData::peekField(int depth) {
    CFieldType f = readFieldType(depth);
    peekField(f, depth);
}

// Skips one value of type f by moving the read position. An unknown type throws PACK_CHECK_ERROR,
// and short input throws PACK_LENGTH_ERROR from take.
void CPackData::peekField(const CFieldType& f, int depth) {
    checkDepth(depth);
    switch (f.type) {
    case 1:
    case FT_UINT8:
    case 11:
        skip(1);
        return;
    case 3:
    case 4:
        skip(2);
        return;
    case FT_INT32:
    case FT_UINT32:
    case 12:
        skip(4);
        return;
    case FT_INT64:
    case FT_UINT64:
    case FT_DOUBLE:
        skip(8);
        return;
    case FT_STRUCT: {
        // A struct is a one-byte field count, and each field carries its own type byte.
        uint8_t n = readU8();
        for (uint8_t i = 0; i < n; ++i) peekField(depth + 1);
        return;
    }
    case FT_MAP:
    case FT_VMAP: {
        // Maps need exactly two subtype descriptors, key then value. FT_MAP has a one-byte count
        // and FT_VMAP a four-byte count.
        if (f.subTypes.size() != 2) throw PACKRETCODE(PACK_CHECK_ERROR);
        uint32_t n = f.type == FT_MAP ? readU8() : readU32();
        for (uint32_t i = 0; i < n; ++i) {
            peekField(f.subTypes[0], depth + 1);
            peekField(f.subTypes[1], depth + 1);
        }
        return;
    }
    case FT_STRING:
        skip(readLengthBySizeCode(f.sizeCode));
        return;
    case FT_VECTOR: {
        if (f.subTypes.size() != 1) throw PACKRETCODE(PACK_CHECK_ERROR);
        uint32_t n = readLengthBySizeCode(f.sizeCode);
        // Every element takes at least one byte, so a count beyond the
        // remaining bytes fails as short data within that many steps.
        for (uint32_t i = 0; i < n; ++i) peekField(f.subTypes[0], depth + 1);
        return;
    }
    default:
        throw PACKRETCODE(PACK_CHECK_ERROR);
    }
}

uint8_t CPackData::CalcLrc(std::string_view bytes, size_t n) {
    // Throws rather than XOR fewer than n bytes.
    if (n > bytes.size()) throw PACKRETCODE(PACK_LENGTH_ERROR);
    uint8_t lrc = 0;
    for (size_t i = 0; i < n; ++i) lrc ^= uint8_t(bytes[i]);
    return lrc;
}

// On success returns 1 and sets body to its first offset bytes, then the original length as a
// big-endian u32, then the compressed stream. Otherwise returns 0 and leaves body unchanged: when
// offset is past the end, the data exceeds 32 bits, or compress reports failure within n bytes of
// room.
int CPackData::CompressData2(std::string& body, size_t offset) {
    if (offset > body.size()) return 0;
    size_t n = body.size() - offset;
    if (n > UINT32_MAX) return 0;
    // The stream must fit into as many bytes as the data itself. The thread's stream
    // is reused (zlib's set-up would cost more than a small body's compression).
    std::string out(offset + 4 + n, '\0');
    long outLen = DeflateStream::forThisThread().compress(
        std::span(reinterpret_cast<const uint8_t*>(body.data() + offset), n),
        std::span(reinterpret_cast<uint8_t*>(out.data() + offset + 4), n));
    if (outLen < 0) return 0;
    // body is replaced only by the swap below, after compression has succeeded.
    std::memcpy(out.data(), body.data(), offset);
    uint8_t len[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    std::memcpy(out.data() + offset, len, 4);
    // Shrinks to the prefix, the length word and the compressed bytes actually produced.
    out.resize(offset + 4 + size_t(outLen));
    body.swap(out);
    return 1;
}

namespace {

// The thread's inflate stream, reset between bodies: zlib's set-up (state and a 32 KB
// window) would otherwise be allocated and freed for every body.
class KeptInflateStream {
public:
    // When inflateInit fails, ready_ stays false and fresh tries again later.
    KeptInflateStream() { ready_ = inflateInit(&stream_) == Z_OK; }
    ~KeptInflateStream() {
        if (ready_) inflateEnd(&stream_);
    }
    KeptInflateStream(const KeptInflateStream&) = delete;
    KeptInflateStream& operator=(const KeptInflateStream&) = delete;

    // A reset stream, or null when zlib could not set one up.
    z_stream* fresh() {
        // A stream that never initialized is retried; a working one is reset, which keeps its
        // allocated window.
        if (!ready_) ready_ = inflateInit(&stream_) == Z_OK;
        else if (inflateReset(&stream_) != Z_OK) return nullptr;
        return ready_ ? &stream_ : nullptr;
    }

    static KeptInflateStream& forThisThread() {
        // Each thread has its own stream, destroyed when that thread exits.
        thread_local KeptInflateStream stream;
        return stream;
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};

// Deflate yields at most about 1032 bytes per input byte: an output sized for the
// declared length is allocated at once unless the input could never fill it.
constexpr size_t kMostInflatedPerByte = 1032;

}  // namespace

int CPackData::UncompressData2(std::string& body, size_t offset) {
    // Without the 4-byte length word there is nothing to inflate.
    if (offset > body.size() || body.size() - offset < 4) return 0;
    auto p = reinterpret_cast<const uint8_t*>(body.data() + offset);
    uint32_t declared = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    // A declared length above the limit is refused before anything is allocated.
    if (declared > kMaxUncompressedLength) return 0;
    z_stream* zs = KeptInflateStream::forThisThread().fresh();
    if (!zs) return 0;
    const size_t input = body.size() - offset - 4;
    zs->next_in = const_cast<Bytef*>(p + 4);
    zs->avail_in = uInt(input);
    // The output may be up to 100 bytes longer than declared. It is made once for an
    // honest stream; a declared length the input cannot reach is not allocated up
    // front: the output grows with what the stream really yields.
    const size_t limit = size_t(declared) + 100;
    const size_t reachable = input * kMostInflatedPerByte + 64;
    std::string out;
    out.resize(offset + std::min(limit, std::max<size_t>(4096, reachable)));
    std::memcpy(out.data(), body.data(), offset);
    size_t produced = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        size_t room = out.size() - offset - produced;
        if (room == 0) {
            // When full, the output grows by 4096 or by the amount produced so far, whichever is
            // larger, but never past limit. At the limit the loop stops with rc still Z_OK, and
            // the body is rejected below.
            room = std::min<size_t>(limit - produced, std::max<size_t>(4096, produced));
            if (room == 0) break;
            out.resize(offset + produced + room);
        }
        zs->next_out = reinterpret_cast<Bytef*>(out.data() + offset + produced);
        zs->avail_out = uInt(room);
        rc = inflate(zs, Z_NO_FLUSH);
        // Counts only what this inflate call wrote into the room it was given.
        produced += room - zs->avail_out;
        if (rc == Z_BUF_ERROR && zs->avail_out != 0) break;  // input ran out mid-stream
    }
    // Only a complete stream is accepted; input left after the stream's end is not used.
    if (rc != Z_STREAM_END) return 0;
    out.resize(offset + produced);
    body.swap(out);
    return 1;
}
