/*
 * Checks how SPAmount reads texts into whole cents and writes them back with two decimals, and
 * that arithmetic on cents stays exact.
 */
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SPForQuenda/Utilities/SPAmount.h"

namespace {

TEST(SPAmountTest, TextsReadToTheNearestCentAndWriteWithTwoDecimals) {
    struct Row {
        const char* text;
        int64_t cents;
        const char* written;
    };
    const Row rows[] = {
        {"100", 10000, "100.00"},
        {"167772.13", 16777213, "167772.13"},
        {"0.1", 10, "0.10"},
        {"0.05", 5, "0.05"},
        {"0.004", 0, "0.00"},
        {"0.005", 1, "0.01"},
        {"  12.5元", 1250, "12.50"},
        {"abc", 0, "0.00"},
        {"", 0, "0.00"},
        {"-1.5", -150, "-1.50"},
        {"1e3", 100000, "1000.00"},
        {"99999999999.99", 9999999999999, "99999999999.99"},
        {"1e300", SPAmount::kLimitCents, "10000000000000.00"},
    };
    // Worked rows: "0.004" rounds to 0 and "0.005" rounds up to 1 cent, leading spaces and
    // trailing text are ignored, unreadable text gives 0, exponents are read, and "1e300" is
    // clamped to kLimitCents.
    for (const Row& row : rows) {
        // Labels any failure with the row's text.
        SCOPED_TRACE(row.text);
        SPAmount amount = SPAmount::fromText(row.text);
        EXPECT_EQ(amount.cents(), row.cents);
        EXPECT_EQ(amount.text(), row.written);
    }
    // Shares and remainders stay exact where single precision would drift.
    SPAmount fee = SPAmount::fromText("0.30");
    // In cents, 30 - 10 - 20 is exactly 0.
    EXPECT_TRUE((fee - SPAmount::fromText("0.10") - SPAmount::fromText("0.20")).isZero());
    EXPECT_TRUE(SPAmount::fromCents(1).isPositive());
    // 0.000009 rounds to 0 cents, so it is not positive.
    EXPECT_FALSE(SPAmount::fromText("0.000009").isPositive());
}

}  // namespace
