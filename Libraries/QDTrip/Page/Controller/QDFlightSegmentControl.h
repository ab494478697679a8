// A segmented control made of buttons: one per title, side by side, with text and
// background colours, icons, a separator image and a pointer arrow under the chosen
// segment. Parts are found by tag: segment button i is 15000 + i, its title label 10,
// the separator image after segment i 1800 + i, the pointer 20.
//
// Segments are (control width / count + 1) wide, each starting at the whole-number
// part of the previous start plus that width, so 320 points with 4 titles give 81-point
// segments at 0, 81, 162 and 243; a segment ending before x = 320 gets a black line and
// a (hidden until lineImage is set) separator image 1 point left of its right edge.
//
//   auto segments = QDFlightSegmentControl::initWithItemsItems(CGRectMake(0, 0, 320, 40), {"价格", "时间"});
//   segments->setDelegate(listScreen);  // told of a user's tap that changes the selection
//   segments->setSelectedTextColor(blue);
//
// The styling setters store the value and lay out again, except setArrow, which only
// stores it (it shows from the next layout). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDFlightSegmentControl;
class UIButton;
class UIColor;
class UIFont;
class UIImage;

// Told only when a user's tap changes the selection; the default does nothing.
class QDFlightSegmentControlDelegate {
public:
    virtual ~QDFlightSegmentControlDelegate() = default;
    virtual void segmentContolStateChanged(QDFlightSegmentControl* control) {}
};

class QDFlightSegmentControl : public UIView {
    QD_CLASS(QDFlightSegmentControl, UIView)
public:
    static constexpr int64_t kSegmentButtonBaseTag = 15000;
    static constexpr int64_t kSegmentTitleTag = 10;
    static constexpr int64_t kSeparatorBaseTag = 1800;
    static constexpr int64_t kPointerTag = 20;

    QDFlightSegmentControl() = default;
    explicit QDFlightSegmentControl(const CGRect& frame) : UIView(frame) {}
    // initWithItems:items: (the frame and the titles): the view, then doInitialize.
    static std::shared_ptr<QDFlightSegmentControl> initWithItemsItems(const CGRect& frame,
                                                                      const std::vector<std::string>& items);

    // Builds the segments and the pointer and selects the first segment.
    void doInitializeItems(const CGRect& frame, const std::vector<std::string>& items);
    // One segment button of that frame, title and index.
    void addSegmentTextTag(const CGRect& frame, const std::string& text, int64_t index);
    // Applies the styling to every segment and places the pointer.
    void updateLayout();
    // The touch-up-inside action of every segment button.
    void segmentClicked(UIButton* sender);

    int32_t selectedIndex() const { return selectedIndex_; }
    // A new value lays out, telling no delegate; the current one does nothing.
    void setSelectedIndex(int32_t index);
    uint32_t segCount() const { return segCount_; }

    QDFlightSegmentControlDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDFlightSegmentControlDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<UIColor>& normalTextColor() const { return normalTextColor_; }
    void setNormalTextColor(std::shared_ptr<UIColor> value) { restyle(normalTextColor_, std::move(value)); }
    const std::shared_ptr<UIColor>& selectedTextColor() const { return selectedTextColor_; }
    void setSelectedTextColor(std::shared_ptr<UIColor> value) { restyle(selectedTextColor_, std::move(value)); }
    const std::shared_ptr<UIColor>& normalBgColor() const { return normalBgColor_; }
    void setNormalBgColor(std::shared_ptr<UIColor> value) { restyle(normalBgColor_, std::move(value)); }
    const std::shared_ptr<UIColor>& selectedBgColor() const { return selectedBgColor_; }
    void setSelectedBgColor(std::shared_ptr<UIColor> value) { restyle(selectedBgColor_, std::move(value)); }
    const std::shared_ptr<UIFont>& textFont() const { return textFont_; }
    void setTextFont(std::shared_ptr<UIFont> value) { restyle(textFont_, std::move(value)); }
    const std::shared_ptr<UIImage>& normalIcon() const { return normalIcon_; }
    void setNormalIcon(std::shared_ptr<UIImage> value) { restyle(normalIcon_, std::move(value)); }
    const std::shared_ptr<UIImage>& selectedIcon() const { return selectedIcon_; }
    void setSelectedIcon(std::shared_ptr<UIImage> value) { restyle(selectedIcon_, std::move(value)); }
    const std::shared_ptr<UIImage>& arrow() const { return arrow_; }
    void setArrow(std::shared_ptr<UIImage> arrow) { arrow_ = std::move(arrow); }
    const std::shared_ptr<UIImage>& lineImage() const { return lineImage_; }
    void setLineImage(std::shared_ptr<UIImage> value) { restyle(lineImage_, std::move(value)); }

private:
    template <class T>
    void restyle(std::shared_ptr<T>& field, std::shared_ptr<T> value) {
        field = std::move(value);
        updateLayout();
    }

    int32_t selectedIndex_ = -1;
    uint32_t segCount_ = 0;
    WeakDelegate<QDFlightSegmentControlDelegate> delegate_;
    std::shared_ptr<UIColor> normalTextColor_, selectedTextColor_, normalBgColor_, selectedBgColor_;
    std::shared_ptr<UIFont> textFont_;
    std::shared_ptr<UIImage> normalIcon_, selectedIcon_, arrow_, lineImage_;
};
