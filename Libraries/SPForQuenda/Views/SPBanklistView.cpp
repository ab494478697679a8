/*
 * The bank picker: a clipped view holding a back button and a scroll view with a grid of
 * SPBankelement tiles. Each tile calls elementCallBack: on the picker, and the back button calls
 * buttoncallback. Both forward to the weakly held target through callbackfun_. Re-laying for a new
 * orientation removes the tiles, resizes the picker (and, when inside the carousel, its superview
 * through Extention), and places the same tiles again in 3 or 4 columns. Every resize posts
 * kSPNotificationBankListSizeChange so observers can follow the new size.
 */
#include "SPBanklistView.h"

#include "Libraries/SPForQuenda/Models/SPBankInfo.h"
#include "Libraries/SPForQuenda/Service/SPNotifications.h"
#include "Libraries/SPForQuenda/Views/SPBankelement.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"

// The action strings used by the tiles and the back button must be registered here to reach these
// members.
QD_REGISTER_CLASS(SPBanklistView, b) {
    b.selector("elementCallBack:", &SPBanklistView::elementCallBack);
    b.selector("buttoncallback", &SPBanklistView::buttoncallback);
}

namespace {

// Columns used by placeTiles; the position values set positionx_ only, once, at construction.
constexpr int kBanklistPortraitColumns = 3;
constexpr int kBanklistLandscapeColumns = 4;
constexpr int kBanklistPortraitPositionX = 55;
constexpr int kBanklistLandscapePositionX = 5;

// The list height follows the app's idea of vertical, not the orientation passed to changpostion:
// 415 in portrait, 195 in landscape.
double banklistHeightForScreen() {
    return SPBanklistView::isScreenVertical() ? SPBanklistView::kPortraitListHeight
                                              : SPBanklistView::kLandscapeListHeight;
}

}  // namespace

// The picker is 5 points narrower than the frame it is given.
SPBanklistView::SPBanklistView(const CGRect& frame, std::vector<std::shared_ptr<SPBankInfo>> banks)
    : UIView(CGRectMake(frame.origin.x, frame.origin.y, frame.size.width - kWidthInset, frame.size.height)),
      banklist_(std::move(banks)) {
    setClipsToBounds(true);
    positionx_ = isScreenVertical() ? kBanklistPortraitPositionX : kBanklistLandscapePositionX;
    // The scroll view spans the full width and takes the height for the current orientation.
    scrollview_ = std::make_shared<UIScrollView>(CGRectMake(0, 0, bounds().size.width, banklistHeightForScreen()));
    scrollview_->setClipsToBounds(true);
    addSubview(scrollview_);

    auto back = SPUIToolsFunction::loadimage("banklistback");
    // Without the "banklistback" picture the back button has zero size.
    CGSize backSize = back ? back->size() : CGSizeZero;
    backButton_ = std::make_shared<UIButton>(CGRectMake(kBackButtonX, 0, backSize.width, backSize.height));
    backButton_->setBackgroundImageForState(back, UIControlStateNormal);
    backButton_->addTargetActionForControlEvents(this, "buttoncallback", UIControlEventTouchUpInside);
    addSubview(backButton_);

    // A null list makes the tiles from banklist_.
    addBankElementSetList(isScreenVertical(), nullptr);
}

void SPBanklistView::addBankElementSetList(bool portrait, const std::vector<std::shared_ptr<SPBankInfo>>* list) {
    const auto& banks = list ? *list : banklist_;
    for (const auto& bank : banks) {
        auto tile = std::make_shared<SPBankelement>(CGRectMake(0, 0, kTileWidth, kTileHeight), bank);
        // Each tile reports back to the picker, which filters taps by animation state before
        // telling its own target.
        tile->setTarget(this);
        tile->setFunctioncallback("elementCallBack:");
        tiles_.push_back(tile);
    }
    placeTiles(portrait ? kBanklistPortraitColumns : kBanklistLandscapeColumns);
}

