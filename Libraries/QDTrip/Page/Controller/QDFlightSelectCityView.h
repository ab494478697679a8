// The city panel beside the flight search form: a title bar over an indexed list of the
// flight city table, the hot cities first (header "热门城市", index "热"; the section is
// there even when the table marks no city hot), then one section per first letter of
// the cities' pinyin. A tapped row hands its city dictionary to the delegate. Main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class UILabel;

class QDFlightSelectCityViewDelegate {
public:
    virtual ~QDFlightSelectCityViewDelegate() = default;
    virtual void onSelectCity(const Value& city) = 0;
    virtual void onCancelSelectCity() = 0;
};

class QDFlightSelectCityView : public UIView, public UITableViewDataSource, public UITableViewDelegate {
    QD_CLASS(QDFlightSelectCityView, UIView)
public:
    static constexpr const char* kCellIdentifier = "QDFlightSelectCityView_Cell";

    QDFlightSelectCityView() : QDFlightSelectCityView(CGRectZero) {}
    // Builds the panel and loads the sections from the city table.
    explicit QDFlightSelectCityView(const CGRect& frame);

    void setFrame(const CGRect& frame) override;
    void setSelectCityTitleName(const std::string& title);
    // Tells the delegate the panel was cancelled (no control of the panel sends it).
    void onTapCancelButton(const std::shared_ptr<NSObject>& sender);

    const WeakDelegate<QDFlightSelectCityViewDelegate>& delegate() const { return delegate_; }
    void setDelegate(WeakDelegate<QDFlightSelectCityViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::vector<std::string>& sectionArray() const { return sectionArray_; }
    // The section keys of a grouped city dictionary: sorted, the hot key first.
    static std::vector<std::string> sectionKeys(const Value& cityDic);

    // ---- the table's data source and delegate
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    std::vector<std::string> sectionIndexTitlesForTableView(UITableView* tableView) override;
    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    Value cityAt(const NSIndexPath& indexPath) const;

    std::shared_ptr<UIView> vozBarView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UITableView> tableView_;
    Value cityDic_;
    std::vector<std::string> sectionArray_;
    WeakDelegate<QDFlightSelectCityViewDelegate> delegate_;
};
