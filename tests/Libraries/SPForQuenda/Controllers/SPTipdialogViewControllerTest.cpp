/*
 * Checks the bottom tip sheet that SPTipdialogViewController builds: where it lays out the title,
 * the detail lines and the buttons, which button picture each dialog type gets, how the sheet
 * grows or turns into a scrolling band when the lines do not fit, and what tapping its buttons
 * reports. Each test fills an SPTipDialogInfo through the tip helper and makes the controller with
 * init or a library entry point. It then reads frames from the view tree with lines, column and
 * sheetButton. Pixel checks add the view to the SheetTest window and render it, and loops remove
 * the view again so the next case renders alone.
 */
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Controllers/SPTipdialogViewController.h"
#include "Libraries/SPForQuenda/Models/SPTipDialogInfo.h"
#include "Libraries/SPForQuenda/Controllers/SheetTestSupport.h"
#include "Libraries/SPForQuenda/Widgets/SPUPUIControl.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Dialogs laid out with the fixed-metric measurer (24-point characters of the
// title: 24 wide, 29 high per line; 16-point lines: 20 high) and the four button
// pictures, 60 x 60 in colours of their own.
class SPTipdialogViewControllerTest : public SheetTest {
protected:
    // Fills only the fields every test needs: type, title and a status type that defaults to
    // err_network. Tests set account, device, tips, count or content on the returned object before
    // building the dialog.
    static std::shared_ptr<SPTipDialogInfo> tip(int32_t dialogtype, const std::string& title,
                                                const std::string& statusType = "err_network") {
        auto info = std::make_shared<SPTipDialogInfo>();
        info->setDialogtype(dialogtype);
        info->setTitle(title);
        info->setStatusType(statusType);
        return info;
    }
    // The labels of the dialog's text lines (all but the button titles), top to bottom.
    static std::vector<std::shared_ptr<UILabel>> lines(const std::shared_ptr<SPTipdialogViewController>& dialog) {
        std::vector<std::shared_ptr<UILabel>> found;
        std::function<void(const std::shared_ptr<UIView>&)> walk = [&](const std::shared_ptr<UIView>& view) {
            for (const auto& child : view->subviews()) {
                auto label = std::dynamic_pointer_cast<UILabel>(child);
                if (label && label->text() != "确定" && label->text() != "返回") found.push_back(label);
                walk(child);
            }
        };
        walk(dialog->view());
        return found;
    }
    // Turns labels into their texts so one EXPECT_EQ can compare all of them and print a readable
    // difference.
    static std::vector<std::string> texts(const std::vector<std::shared_ptr<UILabel>>& labels) {
        std::vector<std::string> out;
        for (const auto& label : labels) out.push_back(label->text());
        return out;
    }
    // The column of 340 points (or the whole sheet when the content scrolls).
    static std::shared_ptr<UIView> column(const std::shared_ptr<SPTipdialogViewController>& dialog) {
        return dialog->view()->subviews().at(0);
    }
    // Samples the centre of a 60 x 60 test picture, which reads back the colour registered for
    // that picture in SheetTest. A null image gives a default pixel and is never dereferenced.
    static CGPixel imagePixel(const std::shared_ptr<UIImage>& image) {
        return image ? image->CGImage()->pixelAt(30, 30) : CGPixel{};
    }
};

