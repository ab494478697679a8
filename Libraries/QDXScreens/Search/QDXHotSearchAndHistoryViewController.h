// The list under the empty search field: the search history ("搜索历史", newest first,
// with the two-tap clear button in its header) and the hot words ("热门搜索") of a
// QDVozSearchModel. Each appearance reads the history again and fetches the hot words
// when they are neither loaded nor loading; the list then takes the height of its
// sections and rows (30 points each, plus 4; 0 without sections; at most 305 in landscape
// and 430 in portrait) over 0.3 s and scrolls to its voz. A failed hot-word load shows
// the history alone, without an error overlay. A tapped history row searches its
// keyword with its type ("店铺:…" shops, else items), a hot word searches items; both go
// to the search delegate, which is not retained.
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Platform/UIKit/WeakDelegate.h"
#include "QDSearchDelegate.h"

class QDVozSearchModel;
class QDXHotSearchAndHistoryDataSource;

class QDXHotSearchAndHistoryViewController : public QDTableViewController {
    QD_CLASS(QDXHotSearchAndHistoryViewController, QDTableViewController)
public:
    static constexpr double kInitialHeight = 305;
    static constexpr char kHistorySeparator = ':';

    explicit QDXHotSearchAndHistoryViewController(UITableViewStyle style = UITableViewStylePlain);

    const std::shared_ptr<QDVozSearchModel>& vozSearchModel() const { return vozSearchModel_; }
    const std::shared_ptr<QDXHotSearchAndHistoryDataSource>& hotSearchAndHistoryDataSource() const {
        return dataSource_;
    }

    QDSearchDelegate* searchDelegate() const { return searchDelegate_.get(); }
    void setSearchDelegate(WeakDelegate<QDSearchDelegate> delegate) { searchDelegate_ = std::move(delegate); }

    // The height of the sections and rows, animated (see above).
    void adjustViewHeight();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didLoadModel(bool firstTime) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    // Never an error view.
    void showError(bool show) override;
    // No error view: the table keeps its rows (the history) and the loading overlay goes.
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    // A QDXHotSearchAndHistoryDelegate.
    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

private:
    std::shared_ptr<QDVozSearchModel> vozSearchModel_;
    std::shared_ptr<QDXHotSearchAndHistoryDataSource> dataSource_;
    WeakDelegate<QDSearchDelegate> searchDelegate_;
};
