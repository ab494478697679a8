// Prebuilt page rows: the grid of image buttons with titles (lines, margins, parallel
// lists, what a tap opens) and the mall floor section (its three rows, the brand button
// styles and a pressed picture).
#include <gtest/gtest.h>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDPageKit/QDImageButtonItem.h"
#include "Libraries/QDPageKit/QDLabelItem.h"
#include "Libraries/QDPageKit/QDLinerLayout.h"
#include "Libraries/QDPageKit/QDMultiImageButtonsRow.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDPageTableViewController.h"
#include "Libraries/QDPageKit/QDRegaloTableSection.h"
#include "Libraries/QDPageKit/QDScreenSize.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "PageKitViewTestSupport.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/TableFramework/Views/StyledButton.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITouchInjector.h"

namespace {

// Fixture for the tests below; its static helpers only read the items a built layout already holds
// and change nothing.
class PrebuiltRowsTest : public PageKitViewTest {
protected:
    // The buttons of a grid line, and the label items of a button.
    static std::vector<std::shared_ptr<QDLinerLayout>> buttonsOf(const QDLinerLayout& line) {
        std::vector<std::shared_ptr<QDLinerLayout>> buttons;
        // dynamic_pointer_cast gives a null pointer for any item that is not a QDLinerLayout, so
        // the result keeps one entry per item, in order, and callers assert each entry before
        // using it.
        for (const auto& item : line.viewItems()) buttons.push_back(std::dynamic_pointer_cast<QDLinerLayout>(item));
        return buttons;
    }
    static std::shared_ptr<QDLabelItem> labelOf(const QDLinerLayout& button, size_t index) {
        // at() throws std::out_of_range when the button holds fewer than index + 1 items, so a
        // missing title or subtitle item fails the test instead of reading past the end; an item
        // that is not a label comes back null.
        return std::dynamic_pointer_cast<QDLabelItem>(button.viewItems().at(index));
    }
    static std::string quotedList(const std::string& prefix, int count) {
        std::string list = "[";
        // The comma goes before every item but the first, so quotedList("t", 2) gives ["t0",
        // "t1"], and a count of 0 gives [].
        for (int i = 0; i < count; ++i) list += (i ? ", \"" : "\"") + prefix + std::to_string(i) + "\"";
        return list + "]";
    }
};

TEST_F(PrebuiltRowsTest, PicturesFallIntoGridLinesWithTheirOwnTexts) {
    // Each case lists the button count expected in each grid line: 7 pictures at 3 a line give 3,
    // 3 and 1; 0 pictures still give one empty line; a per-line count of 0 is expected to act as
    // 1, so 2 pictures make two lines.
    const struct {
        int pictures, perLine, titles;
        std::vector<size_t> lines;
    } cases[] = {
        {7, 3, 7, {3, 3, 1}},
        {7, 3, 5, {3, 3, 1}},  // the last two buttons without a title
        {6, 3, 0, {3, 3}},
        {0, 3, 2, {0}},  // one empty line
        {2, 0, 2, {1, 1}},  // a line holds at least one button
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pictures) + " pictures, " + std::to_string(c.perLine) + " a line");
        // Titles and links are parallel arrays indexed like the pictures; with fewer titles than
        // pictures, the later buttons are expected to have no title text.
        auto row = pagekit_test::makeAs<QDMultiImageButtonsRow>(R"({"QDMultiImageButtonsRow": {"_rowItemCount": )" +
                                                  std::to_string(c.perLine) + R"(, "_imageURLs": )" +
                                                  quotedList("p", c.pictures) + R"(, "_titles": )" +
                                                  quotedList("t", c.titles) + R"(, "_urls": )" +
                                                  quotedList("http://item.example/", c.pictures) + "}}");
        ASSERT_TRUE(row);
        const auto& lines = row->rowLayouts();
        ASSERT_EQ(lines.size(), c.lines.size());
        // The row's own layout is a vertical stack holding one horizontal layout per grid line,
        // with a marginVoz and a marginBottom of 10 around the whole grid.
        auto layout = std::dynamic_pointer_cast<QDLinerLayout>(row->layout());
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->orientation(), QDLinerLayout::Vertical);
        EXPECT_EQ(layout->viewItems().size(), lines.size());
        EXPECT_EQ(layout->marginVoz(), 10);
        EXPECT_EQ(layout->marginBottom(), 10);
        // The picture count runs across lines, so button k of the whole grid must carry picture k,
        // link k and title k: the grid fills line by line, left to right.
        int picture = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Only the first line sits flush; each later line has a marginVoz of 10, which is the
            // gap between lines.
            EXPECT_EQ(lines[i]->marginVoz(), i == 0 ? 0 : 10) << "line " << i;
            EXPECT_EQ(lines[i]->orientation(), QDLinerLayout::Horizontal);
            const auto buttons = buttonsOf(*lines[i]);
            ASSERT_EQ(buttons.size(), c.lines[i]) << "line " << i;
            for (const auto& button : buttons) {
                ASSERT_TRUE(button);
                auto image = std::dynamic_pointer_cast<QDImageButtonItem>(button->viewItems().at(0));
                ASSERT_TRUE(image);
                EXPECT_EQ(image->imageURL(), "p" + std::to_string(picture));
                EXPECT_EQ(image->url(), "http://item.example/" + std::to_string(picture));
                // Item 1 of each button is the title label and item 2 the subtitle label; both
                // exist even when empty, and a button beyond the titles list is expected to have
                // no title text.
                auto title = labelOf(*button, 1);
                ASSERT_TRUE(title);
                if (picture < c.titles) EXPECT_EQ(title->text(), "t" + std::to_string(picture));
                else EXPECT_FALSE(title->text()) << "no title for picture " << picture;
                EXPECT_FALSE(labelOf(*button, 2)->text()) << "no subtitles";
                ++picture;
            }
        }
        // rowLayouts() must hand back the same container on a second read, with the same first
        // line object, so the lines are built once and then reused.
        EXPECT_EQ(&row->rowLayouts(), &lines);
        EXPECT_EQ(row->rowLayouts().front(), lines.front()) << "built once";
    }
}

