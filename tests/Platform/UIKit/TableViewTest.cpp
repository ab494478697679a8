/*
 * Checks a table view through a data source and delegate that names each row "s.r", reuses cells
 * under the identifier "Cell", and logs each index path the table asks for, displays, selects,
 * deselects, commits or begins and ends editing. The tests set the row counts in that object
 * first, then ask the table to reload or update, so its numbers match what the table expects. The
 * fixture puts a plain 320×440 table at the window's origin; with 44-point rows, ten rows fill it.
 * The tests check reuse, batch updates, touch selection, geometry, editing, cell layout, the
 * section index and the table view controller.
 */
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITableViewController.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "UIKitTestSupport.h"

namespace {

// Rows named "s.r", a "Cell" identifier, and a record of what the table asked and said.
class Rows : public NSObject, public UITableViewDataSource, public UITableViewDelegate {
public:
    // One entry per section, holding that section's row count; the default is a single section of
    // 100 rows.
    std::vector<int64_t> counts{100};
    // Rows missing from this map get the table's rowHeight.
    std::map<NSIndexPath, double> heights;
    std::map<int64_t, std::string> headerTitles, footerTitles;
    std::vector<std::string> indexTitles;
    std::map<std::string, int64_t> indexSections;  // titles whose section is not their position
    std::vector<std::string> indexAsked;
    bool editable = false;
    // When set, selection goes to this row instead; refuseSelection takes precedence over it.
    std::optional<NSIndexPath> redirectSelection;
    bool refuseSelection = false;

    int created = 0;
    // asked gets one entry per cell request and displayed one per willDisplay message, so
    // comparing the two shows whether each request led to a display.
    std::vector<NSIndexPath> asked, displayed, selected, deselected, committed, editingBegan, editingEnded;
    // Values the "user" typed into a row's detail label, kept when its cell goes to another row.
    std::map<int64_t, std::string> values;

    // Row 3 of section 0 is "0.3"; the tests compare cell labels against this name.
    static std::string name(const NSIndexPath& ip) {
        return std::to_string(ip.section()) + "." + std::to_string(ip.row());
    }

    int64_t numberOfSectionsInTableView(UITableView*) override { return int64_t(counts.size()); }
    int64_t tableViewNumberOfRowsInSection(UITableView*, int64_t s) override { return counts[size_t(s)]; }
    // Before a reused cell is relabelled, its detail text is saved under its tag, which is row + 1
    // of the row it last showed. The new row's saved value is then put back, or the detail is
    // cleared. Section is not part of the key, so the scheme only holds for single-section tables.
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, const NSIndexPath& ip) override {
        asked.push_back(ip);
        auto cell = table->dequeueReusableCellWithIdentifier("Cell");
        if (!cell) {
            ++created;
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, "Cell");
        } else if (cell->tag() > 0 && !cell->detailTextLabel()->text().empty()) {
            values[cell->tag()] = cell->detailTextLabel()->text();  // the row it showed keeps its value
        }
        cell->textLabel()->setText(name(ip));
        // Row + 1 keeps tag 0 for a cell that has never shown a row, and the check above skips
        // those.
        cell->setTag(ip.row() + 1);
        auto v = values.find(ip.row() + 1);
        cell->detailTextLabel()->setText(v == values.end() ? "" : v->second);
        return cell;
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(UITableView*, int64_t s) override {
        auto it = headerTitles.find(s);
        return it == headerTitles.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<std::string> tableViewTitleForFooterInSection(UITableView*, int64_t s) override {
        auto it = footerTitles.find(s);
        return it == footerTitles.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool tableViewCanEditRowAtIndexPath(UITableView*, const NSIndexPath&) override { return editable; }
    void tableViewCommitEditingStyleForRowAtIndexPath(UITableView* table, UITableViewCellEditingStyle style,
                                                      const NSIndexPath& ip) override {
        committed.push_back(ip);
        // Only deletes change the data. The count drops before the table is told, so the table
        // finds one row fewer when it checks.
        if (style == UITableViewCellEditingStyleDelete) {
            --counts[size_t(ip.section())];
            table->deleteRowsAtIndexPathsWithRowAnimation({ip}, UITableViewRowAnimationFade);
        }
    }
    std::vector<std::string> sectionIndexTitlesForTableView(UITableView*) override { return indexTitles; }
    int64_t tableViewSectionForSectionIndexTitleAtIndex(UITableView*, const std::string& title, int64_t index) override {
        indexAsked.push_back(title);
        auto it = indexSections.find(title);
        // A title not in the map names the section at its own position.
        return it == indexSections.end() ? index : it->second;
    }

    void tableViewWillDisplayCellForRowAtIndexPath(UITableView*, UITableViewCell*, const NSIndexPath& ip) override {
        displayed.push_back(ip);
    }
    double tableViewHeightForRowAtIndexPath(UITableView* table, const NSIndexPath& ip) override {
        auto it = heights.find(ip);
        return it == heights.end() ? table->rowHeight() : it->second;
    }
    std::optional<NSIndexPath> tableViewWillSelectRowAtIndexPath(UITableView*, const NSIndexPath& ip) override {
        if (refuseSelection) return std::nullopt;
        // Returning another path moves the selection there; nullopt, above, cancels the selection.
        return redirectSelection ? redirectSelection : ip;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& ip) override { selected.push_back(ip); }
    void tableViewDidDeselectRowAtIndexPath(UITableView*, const NSIndexPath& ip) override { deselected.push_back(ip); }
    void tableViewWillBeginEditingRowAtIndexPath(UITableView*, const NSIndexPath& ip) override {
        editingBegan.push_back(ip);
    }
    void tableViewDidEndEditingRowAtIndexPath(UITableView*, const NSIndexPath& ip) override { editingEnded.push_back(ip); }
};

class TableViewTest : public UIKitWindowTest {
protected:
    void SetUp() override {
        UIKitWindowTest::SetUp();
        rows = std::make_shared<Rows>();
        table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 440), UITableViewStylePlain);
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
    }
    // Each visible cell's label must match its index path, which catches a reused cell shown at
    // the wrong row.
    std::vector<std::string> visibleNames() {
        std::vector<std::string> out;
        for (auto& ip : table->indexPathsForVisibleRows()) {
            auto cell = table->cellForRowAtIndexPath(ip);
            EXPECT_EQ(cell->textLabel()->text(), Rows::name(ip));
            out.push_back(cell->textLabel()->text());
        }
        return out;
    }
    // Taps a row in the middle of its rectangle.
    void tapRow(const NSIndexPath& ip) {
        // The row rectangle is in the table's content coordinates; converting it to the window
        // accounts for the current scroll. The touch lands 60 points left of the row's middle, at
        // x = 100 for a full-width row.
        CGRect r = table->rectForRowAtIndexPath(ip);
        CGPoint p = table->convertPointToView({CGRectGetMidX(r) - 60, CGRectGetMidY(r)}, window.get());
        UITouchInjector::tapAt(window, p);
    }

