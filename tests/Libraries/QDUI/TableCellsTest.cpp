// The shared table items and their cells: separator lines, the checked mark, the title
// cell, the control, text and caption looks, and the loading row.
#include <cmath>

#include "Libraries/QDUI/Views/LoadingPromptTableViewCell.h"
#include "Libraries/QDUI/Views/QDTableCaptionItem.h"
#include "Libraries/QDUI/Views/QDTableCaptionItemCell.h"
#include "Libraries/QDUI/Views/QDTableControlCell.h"
#include "Libraries/QDUI/Views/QDTableControlItem.h"
#include "Libraries/QDUI/Views/QDTableTextItem.h"
#include "Libraries/QDUI/Views/QDTableTextItemCell.h"
#include "Libraries/QDUI/Views/QDTitleTableViewCell.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/TableFramework/Items/TableMoreButton.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/TableFramework/CellOfClassNamed.h"

namespace {

// A row item of another area, made with the factories of its base.
class CellsTestSelectItem : public QDTitleTableItem {
    // Gives the item its own runtime class, so the factory test can tell it from its base with
    // isMemberOfClass; it adds no members, so every default it shows comes from QDTitleTableItem.
    QD_CLASS(CellsTestSelectItem, QDTitleTableItem)
public:
    CellsTestSelectItem() = default;
};

// The target of tappable text rows.
class CellsTestTapTarget : public NSObject {
    QD_CLASS(CellsTestTapTarget, NSObject)
public:
    // Does nothing. Only its registration under the selector name open: matters, because the text
    // cell shows its arrow when an item has both a delegate and a selector.
    void open(const std::shared_ptr<NSObject>&) {}
};

// The app's sheet with a normal font of 40 points: one line of it is 48 high with the
// fixed metrics.
class CellsTestLargeFontSheet : public QDXStyleSheet {
    QD_CLASS(CellsTestLargeFontSheet, QDXStyleSheet)
public:
    // Registered below under the name normalFont. Once this sheet is global, a lookup of that font
    // by name gets 40 points, which the caption test measures as a 48-high line.
    std::shared_ptr<UIFont> fortyPointFont() { return QDFont::fzltFontOfSize(40); }
};

// The colours the rendered shots are compared with. White is what a shot shows wherever the cell
// draws nothing.
constexpr CGPixel kCellsWhite{255, 255, 255, 255};
// The first row of a top separator line, and the next-to-last row of the cell for a bottom line.
constexpr CGPixel kCellsDark{57, 59, 60, 255};
// The second row of a top line, and the very last row of the cell for a bottom line.
constexpr CGPixel kCellsGrey{72, 75, 76, 255};

class TableCellsTest : public QDUITest {
protected:
    // A new cell of the class by name (as the data sources make them), framed.
    template <class Cell>
    std::shared_ptr<Cell> makeCell(const char* className, double width, double height) {
        return cellOfClassNamed<Cell>(className, width, height);
    }
    static double rowHeight(const char* className, const std::shared_ptr<NSObject>& object) {
        // Asks the cell class for the height it gives the object, passing no table view; the
        // loading row is also asked with a null object.
        return TableViewCell::rowHeightForObjectOfCellClass(NSClassFromString(className), nullptr, object);
    }
};

}  // namespace

QD_IMPLEMENT_CLASS(CellsTestSelectItem)
QD_REGISTER_CLASS(CellsTestTapTarget, b) { b.selector("open:", &CellsTestTapTarget::open); }
// Maps the selector normalFont to the 40-point method, so style-sheet lookups by that name reach
// it once this sheet is installed.
QD_REGISTER_CLASS(CellsTestLargeFontSheet, b) { b.selector("normalFont", &CellsTestLargeFontSheet::fortyPointFont); }

