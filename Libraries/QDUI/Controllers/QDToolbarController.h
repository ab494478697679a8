// The container of the main screen: a toolbar strip (QDToolbar, toolbarHeight = 50
// points) along the voz edge of its view and one content controller filling the area
// below it. Hidden, the strip lies just above the view and the content fills it all.
//
//   auto main = std::make_shared<QDToolbarController>();
//   main->setItems(items);
//   main->setDelegate(shell);                    // decides what a tap on an item does
//   main->setContentViewController(portal);      // cross-fades (style 1)
//   main->presentEmbedModalViewControllerWithHeightAnimated(login, 188, true);
//   main->showNotice(text);                      // closes with "NOTIFICATION_TOOLBAR_DID_CLOSE_NOTICE"
//
// Taps on the toolbar go to the delegate: should-select may veto, otherwise the item
// becomes selectedItem and did-select follows; the delegate moves the toolbar's mark
// itself. It is the one container besides the navigation stack that takes what the
// container protocol adds (addSubcontroller replaces the content; removeSubcontroller
// does nothing); screens find it with UIViewControllerQDToolbarController.
//
// A content swap adopts the new controller, puts its view below the old one (and below
// the notice strip), plays the transition and then removes the old view, enters the new
// page, sends did-disappear / did-appear (with YES, in a window) and leaves the old page.
//
// An embedded modal slides down from under the strip (0.4 s, touches held off) and
// pushes the content down by its height; an invisible mask (tag 123) over the content
// then dismisses it (type 0) or makes it flash (any other type: alpha 0.5 and back, 0.3
// s each, touches not held off). One modal at a time: a second present, and present or
// dismiss during a slide, are dropped (a dismissal still calls its completion).
//
// It forwards appearance and rotation calls to the content and then the modal, reports
// their pages after each change (QDXPage), and turns only when the content (and a shown
// modal) agree. If its view is unloaded and loaded again, it shows the same items,
// selection, content and modal (at the height it was presented with, without
// animation). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/UIViewController+QDContainer.h"
#include "Libraries/QDUI/Views/QDToolbar.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDToolbarController;
class QDToolbarNoticeView;
class UIButton;

// Both required.
class QDToolbarControllerDelegate {
public:
    virtual ~QDToolbarControllerDelegate() = default;
    virtual bool toolbarControllerShouldSelectItem(QDToolbarController* controller,
                                                   const std::shared_ptr<QDToolbarItem>& item) = 0;
    virtual void toolbarControllerDidSelectItem(QDToolbarController* controller,
                                                const std::shared_ptr<QDToolbarItem>& item) = 0;
};

using QDEmbedModalType = int32_t;
inline constexpr QDEmbedModalType QDEmbedModalTypeDismissOnTap = 0;
inline constexpr QDEmbedModalType QDEmbedModalTypeFlashOnTap = 1;  // and any other value

inline constexpr const char* NOTIFICATION_TOOLBAR_DID_CLOSE_NOTICE = "NOTIFICATION_TOOLBAR_DID_CLOSE_NOTICE";

class QDToolbarController : public UIViewController, public QDContainer, public QDToolbarDelegate {
    QD_CLASS(QDToolbarController, UIViewController)
public:
    using Items = QDToolbar::Items;

    static constexpr double kDefaultToolbarHeight = 50;
    static constexpr double kEmbedSlideDuration = 0.4;
    static constexpr double kBreachDuration = 0.3;
    static constexpr double kBreachAlpha = 0.5;
    static constexpr double kNoticeHeight = 30;
    static constexpr int64_t kEmbedMaskTag = 123;

    // initWithNibName:bundle: (toolbarHeight 50, the strip shown).
    QDToolbarController();
    ~QDToolbarController() override;

    QDToolbarControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDToolbarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // ---- the toolbar
    const Items& items() const { return items_; }
    // The toolbar gets them when the view is loaded; the same list again does nothing.
    void setItems(const Items& items);
    const std::shared_ptr<QDToolbarItem>& selectedItem() const { return selectedItem_; }
    void setSelectedItem(std::shared_ptr<QDToolbarItem> item) { selectedItem_ = std::move(item); }
    // Made with the view.
    const std::shared_ptr<QDToolbar>& toolbar() const { return toolbar_; }
    // Both take effect when the view next appears.
    double toolbarHeight() const { return toolbarHeight_; }
    void setToolbarHeight(double height) { toolbarHeight_ = height; }
    bool toolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden) { toolbarHidden_ = hidden; }
    // Makes the item at the index selectedItem and moves the toolbar's mark there; the
    // delegate is not asked. Nothing out of range or for the current selectedItem.
    void selectItemWithIndexAnimated(int32_t index, bool animated);
    void selectItemWithIndex(int32_t index) { selectItemWithIndexAnimated(index, true); }

    // ---- the content
    const std::shared_ptr<UIViewController>& contentViewController() const { return contentViewController_; }
    void setContentViewControllerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                     QDTransitionStyle style);
    // Cross-fades.
    void setContentViewController(const std::shared_ptr<UIViewController>& controller) {
        setContentViewControllerWithTransitionStyle(controller, QDTransitionStyleFade);
    }
    // The area below the strip, and the view in it that holds the content (it moves down
    // while an embedded modal is shown).
    const std::shared_ptr<UIView>& rootContainerView() const { return rootContainerView_; }
    const std::shared_ptr<UIView>& contentContainerView() const { return contentContainerView_; }

    // ---- the embedded modal
    const std::shared_ptr<UIViewController>& embedModalViewController() const { return embedModalViewController_; }
    void presentEmbedModalViewControllerTypeWithHeightAnimated(const std::shared_ptr<UIViewController>& controller,
                                                               QDEmbedModalType type, double height, bool animated);
    void presentEmbedModalViewControllerWithHeightAnimated(const std::shared_ptr<UIViewController>& controller,
                                                           double height, bool animated) {
        presentEmbedModalViewControllerTypeWithHeightAnimated(controller, QDEmbedModalTypeDismissOnTap, height, animated);
    }
    // The completion (may be empty) always runs: at once when no modal is shown or a
    // slide is running, else once the modal is gone.
    void dismissEmbedModalViewControllerAnimatedCompletion(bool animated, std::function<void()> completion);
    void dismissEmbedModalViewControllerAnimated(bool animated) {
        dismissEmbedModalViewControllerAnimatedCompletion(animated, nullptr);
    }
    // The mask's actions: type 0 dismisses (animated), other types flash the modal.
    void dismissEmbedModalView(const std::shared_ptr<NSObject>& sender);
    void breachEmbedModalView(const std::shared_ptr<NSObject>& sender);
    // A modal slide is running.
    bool embedAnimating() const { return embedAnimating_; }
    // The invisible button over the content while a modal is shown.
    const std::shared_ptr<UIButton>& embedMaskButton() const { return embedMaskButton_; }

    // ---- the notice strip
    // Nothing before the view is loaded.
    void showNotice(const std::string& notice);
    // Removes the strip and posts NOTIFICATION_TOOLBAR_DID_CLOSE_NOTICE (no object), also
    // when there is no strip.
    void closeNoticeAction(const std::shared_ptr<NSObject>& sender);
    void closeNotice() { closeNoticeAction(nullptr); }
    const std::shared_ptr<QDToolbarNoticeView>& noticeView() const { return noticeView_; }

    // ---- container protocol
    void addSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                             QDTransitionStyle style) override;
    void removeSubcontrollerWithTransitionStyle(const std::shared_ptr<UIViewController>& controller,
                                                QDTransitionStyle style) override;

    // ---- the toolbar's delegate
    void toolbarDidSelectItem(QDToolbar* toolbar, const std::shared_ptr<QDToolbarItem>& item) override;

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

private:
    CGRect toolbarFrame() const;
    CGRect rootContainerFrame() const;
    void layoutContainerSubviews();
    bool isInWindow() const;
    // The content, then the modal (either may be missing).
    std::vector<std::shared_ptr<UIViewController>> shownChildren() const;
    // Puts the mask over the content and the modal's view above the strip's lower edge,
    // still clipped away (y = -height).
    void placeEmbedModalViews(QDEmbedModalType type, double height);

    WeakDelegate<QDToolbarControllerDelegate> delegate_;
    Items items_;
    std::shared_ptr<QDToolbarItem> selectedItem_;
    std::shared_ptr<QDToolbar> toolbar_;
    double toolbarHeight_ = kDefaultToolbarHeight;
    bool toolbarHidden_ = false;
    std::shared_ptr<UIView> rootContainerView_;
    std::shared_ptr<UIView> contentContainerView_;
    std::shared_ptr<UIViewController> contentViewController_;
    std::shared_ptr<QDToolbarNoticeView> noticeView_;
    std::shared_ptr<UIViewController> embedModalViewController_;
    std::shared_ptr<UIButton> embedMaskButton_;
    bool embedAnimating_ = false;
    // Recorded while a modal is presented, so that a reloaded view shows it again.
    bool embedModalViewPresented_ = false;
    double embedModalViewHeight_ = 0;
    QDEmbedModalType embedModalType_ = QDEmbedModalTypeDismissOnTap;
};