    std::shared_ptr<Rows> rows;
    std::shared_ptr<UITableView> table;
};

}  // namespace

TEST_F(TableViewTest, ScrollingReusesAboutAScreenfulOfCellsAndValuesComeBackAfterReuse) {
    // At offset 0, 440 / 44 gives exactly ten rows. Offset 22 shows half of row 0 through half of
    // row 10, which is eleven cells and needs one new one.
    EXPECT_EQ(table->visibleCells().size(), 10u);
    EXPECT_EQ(table->contentSize(), CGSizeMake(320, 4400));
    EXPECT_EQ(rows->created, 10);
    table->setContentOffset({0, 22});
    EXPECT_EQ(table->visibleCells().size(), 11u);
    EXPECT_EQ(rows->created, 11);

    // The user changes row 3's value in its cell; the cell itself keeps nothing.
    table->cellForRowAtIndexPath({0, 3})->detailTextLabel()->setText("edited");
    // Steps of 15 points down to 3960 (4400 − 440) reach the bottom, checking every visible label
    // along the way. No more than 12 cells are ever created.
    for (double y = 22; y <= 3960; y += 15) {
        table->setContentOffset({0, y});
        visibleNames();
    }
    EXPECT_LE(rows->created, 12);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), nullptr);
    EXPECT_EQ(visibleNames().back(), "0.99");
    // Back at the top the value is shown again by whichever cell now has row 3.
    table->setContentOffset({0, 0});
    // Row 3's value comes back through Rows::values, saved when its old cell was handed to another
    // row, while row 4 shows no value.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 3})->detailTextLabel()->text(), "edited");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4})->detailTextLabel()->text(), "");
    EXPECT_LE(rows->created, 12);
    // Every row shown was asked for and displayed once per appearance; none twice in a row.
    EXPECT_EQ(rows->asked.size(), rows->displayed.size());
}