// Checks the item factories' defaults, filling an item by key, creating each item class by name,
// and the row height each listed cell class gives.
TEST_F(TableCellsTest, ItemsAndCellsAreFoundByNameWithTheirHeights) {
    auto textItem = QDTitleTableItem::itemWithText("所有分类");
    EXPECT_EQ(textItem->title(), "所有分类");
    // itemWithText gives style 3, while itemWithTitleAndStyle keeps the style it is passed; both
    // start at indentation 20.
    EXPECT_EQ(textItem->style(), 3);
    EXPECT_FALSE(textItem->checked());
    EXPECT_EQ(textItem->indentation(), 20);
    auto titled = QDTitleTableItem::itemWithTitleAndStyle("名称", 1);
    EXPECT_EQ(titled->style(), 1);
    EXPECT_EQ(titled->indentation(), 20);
    // Marked first, so the re-initialisation below has to clear a mark that is really set.
    auto plain = QDTableItem::itemWithStyle(2);
    plain->setChecked(true);
    plain->initWithStyle(0);  // initialising clears the mark
    EXPECT_EQ(plain->style(), 0);
    EXPECT_FALSE(plain->checked());
    // The factories make the class they are given.
    std::shared_ptr<CellsTestSelectItem> select = QDTitleTableItem::itemWithText<CellsTestSelectItem>("顺丰快递");
    // isMemberOfClass accepts only the exact class, so a base-class object would fail here; the
    // style is still the itemWithText default of 3.
    EXPECT_TRUE(select->isMemberOfClass(CellsTestSelectItem::staticClass()));
    EXPECT_EQ(select->style(), 3);

    // Properties by name, as the framework's items have them.
    auto byName = NSObjectCreateByName("QDTitleTableItem", TableItem::staticClass());
    ASSERT_TRUE(byName);
    byName->setValueForKey(Value("北京"), "title");
    byName->setValueForKey(Value(true), "checked");
    byName->setValueForKey(Value(34), "indentation");
    auto item = std::dynamic_pointer_cast<QDTitleTableItem>(byName);
    EXPECT_EQ(item->title(), "北京");
    EXPECT_TRUE(item->checked());
    EXPECT_EQ(item->indentation(), 34);

    for (const char* name : {"QDTableControlItem", "QDTableTextItem", "QDTableCaptionItem", "QDTableItem"})
        EXPECT_TRUE(NSObjectCreateByName(name, TableItem::staticClass())) << name;
    EXPECT_TRUE(NSClassFromString("QDTableCaptionItem")->isSubclassOfClass(TableCaptionItem::staticClass()));

    // Expected height for each cell class with a given object: 46 for the plain and title cells,
    // 51 for the control and text cells, and 246 for the loading row whether or not it gets an
    // object.
    const struct {
        const char* cell;
        std::shared_ptr<NSObject> object;
        double height;
    } heights[] = {
        {"QDTableViewCell", plain, 46},
        {"QDTitleTableViewCell", textItem, 46},
        {"QDTableControlCell", std::make_shared<QDTableControlItem>(), 51},
        {"QDTableTextItemCell", std::make_shared<QDTableTextItem>(), 51},
        {"LoadingPromptTableViewCell", TableMoreButton::itemWithTextSubtitle("正在加载"), 246},
        {"LoadingPromptTableViewCell", nullptr, 246},
    };
    for (const auto& h : heights) EXPECT_EQ(rowHeight(h.cell, h.object), h.height) << h.cell;
}

// Each separator style draws its lines two rows thick across all 400 points, at the top, the
// bottom, both or neither of a 46-high cell.
TEST_F(TableCellsTest, SeparatorStylesDrawTheirLinesAcrossTheWholeWidth) {
    // Rows 0 and 1 hold a top line, and rows 44 and 45 (h − 2 and h − 1) hold a bottom one; the y
    // values sample pixel centres.
    const double h = 46;
    const struct {
        int32_t style;
        CGPixel top0, top1, bottom2, bottom1;
    } cases[] = {
        {0, kCellsDark, kCellsGrey, kCellsWhite, kCellsWhite},
        {1, kCellsWhite, kCellsWhite, kCellsDark, kCellsGrey},
        {2, kCellsDark, kCellsGrey, kCellsDark, kCellsGrey},
        {3, kCellsWhite, kCellsWhite, kCellsWhite, kCellsWhite},
        {7, kCellsWhite, kCellsWhite, kCellsWhite, kCellsWhite},
    };
    auto cell = makeCell<QDTableViewCell>("QDTableViewCell", 400, h);
    ASSERT_TRUE(cell);
    for (const auto& c : cases) {
        // One cell takes every style in turn, so lines drawn for an earlier style must go when the
        // next style has none there. Style 1 after 0 checks this for the top line, and style 3
        // after 2 checks both lines.
        cell->setObject(QDTableItem::itemWithStyle(c.style));  // the same cell, reused
        RenderedView shot(*cell);
        shot.save("TableCellsTest_separatorStyle" + std::to_string(c.style));
        // Both edges and the middle are sampled, so a line that stops short of either side fails.
        for (double x : {0.5, 200.0, 399.5}) {
            EXPECT_TRUE(pixelNear(shot.at(x, 0.5), c.top0)) << c.style << " x " << x;
            EXPECT_TRUE(pixelNear(shot.at(x, 1.5), c.top1)) << c.style << " x " << x;
            EXPECT_TRUE(pixelNear(shot.at(x, h - 1.5), c.bottom2)) << c.style << " x " << x;
            EXPECT_TRUE(pixelNear(shot.at(x, h - 0.5), c.bottom1)) << c.style << " x " << x;
        }
        // Row 2 and row 43 stay white, which keeps each line exactly two rows thick.
        EXPECT_TRUE(pixelNear(shot.at(200, 2.5), kCellsWhite)) << c.style;
        EXPECT_TRUE(pixelNear(shot.at(200, h - 2.5), kCellsWhite)) << c.style;
    }
}

