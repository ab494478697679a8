// The service badges of a result list row: one 24-point row per service of the item,
// each its picture at the left and its title 12 points after it. Cash on delivery
// (isCod "1", "货到付款") comes first, then the services of the promotedService bit set,
// bits 0 to 4 in order: "如实描述", "假一赔三", "7 天无条件退款", "闪电发货", "数码30天维修"
// (pictures "bundle://auction_icon_<name>.png"). With at least one badge the view
// becomes as high as its badges; its origin and width stay.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Platform/UIKit/UIView.h"

class QDItemServiceView : public UIView {
    QD_CLASS(QDItemServiceView, UIView)
public:
    static constexpr double kBadgeHeight = 24;
    static constexpr double kBadgeTitleWidth = 100;
    static constexpr double kBadgeTitleGap = 12;
    static constexpr double kInitialSide = 100;

    QDItemServiceView() : QDItemServiceView(CGRectZero) {}
    explicit QDItemServiceView(const CGRect& frame) : UIView(frame) {}
    // A 100 x 100 view showing the item's badges.
    static std::shared_ptr<QDItemServiceView> initWithItem(std::shared_ptr<QDWapItem> item);

    const std::shared_ptr<QDWapItem>& item() const { return item_; }
    // Another item rebuilds the badges.
    void setItem(std::shared_ptr<QDWapItem> item);
    // One badge: as wide as this view (following its width), 24 high, the picture at its
    // natural width at the left, centred in the height, and the title label 100 x 24
    // after it (grey 136, small font, clear).
    std::shared_ptr<UIView> serviceViewForImageAndTitle(const std::string& imageURL, const std::string& title) const;
    // The badges, from the top.
    const std::vector<std::shared_ptr<UIView>>& badgeViews() const { return badgeViews_; }

private:
    std::shared_ptr<QDWapItem> item_;
    std::vector<std::shared_ptr<UIView>> badgeViews_;
};
