// The toolbar view: a strip of entries (QDToolbarItem) laid out from left to right.
// Image buttons are squares as high as the strip, custom views and fixed spaces keep
// their widths, and the flexible spaces share what is left; every entry but a flexible
// space is centred vertically. Entries that do not fit run past the right edge.
//
// A tap on a button entry (or a custom view that is a button) tells the delegate
// (toolbarDidSelectItem) and moves nothing: whoever decides moves the selection with
// selectItemViewWithIndex, which marks the button selected and brings the selection
// indicator ("bundle://toolbar_selection_indicator.png", centred under the entry at
// y 2) there in 0.33 s, or fades it out for an entry without it. Taps are ignored while
// the indicator moves (only the toolbar's own; the app keeps its touches). A button
// with a badge channel carries a QDNotificationCountView 6 points inside its right
// edge ("fav_notification_QDNotificationCountView" never shows its number).
//
// The selection starts at index 0, so a first selection of 0 changes nothing. Every
// entry must have a view (types 0 to 3): laying out entries and views of different
// numbers stops the program.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDToolbar;
class QDToolbarItem;
class UIImage;
class UIImageView;

class QDToolbarDelegate {
public:
    virtual ~QDToolbarDelegate() = default;
    virtual void toolbarDidSelectItem(QDToolbar* toolbar, const std::shared_ptr<QDToolbarItem>& item) = 0;
};

class QDToolbar : public UIView {
    QD_CLASS(QDToolbar, UIView)
public:
    using Items = std::vector<std::shared_ptr<QDToolbarItem>>;

    static constexpr double kSelectionAnimationDuration = 0.33;
    static constexpr double kSelectionIndicatorY = 2;
    static constexpr double kBadgeInset = 6;
    static constexpr const char* kSelectionIndicatorImageURL = "bundle://toolbar_selection_indicator.png";
    static constexpr const char* kFavouritesBadgeName = "fav_notification_QDNotificationCountView";

    QDToolbar() : QDToolbar(CGRectZero) {}
    explicit QDToolbar(const CGRect& frame);
    ~QDToolbar() override;

    QDToolbarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDToolbarDelegate> delegate) { delegate_ = std::move(delegate); }
    void setBackgroundImage(std::shared_ptr<UIImage> image);

    const Items& items() const { return items_; }
    // New views for the entries (the selection is kept); the same list again does nothing.
    void setItems(const Items& items);
    // One view per entry, same order.
    const std::vector<std::shared_ptr<UIView>>& itemViews() const { return itemViews_; }

    int32_t selectedIndex() const { return selectedIndex_; }
    // A tap on the entry at the index (nothing when there is none).
    void setSelectedIndex(int32_t index);
    // Moves the selection mark and the indicator; the delegate is not told.
    void selectItemViewWithIndexAnimated(int32_t index, bool animated);
    void selectItemViewWithIndex(int32_t index) { selectItemViewWithIndexAnimated(index, true); }
    // The tap handler of every button entry ("_itemTapped:").
    void itemTapped(const std::shared_ptr<NSObject>& sender);

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    // Made on first use.
    const std::shared_ptr<UIImageView>& selectionIndicatorImageView() const { return selectionIndicatorImageView_; }
    // A selection animation runs (taps are ignored).
    bool isAnimating() const { return isAnimating_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> viewWithToolbarItem(const QDToolbarItem& item);
    void setToolbarButtonSize(UIView& button) const;
    // The view of the entry at the index, or nil.
    std::shared_ptr<UIView> itemViewAtIndex(int32_t index) const;
    void moveSelectionIndicatorToView(const std::shared_ptr<UIView>& itemView, bool animated);
    void takeSelectionIndicatorAway(bool animated);

    WeakDelegate<QDToolbarDelegate> delegate_;
    Items items_;
    std::vector<std::shared_ptr<UIView>> itemViews_;
    int32_t selectedIndex_ = 0;
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIImageView> selectionIndicatorImageView_;
    bool isAnimating_ = false;
};
