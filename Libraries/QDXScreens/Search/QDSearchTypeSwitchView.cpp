/*
 * Builds a two-button panel for choosing between item search and shop search, and reports each
 * choice to a weak delegate. The constructor sizes the panel to its background picture, then adds
 * the item button, the shop button and two separator lines between them. The buttons send their
 * touch events by selector name to the three handlers. These shade the touched button and, on a
 * tap inside, call setCurrentSearchType, which updates both buttons' selected state and then
 * notifies the delegate.
 */
#include "QDSearchTypeSwitchView.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

// These selector names must match the strings makeTypeButton passes to
// addTargetActionForControlEvents, or the buttons' events reach no handler.
QD_REGISTER_CLASS(QDSearchTypeSwitchView, b) {
    b.property("currentSearchType", &QDSearchTypeSwitchView::currentSearchType,
               &QDSearchTypeSwitchView::setCurrentSearchType);
    b.selector("buttonTouchDown:", &QDSearchTypeSwitchView::buttonTouchDown);
    b.selector("buttonTouchUpOutside:", &QDSearchTypeSwitchView::buttonTouchUpOutside);
    b.selector("buttonTouchUpInside:", &QDSearchTypeSwitchView::buttonTouchUpInside);
}

namespace {

// From the panel's top: the item button spans y 11 to 51, the dark line is at 52, the light line
// at 53, and the shop button spans 54 to 94; both buttons sit 2 points in from each side.
constexpr double kTypeSwitchButtonX = 2;
constexpr double kTypeSwitchItemButtonY = 11;
constexpr double kTypeSwitchShopButtonY = 54;
constexpr double kTypeSwitchButtonHeight = 40;
constexpr double kTypeSwitchSeparatorX = 10;
constexpr double kTypeSwitchDarkLineY = 52;
constexpr double kTypeSwitchLightLineY = 53;
constexpr double kTypeSwitchDarkLineWhite = 26.0 / 255;
constexpr double kTypeSwitchLightLineWhite = 39.0 / 255;
constexpr UIEdgeInsets kTypeSwitchImageInsets{0, -20, 0, 0};
constexpr UIEdgeInsets kTypeSwitchTitleInsets{0, 0, 0, -5};
constexpr const char* kItemIconURL = "bundle://myquenda_list_icon_fav.png";
constexpr const char* kItemSelectedIconURL = "bundle://myquenda_list_icon_fav_selected.png";
constexpr const char* kShopIconURL = "bundle://myquenda_list_icon_shopfav.png";
constexpr const char* kShopSelectedIconURL = "bundle://myquenda_list_icon_shopfav_selected.png";

// Builds a 1-point separator 10 points in from each side: a 120-wide panel gives a 100-wide line
// at x 10.
std::shared_ptr<UIView> typeSwitchLine(double y, double width, double white) {
    auto line = std::make_shared<UIView>(CGRectMake(kTypeSwitchSeparatorX, y, width - 2 * kTypeSwitchSeparatorX, 1));
    line->setBackgroundColor(UIColor::colorWithWhiteAlpha(white, 1));
    line->setAlpha(1);
    return line;
}

}  // namespace

QDSearchTypeSwitchView::QDSearchTypeSwitchView(const CGRect& frame) : UIView(frame) {
    auto background = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kBackgroundImageURL));
    const CGSize size = background->image() ? background->image()->size() : CGSizeZero;
    background->setFrame(CGRectMake(0, 0, size.width, size.height));
    // The frame must take the picture's size before the buttons are made, because makeTypeButton
    // reads its width from bounds.
    setFrame(CGRectMake(frame.origin.x, frame.origin.y, size.width, size.height));
    addSubview(background);

    // Neither button is selected after construction, although currentSearchType already reads 0;
    // selection first shows when setCurrentSearchType is called.
    itemButton_ = makeTypeButton(kTypeSwitchItemButtonY, kItemSearchType, kItemButtonTitle, kItemIconURL,
                                 kItemSelectedIconURL);
    shopButton_ = makeTypeButton(kTypeSwitchShopButtonY, kShopSearchType, kShopButtonTitle, kShopIconURL,
                                 kShopSelectedIconURL);
    // The two lines of different greys fill the two points between the item button's bottom at 51
    // and the shop button's top at 54.
    addSubview(typeSwitchLine(kTypeSwitchDarkLineY, size.width, kTypeSwitchDarkLineWhite));
    addSubview(typeSwitchLine(kTypeSwitchLightLineY, size.width, kTypeSwitchLightLineWhite));
}