// The checked mark's image view is created for the first checked item, placed 20 from the right
// edge and centred vertically; for an unchecked item it is hidden, not removed.
TEST_F(TableCellsTest, CheckedMarkIsMadeOnceAndShownOnlyForCheckedItems) {
    auto cell = makeCell<QDTitleTableViewCell>("QDTitleTableViewCell", 400, 46);
    ASSERT_TRUE(cell);
    auto unchecked = QDTitleTableItem::itemWithTitleAndStyle("江浙沪", 1);
    cell->setObject(unchecked);
    EXPECT_EQ(cell->checkedImage(), nullptr);

    auto checked = QDTitleTableItem::itemWithTitleAndStyle("北京", 1);
    checked->setChecked(true);
    cell->setObject(checked);
    auto mark = cell->checkedImage();
    ASSERT_TRUE(mark);
    ASSERT_TRUE(mark->image());
    const CGSize size = mark->image()->size();
    // x = 400 − 20 − image width and y = floor((46 − image height) / 2). For example, a 15-high
    // image would stand at floor(15.5) = 15.
    EXPECT_EQ(mark->frame(), CGRectMake(400 - 20 - size.width, std::floor((46 - size.height) / 2), size.width, size.height));
    EXPECT_EQ(mark->superview(), cell->contentView());
    EXPECT_FALSE(mark->isHidden());
    RenderedView shown(*cell);
    shown.save("TableCellsTest_checkedRow");
    // More than 20 pixels inside the mark's frame are not white, so the image is really drawn and
    // not only laid out.
    EXPECT_GT(shown.countDiffering(mark->frame(), kCellsWhite), 20);

    cell->setObject(unchecked);
    EXPECT_TRUE(mark->isHidden());
    RenderedView hidden(*cell);
    EXPECT_EQ(hidden.countDiffering(mark->frame(), kCellsWhite), 0);

    cell->setObject(checked);
    // Checking again shows the same image view; no second one is made.
    EXPECT_EQ(cell->checkedImage(), mark);
    EXPECT_FALSE(mark->isHidden());
    // A wider cell moves the shown mark with its right edge.
    cell->setFrame(CGRectMake(0, 0, 500, 60));
    cell->layoutIfNeeded();
    // After the resize to 500 by 60, the mark keeps 20 from the new right edge and is centred
    // again: x = 480 − width, y = floor((60 − height) / 2).
    EXPECT_EQ(mark->frame().origin, CGPointMake(500 - 20 - size.width, std::floor((60 - size.height) / 2)));
}

TEST_F(TableCellsTest, TitleLabelStandsAtTheIndentation) {
    auto cell = makeCell<QDTitleTableViewCell>("QDTitleTableViewCell", 320, 44);
    ASSERT_TRUE(cell);
    auto label = cell->titleLabel();
    // Before any item, the label starts at x 20 and is 65 narrower than the cell: 320 − 65 = 255.
    EXPECT_EQ(label->frame(), CGRectMake(20, 0, 320 - 65, 44));  // before any item
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone);
    EXPECT_TRUE(label->textColor()->isEqual(UIColor::whiteColor()));
    EXPECT_EQ(label->font()->pointSize(), 16);

    // Widened to 400 by 46 before the items, so each case is laid out at that size.
    cell->setFrame(CGRectMake(0, 0, 400, 46));
    const struct {
        int32_t indentation;
        CGRect frame;
    } cases[] = {{0, CGRectMake(0, 0, 360, 46)}, {20, CGRectMake(20, 0, 340, 46)}, {34, CGRectMake(34, 0, 326, 46)}};
    for (const auto& c : cases) {
        auto item = QDTitleTableItem::itemWithText("热门搜索");
        item->setIndentation(c.indentation);
        cell->setObject(item);  // laid out at once
        EXPECT_EQ(label->frame(), c.frame) << c.indentation;
        EXPECT_EQ(label->text(), "热门搜索");
        EXPECT_EQ(cell->titleItem(), item);
        EXPECT_EQ(cell->item(), item);
    }
}