// Type 1 with one short title: the sheet is 290 high and sits 70 points above the bottom of the
// 1024-point portrait screen (y 664), with the column centred at (768 - 340) / 2 = 214.
TEST_F(SPTipdialogViewControllerTest, ATitleAloneIsCentredAboveOneConfirmButton) {
    auto dialog = SPUPUIControl::createTipDialog(tip(1, "网络错误，请重试！"));
    EXPECT_EQ(dialog->dialogType(), 1);
    EXPECT_EQ(dialog->view()->frame(), CGRectMake(0, 1024 - 290 - 70, 768, 290));
    EXPECT_EQ(column(dialog)->frame(), CGRectMake(214, 0, 340, 290));
    // No scroll view exists when the lines fit the band above the buttons.
    EXPECT_FALSE(dialog->tipScrollView());

    auto title = lines(dialog);
    ASSERT_EQ(texts(title), std::vector<std::string>{"网络错误，请重试！"});
    // Nine characters of 24 points: (340 - 216) / 2 from the column's edge.
    EXPECT_EQ(title[0]->frame(), CGRectMake(62, 60, 340, 29));
    EXPECT_EQ(title[0]->font()->pointSize(), 24);

    auto confirm = sheetButton(dialog->view(), "确定");
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->superview(), column(dialog));
    // (340 - 60) / 2 = 140 centres the single button in the column; y 180 is the top of the button
    // row in a sheet that has not grown.
    EXPECT_EQ(confirm->frame(), CGRectMake(140, 180, 60, 60));
    EXPECT_FALSE(sheetButton(dialog->view(), "返回"));
    // A failure is not confirmed under the success's tick.
    EXPECT_TRUE(pixelNear(imagePixel(confirm->backgroundImageForState(UIControlStateNormal)), kNoticeColour));
    EXPECT_TRUE(pixelNear(imagePixel(confirm->backgroundImageForState(UIControlStateHighlighted)), kNoticePushColour));

    window->addSubview(dialog->view());
    RenderedView shot(*dialog->view());
    shot.save("SPTipdialog_network");
    const CGPixel white{255, 255, 255, 255};
    // The title's ink lies in the middle of the column, the button's picture under it.
    CGRect ink = shot.boundsOfDiffering(CGRectMake(0, 55, 768, 40), white);
    ASSERT_FALSE(CGRectIsEmpty(ink));
    EXPECT_NEAR(CGRectGetMidX(ink), 384, 15);
    // 384 is the sheet's middle, and 210 = 180 + 30 is the middle of the button picture.
    EXPECT_TRUE(pixelNear(shot.at(384, 210), kNoticeColour));
    // x 354 = 214 + 140 is the button's left edge in sheet coordinates, and the strip from y 258
    // lies below the 60-point picture, where the button title is drawn.
    EXPECT_GT(shot.countDiffering(CGRectMake(354, 258, 60, 14), white), 10);  // "确定"
}

