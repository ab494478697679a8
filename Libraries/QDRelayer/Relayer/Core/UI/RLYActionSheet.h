// The sharing component's action sheet for one item: "分享" with a button for each
// favourite sharer of the item's share type that exists and can share, then "更多..."
// (the full share menu through the presenter) and "取消". The choice is acted on when
// the sheet is dismissed with it: a sharer's button shares the item through that
// sharer (which also moves it to the front of the favourites).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDRelayer/Relayer/Core/RLYItem.h"
#include "Platform/UIKit/UIActionSheet.h"

class RLYActionSheet : public UIActionSheet {
    QD_CLASS(RLYActionSheet, UIActionSheet)
public:
    static constexpr const char* kTitle = "分享";
    static constexpr const char* kMoreButtonTitle = "更多...";
    static constexpr const char* kCancelButtonTitle = "取消";

    RLYActionSheet();

    // A sheet for an empty item of the share type (it keeps itself alive while shown).
    static std::shared_ptr<RLYActionSheet> actionSheetForType(int type);
    // A sheet for the item's share type, sharing the item.
    static std::shared_ptr<RLYActionSheet> actionSheetForItem(const std::shared_ptr<RLYItem>& item);

    // The sharer class names, one per sharer button, in button order.
    const std::vector<std::string>& sharers() const { return sharers_; }
    const std::shared_ptr<RLYItem>& item() const { return item_; }
    void setItem(std::shared_ptr<RLYItem> item) { item_ = std::move(item); }

    // Acts on the button, then dismisses as every sheet does.
    void dismissWithClickedButtonIndexAnimated(int64_t index, bool animated) override;

private:
    std::vector<std::string> sharers_;
    std::shared_ptr<RLYItem> item_;
};
