#include "QDVersion.h"

namespace {

// The leading digits of a component without its leading zeros ("" for 0).
std::string_view versionComponentNumber(std::string_view component) {
    size_t end = 0;
    while (end < component.size() && component[end] >= '0' && component[end] <= '9') ++end;
    std::string_view digits = component.substr(0, end);
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    return digits;
}

// Splits off the text before the next "." (all of it when there is none).
std::string_view nextVersionComponent(std::string_view& rest) {
    size_t dot = rest.find('.');
    std::string_view component = rest.substr(0, dot);
    rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    return component;
}

}  // namespace

NSComparisonResult QDVersion::compare(std::string_view a, std::string_view b) {
    while (!a.empty() || !b.empty()) {
        std::string_view x = versionComponentNumber(nextVersionComponent(a));
        std::string_view y = versionComponentNumber(nextVersionComponent(b));
        // Without leading zeros the longer number is the larger one; equal lengths compare digit by digit.
        if (x.size() != y.size()) return x.size() < y.size() ? NSOrderedAscending : NSOrderedDescending;
        if (int c = x.compare(y); c != 0) return c < 0 ? NSOrderedAscending : NSOrderedDescending;
    }
    return NSOrderedSame;
}
