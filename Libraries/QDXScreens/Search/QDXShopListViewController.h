// The shops found for a keyword: a title bar with the keyword, the count and two sort
// buttons (popularity "shop_renqi", seller credit "ratesum") over the shop rows. The
// shop-kind panel reports "shopCat" ("all", "name", "tag") through QDFilterDelegate.
// A tapped shop opens its shop screen (reached by name: "QDShopSplitViewController"),
// pushed with style 5. Sort clicks are recorded on the enclosing split screen.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Platform/Packages/SegmentedControl/SegmentedControl.h"
#include "QDFilterDelegate.h"
#include "QDXShopListDataSource.h"
#include "QDXShopSearchModel.h"

class UILabel;

class QDXShopListViewController : public QDTableViewController,
                                  public QDFilterDelegate,
                                  public SegmentedControlDelegate {
    QD_CLASS(QDXShopListViewController, QDTableViewController)
public:
    static constexpr int kSortButtonCount = 2;
    static constexpr double kSortBarRightMargin = 20;
    static constexpr const char* kPopularSort = "shop_renqi";
    static constexpr const char* kCreditSort = "ratesum";
    static constexpr const char* kAllShops = "all";
    static constexpr const char* kCountFormat = "共%d个店铺";
    static constexpr const char* kEmptyCountText = "共0个店铺";
    static constexpr const char* kShopScreenClass = "QDShopSplitViewController";

    explicit QDXShopListViewController(UITableViewStyle style = UITableViewStylePlain);
    ~QDXShopListViewController() override;

    const std::optional<std::string>& keyword() const { return keyword_; }
    // A new keyword resets the model and the request (popularity, all shops) and
    // searches it; the same keyword again keeps the list, its sort and its kind.
    void setKeyword(const std::optional<std::string>& keyword);
    // A query string's "q", "sort", "type" and "loc" configure the request; the title is
    // its "title", else the keyword. Then the list loads.
    void configureFromQueryUrl(const std::string& query);

    // Made on first use; the list follows the request's sort.
    const std::shared_ptr<QDXShopSearchModel>& shopSearchModel();
    const std::shared_ptr<QDXShopListDataSource>& shopSearchDataSource();
    const Value& sortButtonsInfo();
    // The sort bar shows the button of the request's sort (nil counts as popularity).
    void setOrderSegmentStatus();
    void refreshTitleView();

    const std::shared_ptr<UIView>& titleView() const { return titleView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
    const std::shared_ptr<SegmentedControl>& sortBar() const { return sortBar_; }

    void setTitle(const std::string& title) override;
    void reload() override;
    void createModel() override;
    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void didShowModel(bool firstTime) override;
    void showEmpty(bool show) override;
    void showError(bool show) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

    void finishFilterWithFrom(const Value& filter, UIViewController* sender) override;
    std::shared_ptr<UIButton> buttonForAtIndex(SegmentedControl* control, int index) override;
    void touchDownAtSegmentIndex(int index) override;

private:
    bool isOnScreen();
    void recordClick(const std::string& control);

    std::optional<std::string> keyword_;
    std::shared_ptr<QDXShopSearchModel> shopSearchModel_;
    std::shared_ptr<QDXShopListDataSource> shopSearchDataSource_;
    int sortObserverToken_ = 0;
    Value sortButtonsInfo_;
    std::shared_ptr<UIView> titleView_;
    std::shared_ptr<UILabel> titleLabel_, countLabel_;
    std::shared_ptr<SegmentedControl> sortBar_;
};
