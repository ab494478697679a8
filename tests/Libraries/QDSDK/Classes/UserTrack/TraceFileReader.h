// Reads trace files back for the tests: splits a file into chunks, checks each
// chunk's header against its zlib stream and inflates the payload with the preset
// dictionary into the system-information block and the records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Runtime/Value.h"
#include "Platform/Security/Compression.h"
#include "Platform/Storage/AtomicFile.h"

namespace trace_test {

inline uint32_t bigEndian(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

struct Chunk {
    uint32_t payloadLength = 0;
    uint32_t compressedLength = 0;
    Bytes stream;
    Bytes payload;
    std::string systemInfo;
    std::vector<std::string> records;
};

// The chunks of a trace file; a malformed file fails the test.
inline std::vector<Chunk> parseChunks(const Bytes& file, const Bytes& dictionary) {
    std::vector<Chunk> chunks;
    size_t at = 0;
    while (at < file.size()) {
        Chunk c;
        EXPECT_LE(at + 8, file.size()) << "chunk header cut off";
        if (at + 8 > file.size()) break;
        c.payloadLength = bigEndian(&file[at]);
        c.compressedLength = bigEndian(&file[at + 4]);
        EXPECT_LE(at + 8 + c.compressedLength, file.size()) << "chunk cut off";
        if (at + 8 + c.compressedLength > file.size()) break;
        c.stream.assign(file.begin() + at + 8, file.begin() + at + 8 + c.compressedLength);
        at += 8 + c.compressedLength;
        auto inflated = Compression::inflate(c.stream, dictionary);
        EXPECT_TRUE(inflated.ok()) << "chunk does not inflate with the dictionary";
        if (!inflated) break;
        c.payload = inflated.value();
        EXPECT_EQ(c.payload.size(), c.payloadLength);
        if (c.payload.size() < 4) break;
        uint32_t s = bigEndian(c.payload.data());
        EXPECT_LE(4 + s, c.payload.size());
        c.systemInfo.assign(c.payload.begin() + 4, c.payload.begin() + 4 + s);
        size_t r = 4 + s;
        while (r + 4 <= c.payload.size()) {
            uint32_t l = bigEndian(&c.payload[r]);
            EXPECT_LE(r + 4 + l, c.payload.size());
            c.records.emplace_back(c.payload.begin() + r + 4, c.payload.begin() + r + 4 + l);
            r += 4 + l;
        }
        EXPECT_EQ(r, c.payload.size()) << "bytes after the last record";
        chunks.push_back(std::move(c));
    }
    return chunks;
}

inline std::vector<std::string> recordsOf(const std::vector<Chunk>& chunks) {
    std::vector<std::string> out;
    for (auto& c : chunks) out.insert(out.end(), c.records.begin(), c.records.end());
    return out;
}

// The fields of a "||"-joined text (a trailing "||" gives no empty last field).
inline std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find("||", start)) != std::string::npos; start = end + 2) out.push_back(text.substr(start, end - start));
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

}  // namespace trace_test
