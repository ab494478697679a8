// The bank picker the card carousel opens over its faces: a back button and a
// scrolling grid of bank tiles (SPBankelement), 3 columns in portrait and 4 in
// landscape. It reports to a target (not retained) through a stored selector: a
// tile's bank (only once the carousel has said its opening animation is over),
// nil for the back button, and nothing when the closing animation has ended,
// after which it leaves the view tree. Every change of its size posts
// "banklistsizechange".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIView.h"

class SPBankInfo;
class SPBankelement;
class UIButton;
class UIScrollView;

class SPBanklistView : public UIView {
    QD_CLASS(SPBanklistView, UIView)
public:
    static constexpr double kWidthInset = 5;
    static constexpr double kPortraitListHeight = 415;
    static constexpr double kLandscapeListHeight = 195;
    static constexpr double kTileWidth = 154;
    static constexpr double kTileHeight = 46;
    static constexpr double kTileLeft = 76;
    static constexpr double kTileColumnStep = 219;
    static constexpr double kTileRowStep = 71;
    static constexpr double kTileBottomGap = 5;
    static constexpr double kBackButtonX = 20;
    // The picker's top in the carousel, and the screen width it leaves free.
    static constexpr double kRelaidTop = 75;
    static constexpr double kRelaidWidthInset = 55;
    // Heights once the opening animation is over, inside the carousel.
    static constexpr double kPortraitCarouselHeight = 530;
    static constexpr double kPortraitExtendedHeight = 490;
    static constexpr double kCarouselHeight = 334;
    static constexpr double kClosedHeight = 280;
    static constexpr const char* kCarouselClassName = "SPScrollCardview";

    SPBanklistView() : SPBanklistView(CGRectZero, {}) {}
    // initWithFrame:setContentArray:.
    SPBanklistView(const CGRect& frame, std::vector<std::shared_ptr<SPBankInfo>> banks);

    NSObject* target() const { return target_.get(); }
    void setTarget(NSObject* target) { target_ = target; }
    const std::string& callbackfun() const { return callbackfun_; }
    void setCallbackfun(std::string selector) { callbackfun_ = std::move(selector); }
    const std::shared_ptr<UIScrollView>& scrollview() const { return scrollview_; }
    const std::vector<std::shared_ptr<SPBankInfo>>& banklist() const { return banklist_; }
    bool animationFlags() const { return animationFlags_; }
    void setAnimationFlags(bool flag) { animationFlags_ = flag; }
    bool animationStopedflags() const { return animationStopedflags_; }
    void setAnimationStopedflags(bool flag) { animationStopedflags_ = flag; }
    int positionx() const { return positionx_; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    // The tiles, in bank order.
    const std::vector<std::shared_ptr<SPBankelement>>& tiles() const { return tiles_; }

    // Re-lays the picker for the orientation: (0, 75) as wide as the screen in it
    // less 55, 4 columns in landscape and 3 in portrait.
    void changpostion(UIInterfaceOrientation orientation);
    // Inside the carousel: 530 / 490 points high in portrait, both 334 in landscape.
    void Extention();
    // The carousel 334 high, the picker and its list 280.
    void CloseExtention();
    // The carousel's closing animation ended: the target hears of it and the
    // picker leaves the view tree.
    void animationstop();
    static bool isScreenVertical();
    void showBanklist() {}
    void loadBanklist() {}
    void loadBankimage() {}

    // A tile's tap, taken only once the opening animation is over.
    void elementCallBack(const std::shared_ptr<NSObject>& bank);
    // The back button: the target hears nil.
    void buttoncallback(const std::shared_ptr<NSObject>& sender);

protected:
    // Whether the superview is the card carousel (only then does Extention resize).
    virtual bool isInCarousel() const;

private:
    // addBankElement:setList: tiles for the banks (the picker's own without a list).
    void addBankElementSetList(bool portrait, const std::vector<std::shared_ptr<SPBankInfo>>* list);
    void placeTiles(int columns);
    void postSizeChange();

    WeakRef<NSObject> target_;
    std::string callbackfun_;
    std::shared_ptr<UIScrollView> scrollview_;
    std::vector<std::shared_ptr<SPBankInfo>> banklist_;
    bool animationFlags_ = false, animationStopedflags_ = false;
    int positionx_ = 55;
    std::shared_ptr<UIButton> backButton_;
    std::vector<std::shared_ptr<SPBankelement>> tiles_;
};
