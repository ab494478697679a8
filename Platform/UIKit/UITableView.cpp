/*
 * Lays out and recycles the rows of a scrolling table whose sections, rows, titles and heights
 * come from a data source and delegate. loadGeometry asks them for every count and height once and
 * caches each section's row tops, which the rect and hit-test queries read; ensureLoaded runs it
 * lazily and several setters rerun it. layoutSubviews places the table header and footer, then
 * cells for the rows inside the bounds (taken from and returned to a per-identifier reuse pool),
 * section views above them and the index strip on top. Touches drive highlight, selection and
 * swipe-to-delete through delegate callbacks. Row and section updates are batched between
 * beginUpdates and endUpdates, checked against the new counts and animated, or replaced by a full
 * reload when they don't add up.
 */
#include "Platform/UIKit/UITableView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"

QD_REGISTER_CLASS(UITableView, b) {
    b.property("rowHeight", &UITableView::rowHeight, &UITableView::setRowHeight);
    b.property("allowsSelection", &UITableView::allowsSelection, &UITableView::setAllowsSelection);
    b.property("editing", &UITableView::isEditing, &UITableView::setEditing);
    b.property("separatorColor", &UITableView::separatorColor, &UITableView::setSeparatorColor);
    b.property("sectionIndexColor", &UITableView::sectionIndexColor, &UITableView::setSectionIndexColor);
}

// Default delegate answers: a delegate that doesn't override these gets the table's rowHeight and
// the title-driven heights, the same values loadGeometry uses when there is no delegate.
double UITableViewDelegate::tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath&) {
    return tableView->rowHeight();
}
double UITableViewDelegate::tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) {
    return tableView->defaultHeaderHeightForSection(section);
}
double UITableViewDelegate::tableViewHeightForFooterInSection(UITableView* tableView, int64_t section) {
    return tableView->defaultFooterHeightForSection(section);
}

namespace {

constexpr double kGroupedInset = 10;

// NaN, infinity, zero and negatives all become 0: -5 gives 0, 44 stays 44.
double sane(double h) { return std::isfinite(h) && h > 0 ? h : 0; }

// The section index at the table's right edge: the titles stacked in the middle of
// the strip in the index colour, each on a line of its own. A touch picks the title
// under it and a drag goes on picking (the table's drag leaves the strip's touches
// alone); above or below the titles the first or last one counts.
class SectionIndexView : public UIView {
public:
    static constexpr double kTitlePitch = 16;     // one title's line
    static constexpr double kTitleFontSize = 12;  // on that line; smaller when the lines are squeezed
    static constexpr double kTrackingShade = 0.15;

    explicit SectionIndexView(UITableView* table) : table_(table) { setBackgroundColor(UIColor::clearColor()); }

    // Redraws only when the titles or the colour pointer changed, so every layout pass can call
    // it.
    void show(const std::vector<std::string>& titles, std::shared_ptr<UIColor> colour) {
        if (titles == titles_ && colour == colour_) return;
        titles_ = titles;
        colour_ = std::move(colour);
        setNeedsDisplay();
    }

    // The line of a title in the view's space; the lines are squeezed to fit a short strip.
    double pitch() const {
        // Example: 30 titles in a 300-point strip get 300 / 30 = 10 instead of 16; 5 titles keep
        // 16.
        return titles_.empty() ? 0 : std::min(kTitlePitch, bounds().size.height / double(titles_.size()));
    }
    CGRect titleRect(size_t index) const {
        // The block of lines is centred: 5 titles at pitch 16 in a 300-point strip start at (300 -
        // 80) / 2 = 110, so title 2 covers 142 to 158.
        double p = pitch(), top = (bounds().size.height - p * double(titles_.size())) / 2;
        return CGRectMake(0, top + p * double(index), bounds().size.width, p);
    }

    void drawRect(const CGRect&) override {
        if (titles_.empty() || pitch() <= 0) return;
        // The font shrinks with the pitch: at pitch 10 it is 12 * 10 / 16 = 7.5 points.
        auto font = UIFont::boldSystemFontOfSize(kTitleFontSize * pitch() / kTitlePitch);
        if (!font) return;
        (colour_ ? colour_ : UIColor::darkGrayColor())->set();
        double lineHeight = font->lineHeight();
        for (size_t i = 0; i < titles_.size(); ++i) {
            CGRect line = titleRect(i);
            // Each title is drawn in a box one font line tall, centred in its pitch line.
            line.origin.y += (line.size.height - lineHeight) / 2;
            line.size.height = lineHeight;
            drawInRectWithFontLineBreakModeAlignment(titles_[i], line, *font, UILineBreakModeClip, UITextAlignmentCenter);
        }
    }

    void touchesBegan(const UITouchSet& touches, UIEvent*) override {
        // Forgetting the last pick makes the first touch scroll even when it lands on the title
        // the previous drag ended on.
        picked_ = -1;
        setBackgroundColor(UIColor::colorWithWhiteAlpha(0, kTrackingShade));
        pick(*touches.front());
    }
    void touchesMoved(const UITouchSet& touches, UIEvent*) override { pick(*touches.front()); }
    void touchesEnded(const UITouchSet&, UIEvent*) override { setBackgroundColor(UIColor::clearColor()); }
    void touchesCancelled(const UITouchSet&, UIEvent*) override { setBackgroundColor(UIColor::clearColor()); }

private:
    void pick(UITouch& touch) {
        auto* table = table_.get();
        // The table is held weakly; once it is gone, touches do nothing.
        if (!table) return;
        table->layoutIfNeeded();  // the strip follows the scrolling this very drag may have caused
        double p = pitch();
        if (titles_.empty() || p <= 0) return;
        double top = titleRect(0).origin.y;
        // Example: with top 110 and pitch 16, y = 150 gives floor(40 / 16) = 2, and y = 50 gives
        // -4, clamped to the first title.
        auto i = std::clamp<int64_t>(int64_t(std::floor((touch.locationInView(this).y - top) / p)), 0,
                                     int64_t(titles_.size()) - 1);
        if (i == picked_) return;  // still on the same title
        picked_ = i;
        table->scrollToSectionIndexTitleAtIndex(i);
    }

    WeakRef<UITableView> table_;
    std::vector<std::string> titles_;
    std::shared_ptr<UIColor> colour_;
    int64_t picked_ = -1;
};

// Automatic is treated as fade wherever the table decides how rows come and go.
UITableViewRowAnimation effective(UITableViewRowAnimation a) {
    return a == UITableViewRowAnimationAutomatic ? UITableViewRowAnimationFade : a;
}

}  // namespace

UITableView::UITableView() : UITableView(CGRectZero, UITableViewStylePlain) {}

