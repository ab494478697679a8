// A table: a vertical scroll view of rows in sections, with section headers and
// footers (titles or views), a table header and footer view, selection, editing
// and animated updates. Rows come from the data source; the delegate gives
// heights, header and footer views and hears about selection.
//
// Cells are real reusable objects: only the rows in the visible part of the table
// have cells; a cell that leaves it goes to the reuse pool of its identifier, and
// dequeueReusableCellWithIdentifier hands it out again (after prepareForReuse). The
// visible cells are brought up to date by layout; every query about them
// (visibleCells, cellForRowAtIndexPath, ...) lays out first.
//
// Geometry is asked of the data source and delegate when the data is (re)loaded:
// counts, every row's height, header and footer heights and titles. Updates
// between beginUpdates and endUpdates use the platform's convention: deletions and
// reloads name the old index paths, insertions the new ones; the data source must
// already answer the new counts at endUpdates (if it does not, the table reloads
// all its data and says so on stderr instead of failing).
//
// Heights when the delegate gives none: rows rowHeight (44); a header or footer 22
// points in the plain style when it has a title or a view, else 0; in the grouped
// style 10 points, 46 with a title. Plain section headers stay at the top while
// their section scrolls past.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Runtime/NSIndexPath.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableViewCell.h"

class UITableView;
class UIColor;
class UISwipeGestureRecognizer;

enum UITableViewStyle { UITableViewStylePlain = 0, UITableViewStyleGrouped = 1 };

enum UITableViewScrollPosition {
    UITableViewScrollPositionNone = 0,
    UITableViewScrollPositionTop = 1,
    UITableViewScrollPositionMiddle = 2,
    UITableViewScrollPositionBottom = 3,
};

enum UITableViewRowAnimation {
    UITableViewRowAnimationFade = 0,
    UITableViewRowAnimationRight = 1,
    UITableViewRowAnimationLeft = 2,
    UITableViewRowAnimationTop = 3,
    UITableViewRowAnimationBottom = 4,
    UITableViewRowAnimationNone = 5,
    UITableViewRowAnimationMiddle = 6,
    UITableViewRowAnimationAutomatic = 100,
};

// The rows. Optional messages have defaults; a data source whose rows can be
// deleted or inserted answers YES to tableViewCanEditRowAtIndexPath (the default NO
// stands for "commitEditingStyle is not implemented": no swipe to delete, no
// editing controls).
class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual int64_t numberOfSectionsInTableView(UITableView* tableView) { return 1; }
    virtual int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) = 0;
    virtual std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                          const NSIndexPath& indexPath) = 0;
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(UITableView* tableView, int64_t section) {
        return std::nullopt;
    }
    virtual std::optional<std::string> tableViewTitleForFooterInSection(UITableView* tableView, int64_t section) {
        return std::nullopt;
    }
    virtual bool tableViewCanEditRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) { return false; }
    virtual void tableViewCommitEditingStyleForRowAtIndexPath(UITableView* tableView, UITableViewCellEditingStyle style,
                                                              const NSIndexPath& indexPath) {}
    virtual bool tableViewCanMoveRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) { return false; }
    virtual void tableViewMoveRowAtIndexPathToIndexPath(UITableView* tableView, const NSIndexPath& from,
                                                        const NSIndexPath& to) {}
    // Titles of the section index at the table's right edge; none shows no index.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(UITableView* tableView) { return {}; }
    virtual int64_t tableViewSectionForSectionIndexTitleAtIndex(UITableView* tableView, const std::string& title,
                                                                int64_t index) {
        return index;
    }
};

// Optional messages (and the scroll view's).
class UITableViewDelegate : public UIScrollViewDelegate {
public:
    virtual void tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                           const NSIndexPath& indexPath) {}
    virtual double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath);
    virtual double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section);
    virtual double tableViewHeightForFooterInSection(UITableView* tableView, int64_t section);
    virtual std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) {
        return nullptr;
    }
    virtual std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView* tableView, int64_t section) {
        return nullptr;
    }
    virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {}
    virtual bool tableViewShouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
        return true;
    }
    virtual void tableViewDidHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {}
    virtual void tableViewDidUnhighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {}
    // The row to select instead, or nothing to select none.
    virtual std::optional<NSIndexPath> tableViewWillSelectRowAtIndexPath(UITableView* tableView,
                                                                        const NSIndexPath& indexPath) {
        return indexPath;
    }
    virtual std::optional<NSIndexPath> tableViewWillDeselectRowAtIndexPath(UITableView* tableView,
                                                                          const NSIndexPath& indexPath) {
        return indexPath;
    }
    virtual void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {}
    virtual void tableViewDidDeselectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {}
    virtual UITableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView* tableView,
                                                                               const NSIndexPath& indexPath) {
        return UITableViewCellEditingStyleDelete;
    }
    virtual std::string tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(UITableView* tableView,
                                                                                   const NSIndexPath& indexPath) {
        return "删除";
    }
    virtual bool tableViewShouldIndentWhileEditingRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
        return true;
    }
    virtual void tableViewWillBeginEditingRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {}
    virtual void tableViewDidEndEditingRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {}
    virtual int64_t tableViewIndentationLevelForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {
        return 0;
    }
};