TEST_F(TableViewTest, InsertingRowsInsideUpdatesAsksOnlyForTheNewRowsAndMovesTheOthers) {
    rows->counts = {5};
    // Five rows at 44 points fit in the 440-point table, so all are visible. Row 2 is selected so
    // that the test can follow the selection through the inserts.
    table->reloadData();
    EXPECT_EQ(visibleNames(), (std::vector<std::string>{"0.0", "0.1", "0.2", "0.3", "0.4"}));
    auto oldOne = table->cellForRowAtIndexPath({0, 1});
    auto oldTwo = table->cellForRowAtIndexPath({0, 2});
    table->selectRowAtIndexPathAnimatedScrollPosition({0, 2}, false, UITableViewScrollPositionNone);
    rows->asked.clear();
    rows->displayed.clear();

    rows->counts = {7};
    table->beginUpdates();
    // The paths are in the new numbering: 0, new, old 1, new, old 2, old 3, old 4. So old row 1
    // becomes 2, old row 2 becomes 4, and the selection follows it to 4.
    table->insertRowsAtIndexPathsWithRowAnimation({{0, 1}, {0, 3}}, UITableViewRowAnimationFade);
    EXPECT_TRUE(rows->asked.empty());  // nothing happens before endUpdates
    table->endUpdates();
    EXPECT_EQ(rows->asked, (std::vector<NSIndexPath>{{0, 1}, {0, 3}}));
    EXPECT_EQ(rows->displayed, (std::vector<NSIndexPath>{{0, 1}, {0, 3}}));
    EXPECT_EQ(table->indexPathForCell(oldOne.get()), NSIndexPath(0, 2));
    EXPECT_EQ(table->indexPathForCell(oldTwo.get()), NSIndexPath(0, 4));
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath(0, 4));
    // Row 6 starts at 6 × 44 = 264, and old row 2, now row 4, starts at 4 × 44 = 176.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 6}), CGRectMake(0, 264, 320, 44));
    EXPECT_EQ(oldTwo->frame(), CGRectMake(0, 176, 320, 44));
    // The new rows fade in.
    auto fresh = table->cellForRowAtIndexPath({0, 1});
    // Halfway through the fade the new cell is partly opaque; the further 0.3 s lets the fade
    // finish before the delete.
    advance(0.15);
    EXPECT_GT(fresh->layer()->presentationLayer()->opacity(), 0.1);
    EXPECT_LT(fresh->layer()->presentationLayer()->opacity(), 0.9);
    advance(0.3);

    // Deleting fades the row's cell out; it is handed out again only afterwards.
    auto leaving = table->cellForRowAtIndexPath({0, 0});
    // Deleting row 0 moves old row 1 back from 2 to 1. The leaving cell stays in the table, and
    // out of the reuse queue, until its fade ends.
    rows->counts = {6};
    table->deleteRowsAtIndexPathsWithRowAnimation({{0, 0}}, UITableViewRowAnimationFade);
    EXPECT_EQ(table->indexPathForCell(oldOne.get()), NSIndexPath(0, 1));
    EXPECT_EQ(leaving->superview(), table);
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Cell"), nullptr);
    advance(0.4);
    EXPECT_EQ(leaving->superview(), nullptr);
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("Cell"), leaving);

    // An update the data source does not match reloads everything instead of failing.
    rows->counts = {9};
    // One insert on 6 rows gives 7, which does not match 9, so the table reloads all 9 rows (396
    // points, all visible) and drops the selection.
    table->insertRowsAtIndexPathsWithRowAnimation({{0, 0}}, UITableViewRowAnimationNone);
    EXPECT_EQ(table->numberOfRowsInSection(0), 9);
    EXPECT_EQ(visibleNames().size(), 9u);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableViewTest, SectionUpdatesReloadsAndMoves) {
    rows->counts = {2, 2};
    table->reloadData();
    auto first = table->cellForRowAtIndexPath({1, 0});
    rows->counts = {3, 2, 2};
    // Inserting a 3-row section at 0 moves the old section 1 to 2. Its cell is moved, not asked
    // for again, so its label still reads "1.0". 3 + 2 + 2 rows fit in the table.
    table->insertSectionsWithRowAnimation({0}, UITableViewRowAnimationNone);
    EXPECT_EQ(table->indexPathForCell(first.get()), NSIndexPath(2, 0));
    // Rows that only moved keep their cells as they were (the table does not ask again).
    EXPECT_EQ(first->textLabel()->text(), "1.0");
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 7u);

    rows->asked.clear();
    // Reloading one row asks the data source for that row only.
    table->reloadRowsAtIndexPathsWithRowAnimation({{1, 1}}, UITableViewRowAnimationNone);
    EXPECT_EQ(rows->asked, (std::vector<NSIndexPath>{{1, 1}}));

    auto moving = table->cellForRowAtIndexPath({0, 0});
    table->moveRowAtIndexPathToIndexPath({0, 0}, {0, 2});
    EXPECT_EQ(table->indexPathForCell(moving.get()), NSIndexPath(0, 2));

    rows->counts = {3, 2};
    // Removing section 1 moves the former section 2 back to 1.
    table->deleteSectionsWithRowAnimation({1}, UITableViewRowAnimationNone);
    EXPECT_EQ(table->indexPathForCell(first.get()), NSIndexPath(1, 0));
    EXPECT_EQ(table->numberOfSections(), 2);
}