UITableView::UITableView(const CGRect& frame, UITableViewStyle style) : UIScrollView(frame), style_(style) {
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == UITableViewStyleGrouped ? UIColor::groupTableViewBackgroundColor()
                                                        : UIColor::whiteColor());
    separatorColor_ = UIColor::colorWithWhiteAlpha(0.88, 1);
    // Grouped tables start with the grouped spacing for section headers and footers; plain tables
    // keep the member defaults.
    if (style == UITableViewStyleGrouped) sectionHeaderHeight_ = sectionFooterHeight_ = kGroupedSectionHeight;
    WeakRef<UITableView> self(this);
    // A row's delete button is offered by a swipe from right to left, the way the row would
    // slide aside to show it.
    swipe_ = std::make_shared<UISwipeGestureRecognizer>();
    swipe_->setDirection(UISwipeGestureRecognizerDirectionLeft);
    // The action holds only a WeakRef and does nothing once it no longer resolves.
    swipe_->addAction([self](UIGestureRecognizer&) {
        if (auto* t = self.get()) t->handleSwipe();
    });
    addGestureRecognizer(swipe_);
    // Geometry is read from the data source on the first layout or query, not here.
    setNeedsLayout();
}

UITableView::~UITableView() {
    // Visible cells lose their pointer back to the table before it goes.
    for (auto& [ip, cell] : visibleCells_) cell->setTableView(nullptr);
}

void UITableView::setDataSource(WeakDelegate<UITableViewDataSource> d) {
    dataSource_ = std::move(d);
    // Marks the cached geometry stale; the next ensureLoaded rebuilds it from the new source.
    loaded_ = false;
    setNeedsLayout();
}

void UITableView::setDelegate(WeakDelegate<UITableViewDelegate> d) {
    UIScrollView::setDelegate(WeakDelegate<UIScrollViewDelegate>(d));
    tableDelegate_ = std::move(d);
    // Heights come from the delegate, so loaded geometry is rebuilt; before the first load there
    // is nothing to redo.
    if (loaded_) {
        loadGeometry();
        setNeedsLayout();
    }
}

// ---------------------------------------------------------------- geometry

double UITableView::defaultHeaderHeightForSection(int64_t section) { return defaultSectionViewHeight(section, true); }

double UITableView::defaultFooterHeightForSection(int64_t section) { return defaultSectionViewHeight(section, false); }

// Grouped style always leaves room: the title height when there is a title, else the header or
// footer height. Plain style gives the height only when there is a title or the delegate returns a
// view, else 0. The delegate's view is fetched just for that test and discarded.
double UITableView::defaultSectionViewHeight(int64_t section, bool header) {
    auto* ds = dataSource_.get();
    auto title = !ds ? std::nullopt
                     : header ? ds->tableViewTitleForHeaderInSection(this, section)
                              : ds->tableViewTitleForFooterInSection(this, section);
    bool hasTitle = title && !title->empty();
    double height = header ? sectionHeaderHeight_ : sectionFooterHeight_;
    if (style_ == UITableViewStyleGrouped) return hasTitle ? kGroupedTitleHeight : height;
    auto* dl = tableDelegate_.get();
    bool hasView = dl && (header ? dl->tableViewViewForHeaderInSection(this, section)
                                 : dl->tableViewViewForFooterInSection(this, section));
    return hasTitle || hasView ? height : 0;
}

void UITableView::loadGeometry() {
    // Holds a strong reference while data source and delegate callbacks run, so the table outlives
    // a callback that drops its last owner.
    auto keep = weak_from_this().lock();
    auto* ds = dataSource_.get();
    auto* dl = tableDelegate_.get();
    sections_.clear();
    // A negative section count counts as 0, as do negative row counts below.
    int64_t count = ds ? std::max<int64_t>(0, ds->numberOfSectionsInTableView(this)) : 0;
    // Content runs table header view, then per section header, rows and footer, then table footer
    // view. E.g. a 44-point header view and a section with a 22-point header, two 44-point rows
    // and no footer give row tops 66 and 110 and content height 154.
    double y = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
    for (int64_t s = 0; s < count; ++s) {
        Section sec;
        sec.top = y;
        sec.rows = std::max<int64_t>(0, ds->tableViewNumberOfRowsInSection(this, s));
        sec.headerTitle = ds->tableViewTitleForHeaderInSection(this, s);
        sec.footerTitle = ds->tableViewTitleForFooterInSection(this, s);
        // A delegate's answer is used (its default leads back to defaultHeaderHeightForSection);
        // without one the default is computed directly. Both pass through sane.
        sec.headerHeight = sane(dl ? dl->tableViewHeightForHeaderInSection(this, s) : defaultHeaderHeightForSection(s));
        y += sec.headerHeight;
        sec.rowTops.reserve(size_t(sec.rows));
        sec.rowHeights.reserve(size_t(sec.rows));
        for (int64_t r = 0; r < sec.rows; ++r) {
            // Row tops never decrease, which the binary searches in the hit-test and visible-row
            // queries rely on.
            double h = sane(dl ? dl->tableViewHeightForRowAtIndexPath(this, NSIndexPath(s, r)) : rowHeight_);
            sec.rowTops.push_back(y);
            sec.rowHeights.push_back(h);
            y += h;
        }
        sec.footerHeight = sane(dl ? dl->tableViewHeightForFooterInSection(this, s) : defaultFooterHeightForSection(s));
        y += sec.footerHeight;
        sections_.push_back(std::move(sec));
    }
    if (tableFooterView_) y += tableFooterView_->frame().size.height;
    contentHeight_ = y;
    // The row total may have changed, and it decides whether the index shows.
    reloadSectionIndexTitles();
    setContentSize({bounds().size.width, contentHeight_});
}

void UITableView::ensureLoaded() {
    if (loaded_) return;
    // Set before loading so a data source callback that queries the table doesn't start a nested
    // load.
    loaded_ = true;
    loadGeometry();
}

void UITableView::reloadSectionIndexTitles() {
    auto* ds = dataSource_.get();
    indexTitles_ = ds ? ds->sectionIndexTitlesForTableView(this) : std::vector<std::string>{};
    int64_t rows = 0;
    for (auto& s : sections_) rows += s.rows;
    // Small tables get no index: with a minimum of 10 and 8 rows in all, the titles are dropped.
    if (rows < sectionIndexMinimumDisplayRowCount_) indexTitles_.clear();
    setNeedsLayout();
}

bool UITableView::validIndexPath(const NSIndexPath& ip) const {
    // Checks the cached geometry, not the data source, so it reflects the last load.
    return ip.section() >= 0 && ip.section() < int64_t(sections_.size()) && ip.row() >= 0 &&
           ip.row() < sections_[size_t(ip.section())].rows;
}

int64_t UITableView::numberOfSections() {
    ensureLoaded();
    return int64_t(sections_.size());
}

int64_t UITableView::numberOfRowsInSection(int64_t section) {
    ensureLoaded();
    return section >= 0 && section < int64_t(sections_.size()) ? sections_[size_t(section)].rows : 0;
}

CGRect UITableView::rectForSection(int64_t section) {
    ensureLoaded();
    if (section < 0 || section >= int64_t(sections_.size())) return CGRectZero;
    auto& s = sections_[size_t(section)];
    return CGRectMake(0, s.top, bounds().size.width, s.bottom() - s.top);
}

