// The cells of the trace rows, the status row of the bought-trades list and the
// company view's neighbours, on real views: row heights, the look of the latest step
// against the others (also when a cell is reused), the arrow of the status row, the
// order rows with and without their frame, the picture strip, the styled summary, with
// rendered pictures and pixel checks. Pictures come from the loopback picture host.
#include "AccountTestSupport.h"

#include <cmath>

#include "Libraries/QDXScreens/Account/QDClearCell.h"
#include "Libraries/QDXScreens/Account/QDClearItem.h"
#include "Libraries/QDXScreens/Account/QDOutSidCell.h"
#include "Libraries/QDXScreens/Account/QDShortClearCell.h"
#include "Libraries/QDXScreens/Account/QDShortClearItem.h"
#include "Libraries/QDXScreens/Account/QDTraceCell.h"
#include "Libraries/QDXScreens/Account/QDTraceItem.h"
#include "Libraries/QDXScreens/Account/QDTraceMultipleOrdersCell.h"
#include "Libraries/QDXScreens/Account/QDTraceMultipleOrdersItem.h"
#include "Libraries/QDXScreens/Account/QDTraceShipmentCell.h"
#include "Libraries/QDXScreens/Account/QDTraceShipmentItem.h"
#include "Libraries/QDXScreens/Account/QDTraceSingleOrderCell.h"
#include "Libraries/QDXScreens/Account/QDTraceSingleOrderItem.h"
#include "Libraries/QDXScreens/Account/QDTraceStatusCell.h"
#include "Libraries/QDXScreens/Account/QDTraceStatusItem.h"
#include "Libraries/QDXScreens/Account/QDTraceSummaryCell.h"
#include "Libraries/QDXScreens/Account/QDTraceSummaryItem.h"
#include "Libraries/QDXScreens/Account/QDTraceTitileCell.h"
#include "Libraries/QDXScreens/Account/QDTraceTitileItem.h"
#include "Libraries/QDXScreens/Account/QDTraceWaybillCell.h"
#include "Libraries/QDXScreens/Account/QDTraceWaybillItem.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/TableFramework/Items/TableTextItem.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/TableFramework/Views/StyledTextLabel.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITextView.h"
#include "Support/Renderer/RenderedView.h"

using namespace account_test;

namespace {

// Reference pixels for the side borders and lines, and for the white cell background.
constexpr CGPixel kTraceCellsBorderGrey{195, 198, 203, 255};
constexpr CGPixel kTraceCellsWhite{255, 255, 255, 255};

// Builds `count` copies of one Han character so that a description has a known number of
// characters per line.
std::string repeatedHan(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += "运";
    return out;
}

// Frames are compared field by field within 0.01 so that fractional layout results still match
// whole-point expectations.
bool traceCellsSameFrame(const CGRect& a, const CGRect& b) {
    return std::abs(a.origin.x - b.origin.x) < 0.01 && std::abs(a.origin.y - b.origin.y) < 0.01 &&
           std::abs(a.size.width - b.size.width) < 0.01 && std::abs(a.size.height - b.size.height) < 0.01;
}

// Null gives false; each channel is scaled to 0–255 and rounded before comparing, so (255, 68, 0)
// matches a colour stored as fractions.
bool sameColour(const std::shared_ptr<UIColor>& colour, int r, int g, int b) {
    if (!colour) return false;
    const auto& c = colour->CGColor();
    return std::lround(c.red * 255) == r && std::lround(c.green * 255) == g && std::lround(c.blue * 255) == b;
}

// The height of a row showing the item in a cell of the class.
template <class Cell>
double traceCellsRowHeight(const std::shared_ptr<NSObject>& item) {
    // Asks the cell class for the row height with a null table view, as a table would before
    // creating any cell.
    return TableViewCell::rowHeightForObjectOfCellClass(Cell::staticClass(), nullptr, item);
}

// Fixture that places cells in the test window and waits for their pictures from the loopback
// host.
class TraceCells : public AccountScreenTest {
protected:
    // A cell of the class in the window, width × height, showing the item.
    template <class Cell>
    std::shared_ptr<Cell> shown(const std::shared_ptr<NSObject>& item, double width, double height) {
        // The frame is set before the item so that setObject and layout see the final width;
        // adding the cell to the window lets it lay out and render as a row would.
        auto cell = std::make_shared<Cell>();
        cell->setFrame(CGRectMake(0, 0, width, height));
        cell->setObject(item);
        window->addSubview(cell);
        cell->layoutIfNeeded();
        return cell;
    }
    // Lets every picture load from the loopback host.
    void picturesArrive(size_t requests) {
        // Waits until the host has seen `requests` requests and no transfer is active, then drains
        // the main loop so the loaded pictures reach their views; a failed ASSERT returns only
        // from this helper.
        ASSERT_TRUE(runUntil([&] { return server.requestCount() >= requests; }));
        ASSERT_TRUE(runUntil([&] { return HTTPEngine::shared().activeTransferCount() == 0; }));
        main->runUntilIdle();
    }
};

}  // namespace