TEST_F(TableViewTest, TapSelectsThroughTheDelegateAndDraggingDoesNot) {
    // The tap reaches the delegate, which records it. The cell is selected and its text label
    // highlighted.
    tapRow({0, 2});
    EXPECT_EQ(rows->selected, (std::vector<NSIndexPath>{{0, 2}}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->textLabel()->isHighlighted());
    // Selecting another row first deselects the old one and tells the delegate.
    tapRow({0, 5});
    EXPECT_EQ(rows->deselected, (std::vector<NSIndexPath>{{0, 2}}));
    EXPECT_EQ(rows->selected.back(), NSIndexPath(0, 5));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());

    // The delegate may redirect or refuse.
    rows->redirectSelection = NSIndexPath(0, 7);
    // Tapping row 1 selects row 7, the row the delegate redirected to.
    tapRow({0, 1});
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath(0, 7));
    rows->redirectSelection.reset();
    rows->refuseSelection = true;
    // The refused tap leaves the existing selection on row 7.
    tapRow({0, 1});
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath(0, 7));
    rows->refuseSelection = false;

    // A drag that starts on a row scrolls and selects nothing.
    size_t before = rows->selected.size();
    // y = 300 lies in row 6 (264..308), which highlights as soon as the finger is down.
    auto touch = UITouchInjector::touchDown(window, {100, 300});
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 6})->isHighlighted());
    // Six slow 10-point moves upward give offset 60 − 10 = 50, with no deceleration. The highlight
    // is cleared, and lifting the finger selects nothing.
    for (int i = 1; i <= 6; ++i) {
        advance(0.2);
        UITouchInjector::touchMove(touch, {100, 300.0 - 10 * i});
    }
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 6})->isHighlighted());
    UITouchInjector::touchUp(touch, {100, 240});
    EXPECT_EQ(rows->selected.size(), before);
    EXPECT_EQ(table->contentOffset().y, 50);

    table->setAllowsSelection(false);
    tapRow({0, 3});
    EXPECT_EQ(rows->selected.size(), before);
    // Programmatic selection tells the delegate nothing.
    table->selectRowAtIndexPathAnimatedScrollPosition({0, 40}, false, UITableViewScrollPositionMiddle);
    // Row 40's middle is 40 × 44 + 22 = 1782. Centring it in the 440-point table gives 1782 − 220
    // = 1562.
    EXPECT_EQ(rows->selected.size(), before);
    EXPECT_EQ(table->contentOffset().y, 40 * 44 + 22 - 220);
    table->deselectRowAtIndexPathAnimated({0, 40}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableViewTest, GeometryOfSectionsHeadersFootersAndVariableHeights) {
    rows->counts = {3, 2};
    rows->headerTitles = {{0, "A"}, {1, "B"}};
    rows->footerTitles = {{1, "end"}};
    rows->heights = {{{0, 1}, 100}, {{1, 0}, 0}};
    // In content coordinates: header A is 0..22, row 0 is 22..66, row 1 is 66..166, and row 2 is
    // 166..210. Footer 0 has no title, so it is 0 high. Header B is 210..232, row 1.0 is 0 high at
    // 232, row 1.1 is 232..276, and footer "end" is 276..298.
    table->reloadData();
    // Plain: 22-point headers and footers where there is a title.
    EXPECT_EQ(table->rectForHeaderInSection(0), CGRectMake(0, 0, 320, 22));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), CGRectMake(0, 66, 320, 100));
    EXPECT_EQ(table->rectForFooterInSection(0).size.height, 0);
    EXPECT_EQ(table->rectForHeaderInSection(1), CGRectMake(0, 210, 320, 22));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), CGRectMake(0, 232, 320, 0));
    EXPECT_EQ(table->rectForFooterInSection(1), CGRectMake(0, 276, 320, 22));
    EXPECT_EQ(table->contentSize().height, 298);
    // y = 150 falls in row 0.1 (66..166); y = 215 falls in header B, where there is no row.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 150}), NSIndexPath(0, 1));
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, 215}));
    auto header = table->headerViewForSection(1);
    ASSERT_TRUE(header);
    // The header view shows its title through a UILabel, its first subview.
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(header->subviews().front())->text(), "B");

    // Plain headers stay at the top while their section scrolls under them.
    rows->counts = {30, 30};
    // 30-row sections make room to scroll; at offset 200, section 0's header sits at 200.
    table->reloadData();
    table->setContentOffset({0, 200});
    EXPECT_EQ(table->headerViewForSection(0)->frame().origin.y, 200);
    double sectionOneTop = table->rectForSection(1).origin.y;
    table->setContentOffset({0, sectionOneTop - 10});  // pushed up by the next header
    // Near section 1 the next header pushes this one up, so its bottom meets section 1's top.
    EXPECT_EQ(table->headerViewForSection(0)->frame().origin.y, sectionOneTop - 22);

    // Scrolling to rows.
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, 20}, UITableViewScrollPositionTop, false);
    // Top puts the row's top at the offset. Bottom puts the row's bottom at the offset + 440.
    EXPECT_EQ(table->contentOffset().y, table->rectForRowAtIndexPath({0, 20}).origin.y);
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, 25}, UITableViewScrollPositionBottom, false);
    EXPECT_EQ(table->contentOffset().y, CGRectGetMaxY(table->rectForRowAtIndexPath({0, 25})) - 440);
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({1, 29}, UITableViewScrollPositionTop, true);
    advance(0.5);
    // The last row cannot reach the top, so the animated scroll stops at the largest offset.
    EXPECT_EQ(table->contentOffset().y, table->maximumContentOffset().y);

    // Grouped: 10-point gaps, 46 with a title; rows inset from the sides.
    auto grouped = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 440), UITableViewStyleGrouped);
    // The grouped table is never added to the window, and its geometry comes from the data source
    // alone. Rows are inset 10 on each side, giving 300 wide. Row 0 follows a 10-point gap. Row 1
    // follows 54 + 10 + 46 = 110, the 46 being section 1's titled header.
    rows->counts = {1, 1};
    rows->headerTitles = {{1, "B"}};
    rows->footerTitles.clear();
    rows->heights.clear();
    grouped->setDataSource(rows);
    grouped->setDelegate(rows);
    EXPECT_EQ(grouped->rectForRowAtIndexPath({0, 0}), CGRectMake(10, 10, 300, 44));
    EXPECT_EQ(grouped->rectForRowAtIndexPath({1, 0}), CGRectMake(10, 10 + 44 + 10 + 46, 300, 44));
}

