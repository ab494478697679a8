// The confirm panel screens slide in from the bottom of the root container before a
// destructive action (logging out, deleting an address, clearing the history or the
// cache, changing the group-buying city): a white view 300 high with a 500 x 180 box
// centred in it (it stays centred when the container gives the view its width)
// holding the title, a check button over "确定" and a cross button over "取消".
//
//   auto confirm = QDXVerifyViewController::initWithFrameTitleConfirmTargetConfirmSelectorCompletion(
//       CGRectMake(0, 0, width, 300), "确定要退出登录吗", this, "logout",
//       [weak = weakSelf<MyScreen>()] { if (auto self = weak.lock()) self->dismissConfirm(); });
//   root->slideModalViewControllerFromPositionAnimatedCompletion(confirm, QDContainerViewController::kSlidePositionBottom,
//                                                                true, nullptr);
//
// Both buttons run the completion (action), where the caller dismisses the panel; the
// check button then also performs the confirm selector on the confirm target, by
// name, so the target's class registers it (the target is not retained). The frame
// argument is not used: the view is as wide as a new controller's view and 300 high.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"

class UIButton;
class UILabel;

class QDXVerifyViewController : public UIViewController {
    QD_CLASS(QDXVerifyViewController, UIViewController)
public:
    static constexpr double kVerifyViewHeight = 300;
    static constexpr double kVerifyBoxWidth = 500, kVerifyBoxHeight = 180;

    QDXVerifyViewController() = default;
    // Loads the view and builds the panel.
    static std::shared_ptr<QDXVerifyViewController> initWithFrameTitleConfirmTargetConfirmSelectorCompletion(
        const CGRect& frame, const std::string& title, NSObject* confirmTarget, const std::string& confirmSelector,
        std::function<void()> completion);

    // Runs the completion.
    void action();

    const std::shared_ptr<UIView>& boxView() const { return boxView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& checkButton() const { return checkButton_; }
    const std::shared_ptr<UIButton>& crossButton() const { return crossButton_; }

protected:
    // What the initialiser does after making the object.
    void setUpWithTitleConfirmTargetConfirmSelectorCompletion(const std::string& title, NSObject* confirmTarget,
                                                              const std::string& confirmSelector,
                                                              std::function<void()> completion);

private:
    std::function<void()> block_;
    std::shared_ptr<UIView> boxView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> checkButton_;
    std::shared_ptr<UIButton> crossButton_;
};