TEST_F(TraceCells, RowHeights) {
    struct Case {
        const char* name;
        double height;
        double expected;
    };
    // Worked numbers: 24 Han make two lines, 34 high, so still 54; 25 need three lines, 51 high,
    // so 71; 37 need four, 68 high, so 88; the lastTrace flag leaves the height alone.
    const std::vector<Case> cases{
        // A step: its description in the 14-point font within 170 points (12 Han a line, 17 a line
        // rounded up to whole points); up to 34 high gives 54, more its height + 20.
        {"step without a description", traceCellsRowHeight<QDTraceCell>(QDTraceItem::itemWithTextCaptionLastTrace("t", "", false)), 54},
        {"step of one line", traceCellsRowHeight<QDTraceCell>(QDTraceItem::itemWithTextCaptionLastTrace("t", repeatedHan(12), false)), 54},
        {"step of two lines", traceCellsRowHeight<QDTraceCell>(QDTraceItem::itemWithTextCaptionLastTrace("t", repeatedHan(24), true)), 54},
        {"step of three lines", traceCellsRowHeight<QDTraceCell>(QDTraceItem::itemWithTextCaptionLastTrace("t", repeatedHan(25), false)), 51 + 20},
        {"step of four lines", traceCellsRowHeight<QDTraceCell>(QDTraceItem::itemWithTextCaptionLastTrace("t", repeatedHan(37), false)), 68 + 20},
        {"status", traceCellsRowHeight<QDTraceStatusCell>(QDTraceStatusItem::itemWithTextHaveOutSid("x", true)), 51},
        {"title", traceCellsRowHeight<QDTraceTitileCell>(QDTraceTitileItem::initWithImageName("trade_title_tracking")), 28},
        {"summary", traceCellsRowHeight<QDTraceSummaryCell>(QDTraceSummaryItem::itemWithTextCaption("a", "b")), 38},
        {"waybill number", traceCellsRowHeight<QDOutSidCell>(TableTextItem::itemWithText("运单号码:无")), 48},
        {"spacer", traceCellsRowHeight<QDClearCell>(QDClearItem::itemWithText("")), 20},
        {"short spacer", traceCellsRowHeight<QDShortClearCell>(QDShortClearItem::itemWithText("")), 10},
        {"closed block", traceCellsRowHeight<QDTraceShipmentCell>(QDTraceShipmentItem::itemWithArrayNeedDetail({}, false)), 98},
        {"open block", traceCellsRowHeight<QDTraceShipmentCell>(QDTraceShipmentItem::itemWithArrayNeedDetail({}, true)), 212},
    };
    for (const auto& c : cases) EXPECT_EQ(c.height, c.expected) << c.name;

    // The frame adds 12 points to both order rows: 58 plain, 70 framed.
    for (bool framed : {false, true}) {
        auto single = QDTraceSingleOrderItem::itemWithTextSubtitleImageURL("t", "s", "u");
        single->setNeedBorder(framed);
        auto pictures = QDTraceMultipleOrdersItem::itemWithImagesArray({"u"});
        pictures->setNeedBorder(framed);
        EXPECT_EQ(traceCellsRowHeight<QDTraceSingleOrderCell>(single), framed ? 70 : 58);
        EXPECT_EQ(traceCellsRowHeight<QDTraceMultipleOrdersCell>(pictures), framed ? 70 : 58);
    }
}