// Places tile i at column i % columns and row i / columns. For example, with 3 columns, tile 4
// sits at column 1, row 1, so x = 76 + 219 = 295 and y = 71.
void SPBanklistView::placeTiles(int columns) {
    for (size_t i = 0; i < tiles_.size(); ++i) {
        int column = int(i) % columns, row = int(i) / columns;
        tiles_[i]->setFrame(
            CGRectMake(kTileLeft + kTileColumnStep * column, kTileRowStep * row, kTileWidth, kTileHeight));
        // Tiles are added back here after changpostion has removed them.
        scrollview_->addSubview(tiles_[i]);
    }
    // The last row's bottom and a small gap (an empty list has one row's room).
    int lastRow = tiles_.empty() ? 0 : int(tiles_.size() - 1) / columns;
    // For example, 7 tiles in 3 columns give a last row of 2, so the content height is 71·2 + 46 +
    // 5 = 193.
    scrollview_->setContentSize(
        CGSizeMake(scrollview_->bounds().size.width, kTileRowStep * lastRow + kTileHeight + kTileBottomGap));
}

void SPBanklistView::changpostion(UIInterfaceOrientation orientation) {
    bool landscape =
        orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
    bool portrait =
        orientation == UIInterfaceOrientationPortrait || orientation == UIInterfaceOrientationPortraitUpsideDown;
    // Orientations that are neither landscape nor portrait leave the layout as it is.
    if (!landscape && !portrait) return;
    for (const auto& tile : tiles_) tile->removeFromSuperview();
    CGRect screen = UIScreen::mainScreen()->bounds();
    // In landscape the screen bounds' height is used as the width.
    double screenWidth = landscape ? screen.size.height : screen.size.width;
    setFrame(CGRectMake(0, kRelaidTop, screenWidth - kRelaidWidthInset, frame().size.height));
    // Extention runs before the scroll view is resized; it changes only heights, so the width read
    // on the next line is the one just set.
    Extention();
    scrollview_->setFrame(CGRectMake(0, 0, frame().size.width, banklistHeightForScreen()));
    placeTiles(landscape ? kBanklistLandscapeColumns : kBanklistPortraitColumns);
}

bool SPBanklistView::isInCarousel() const {
    auto parent = superview();
    // The carousel class is looked up by name, so without that class at run time the picker never
    // counts as inside it.
    auto carousel = NSClassFromString(kCarouselClassName);
    return parent && carousel && parent->isKindOfClass(carousel);
}

void SPBanklistView::Extention() {
    // Resizing happens only inside the carousel; the size-change notice is posted in every case.
    // In portrait the carousel becomes 530 high and the picker 490; in landscape both become 334.
    if (auto parent = superview(); parent && isInCarousel()) {
        bool portrait = isScreenVertical();
        CGRect outer = parent->frame();
        outer.size.height = portrait ? kPortraitCarouselHeight : kCarouselHeight;
        parent->setFrame(outer);
        CGRect own = frame();
        own.size.height = portrait ? kPortraitExtendedHeight : kCarouselHeight;
        setFrame(own);
    }
    postSizeChange();
}

void SPBanklistView::CloseExtention() {
    // Whatever the superview is, its height becomes 334. With no superview the picker and its list
    // get width 0.
    double width = 0;
    if (auto parent = superview()) {
        CGRect outer = parent->frame();
        outer.size.height = kCarouselHeight;
        parent->setFrame(outer);
        width = outer.size.width;
    }
    setFrame(CGRectMake(0, 0, width, kClosedHeight));
    scrollview_->setFrame(CGRectMake(0, 0, width, kClosedHeight));
    postSizeChange();
}

void SPBanklistView::animationstop() {
    // The flag is cleared even when no target is left; in that case the picker stays in the view
    // tree.
    animationFlags_ = false;
    auto* target = target_.get();
    if (!target) return;
    // Holds the picker alive across the callback so removeFromSuperview still runs on a live
    // object if the target drops it meanwhile.
    auto keep = weak_from_this().lock();
    target->performSelectorWithObject(callbackfun_, Value());
    removeFromSuperview();
}

bool SPBanklistView::isScreenVertical() { return SPUIToolsFunction::isScreenVertical(); }

void SPBanklistView::elementCallBack(const std::shared_ptr<NSObject>& bank) {
    // Taps that arrive before the carousel sets animationStopedflags_ are dropped.
    if (!animationStopedflags_) return;
    if (auto* target = target_.get()) target->performSelectorWithObject(callbackfun_, Value(bank));
}

void SPBanklistView::buttoncallback(const std::shared_ptr<NSObject>&) {
    // An empty value tells the target that back was pressed rather than a bank chosen.
    if (auto* target = target_.get()) target->performSelectorWithObject(callbackfun_, Value());
}

void SPBanklistView::postSizeChange() {
    // Posted with no object; observers read the picker's size themselves.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kSPNotificationBankListSizeChange);
}
