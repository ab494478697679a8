// The shop screen's icon column: the shared column, with each tap and the back button
// recorded on the enclosing split screen (page "Shop").
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDIconTableViewController.h"

class QDShopIconViewController : public QDIconTableViewController {
    QD_CLASS(QDShopIconViewController, QDIconTableViewController)
public:
    static constexpr const char* kIconClickNames[] = {"Page_Shop_Button-ShopInformation", "Page_Shop_Button-InShopSort",
                                                      "Page_Shop_Button-Comments", "Page_Shop_Button-ShopHollo"};
    static constexpr const char* kBackClickName = "Page_Shop_Button-Back";

    QDShopIconViewController() = default;
    explicit QDShopIconViewController(Items items) : QDIconTableViewController(std::move(items)) {}
    static std::shared_ptr<QDShopIconViewController> initWithItems(Items items) {
        return std::make_shared<QDShopIconViewController>(std::move(items));
    }

    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;
    // Records the click, then pops the nearest navigation stack with style 4.
    void backButtonClicked(const std::shared_ptr<NSObject>& sender);

private:
    void recordClick(const char* control);
};