// Only a success's "确定" lies under the tick: a failure, a refusal or a partial result has its own.
TEST_F(SPTipdialogViewControllerTest, OnlyASuccessConfirmsUnderTheTick) {
    struct Case {
        int32_t dialogtype;
        const char* title;
        CGPixel picture;
    } cases[] = {
        {0, "成功付款69.00元！", kConfirmColour},
        {1, "没有可支付的交易。", kNoticeColour},
        {3, "成功付款1笔订单，共9.00元，您还有1订单待付款！", kNoticeColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Built through init directly, with the same status type in every case, so only the dialog
        // type varies between the pictures.
        auto dialog = SPTipdialogViewController::init(tip(c.dialogtype, c.title, "force_exit"));
        auto confirm = sheetButton(dialog->view(), "确定");
        ASSERT_TRUE(confirm);
        window->addSubview(dialog->view());
        RenderedView shot(*dialog->view());
        // The button's centre is converted into sheet coordinates so the sampled pixel follows
        // wherever the layout places it; 210 is the middle of the picture row.
        EXPECT_TRUE(pixelNear(shot.at(CGRectGetMidX(confirm->convertRectToView(confirm->bounds(), dialog->view().get())), 210),
                              c.picture));
        // Removed so the next case renders alone in the window.
        dialog->view()->removeFromSuperview();
    }
}

// Each row adds detail fields to a type 0 success. With any detail line, the title moves up to y
// 35 and to the column's left edge, and each further line starts 10 points under the one above: 35
// + 29 + 10 = 74, then 74 + 20 + 10 = 104.
TEST_F(SPTipdialogViewControllerTest, LinesUnderTheTitle) {
    struct Row {
        const char* what;
        std::function<void(SPTipDialogInfo&)> fill;
        std::vector<std::string> texts;
        std::vector<CGRect> frames;
    };
    const Row rows[] = {
        {"account",
         [](SPTipDialogInfo& info) { info.setAccountInfo("x"); },
         {"成功付款9.00元！", "币泉账户: x"},
         {CGRectMake(0, 35, 340, 29), CGRectMake(0, 74, 340, 20)}},
        {"several orders paid",
         [](SPTipDialogInfo& info) {
             info.setAccountInfo("payer@example");
             info.setPayCount("3");
         },
         {"成功付款9.00元！", "币泉账户: payer@example", "成功订单: 3笔"},
         {CGRectMake(0, 35, 340, 29), CGRectMake(0, 74, 340, 20), CGRectMake(0, 104, 340, 20)}},
        {"several orders unpaid",
         [](SPTipDialogInfo& info) {
             // As type 1, the title stays centred at y 60 like a lone title, and the count line
             // follows at 60 + 29 + 10 = 99 as an unpaid count.
             info.setDialogtype(1);
             info.setPayCount("3");
         },
         {"成功付款9.00元！", "未付订单: 3笔"},
         {CGRectMake(74, 60, 340, 29), CGRectMake(0, 99, 340, 20)}},
        {"device and a tip",
         [](SPTipDialogInfo& info) {
             // The device line is 14 high (74 to 88), so the tip starts at 88 + 10 = 98. Tip lines
             // are 580 wide, wider than the column.
             info.setDeviceName("iPad");
             info.setTipsArray({"请留意银行短信"});
         },
         {"成功付款9.00元！", "当前设备: iPad", "请留意银行短信"},
         {CGRectMake(0, 35, 340, 29), CGRectMake(0, 74, 340, 14), CGRectMake(0, 98, 580, 14)}},
        {"content first",
         [](SPTipDialogInfo& info) {
             // The expected order puts the content line between the title and the account line.
             info.setContent("内容");
             info.setAccountInfo("x");
         },
         {"成功付款9.00元！", "内容", "币泉账户: x"},
         {CGRectMake(0, 35, 340, 29), CGRectMake(0, 74, 340, 20), CGRectMake(0, 104, 340, 20)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto info = tip(0, "成功付款9.00元！", "payment_result");
        row.fill(*info);
        auto dialog = SPTipdialogViewController::init(info);
        EXPECT_FALSE(dialog->tipScrollView());
        auto labels = lines(dialog);
        EXPECT_EQ(texts(labels), row.texts);
        std::vector<CGRect> frames;
        for (const auto& label : labels) frames.push_back(label->frame());
        EXPECT_EQ(frames, row.frames);
        // The count, account and content lines are black 16 points; the device and tips grey 14.
        for (const auto& label : labels) {
            if (label == labels[0]) continue;
            // The font size is judged by frame height: labels 14 high must use 14 points, all
            // others 16.
            EXPECT_EQ(label->font()->pointSize(), label->frame().size.height == 14 ? 14 : 16) << label->text();
        }
        // Detail lines that fit leave the button row at y 180.
        EXPECT_EQ(sheetButton(dialog->view(), "确定")->frame(), CGRectMake(140, 180, 60, 60));

        // Each line is drawn where it lies, inside the sheet's column.
        window->addSubview(dialog->view());
        RenderedView shot(*dialog->view());
        // &row - rows is the row's index, which gives each render its own file name.
        shot.save(std::string("SPTipdialog_lines_") + std::to_string(&row - rows));
        for (const auto& label : labels) {
            CGRect frame = label->frame();
            // Label frames are in column coordinates; adding the column's x of 214 moves them into
            // the sheet's.
            frame.origin.x += 214;
            EXPECT_GT(shot.countDiffering(frame, {255, 255, 255, 255}), 10) << label->text();
        }
        dialog->view()->removeFromSuperview();
    }
}

// A title that wraps to two lines (58 = 2 x 29 high) sits at x 2 and widens from 340 to 345 when
// its last character is ？, 。 or ！. A one-line title keeps 340 and stays centred.
TEST_F(SPTipdialogViewControllerTest, AWrappedTitleEndingInAClosingMarkIsWider) {
    struct Row {
        std::string title;
        CGRect frame;
    };
    const Row rows[] = {
        // Twenty characters: 14 on the first line, 6 on the second.
        {"您的交易尚未完成付款，确认退出快捷支付？", CGRectMake(2, 60, 345, 58)},
        {"您的交易尚未完成付款，确认退出快捷支付吗", CGRectMake(2, 60, 340, 58)},
        {"您的交易尚未完成付款，确认退出快捷支付。", CGRectMake(2, 60, 345, 58)},
        {"银行卡余额不足，请更换银行卡后再付款！", CGRectMake(2, 60, 345, 58)},
        // One line stays 340 wide whatever its end.
        {"确认退出快捷支付？", CGRectMake(62, 60, 340, 29)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        auto dialog = SPTipdialogViewController::init(tip(1, row.title));
        auto labels = lines(dialog);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->frame(), row.frame);
        // Zero lines means no line limit, so the character wrap mode checked next decides where
        // the title breaks.
        EXPECT_EQ(labels[0]->numberOfLines(), 0);
        EXPECT_EQ(labels[0]->lineBreakMode(), UILineBreakModeCharacterWrap);
    }

    // A wide title's account line is as wide as the title.
    auto info = tip(1, "您的交易尚未完成付款，确认退出快捷支付？");
    info->setAccountInfo("x");
    auto labels = lines(SPTipdialogViewController::init(info));
    ASSERT_EQ(labels.size(), 2u);
    // With an account line, the wide title moves to x 0, y 35, and the account line follows at 35
    // + 58 + 10 = 103 with the title's width of 345.
    EXPECT_EQ(labels[0]->frame(), CGRectMake(0, 35, 345, 58));
    EXPECT_EQ(labels[1]->frame(), CGRectMake(0, 103, 345, 20));
}

// A result with more lines than the band above the buttons (a payment with a red packet, points,
// balance and a card lists each share) grows the sheet upward until every line shows: nothing
// needs a drag, in either turn of the device.
TEST_F(SPTipdialogViewControllerTest, MoreLinesGrowTheSheetSoThatEveryLineShows) {
    // Runs once per orientation because the screen's width and height swap, which changes the
    // sheet's width and its y.
    for (auto orientation : {UIInterfaceOrientationPortrait, UIInterfaceOrientationLandscapeLeft}) {
        SCOPED_TRACE(orientation);
        UIApplication::sharedApplication()->setStatusBarOrientation(orientation);
        const double screenWidth = orientation == UIInterfaceOrientationPortrait ? 768 : 1024;
        const double screenHeight = orientation == UIInterfaceOrientationPortrait ? 1024 : 768;
        auto info = tip(0, "成功付款69.00元！", "payment_result");
        info->setAccountInfo("13800000001");
        info->setDeviceName("本机");
        info->setTipsArray({"红包抵扣¥10.00", "点数泉抵扣¥6.00", "余额支付¥20.00", "招商银行(尾号1024)支付¥33.00"});
        auto dialog = SPTipdialogViewController::init(info);
        // 29 + (20 + 10) + 24 + 4 x 24 = 179 points of lines where the band holds 130: 49 more.
        EXPECT_FALSE(dialog->tipScrollView());
        EXPECT_FALSE(dialog->scrollMark());
        // The sheet is 290 + 49 = 339 high and its y is the screen height - 339 - 70, so it grows
        // upward while its bottom stays put.
        EXPECT_EQ(dialog->view()->frame(), CGRectMake(0, screenHeight - 339 - 70, screenWidth, 339));
        EXPECT_EQ(column(dialog)->frame().size.height, 339);
        auto confirm = sheetButton(dialog->view(), "确定");
        ASSERT_TRUE(confirm);
        // The button row moves down by the same 49 points the sheet gained.
        EXPECT_EQ(confirm->frame().origin.y, 180 + 49);

        auto labels = lines(dialog);
        ASSERT_EQ(labels.size(), 7u);
        // Lines start at 35 with the title, then the account at 74, the device at 104 and the tips
        // at 128, 152, 176 and 200. The last tip, at 35 + 165, ends at 214, above the button at
        // 229.
        EXPECT_EQ(labels.back()->frame(), CGRectMake(0, 35 + 165, 580, 14));
        window->addSubview(dialog->view());
        RenderedView shot(*dialog->view());
        shot.save("SPTipdialog_grown_" + std::to_string(int(orientation)));
        const double columnX = (screenWidth - 340) / 2;
        for (const auto& label : labels) {
            CGRect frame = label->frame();
            frame.origin.x += columnX;
            // Tips are 580 wide, so narrowing each frame to 60 points checks only the first
            // characters, which lie inside the column.
            frame.size.width = 60;
            EXPECT_LT(CGRectGetMaxY(frame), confirm->frame().origin.y) << label->text();
            EXPECT_GT(shot.countDiffering(frame, {255, 255, 255, 255}), 10) << label->text() << " is drawn";
        }
        // Middle of the moved button: 180 + 49 + 30 = 259. The success type shows the confirm
        // picture.
        EXPECT_TRUE(pixelNear(shot.at(screenWidth / 2, 180 + 49 + 30), kConfirmColour));
        dialog->view()->removeFromSuperview();
    }
    // Resets the shared orientation so later tests start in portrait.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
}

// Type 1 with an account line and 30 tips gives 779 points of content, which exceeds even the
// tallest sheet's band of 518.
TEST_F(SPTipdialogViewControllerTest, LinesBeyondTheTallestSheetScrollAboveTheButtons) {
    auto info = tip(1, "支付失败", "payment_result");
    info->setAccountInfo("x");
    std::vector<std::string> tips;
    for (int i = 1; i <= 30; ++i) tips.push_back("提示" + std::to_string(i));
    info->setTipsArray(tips);
    auto dialog = SPTipdialogViewController::init(info);
    // 29 + (20 + 10) + 30 x 24 = 779 points of content; the tallest sheet (768 - 20 - 70 = 678)
    // has a band of 678 - 290 + 165 - 35 = 518.
    EXPECT_EQ(dialog->view()->frame(), CGRectMake(0, 1024 - 678 - 70, 768, 678));
    auto scroll = dialog->tipScrollView();
    ASSERT_TRUE(scroll);
    // The band ends under the last line it shows whole: the nineteenth tip (69 + 18 x 24 + 14 = 515).
    EXPECT_EQ(scroll->frame(), CGRectMake(0, 35, 768, 515));
    // The content keeps its full 779 height, so the scroll range is 779 - 515 = 264 points.
    EXPECT_EQ(scroll->contentSize(), CGSizeMake(768, 779));
    // When the content scrolls, the first subview spans the whole sheet instead of the 340-point
    // column.
    EXPECT_EQ(column(dialog)->frame(), CGRectMake(0, 0, 768, 678));
    ASSERT_EQ(scroll->subviews().size(), 1u);
    auto content = scroll->subviews()[0];
    // The 340-point column moves into the scroll content, still at x 214.
    EXPECT_EQ(content->frame(), CGRectMake(214, 0, 340, 779));

    auto labels = lines(dialog);
    ASSERT_EQ(labels.size(), 32u);
    EXPECT_EQ(labels[0]->superview(), content);
    // Label frames are now relative to the scrolled content, so the title starts at 0 rather than
    // 35. The account follows at 29 + 10 = 39, the first tip at 39 + 20 + 10 = 69 and the last at
    // 69 + 29 x 24 = 765.
    EXPECT_EQ(labels[0]->frame(), CGRectMake(0, 0, 340, 29));
    EXPECT_EQ(labels[1]->frame(), CGRectMake(0, 39, 340, 20));
    EXPECT_EQ(labels[2]->frame(), CGRectMake(0, 69, 580, 14));
    EXPECT_EQ(labels[31]->frame(), CGRectMake(0, 765, 580, 14));

    // The button stays under the band, in the middle of the sheet.
    const double buttonsY = 180 + 388;
    auto confirm = sheetButton(dialog->view(), "确定");
    ASSERT_TRUE(confirm);
    // x 354 = 214 + 140 places the button in sheet coordinates, because the column is now the
    // whole sheet.
    EXPECT_EQ(confirm->frame(), CGRectMake(354, buttonsY, 60, 60));

    // A grey mark right of the lines shows that they scroll: as high as the band is against the
    // content, at the band's top.
    auto mark = dialog->scrollMark();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->frame().origin, CGPointMake(214 + 340 + 6, 35));
    EXPECT_EQ(mark->frame().size.width, 3);
    // The mark's height scales the band's height by the share of the content it shows: 515 x 515 /
    // 779, about 340.5 points.
    EXPECT_NEAR(mark->frame().size.height, 515.0 * 515 / 779, 0.01);
    window->addSubview(dialog->view());
    const CGPixel white{255, 255, 255, 255};
    // The strip from the band's bottom (550) to one point above the button top (567) is 17 points
    // high. It must stay white, so no partly shown line leaks below the band.
    const CGRect underBand = CGRectMake(0, 35 + 515, 768, buttonsY - 1 - 35 - 515);
    {
        RenderedView top(*dialog->view());
        // Of the 120 pixels where the mark starts, more than 60 must be inked.
        EXPECT_GT(top.countDiffering(CGRectMake(560, 36, 3, 40), white), 60) << "the mark at the top";
        EXPECT_EQ(top.countDiffering(underBand, white), 0) << "no line cut under the band";
    }

    // Scrolled to the end, the last tip shows in the band and the mark at its bottom; the buttons do not move.
    scroll->setContentOffset(CGPointMake(0, 779 - 515));
    // The mark follows the offset and then ends at the band's bottom, 550.
    EXPECT_NEAR(CGRectGetMaxY(mark->frame()), 35 + 515, 0.01);
    RenderedView shot(*dialog->view());
    shot.save("SPTipdialog_scrolled");
    // The last tip's content y of 765, less the offset of 264, plus the band's top of 35, gives
    // 536. The tip then ends at 550, the band's bottom.
    EXPECT_GT(shot.countDiffering(CGRectMake(214, 35 + 765 - 264, 40, 14), white), 10);  // "提示30"
    EXPECT_EQ(shot.countDiffering(underBand, white), 0);  // nothing below the band
    // The middle of the button picture, which has not moved; type 1 shows the notice picture.
    EXPECT_TRUE(pixelNear(shot.at(384, buttonsY + 30), kNoticeColour));
}

TEST_F(SPTipdialogViewControllerTest, TheExitQuestionOffersConfirmAndBack) {
    // Status 1 passed to the exit entry point yields a type 2 dialog, which is read back from the
    // host.
    lib()->exitFortivaWithCurrentStatus(1);
    auto dialog = host->last<SPTipdialogViewController>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dialogType(), 2);
    auto confirm = sheetButton(dialog->view(), "确定");
    auto back = sheetButton(dialog->view(), "返回");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(back);
    // The two buttons split the column with centres at 95 and 245, 150 apart. In sheet coordinates
    // these are 214 + 95 = 309 and 214 + 245 = 459, the points sampled below.
    EXPECT_EQ(confirm->frame(), CGRectMake(65, 180, 60, 60));
    EXPECT_EQ(back->frame(), CGRectMake(215, 180, 60, 60));
    EXPECT_TRUE(pixelNear(imagePixel(back->backgroundImageForState(UIControlStateNormal)), kBackColour));
    EXPECT_TRUE(pixelNear(imagePixel(back->backgroundImageForState(UIControlStateHighlighted)), kBackPushColour));

    RenderedView shot(*dialog->view());
    shot.save("SPTipdialog_exit");
    EXPECT_TRUE(pixelNear(shot.at(214 + 95, 210), kConfirmColour));
    EXPECT_TRUE(pixelNear(shot.at(214 + 245, 210), kBackColour));

    // "返回" only removes the sheet; "确定" leaves the kit.
    host->events.clear();
    ASSERT_TRUE(UITouchInjector::tap(back));
    ASSERT_TRUE(UITouchInjector::tap(confirm));
    // Back is tapped first, so its event comes first in the compared vector.
    EXPECT_EQ(host->described(), (std::vector<std::string>{"dismiss 1", "dismiss 0"}));
}

// With the same type 0 success in every row, the reported event depends only on the status type,
// and several types share one event.
TEST_F(SPTipdialogViewControllerTest, ConfirmHandsTheStatusTypeToTheController) {
    const std::pair<const char*, const char*> rows[] = {
        {"payment_result", "dismiss 0"}, {"Exit_Fortiva", "dismiss 0"}, {"reset_cashier", "dismiss 6"},
        {"err_network", "dismiss 1"},    {"pop_type", "dismiss 1"},
    };
    for (const auto& [statusType, event] : rows) {
        SCOPED_TRACE(statusType);
        // Built through the library entry point instead of init, so the tap is reported to the
        // host.
        lib()->createTipViewControllerWithMessage(tip(0, "成功付款1.00元！", statusType));
        auto dialog = host->last<SPTipdialogViewController>();
        host->events.clear();
        ASSERT_TRUE(UITouchInjector::tap(sheetButton(dialog->view(), "确定")));
        EXPECT_EQ(host->described(), std::vector<std::string>{event});
        dialog->view()->removeFromSuperview();
    }
    // None of the confirm taps may send a request to the server.
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(SPTipdialogViewControllerTest, AfterARotationTheScrollingContentIsAsWideAsTheScreen) {
    auto info = tip(1, "支付失败");
    info->setTipsArray(std::vector<std::string>(30, "一"));
    auto dialog = SPTipdialogViewController::init(info);
    EXPECT_TRUE(dialog->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    auto scroll = dialog->tipScrollView();
    ASSERT_TRUE(scroll);
    // Kept so the checks below can show that rotation changes only the content's width.
    double height = scroll->contentSize().height;

    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    // The status bar is set to the new orientation before sendDidRotate, which receives the
    // previous one. The content then takes the landscape width of 1024.
    dialog->sendDidRotate(UIInterfaceOrientationPortrait);
    EXPECT_EQ(scroll->contentSize(), CGSizeMake(1024, height));
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    dialog->sendDidRotate(UIInterfaceOrientationLandscapeLeft);
    EXPECT_EQ(scroll->contentSize(), CGSizeMake(768, height));

    // Made in landscape, the sheet is as wide as the long side.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    auto wide = SPTipdialogViewController::init(tip(1, "网络错误，请重试！"));
    // y = 768 - 290 - 70 = 408 and the width is the long side, 1024, so the column sits at (1024 -
    // 340) / 2 = 342.
    EXPECT_EQ(wide->view()->frame(), CGRectMake(0, 768 - 290 - 70, 1024, 290));
    EXPECT_EQ(column(wide)->frame(), CGRectMake(342, 0, 340, 290));
}

}  // namespace
