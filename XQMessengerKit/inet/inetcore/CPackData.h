// The typed-field encoding of the messaging protocol: a big-endian byte
// writer and bounds-checked reader, type descriptors, skipping of fields of any
// type, the string-to-string map and the two body transformations of zlib.
//
// Every value on the wire starts with a tag byte. Tags below 0x40 are the type
// itself; from 0x40 on the high nibble is the type (0x40 string, 0x50 list) and
// the low nibble a size code for the length prefix. Readers throw PACKRETCODE
// with one of the codes below; they never read past the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Result codes of the decoders.
enum : int {
    PACK_RIGHT = 0,
    PACK_LENGTH_ERROR = 3,     // short data, too few fields, too many list elements
    PACK_TYPEMATCH_ERROR = 5,  // a field of another type than expected
    PACK_CHECK_ERROR = 6,      // bad check byte, invalid tag or descriptor while skipping
    PACK_SYSTEM_ERROR = 7,     // anything else
};

// Tags of the field types.
enum : uint8_t {
    FT_UINT8 = 2,
    FT_INT32 = 5,
    FT_UINT32 = 6,
    FT_INT64 = 7,
    FT_UINT64 = 8,
    FT_STRUCT = 9,
    FT_MAP = 10,
    FT_DOUBLE = 13,
    FT_VMAP = 14,
    FT_STRING = 0x40,
    FT_VECTOR = 0x50,
};

// Most elements a list may declare; a larger count is refused before anything is allocated.
inline constexpr uint32_t kMaxListCount = 10485760;
// Deepest nesting of descriptors and self-described structures accepted while reading or skipping.
inline constexpr int kMaxFieldNesting = 64;
// Largest uncompressed size a compressed body may declare.
inline constexpr uint32_t kMaxUncompressedLength = 32u * 1024 * 1024;

class PACKRETCODE : public std::exception {
public:
    explicit PACKRETCODE(int code) : code_(code) {}
    int code() const { return code_; }
    const char* what() const noexcept override { return "typed-field decoding failed"; }

private:
    int code_;
};

// A decoded type descriptor.
struct CFieldType {
    uint32_t type = 0;      // the tag below 0x40, else its high nibble
    uint32_t sizeCode = 0;  // 0 below 0x40, else the tag's low nibble
    std::vector<CFieldType> subTypes;  // key and value of a map (tag 10), the element of a list
};

class CPackData {
public:
    CPackData() = default;
    CPackData(const CPackData&) = delete;
    CPackData& operator=(const CPackData&) = delete;

    // Points the reader at in (kept by reference) from its start.
    void setInBuffer(const std::string& in) {
        inRef_ = &in;
        inPos_ = 0;
    }
    // Points the writer at out (kept by reference) from its start.
    void setOutBuffer(std::string& out) {
        outRef_ = &out;
        outPos_ = 0;
    }
    size_t inPos() const { return inPos_; }
    size_t inRemaining() const { return inRef_->size() - inPos_; }
    size_t outPos() const { return outPos_; }

    void writeU8(uint8_t v);
    void writeU32(uint32_t v);
    void writeI32(int32_t v) { writeU32(uint32_t(v)); }
    void writeU64(uint64_t v);
    void writeI64(int64_t v) { writeU64(uint64_t(v)); }
    void writeDouble(double v);
    // 4-byte length, then the bytes.
    void writeString(std::string_view v);
    // The whole map field, tag included, entries in ascending key order. A map
    // of more than 255 entries does not fit its count byte and is refused
    // (PACKRETCODE 7) before anything is written.
    void writeStringMap(const std::map<std::string, std::string>& map);

    uint8_t readU8();
    uint16_t readU16();
    uint32_t readU32();
    int32_t readI32() { return int32_t(readU32()); }
    uint64_t readU64();
    int64_t readI64() { return int64_t(readU64()); }
    double readDouble();
    // 4-byte length, then that many bytes.
    std::string readString();
    CFieldType readFieldType();
    // A map field written by writeStringMap; a repeated key keeps the last value.
    void readStringMap(std::map<std::string, std::string>& map);

    // Reads one descriptor and skips the value that follows it.
    void PeekField();
    // Skips one value of the given type.
    void PeekField(const CFieldType& field);

    // XOR of the first n bytes; PACKRETCODE 3 when fewer are there.
    static uint8_t CalcLrc(std::string_view bytes, size_t n);
    // Replaces the bytes from offset on by their u32 length and their zlib
    // stream; 1 on success, 0 (body unchanged) when zlib fails, including a
    // stream that would not fit into as many bytes as the data itself.
    static int CompressData2(std::string& body, size_t offset);
    // The inverse; 1 on success, 0 (body unchanged) on a damaged stream or a
    // declared length above kMaxUncompressedLength. Bytes after the end of the
    // stream are ignored.
    static int UncompressData2(std::string& body, size_t offset);

private:
    void put(const void* bytes, size_t n);
    const char* take(size_t n);
    void skip(size_t n);
    CFieldType readFieldType(int depth);
    void peekField(int depth);
    void peekField(const CFieldType& field, int depth);
    uint32_t readLengthBySizeCode(uint32_t sizeCode);

    std::string inBuf_;
    size_t inPos_ = 0;
    const std::string* inRef_ = &inBuf_;
    std::string outBuf_;
    size_t outPos_ = 0;
    std::string* outRef_ = &outBuf_;
};
