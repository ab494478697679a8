/*
 * These tests check CPackData's wire format, in which every field starts with a type tag, scalars
 * are big-endian and strings carry a 4-byte length. Records such as CImReqCheckversion and
 * SMessageBody are written with packBody or packStruct and read back with unpackBody or
 * unpackStruct. A read fails by throwing PACKRETCODE, whose code the record readers return; the
 * tests pin codes 3, 5, 6 and 7 to short data, a wrong type, a bad tag and deep nesting. Further
 * tests cover skipping unknown fields, list and map limits, copy-on-write lists, the LRC and the
 * length-prefixed zlib body.
 */
#include "XQMessengerKit/inet/inetcore/CPackData.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "XQMessengerKit/inet/WireBytes.h"
#include "XQMessengerKit/inet/inetcore/CPackRecord.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "XQMessengerKit/inet/inetcore/SessionRecords.h"

namespace {

// Runs f on a reader over bytes and returns the code it throws (0 when none).
template <class F>
int readCode(const std::string& bytes, F f) {
    // The lambda reads from this reader; a normal return gives PACK_RIGHT, which the tests compare
    // with 0.
    CPackData p;
    p.setInBuffer(bytes);
    try {
        f(p);
        return PACK_RIGHT;
    } catch (const PACKRETCODE& e) {
        return e.code();
    }
}

std::string msgItemBody(uint8_t type, const std::string& content) {
    SMsgItem item;
    item.type = type;
    item.content = content;
    return packStruct(item);
}

TEST(CPackDataTest, EncodingVectors) {
    CImReqCheckversion check;
    check.version = "1.0";
    std::string out;
    check.packBody(out);
    // 01 is the field count, 40 the string tag, 00 00 00 03 the big-endian length, then the
    // characters '1' '.' '0'.
    EXPECT_EQ(toHex(out), "01 40 00 00 00 03 31 2E 30");

    check.version = "";
    // The same out string is passed again, and the expected 6 bytes show that the earlier 9 bytes
    // are replaced.
    check.packBody(out);
    EXPECT_EQ(toHex(out), "01 40 00 00 00 00");  // the empty string is 40 00 00 00 00

    // One field: the list tag 50, the element type 09 (structure) and a 4-byte count of 0.
    EXPECT_EQ(toHex(packStruct(SMessageBody{})), "01 50 09 00 00 00 00");

    SMessageBody body;
    SMsgItem item;
    item.type = 0;
    item.content = "hi";
    body.items.push_back(item);
    std::string packed = packStruct(body);
    // The 32 bytes are 7 for the list header, 1 for the field count 05, 2 for the type, 7 for
    // "hi", 5 for an empty string and 5 each for two zero u32 fields.
    EXPECT_EQ(packed.size(), 32u);
    EXPECT_EQ(toHex(packed), toHex(hexBytes("01 50 09 00000001 05 02 00 40 00000002 6869 40 00000000"
                                            " 06 00000000 06 00000000")));
}

TEST(CPackDataTest, ScalarsAreBigEndian) {
    std::string out;
    CPackData p;
    p.setOutBuffer(out);
    p.writeU64(0x0102030405060708ULL);
    p.writeI32(-2);
    p.writeDouble(1.0);
    // -2 is FF FF FF FE in two's complement, and 1.0 is the IEEE 754 double 3FF0000000000000.
    EXPECT_EQ(toHex(out), "01 02 03 04 05 06 07 08 FF FF FF FE 3F F0 00 00 00 00 00 00");
    CPackData r;
    r.setInBuffer(out);
    EXPECT_EQ(r.readU64(), 0x0102030405060708ULL);
    EXPECT_EQ(r.readI32(), -2);
    EXPECT_EQ(r.readDouble(), 1.0);
    // The 20 bytes allow two u64 reads of 8 bytes each; the third finds only 4 left and throws 3.
    EXPECT_EQ(readCode(out, [](CPackData& q) { q.readU64(); q.readU64(); q.readU64(); }), 3);
}

TEST(CPackDataTest, StringMapIsWrittenInAscendingKeyOrder) {
    std::string out;
    CPackData p;
    p.setOutBuffer(out);
    p.writeStringMap({{"b", "2"}, {"a", "1"}});
    // After 0A come the key and value types (40 40) and a one-byte count of 2, then "a" before
    // "b", although "b" was listed first.
    EXPECT_EQ(toHex(out), toHex(hexBytes("0A 40 40 02 00000001 61 00000001 31 00000001 62 00000001 32")));

    // A repeated key keeps the last value.
    std::string dup = hexBytes("0A 40 40 02 00000001 61 00000001 31 00000001 61 00000001 39");
    std::map<std::string, std::string> map;
    EXPECT_EQ(readCode(dup, [&](CPackData& q) { q.readStringMap(map); }), 0);
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "9"}}));
    // 09 is a structure tag where the map tag 0A is expected, which gives the wrong-type code 5.
    EXPECT_EQ(readCode(hexBytes("09 00"), [&](CPackData& q) { q.readStringMap(map); }), 5);

    // More entries than the count byte holds are refused, nothing written.
    std::map<std::string, std::string> big;
    // 256 entries are one more than a one-byte count can hold.
    for (int i = 0; i < 256; ++i) big[std::to_string(i)] = "v";
    std::string bigOut;
    CPackData w;
    w.setOutBuffer(bigOut);
    EXPECT_THROW(w.writeStringMap(big), PACKRETCODE);
    EXPECT_TRUE(bigOut.empty());
}