CGRect UITableView::rectForHeaderInSection(int64_t section) {
    ensureLoaded();
    if (section < 0 || section >= int64_t(sections_.size())) return CGRectZero;
    auto& s = sections_[size_t(section)];
    return CGRectMake(0, s.top, bounds().size.width, s.headerHeight);
}

CGRect UITableView::rectForFooterInSection(int64_t section) {
    ensureLoaded();
    if (section < 0 || section >= int64_t(sections_.size())) return CGRectZero;
    auto& s = sections_[size_t(section)];
    return CGRectMake(0, s.footerTop(), bounds().size.width, s.footerHeight);
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& ip) {
    ensureLoaded();
    if (!validIndexPath(ip)) return CGRectZero;
    auto& s = sections_[size_t(ip.section())];
    // Grouped rows are inset 10 points on each side: in a 320-wide table a row spans x 10 to 310;
    // the width never goes below 0.
    double inset = style_ == UITableViewStyleGrouped ? kGroupedInset : 0;
    return CGRectMake(inset, s.rowTops[size_t(ip.row())], std::max<CGFloat>(0, bounds().size.width - 2 * inset),
                      s.rowHeights[size_t(ip.row())]);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint p) {
    ensureLoaded();
    if (p.x < 0 || p.x > bounds().size.width) return std::nullopt;
    for (size_t si = 0; si < sections_.size(); ++si) {
        auto& s = sections_[si];
        // Only the first section whose span holds y is checked; a point in its header or footer
        // yields no row.
        if (p.y < s.top || p.y >= s.bottom()) continue;
        // upper_bound finds the first row starting below y; the row before it is the candidate.
        // With tops 66 and 110 and height 44, y = 120 gives row 1 and y = 50 gives none.
        auto it = std::upper_bound(s.rowTops.begin(), s.rowTops.end(), p.y);
        if (it == s.rowTops.begin()) return std::nullopt;
        size_t r = size_t(it - s.rowTops.begin()) - 1;
        if (p.y < s.rowTops[r] + s.rowHeights[r]) return NSIndexPath(int64_t(si), int64_t(r));
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<NSIndexPath> UITableView::indexPathsForRowsInRect(const CGRect& rect) {
    ensureLoaded();
    std::vector<NSIndexPath> out;
    double top = CGRectGetMinY(rect), bottom = CGRectGetMaxY(rect);
    for (size_t si = 0; si < sections_.size(); ++si) {
        auto& s = sections_[si];
        if (s.bottom() <= top || s.top >= bottom) continue;
        // Starts at the last row whose top is at or above the rect's top, since that row may reach
        // into the rect.
        auto first = std::upper_bound(s.rowTops.begin(), s.rowTops.end(), top);
        size_t r = first == s.rowTops.begin() ? 0 : size_t(first - s.rowTops.begin()) - 1;
        for (; r < s.rowTops.size() && s.rowTops[r] < bottom; ++r) {
            double end = s.rowTops[r] + s.rowHeights[r];
            // A row counts when it ends below the rect's top; a zero-height row counts when it
            // begins inside. E.g. rect 100 to 200 over 44-point rows at 66, 110, 154 and 198 gives
            // all four; a row at 242 stops the loop.
            if (end > top || (s.rowHeights[r] == 0 && s.rowTops[r] >= top))
                out.emplace_back(int64_t(si), int64_t(r));
        }
    }
    return out;
}

// ---------------------------------------------------------------- cells

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    // Per identifier, last in, first out; with none pooled, null tells the data source to make a
    // cell.
    auto it = reusePool_.find(identifier);
    if (it == reusePool_.end() || it->second.empty()) return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// Resets what the cell's last row left on it, such as alpha 0 after a fade-out.
void UITableView::enqueueCell(const std::shared_ptr<UITableViewCell>& cell) {
    cell->removeFromSuperview();
    cell->setHighlighted(false);
    cell->setAlpha(1);
    // Only cells with a reuse identifier are pooled; others are detached from the table and not
    // kept.
    if (!cell->reuseIdentifier().empty()) reusePool_[cell->reuseIdentifier()].push_back(cell);
    else cell->setTableView(nullptr);
}

void UITableView::configureCellEditing(UITableViewCell& cell, const NSIndexPath& ip) {
    auto* ds = dataSource_.get();
    auto* dl = tableDelegate_.get();
    bool canEdit = ds && ds->tableViewCanEditRowAtIndexPath(this, ip);
    // A row the data source can't edit gets no editing style; an editable row gets the delegate's
    // style, or delete without one.
    auto style = !canEdit ? UITableViewCellEditingStyleNone
                          : (dl ? dl->tableViewEditingStyleForRowAtIndexPath(this, ip) : UITableViewCellEditingStyleDelete);
    // A cell already editing with another style first leaves editing without animation, so the
    // last line brings it back with the new style.
    if (cell.isEditing() && cell.editingStyleInternal() != style) cell.setEditingAnimated(false, false);
    cell.setEditingStyleInternal(style);
    cell.setShouldIndentWhileEditing(dl ? dl->tableViewShouldIndentWhileEditingRowAtIndexPath(this, ip) : true);
    cell.setIndentationLevel(dl ? dl->tableViewIndentationLevelForRowAtIndexPath(this, ip) : 0);
    cell.setEditingAnimated(editing_, false);
}

std::shared_ptr<UITableViewCell> UITableView::makeCell(const NSIndexPath& ip) {
    auto* ds = dataSource_.get();
    if (!ds) return nullptr;
    auto cell = ds->tableViewCellForRowAtIndexPath(this, ip);
    if (!cell) {
        // The row is left without a cell; layoutCells skips it.
        std::fprintf(stderr, "UITableView: the data source gave no cell for row %s\n", ip.description().c_str());
        return nullptr;
    }
    cell->setTableView(this);
    // A new or reused cell shows selection from the table's own selected path.
    cell->setSelected(selected_ && *selected_ == ip);
    configureCellEditing(*cell, ip);
    // Cells lie above the background and below section headers and the index.
    size_t index = backgroundView_ && backgroundView_->superviewPointer() == this ? 1 : 0;
    insertSubviewAtIndex(cell, index);
    return cell;
}

bool UITableView::holdsFirstResponder(const UITableViewCell& cell) const {
    auto win = window();
    // True when the window's first responder is a view within this cell.
    auto responder = win ? std::dynamic_pointer_cast<UIView>(win->firstResponder()) : nullptr;
    return responder && responder->isDescendantOfView(&cell);
}

void UITableView::layoutCells() {
    CGRect visible = bounds();
    auto wanted = indexPathsForRowsInRect(visible);
    // The set serves membership tests while the vector keeps creation in top-to-bottom order.
    std::set<NSIndexPath> want(wanted.begin(), wanted.end());
    // Cells are recycled before new ones are requested, so the data source can dequeue a cell that
    // scrolled away in this same pass.
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        if (want.count(it->first)) {
            ++it;
            continue;
        }
        // A cell holding the text input being edited stays while it edits (the table
        // may be scrolling it back into sight for the keyboard).
        if (holdsFirstResponder(*it->second)) {
            ++it;
            continue;
        }
        // A row showing the swipe delete button loses it when its cell leaves.
        if (swipeDelete_ && *swipeDelete_ == it->first) endSwipeDelete();
        auto cell = it->second;
        it = visibleCells_.erase(it);
        enqueueCell(cell);
    }
    for (auto& ip : wanted) {
        auto found = visibleCells_.find(ip);
        if (found != visibleCells_.end()) {
            // Staying cells are reframed, since heights or insets may have changed.
            found->second->setFrame(rectForRowAtIndexPath(ip));
            continue;
        }
        auto cell = makeCell(ip);
        if (!cell) continue;
        visibleCells_[ip] = cell;
        cell->setFrame(rectForRowAtIndexPath(ip));
        // Lays the cell out at its final frame before the delegate's willDisplay sees it.
        cell->layoutIfNeeded();
        // Rows an update just inserted or reloaded with an animation fade in from alpha 0.
        if (auto a = arriving_.find(ip); a != arriving_.end() && a->second != UITableViewRowAnimationNone) {
            cell->setAlpha(0);
            UIView::animateWithDurationAnimations(kUpdateAnimationDuration, [cell] { cell->setAlpha(1); });
        }
        if (auto* dl = tableDelegate_.get()) dl->tableViewWillDisplayCellForRowAtIndexPath(this, cell.get(), ip);
    }
}

std::shared_ptr<UIView> UITableView::makeSectionView(int64_t section, bool header) {
    auto* dl = tableDelegate_.get();
    auto view = dl ? (header ? dl->tableViewViewForHeaderInSection(this, section)
                             : dl->tableViewViewForFooterInSection(this, section))
                   : nullptr;
    if (view) return view;
    // Only called with an index inside sections_.
    auto& s = sections_[size_t(section)];
    auto& title = header ? s.headerTitle : s.footerTitle;
    if (!title || title->empty()) return nullptr;
    // A title gets a plain bar (plain style) or a text above or below the group.
    auto container = std::make_shared<UIView>(CGRectMake(0, 0, bounds().size.width, 22));
    auto label = std::make_shared<UILabel>(CGRectMake(10, 0, std::max<CGFloat>(0, bounds().size.width - 20), 22));
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    label->setText(*title);
    label->setBackgroundColor(UIColor::clearColor());
    if (style_ == UITableViewStylePlain) {
        container->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.6, 0.65, 0.7, 0.9));
        label->setFont(UIFont::boldSystemFontOfSize(18));
        label->setTextColor(UIColor::whiteColor());
    } else {
        container->setBackgroundColor(UIColor::clearColor());
        label->setFont(UIFont::boldSystemFontOfSize(header ? 17 : 15));
        label->setTextColor(UIColor::colorWithRedGreenBlueAlpha(0.3, 0.34, 0.42, 1));
        if (!header) label->setTextAlignment(UITextAlignmentCenter);
    }
    container->addSubview(label);
    return container;
}

