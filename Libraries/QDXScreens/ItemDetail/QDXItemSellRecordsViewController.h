// The deal-records tab of the item page: the item's recent deals, fifteen a page,
// under a fixed header (86 high) with the list price and the column titles; the next
// page loads when the loading row at the end comes into view. A failed load shows the
// base's error view; an empty list "暂无购买记录, 最近30天成交0件". The tab bar makes
// the screen once per item page with the detail model's qdWapItem (initWithWapItem:);
// it loads when it first appears.
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"

class QDWapItem;
class QDXItemSellRecordHeaderView;
class QDXItemSellRecordsViewDatasource;
class QDXItemSellRecordsViewDelegate;

class QDXItemSellRecordsViewController : public QDTableViewController {
    QD_CLASS(QDXItemSellRecordsViewController, QDTableViewController)
public:
    static constexpr double kHeaderHeight = 86;
    static constexpr double kEmptyLabelHeight = 80;
    static constexpr const char* kEmptyText = "暂无购买记录, 最近30天成交0件";

    // initWithWapItem: the data source for the item; nothing loads yet.
    explicit QDXItemSellRecordsViewController(std::shared_ptr<QDWapItem> item = nullptr);
    static std::shared_ptr<QDXItemSellRecordsViewController> initWithWapItem(const std::shared_ptr<QDWapItem>& item);

    const std::shared_ptr<QDWapItem>& item() const { return item_; }
    void setItem(std::shared_ptr<QDWapItem> item) { item_ = std::move(item); }
    const std::shared_ptr<QDXItemSellRecordsViewDatasource>& sellRecordsViewDatasource() const {
        return sellRecordsViewDatasource_;
    }
    const std::shared_ptr<QDXItemSellRecordsViewDelegate>& sellRecordsViewDelegate() const {
        return sellRecordsViewDelegate_;
    }
    const std::shared_ptr<QDXItemSellRecordHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<UIView>& recordEmptyView() const { return recordEmptyView_; }

    // The header at (0, 0, width, 86) and the table below it.
    void layoutSubviews();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;

    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    // The screen's own empty view for every style, made once.
    std::shared_ptr<UIView> createEmptyViewForStyle(int style) override;

private:
    std::shared_ptr<QDWapItem> item_;
    std::shared_ptr<QDXItemSellRecordsViewDatasource> sellRecordsViewDatasource_;
    std::shared_ptr<QDXItemSellRecordsViewDelegate> sellRecordsViewDelegate_;
    std::shared_ptr<QDXItemSellRecordHeaderView> headerView_;
    std::shared_ptr<UIView> recordEmptyView_;
};