// The control cell puts controls 250 or more wide at x 110 and cuts them to 250; narrower ones go
// 10 to the left of where the framework's own control cell puts them.
TEST_F(TableCellsTest, ControlCellPlacesWideAndNarrowControls) {
    // A framework TableControlCell of the same size is the reference. It lays out a twin control
    // of equal width, and its frame is what the QD cell's result is compared with.
    auto base = std::make_shared<TableControlCell>();
    base->setFrame(CGRectMake(0, 0, 500, 51));
    auto cell = makeCell<QDTableControlCell>("QDTableControlCell", 500, 51);
    ASSERT_TRUE(cell);
    const struct {
        double width;
        bool wide;
    } cases[] = {{300, true}, {250, true}, {249, false}, {100, false}};
    for (const auto& c : cases) {
        auto control = std::make_shared<UIView>(CGRectMake(0, 0, c.width, 30));
        auto item = std::make_shared<QDTableControlItem>();
        item->setCaption("收货人");
        item->setControl(control);
        auto twin = std::make_shared<UIView>(CGRectMake(0, 0, c.width, 30));
        base->setObject(TableControlItem::itemWithCaptionControl("收货人", twin));
        base->layoutIfNeeded();

        cell->setObject(item);
        cell->layoutIfNeeded();
        const CGRect f = control->frame(), b = twin->frame();
        if (c.wide) {
            // Wide: x 110 and width 250 whatever the control's own width, so 300 is cut to 250; y
            // and height are as the base cell gives them.
            EXPECT_EQ(f, CGRectMake(110, b.origin.y, 250, b.size.height)) << c.width;
        } else {
            // Narrow: the base cell's frame moved 10 points left, with the width unchanged.
            EXPECT_EQ(f, CGRectMake(b.origin.x - 10, b.origin.y, b.size.width, b.size.height)) << c.width;
        }
        // The caption label is inset 20 across and 10 down from the content view.
        EXPECT_EQ(cell->textLabel()->frame(), CGRectInset(cell->contentView()->bounds(), 20, 10)) << c.width;
        EXPECT_EQ(cell->textLabel()->font()->pointSize(), 16);
    }
    // Checked after the loop, on the last item's layout; y 50 is the 51-high cell's height less 1.
    EXPECT_EQ(cell->separatorLineView()->frame(), CGRectMake(8, 50, 374, 3));
    EXPECT_EQ(cell->separatorLineView()->superview(), cell->contentView());

    // The item already shown is not set again.
    auto item = std::dynamic_pointer_cast<TableControlItem>(cell->object());
    cell->textLabel()->setFont(UIFont::systemFontOfSize(9));
    cell->setObject(item);
    // The 9-point font set by hand survives, so setObject with the item already shown returns
    // before it styles the label again.
    EXPECT_EQ(cell->textLabel()->font()->pointSize(), 9);
}