class UITableView : public UIScrollView {
    QD_CLASS(UITableView, UIScrollView)
public:
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kPlainSectionHeight = 22;
    static constexpr double kGroupedSectionHeight = 10;
    static constexpr double kGroupedTitleHeight = 46;
    static constexpr double kUpdateAnimationDuration = 0.3;
    static constexpr double kIndexWidth = 30;

    UITableView();
    UITableView(const CGRect& frame, UITableViewStyle style);
    ~UITableView() override;

    UITableViewStyle style() const { return style_; }

    // ---- data source and delegate (not retained; the delegate is also the scroll delegate)
    UITableViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(WeakDelegate<UITableViewDataSource> d);
    UITableViewDelegate* delegate() const { return tableDelegate_.get(); }
    void setDelegate(WeakDelegate<UITableViewDelegate> d);

    // ---- data
    virtual void reloadData();
    void reloadSectionIndexTitles();
    int64_t numberOfSections();
    int64_t numberOfRowsInSection(int64_t section);

    // ---- geometry (content coordinates)
    CGRect rectForSection(int64_t section);
    CGRect rectForHeaderInSection(int64_t section);
    CGRect rectForFooterInSection(int64_t section);
    CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath);
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point);
    std::vector<NSIndexPath> indexPathsForRowsInRect(const CGRect& rect);

    // ---- cells
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The cell of a visible row, else null.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell* cell);
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleRows();
    // The header or footer view on screen for a section, else null.
    std::shared_ptr<UIView> headerViewForSection(int64_t section);
    std::shared_ptr<UIView> footerViewForSection(int64_t section);

    // ---- scrolling
    void scrollToRowAtIndexPathAtScrollPositionAnimated(const NSIndexPath& indexPath, UITableViewScrollPosition position,
                                                        bool animated);
    void scrollToNearestSelectedRowAtScrollPositionAnimated(UITableViewScrollPosition position, bool animated);

    // ---- selection (these tell the delegate nothing)
    std::optional<NSIndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPathAnimatedScrollPosition(const NSIndexPath& indexPath, bool animated,
                                                    UITableViewScrollPosition position);
    void deselectRowAtIndexPathAnimated(const NSIndexPath& indexPath, bool animated);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool a) { allowsSelection_ = a; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool a) { allowsSelectionDuringEditing_ = a; }

    // ---- editing
    bool isEditing() const { return editing_; }
    void setEditing(bool e) { setEditingAnimated(e, false); }
    virtual void setEditingAnimated(bool editing, bool animated);

    // ---- updates
    void beginUpdates();
    virtual void endUpdates();
    void insertRowsAtIndexPathsWithRowAnimation(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation animation);
    void deleteRowsAtIndexPathsWithRowAnimation(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation animation);
    void reloadRowsAtIndexPathsWithRowAnimation(const std::vector<NSIndexPath>& paths, UITableViewRowAnimation animation);
    void moveRowAtIndexPathToIndexPath(const NSIndexPath& from, const NSIndexPath& to);
    void insertSectionsWithRowAnimation(const std::vector<int64_t>& sections, UITableViewRowAnimation animation);
    void deleteSectionsWithRowAnimation(const std::vector<int64_t>& sections, UITableViewRowAnimation animation);
    void reloadSectionsWithRowAnimation(const std::vector<int64_t>& sections, UITableViewRowAnimation animation);

    // ---- look
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double h) { sectionHeaderHeight_ = h; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double h) { sectionFooterHeight_ = h; }
    UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle s) { separatorStyle_ = s; setNeedsDisplay(); }
    const std::shared_ptr<UIColor>& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::shared_ptr<UIColor> c) { separatorColor_ = std::move(c); setNeedsDisplay(); }
    const std::shared_ptr<UIView>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIColor>& sectionIndexColor() const { return sectionIndexColor_; }
    void setSectionIndexColor(std::shared_ptr<UIColor> c);
    int64_t sectionIndexMinimumDisplayRowCount() const { return sectionIndexMinimumDisplayRowCount_; }
    void setSectionIndexMinimumDisplayRowCount(int64_t n) { sectionIndexMinimumDisplayRowCount_ = n; }
    // The titles of the section index shown now (empty without an index).
    const std::vector<std::string>& sectionIndexTitles() const { return indexTitles_; }
    // The view at the right edge that shows them (null without an index).
    std::shared_ptr<UIView> sectionIndexView();
    // Where the index shows the title at the index (the table's space; zero without it).
    CGRect rectForSectionIndexTitleAtIndex(int64_t index);
    // What a touch on the index does: scrolls to the section of the title at the index.
    void scrollToSectionIndexTitleAtIndex(int64_t index);

    // The height the delegate's default gives a header or footer.
    double defaultHeaderHeightForSection(int64_t section);
    double defaultFooterHeightForSection(int64_t section);

    void layoutSubviews() override;
    bool touchesShouldCancelInContentView(UIView* view) override;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

    // ---- used by cells
    void accessoryButtonTappedInCell(UITableViewCell* cell);
    void editingControlTappedInCell(UITableViewCell* cell);
    void deleteConfirmedInCell(UITableViewCell* cell);