void UITableView::layoutSectionViews(const CGRect& visible) {
    // Sticky headers stop at the top edge below the content inset, not at the bounds' top.
    double top = visible.origin.y + contentInset().top;
    for (int pass = 0; pass < 2; ++pass) {
        bool header = pass == 0;
        auto& views = header ? headerViews_ : footerViews_;
        for (int64_t si = 0; si < int64_t(sections_.size()); ++si) {
            auto& s = sections_[size_t(si)];
            double h = header ? s.headerHeight : s.footerHeight;
            double y = header ? s.top : s.footerTop();
            // Example: a section from 100 to 500 with a 22-point header, seen from y 300, puts the
            // header at max(100, min(300, 478)) = 300; from y 490 it sits at 478, pushed up by the
            // section's end. Footers and grouped headers stay put.
            if (header && style_ == UITableViewStylePlain)
                y = std::max(y, std::min(top, s.bottom() - h));  // stays at the top while its rows pass
            CGRect r = CGRectMake(0, y, visible.size.width, h);
            // A view is kept only while it overlaps the visible rect; one scrolled out is removed
            // and rebuilt when it returns.
            bool shown = h > 0 && y < CGRectGetMaxY(visible) && y + h > visible.origin.y;
            auto it = views.find(si);
            if (!shown) {
                if (it != views.end()) {
                    if (it->second->superviewPointer() == this) it->second->removeFromSuperview();
                    views.erase(it);
                }
                continue;
            }
            if (it == views.end()) {
                auto v = makeSectionView(si, header);
                // No delegate view and no title: nothing shows, even when the height is above 0.
                if (!v) continue;
                it = views.emplace(si, v).first;
            }
            it->second->setFrame(r);
            // Above the cells and below the index; re-adding would ask for layout again.
            if (it->second->superviewPointer() != this) {
                if (indexView_ && indexView_->superviewPointer() == this) insertSubviewBelowSubview(it->second, indexView_);
                else addSubview(it->second);
            }
        }
    }
}

void UITableView::removeSectionViews() {
    // The next layout rebuilds every header and footer view from current data.
    for (auto* views : {&headerViews_, &footerViews_}) {
        for (auto& [s, v] : *views)
            if (v->superviewPointer() == this) v->removeFromSuperview();
        views->clear();
    }
}

void UITableView::layoutIndex() {
    // With no titles the strip leaves the table but the view is kept for reuse.
    if (indexTitles_.empty()) {
        if (indexView_) indexView_->removeFromSuperview();
        return;
    }
    if (!indexView_) indexView_ = std::make_shared<SectionIndexView>(this);
    static_cast<SectionIndexView&>(*indexView_).show(indexTitles_, sectionIndexColor_);
    CGRect b = bounds();
    UIEdgeInsets in = contentInset();
    // Bounds include the scroll offset, so the strip stays fixed on screen at the right edge,
    // between the top and bottom insets.
    indexView_->setFrame(CGRectMake(b.size.width - kIndexWidth, b.origin.y + in.top, kIndexWidth,
                                    std::max<CGFloat>(0, b.size.height - in.top - in.bottom)));
    if (indexView_->superviewPointer() != this) addSubview(indexView_);
}

std::shared_ptr<UIView> UITableView::sectionIndexView() {
    // Lays out first so the answer reflects the current titles; null when the index isn't shown.
    layoutIfNeeded();
    return indexView_ && indexView_->superviewPointer() == this ? indexView_ : nullptr;
}

void UITableView::setSectionIndexColor(std::shared_ptr<UIColor> c) {
    sectionIndexColor_ = std::move(c);
    if (indexView_) static_cast<SectionIndexView&>(*indexView_).show(indexTitles_, sectionIndexColor_);
}

CGRect UITableView::rectForSectionIndexTitleAtIndex(int64_t index) {
    auto view = sectionIndexView();
    if (!view || index < 0 || index >= int64_t(indexTitles_.size())) return CGRectZero;
    // Converted from the strip's space into the table's content coordinates.
    return view->convertRectToView(static_cast<SectionIndexView&>(*view).titleRect(size_t(index)), this);
}