// The text cell shows a disclosure arrow only when the item has both a delegate and a selector,
// and clears the arrow for other items.
TEST_F(TableCellsTest, TextCellShowsTheArrowOnlyForATapTarget) {
    auto target = std::make_shared<CellsTestTapTarget>();
    auto cell = makeCell<QDTableTextItemCell>("QDTableTextItemCell", 400, 51);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->style(), UITableViewCellStyleValue2);
    auto selected = cell->selectedBackgroundView();
    ASSERT_TRUE(selected);
    // Selected rows get a black background at 6 % opacity and black text.
    EXPECT_TRUE(selected->backgroundColor()->isEqual(UIColor::colorWithWhiteAlpha(0, 0.06)));
    EXPECT_TRUE(cell->textLabel()->highlightedTextColor()->isEqual(UIColor::blackColor()));

    auto tappableItem = std::make_shared<QDTableTextItem>();
    tappableItem->setText("查看物流");
    tappableItem->setDelegate(target);
    tappableItem->setSelector("open:");
    auto delegateOnly = std::make_shared<QDTableTextItem>();
    delegateOnly->setText("无选择器");
    delegateOnly->setDelegate(target);
    auto plain = std::make_shared<QDTableTextItem>();
    plain->setText("订单编号");

    cell->setObject(tappableItem);
    auto arrow = cell->accessoryView();
    ASSERT_TRUE(arrow);
    // The accessory is a clear 20 by 16 view holding one 10 by 16 image at its origin, so the
    // arrow fills its left half.
    EXPECT_EQ(arrow->frame().size, CGSizeMake(20, 16));
    EXPECT_TRUE(arrow->backgroundColor()->isEqual(UIColor::clearColor()));
    ASSERT_EQ(arrow->subviews().size(), 1u);
    auto arrowImage = std::dynamic_pointer_cast<UIImageView>(arrow->subviews()[0]);
    ASSERT_TRUE(arrowImage);
    EXPECT_EQ(arrowImage->frame(), CGRectMake(0, 0, 10, 16));
    ASSERT_TRUE(arrowImage->image());
    EXPECT_EQ(arrowImage->image()->size(), CGSizeMake(10, 16));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->textLabel()->text(), "查看物流");
    EXPECT_EQ(cell->textLabel()->frame(), CGRectInset(cell->contentView()->bounds(), 20, 10));
    EXPECT_EQ(cell->separatorLineView()->frame(), CGRectMake(8, 50, 374, 3));
    RenderedView shot(*cell);
    shot.save("TableCellsTest_textRow");
    // The arrow's frame is converted from the accessory view to cell coordinates before counting,
    // because the shot is of the whole cell.
    EXPECT_GT(shot.countDiffering(cell->convertRectFromView(arrowImage->frame(), arrow.get()), kCellsWhite), 10);
    // The top row of the 374-wide separator: more than 300 of its pixels differ from white.
    EXPECT_GT(shot.countDiffering(CGRectMake(8, 50, 374, 1), kCellsWhite), 300);  // the separator line

    // The same item again changes nothing; rows without a tap target have no arrow, also
    // in a cell that showed one before.
    cell->textLabel()->setText("changed");
    cell->setObject(tappableItem);
    // The hand-set text remains, so showing the item already shown does nothing.
    EXPECT_EQ(cell->textLabel()->text(), "changed");
    // Each of these is shown after the tappable item, so the arrow has to be removed, not just
    // left uncreated.
    for (const auto& item : {delegateOnly, plain}) {
        cell->setObject(item);
        EXPECT_EQ(cell->accessoryView(), nullptr) << item->text();
        EXPECT_EQ(cell->textLabel()->text(), item->text());
        EXPECT_EQ(cell->textLabel()->font()->pointSize(), 16);
    }
}

