// A horizontal scroller of columns as high as itself (the item-detail home's strip of
// thumbnails). It asks its data source for the number of columns and one view per
// column, its delegate for the widths, and shows only the columns that meet the visible
// range; a column that leaves goes into the pool of its reuse identifier, where the
// data source takes it back with dequeueReusableCellWithIdentifier.
//
// Column views are table cells (reuse identifier, selected look). A tap on a column
// (not on a control in it) selects it and tells the delegate; a drag does not.
// Every message has a default body: no count is 0 columns, no width is 100 points.
//
//   auto strip = QDXHorizontalScrollView::initWithFrame(CGRectMake(20, 14, 984, 100));
//   strip->setViewDataSource(home);
//   strip->setViewDelegate(home);
//   strip->reloadData();
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDXHorizontalScrollView;
class UITableViewCell;

class QDXHorizontalScrollViewDataSource {
public:
    virtual ~QDXHorizontalScrollViewDataSource() = default;
    virtual unsigned numberOfColumnsInHorizontalScrollView(QDXHorizontalScrollView* scrollView) { return 0; }
    virtual std::shared_ptr<UITableViewCell> horizontalScrollViewViewForColumnAtIndex(QDXHorizontalScrollView* scrollView,
                                                                                      unsigned index) {
        return nullptr;
    }
};

class QDXHorizontalScrollViewDelegate {
public:
    static constexpr double kDefaultColumnWidth = 100;
    virtual ~QDXHorizontalScrollViewDelegate() = default;
    virtual double horizontalScrollViewWidthForColumnAtIndex(QDXHorizontalScrollView* scrollView, unsigned index) {
        return kDefaultColumnWidth;
    }
    virtual void horizontalScrollViewDidSelectColumnAtIndex(QDXHorizontalScrollView* scrollView, unsigned index) {}
};

class QDXHorizontalScrollView : public UIScrollView {
    QD_CLASS(QDXHorizontalScrollView, UIScrollView)
public:
    explicit QDXHorizontalScrollView(const CGRect& frame = CGRectZero);

    QDXHorizontalScrollViewDelegate* viewDelegate() const { return viewDelegate_.get(); }
    void setViewDelegate(WeakDelegate<QDXHorizontalScrollViewDelegate> d) { viewDelegate_ = std::move(d); }
    QDXHorizontalScrollViewDataSource* viewDataSource() const { return viewDataSource_.get(); }
    void setViewDataSource(WeakDelegate<QDXHorizontalScrollViewDataSource> d) { viewDataSource_ = std::move(d); }

    // Drops every column view, asks the count again, sizes the content and recomputes
    // the origins; the columns come back at the next layout.
    void reloadData();
    // A pooled view of that identifier, taken out of the pool, or nil.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The on-screen view of the column, or nil.
    std::shared_ptr<UITableViewCell> cellAtIndex(int index) const;
    // Unselects the old column's view and selects the new one's (when on screen).
    void selectCellAtIndex(int index);
    int selectedIndex() const { return selectedIndex_; }

    double columnWidthAtIndex(unsigned index);
    unsigned numberOfColumns();
    // The sum of all widths; stores the count.
    double contentSizeWidth();
    void calculateAllItemsOrigin();
    void calculateItemIndexRange();
    void addSubviewsOnScreen();

    unsigned startIndex() const { return startIndex_; }
    unsigned endIndex() const { return endIndex_; }
    const std::vector<double>& originPointList() const { return originPointList_; }
    const std::map<unsigned, std::shared_ptr<UITableViewCell>>& onScreenViews() const { return onScreenViewDic_; }
    // The pool of one identifier (empty when none).
    std::vector<std::shared_ptr<UITableViewCell>> offScreenViewsWithIdentifier(const std::string& identifier) const;

    void layoutSubviews() override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    std::map<unsigned, std::shared_ptr<UITableViewCell>> onScreenViewDic_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> offScreenViewDic_;
    unsigned numberOfColumns_ = 0;
    unsigned startIndex_ = 0, endIndex_ = 0;
    int selectedIndex_ = -1;
    WeakDelegate<QDXHorizontalScrollViewDelegate> viewDelegate_;
    WeakDelegate<QDXHorizontalScrollViewDataSource> viewDataSource_;
    std::vector<double> originPointList_;
};
