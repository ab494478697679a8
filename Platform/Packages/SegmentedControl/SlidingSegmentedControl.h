// A switch of sections with a thumb that slides between them (the two-position
// list/grid switch is one of two sections): a background image, section titles, a
// thumb with images of its own, rounded corners.
//
// A tap on a section moves the thumb there; a drag carries the thumb along and
// drops it on the nearest section when the finger lifts. The thumb slides over
// 0.2 s; the delegate hears the new section when the thumb has reached it (only
// when the section changed). moveThumbToIndexAnimate places it from code and tells
// no one.
#pragma once

#include <string>
#include <vector>

#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/WeakDelegate.h"

class SlidingSegmentedControl;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;

class SlidingSegmentedControlDelegate {
public:
    virtual ~SlidingSegmentedControlDelegate() = default;
    virtual void slidingSegmentedControlDidSelectIndex(SlidingSegmentedControl* control, int index) {}
};

class SlidingSegmentedControl : public UIControl {
    QD_CLASS(SlidingSegmentedControl, UIControl)
public:
    static constexpr double kSlideDuration = 0.2;

    SlidingSegmentedControl(const CGRect& frame, std::vector<std::string> sectionTitles);

    int numberOfSections() const { return int(titles_.size()); }
    const std::vector<std::string>& sectionTitles() const { return titles_; }
    int selectedIndex() const { return selected_; }

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return background_; }
    void setBackgroundImage(std::shared_ptr<UIImage> image);
    // The thumb: a button whose images show it (normal, highlighted).
    const std::shared_ptr<UIButton>& thumb() const { return thumb_; }
    // The thumb's inset inside its section.
    double thumbEdgeInset() const { return thumbInset_; }
    void setThumbEdgeInset(double inset);
    void setCornerRadius(double radius);
    const std::vector<std::shared_ptr<UILabel>>& sectionLabels() const { return labels_; }

    void moveThumbToIndexAnimate(int index, bool animated);

    SlidingSegmentedControlDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<SlidingSegmentedControlDelegate> d) { delegate_ = std::move(d); }

    void layoutSubviews() override;
    bool beginTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    bool continueTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;
    void cancelTrackingWithEvent(UIEvent* event) override;

private:
    double sectionWidth() const;
    CGRect thumbFrameForIndex(int index) const;
    int indexForX(double x) const;
    void slideTo(int index, bool tell);

    std::vector<std::string> titles_;
    int selected_ = 0;
    double thumbInset_ = 0;
    std::shared_ptr<UIImageView> background_;
    std::vector<std::shared_ptr<UILabel>> labels_;
    std::shared_ptr<UIButton> thumb_;
    double touchStartX_ = 0, thumbStartX_ = 0;
    bool dragged_ = false;
    uint64_t slides_ = 0;
    WeakDelegate<SlidingSegmentedControlDelegate> delegate_;
};