TEST_F(TableViewTest, EditingControlsSwipeToDeleteAndCommit) {
    rows->counts = {5};
    table->reloadData();
    table->setEditing(true);
    auto cell = table->cellForRowAtIndexPath({0, 1});
    // Rows that cannot be edited get no controls.
    EXPECT_EQ(cell->editingControl(), nullptr);
    // Editing is switched off and on again so that the cells pick up the new editable answer.
    table->setEditing(false);
    rows->editable = true;
    table->setEditing(true);
    ASSERT_TRUE(cell->editingControl());
    // Edit controls push the content view right by their own width.
    EXPECT_EQ(cell->contentView()->frame().origin.x, UITableViewCell::kEditControlWidth);
    ASSERT_TRUE(UITouchInjector::tap(cell->editingControl()));
    EXPECT_TRUE(cell->showingDeleteConfirmation());
    EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");
    ASSERT_TRUE(UITouchInjector::tap(cell->deleteConfirmationButton()));
    EXPECT_EQ(rows->committed, (std::vector<NSIndexPath>{{0, 1}}));
    // Confirming commits the row through the data source, which deletes it, leaving 4 rows.
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    advance(0.5);
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 4u);
    table->setEditing(false);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->editingControl() &&
                 table->cellForRowAtIndexPath({0, 0})->editingControl()->superview());

    // A swipe across a row asks to confirm its delete; a touch elsewhere takes it back.
    CGRect r = table->rectForRowAtIndexPath({0, 2});
    // With the offset at 0, the row's content coordinates are also window coordinates. Moving the
    // finger from x 200 to 100 is a swipe: it offers delete, begins editing the row and does not
    // scroll.
    UITouchInjector::drag(window, {200, CGRectGetMidY(r)}, {100, CGRectGetMidY(r)});
    auto swiped = table->cellForRowAtIndexPath({0, 2});
    EXPECT_TRUE(swiped->showingDeleteConfirmation());
    EXPECT_EQ(rows->editingBegan, (std::vector<NSIndexPath>{{0, 2}}));
    EXPECT_EQ(table->contentOffset().y, 0);
    size_t selections = rows->selected.size();
    // This tap only ends the swipe. It ends editing for row 2 and selects nothing.
    tapRow({0, 0});
    EXPECT_FALSE(swiped->showingDeleteConfirmation());
    EXPECT_EQ(rows->editingEnded, (std::vector<NSIndexPath>{{0, 2}}));
    EXPECT_EQ(rows->selected.size(), selections);  // that touch only ended the swipe
    // Swipe again and confirm.
    UITouchInjector::drag(window, {200, CGRectGetMidY(r)}, {100, CGRectGetMidY(r)});
    ASSERT_TRUE(UITouchInjector::tap(swiped->deleteConfirmationButton()));
    EXPECT_EQ(rows->committed.back(), NSIndexPath(0, 2));
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
}

