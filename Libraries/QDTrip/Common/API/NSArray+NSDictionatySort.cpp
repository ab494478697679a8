#include "Libraries/QDTrip/Common/API/NSArray+NSDictionatySort.h"

#include <algorithm>

#include "Platform/Foundation/NSString.h"

namespace NSDictionatySort {

namespace {

int rank(const Value& v) { return v.isString() ? 2 : v.isNumber() ? 1 : 0; }

// Negative, zero or positive as a sorts before, with or after b.
int compareValues(const Value& a, const Value& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra - rb;
    if (ra == 2) return NSString::compare(a.stringValue(), b.stringValue());
    if (ra == 1) {
        if (a.isIntegral() && b.isIntegral() && a.kind() != Value::Kind::UInt && b.kind() != Value::Kind::UInt) {
            const int64_t x = a.longLongValue(), y = b.longLongValue();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        const double x = a.doubleValue(), y = b.doubleValue();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return 0;
}

}  // namespace

Value sortDictionaryArrayBy(const Value& array, std::string_view key, bool isDesc) {
    if (!array.isArray()) return Value::array();
    Array items = *array.arrayPtr();
    std::stable_sort(items.begin(), items.end(), [&](const Value& a, const Value& b) {
        const int order = compareValues(a[key], b[key]);
        return isDesc ? order > 0 : order < 0;
    });
    return Value(std::move(items));
}

}  // namespace NSDictionatySort