TEST_F(TraceCells, OnlyTheLatestStepIsRedWithTheBottomLine) {
    auto earlier = QDTraceItem::itemWithTextCaptionLastTrace("2012-05-01 09:00:00", "卖家已发货", false);
    auto latest = QDTraceItem::itemWithTextCaptionLastTrace("2012-05-03 11:00:00", "已签收", true);
    auto other = QDTraceItem::itemWithTextCaptionLastTrace("2012-05-02 10:00:00", "到达上海", false);
    // One cell is created and then reused for all three steps, so each pass also checks that the
    // previous look is undone.
    auto cell = shown<QDTraceCell>(earlier, 306, 54);

    // One cell, reused: earlier step, latest step, another earlier step.
    for (const auto& item : {earlier, latest, other}) {
        const bool last = item->lastTrace();
        SCOPED_TRACE(item->caption());
        cell->setObject(item);
        cell->layoutIfNeeded();
        auto content = cell->contentView();
        EXPECT_EQ(cell->captionLabel()->text(), item->caption());
        EXPECT_EQ(cell->detailTextLabel()->text(), item->text());
        EXPECT_EQ(cell->iconView()->image(), UIImage::imageNamed(last ? "trade_image_red_icon" : "trade_image_green_icon"));
        for (const auto& label : {cell->captionLabel(), cell->detailTextLabel()})
            EXPECT_TRUE(last ? sameColour(label->textColor(), 255, 68, 0) : sameColour(label->textColor(), 136, 136, 136));
        // Checked by parent view: the latest step must attach the bottom line and detach the
        // separator, and the others the reverse, on every reuse.
        EXPECT_EQ(cell->bottomLineView()->superview() == content, last);
        EXPECT_EQ(cell->separatorLineView()->superview() == content, !last);
        // The latest step's icon moves from x 10 to 11 and its caption from 30 to 32.
        EXPECT_PRED2(traceCellsSameFrame, cell->iconView()->frame(), CGRectMake(last ? 11 : 10, 22, 10, 10));
        const CGRect caption = cell->captionLabel()->frame();
        EXPECT_EQ(caption.origin.x, last ? 32 : 30);
        EXPECT_LE(caption.size.width, 170);
        // The caption is centred vertically in the 54-point row, rounded down to a whole point.
        EXPECT_EQ(caption.origin.y, std::floor((54 - caption.size.height) / 2));
        EXPECT_PRED2(traceCellsSameFrame, cell->detailTextLabel()->frame(), CGRectMake(210, 10, 90, 34));
        EXPECT_PRED2(traceCellsSameFrame, cell->leftBorderView()->frame(), CGRectMake(0, 0, 2, 54));
        EXPECT_PRED2(traceCellsSameFrame, cell->rightBorderView()->frame(), CGRectMake(304, 0, 2, 54));

        RenderedView shot(*cell);
        shot.save(last ? "TraceCells_latest_step" : "TraceCells_earlier_step");
        // The 2-point grey line under the latest step; the dotted line under the others.
        const CGRect lowest = CGRectMake(6, 53, 296, 1), above = CGRectMake(6, 52, 296, 1);
        if (last) {
            // For the latest step both rows are solid grey, which shows a 2-point line.
            EXPECT_EQ(shot.countDiffering(lowest, kTraceCellsBorderGrey, 8), 0);
            EXPECT_EQ(shot.countDiffering(above, kTraceCellsBorderGrey, 8), 0);
        } else {
            // For earlier steps between 100 and 260 of the 296 pixels differ from white, so the
            // line is neither missing nor solid, and the row above stays white.
            const int dots = shot.countDiffering(lowest, kTraceCellsWhite, 20);
            EXPECT_GT(dots, 100);
            EXPECT_LT(dots, 260);
            EXPECT_EQ(shot.countDiffering(above, kTraceCellsWhite, 8), 0);
        }
        // A white gap remains just above the lines, in the middle of the row.
        EXPECT_TRUE(pixelNear(shot.at(150, 51.5), kTraceCellsWhite));
        EXPECT_TRUE(pixelNear(shot.at(0.5, 20), kTraceCellsBorderGrey));  // side borders
        EXPECT_TRUE(pixelNear(shot.at(305.5, 20), kTraceCellsBorderGrey));
        // The description is drawn in its colour.
        EXPECT_GT(shot.countDiffering(caption, kTraceCellsWhite, 60), 10);
    }

    // The item it shows again changes nothing, even when the item has changed meanwhile.
    other->setLastTrace(true);
    // `other` is the item already shown, so setting it again keeps the green icon although its
    // lastTrace is now true.
    cell->setObject(other);
    EXPECT_EQ(cell->iconView()->image(), UIImage::imageNamed("trade_image_green_icon"));
}

