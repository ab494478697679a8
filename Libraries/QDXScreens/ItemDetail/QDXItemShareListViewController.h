// The small pane the item page's share action pushes (324 wide): one row whose button
// copies the item's title and web link ("title\nlink") to the general pasteboard, shows
// "复制成功" for 0.6 s and records the click. Nothing else leaves the app.
//
//   auto pane = QDXItemShareListViewController::initWithItemDetialModel(model);
//   stepNavigation->pushViewControllerWithContentInfo(pane, info, true);
#pragma once

#include <memory>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

class QDKapiItemDetailModel;
class UIButton;

class QDXItemShareListViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
    QD_CLASS(QDXItemShareListViewController, UIViewController)
public:
    static constexpr double kRowHeight = 70;
    static constexpr CGSize kHeaderSize{304, 60};
    static constexpr CGPoint kHeaderLabelOrigin{20, 20};
    static constexpr CGRect kCopyButtonFrame{{21, 10}, {264, 49}};
    static constexpr double kCopiedHUDSeconds = 0.6;
    static constexpr const char* kHeaderText = "复制";
    static constexpr const char* kCopyButtonTitle = "复制宝贝标题和链接";
    static constexpr const char* kCopiedText = "复制成功";
    static constexpr const char* kCopyCellIdentifier = "copyCell";
    static constexpr const char* kCopyControlName = "Page_Detail_Button-CopyTitleLink";
    static constexpr const char* kTrackedPageName = "Page_Detail";
    static constexpr const char* kButtonImageURL = "bundle://detail_action_button_bkg.png";
    static constexpr const char* kButtonHighlightedImageURL = "bundle://detail_action_button_bkg_highlighted.png";

    QDXItemShareListViewController() = default;
    // initWithItemDetialModel: keeps the model and builds the copy row.
    static std::shared_ptr<QDXItemShareListViewController> initWithItemDetialModel(
        std::shared_ptr<QDKapiItemDetailModel> model);

    const std::shared_ptr<QDKapiItemDetailModel>& itemDetailModel() const { return itemDetailModel_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UITableViewCell>& copyCell() const { return copyCell_; }
    const std::shared_ptr<UIButton>& copyButton() const { return copyButton_; }

    void setupViews();
    // Puts "title\nlink" on the general pasteboard and confirms it.
    void copyAction(const std::shared_ptr<NSObject>& sender);

    void loadView() override;
    void viewDidUnload() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }

    // ----- table
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override { return 1; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override {
        return kRowHeight;
    }

private:
    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UITableViewCell> copyCell_;
    std::shared_ptr<UIButton> copyButton_;
};
