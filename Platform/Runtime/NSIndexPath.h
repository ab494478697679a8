// A position in a sectioned list: section and row.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

class NSIndexPath {
public:
    constexpr NSIndexPath() = default;
    constexpr NSIndexPath(int64_t section, int64_t row) : section_(section), row_(row) {}
    // Takes row first and section second, the reverse of the constructor's order.
    static constexpr NSIndexPath indexPathForRowInSection(int64_t row, int64_t section) { return NSIndexPath(section, row); }

    constexpr int64_t section() const { return section_; }
    constexpr int64_t row() const { return row_; }
    std::string description() const { return "{" + std::to_string(section_) + ", " + std::to_string(row_) + "}"; }

    // The default comparison compares section_ first and then row_, so every row of section 0
    // sorts before any row of section 1.
    constexpr auto operator<=>(const NSIndexPath&) const = default;

private:
    int64_t section_ = 0;
    int64_t row_ = 0;
};