TEST_F(TraceCells, TheStatusRowShowsItsArrowOnlyWithAWaybill) {
    auto cell = shown<QDTraceStatusCell>(QDTraceStatusItem::itemWithTextHaveOutSid("卖家已发货，正在运输中", true), 768, 51);
    EXPECT_FALSE(cell->arrowView()->isHidden());
    // The arrow sits 40 points in from the right edge: 768 − 10 − 40 = 718.
    EXPECT_PRED2(traceCellsSameFrame, cell->arrowView()->frame(), CGRectMake(768 - 10 - 40, 16, 10, 16));
    // Label and separator both start 20 in and are 728 wide, 40 less than the cell.
    EXPECT_PRED2(traceCellsSameFrame, cell->textLabel()->frame(), CGRectMake(20, 14, 728, 20));
    EXPECT_PRED2(traceCellsSameFrame, cell->separatorView()->frame(), CGRectMake(20, 40, 728, 2));
    EXPECT_TRUE(sameColour(cell->textLabel()->textColor(), 255, 71, 4));
    EXPECT_TRUE(cell->selectedBackgroundView());
    RenderedView shot(*cell);
    shot.save("TraceCells_status");
    // More than 5 non-white pixels inside the arrow's frame show it is drawn.
    EXPECT_GT(shot.countDiffering(cell->arrowView()->frame(), kTraceCellsWhite), 5);

    // Reused without a waybill, the cell hides the arrow and shows the new text.
    cell->setObject(QDTraceStatusItem::itemWithTextHaveOutSid("暂无物流信息", false));
    EXPECT_TRUE(cell->arrowView()->isHidden());
    EXPECT_EQ(cell->textLabel()->text(), "暂无物流信息");
}