TEST_F(PrebuiltRowsTest, TheMarginBeforeEachButtonSharesWhatThePicturesLeave) {
    // The expected margins fit (rowWidth − perLine × imageWidth) / (perLine + 1), cut to a whole
    // number and 0 when the pictures fill or overflow the row: (1024 − 600) / 4 = 106, (1000 −
    // 400) / 5 = 120, (320 − 100) / 3 = 73.3 → 73, while 1200 or 1024 points of pictures in 1024
    // give 0.
    const struct {
        float rowWidth, imageWidth;
        unsigned perLine;
        float margin;
    } cases[] = {
        {1024, 200, 3, 106}, {1024, 400, 3, 0}, {1024, 256, 4, 0}, {1000, 100, 4, 120}, {320, 50, 2, 73},
    };
    for (const auto& c : cases) {
        QDMultiImageButtonsRow row;
        row.setRowWidth(c.rowWidth);
        row.setImageWidth(c.imageWidth);
        row.setRowItemCount(c.perLine);
        EXPECT_EQ(row.itemMargin(), c.margin) << c.rowWidth << " / " << c.imageWidth << " × " << c.perLine;
    }

    // A stored width of 0 reads the screen width again.
    UIDevice::currentDevice()->setOrientation(UIDeviceOrientationPortrait);
    QDMultiImageButtonsRow row;
    // A row with no stored width reports the screen width for the current orientation: 768 in
    // portrait here, and 1024 for a new row once the device is turned to landscape.
    EXPECT_EQ(row.rowWidth(), 768);
    row.setRowWidth(0);
    UIDevice::currentDevice()->setOrientation(UIDeviceOrientationLandscapeLeft);
    EXPECT_EQ(row.rowWidth(), 1024);
    EXPECT_EQ(QDMultiImageButtonsRow().rowWidth(), 1024);
}

