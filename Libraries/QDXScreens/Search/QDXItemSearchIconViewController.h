// The icon column of the item search split screen. Clicks are recorded on the split
// screen around it: "Page_SearchItemList_Button-Back" for the way back and, after a tap
// on the icons 0, 1 and 2, "…-Category", "…-Location" and "…-Filter". The way back
// (backButtonClicked:) pops the search stack when it holds more than one screen, else
// returns the main toolbar to preContentViewController (not retained).
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDIconTableViewController.h"

class QDXItemSearchIconViewController : public QDIconTableViewController {
    QD_CLASS(QDXItemSearchIconViewController, QDIconTableViewController)
public:
    static constexpr const char* kBackClickName = "Page_SearchItemList_Button-Back";
    static constexpr const char* kCategoryClickName = "Page_SearchItemList_Button-Category";
    static constexpr const char* kLocationClickName = "Page_SearchItemList_Button-Location";
    static constexpr const char* kFilterClickName = "Page_SearchItemList_Button-Filter";

    QDXItemSearchIconViewController() = default;
    explicit QDXItemSearchIconViewController(Items items) : QDIconTableViewController(std::move(items)) {}
    static std::shared_ptr<QDXItemSearchIconViewController> initWithItems(Items items) {
        return std::make_shared<QDXItemSearchIconViewController>(std::move(items));
    }

    std::shared_ptr<UIViewController> preContentViewController() const { return preContentViewController_.lock(); }
    void setPreContentViewController(const std::shared_ptr<UIViewController>& controller) {
        preContentViewController_ = controller;
    }

    virtual void backButtonClicked(const std::shared_ptr<NSObject>& sender);
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

private:
    // Records the click on the split screen around the column.
    void recordClick(const char* name);

    std::weak_ptr<UIViewController> preContentViewController_;
};
