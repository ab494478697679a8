// What the category rows of the search and shop category panels share: the dark
// category plate stretched behind the row, the 20-point-wide arrow at the left edge
// (down while a category is unfolded, left otherwise) and the plate's title colour,
// RGB (166, 171, 181).
#pragma once

#include <memory>

class UIColor;
class UIImage;
class UIImageView;

namespace QDCategoryCellSupport {

inline constexpr double kArrowWidth = 20;
inline constexpr const char* kBackgroundImageURL = "bundle://item_search_section_category_background.png";
inline constexpr const char* kExpandedArrowImageURL = "bundle://arror_to_bottom_icon.png";
inline constexpr const char* kFoldedArrowImageURL = "bundle://arror_to_left_icon.png";

// The plate as a view filling the row (flexible width and height).
std::shared_ptr<UIImageView> makePlateView(double width, double height);
// The arrow view (0, 0, 20, height), centred, flexible height, without a picture.
std::shared_ptr<UIImageView> makeArrowView(double height);
std::shared_ptr<UIImage> arrowImage(bool expanded);
std::shared_ptr<UIColor> plateTitleColour();

}  // namespace QDCategoryCellSupport