std::shared_ptr<UIButton> QDSearchTypeSwitchView::makeTypeButton(double y, int tag, const char* title,
                                                                 const char* image, const char* selectedImage) {
    // A 120-wide panel gives 116-wide buttons at x 2.
    const double width = bounds().size.width - 2 * kTypeSwitchButtonX;
    auto button = std::make_shared<UIButton>(CGRectMake(kTypeSwitchButtonX, y, width, kTypeSwitchButtonHeight));
    button->setBackgroundColor(UIColor::clearColor());
    button->setTag(tag);
    button->setTitleForState(title, UIControlStateNormal);
    button->titleLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
    button->setTitleColorForState(QDXStyleSheet::globalColor("light136GrayColor"), UIControlStateNormal);
    button->setTitleColorForState(UIColor::whiteColor(), UIControlStateSelected);
    button->setImageForState(URLImageResponse::cachedImageForURL(image), UIControlStateNormal);
    button->setImageForState(URLImageResponse::cachedImageForURL(selectedImage), UIControlStateSelected);
    button->setImageEdgeInsets(kTypeSwitchImageInsets);
    button->setTitleEdgeInsets(kTypeSwitchTitleInsets);
    button->addTargetActionForControlEvents(this, "buttonTouchDown:", UIControlEventTouchDown);
    button->addTargetActionForControlEvents(this, "buttonTouchUpOutside:", UIControlEventTouchUpOutside);
    button->addTargetActionForControlEvents(this, "buttonTouchUpInside:", UIControlEventTouchUpInside);
    addSubview(button);
    return button;
}

void QDSearchTypeSwitchView::setCurrentSearchType(int type) {
    currentSearchType_ = type;
    itemButton_->setSelected(type == kItemSearchType);
    shopButton_->setSelected(type != kItemSearchType);
    // The delegate is read through a weak reference; with none set, or one already gone, only the
    // buttons change.
    if (auto delegate = delegate_.get()) delegate->searchTypeChanged(this);
}

void QDSearchTypeSwitchView::buttonTouchDown(const std::shared_ptr<NSObject>& sender) {
    auto touched = std::dynamic_pointer_cast<UIButton>(sender);
    if (!touched) return;
    // Only one button is shaded at a time: pressing one clears any shade left on the other.
    auto other = touched == itemButton_ ? shopButton_ : itemButton_;
    touched->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, kTouchDownAlpha));
    other->setBackgroundColor(UIColor::clearColor());
}

void QDSearchTypeSwitchView::buttonTouchUpOutside(const std::shared_ptr<NSObject>& sender) {
    // A finger lifted outside the button removes the shade without changing the type.
    if (auto touched = std::dynamic_pointer_cast<UIButton>(sender)) touched->setBackgroundColor(UIColor::clearColor());
}

void QDSearchTypeSwitchView::buttonTouchUpInside(const std::shared_ptr<NSObject>& sender) {
    auto touched = std::dynamic_pointer_cast<UIButton>(sender);
    if (!touched) return;
    touched->setBackgroundColor(UIColor::clearColor());
    // Only the shop button picks type 1; any other sending button picks 0.
    setCurrentSearchType(touched == shopButton_ ? kShopSearchType : kItemSearchType);
}
