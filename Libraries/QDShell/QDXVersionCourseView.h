// The introduction to a new version: four pictures ("image_first_course1" to "4") side
// by side in a paging scroll view on black, a transparent close button over the view
// and a start button on the fourth picture (placed for a view wider than 1000 points or
// not); both take the view away, and so does a drag that ends beyond three quarters of
// the content, 0.5 s later. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView.h"

class UIButton;
class UIImageView;

class QDXVersionCourseView : public UIView, public UIScrollViewDelegate {
    QD_CLASS(QDXVersionCourseView, UIView)
public:
    static constexpr int kCoursePageCount = 4;
    static constexpr double kRemoveDelay = 0.5;
    static constexpr double kWideViewWidth = 1000;
    static constexpr CGRect kCloseFrameWide = {{860, 40}, {120, 100}};
    static constexpr CGRect kCloseFrameNarrow = {{630, 250}, {120, 100}};
    static constexpr CGPoint kStartOriginWide = {690, 560};
    static constexpr CGPoint kStartOriginNarrow = {500, 650};
    static constexpr CGSize kStartSize = {260, 140};

    QDXVersionCourseView() = default;
    static std::shared_ptr<QDXVersionCourseView> initWithFrame(const CGRect& frame);

    void layoutSubviews() override;
    static std::shared_ptr<UIImageView> imageViewWithFrameImageName(const CGRect& frame, const std::string& name);
    void removeSelfView(const std::shared_ptr<NSObject>& sender = nullptr);

    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(UIScrollView* scrollView, bool decelerate) override;

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }
    const std::shared_ptr<UIButton>& startButton() const { return startButton_; }
    int currentPage() const { return currentPage_; }

private:
    void setUp();

    std::shared_ptr<UIScrollView> scrollView_;
    std::vector<std::shared_ptr<UIImageView>> pictures_;
    std::shared_ptr<UIButton> closeButton_, startButton_;
    int currentPage_ = 0;
};
