#include "Platform/UIKit/UIBarButtonItem.h"

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(UIBarButtonItem)

UIBarButtonItem::UIBarButtonItem(const std::string& title, UIBarButtonItemStyle style, NSObject* target,
                                 const std::string& action)
    : title_(title), style_(style) {
    setTargetAction(target, action);
}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, NSObject* target,
                                 const std::string& action)
    : image_(std::move(image)), style_(style) {
    setTargetAction(target, action);
}

UIBarButtonItem::UIBarButtonItem(UIBarButtonSystemItem systemItem, NSObject* target, const std::string& action)
    : systemItem_(int(systemItem)) {
    setTargetAction(target, action);
}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIView> customView) : customView_(std::move(customView)) {}

void UIBarButtonItem::setTargetAction(NSObject* target, const std::string& action) {
    if (action.empty()) action_.reset();
    else action_ = std::make_shared<UITargetAction>(target, action);
}

void UIBarButtonItem::sendAction() {
    if (enabled_ && action_) action_->perform(this, nullptr);
}
