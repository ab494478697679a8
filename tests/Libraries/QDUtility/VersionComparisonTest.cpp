// Versions compared component by component as whole numbers.
#include <gtest/gtest.h>

#include "Libraries/QDUtility/QDVersion.h"

TEST(VersionComparison, ComponentsCompareAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        NSComparisonResult result;
    };
    // Components compare as numbers ("1.10" beats "1.9"), missing or empty components count as 0,
    // leading zeros and a trailing letter are ignored, and numbers past 64 bits still order.
    const Case cases[] = {
        {"2.1", "2.0", NSOrderedDescending},
        {"2.0", "2.0", NSOrderedSame},
        {"1.10", "1.9", NSOrderedDescending},
        {"10.0", "9.0", NSOrderedDescending},
        {"2.0.1", "2.0", NSOrderedDescending},
        {"2", "2.0.0", NSOrderedSame},
        {"2.0.9", "2.1", NSOrderedAscending},
        {"02.010", "2.10", NSOrderedSame},
        {"2.1b", "2.1", NSOrderedSame},
        {"", "0", NSOrderedSame},
        {"", "0.1", NSOrderedAscending},
        {"99999999999999999999999.1", "99999999999999999999998.9", NSOrderedDescending},
        {"1..2", "1.0.2", NSOrderedSame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(QDVersion::compare(c.a, c.b), c.result);
        // Swapping the arguments negates the result, using Foundation's -1, 0 and 1 values.
        EXPECT_EQ(QDVersion::compare(c.b, c.a), NSComparisonResult(-int(c.result)));
        // isLater holds only when the first version is greater.
        EXPECT_EQ(QDVersion::isLater(c.a, c.b), c.result == NSOrderedDescending);
    }
}
