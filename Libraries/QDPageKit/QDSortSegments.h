// The three sort segments of material lists, shared by the page title header and the
// category album panel: "默 认" (sort type "1"), "价 格" ("8" with the upward price arrow,
// "7" with the downward one) and "销 量" ("3"), 69 × 33 points each, with their pictures
// from the URL cache by "bundle://" address.
#pragma once

#include <memory>
#include <string>

#include "Platform/Packages/SegmentedControl/SegmentedControl.h"
#include "Platform/Runtime/Value.h"

namespace QDSortSegments {

inline constexpr double kSegmentWidth = 69;
inline constexpr double kSegmentHeight = 33;
inline constexpr int kPriceSegment = 1;

// The three segment descriptions: "title", "backgroundImage", "selectedBackgroundImage", "buttonImage".
const Array& sortButtonsInfo();
// Three segments with the divider picture, tag 0.
std::shared_ptr<SegmentedControl> makeSegmentedControl(WeakDelegate<SegmentedControlDelegate> delegate);
// The custom button of a segment: small font in grey 136, the segment's picture, title and
// backgrounds (the selected one when highlighted or selected), image 48 from the left,
// title 16 from the right; the first starts selected. Nil outside the three.
std::shared_ptr<UIButton> buttonAtIndex(int index);
// The segment of a sort type (anything unknown shows the first).
int segmentOfSortType(const std::string& sortType);
// The sort a touch on the segment asks for: "3", "8"/"7" alternating from "8", else "1".
std::string sortTypeForTouchAtSegment(int index, const std::string& currentSortType);
// Only the sort type's segment undimmed, the price arrow of the sort type.
void updateSortButtonsStatus(SegmentedControl& control, const std::string& sortType);

}  // namespace QDSortSegments