TEST_F(PrebuiltRowsTest, TheGridShowsItsButtonsAndATapOpensTheButtonsLink) {
    const std::string picture = bundlePicture("grid.png", kPagePictureColour);
    auto row = pagekit_test::makeAs<QDMultiImageButtonsRow>(R"({"QDMultiImageButtonsRow": {"_rowWidth": 600, "_imageWidth": 150,
        "_imageHeight": 100, "_titleHeight": 20, "_titleFont": "14", "_subtitleTextColor": "red",
        "_imageURLs": [")" + picture + R"(", ")" + picture + R"(", ")" + picture + R"(", ")" + picture + R"("],
        "_titles": ["连衣裙", "半身裙", "T恤"], "_subtitles": ["¥99", "¥120"],
        "_urls": ["http://item.example/1", "http://item.example/2", "http://item.example/3", "http://item.example/4"]}})");
    ASSERT_TRUE(row);
    // No _rowItemCount is given, yet the four pictures split into lines of 3 and 1, and the margin
    // is (600 − 3 × 150) / 4 = 37.5, reported as 37.
    EXPECT_EQ(row->itemMargin(), 37);
    auto view = row->layout()->view();
    auto area = stage({600, 400});
    area->addSubview(view);
    area->layoutIfNeeded();
    RenderedView shot(*area);
    shot.save("PrebuiltRowsTest_grid");
    // Line 1 starts 10 below the top; its buttons stand 37 + 150 apart, each 37 from the last.
    for (int column = 0; column < 3; ++column) {
        // Each picture's centre: the 37 margin, then 150 + 37 = 187 per column, plus half the 150
        // width, giving 112, 299 and 486; y 60 is the 10 top margin plus half the 100 height, and
        // x − 80 lands 5 points left of the picture, inside its margin.
        const double x = 37 + column * 187 + 75;
        EXPECT_TRUE(pixelNear(shot.at(x, 60), kPagePictureColour, 6)) << "picture " << column;
        EXPECT_TRUE(pixelNear(shot.at(x - 80, 60), kPageWhite, 6)) << "the margin before picture " << column;
    }
    // The first title band starts at 10 + 100 + 6 = 116 and is 20 tall; more than 20 non-white
    // pixels there show that text was drawn.
    EXPECT_GT(shot.countDiffering(CGRectMake(37, 116, 150, 20), kPageWhite), 20) << "the first title";
    const auto second = buttonsOf(*row->rowLayouts().at(1)).at(0);
    auto lastPicture = std::dynamic_pointer_cast<QDImageButtonItem>(second->viewItems().at(0))->view();
    // The frame is converted into the stage's coordinates, so the checks include the offsets of
    // every layout between the picture and the stage.
    const CGRect lastFrame = lastPicture->convertRectToView(lastPicture->bounds(), area.get());
    EXPECT_EQ(lastFrame.origin.x, 37);
    // The second line starts after the 10 top margin, the 100 picture, the 6 gap, the 20 title and
    // the 10 between lines, that is at 146 or lower.
    EXPECT_GE(lastFrame.origin.y, 10 + 100 + 6 + 20 + 10) << "below the first line and the 10-point gap";
    EXPECT_TRUE(pixelNear(shot.at(112, lastFrame.origin.y + 50), kPagePictureColour, 6));

    // Tapping the fourth picture must open exactly one URL, the fourth link, which ties the
    // picture-to-link pairing through to the tap.
    ASSERT_TRUE(UITouchInjector::tap(lastPicture));
    ASSERT_EQ(navigator->opened.size(), 1u);
    EXPECT_EQ(navigator->opened[0]->urlPath(), "http://item.example/4");
}

