// The keyword suggestions under the search field (item search): one 30-point row per
// suggestion of the QDKeyWordSuggestModel. Each new keyword sends one request at once,
// without delay (the model keeps only the newest keyword's answer); after each load the
// list takes the height of its rows (0 without rows, at most 305 in landscape and 430
// in portrait) over 0.3 s and scrolls to its voz. It shows no loading, empty or error
// overlay: a failed request leaves the previous suggestions. A tapped row goes to the
// search delegate (not retained) as an item search of its keyword.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Platform/UIKit/WeakDelegate.h"
#include "QDSearchDelegate.h"

class QDKeyWordSuggestModel;
class QDXSearchSuggestDataSource;

class QDXSearchSuggestViewController : public QDTableViewController {
    QD_CLASS(QDXSearchSuggestViewController, QDTableViewController)
public:
    explicit QDXSearchSuggestViewController(UITableViewStyle style = UITableViewStylePlain);

    const std::string& keyword() const { return keyword_; }
    // Nothing when equal to the current keyword; else the model gets it and loads.
    void setKeyword(const std::string& keyword);

    // Made on first use (the data source over the model, the screen among the model's delegates).
    std::shared_ptr<QDKeyWordSuggestModel> searchSuggestModel();
    std::shared_ptr<QDXSearchSuggestDataSource> searchSuggestDataSource();

    QDSearchDelegate* searchDelegate() const { return searchDelegate_.get(); }
    void setSearchDelegate(WeakDelegate<QDSearchDelegate> delegate) { searchDelegate_ = std::move(delegate); }

    // The height of the rows, animated (see above).
    void adjustViewHeight();

    void viewDidLoad() override;
    void showError(bool show) override {}
    void showLoading(bool show) override {}
    void showEmpty(bool show) override {}
    void didLoadModel(bool firstTime) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

private:
    std::string keyword_;
    std::shared_ptr<QDKeyWordSuggestModel> searchSuggestModel_;
    std::shared_ptr<QDXSearchSuggestDataSource> searchSuggestDataSource_;
    WeakDelegate<QDSearchDelegate> searchDelegate_;
};
