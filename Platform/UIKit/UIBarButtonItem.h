// A button of a navigation bar or toolbar: a title, an image, a system item or a
// custom view, with a target and action.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UITargetAction.h"

class UIImage;
class UIView;

enum UIBarButtonItemStyle { UIBarButtonItemStylePlain = 0, UIBarButtonItemStyleBordered = 1, UIBarButtonItemStyleDone = 2 };

enum UIBarButtonSystemItem {
    UIBarButtonSystemItemDone = 0,
    UIBarButtonSystemItemCancel = 1,
    UIBarButtonSystemItemEdit = 2,
    UIBarButtonSystemItemSave = 3,
    UIBarButtonSystemItemAdd = 4,
    UIBarButtonSystemItemFlexibleSpace = 5,
    UIBarButtonSystemItemFixedSpace = 6,
    UIBarButtonSystemItemCompose = 7,
    UIBarButtonSystemItemReply = 8,
    UIBarButtonSystemItemAction = 9,
    UIBarButtonSystemItemOrganize = 10,
    UIBarButtonSystemItemBookmarks = 11,
    UIBarButtonSystemItemSearch = 12,
    UIBarButtonSystemItemRefresh = 13,
    UIBarButtonSystemItemStop = 14,
    UIBarButtonSystemItemCamera = 15,
    UIBarButtonSystemItemTrash = 16,
    UIBarButtonSystemItemPlay = 17,
    UIBarButtonSystemItemPause = 18,
    UIBarButtonSystemItemRewind = 19,
    UIBarButtonSystemItemFastForward = 20,
};

class UIBarButtonItem : public NSObject {
    QD_CLASS(UIBarButtonItem, NSObject)
public:
    UIBarButtonItem() = default;
    UIBarButtonItem(const std::string& title, UIBarButtonItemStyle style, NSObject* target, const std::string& action);
    UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, NSObject* target, const std::string& action);
    UIBarButtonItem(UIBarButtonSystemItem systemItem, NSObject* target, const std::string& action);
    explicit UIBarButtonItem(std::shared_ptr<UIView> customView);

    // A change of title, style or enabled state shows at once in the item's view.
    const std::string& title() const { return title_; }
    void setTitle(const std::string& t);
    const std::shared_ptr<UIImage>& image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> i) { image_ = std::move(i); }
    UIBarButtonItemStyle style() const { return style_; }
    void setStyle(UIBarButtonItemStyle s);
    // -1 when the item is not a system item.
    int systemItem() const { return systemItem_; }
    const std::shared_ptr<UIView>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<UIView> v) { customView_ = std::move(v); }
    double width() const { return width_; }
    void setWidth(double w) { width_ = w; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    int64_t tag() const { return tag_; }
    void setTag(int64_t t) { tag_ = t; }
    NSObject* target() { return action_ ? action_->target() : nullptr; }
    std::string action() const { return action_ ? action_->action() : std::string(); }
    void setTargetAction(NSObject* target, const std::string& action);
    // The action is a block instead.
    void setActionBlock(UITargetAction::Block block);
    // What a tap on the item does: its action, when enabled.
    void sendAction();
    // The view that stands for the item in a bar: the custom view, or a button made
    // on first use (the title, the image or the system item's title) whose tap sends
    // the action; null for flexible and fixed spaces.
    std::shared_ptr<UIView> itemView();
    // The title a system item shows (empty for the ones that show an icon).
    static std::string systemItemTitle(UIBarButtonSystemItem item);

private:
    // Brings a view made already up to date with the item.
    void refreshItemView();

    std::string title_;
    std::shared_ptr<UIImage> image_;
    UIBarButtonItemStyle style_ = UIBarButtonItemStylePlain;
    int systemItem_ = -1;
    std::shared_ptr<UIView> customView_;
    double width_ = 0;
    bool enabled_ = true;
    int64_t tag_ = 0;
    std::shared_ptr<UITargetAction> action_;
    std::shared_ptr<UIView> button_;
};