TEST_F(TraceCells, OrderRowsWithAndWithoutTheirFrame) {
    for (bool framed : {false, true}) {
        SCOPED_TRACE(framed ? "framed" : "plain");
        // A framed row pushes its pictures and labels 12 points down.
        const double top = framed ? 12 : 0;
        // The tag gives each pass its own picture names, so the framed pass makes four requests of
        // its own.
        const std::string tag = framed ? "framed" : "plain";
        auto single = QDTraceSingleOrderItem::itemWithTextSubtitleImageURL("连衣裙", "颜色:红色", picture("dress" + tag));
        single->setNeedBorder(framed);
        auto cell = shown<QDTraceSingleOrderCell>(single, 306, framed ? 70 : 58);
        // The cell appends a line break and two spaces to the title.
        EXPECT_EQ(cell->textLabel()->text(), "连衣裙\n  ");
        EXPECT_EQ(cell->detailTextLabel()->text(), "颜色:红色");
        // The cell asks for the picture URL with "_100x100.jpg" appended; the built-in remote
        // image view stays hidden and empty.
        EXPECT_EQ(cell->pictureView()->urlPath(), picture("dress" + tag) + "_100x100.jpg");
        EXPECT_TRUE(cell->remoteImageView()->isHidden());
        EXPECT_EQ(cell->remoteImageView()->urlPath(), "");
        EXPECT_PRED2(traceCellsSameFrame, cell->pictureView()->frame(), CGRectMake(12, top, 46, 46));
        // The title starts 2 points above the picture's top and the subtitle 28 below it.
        EXPECT_PRED2(traceCellsSameFrame, cell->textLabel()->frame(), CGRectMake(68, top - 2, 220, 30));
        EXPECT_PRED2(traceCellsSameFrame, cell->detailTextLabel()->frame(), CGRectMake(68, top + 28, 220, 15));
        EXPECT_EQ(cell->contentView()->layer()->borderWidth(), framed ? 2 : 0);

        auto strip = QDTraceMultipleOrdersItem::itemWithImagesArray({picture("a" + tag), picture("b" + tag), picture("c" + tag)});
        strip->setNeedBorder(framed);
        auto pictures = shown<QDTraceMultipleOrdersCell>(strip, 306, framed ? 70 : 58);
        // The scroll view keeps the same frame framed or plain; only the pictures inside it move
        // down.
        EXPECT_PRED2(traceCellsSameFrame, pictures->scrollView()->frame(), CGRectMake(12, 0, 282, 58));
        // Three pictures 58 apart with the last 46 wide give 2 × 58 + 46 = 162.
        EXPECT_EQ(pictures->scrollView()->contentSize().width, 162);  // 2 × 58 + 46
        ASSERT_EQ(pictures->pictureViews().size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_PRED2(traceCellsSameFrame, pictures->pictureViews()[k]->frame(), CGRectMake(58.0 * k, top, 46, 46));
            EXPECT_EQ(pictures->pictureViews()[k]->urlPath(), strip->imagesArray()[k] + "_100x100.jpg");
        }
        EXPECT_TRUE(pictures->remoteImageView()->isHidden());
        EXPECT_EQ(pictures->contentView()->layer()->borderWidth(), framed ? 2 : 0);

        // Expects 4 requests after the plain pass (one single picture, three in the strip) and 8
        // after the framed one.
        picturesArrive(framed ? 8 : 4);
        RenderedView singleShot(*cell), stripShot(*pictures);
        singleShot.save(framed ? "TraceCells_single_framed" : "TraceCells_single");
        stripShot.save(framed ? "TraceCells_pictures_framed" : "TraceCells_pictures");
        // Sample points are picture centres: 12 + 23 = 35 for the single row, and 12 + 116 + 23
        // for the third picture of the strip.
        EXPECT_TRUE(pixelNear(singleShot.at(35, top + 23), kOrderPictureColour));
        EXPECT_TRUE(pixelNear(stripShot.at(12 + 116 + 23, top + 23), kOrderPictureColour));
        // The grey left border appears only on the framed row.
        EXPECT_EQ(pixelNear(singleShot.at(0.5, 35), kTraceCellsBorderGrey), framed);
        // Removed so the next pass's cells don't overlap these in the window.
        cell->removeFromSuperview();
        pictures->removeFromSuperview();
    }

    // A reused strip shows only its new pictures; none at all for no order.
    auto pictures = shown<QDTraceMultipleOrdersCell>(QDTraceMultipleOrdersItem::itemWithImagesArray({"a", "b"}), 306, 58);
    // Reuse drops the two earlier picture views; only the new one remains, inside the scroll view,
    // and the content width shrinks to one picture.
    pictures->setObject(QDTraceMultipleOrdersItem::itemWithImagesArray({picture("z")}));
    ASSERT_EQ(pictures->pictureViews().size(), 1u);
    EXPECT_EQ(pictures->pictureViews()[0]->superview(), pictures->scrollView());
    EXPECT_EQ(pictures->scrollView()->contentSize().width, 46);
    // An empty list leaves no picture views and a zero content width.
    pictures->setObject(QDTraceMultipleOrdersItem::itemWithImagesArray({}));
    EXPECT_TRUE(pictures->pictureViews().empty());
    EXPECT_EQ(pictures->scrollView()->contentSize().width, 0);
}

