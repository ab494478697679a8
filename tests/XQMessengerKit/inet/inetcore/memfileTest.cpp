/*
 * Tests how memfile releases consumed bytes. Data is appended with write and consumed from the
 * front with writedSize. The checks read beginOffset, bufferLength, size and view to see when
 * consumed space is dropped, kept or compacted.
 */
#include "XQMessengerKit/inet/inetcore/memfile.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The repeating a–z letters make a shifted or misplaced byte show up in substring comparisons.
std::string pattern(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s.push_back(char('a' + i % 26));
    return s;
}

TEST(memfileTest, ConsumingEverythingPastOneKilobyteEmptiesTheBuffer) {
    memfile m;
    m.write(pattern(1500));
    m.writedSize(1500);
    EXPECT_EQ(m.size(), 0u);
    EXPECT_EQ(m.beginOffset(), 0u);
    EXPECT_EQ(m.bufferLength(), 0u);

    // Below the threshold the consumed bytes stay until later.
    m.write(pattern(800));
    m.writedSize(800);
    EXPECT_EQ(m.beginOffset(), 800u);
    m.write("xy", 2);
    size_t n = 0;
    // data(n) covers only the two new pending bytes, not the 800 consumed ones.
    EXPECT_EQ(std::string(m.data(n), 2), "xy");
    EXPECT_EQ(n, 2u);
}

TEST(memfileTest, CompactsWhenTheRestIsSmallerThanTheConsumedPart) {
    memfile m;
    std::string data = pattern(6000);
    m.write(data);
    // 5000 consumed leaves 1000 pending, fewer than were consumed, so the remainder moves to
    // offset 0.
    m.writedSize(5000);
    EXPECT_EQ(m.beginOffset(), 0u);
    EXPECT_EQ(m.bufferLength(), 1000u);
    EXPECT_EQ(m.view(), data.substr(5000));

    memfile k;
    k.write(data);
    k.writedSize(2000);  // not past 4096 consumed bytes: no move
    EXPECT_EQ(k.beginOffset(), 2000u);
    EXPECT_EQ(k.view(), data.substr(2000));
}

TEST(memfileTest, ConsumingMoreThanPendingIsRefused) {
    memfile m;
    m.write("abc", 3);
    // Consuming past the 3 pending bytes throws and leaves the content unchanged.
    EXPECT_THROW(m.writedSize(4), std::out_of_range);
    EXPECT_EQ(m.view(), "abc");
}

}  // namespace