TEST_F(PrebuiltRowsTest, AMallFloorWithoutRowsShowsItsTitleBannerAndBrands) {
    auto floor = pagekit_test::makeAs<QDRegaloTableSection>(R"({"QDRegaloTableSection": {"_floorNO": "1F", "_floorTitle": "女装",
        "_floorURL": "http://floor.example/1", "_bannerImageURL": "bundle://banner.png", "_bannerURL": "http://banner.example",
        "_brandImageURL1": "bundle://b1.png", "_brandURL1": "http://brand.example/1",
        "_brandImageURL2": "bundle://b2.png", "_brandURL2": "http://brand.example/2",
        "_brandImageURL3": "bundle://b3.png", "_brandURL3": "http://brand.example/3"}})");
    ASSERT_TRUE(floor);
    const auto& rows = floor->rows();
    // Without _rows the section builds three rows itself, and titleRow, bannerRow and brandsRow
    // must be the very objects held in that list.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], floor->titleRow());
    EXPECT_EQ(rows[1], floor->bannerRow());
    EXPECT_EQ(rows[2], floor->brandsRow());
    EXPECT_EQ(&floor->rows(), &rows) << "built once";
    for (const auto& row : rows) EXPECT_TRUE(row->backgroundColor()->isEqual(UIColor::whiteColor()));
    EXPECT_EQ(floor->titleRow()->url(), "http://floor.example/1");
    // The title row opens the floor URL, and its accessory type is expected to be -1; the sign
    // picture URL is set on the section even though the JSON does not give one.
    EXPECT_EQ(floor->titleRow()->tableViewCellAccessoryType(), -1);
    EXPECT_EQ(floor->accessSignImageURL, "bundle://access_sign.png");

    auto title = std::dynamic_pointer_cast<QDLinerLayout>(floor->titleRow()->layout());
    ASSERT_TRUE(title);
    // The title line holds three items: the floor number label first and the sign picture last, 5
    // to the right of the item before it and 15 × 10 in size.
    EXPECT_EQ(title->gravity(), 3);
    EXPECT_EQ(title->marginLeft(), 10);
    ASSERT_EQ(title->viewItems().size(), 3u);
    auto number = std::dynamic_pointer_cast<QDViewItem>(title->viewItems()[0]);
    // The number label's attributes are compared as one JSON value, so any added, missing or
    // renamed key fails the check; its text comes from _floorNO.
    EXPECT_EQ(number->viewAttributes(), test_support::json(R"({"backgroundColor": "clear", "font": "bold_20",
        "textColor": "black", "highlightedColor": "white", "miniumFontSize": 16.0, "numberOfLines": 1,
        "textAlignment": 0, "text": "1F"})"));
    auto sign = std::dynamic_pointer_cast<QDViewItem>(title->viewItems()[2]);
    EXPECT_EQ(sign->viewClass(), "RemoteImageView");
    EXPECT_EQ(sign->marginLeft(), 5);
    EXPECT_EQ(sign->viewAttributes(),
              test_support::json(R"({"_width": 15, "_height": 10, "urlPath": "bundle://access_sign.png"})"));

    auto brands = std::dynamic_pointer_cast<QDLinerLayout>(floor->brandsRow()->layout());
    ASSERT_EQ(brands->viewItems().size(), 3u);
    const char* links[] = {"http://brand.example/1", "http://brand.example/2", "http://brand.example/3"};
    for (size_t i = 0; i < 3; ++i) {
        auto brand = std::dynamic_pointer_cast<QDViewItem>(brands->viewItems()[i]);
        EXPECT_EQ(brand->viewClass(), "StyledButton");
        EXPECT_EQ(brand->url(), links[i]);
        // Only the leftmost brand carries a backgroundColor attribute; the other two leave it
        // unset.
        EXPECT_EQ(brand->viewAttributes()["backgroundColor"].isNil(), i != 0) << "only the left brand is clear";
    }

    // Rows of its own in the document replace the three.
    auto own = pagekit_test::makeAs<QDRegaloTableSection>(
        R"({"QDRegaloTableSection": {"_floorNO": "2F", "_rows": [{"QDTableRow": {"_url": "http://own.example"}}]}})");
    // A _rows array in the JSON replaces the three built rows entirely: one row given, one row
    // kept.
    ASSERT_EQ(own->rows().size(), 1u);
    EXPECT_EQ(own->rows()[0]->url(), "http://own.example");
}

TEST_F(PrebuiltRowsTest, BrandStylesRoundTheOuterCornersOverAWhiteBorderedCell) {
    // The expected chain: a rounded-rectangle shape, a white fill, a one-point light-gray right
    // border, then the picture at the given size with contentMode 4, and the pressed step, if any,
    // appended inside the image style.
    const auto style = [](int position, const char* corners, const char* pressed) {
        return test_support::json(std::string(R"({"ShapeStyle": {"shape": {"RoundedRectangleShape": )") + corners +
                                  R"(}, "next": {"SolidFillStyle": {"color": "white", "next": {"FourBorderStyle":
            {"right": "lightGray", "width": 1.0, "next": {"ImageStyle": {"size": "{100,40}", "contentMode": 4)" +
                                  pressed + "}}}}}}}}");
    };
    // The pressed state adds a blend step over a half-transparent black fill, which darkens the
    // picture beneath.
    const char* pressed = R"(, "next": {"BlendStyle": {"blendMode": 20, "next": {"SolidFillStyle": {"color": "rgba_0,0,0,0.5"}}}})";
    // Position 2 rounds only the bottom-left corner by 10, position 3 only the bottom-right, and
    // position 0 none; the top corners stay square in every case.
    const struct {
        int position;
        const char* corners;
    } cases[] = {
        {2, R"({"vozLeftRadius": 0.0, "vozRightRadius": 0.0, "bottomRightRadius": 0.0, "bottomLeftRadius": 10.0})"},
        {3, R"({"vozLeftRadius": 0.0, "vozRightRadius": 0.0, "bottomRightRadius": 10.0, "bottomLeftRadius": 0.0})"},
        {0, R"({"vozLeftRadius": 0.0, "vozRightRadius": 0.0, "bottomRightRadius": 0.0, "bottomLeftRadius": 0.0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // State "0" gives the chain without the pressed step and "1" the chain with it; the size
        // text passes into the image style unchanged.
        EXPECT_EQ(QDRegaloTableSection::brandButtonStyleWithStateSizePosition("0", "{100,40}", c.position),
                  style(c.position, c.corners, ""));
        EXPECT_EQ(QDRegaloTableSection::brandButtonStyleWithStateSizePosition("1", "{100,40}", c.position),
                  style(c.position, c.corners, pressed));
    }
    // The plain image button style is a single image step, with contentMode 1 rather than the
    // brand buttons' 4.
    EXPECT_EQ(QDRegaloTableSection::imageButtonStyleWithStateSize("0", "{300,115}"),
              test_support::json(R"({"ImageStyle": {"size": "{300,115}", "contentMode": 1}})"));
}

TEST_F(PrebuiltRowsTest, APressedBannerOrBrandDarkensItsPicture) {
    QDRegaloTableSection floor;
    floor.floorNO = "3F";
    floor.floorTitle = "运动户外";
    floor.bannerImageURL = bundlePicture("regalo_banner.png", kPagePictureColour);
    // The banner and all three brands share one bundled picture, so the colour under the banner's
    // centre is known in advance.
    floor.brandImageURL1 = floor.brandImageURL2 = floor.brandImageURL3 = floor.bannerImageURL;
    floor.bannerURL = "http://banner.example";
    auto area = stage({300, 220});
    double y = 0;
    std::vector<std::shared_ptr<UIView>> views;
    // The rows are stacked by hand: each view is placed at the running y, and y then grows by its
    // height, so the three rows sit one under another without a table.
    for (const auto& row : floor.rows()) {
        auto view = row->layout()->view();
        view->setFrame(CGRectMake(0, y, view->frame().size.width, view->frame().size.height));
        y += view->frame().size.height;
        area->addSubview(view);
        views.push_back(view);
    }
    area->layoutIfNeeded();
    RenderedView shot(*area);
    shot.save("PrebuiltRowsTest_mall_floor");
    // The banner is the first subview of the second row's view; its centre is measured in the
    // stage's coordinates, so both renders are read at the same pixel.
    auto banner = std::dynamic_pointer_cast<StyledButton>(views[1]->subviews().at(0));
    ASSERT_TRUE(banner);
    const CGRect bannerFrame = banner->convertRectToView(banner->bounds(), area.get());
    const CGPoint middle{CGRectGetMidX(bannerFrame), CGRectGetMidY(bannerFrame)};
    const CGPixel normal = shot.at(middle.x, middle.y);
    EXPECT_TRUE(pixelNear(normal, kPagePictureColour, 6));
    // Highlighting redraws the banner with its pressed style, so the same pixel must move from the
    // picture colour to the darker expected value.
    banner->setHighlighted(true);
    RenderedView pressed(*area);
    pressed.save("PrebuiltRowsTest_mall_floor_pressed");
    const CGPixel dark = pressed.at(middle.x, middle.y);
    EXPECT_TRUE(pixelNear(dark, {110, 20, 30, 255}, 8)) << ::testing::PrintToString(dark);
    // This reads the unpressed render: more than 30 non-white pixels in the top 40 points show
    // that the floor title was drawn.
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 0, 300, 40), kPageWhite), 30) << "the floor title";
}

TEST_F(PrebuiltRowsTest, APageTableShowsTheFloorsRowsAndTheGridsLines) {
    // The floor gets only a number, a title and a URL, yet its section is still expected to show
    // three rows; four pictures 200 wide across 768 make two grid lines.
    server.route("/floors", [](const TestHTTPRequest&) {
        return TestHTTPResponse::text(R"({"QDPageTable": {"_sections": [
            {"QDRegaloTableSection": {"_floorNO": "1F", "_floorTitle": "女装", "_floorURL": "http://floor.example/1"}},
            {"QDTableSection": {"_rows": [{"QDMultiImageButtonsRow": {"_rowWidth": 768, "_imageWidth": 200,
                "_imageHeight": 100, "_titleHeight": 20, "_imageURLs": ["a", "b", "c", "d"],
                "_titles": ["一", "二", "三", "四"]}}]}}]}})");
    });
    // The root view controller and the portrait status bar are set before the controller is made;
    // the expected heights below are for portrait.
    QDOrientation::setRootViewController(std::make_shared<UIViewController>());
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    auto controller = QDPageTableViewController::initWithPageURL(server.url("/floors"));
    window->setRootViewController(controller);
    // Waits until the page table has loaded and its table view sits in a superview; only then can
    // the rows be counted.
    ASSERT_TRUE(runUntil([&] {
        return controller->pageTable() && !controller->pageModel()->isLoading() && controller->tableView() &&
               controller->tableView()->superview();
    }));
    // One second of virtual time and an idle run loop let queued work finish before the table is
    // read.
    clock->advance(1);
    NSRunLoop::mainRunLoop()->runUntilIdle();
    auto table = controller->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3) << "title, banner and brands";
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    // The floor title row is expected to be 40 tall and the brands row 41.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0)).size.height, 40);
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(2, 0)).size.height, 41);
    // Two grid lines of a picture, a 6-point gap and a title, 10 apart, inside 10-point margins.
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 1)).size.height,
              10 + 2 * (100 + 26) + 10 + 10);

    // Tapping the title cell must open exactly one URL, the floor URL from the page JSON.
    ASSERT_TRUE(UITouchInjector::tap(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRowInSection(0, 0))));
    ASSERT_EQ(navigator->opened.size(), 1u);
    EXPECT_EQ(navigator->opened[0]->urlPath(), "http://floor.example/1");
}

}  // namespace