TEST(CPackDataTest, DecodingFailuresAsTable) {
    struct Case {
        const char* name;
        std::string bytes;
        int code;
    };
    // Each case is passed to a version-check record, whose single field must be a string.
    const Case cases[] = {
        {"count below the minimum", hexBytes("00"), 3},
        {"empty input", "", 3},
        {"wrong type", hexBytes("01 06 00000001"), 5},
        {"cut inside the length", hexBytes("01 40 0000"), 3},
        {"cut inside the text", hexBytes("01 40 00000003 31 2E"), 3},
        {"string with a 1-byte size code is read with a 4-byte length", hexBytes("01 41 03 31 2E 30"), 3},
    };
    for (const Case& c : cases) {
        CImReqCheckversion r;
        EXPECT_EQ(r.unpackBody(c.bytes), c.code) << c.name;
    }
    CImReqCheckversion r;
    // The tag 4F is read like 40, with a 4-byte length, while 41 in the table above fails: only
    // the upper digit of the tag picks the string reader.
    EXPECT_EQ(r.unpackBody(hexBytes("01 4F 00000003 31 2E 30")), 0) << "size codes are not compared";
    EXPECT_EQ(r.version, "1.0");
}

TEST(CPackDataTest, SkippingFieldsOfEveryType) {
    struct Case {
        const char* name;
        std::string field;
        int code;
        size_t consumed;
    };
    // consumed is the reader position after one skipped field, for example the list of u32 takes 1
    // tag + 1 element type + 4 count + 2 × 4 values = 14, and the map takes 1 + 2 types + 1 count
    // + 5 for "a" + 1 for the u8 value = 10.
    const Case cases[] = {
        {"u8", hexBytes("02 07"), 0, 2},
        {"2-byte", hexBytes("03 0102"), 0, 3},
        {"u32", hexBytes("06 01020304"), 0, 5},
        {"double", hexBytes("0D 0102030405060708"), 0, 9},
        {"string 1-byte length", hexBytes("41 02 6869"), 0, 4},
        {"string 2-byte length", hexBytes("42 0002 6869"), 0, 5},
        {"string 4-byte length", hexBytes("40 00000002 6869"), 0, 7},
        {"list of u32", hexBytes("50 06 00000002 00000001 00000002"), 0, 14},
        {"list with 1-byte count", hexBytes("51 02 02 0102"), 0, 5},
        {"map", hexBytes("0A 40 02 01 00000001 61 07"), 0, 10},
        {"struct with nested list and struct",
         hexBytes("09 03 02 01 50 40 00000001 00000000 09 01 06 00000009"), 0, 21},
        {"tag 0", hexBytes("00"), 6, 0},
        {"tag 15", hexBytes("0F"), 6, 0},
        {"tag 14 has no sub-descriptors", hexBytes("0E 40 40 00000000"), 6, 0},
        {"tag 0x60", hexBytes("60 00"), 6, 0},
        {"tag 0xFF", hexBytes("FF"), 6, 0},
        {"short fixed value", hexBytes("07 010203"), 3, 0},
        {"short string", hexBytes("40 00000005 6869"), 3, 0},
        {"list count beyond the data", hexBytes("50 07 7FFFFFFF 0000000000000001"), 3, 0},
    };
    for (const Case& c : cases) {
        CPackData p;
        p.setInBuffer(c.field);
        int code = 0;
        try {
            p.PeekField();
        } catch (const PACKRETCODE& e) {
            code = e.code();
        }
        EXPECT_EQ(code, c.code) << c.name;
        if (c.code == 0) {
            // The position is only compared when the skip succeeded.
            EXPECT_EQ(p.inPos(), c.consumed) << c.name;
        }
    }
}