private:
    struct Section {
        int64_t rows = 0;
        double top = 0, headerHeight = 0, footerHeight = 0;
        std::vector<double> rowTops, rowHeights;  // row tops relative to the content
        std::optional<std::string> headerTitle, footerTitle;
        double bottom() const { return footerTop() + footerHeight; }
        double footerTop() const { return rowTops.empty() ? top + headerHeight : rowTops.back() + rowHeights.back(); }
    };
    struct Update {
        enum Kind { InsertRows, DeleteRows, ReloadRows, MoveRow, InsertSections, DeleteSections, ReloadSections } kind;
        std::vector<NSIndexPath> paths;
        std::vector<int64_t> sections;
        NSIndexPath from, to;
        UITableViewRowAnimation animation = UITableViewRowAnimationNone;
    };

    void loadGeometry();
    void ensureLoaded();
    void layoutCells();
    // Whether the key window's first responder lies in the cell.
    bool holdsFirstResponder(const UITableViewCell& cell) const;
    void enqueueCell(const std::shared_ptr<UITableViewCell>& cell);
    std::shared_ptr<UITableViewCell> makeCell(const NSIndexPath& indexPath);
    std::shared_ptr<UIView> makeSectionView(int64_t section, bool header);
    void layoutSectionViews(const CGRect& visible);
    void removeSectionViews();
    double defaultSectionViewHeight(int64_t section, bool header);
    void replaceTableEndView(std::shared_ptr<UIView>& slot, std::shared_ptr<UIView> view);
    std::string deleteConfirmationTitle(const NSIndexPath& ip);
    void layoutIndex();
    bool validIndexPath(const NSIndexPath& ip) const;
    void addUpdate(Update u);
    void applyUpdates(std::vector<Update> updates);
    void animateOut(const std::shared_ptr<UITableViewCell>& cell, UITableViewRowAnimation animation);
    void selectRowByUser(const NSIndexPath& ip);
    // The pressed row (there must be one) loses its highlight; the delegate hears it.
    NSIndexPath releasePressedRow();
    void endSwipeDelete();
    void handleSwipe();
    void configureCellEditing(UITableViewCell& cell, const NSIndexPath& ip);

    UITableViewStyle style_ = UITableViewStylePlain;
    WeakDelegate<UITableViewDataSource> dataSource_;
    WeakDelegate<UITableViewDelegate> tableDelegate_;
    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_ = kPlainSectionHeight, sectionFooterHeight_ = kPlainSectionHeight;
    UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyleSingleLine;
    std::shared_ptr<UIColor> separatorColor_, sectionIndexColor_;
    std::shared_ptr<UIView> tableHeaderView_, tableFooterView_, backgroundView_;
    int64_t sectionIndexMinimumDisplayRowCount_ = 0;
    bool allowsSelection_ = true, allowsSelectionDuringEditing_ = false, editing_ = false;

    bool loaded_ = false;
    std::vector<Section> sections_;
    double contentHeight_ = 0;
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visibleCells_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> reusePool_;
    std::map<int64_t, std::shared_ptr<UIView>> headerViews_, footerViews_;
    std::vector<std::shared_ptr<UITableViewCell>> leavingCells_;  // animating out after an update
    std::map<NSIndexPath, UITableViewRowAnimation> arriving_;     // rows inserted by the last update
    std::optional<NSIndexPath> selected_;
    std::optional<NSIndexPath> pressed_;
    std::optional<NSIndexPath> swipeDelete_;
    int updateDepth_ = 0;
    std::vector<Update> pendingUpdates_;
    std::vector<std::string> indexTitles_;
    std::shared_ptr<UIView> indexView_;
    std::shared_ptr<UISwipeGestureRecognizer> swipe_;
    bool inLayout_ = false;
};
