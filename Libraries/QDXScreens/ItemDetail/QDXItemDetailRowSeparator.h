// The separator of the item detail table's rows: 3 points high along the bottom of a
// row's content view, filled with the repeated picture "detail_summary_separator.png",
// not opaque; it keeps to the bottom and follows the width when the row resizes.
#pragma once

#include <memory>

class UIView;

namespace QDXItemDetailRowSeparator {

inline constexpr double kHeight = 3;
inline constexpr const char* kImageURL = "bundle://detail_summary_separator.png";

// Adds the separator to the content view and answers it.
std::shared_ptr<UIView> addToContentView(UIView& contentView);

}  // namespace QDXItemDetailRowSeparator
