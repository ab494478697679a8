/*
 * Builds the sort control and its buttons from one fixed three-entry description, and maps between
 * sort type strings and segment indexes. makeSegmentedControl sizes the control from
 * sortButtonsInfo, and buttonAtIndex builds each button from the matching entry. segmentOfSortType
 * and sortTypeForTouchAtSegment turn a touch into the next sort type. updateSortButtonsStatus then
 * redraws the price arrow and dims every segment but the chosen one. Pictures come only from the
 * URL image cache, so one that is not cached gives a nil image.
 */
#include "Libraries/QDPageKit/QDSortSegments.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace QDSortSegments {

namespace {

constexpr const char* kSortDividerImageURL = "bundle://sort_segment_divider.png";
constexpr const char* kSortDownArrowImageURL = "bundle://sort_segment_down_arrow.png";
constexpr const char* kPriceDefaultImageURL = "bundle://sort_segment_price_default.png";
constexpr const char* kPriceUpImageURL = "bundle://sort_segment_price_up.png";
constexpr const char* kPriceDownImageURL = "bundle://sort_segment_price_down.png";
constexpr int kSalesSegment = 2;
constexpr double kSortTitleGrey = 136;
constexpr double kSortArrowSpace = 4;  // between a title and its arrow

Dictionary sortSegmentInfo(const char* title, const char* place, const char* buttonImage) {
    Dictionary info;
    info.set("title", title);
    info.set("backgroundImage", std::string("bundle://sort_segment_") + place + "_background.png");
    info.set("selectedBackgroundImage", std::string("bundle://sort_segment_") + place + "_selected.png");
    info.set("buttonImage", buttonImage);
    return info;
}

// A value that is not a string gives no picture, and no cache lookup is made.
std::shared_ptr<UIImage> sortSegmentImage(const Value& url) {
    auto text = url.stringPtr();
    return text ? URLImageResponse::cachedImageForURL(*text) : nullptr;
}

}  // namespace

const Array& sortButtonsInfo() {
    // Built once, on the first call. The entry order is the segment order that kPriceSegment and
    // kSalesSegment index into.
    static const Array kInfo = [] {
        Array info;
        info.push_back(sortSegmentInfo("默 认", "left", kSortDownArrowImageURL));
        info.push_back(sortSegmentInfo("价 格", "center", kPriceDefaultImageURL));
        info.push_back(sortSegmentInfo("销 量", "right", kSortDownArrowImageURL));
        return info;
    }();
    return kInfo;
}

std::shared_ptr<SegmentedControl> makeSegmentedControl(WeakDelegate<SegmentedControlDelegate> delegate) {
    return SegmentedControl::controlWithSegmentCountSegmentsizeDividerImageTagDelegate(
        int(sortButtonsInfo().size()), CGSizeMake(kSegmentWidth, kSegmentHeight),
        URLImageResponse::cachedImageForURL(kSortDividerImageURL), 0, std::move(delegate));
}

std::shared_ptr<UIButton> buttonAtIndex(int index) {
    const auto& info = sortButtonsInfo();
    // Checked before indexing, so an index such as -1 or 3 returns nullptr instead of reading
    // outside the array.
    if (index < 0 || size_t(index) >= info.size()) return nullptr;
    const Dictionary& segment = *info[size_t(index)].dictionaryPtr();
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, kSegmentWidth, kSegmentHeight));
    if (auto font = QDXStyleSheet::globalFont("smallFont")) button->titleLabel()->setFont(font);
    // 136 / 255 is about 0.533 white, fully opaque.
    button->setTitleColorForState(UIColor::colorWithWhiteAlpha(kSortTitleGrey / 255.0, 1), UIControlStateNormal);
    button->setImageForState(sortSegmentImage(segment.get("buttonImage")), UIControlStateNormal);
    button->setTitleForState(segment.get("title").stringValue(), UIControlStateNormal);
    button->setBackgroundImageForState(sortSegmentImage(segment.get("backgroundImage")), UIControlStateNormal);
    auto selected = sortSegmentImage(segment.get("selectedBackgroundImage"));
    button->setBackgroundImageForState(selected, UIControlStateHighlighted);
    button->setBackgroundImageForState(selected, UIControlStateSelected);
    button->setAdjustsImageWhenHighlighted(false);
    // The arrow after the title, never over its last character.
    UIButtonQDAdditions::placeImageAfterTitle(*button, kSortArrowSpace);
    if (index == 0) button->setSelected(true);
    return button;
}

int segmentOfSortType(const std::string& sortType) {
    // Both price sorts map to segment 1, and only the arrow tells them apart. "3" maps to 2;
    // anything else, including an empty string, maps to 0.
    if (sortType == "7" || sortType == "8") return kPriceSegment;
    return sortType == "3" ? kSalesSegment : 0;
}

std::string sortTypeForTouchAtSegment(int index, const std::string& currentSortType) {
    if (index == kSalesSegment) return "3";
    // The price segment toggles: a current "8" gives "7", and anything else, including a sort on
    // another segment, starts at "8".
    if (index == kPriceSegment) return currentSortType == "8" ? "7" : "8";
    return "1";
}

void updateSortButtonsStatus(SegmentedControl& control, const std::string& sortType) {
    const auto& buttons = control.buttons();
    // With fewer than two buttons the arrow update is skipped.
    if (buttons.size() > size_t(kPriceSegment)) {
        const char* price = sortType == "8" ? kPriceUpImageURL : sortType == "7" ? kPriceDownImageURL : kPriceDefaultImageURL;
        buttons[kPriceSegment]->setImageForState(URLImageResponse::cachedImageForURL(price), UIControlStateNormal);
    }
    const size_t index = size_t(segmentOfSortType(sortType));
    // An index at or past the button count dims nothing.
    if (index < buttons.size()) control.dimAllButtonsExcept(buttons[index].get());
}

}  // namespace QDSortSegments