TEST(CPackDataTest, HostileNestingIsRefusedWithoutExhaustingTheStack) {
    // 100,000 nested structures, each with one field.
    std::string structs;
    // Each 09 01 opens a structure whose only field is the next structure, so the depth grows by
    // one every two bytes.
    for (int i = 0; i < 100000; ++i) structs += hexBytes("09 01");
    EXPECT_EQ(readCode(structs, [](CPackData& p) { p.PeekField(); }), 7);
    // 100,000 nested list descriptors.
    std::string lists(100000, char(0x50));
    // Each 0x50 makes the element type of a list another list, so reading the type descriptor
    // alone reaches the depth limit.
    EXPECT_EQ(readCode(lists, [](CPackData& p) { p.readFieldType(); }), 7);
    // A reasonable depth is fine.
    std::string shallow;
    for (int i = 0; i < 20; ++i) shallow += hexBytes("09 01");
    // 20 levels closed by a u8 field (02 01) are skipped without error.
    shallow += hexBytes("02 01");
    EXPECT_EQ(readCode(shallow, [](CPackData& p) { p.PeekField(); }), 0);
}

TEST(CPackDataTest, NestedStructureSkipsUnknownFieldsAndTheNextElementLinesUp) {
    // Two message items in a body; the first carries three fields the reader
    // does not know: a list of structures, a structure and a string with a
    // 1-byte length.
    std::string body = hexBytes("01 50 09 00000002");
    // 08 fields: the type 0, "hi", an empty string, 7 and 8, then the three unknown fields on the
    // following lines.
    body += hexBytes("08 02 00 40 00000002 6869 40 00000000 06 00000007 06 00000008");
    // The first unknown field is a list of one structure with two fields, a u8 and an empty
    // string.
    body += hexBytes("50 09 00000001 02 02 05 40 00000000");
    // The second is a structure with one field, a list of strings holding "abc".
    body += hexBytes("09 01 50 40 00000001 00000003 616263");
    // The third is "zz" with a one-byte length.
    body += hexBytes("41 02 7A7A");
    body += msgItemBody(1, "next");
    SMessageBody decoded;
    ASSERT_EQ(unpackStruct(decoded, body), 0);
    ASSERT_EQ(decoded.items.size(), 2u);
    EXPECT_EQ(decoded.items[0].content, "hi");
    EXPECT_EQ(decoded.items[0].fileSize, 7u);
    EXPECT_EQ(decoded.items[0].duration, 8u);
    EXPECT_EQ(decoded.items[1].type, 1);
    EXPECT_EQ(decoded.items[1].content, "next");

    // An unknown field with an invalid tag cannot be skipped.
    std::string bad = hexBytes("01 50 09 00000001 06 02 00 40 00000000 40 00000000 06 00000000 06 00000000 60");
    EXPECT_EQ(unpackStruct(decoded, bad), 6);
}

TEST(CPackDataTest, TopLevelRecordStopsAfterItsKnownFields) {
    // A version-check request with a second field (and garbage after it).
    CImReqCheckversion r;
    // The second field starts with FF, which would fail if it were skipped, so the result 0 shows
    // that the fields after the known one are not read at all.
    EXPECT_EQ(r.unpackBody(hexBytes("02 40 00000001 31 FF FF")), 0);
    EXPECT_EQ(r.version, "1");
}

TEST(CPackDataTest, ListCountLimit) {
    // A count above 10,485,760 fails before anything is read; at the limit the
    // elements are read until the data runs out, and those read are kept.
    std::string twoItems = msgItemBody(0, "a") + msgItemBody(0, "b");
    SMessageBody atLimit;
    // 0x00A00000 is exactly 10,485,760: both items are decoded and the third read runs out of
    // data.
    EXPECT_EQ(unpackStruct(atLimit, hexBytes("01 50 09 00A00000") + twoItems), 3);
    EXPECT_EQ(atLimit.items.size(), 2u);
    SMessageBody aboveLimit;
    // One above the limit: code 3 and nothing kept.
    EXPECT_EQ(unpackStruct(aboveLimit, hexBytes("01 50 09 00A00001") + twoItems), 3);
    EXPECT_EQ(aboveLimit.items.size(), 0u);
    // The element count does not decide the reservation: a huge count over a
    // few bytes allocates no more than those bytes can hold.
    SMessageBody huge;
    EXPECT_EQ(unpackStruct(huge, hexBytes("01 50 09 00A00000") + twoItems.substr(0, 10)), 3);
    // Ten bytes do not hold a whole item, so the reserved space stays within 10 elements despite
    // the announced count.
    EXPECT_LE(huge.items.items().capacity(), 10u);
}

TEST(CPackDataTest, EmptyListsAndMissingOptionalFields) {
    SMessageBody empty;
    EXPECT_EQ(unpackStruct(empty, hexBytes("01 50 09 00000000")), 0);
    EXPECT_TRUE(empty.items.empty());
    // The element descriptor of a list is not compared.
    EXPECT_EQ(unpackStruct(empty, hexBytes("01 50 40 00000000")), 0);
    // A string tag where the list tag is expected gives code 5.
    EXPECT_EQ(unpackStruct(empty, hexBytes("01 40 00000000")), 5);
}

