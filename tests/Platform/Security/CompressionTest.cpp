#include <gtest/gtest.h>

#include <zlib.h>

#include "Platform/Security/Compression.h"
#include "Platform/Security/DeflateStream.h"
#include "SecurityTestSupport.h"

namespace {

Bytes dictionary() {
    std::string d;
    while (d.size() < 1024) d += "2011-09-01 12:00:00||Page_Detail||2101||dep=";
    d.resize(1024);
    return bytes(d);
}

Bytes payload() {
    std::string p;
    for (int i = 0; i < 40; ++i) p += "2011-09-01 12:00:0" + std::to_string(i % 10) + "||Page_Detail||2101||-||-||-||dep=" + std::to_string(i);
    return bytes(p);
}

TEST(Compression, CompressAndUncompress) {
    Bytes data = payload();
    auto packed = Compression::compress(data);
    ASSERT_TRUE(packed.ok());
    EXPECT_LT(packed->size(), data.size());
    // What zlib's own uncompress reads.
    Bytes check(data.size());
    uLongf len = check.size();
    ASSERT_EQ(::uncompress(check.data(), &len, packed->data(), packed->size()), Z_OK);
    EXPECT_EQ(check, data);

    // Bytes after the end of the stream (a cipher's zero fill) are ignored.
    Bytes padded = *packed;
    padded.insert(padded.end(), 7, 0);
    auto back = Compression::uncompress(padded);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, data);
    EXPECT_TRUE(Compression::uncompress(*Compression::compress(Bytes{})).ok());
}

TEST(Compression, BoundsAndCorruptInput) {
    Bytes data = payload();
    auto packed = *Compression::compress(data);
    // Output limits hold both ways.
    auto tooSmall = Compression::compress(data, -1, 10);
    ASSERT_FALSE(tooSmall.ok());
    EXPECT_EQ(tooSmall.error()->code(), Z_BUF_ERROR);
    auto bomb = Compression::uncompress(packed, data.size() - 1);
    ASSERT_FALSE(bomb.ok());
    EXPECT_EQ(bomb.error()->code(), Z_BUF_ERROR);
    // Truncated and damaged streams.
    auto truncated = Compression::uncompress(std::span(packed.data(), packed.size() / 2));
    EXPECT_FALSE(truncated.ok());
    Bytes damaged = packed;
    damaged[damaged.size() / 2] ^= 0x55;
    damaged[damaged.size() - 1] ^= 0x55;
    EXPECT_FALSE(Compression::uncompress(damaged).ok());
    EXPECT_FALSE(Compression::uncompress(bytes("not zlib at all")).ok());
    EXPECT_FALSE(Compression::uncompress(Bytes{}).ok());
}

TEST(Compression, PresetDictionaryIsNeededToInflate) {
    Bytes data = payload(), dict = dictionary();
    auto packed = Compression::deflate(data, dict);
    ASSERT_TRUE(packed.ok());
    // The zlib header carries the preset-dictionary flag and the dictionary's Adler-32.
    ASSERT_GE(packed->size(), 6u);
    EXPECT_TRUE((*packed)[1] & 0x20);
    uLong adler = adler32(adler32(0, nullptr, 0), dict.data(), uInt(dict.size()));
    EXPECT_EQ((uLong((*packed)[2]) << 24 | uLong((*packed)[3]) << 16 | uLong((*packed)[4]) << 8 | (*packed)[5]), adler);

    auto back = Compression::inflate(*packed, dict);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, data);

    auto none = Compression::inflate(*packed, {});
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error()->code(), Z_NEED_DICT);
    Bytes other = dict;
    other[0] ^= 1;
    auto wrong = Compression::inflate(*packed, other);
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error()->code(), Z_DATA_ERROR);
    // A stream made without a dictionary is plain zlib.
    EXPECT_EQ(*Compression::uncompress(*Compression::deflate(data, {})), data);
}

TEST(Compression, RawDeflateWithDictionary) {
    Bytes data = payload(), dict = dictionary();
    auto packed = Compression::deflate(data, dict, Compression::Format::Raw);
    ASSERT_TRUE(packed.ok());
    auto withDict = Compression::deflate(data, {}, Compression::Format::Raw);
    EXPECT_LT(packed->size(), withDict->size());  // the dictionary helps
    auto back = Compression::inflate(*packed, dict, Compression::Format::Raw);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, data);
    // Raw data has no check of its own: without the dictionary it fails or differs.
    auto without = Compression::inflate(*packed, {}, Compression::Format::Raw);
    EXPECT_TRUE(!without.ok() || *without != data);
}

// One stream used body after body (with and without a dictionary, after a body that
// did not fit) gives each body exactly the bytes of a fresh stream.
TEST(DeflateStream, KeptStreamGivesAFreshStreamsBytesEveryTime) {
    std::string noise;
    uint32_t x = 12345;
    for (int i = 0; i < 300; ++i) noise.push_back(char((x = x * 1103515245 + 12345) >> 16));
    std::string chat;
    for (int i = 0; chat.size() < 4096; ++i) chat += "你好 price " + std::to_string(i % 7) + " shipping today ";
    struct Body {
        Bytes data;
        bool withDictionary;
        size_t room;  // 0: as much as zlib may need
    } bodies[] = {
        {bytes(chat), false, 0},  {{}, false, 0},        {bytes("a"), false, 0},       {payload(), true, 0},
        {bytes(noise), false, 300},  // does not fit into its own length
        {bytes(chat), false, 0},  {payload(), false, 0}, {Bytes(70000, 'z'), false, 0}, {payload(), true, 0},
    };
    DeflateStream stream;
    Bytes dict = dictionary();
    for (size_t i = 0; i < std::size(bodies); ++i) {
        const Body& b = bodies[i];
        Bytes out(b.room ? b.room : compressBound(uLong(b.data.size())) + 64);
        long n = stream.compress(b.data, out, b.withDictionary ? std::span<const uint8_t>(dict) : std::span<const uint8_t>());
        auto fresh = Compression::deflate(b.data, b.withDictionary ? dict : Bytes());
        ASSERT_TRUE(fresh.ok()) << i;
        if (fresh->size() > out.size()) {
            EXPECT_EQ(n, -1) << i;
            continue;
        }
        ASSERT_GE(n, 0) << i;
        out.resize(size_t(n));
        EXPECT_EQ(out, *fresh) << i;
        if (!b.withDictionary) EXPECT_EQ(out, *Compression::compress(b.data)) << i;
    }
}

}  // namespace