bool UITableView::touchesShouldCancelInContentView(UIView* view) {
    // A drag on the index runs through its titles instead of scrolling.
    return !(view && indexView_ && view == indexView_.get()) && UIScrollView::touchesShouldCancelInContentView(view);
}

void UITableView::scrollToSectionIndexTitleAtIndex(int64_t index) {
    auto* ds = dataSource_.get();
    if (!ds || index < 0 || index >= int64_t(indexTitles_.size())) return;
    // The data source maps the title to a section; an out-of-range answer is ignored.
    int64_t section = ds->tableViewSectionForSectionIndexTitleAtIndex(this, indexTitles_[size_t(index)], index);
    if (section < 0 || section >= int64_t(sections_.size())) return;
    CGPoint o = contentOffset();
    // Jumps without animation so the section's top meets the inset top edge, clamped so the last
    // sections don't overscroll.
    o.y = std::clamp<CGFloat>(sections_[size_t(section)].top - contentInset().top, minimumContentOffset().y,
                              maximumContentOffset().y);
    setContentOffset(o);
}

void UITableView::layoutSubviews() {
    // A nested request for layout while this pass runs returns at once instead of re-entering it.
    if (inLayout_) return;
    inLayout_ = true;
    auto keep = weak_from_this().lock();
    ensureLoaded();
    CGRect b = bounds();
    // The background fills the bounds, so it follows the offset and stays put on screen.
    if (backgroundView_) backgroundView_->setFrame(b);
    if (tableHeaderView_) {
        CGRect f = tableHeaderView_->frame();
        tableHeaderView_->setFrame(CGRectMake(0, 0, b.size.width, f.size.height));
    }
    if (tableFooterView_) {
        // The table footer sits at the end of the last section, or under the table header when
        // there are none.
        double y = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().size.height : 0)
                                     : sections_.back().bottom();
        CGRect f = tableFooterView_->frame();
        tableFooterView_->setFrame(CGRectMake(0, y, b.size.width, f.size.height));
    }
    if (contentSize().width != b.size.width) setContentSize({b.size.width, contentHeight_});
    // This order sets stacking: cells, then section views above them, then the index on top.
    layoutCells();
    layoutSectionViews(b);
    layoutIndex();
    inLayout_ = false;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& ip) {
    // Lays out first so pending changes apply; rows off screen have no cell and give null.
    layoutIfNeeded();
    auto it = visibleCells_.find(ip);
    return it == visibleCells_.end() ? nullptr : it->second;
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell* cell) {
    // Searches only visible cells, without layout; pooled or leaving cells have no path.
    for (auto& [ip, c] : visibleCells_)
        if (c.get() == cell) return ip;
    return std::nullopt;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<UITableViewCell>> out;
    for (auto& [ip, c] : visibleCells_) out.push_back(c);
    return out;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<NSIndexPath> out;
    for (auto& [ip, c] : visibleCells_) out.push_back(ip);
    return out;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(int64_t section) {
    layoutIfNeeded();
    auto it = headerViews_.find(section);
    return it == headerViews_.end() ? nullptr : it->second;
}

std::shared_ptr<UIView> UITableView::footerViewForSection(int64_t section) {
    layoutIfNeeded();
    auto it = footerViews_.find(section);
    return it == footerViews_.end() ? nullptr : it->second;
}

void UITableView::reloadData() {
    auto keep = weak_from_this().lock();
    // Set so a later ensureLoaded doesn't load again.
    loaded_ = true;
    // Swipe, press and selection are dropped, as the rows they name may be gone.
    endSwipeDelete();
    pressed_.reset();
    selected_.reset();
    // The map is cleared after the move because a moved-from map's contents are unspecified.
    auto cells = std::move(visibleCells_);
    visibleCells_.clear();
    for (auto& [ip, cell] : cells) enqueueCell(cell);
    removeSectionViews();
    loadGeometry();
    setNeedsLayout();
}

// ---------------------------------------------------------------- look

void UITableView::setRowHeight(double h) {
    // Non-finite or negative heights are ignored; 0 is accepted.
    if (!std::isfinite(h) || h < 0) return;
    rowHeight_ = h;
    if (loaded_) loadGeometry();
    setNeedsLayout();
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view) { replaceTableEndView(tableHeaderView_, std::move(view)); }

void UITableView::setTableFooterView(std::shared_ptr<UIView> view) { replaceTableEndView(tableFooterView_, std::move(view)); }

// The old view leaves and the new one is added; geometry is rebuilt since a header shifts every
// section and a footer adds to the content height.
void UITableView::replaceTableEndView(std::shared_ptr<UIView>& slot, std::shared_ptr<UIView> view) {
    if (slot) slot->removeFromSuperview();
    slot = std::move(view);
    if (slot) addSubview(slot);
    if (loaded_) loadGeometry();
    setNeedsLayout();
}

void UITableView::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 keeps the background behind everything; makeCell inserts cells at 1 to stay above
    // it.
    if (backgroundView_) insertSubviewAtIndex(backgroundView_, 0);
    setNeedsLayout();
}

// ---------------------------------------------------------------- scrolling

void UITableView::scrollToRowAtIndexPathAtScrollPositionAnimated(const NSIndexPath& ip, UITableViewScrollPosition pos,
                                                                 bool animated) {
    ensureLoaded();
    if (!validIndexPath(ip)) return;
    CGRect r = rectForRowAtIndexPath(ip);
    CGRect b = bounds();
    UIEdgeInsets in = contentInset();
    double visibleHeight = b.size.height - in.top - in.bottom;
    double y = b.origin.y;
    switch (pos) {
        case UITableViewScrollPositionTop: y = r.origin.y - in.top; break;
        // Example: a row at 440 with height 44, bounds height 480 and no insets gives 462 - 240 =
        // 222.
        case UITableViewScrollPositionMiddle: y = CGRectGetMidY(r) - visibleHeight / 2 - in.top; break;
        case UITableViewScrollPositionBottom: y = CGRectGetMaxY(r) - visibleHeight - in.top; break;
        // Scrolls only as far as needed: up when the row starts above the visible area, down when
        // it ends below, not at all when it fits.
        case UITableViewScrollPositionNone:
            if (r.origin.y < b.origin.y + in.top) y = r.origin.y - in.top;
            else if (CGRectGetMaxY(r) > b.origin.y + in.top + visibleHeight) y = CGRectGetMaxY(r) - visibleHeight - in.top;
            break;
    }
    y = std::clamp<CGFloat>(y, minimumContentOffset().y, maximumContentOffset().y);
    // An unchanged offset issues no scroll.
    if (y != b.origin.y) setContentOffsetAnimated({b.origin.x, y}, animated);
}

void UITableView::scrollToNearestSelectedRowAtScrollPositionAnimated(UITableViewScrollPosition pos, bool animated) {
    if (selected_) scrollToRowAtIndexPathAtScrollPositionAnimated(*selected_, pos, animated);
}

// ---------------------------------------------------------------- selection