// The caption cell's row heights and label frames follow the caption's measured line height inside
// a 48-high band.
TEST_F(TableCellsTest, CaptionCellHeightsAndLayoutFollowTheMeasuredCaption) {
    auto font = QDXStyleSheet::globalFont("normalFont");
    auto noCaption = std::make_shared<QDTableCaptionItem>();
    noCaption->setText("浙江省杭州市西湖区文三路");
    auto captioned = std::make_shared<QDTableCaptionItem>();
    captioned->setText("12");
    captioned->setCaption("数量");
    captioned->setURL("http://example.test/");
    // One line of the caption measured in the global normal font; the expected values below are
    // built from it.
    const double lineHeight = sizeWithFont("数量", *font).height;  // one line, as measured
    // With no caption, the expected height is one measured line plus 51, e.g. 71 for a 20-high
    // line.
    EXPECT_EQ(rowHeight("QDTableCaptionItemCell", noCaption), lineHeight + 51);
    // Written as caption height + (48 − caption height) + 3, so a one-line caption under 48 high
    // gives 51, the same as the 48-high caption further down.
    EXPECT_EQ(rowHeight("QDTableCaptionItemCell", captioned), lineHeight + 48 - lineHeight + 3);

    auto cell = makeCell<QDTableCaptionItemCell>("QDTableCaptionItemCell", 400, lineHeight + 48 - lineHeight + 3);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->style(), UITableViewCellStyleValue2);
    EXPECT_EQ(cell->textLabel()->numberOfLines(), 1);
    EXPECT_EQ(cell->detailTextLabel()->numberOfLines(), 0);
    EXPECT_TRUE(cell->detailTextLabel()->textColor()->isEqual(QDXStyleSheet::globalColor("textFieldColor")));
    cell->setObject(captioned);
    EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryNone);  // despite the URL
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone);
    cell->layoutIfNeeded();
    // The caption is centred in the 48 band and truncated: a 19-high line gives trunc(14.5) = 14.
    const double voz = std::trunc((48 - lineHeight) / 2);
    // The caption is at x 20 and 100 wide. The detail is 270 wide and ends 10 from the right, so
    // it starts at 400 − 10 − 270 = 120, right where the caption ends.
    EXPECT_EQ(cell->textLabel()->frame(), CGRectMake(20, voz, 100, lineHeight));
    EXPECT_EQ(cell->detailTextLabel()->frame(), CGRectMake(400 - 10 - 270, voz, 270, lineHeight));
    // The separator sits on the last row of the cell, whatever the cell's height.
    EXPECT_EQ(cell->separatorLineView()->frame(), CGRectMake(8, cell->bounds().size.height - 1, 374, 3));
    cell->setBackgroundColor(UIColor::whiteColor());
    RenderedView(*cell).save("TableCellsTest_captionRow");
    cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    cell->setObject(captioned);  // the item already shown: nothing is done
    EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryDisclosureIndicator);

    // A caption exactly 48 high: no band left, the caption at y 0.
    StyleSheet::setGlobalStyleSheet(std::make_shared<CellsTestLargeFontSheet>());
    auto tall = std::make_shared<QDTableCaptionItem>();
    tall->setCaption("备注");
    tall->setText("无");
    // A 48-high caption leaves nothing of the band: (48 − 48) / 2 = 0, and the row is 48 + 3.
    EXPECT_EQ(QDTableCaptionItemCell::captionHeightForText("备注"), 48);
    EXPECT_EQ(rowHeight("QDTableCaptionItemCell", tall), 48 + 3);
    auto large = makeCell<QDTableCaptionItemCell>("QDTableCaptionItemCell", 400, 51);
    large->setObject(tall);
    large->layoutIfNeeded();
    // The caption fills the band from y 0, and the detail still starts at 20 + 100 = 120.
    EXPECT_EQ(large->textLabel()->frame(), CGRectMake(20, 0, 100, 48));
    EXPECT_EQ(large->detailTextLabel()->frame().origin, CGPointMake(120, 0));
}

// The loading row centres the spinner and the prompt, 10 apart, as one group, and it ignores the
// object it is given.
TEST_F(TableCellsTest, LoadingRowCentresSpinnerAndTextAsOneGroup) {
    auto cell = makeCell<LoadingPromptTableViewCell>("LoadingPromptTableViewCell", 600, 246);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleNone);
    EXPECT_EQ(cell->autoresizingMask(), unsigned(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight));
    auto spinner = cell->indicator();
    auto label = cell->promptLabel();
    // The spinner runs and the prompt text is set as soon as the cell exists, before any object.
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->activityIndicatorViewStyle(), UIActivityIndicatorViewStyleGray);
    EXPECT_EQ(label->text(), "正在加载");
    EXPECT_EQ(label->font()->pointSize(), 17);
    cell->setObject(TableMoreButton::itemWithTextSubtitle("更多"));
    cell->layoutIfNeeded();

    const CGSize text = sizeWithFont("正在加载", *label->font());
    EXPECT_EQ(label->frame().size, text);
    const double spinnerWidth = spinner->frame().size.width;
    // group = trunc(spinner width + text width + 10) and left = trunc((600 − group) / 2). With a
    // 20-wide spinner and 68-wide text: group 98, left 251, spinner centre 261, label centre
    // floor(251 + 98 − 34) = 315.
    const double group = std::trunc(spinnerWidth + text.width + 10);
    const double left = std::trunc((600 - group) / 2);
    // Both centres sit at y 123, half of the 246-high row.
    EXPECT_EQ(spinner->center(), CGPointMake(std::floor(left + spinnerWidth / 2), 123));
    EXPECT_EQ(label->center(), CGPointMake(std::floor(left + group - text.width / 2), 123));
    // The gap is 10 to within a point; the floors on the centres account for the difference.
    EXPECT_NEAR(label->frame().origin.x - CGRectGetMaxX(spinner->frame()), 10, 1);
    EXPECT_EQ(label->text(), "正在加载");  // the object is not shown

    RenderedView shot(*cell);
    shot.save("TableCellsTest_loadingRow");
    // More than 20 pixels of the prompt differ from white, so the text is really drawn.
    EXPECT_GT(shot.countDiffering(label->frame(), kCellsWhite), 20);
}