TEST_F(TraceCells, TheSummaryIsStyledText) {
    const std::string text = R"(<span class="tradeGray136LittleText">共 </span>)"
                             R"(<span class="tradeBlackPriceLittleText">5</span>)"
                             R"(<span class="tradeGray136LittleText"> 件商品</span>)";
    const std::string caption = R"(<span class="tradeBlackPriceLittleText">总价 : </span>)"
                                R"(<span class="tradeBlackPriceLittleText">￥58.00</span>)"
                                "\t"
                                R"(<span class="tradeGray136LittleText">(快递:￥10.00)</span>)";
    auto cell = shown<QDTraceSummaryCell>(QDTraceSummaryItem::itemWithTextCaption(text, caption), 306, 38);
    EXPECT_EQ(cell->textLabel()->text(), "");  // the plain labels show no markup
    EXPECT_PRED2(traceCellsSameFrame, cell->priceLabel()->frame(), CGRectMake(12, 9, 220, 20));
    // The item count is right-aligned in a 70-point label that starts at x 220.
    EXPECT_PRED2(traceCellsSameFrame, cell->countLabel()->frame(), CGRectMake(220, 11, 70, 16));
    EXPECT_EQ(cell->countLabel()->textAlignment(), UITextAlignmentRight);

    // Each span in the font and colour of its text class.
    auto runsOf = [](StyledTextLabel& label) {
        std::vector<std::string> runs;
        for (const auto& frame : label.text()->frames())
            runs.push_back(frame.text + "|" +
                           (sameColour(frame.color, 0, 0, 0)         ? "black"
                            : sameColour(frame.color, 136, 136, 136) ? "grey"
                                                                      : "?"));
        return runs;
    };
    EXPECT_EQ(runsOf(*cell->countLabel()), (std::vector<std::string>{"共 |grey", "5|black", " 件商品|grey"}));
    // (The tab between the price and the postage is markup white space: drawn as a blank.)
    EXPECT_EQ(runsOf(*cell->priceLabel()),
              (std::vector<std::string>{"总价 : ￥58.00|black", " |?", "(快递:￥10.00)|grey"}));
    RenderedView shot(*cell);
    shot.save("TraceCells_summary");
    // More than 20 pixels of the count label differ from white, so the styled text is drawn.
    EXPECT_GT(shot.countDiffering(cell->countLabel()->frame(), kTraceCellsWhite, 60), 20);
}

TEST_F(TraceCells, WaybillLinesAndTitles) {
    auto number = shown<QDOutSidCell>(TableTextItem::itemWithText("运单号码:SF1001"), 306, 48);
    EXPECT_EQ(number->textView()->text(), "运单号码:SF1001");
    EXPECT_EQ(number->textLabel()->text(), "");
    EXPECT_PRED2(traceCellsSameFrame, number->textView()->frame(), CGRectMake(5, 9, 310, 30));
    EXPECT_FALSE(number->textView()->isEditable());
    // The waybill number row puts its 2-point border on the cell's own layer, where the order rows
    // use the content view's layer.
    EXPECT_EQ(number->layer()->borderWidth(), 2);

    auto line = shown<QDTraceWaybillCell>(QDTraceWaybillItem::itemWithText("订单编号 : 201205010001"), 306, 38);
    EXPECT_EQ(line->textView()->text(), "订单编号 : 201205010001");
    EXPECT_EQ(line->textLabel()->text(), "");
    EXPECT_PRED2(traceCellsSameFrame, line->textView()->frame(), CGRectMake(5, 5, 306, 38));

    auto title = shown<QDTraceTitileCell>(QDTraceTitileItem::initWithImageName("trade_title_tracking"), 306, 28);
    EXPECT_EQ(title->titleImageView()->image(), UIImage::imageNamed("trade_title_tracking"));
    EXPECT_PRED2(traceCellsSameFrame, title->titleImageView()->frame(), CGRectMake(0, 0, 306, 28));

    // Both spacer cells are cast to their common base so one loop can check them.
    for (const auto& spacer : {std::static_pointer_cast<UITableViewCell>(shown<QDClearCell>(QDClearItem::itemWithText("x"), 306, 20)),
                               std::static_pointer_cast<UITableViewCell>(shown<QDShortClearCell>(QDShortClearItem::itemWithText("x"), 306, 10))}) {
        EXPECT_EQ(spacer->textLabel()->text(), "");
        EXPECT_EQ(spacer->selectionStyle(), UITableViewCellSelectionStyleNone);
        RenderedView shot(*spacer);
        // Every pixel stays fully transparent with zero tolerance, so the spacer draws nothing,
        // not even the item's text.
        EXPECT_EQ(shot.countDiffering(spacer->bounds(), {0, 0, 0, 0}, 0), 0);  // nothing drawn
    }
}