void UITableView::selectRowAtIndexPathAnimatedScrollPosition(const NSIndexPath& ip, bool animated,
                                                             UITableViewScrollPosition pos) {
    ensureLoaded();
    if (!validIndexPath(ip)) return;
    // Programmatic selection sends no delegate calls; the old selection's cell, if on screen, is
    // deselected.
    if (selected_ && *selected_ != ip)
        if (auto it = visibleCells_.find(*selected_); it != visibleCells_.end()) it->second->setSelectedAnimated(false, animated);
    selected_ = ip;
    if (auto it = visibleCells_.find(ip); it != visibleCells_.end()) it->second->setSelectedAnimated(true, animated);
    if (pos != UITableViewScrollPositionNone) scrollToRowAtIndexPathAtScrollPositionAnimated(ip, pos, animated);
}

void UITableView::deselectRowAtIndexPathAnimated(const NSIndexPath& ip, bool animated) {
    // Only the current selection can be deselected; other paths are ignored.
    if (!selected_ || *selected_ != ip) return;
    selected_.reset();
    if (auto it = visibleCells_.find(ip); it != visibleCells_.end()) it->second->setSelectedAnimated(false, animated);
}

void UITableView::selectRowByUser(const NSIndexPath& ip) {
    auto keep = weak_from_this().lock();
    auto* dl = tableDelegate_.get();
    // The delegate may redirect the selection or veto it by returning none; a redirected path must
    // also be valid.
    std::optional<NSIndexPath> target = dl ? dl->tableViewWillSelectRowAtIndexPath(this, ip) : ip;
    if (!target || !validIndexPath(*target)) return;
    if (selected_ && *selected_ != *target) {
        NSIndexPath old = *selected_;
        // If the delegate vetoes leaving the old row, no deselect or didDeselect happens for it,
        // while the new row still becomes the selection.
        std::optional<NSIndexPath> leaving = dl ? dl->tableViewWillDeselectRowAtIndexPath(this, old) : old;
        if (leaving) {
            deselectRowAtIndexPathAnimated(old, false);
            // The delegate is looked up again after each callback, since a callback may have
            // replaced or dropped it.
            if (auto* d = tableDelegate_.get()) d->tableViewDidDeselectRowAtIndexPath(this, *leaving);
        }
    }
    selected_ = *target;
    // Selecting the row already selected skips deselection and sends didSelect again.
    if (auto it = visibleCells_.find(*target); it != visibleCells_.end()) it->second->setSelected(true);
    if (auto* d = tableDelegate_.get()) d->tableViewDidSelectRowAtIndexPath(this, *target);
}

void UITableView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    auto keep = weak_from_this().lock();
    // A touch while a delete button shows only dismisses it.
    if (swipeDelete_) {
        endSwipeDelete();
        return;
    }
    // Which flag applies depends on whether the table is editing.
    if (!(editing_ ? allowsSelectionDuringEditing_ : allowsSelection_)) return;
    auto ip = indexPathForRowAtPoint(touches.front()->locationInView(this));
    if (!ip) return;
    auto* dl = tableDelegate_.get();
    if (dl && !dl->tableViewShouldHighlightRowAtIndexPath(this, *ip)) return;
    // The row stays pressed until the touch ends, strays or is cancelled; a missing cell doesn't
    // stop tracking.
    pressed_ = ip;
    if (auto cell = cellForRowAtIndexPath(*ip)) cell->setHighlighted(true);
    if (auto* d = tableDelegate_.get()) d->tableViewDidHighlightRowAtIndexPath(this, *ip);
}

void UITableView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (!pressed_ || touches.empty()) return;
    // A finger that travels further than a tap may is a drag or a swipe (whichever way, fast or
    // slow), never a tap: the row lets go. Where the touch began is kept by the table's swipe
    // recognizer, which is given every touch of the table before the table is.
    const CGPoint now = touches.front()->locationInView(this), start = swipe_->locationInView(this);
    // Leaving the tap radius from where the touch began, or leaving the pressed row's rect,
    // releases the row without selecting.
    if (std::hypot(now.x - start.x, now.y - start.y) > UITapGestureRecognizer::kAllowableMovement ||
        !CGRectContainsPoint(rectForRowAtIndexPath(*pressed_), now))
        touchesCancelled(touches, event);
}

void UITableView::touchesEnded(const UITouchSet&, UIEvent*) {
    if (!pressed_) return;
    auto keep = weak_from_this().lock();
    // Unhighlighting comes first; selection follows only if the path is still valid after that
    // callback.
    NSIndexPath ip = releasePressedRow();
    if (validIndexPath(ip)) selectRowByUser(ip);
}

void UITableView::touchesCancelled(const UITouchSet&, UIEvent*) {
    if (pressed_) releasePressedRow();
}

NSIndexPath UITableView::releasePressedRow() {
    // Only called with pressed_ set; cleared before the callbacks so they see no pressed row.
    NSIndexPath ip = *pressed_;
    pressed_.reset();
    if (auto it = visibleCells_.find(ip); it != visibleCells_.end()) it->second->setHighlighted(false);
    if (auto* d = tableDelegate_.get()) d->tableViewDidUnhighlightRowAtIndexPath(this, ip);
    return ip;
}

// ---------------------------------------------------------------- editing

void UITableView::setEditingAnimated(bool editing, bool animated) {
    if (editing == editing_) return;
    endSwipeDelete();
    editing_ = editing;
    // Visible cells are reconfigured; other rows get the state when makeCell configures them.
    for (auto& [ip, cell] : visibleCells_) {
        configureCellEditing(*cell, ip);
        cell->setEditingAnimated(editing_, animated);
    }
    setNeedsLayout();
}

void UITableView::handleSwipe() {
    // Acts only when the swipe has ended and the table isn't editing.
    if (editing_ || swipe_->state() != UIGestureRecognizerStateEnded) return;
    auto keep = weak_from_this().lock();
    auto ip = indexPathForRowAtPoint(swipe_->locationInView(this));
    auto* ds = dataSource_.get();
    // The row under the swipe must be editable and have the delete style; rows with insert or no
    // style ignore swipes.
    if (!ip || !ds || !ds->tableViewCanEditRowAtIndexPath(this, *ip)) return;
    auto* dl = tableDelegate_.get();
    auto style = dl ? dl->tableViewEditingStyleForRowAtIndexPath(this, *ip) : UITableViewCellEditingStyleDelete;
    if (style != UITableViewCellEditingStyleDelete) return;
    // One row shows the button at a time; the previous one ends first.
    endSwipeDelete();
    auto cell = cellForRowAtIndexPath(*ip);
    // A row without a cell gets no button and no swipe state.
    if (!cell) return;
    swipeDelete_ = ip;
    if (auto* d = tableDelegate_.get()) d->tableViewWillBeginEditingRowAtIndexPath(this, *ip);
    cell->setShowingDeleteConfirmationInternal(true, deleteConfirmationTitle(*ip));
}

std::string UITableView::deleteConfirmationTitle(const NSIndexPath& ip) {
    auto* dl = tableDelegate_.get();
    return dl ? dl->tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(this, ip) : "删除";
}

