// The welcome screen (landscape only): the pictures "bundle://image_first_course1.png"
// to "4" page by page on black with a page control (hidden for a single page). Each
// page carries a transparent cancel button (tag 100) and a finish button (tag 200,
// enabled and shown on the fourth page only); both post
// "NOTIFICATION_DID_FINISH_WELCOME_PAGE". Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIViewController.h"

class UIButton;
class UIImageView;
class UIPageControl;

class QDXWelcomeViewController : public UIViewController, public UIScrollViewDelegate {
    QD_CLASS(QDXWelcomeViewController, UIViewController)
public:
    static constexpr const char* kDidFinishWelcomePageNotification = "NOTIFICATION_DID_FINISH_WELCOME_PAGE";
    static constexpr int kCancelButtonTag = 100;
    static constexpr int kFinishButtonTag = 200;
    static constexpr int kFinishPageIndex = 3;

    QDXWelcomeViewController() = default;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;

    virtual std::vector<std::string> welcomeImageURLs() const;
    std::shared_ptr<UIImageView> imageViewWithPageIndex(int index);
    void onClickCancelButton(const std::shared_ptr<NSObject>& sender);
    void onClickFinishButton(const std::shared_ptr<NSObject>& sender);

    void scrollViewDidScroll(UIScrollView* scrollView) override;

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIPageControl>& pageControl() const { return pageControl_; }
    const std::vector<std::shared_ptr<UIImageView>>& pages() const { return pages_; }

private:
    void layoutPages();

    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIPageControl> pageControl_;
    std::vector<std::shared_ptr<UIImageView>> pages_;
};
