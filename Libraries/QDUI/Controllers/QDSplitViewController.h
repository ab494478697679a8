// The tablet's master/detail container: a master column splitPosition points wide
// (256 unless changed) at the left edge and a detail area that fills the rest. For
// each orientation (QDOrientation's root orientation) a flag says whether the master
// is shown beside the detail (by default only in landscape). Where it is not, the
// master waits off the left edge and a 50 x 50 toggle button near the bottom-left
// corner of the detail area (QDCornerButtons) slides both areas right by the master's
// width in 0.4 s (QDOffsetAnimations, touches ignored meanwhile); while it is open an
// invisible button covers the detail, so that a tap anywhere there closes it again.
// The open state survives rotation: turning to an orientation that shows the master
// takes the buttons away, turning back shows it open again.
//
//   auto split = QDSplitViewController::initWithMasterViewControllerDetailViewController(list, detail);
//   split->setDetailViewControllerWithTransitionStyle(other, QDTransitionStyleFade);
//
// A model screen (ModelViewController), so a subclass may own a model. It keeps the
// container protocol's default: what it is asked to add goes onto the navigation stack
// around it. Children find it with UIViewControllerQDSplitViewController.
//
// Replacing a child adopts the new one, puts its view below the old one and plays the
// transition; when the split view is in a window the appearance calls go out (for the
// master the new will-appear first, for the detail the old will-disappear first) and,
// once the transition has ended, the page enter of the new child, the did-disappear and
// did-appear calls and the page leave of the old one (QDXPage). It forwards appearance
// and rotation calls to both children itself and turns only when both agree.
//
// Made by initWithMasterViewControllerDetailViewController (which adopts the children)
// or plainly constructed (init: no children). Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Platform/TableFramework/Controllers/ModelViewController.h"

class UIButton;

class QDSplitViewController : public ModelViewController {
    QD_CLASS(QDSplitViewController, ModelViewController)
public:
    using ViewControllers = std::vector<std::shared_ptr<UIViewController>>;

    static constexpr float kDefaultSplitPosition = 256;
    static constexpr double kToggleAnimationDuration = 0.4;
    static constexpr double kArrowChangeDuration = 0.2;

    QDSplitViewController();
    ~QDSplitViewController() override;
    // Either child may be nil.
    static std::shared_ptr<QDSplitViewController> initWithMasterViewControllerDetailViewController(
        const std::shared_ptr<UIViewController>& masterViewController,
        const std::shared_ptr<UIViewController>& detailViewController);

    // ---- children
    const std::shared_ptr<UIViewController>& masterViewController() const { return masterViewController_; }
    void setMasterViewController(const std::shared_ptr<UIViewController>& controller) {
        setMasterViewControllerWithTransitionStyle(controller, QDTransitionStyleNone);
    }
    void setMasterViewControllerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                    QDTransitionStyle style);
    const std::shared_ptr<UIViewController>& detailViewController() const { return detailViewController_; }
    void setDetailViewController(const std::shared_ptr<UIViewController>& controller) {
        setDetailViewControllerWithTransitionStyle(controller, QDTransitionStyleNone);
    }
    void setDetailViewControllerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                    QDTransitionStyle style);
    // The master (when set), then the detail (when set).
    ViewControllers viewControllers() const;
    // Element 0 becomes the master, element 1 the detail; fewer than two elements are ignored.
    void setViewControllers(const ViewControllers& viewControllers);

    // ---- layout settings (a change lays the areas out again when the view is loaded)
    bool showMasterInPortrait() const { return showMasterInPortrait_; }
    void setShowMasterInPortrait(bool show);
    bool showMasterInLandscape() const { return showMasterInLandscape_; }
    void setShowMasterInLandscape(bool show);
    float splitPosition() const { return splitPosition_; }
    void setSplitPosition(float position);

    // ---- the hidden master
    // The toggle button exists, is in the detail area and is not hidden.
    bool isToggleButtonVisible() const;
    // The hidden master is slid in.
    bool isHiddenMasterOpened() const { return hiddenMasterOpened_; }
    // Slides the hidden master in or out (the toggle and the mask button).
    void toggleMaster();
    void layoutContainerViews();
    void layoutToggleButton();
    const std::shared_ptr<UIView>& masterContainerView() const { return masterContainerView_; }
    const std::shared_ptr<UIView>& detailContainerView() const { return detailContainerView_; }
    const std::shared_ptr<UIButton>& toggleButton() const { return toggleButton_; }
    const std::shared_ptr<UIButton>& toggleMaskButton() const { return toggleMaskButton_; }

    // ---- controller
    void viewDidUnload() override;
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;

protected:
    // What initWithMasterViewControllerDetailViewController does after making the
    // object; a subclass's factory calls it on its own object.
    void setUpWithMasterViewControllerDetailViewController(const std::shared_ptr<UIViewController>& masterViewController,
                                                           const std::shared_ptr<UIViewController>& detailViewController);
    bool shouldShowMasterAsDefaultInCurrentInterfaceOrientation() const;

private:
    enum class Slot { Master, Detail };
    void replaceChild(Slot slot, const std::shared_ptr<UIViewController>& controller, QDTransitionStyle style);
    std::shared_ptr<UIButton> makeToggleButton();
    std::shared_ptr<UIButton> makeToggleMaskButton();
    // Frames the mask to the detail area, adds it there and brings the toggle in front.
    void showToggleMask();
    void setToggleArrowImage(const char* imageName);

    std::shared_ptr<UIViewController> masterViewController_;
    std::shared_ptr<UIViewController> detailViewController_;
    std::shared_ptr<UIView> masterContainerView_;
    std::shared_ptr<UIView> detailContainerView_;
    bool showMasterInPortrait_ = false;
    bool showMasterInLandscape_ = true;
    bool hiddenMasterOpened_ = false;
    float splitPosition_ = kDefaultSplitPosition;
    std::shared_ptr<UIButton> toggleMaskButton_;
    std::shared_ptr<UIButton> toggleButton_;
};