void UITableView::endSwipeDelete() {
    if (!swipeDelete_) return;
    NSIndexPath ip = *swipeDelete_;
    // Cleared before the callbacks so a re-entrant call returns early; the delegate hears about
    // the end even when the cell is off screen.
    swipeDelete_.reset();
    if (auto it = visibleCells_.find(ip); it != visibleCells_.end())
        it->second->setShowingDeleteConfirmationInternal(false, "");
    if (auto* d = tableDelegate_.get()) d->tableViewDidEndEditingRowAtIndexPath(this, ip);
}

void UITableView::accessoryButtonTappedInCell(UITableViewCell* cell) {
    auto ip = indexPathForCell(cell);
    if (!ip) return;
    if (auto* d = tableDelegate_.get()) d->tableViewAccessoryButtonTappedForRowWithIndexPath(this, *ip);
}

void UITableView::editingControlTappedInCell(UITableViewCell* cell) {
    auto ip = indexPathForCell(cell);
    auto* ds = dataSource_.get();
    if (!ip || !ds) return;
    auto keep = weak_from_this().lock();
    // Insert-style controls commit at once; any other style toggles the cell's delete button,
    // which deleteConfirmedInCell then acts on.
    if (cell->editingStyleInternal() == UITableViewCellEditingStyleInsert) {
        ds->tableViewCommitEditingStyleForRowAtIndexPath(this, UITableViewCellEditingStyleInsert, *ip);
        return;
    }
    cell->setShowingDeleteConfirmationInternal(!cell->showingDeleteConfirmation(), deleteConfirmationTitle(*ip));
}

void UITableView::deleteConfirmedInCell(UITableViewCell* cell) {
    auto ip = indexPathForCell(cell);
    auto* ds = dataSource_.get();
    if (!ip || !ds) return;
    auto keep = weak_from_this().lock();
    // Keeps the cell alive through the commit, since the commit may delete the row and an update
    // recycles its cell.
    auto keepCell = std::static_pointer_cast<UITableViewCell>(cell->shared_from_this());
    bool wasSwipe = swipeDelete_ && *swipeDelete_ == *ip;
    // Cleared before the commit so the update's endSwipeDelete skips it; didEndEditing is then
    // sent once, after the commit.
    if (wasSwipe) swipeDelete_.reset();
    cell->setShowingDeleteConfirmationInternal(false, "");
    ds->tableViewCommitEditingStyleForRowAtIndexPath(this, UITableViewCellEditingStyleDelete, *ip);
    if (wasSwipe)
        if (auto* d = tableDelegate_.get()) d->tableViewDidEndEditingRowAtIndexPath(this, *ip);
}

// ---------------------------------------------------------------- updates

void UITableView::beginUpdates() { ++updateDepth_; }

// Unmatched calls are ignored; only the outermost end applies the collected updates as one batch.
void UITableView::endUpdates() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0) return;
    auto updates = std::move(pendingUpdates_);
    pendingUpdates_.clear();
    applyUpdates(std::move(updates));
}

void UITableView::addUpdate(Update u) {
    // Inside a block updates wait; outside one each applies at once as a batch of one.
    if (updateDepth_ > 0) {
        pendingUpdates_.push_back(std::move(u));
        return;
    }
    applyUpdates({std::move(u)});
}

void UITableView::insertRowsAtIndexPathsWithRowAnimation(const std::vector<NSIndexPath>& paths,
                                                         UITableViewRowAnimation a) {
    addUpdate({Update::InsertRows, paths, {}, {}, {}, a});
}
void UITableView::deleteRowsAtIndexPathsWithRowAnimation(const std::vector<NSIndexPath>& paths,
                                                         UITableViewRowAnimation a) {
    addUpdate({Update::DeleteRows, paths, {}, {}, {}, a});
}
void UITableView::reloadRowsAtIndexPathsWithRowAnimation(const std::vector<NSIndexPath>& paths,
                                                         UITableViewRowAnimation a) {
    addUpdate({Update::ReloadRows, paths, {}, {}, {}, a});
}
void UITableView::moveRowAtIndexPathToIndexPath(const NSIndexPath& from, const NSIndexPath& to) {
    // A moved cell slides to its new frame with the others.
    addUpdate({Update::MoveRow, {}, {}, from, to, UITableViewRowAnimationNone});
}
void UITableView::insertSectionsWithRowAnimation(const std::vector<int64_t>& sections, UITableViewRowAnimation a) {
    addUpdate({Update::InsertSections, {}, sections, {}, {}, a});
}
void UITableView::deleteSectionsWithRowAnimation(const std::vector<int64_t>& sections, UITableViewRowAnimation a) {
    addUpdate({Update::DeleteSections, {}, sections, {}, {}, a});
}
void UITableView::reloadSectionsWithRowAnimation(const std::vector<int64_t>& sections, UITableViewRowAnimation a) {
    addUpdate({Update::ReloadSections, {}, sections, {}, {}, a});
}

void UITableView::animateOut(const std::shared_ptr<UITableViewCell>& cell, UITableViewRowAnimation animation) {
    // Every animation fades to 0; Left and Right also slide the cell by its width.
    animation = effective(animation);
    if (animation == UITableViewRowAnimationNone || !UIView::areAnimationsEnabled()) {
        enqueueCell(cell);
        return;
    }
    // The list keeps the cell alive while it animates, as it is already out of visibleCells_.
    leavingCells_.push_back(cell);
    CGRect f = cell->frame();
    WeakRef<UITableView> self(this);
    UIView::animateWithDurationAnimationsCompletion(
        kUpdateAnimationDuration,
        [cell, f, animation] {
            cell->setAlpha(0);
            if (animation == UITableViewRowAnimationLeft) cell->setFrame(CGRectOffset(f, -f.size.width, 0));
            if (animation == UITableViewRowAnimationRight) cell->setFrame(CGRectOffset(f, f.size.width, 0));
        },
        [self, cell](bool) {
            auto* table = self.get();
            if (!table) return;
            auto& v = table->leavingCells_;
            v.erase(std::remove(v.begin(), v.end(), cell), v.end());
            table->enqueueCell(cell);
        });
}