TEST(CPackDataTest, CopyOnWriteHolders) {
    VECTOR<std::string> a{std::vector<std::string>{"x"}};
    VECTOR<std::string> b = a;
    // A copy shares its storage until one side writes, and push_back then gives b its own list.
    EXPECT_TRUE(a.sharesWith(b));
    b.push_back("y");
    EXPECT_FALSE(a.sharesWith(b));
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 2u);
    // A record read into a copy leaves the original's list alone.
    SMessageBody original;
    original.items.push_back(SMsgItem{});
    SMessageBody copy = original;
    // Reading into copy adds the decoded item to the one it already has, which gives 2.
    ASSERT_EQ(unpackStruct(copy, packStruct(original)), 0);
    EXPECT_EQ(original.items.size(), 1u);
    EXPECT_EQ(copy.items.size(), 2u);
}

TEST(CPackDataTest, LrcAndBodyCompression) {
    // 1, 2 and 4 give 7, the first two give 3, and a length past the data throws.
    EXPECT_EQ(CPackData::CalcLrc("\x01\x02\x04", 3), 7);
    EXPECT_EQ(CPackData::CalcLrc("\x01\x02\x04", 2), 3);
    EXPECT_THROW(CPackData::CalcLrc("\x01", 2), PACKRETCODE);

    std::string text(1000, 'a');
    std::string body = "keep" + text;
    // The first 4 bytes stay as they are, then the original length follows as 4 big-endian bytes
    // (1000 = 000003E8), then the compressed stream.
    ASSERT_EQ(CPackData::CompressData2(body, 4), 1);
    EXPECT_EQ(body.substr(0, 8), "keep" + hexBytes("000003E8"));
    EXPECT_LT(body.size(), 100u);
    ASSERT_EQ(CPackData::UncompressData2(body, 4), 1);
    EXPECT_EQ(body, "keep" + text);

    // Incompressible bytes do not fit into their own length: unchanged.
    std::string noise;
    uint32_t x = 12345;
    // A linear congruential sequence gives 300 bytes that zlib cannot shrink.
    for (int i = 0; i < 300; ++i) noise.push_back(char((x = x * 1103515245 + 12345) >> 16));
    std::string copy = noise;
    EXPECT_EQ(CPackData::CompressData2(copy, 0), 0);
    EXPECT_EQ(copy, noise);

    // The thread's kept stream gives every body zlib's own bytes, also after one that did not fit.
    for (const std::string& t : {text, std::string("x") + text, text}) {
        std::string packed = t;
        ASSERT_EQ(CPackData::CompressData2(packed, 0), 1);
        // compressBound gives room for the largest output compress() can produce.
        std::string expected(compressBound(uLong(t.size())), '\0');
        uLongf n = uLongf(expected.size());
        ASSERT_EQ(compress(reinterpret_cast<Bytef*>(expected.data()), &n, reinterpret_cast<const Bytef*>(t.data()),
                           uLong(t.size())),
                  Z_OK);
        // substr(4) drops the length prefix, so the rest must match a one-shot compress() byte for
        // byte.
        EXPECT_EQ(packed.substr(4), expected.substr(0, n));
    }
}

TEST(CPackDataTest, UncompressRefusesDamagedAndOversizedStreams) {
    std::string text(5000, 'q');
    std::string body = text;
    ASSERT_EQ(CPackData::CompressData2(body, 0), 1);

    // The zero fill of DES after the stream is ignored.
    std::string padded = body + std::string(5, '\0');
    // Return 1, and the body is replaced by the 5000 original bytes.
    ASSERT_EQ(CPackData::UncompressData2(padded, 0), 1);
    EXPECT_EQ(padded, text);

    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string understated = body;
    understated[2] = 0;  // declares 5000 - 0x1300 = 136 bytes: the output would exceed 236
    understated[3] = char(0x88);
    std::string overCap = hexBytes("02000001") + body.substr(4);  // 32 MiB + 1
    const Case cases[] = {
        {"truncated stream", body.substr(0, body.size() - 3)},
        {"garbage", hexBytes("00000010 0102030405060708")},
        {"no length", hexBytes("0000")},
        {"output beyond the declared length", understated},
        {"declared length above the cap", overCap},
    };
    // Every case returns 0 and leaves the bytes exactly as given.
    for (const Case& c : cases) {
        std::string b = c.bytes;
        EXPECT_EQ(CPackData::UncompressData2(b, 0), 0) << c.name;
        EXPECT_EQ(b, c.bytes) << c.name;
    }
}

}  // namespace
