/*
 * Builds the share action sheet and acts on its buttons. actionSheetForType records each shown
 * sharer's class name in sharers_ in button order, then adds "更多..." and "取消".
 * dismissWithClickedButtonIndexAnimated maps a clicked index back onto that order.
 */
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActionSheet.h"

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYCustomShareMenu.h"

QD_IMPLEMENT_CLASS(RLYActionSheet)

RLYActionSheet::RLYActionSheet()
    : UIActionSheet(kTitle, WeakDelegate<UIActionSheetDelegate>(), std::nullopt, std::nullopt, {}),
      item_(std::make_shared<RLYItem>()) {}

std::shared_ptr<RLYActionSheet> RLYActionSheet::actionSheetForType(int type) {
    auto sheet = std::make_shared<RLYActionSheet>();
    sheet->item_->setShareType(type);
    for (const auto& sharerId : RLY::favoriteSharersForType(type)) {
        // A favourite whose class is missing, or which cannot share, gets neither a button nor an
        // entry, so button i always matches sharers_[i].
        auto sharer = RLYSharer::sharerOfClass(NSClassFromString(sharerId));
        if (!sharer || !sharer->canShare()) continue;
        sheet->addButtonWithTitle(sharer->sharerTitle());
        sheet->sharers_.push_back(sharerId);
    }
    // "更多..." lands at index sharers_.size(). With two sharers, for example, it is button 2 and
    // cancel is button 3.
    sheet->addButtonWithTitle(kMoreButtonTitle);
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle(kCancelButtonTitle));
    return sheet;
}

std::shared_ptr<RLYActionSheet> RLYActionSheet::actionSheetForItem(const std::shared_ptr<RLYItem>& item) {
    auto sheet = actionSheetForType(item ? item->shareType() : RLYShareTypeUndefined);
    if (item) sheet->setItem(item);
    return sheet;
}

void RLYActionSheet::dismissWithClickedButtonIndexAnimated(int64_t index, bool animated) {
    // Holds the sheet so it outlives the share or menu call and the base dismissal.
    auto keep = self<RLYActionSheet>();
    if (index >= 0 && index < int64_t(sharers_.size())) {
        RLYSharer::shareItem(NSClassFromString(sharers_[size_t(index)]), item_);
    } else if (index == int64_t(sharers_.size())) {
        auto menu = RLYCustomShareMenu::initWithStyle(UITableViewStyleGrouped);
        menu->setItem(item_);
        RLY::currentHelper()->showViewController(menu);
    }
    UIActionSheet::dismissWithClickedButtonIndexAnimated(index, animated);
}