// A finger that travels across a row is never a tap, whichever way and however slowly it
// goes; only a swipe from right to left, within the swipe's time, offers the row's delete.
TEST_F(TableViewTest, ADragAcrossARowIsNeverATapAndOnlyARightToLeftSwipeOffersDelete) {
    rows->counts = {5};
    rows->editable = true;
    table->reloadData();
    struct Drag {
        double fromX, toX, fromY, toY, seconds;
        bool offersDelete, selects;
    };
    // Each case moves from (fromX, mid + fromY) to (toX, mid + toY) of row 2 in ten equal steps
    // over the given time. The last case moves 4 across and 3 down and still counts as a tap.
    const Drag drags[] = {
        {250, 60, 0, 0, 0.2, true, false},    // a swipe to the left
        {60, 250, 0, 0, 0.2, false, false},   // to the right: nothing to offer
        {250, 60, 0, 0, 3.0, false, false},   // too slow for a swipe: a drag
        {60, 250, 0, 0, 3.0, false, false},
        {150, 130, 0, 0, 0.5, false, false},  // a short drag, inside the row
        {150, 150, -5, 5, 0.5, false, false}, // up and down inside the row, past a tap's movement
        {150, 154, 0, 3, 0.2, false, true},   // a finger that hardly moves still taps
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(testing::Message() << d.fromX << "," << d.fromY << " -> " << d.toX << "," << d.toY << " in "
                                        << d.seconds << " s");
        const CGRect r = table->rectForRowAtIndexPath({0, 2});
        // The same table-to-window conversion as in tapRow, relative to row 2's vertical middle.
        auto at = [&](double x, double dy) { return table->convertPointToView({x, CGRectGetMidY(r) + dy}, window.get()); };
        const size_t selections = rows->selected.size();
        auto touch = UITouchInjector::touchDown(window, at(d.fromX, d.fromY));
        for (int i = 1; i <= 10; ++i) {
            clock->advance(d.seconds / 10);
            UITouchInjector::touchMove(touch, at(d.fromX + (d.toX - d.fromX) * i / 10, d.fromY + (d.toY - d.fromY) * i / 10));
        }
        UITouchInjector::touchUp(touch, at(d.toX, d.toY));
        auto cell = table->cellForRowAtIndexPath({0, 2});
        EXPECT_EQ(cell->showingDeleteConfirmation(), d.offersDelete);
        EXPECT_EQ(rows->selected.size(), selections + (d.selects ? 1 : 0));
        EXPECT_FALSE(cell->isHighlighted());
        // Tapping row 0 and deselecting row 2 return the table to its starting state before the
        // next case.
        if (cell->showingDeleteConfirmation()) tapRow({0, 0});  // takes the offer back
        if (d.selects) table->deselectRowAtIndexPathAnimated({0, 2}, false);
    }
}

TEST_F(TableViewTest, CellStylesAccessoriesAndSelectionLook) {
    struct Case {
        UITableViewCellStyle style;
        CGRect text, detail;
    };
    // Fixed metrics: 17-point bold text "Name" is 34 wide, detail "Value" at 17 is 42.5, fitted to 43.
    for (auto& c : std::vector<Case>{
             {UITableViewCellStyleDefault, CGRectMake(10, 0, 300, 44), CGRectZero},
             {UITableViewCellStyleValue1, CGRectMake(10, 11, 34, 21), CGRectMake(267, 11, 43, 21)},
             {UITableViewCellStyleValue2, CGRectMake(10, 0, 67, 44), CGRectMake(83, 0, 227, 44)},
         }) {
        // Text and detail frames are checked for each style. Value1 puts the detail against the
        // right margin: 310 − 43 = 267. Value2 gives the text a 67-point column and the detail the
        // rest, from 83 to 310.
        auto cell = std::make_shared<UITableViewCell>(c.style, "x");
        cell->textLabel()->setText("Name");
        if (cell->detailTextLabel()) {
            cell->detailTextLabel()->setFont(UIFont::systemFontOfSize(17));
            cell->detailTextLabel()->setText("Value");
        }
        if (c.style == UITableViewCellStyleValue1) cell->textLabel()->setFont(UIFont::boldSystemFontOfSize(17));
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->textLabel()->frame(), c.text) << c.style;
        if (cell->detailTextLabel()) {
            EXPECT_EQ(cell->detailTextLabel()->frame(), c.detail) << c.style;
        }
    }
    // Default has no detail label and Value2 no image view; the loop above checks for a missing
    // detail label before using it.
    EXPECT_EQ(std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "")->detailTextLabel(), nullptr);
    EXPECT_EQ(std::make_shared<UITableViewCell>(UITableViewCellStyleValue2, "")->imageView(), nullptr);

    // Subtitle: image at the left, text above detail as one centred block.
    auto sub = std::make_shared<UITableViewCell>(UITableViewCellStyleSubtitle, "s");
    // A 20×20 image sits at x = 10, centred in height: (44 − 20) / 2 = 12. The labels start at 10
    // + 20 + 10 = 40 and run to 310. The two 12-point labels form a 24-point block, which starts
    // at (44 − 24) / 2 = 10.
    UIGraphicsBeginImageContext({20, 20});
    sub->imageView()->setImage(UIGraphicsGetImageFromCurrentImageContext());
    UIGraphicsEndImageContext();
    sub->textLabel()->setFont(UIFont::systemFontOfSize(10));
    sub->detailTextLabel()->setFont(UIFont::systemFontOfSize(10));
    sub->textLabel()->setText("t");
    sub->detailTextLabel()->setText("d");
    sub->layoutIfNeeded();
    EXPECT_EQ(sub->imageView()->frame(), CGRectMake(10, 12, 20, 20));
    EXPECT_EQ(sub->textLabel()->frame(), CGRectMake(40, 10, 270, 12));
    EXPECT_EQ(sub->detailTextLabel()->frame(), CGRectMake(40, 22, 270, 12));

    // Accessories take room at the right; a given view replaces the type's.
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "a");
    cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    cell->layoutIfNeeded();
    // The 10-point-wide indicator ends 10 points from the right edge, at 300..310. The content
    // view shrinks to 290 wide.
    EXPECT_EQ(cell->currentAccessoryView()->frame(), CGRectMake(300, 15, 10, 13));
    EXPECT_EQ(cell->contentView()->frame().size.width, 290);
    auto custom = std::make_shared<UIView>(CGRectMake(0, 0, 50, 30));
    cell->setAccessoryView(custom);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->currentAccessoryView(), custom);
    // A custom 50×30 view also ends at 310 (x = 260) and is centred in height: (44 − 30) / 2 = 7.
    EXPECT_EQ(custom->frame(), CGRectMake(260, 7, 50, 30));

    // Selection shows the selected background and highlights labels; style none shows nothing.
    auto selectedBackground = std::make_shared<UIView>();
    // The selected background is a subview only while the cell is selected.
    cell->setSelectedBackgroundView(selectedBackground);
    cell->setSelected(true);
    EXPECT_EQ(selectedBackground->superview(), cell);
    EXPECT_TRUE(cell->textLabel()->isHighlighted());
    cell->setSelected(false);
    EXPECT_EQ(selectedBackground->superview(), nullptr);
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    // With selection style none, highlighting shows no background and leaves the labels
    // unhighlighted.
    cell->setHighlighted(true);
    EXPECT_EQ(selectedBackground->superview(), nullptr);
    EXPECT_FALSE(cell->textLabel()->isHighlighted());

    // The detail disclosure button reports to the table's delegate.
    struct Tapped : UITableViewDelegate, NSObject {
        // A delegate that only takes accessory taps; setting it replaces Rows as the table's
        // delegate.
        std::vector<NSIndexPath> taps;
        void tableViewAccessoryButtonTappedForRowWithIndexPath(UITableView*, const NSIndexPath& ip) override {
            taps.push_back(ip);
        }
    };
    auto tapped = std::make_shared<Tapped>();
    table->setDelegate(tapped);
    auto row = table->cellForRowAtIndexPath({0, 2});
    row->setAccessoryType(UITableViewCellAccessoryDetailDisclosureButton);
    row->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(row->currentAccessoryView()));
    EXPECT_EQ(tapped->taps, (std::vector<NSIndexPath>{{0, 2}}));
}

