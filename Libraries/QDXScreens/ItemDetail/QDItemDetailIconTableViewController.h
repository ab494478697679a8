// The item page's icon column: the shared column, with each tap recorded on the item
// page under the tapped icon's name before the tap is handled, and the back button
// popping the navigation stack with style 4.
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDIconTableViewController.h"

class QDItemDetailIconTableViewController : public QDIconTableViewController {
    QD_CLASS(QDItemDetailIconTableViewController, QDIconTableViewController)
public:
    static constexpr const char* kShopInfoClickName = "Page_Detail_Button-ShopInfo";
    static constexpr const char* kHolloClickName = "Page_Detail_Button-CorvHollo";
    static constexpr const char* kGotoShopClickName = "Page_Detail_Button-Shop";

    // No icons yet (the item page gives them once the detail has loaded); taps taken.
    QDItemDetailIconTableViewController() : QDIconTableViewController(Items{}) {}
    static std::shared_ptr<QDItemDetailIconTableViewController> init() {
        return std::make_shared<QDItemDetailIconTableViewController>();
    }

    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;
    void backButtonClicked(const std::shared_ptr<NSObject>& sender);
};
