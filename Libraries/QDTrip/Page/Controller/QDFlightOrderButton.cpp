/*
 * A sort button whose background and arrow image follow its sort state. setOrder swaps both
 * together, while setNormalImage touches the background only when the button is unsorted.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderButton.h"

#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDFlightOrderButton)

namespace {

// Indexed by sort state: 0 unsorted, 1 ascending, 2 descending.
constexpr const char* kOrderArrowIcons[] = {"icon_arrownormal.png", "icon_arrowup.png", "icon_arrowdown.png"};

}  // namespace

QDFlightOrderButton::QDFlightOrderButton(const CGRect& frame) : UIButton(frame) {
    setAdjustsImageWhenHighlighted(false);
    setTitleForState("价格", UIControlStateNormal);
    setImageForState(UIImage::imageNamed(kOrderArrowIcons[0]), UIControlStateNormal);
    titleLabel()->setFont(QDFont::fzltFontOfSize(14));
    // The arrow after the title.
    setImageEdgeInsets(UIEdgeInsetsMake(0, 48, 0, 0));
    // Keeps the title clear of the arrow on its right.
    setTitleEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 17));
}

// The type is ignored; every call gives the subclass with a zero frame.
std::shared_ptr<QDFlightOrderButton> QDFlightOrderButton::buttonWithType(UIButtonType) {
    return std::make_shared<QDFlightOrderButton>(CGRectZero);
}

void QDFlightOrderButton::setNormalImage(std::shared_ptr<UIImage> image) {
    normalImage_ = std::move(image);
    // While sorted, the background shows selectImage, so a new normal image appears only after
    // setOrder(0).
    if (buttonStatus_ == 0) setBackgroundImageForState(normalImage_, UIControlStateNormal);
}

void QDFlightOrderButton::setOrder(int64_t order) {
    // Values outside 0..2 leave the state and the images untouched.
    if (order < 0 || order > 2) return;
    buttonStatus_ = order;
    setBackgroundImageForState(order == 0 ? normalImage_ : selectImage_, UIControlStateNormal);
    auto arrow = UIImage::imageNamed(kOrderArrowIcons[order]);
    // The same arrow is set for the pressed state, so the arrow doesn't change while touched.
    setImageForState(arrow, UIControlStateNormal);
    setImageForState(arrow, UIControlStateHighlighted);
}