TEST_F(TableViewTest, SectionIndexScrollsToTheSectionOfTheTouchedTitle) {
    rows->counts = {10, 10, 10, 10, 10};
    rows->indexTitles = {"A", "B", "C", "D"};
    rows->indexSections = {{"C", 4}, {"B", 99}};
    // Title C maps to section 4 and B to 99, which does not exist; A and D keep their own
    // positions.
    table->reloadData();
    table->setSectionIndexColor(UIColor::redColor());
    auto index = table->sectionIndexView();
    ASSERT_TRUE(index);
    EXPECT_EQ(table->sectionIndexTitles(), rows->indexTitles);
    // The index is a 30-point strip down the table's right edge.
    EXPECT_EQ(index->frame(), CGRectMake(290, 0, 30, 440));
    // The titles are stacked down the middle of the strip.
    CGRect first = table->rectForSectionIndexTitleAtIndex(0), last = table->rectForSectionIndexTitleAtIndex(3);
    // MinY of the first title plus maxY of the last equals 440, so the stack is centred in the
    // 440-point strip.
    EXPECT_EQ(CGRectGetMinY(first) + CGRectGetMaxY(last), 440);
    EXPECT_LT(CGRectGetMaxY(last) - CGRectGetMinY(first), 100);
    auto titleCentre = [&](int64_t i) {
        CGRect r = table->rectForSectionIndexTitleAtIndex(i);
        return table->convertPointToView({CGRectGetMidX(r), CGRectGetMidY(r)}, window.get());
    };
    auto offsetOfSection = [&](int64_t s) {
        // A section too near the end cannot reach the top, so its offset is clamped to the content
        // height − 440.
        return std::min(table->rectForSection(s).origin.y, table->contentSize().height - 440);
    };

    // Tapping a title scrolls to the section the data source names for it; a section
    // the table does not have leaves it where it is.
    struct Tap {
        int64_t title;
        double offset;
    };
    // D goes to section 3 and C to section 4. B names section 99, so the offset stays at section 4
    // from the previous tap. The strip's frame follows the offset, keeping it in view.
    for (const Tap& tap : {Tap{3, offsetOfSection(3)}, Tap{2, offsetOfSection(4)}, Tap{1, offsetOfSection(4)},
                           Tap{0, offsetOfSection(0)}}) {
        UITouchInjector::tapAt(window, titleCentre(tap.title));
        EXPECT_EQ(table->contentOffset().y, tap.offset) << rows->indexTitles[size_t(tap.title)];
        EXPECT_EQ(table->sectionIndexView()->frame().origin.y, table->contentOffset().y);
    }
    EXPECT_EQ(rows->indexAsked, (std::vector<std::string>{"D", "C", "B", "A"}));

    // A drag runs through the titles, asking once per title it reaches; above and below
    // the titles the first and the last count. The table itself does not follow the finger.
    rows->indexAsked.clear();
    // advance(0) settles the table at section 2 before the finger touches the strip.
    table->setContentOffset({0, offsetOfSection(2)});
    advance(0);
    auto stripPoint = [&](double y) {  // y down from the table's top edge
        return table->convertPointToView({305, table->contentOffset().y + y}, window.get());
    };
    // Touching down above the first title counts as A, which scrolls to section 0 at once.
    auto touch = UITouchInjector::touchDown(window, stripPoint(5));
    EXPECT_EQ(table->contentOffset().y, offsetOfSection(0));
    EXPECT_GT(index->backgroundColor()->alpha(), 0);  // the strip is shaded while touched
    // Moving within A asks nothing new. Moving on to C asks once and goes to section 4.
    UITouchInjector::touchMove(touch, {titleCentre(0).x, titleCentre(0).y + 2});
    UITouchInjector::touchMove(touch, titleCentre(2));
    EXPECT_EQ(table->contentOffset().y, offsetOfSection(4));
    // Below the last title counts as D. The finger lifts there, so the log reads A, C, D, and a
    // second later the table has not moved on.
    UITouchInjector::touchMove(touch, stripPoint(435));
    EXPECT_EQ(table->contentOffset().y, offsetOfSection(3));
    UITouchInjector::touchUp(touch, stripPoint(435));
    EXPECT_EQ(index->backgroundColor()->alpha(), 0);
    advance(1);
    EXPECT_EQ(table->contentOffset().y, offsetOfSection(3));
    EXPECT_EQ(rows->indexAsked, (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_TRUE(rows->selected.empty());

    // Titles that do not fit the strip share it.
    rows->indexTitles.assign(40, "X");
    // 40 titles overflow the strip, so they share its full height, from the offset to the offset +
    // 440.
    table->reloadData();
    EXPECT_EQ(table->rectForSectionIndexTitleAtIndex(0).origin.y, table->contentOffset().y);
    EXPECT_EQ(CGRectGetMaxY(table->rectForSectionIndexTitleAtIndex(39)), table->contentOffset().y + 440);

    // 50 rows is under the minimum of 100, so the table shows no index.
    table->setSectionIndexMinimumDisplayRowCount(100);
    table->reloadData();
    EXPECT_EQ(table->sectionIndexView(), nullptr);
    EXPECT_EQ(table->rectForSectionIndexTitleAtIndex(0), CGRectZero);
}

TEST_F(TableViewTest, TableViewControllerLoadsOnFirstAppearanceAndClearsSelectionLater) {
    struct Controller : UITableViewController {
        // Only rows and cells are given. The controller's own table has the controller as its data
        // source, and a single section of 3 rows results.
        int64_t tableViewNumberOfRowsInSection(UITableView*, int64_t) override { return 3; }
        std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* t, const NSIndexPath&) override {
            auto cell = t->dequeueReusableCellWithIdentifier("c");
            return cell ? cell : std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "c");
        }
    };
    auto controller = std::make_shared<Controller>();
    EXPECT_EQ(controller->tableView()->dataSource(), controller.get());
    window->setRootViewController(controller);
    EXPECT_EQ(controller->tableView()->numberOfRowsInSection(0), 3);
    controller->tableView()->selectRowAtIndexPathAnimatedScrollPosition({0, 1}, false, UITableViewScrollPositionNone);
    controller->setEditing(true);
    EXPECT_TRUE(controller->tableView()->isEditing());
    // Hiding and showing the controller again clears the table's selection on reappearance; the
    // selection survives until then.
    controller->beginAppearanceTransition(false, false);
    controller->endAppearanceTransition();
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
    EXPECT_FALSE(controller->tableView()->indexPathForSelectedRow());
    window->setRootViewController(nullptr);
}

TEST_F(TableViewTest, CellHoldingTheTextBeingEditedStaysWhileItIsScrolledAway) {
    // The field in row 2's cell holds the keyboard focus.
    auto cell = table->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(cell);
    auto field = std::make_shared<UITextField>(CGRectMake(10, 5, 200, 30));
    cell->contentView()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());

    // With the offset at 1000, row 2 (88..132) is off screen. The focused field's cell is kept in
    // the window rather than reused.
    table->setContentOffset({0, 1000});  // the keyboard's room being made, say
    table->layoutIfNeeded();
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->window(), window);
    table->setContentOffset({0, 0});
    table->layoutIfNeeded();
    // Back at the top the same cell returns with its row's frame.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), cell);
    EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath({0, 2}));

    // Once editing has ended it is reused like any other.
    field->resignFirstResponder();
    // Once focus is gone the cell is reused, so at offset 1000 the table no longer has a cell for
    // row 2.
    EXPECT_FALSE(field->isFirstResponder());
    table->setContentOffset({0, 1000});
    table->layoutIfNeeded();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), nullptr);
}
