// The rates tab of the item page: the buyers' rates of one item, twenty a page, the
// next page loaded when the loading row at the end comes into view. Above the table
// the filter header (54 high: all, good, neutral, bad, with the counts of the first
// answer, written once) — or, for a mall item (tag bit 4), only a 2-point separator.
//
// A tapped filter empties the list and loads its first page ("rateType" "1", "0",
// "-1", none for all). The error code "NO_RATES" shows the no-rates view ("暂无评价",
// "暂无好评", "暂无中评" or "暂无差评" by the filter, no button); every other error the
// base's error view with "重新加载". The tab bar makes the screen once per item page
// (initWithKapiItem:, or initWithItemId: by name); it loads when it first appears.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"

class QDKapiItem;
class QDXItemRateListDataSource;
class QDXItemRateListDelegate;
class QDXItemRateListHeaderView;
class UILabel;

class QDXItemRateListViewController : public QDTableViewController {
    QD_CLASS(QDXItemRateListViewController, QDTableViewController)
public:
    static constexpr double kHeaderHeight = 54;
    static constexpr double kSeparatorHeight = 2;
    static constexpr double kEmptyLabelHeight = 80;
    static constexpr const char* kNoRatesCode = "NO_RATES";
    static constexpr const char* kReloadButtonTitle = "重新加载";

    // initWithItemId: no header; nothing loads yet.
    explicit QDXItemRateListViewController(QDText itemId = std::nullopt);
    static std::shared_ptr<QDXItemRateListViewController> initWithItemId(const QDText& itemId);
    // initWithKapiItem: the item's id; the header unless the item is a mall item.
    static std::shared_ptr<QDXItemRateListViewController> initWithKapiItem(const std::shared_ptr<QDKapiItem>& item);

    bool shouldShowHeader() const { return shouldShowHeader_; }
    const std::shared_ptr<QDXItemRateListDataSource>& rateListDataSource() const { return rateListDataSource_; }
    const std::shared_ptr<QDXItemRateListDelegate>& rateListDelegate() const { return rateListDelegate_; }
    const std::shared_ptr<QDXItemRateListHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<UIView>& seaparatorView() const { return seaparatorView_; }
    bool isHeaderCountNumberSetted() const { return isHeaderCountNumberSetted_; }
    const std::shared_ptr<UIView>& rateEmptyView() const { return rateEmptyView_; }
    const std::shared_ptr<UILabel>& rateEmptyLabel() const { return rateEmptyLabel_; }

    // A header button was tapped (after the header moved its indicator): the filter of
    // that button, then reload. Registered as "selectRateType:".
    void selectRateType(const std::shared_ptr<NSObject>& sender);
    // Header at (0, 0, width, 54) and the table below it; without a header, the
    // separator at (0, 0, width, 2) and the table below it.
    void layoutSubviews();
    // The no-rates label's text for the header's filter (0 without a header).
    void upadteRateEmptyLabel();
    // The text of the no-rates view for a filter ("" for an unknown one).
    static std::string emptyTextForRateType(int rateType);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;

    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    std::shared_ptr<UIView> createErrorViewForStyle(int style) override;
    std::string actionButtonTitleForError(const std::shared_ptr<NSError>& error) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;

private:
    bool shouldShowHeader_ = false;
    std::shared_ptr<QDXItemRateListDataSource> rateListDataSource_;
    std::shared_ptr<QDXItemRateListDelegate> rateListDelegate_;
    std::shared_ptr<QDXItemRateListHeaderView> headerView_;
    std::shared_ptr<UIView> seaparatorView_;
    bool isHeaderCountNumberSetted_ = false;
    std::shared_ptr<UIView> rateEmptyView_;
    std::shared_ptr<UILabel> rateEmptyLabel_;
};