void UITableView::applyUpdates(std::vector<Update> updates) {
    auto keep = weak_from_this().lock();
    // Before the first load there are no old rows to animate, so the current data is just loaded.
    if (!loaded_ || updates.empty()) {
        if (!loaded_) ensureLoaded();
        setNeedsLayout();
        return;
    }
    endSwipeDelete();
    pressed_.reset();
    auto* ds = dataSource_.get();
    int64_t oldSections = int64_t(sections_.size());
    std::set<int64_t> deletedSections, insertedSections, reloadedSections;
    std::set<NSIndexPath> deletedRows, insertedRows, reloadedRows;
    std::map<NSIndexPath, NSIndexPath> moves;  // old -> new
    std::map<NSIndexPath, UITableViewRowAnimation> leaveAnimation;
    // New paths and how their cells come in; layoutCells reads this when creating cells.
    arriving_.clear();
    // A path named twice counts once; the last animation given for it wins.
    for (auto& u : updates) {
        switch (u.kind) {
            case Update::InsertRows:
                for (auto& p : u.paths) insertedRows.insert(p), arriving_[p] = effective(u.animation);
                break;
            case Update::DeleteRows:
                for (auto& p : u.paths) deletedRows.insert(p), leaveAnimation[p] = u.animation;
                break;
            case Update::ReloadRows:
                for (auto& p : u.paths) reloadedRows.insert(p), leaveAnimation[p] = u.animation;
                break;
            case Update::MoveRow: moves[u.from] = u.to; break;
            case Update::InsertSections:
                for (auto s : u.sections) insertedSections.insert(s);
                break;
            case Update::DeleteSections:
                for (auto s : u.sections) deletedSections.insert(s);
                break;
            case Update::ReloadSections:
                for (auto s : u.sections) reloadedSections.insert(s);
                break;
        }
    }
    std::string problem;
    int64_t newSections = ds ? std::max<int64_t>(0, ds->numberOfSectionsInTableView(this)) : 0;
    // Deleted sections are checked against the old count, inserted ones against the new.
    for (auto s : deletedSections)
        if (s < 0 || s >= oldSections) problem = "a deleted section does not exist";
    for (auto s : insertedSections)
        if (s < 0 || s >= newSections) problem = "an inserted section does not exist";
    // Example: 3 old sections, deleting {1} and inserting {0, 3} requires 4 new sections.
    if (problem.empty() && newSections != oldSections - int64_t(deletedSections.size()) + int64_t(insertedSections.size()))
        problem = "the number of sections does not match the updates";

    // Old section -> new section, in order, for the sections that stay.
    std::vector<int64_t> sectionMap(size_t(std::max<int64_t>(0, oldSections)), -1);
    if (problem.empty()) {
        // Survivors take new indices in order, skipping inserted ones: 3 sections with {1} deleted
        // and {0} inserted map 0 to 1 and 2 to 2, and 1 to -1.
        int64_t t = 0;
        for (int64_t s = 0; s < oldSections; ++s) {
            if (deletedSections.count(s)) continue;
            while (insertedSections.count(t)) ++t;
            sectionMap[size_t(s)] = t++;
        }
    }
    std::map<NSIndexPath, NSIndexPath> rowMap;  // surviving old rows -> new
    std::set<NSIndexPath> movedTo;
    // Move targets leave the pool of free new slots in whichever section they land.
    for (auto& [from, to] : moves) movedTo.insert(to);
    for (int64_t s = 0; problem.empty() && s < oldSections; ++s) {
        int64_t t = sectionMap[size_t(s)];
        if (t < 0) continue;
        int64_t newRows = std::max<int64_t>(0, ds->tableViewNumberOfRowsInSection(this, t));
        // A reloaded section gets no row mapping: all old rows fade out and all new rows fade in.
        if (reloadedSections.count(s)) {
            for (int64_t r = 0; r < sections_[size_t(s)].rows; ++r) leaveAnimation[NSIndexPath(s, r)] = UITableViewRowAnimationFade;
            for (int64_t r = 0; r < newRows; ++r) arriving_[NSIndexPath(t, r)] = UITableViewRowAnimationFade;
            continue;
        }
        // Old rows not deleted or moved pair in order with new rows not inserted or moved in.
        // Example: 5 old rows, row 1 deleted, new row 0 inserted: survivors 0, 2, 3, 4 fill slots
        // 1, 2, 3, 4.
        std::vector<int64_t> survivors;
        for (int64_t r = 0; r < sections_[size_t(s)].rows; ++r) {
            NSIndexPath ip(s, r);
            if (!deletedRows.count(ip) && !moves.count(ip)) survivors.push_back(r);
        }
        std::vector<int64_t> slots;
        for (int64_t r = 0; r < newRows; ++r) {
            NSIndexPath ip(t, r);
            if (!insertedRows.count(ip) && !movedTo.count(ip)) slots.push_back(r);
        }
        if (slots.size() != survivors.size()) {
            problem = "the number of rows in section " + std::to_string(t) + " does not match the updates";
            break;
        }
        for (size_t i = 0; i < survivors.size(); ++i) {
            NSIndexPath from(s, survivors[i]), to(t, slots[i]);
            // A reloaded row keeps its slot but gets a new cell arriving with its reload
            // animation; its old cell, unmapped, leaves.
            if (reloadedRows.count(from)) arriving_[to] = effective(leaveAnimation[from]);
            else rowMap[from] = to;
        }
    }
    for (auto& [from, to] : moves)
        if (problem.empty()) {
            // A move out of a missing or deleted section is rejected.
            if (from.section() < 0 || from.section() >= oldSections || sectionMap[size_t(from.section())] < 0)
                problem = "a moved row's section does not exist";
            else rowMap[from] = to;
        }
    if (!problem.empty()) {
        // Any mismatch falls back to a full reload without animation.
        std::fprintf(stderr, "UITableView: invalid update (%s); reloading all data\n", problem.c_str());
        arriving_.clear();
        reloadData();
        return;
    }
    // Every row of an inserted section fades in.
    for (auto s : insertedSections) {
        int64_t rows = std::max<int64_t>(0, ds->tableViewNumberOfRowsInSection(this, s));
        for (int64_t r = 0; r < rows; ++r) arriving_[NSIndexPath(s, r)] = UITableViewRowAnimationFade;
    }

    // Cells follow their rows; the cells of rows that went leave.
    bool animated = false;
    for (auto& [ip, a] : arriving_) animated = animated || a != UITableViewRowAnimationNone;
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> cells;
    for (auto& [ip, cell] : visibleCells_) {
        auto it = rowMap.find(ip);
        if (it != rowMap.end()) {
            cells[it->second] = cell;
            continue;
        }
        // Cells whose row didn't survive leave with their recorded animation, or fade, as for rows
        // of deleted sections.
        auto a = leaveAnimation.count(ip) ? leaveAnimation[ip] : UITableViewRowAnimationFade;
        animated = animated || effective(a) != UITableViewRowAnimationNone;
        animateOut(cell, a);
    }
    visibleCells_ = std::move(cells);
    // The selection follows its row, or is cleared when the row went.
    if (selected_) {
        auto it = rowMap.find(*selected_);
        if (it != rowMap.end()) selected_ = it->second;
        else selected_.reset();
    }
    removeSectionViews();
    loadGeometry();
    if (animated) {
        // Surviving cells slide from their old frames to the new geometry's rects.
        UIView::animateWithDurationAnimations(kUpdateAnimationDuration, [this] {
            for (auto& [ip, cell] : visibleCells_) cell->setFrame(rectForRowAtIndexPath(ip));
        });
    }
    setNeedsLayout();
    // Layout runs while arriving_ still holds the arrival animations so new rows fade in; clearing
    // it afterwards keeps later layouts from fading cells.
    layoutIfNeeded();
    arriving_.clear();
}
