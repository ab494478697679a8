// View items: measuring, making views per kind, taps through the host hooks to the
// navigator, the attributes label and image-button items derive, and the setter chain.
#include <gtest/gtest.h>

#include "Libraries/QDPageKit/QDImageButtonItem.h"
#include "Libraries/QDPageKit/QDLabelItem.h"
#include "Libraries/QDPageKit/QDTableRow.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "PageKitViewTestSupport.h"
#include "Platform/TableFramework/Style/BlendStyle.h"
#include "Platform/TableFramework/Style/ImageStyle.h"
#include "Platform/TableFramework/Style/RoundedRectangleShape.h"
#include "Platform/TableFramework/Style/ShapeStyle.h"
#include "Platform/TableFramework/Style/SolidFillStyle.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/TableFramework/Views/StyledButton.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"

// A view a document can name, measuring as the test says and recording the room it is offered.
class PageKitProbeView : public UIView {
    QD_CLASS(PageKitProbeView, UIView)
public:
    // Static, so every instance measures the same; SetUp restores {120, 30} so a test that changes
    // it, as to {80, 20}, cannot leak into the next.
    static inline CGSize fits{120, 30};
    // Each sizeThatFits call appends the room it was offered, so a count of 0 shows the item never
    // asked its view and a count of 1 shows one measure.
    static inline std::vector<CGSize> rooms;
    // Const yet records, which works only because the record is static; the returned size ignores
    // the room.
    CGSize sizeThatFits(CGSize room) const override {
        rooms.push_back(room);
        return fits;
    }
};
QD_IMPLEMENT_CLASS(PageKitProbeView)

namespace {

// Fixed metrics with the ascender and descender of the cases (12 and -3) and a leading of choice.
class ViewItemBoxMeasurer : public FixedMetricTextMeasurer {
public:
    explicit ViewItemBoxMeasurer(double leading) : leading_(leading) {}
    FontMetrics metrics(const UIFont&) override {
        FontMetrics m;
        m.ascender = 12;
        m.descender = -3;
        m.leading = leading_;
        // The line height is ascender plus the size of the descender plus leading: 12 + 3 + 5 =
        // 20, or 12 + 3 + 1 = 16.
        m.lineHeight = 15 + leading_;
        return m;
    }

private:
    double leading_;
};

// Builds the item from a one-key document naming the class; the result may be null, so the loop
// asserts it before use.
std::shared_ptr<QDViewItem> viewItemFrom(std::string_view json) { return pagekit_test::makeAs<QDViewItem>(json); }

CGRect viewItemFrame(double x, double y, double w, double h) { return CGRectMake(x, y, w, h); }

}  // namespace

class ViewItemsTest : public PageKitViewTest {
protected:
    // Runs the base setup first, then clears the static probe state that earlier tests may have
    // changed.
    void SetUp() override {
        PageKitViewTest::SetUp();
        PageKitProbeView::rooms.clear();
        PageKitProbeView::fits = {120, 30};
    }
};

TEST_F(ViewItemsTest, MeasuresFromDeclaredSizesContextMarginsAndTheView) {
    struct Case {
        const char* name;
        const char* document;
        CGSize context;
        CGSize size;
        bool measured;
        CGSize room;
    };
    // Traced: margins alone give 4 + 6 = 10 by 3 + 5 = 8; a declared size replaces the margins on
    // that axis; fill_parent takes the context width, 500, not 500 less 7; a declared width of 200
    // offers 200 − 10 − 20 = 170 by 900 − 1 − 2 = 897 and adds 1 + 2 to the view's 30 for 33; a
    // text height "50" is read as 50 and offered as the room's height; with nothing declared the
    // room is 300 − 5 − 5 = 290 and the size 120 + 10 = 130.
    const Case cases[] = {
        {"unknown class: the margins alone",
         R"({"QDViewItem": {"_viewClass": "NoSuchView", "_marginVoz": 3, "_marginLeft": 4, "_marginBottom": 5, "_marginRight": 6}})",
         {500, 900}, {10, 8}, false, {}},
        {"unknown class: the declared size",
         R"({"QDViewItem": {"_viewClass": "NoSuchView", "_marginLeft": 4, "_width": 100, "_height": 40}})", {500, 900},
         {100, 40}, false, {}},
        {"unknown class: a declared width and the vertical margins",
         R"({"QDViewItem": {"_viewClass": "NoSuchView", "_marginVoz": 3, "_marginBottom": 5, "_width": 100}})",
         {500, 900}, {100, 8}, false, {}},
        {"a class that is no view makes none", R"({"QDViewItem": {"_viewClass": "QDPage", "_marginLeft": 2}})",
         {500, 900}, {2, 0}, false, {}},
        {"fill_parent and 44 without measuring",
         R"({"QDViewItem": {"_viewClass": "PageKitProbeView", "_marginLeft": 7, "_width": "fill_parent", "_height": 44}})",
         {500, 900}, {500, 44}, false, {}},
        {"a width of 200 measures in 200 less the margins",
         R"({"QDViewItem": {"_viewClass": "PageKitProbeView", "_marginVoz": 1, "_marginLeft": 10, "_marginBottom": 2, "_marginRight": 20, "_width": 200}})",
         {500, 900}, {200, 33}, true, {170, 897}},
        {"a height given as a text",
         R"({"QDViewItem": {"_viewClass": "PageKitProbeView", "_height": "50"}})", {500, 900}, {120, 50}, true,
         {500, 50}},
        {"nothing declared: the view's size in the context",
         R"({"QDViewItem": {"_viewClass": "PageKitProbeView", "_marginLeft": 5, "_marginRight": 5}})", {300, 80},
         {130, 30}, true, {290, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so the count checked below belongs to this document alone.
        PageKitProbeView::rooms.clear();
        auto item = viewItemFrom(c.document);
        ASSERT_TRUE(item);
        item->setContextSize(c.context);
        item->sizeToFit();
        EXPECT_EQ(item->size(), c.size);
        // ASSERT rather than EXPECT, so rooms[0] is never read from an empty vector.
        ASSERT_EQ(PageKitProbeView::rooms.size(), c.measured ? 1u : 0u);
        if (c.measured) EXPECT_EQ(PageKitProbeView::rooms[0], c.room);
    }
    // An unknown class yields no view, which is why those cases never measure.
    EXPECT_FALSE(viewItemFrom(R"({"QDViewItem": {"_viewClass": "NoSuchView"}})")->view());
}

TEST_F(ViewItemsTest, ALabelIsMeasuredByItsTextInABoxOfItsLines) {
    // A line is 20 high (12 + 3 + 5 of leading): "abcdefghij" at 20 points is 100 × 20.
    TextMeasurer::setShared(std::make_shared<ViewItemBoxMeasurer>(5));
    // Margins of 5 on each side add 10 to each axis of the 100 × 20 text, giving 110 × 30, and
    // place the label's frame at (5, 5).
    auto item = viewItemFrom(R"({"QDViewItem": {"_viewClass": "UILabel", "_marginVoz": 5, "_marginLeft": 5,
        "_marginBottom": 5, "_marginRight": 5, "font": "20", "text": "abcdefghij"}})");
    item->sizeToFit();
    EXPECT_EQ(item->size(), CGSizeMake(110, 30));
    EXPECT_EQ(item->view()->frame(), viewItemFrame(5, 5, 100, 20));

    // A line of 16 (leading 1): two lines fit a box of 2 × (12 + 3 + 1) = 32, not of 30.
    TextMeasurer::setShared(std::make_shared<ViewItemBoxMeasurer>(1));
    const char* longText = R"("aaaa bbbb cccc dddd eeee ffff gggg hhhh")";
    // Each pair is a line limit and its expected height of limit × 16, with the 60-wide box
    // forcing the long text to wrap past three lines.
    for (auto [lines, height] : {std::pair{2, 32.0}, std::pair{3, 48.0}, std::pair{1, 16.0}}) {
        // The width is declared, so only the height comes from the text; the limit is spliced into
        // the document as a number.
        auto wrapped = viewItemFrom(std::string(R"({"QDViewItem": {"_viewClass": "UILabel", "_width": 60, "font": "10", "numberOfLines": )") +
                                    std::to_string(lines) + R"(, "lineBreakMode": 0, "text": )" + longText + "}}");
        wrapped->sizeToFit();
        EXPECT_EQ(wrapped->size(), CGSizeMake(60, height)) << lines << " lines";
    }
}

TEST_F(ViewItemsTest, TheViewIsResizedOnlyWhenItsSizeChanges) {
    auto item = viewItemFrom(R"({"QDViewItem": {"_viewClass": "PageKitProbeView", "_marginLeft": 5}})");
    item->setContextSize({300, 100});
    item->sizeToFit();
    // A fresh measure marks the item for resizing until view() applies the frame.
    EXPECT_TRUE(item->needResize());
    auto view = item->view();
    EXPECT_FALSE(item->needResize());
    // The x of 5 is the left margin; y is 0 because no top margin is given.
    EXPECT_EQ(view->frame(), viewItemFrame(5, 0, 120, 30));

    item->sizeToFit();
    // Measuring again to an equal size leaves the flag clear, so the view's frame is not touched
    // needlessly.
    EXPECT_FALSE(item->needResize()) << "the same size again";
    PageKitProbeView::fits = {80, 20};
    item->sizeToFit();
    EXPECT_TRUE(item->needResize());
    // A new size resizes the existing view in place rather than building another.
    EXPECT_EQ(item->view(), view);
    EXPECT_EQ(view->frame(), viewItemFrame(5, 0, 80, 20));

    item->destroyView();
    // destroyView drops the measurement too, so the next view() call builds a new object.
    EXPECT_EQ(item->size(), CGSizeZero);
    EXPECT_NE(item->view(), view);
}

TEST_F(ViewItemsTest, WithoutItsViewAnItemMeasuredInTheSameRoomBuildsNone) {
    auto item = viewItemFrom(R"({"QDViewItem": {"_viewClass": "PageKitProbeView", "_marginLeft": 5}})");
    item->setContextSize({300, 100});
    // The first measure builds the view and asks it, leaving one recorded room.
    item->sizeToFit();
    item->destroyView();
    // Measuring again in the same context reuses the kept 125 × 30 without building a view, so the
    // room count stays at 1.
    item->sizeToFit();
    EXPECT_EQ(item->size(), CGSizeMake(125, 30));
    EXPECT_FALSE(item->loadedView());
    EXPECT_EQ(PageKitProbeView::rooms.size(), 1u);

    // Another room (the table is narrower now) measures again.
    PageKitProbeView::fits = {60, 20};
    item->destroyView();
    // A context of 200 offers 200 − 5 = 195 and yields 60 + 5 = 65 by 20.
    item->setContextSize({200, 100});
    item->sizeToFit();
    EXPECT_EQ(item->size(), CGSizeMake(65, 20));
    ASSERT_EQ(PageKitProbeView::rooms.size(), 2u);
    EXPECT_EQ(PageKitProbeView::rooms[1], CGSizeMake(195, 100));

    // So do other attributes.
    PageKitProbeView::fits = {90, 10};
    item->destroyView();
    Dictionary attributes;
    attributes.set("backgroundColor", Value("red"));
    // Setting attributes drops the kept measure, so the next sizeToFit asks a newly built view and
    // records a third room, giving 90 + 5 = 95 by 10.
    item->setViewAttributes(Value(attributes));
    item->sizeToFit();
    EXPECT_EQ(item->size(), CGSizeMake(95, 10));
    EXPECT_EQ(PageKitProbeView::rooms.size(), 3u);
}

TEST_F(ViewItemsTest, OtherViewAttributesMakeANewView) {
    auto item = viewItemFrom(R"({"QDViewItem": {"_viewClass": "UILabel", "text": "one"}})");
    auto first = item->view();
    // Identity of the attribute object, not equality of its members, decides whether the view is
    // kept.
    item->setViewAttributes(item->viewAttributes());
    EXPECT_EQ(item->view(), first) << "the same attribute object keeps the view";

    item->setViewAttributes(test_support::json(R"({"text": "one"})"));
    auto second = item->view();
    EXPECT_NE(second, first) << "equal members, another object";
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(second)->text(), "one");
}

TEST_F(ViewItemsTest, ViewsOfEachKindTakeTheirAttributes) {
    // The style, image and title keys are UIControlState numbers as text (0 normal, 1 highlighted,
    // 2 disabled, 4 selected); the "x" entry is not a state number and is not checked below.
    auto styled = viewItemFrom(R"({"QDViewItem": {"_viewClass": "StyledButton",
        "buttonStyles": {"0": {"SolidFillStyle": {"color": "red"}}, "1": {"SolidFillStyle": {"color": "blue"}},
                         "2": {"SolidFillStyle": {"color": "gray"}}, "4": {"SolidFillStyle": {"color": "green"}},
                         "x": {"SolidFillStyle": {"color": "black"}}},
        "buttonImages": {"0": "bundle://common_error.png", "4": "bundle://loadingFailed.png"},
        "buttonTitles": {"0": "普通", "1": "按下", "2": "不可用", "4": "选中"}}})");
    auto button = std::dynamic_pointer_cast<StyledButton>(styled->view());
    ASSERT_TRUE(button);
    // Each state is paired with the colour its SolidFillStyle must carry.
    const std::pair<unsigned, std::shared_ptr<UIColor>> colours[] = {
        {UIControlStateNormal, UIColor::redColor()},
        {UIControlStateHighlighted, UIColor::blueColor()},
        {UIControlStateDisabled, UIColor::grayColor()},
        {UIControlStateSelected, UIColor::greenColor()},
    };
    for (auto& [state, colour] : colours) {
        auto fill = std::dynamic_pointer_cast<SolidFillStyle>(button->styleForState(state));
        ASSERT_TRUE(fill) << state;
        EXPECT_TRUE(fill->color()->isEqual(colour)) << state;
    }
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "普通");
    EXPECT_EQ(button->titleForState(UIControlStateHighlighted), "按下");
    EXPECT_EQ(button->titleForState(UIControlStateDisabled), "不可用");
    EXPECT_EQ(button->titleForState(UIControlStateSelected), "选中");
    // A StyledButton keeps images as their URL strings, whereas the UIButton below gets loaded
    // image objects.
    EXPECT_EQ(button->imageForState(UIControlStateNormal), "bundle://common_error.png");
    EXPECT_EQ(button->imageForState(UIControlStateSelected), "bundle://loadingFailed.png");

    auto plain = viewItemFrom(R"({"QDViewItem": {"_viewClass": "UIButton",
        "image": "bundle://common_error.png", "backgroundImage": "bundle://loadingFailed.png"}})");
    auto platformButton = std::dynamic_pointer_cast<UIButton>(plain->view());
    ASSERT_TRUE(platformButton);
    ASSERT_TRUE(platformButton->imageForState(UIControlStateNormal));
    // The bundle picture loads at 100 × 100, which shows the image was read rather than only
    // named.
    EXPECT_EQ(platformButton->imageForState(UIControlStateNormal)->size(), CGSizeMake(100, 100));
    EXPECT_TRUE(platformButton->backgroundImageForState(UIControlStateNormal));

    auto remote = viewItemFrom(R"({"QDViewItem": {"_viewClass": "RemoteImageView", "backgroundColor": "red"}})");
    auto imageView = std::dynamic_pointer_cast<RemoteImageView>(remote->view());
    ASSERT_TRUE(imageView);
    // The "red" attribute does not reach this view: its background is still clear.
    EXPECT_TRUE(imageView->backgroundColor()->isEqual(UIColor::clearColor()));

    // Underscored members such as "_text" belong to the item; only unprefixed ones like "text" and
    // "font" shape the label, and "bold_15" gives a point size of 15.
    auto label = viewItemFrom(R"({"QDViewItem": {"_viewClass": "UILabel", "_text": "not for views", "text": "标题",
        "textColor": "rgba_255,0,0,1", "font": "bold_15", "highlightedColor": "blue", "miniumFontSize": 9}})");
    auto shown = std::dynamic_pointer_cast<UILabel>(label->view());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), "标题");
    EXPECT_TRUE(shown->textColor()->isEqual(UIColor::redColor()));
    EXPECT_EQ(shown->font()->pointSize(), 15);
}

TEST_F(ViewItemsTest, ATapOpensTheItemsURLActionThroughTheHooks) {
    // Installing the recording hooks as the default helper routes the tap's tracking, extra-info
    // query and navigation through them.
    QDPageKitHelper::setDefaultHelper(hooks);
    // Whatever extraInfo the hooks return is copied into the opened action, as checked below.
    hooks->extraInfo = test_support::json(R"({"_current_index": 2})");
    auto item = viewItemFrom(R"({"QDViewItem": {"_viewClass": "StyledButton", "_url": "http://shop.quenda.test/a",
        "_target": "_parent", "_transitionStyle": 3, "_trackCode": "Banner", "_width": 100, "_height": 40,
        "buttonTitles": {"0": "去看看"}}})");
    item->sizeToFit();
    auto view = item->view();
    // The view must sit on a stage before the injector can deliver a tap to it.
    stage({300, 200})->addSubview(view);

    ASSERT_TRUE(UITouchInjector::tap(view));
    ASSERT_EQ(navigator->opened.size(), 1u);
    const auto& action = navigator->opened[0];
    EXPECT_EQ(action->urlPath(), "http://shop.quenda.test/a");
    EXPECT_EQ(action->target(), "_parent");
    EXPECT_EQ(action->transitionStyle(), 3);
    EXPECT_EQ(action->sourceView(), view);
    EXPECT_EQ(action->extraInfo(), hooks->extraInfo);
    // Exactly one tracking call and one extra-info query, each given the item (and the tapped
    // view), per tap.
    ASSERT_EQ(hooks->tracked.size(), 1u);
    EXPECT_EQ(hooks->tracked[0], item);
    ASSERT_EQ(hooks->extraInfoAsked.size(), 1u);
    EXPECT_EQ(hooks->extraInfoAsked[0].first, item);
    EXPECT_EQ(hooks->extraInfoAsked[0].second, view);
    EXPECT_TRUE(hooks->logins.empty());

    // Opening something that is no view item does nothing.
    item->navigateWithPageItem(std::make_shared<QDTableRow>());
    EXPECT_EQ(navigator->opened.size(), 1u);
}

TEST_F(ViewItemsTest, AControlWithoutURLGetsNoAction) {
    auto item = viewItemFrom(R"({"QDViewItem": {"_viewClass": "StyledButton", "_width": 100, "_height": 40}})");
    item->sizeToFit();
    auto button = std::dynamic_pointer_cast<UIControl>(item->view());
    // With no URL no target is attached to the control, so the tap below reaches nothing.
    EXPECT_TRUE(button->allTargets().empty());
    stage({300, 200})->addSubview(button);
    UITouchInjector::tap(button);
    EXPECT_TRUE(navigator->opened.empty());

    auto label = viewItemFrom(R"({"QDViewItem": {"_viewClass": "UILabel", "_url": "http://shop.quenda.test/a"}})");
    // A URL on a non-control is accepted without failing to build the view.
    EXPECT_TRUE(label->view()) << "a view that is no control just shows";
}

TEST_F(ViewItemsTest, AnItemThatNeedsALoginGoesToTheLoginGateAndOpensNothing) {
    const char* document = R"({"QDViewItem": {"_viewClass": "StyledButton", "_url": "http://shop.quenda.test/a",
        "_isNeedLogin": true, "_width": 100, "_height": 40}})";
    auto item = viewItemFrom(document);
    item->sizeToFit();
    auto area = stage({300, 200});
    area->addSubview(item->view());

    // Before the hooks are installed nothing is opened even though a login is needed.
    UITouchInjector::tap(item->view());  // the base hooks: nothing
    EXPECT_TRUE(navigator->opened.empty());

    QDPageKitHelper::setDefaultHelper(hooks);
    UITouchInjector::tap(item->view());
    // With the hooks, the tap goes to the login gate once, passing the item in both positions, and
    // neither opens nor tracks.
    ASSERT_EQ(hooks->logins.size(), 1u);
    EXPECT_EQ(hooks->logins[0].first, item);
    EXPECT_EQ(hooks->logins[0].second, item);
    EXPECT_TRUE(navigator->opened.empty());
    EXPECT_TRUE(hooks->tracked.empty());

    // After a login the host has the target open the item by name.
    Value args[] = {Value(std::static_pointer_cast<NSObject>(item))};
    // Called by selector name with the item itself as the argument, the same navigation that
    // ignored a table row now opens one action.
    item->performSelector("navigateWithPageItem:", args);
    EXPECT_EQ(navigator->opened.size(), 1u);
}

TEST_F(ViewItemsTest, TrackingDataHasThePageNameAndTheExtraMembers) {
    // The extra info is a JSON text; its own "_pageName_" of "own" is used while no page track
    // code is set.
    auto item = viewItemFrom(R"({"QDViewItem": {"_trackExtraInfo": "{\"pos\": 3, \"_pageName_\": \"own\"}"}})");
    EXPECT_EQ(Value(item->dataForUserTrack()), test_support::json(R"({"_pageName_": "own", "pos": 3})"));
    item->setPageTrackCodeOfViewItems("Home");
    item->setTrackExtraInfo("not json");
    // After a page track code of "Home" and an unparseable extra info, only the page name is left.
    EXPECT_EQ(Value(item->dataForUserTrack()), test_support::json(R"({"_pageName_": "Home"})"));
}

TEST_F(ViewItemsTest, AnImageButtonDerivesAStylePerState) {
    auto square = std::make_shared<QDImageButtonItem>();
    square->setImageURL("http://img.quenda.test/p.png");
    square->setImageWidth(60);
    square->setImageHeight(40);
    // Nothing set on the item selects the class; image buttons always name StyledButton here.
    EXPECT_EQ(square->viewClass(), "StyledButton");
    const char* pressed = R"("next": {"BlendStyle": {"blendMode": 20, "next": {"SolidFillStyle": {"color": "rgba_0,0,0,0.5"}}}})";
    // The size is printed with six decimals and, with no content mode set, contentMode is 1.
    const std::string normalStyle = R"({"ImageStyle": {"size": "{60.000000,40.000000}", "contentMode": 1}})";
    // The pressed style is the normal one with a BlendStyle (mode 20) over a half-transparent
    // black fill chained after it.
    const std::string pressedStyle =
        std::string(R"({"ImageStyle": {"size": "{60.000000,40.000000}", "contentMode": 1, )") + pressed + "}}";
    // Only state 0 carries the picture; states 0 and 1 carry styles, and the background is clear.
    EXPECT_EQ(square->viewAttributes(), test_support::json(R"({"backgroundColor": "clear",
        "buttonImages": {"0": "http://img.quenda.test/p.png"},
        "buttonStyles": {"1": )" + pressedStyle + R"(, "0": )" + normalStyle + "}}"));
    EXPECT_EQ(square->viewAttributes(), square->viewAttributes()) << "derived once and kept";

    auto rounded = std::make_shared<QDImageButtonItem>();
    rounded->setImageWidth(60);
    rounded->setImageHeight(40);
    // A radius wraps each state's ImageStyle in a ShapeStyle whose rounded rectangle has all four
    // corners at that radius.
    rounded->setImageRadius(6);
    rounded->setImageContentMode(2);
    // No image URL is set here; only the derived styles are read.
    const Value styles = rounded->viewAttributes().dictionaryPtr()->get("buttonStyles");
    const char* corners = R"({"RoundedRectangleShape": {"vozLeftRadius": 6.0, "vozRightRadius": 6.0,
        "bottomRightRadius": 6.0, "bottomLeftRadius": 6.0}})";
    EXPECT_EQ(styles.dictionaryPtr()->get("0"),
              test_support::json(std::string(R"({"ShapeStyle": {"shape": )") + corners +
                                 R"(, "next": {"ImageStyle": {"size": "{60.000000,40.000000}", "contentMode": 2}}}})"));
    EXPECT_EQ(styles.dictionaryPtr()->get("1"),
              test_support::json(std::string(R"({"ShapeStyle": {"shape": )") + corners +
                                 R"(, "next": {"ImageStyle": {"size": "{60.000000,40.000000}", "contentMode": 2, )" +
                                 pressed + "}}}}"));

    // The button made of them draws the state's style chain.
    auto button = std::dynamic_pointer_cast<StyledButton>(rounded->view());
    ASSERT_TRUE(button);
    // The highlighted state's chain is traced from the shape through the image to the blend and
    // its fill.
    auto shape = std::dynamic_pointer_cast<ShapeStyle>(button->styleForState(UIControlStateHighlighted));
    ASSERT_TRUE(shape);
    auto corner = std::dynamic_pointer_cast<RoundedRectangleShape>(shape->shape());
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->bottomLeftRadius(), 6);
    auto image = std::dynamic_pointer_cast<ImageStyle>(shape->next());
    ASSERT_TRUE(image);
    auto blend = std::dynamic_pointer_cast<BlendStyle>(image->next());
    ASSERT_TRUE(blend);
    EXPECT_EQ(blend->blendMode(), 20);
    EXPECT_TRUE(std::dynamic_pointer_cast<SolidFillStyle>(blend->next()));
}

TEST_F(ViewItemsTest, AnImageButtonShowsItsPictureDarkenedWhilePressed) {
    auto item = std::make_shared<QDImageButtonItem>();
    // Remote pictures of styled buttons are found in the process's URL cache; the bundle's are read at once.
    item->setImageURL(bundlePicture("button.png", kPagePictureColour));
    item->setImageWidth(60);
    item->setImageHeight(60);
    item->setImageRadius(12);
    item->setImageContentMode(0);  // scaled to fill
    // Member pointers set all four margins to 10 in one loop.
    for (auto set : {&QDViewItem::setMarginVoz, &QDViewItem::setMarginLeft, &QDViewItem::setMarginBottom,
                     &QDViewItem::setMarginRight})
        ((*item).*set)(10);
    item->setContextSize({300, 300});
    item->sizeToFit();  // the button measures as its picture's size
    // The 60 × 60 picture plus 10 on each side gives 80 × 80.
    EXPECT_EQ(item->size(), CGSizeMake(80, 80));
    auto button = std::dynamic_pointer_cast<StyledButton>(item->view());
    auto area = stage({100, 100});
    area->addSubview(button);
    ASSERT_TRUE(button->currentImage());

    RenderedView shot(*area);
    shot.save("ViewItemsTest_image_button");
    // (40, 40) lies inside the picture, which spans 10 to 70 on each axis.
    EXPECT_TRUE(pixelNear(shot.at(40, 40), kPagePictureColour, 6));
    // (11, 11) is inside the picture's square but outside the 12-point corner radius, so the
    // stage's white shows.
    EXPECT_TRUE(pixelNear(shot.at(11, 11), kPageWhite, 6)) << "outside the rounded corner";
    EXPECT_TRUE(pixelNear(shot.at(5, 40), kPageWhite, 6)) << "the margin";

    button->setHighlighted(true);
    RenderedView pressed(*area);
    pressed.save("ViewItemsTest_image_button_pressed");
    // The expected colour of the picture under the pressed style; the tolerance below is 8 rather
    // than 6.
    const CGPixel darkened{110, 20, 30, 255};
    EXPECT_TRUE(pixelNear(pressed.at(40, 40), darkened, 8)) << "half-transparent black over the picture";
    EXPECT_TRUE(pixelNear(pressed.at(11, 11), kPageWhite, 6)) << "only over its opaque pixels";
}

TEST_F(ViewItemsTest, ALabelItemDerivesItsAttributesUntilAFieldIsMissing) {
    auto full = std::make_shared<QDLabelItem>();
    full->setText("正品保障");
    full->setTextWidth(Value("fill_parent"));
    full->setTextHeight(Value(30));
    // A fractional line count is truncated: 2.7 becomes 2.
    full->setTextNumberOfLines(2.7f);
    // A full item derives every attribute in a fixed set, with defaults for those not set (font
    // bold_15, black text, white highlight).
    EXPECT_EQ(full->viewAttributes(), test_support::json(R"({"_width": "fill_parent", "_height": 30.0,
        "backgroundColor": "clear", "font": "bold_15", "textColor": "black", "highlightedColor": "white",
        "miniumFontSize": 15.0, "numberOfLines": 2, "textAlignment": 0, "lineBreakMode": 4, "text": "正品保障"})"));
    auto label = std::dynamic_pointer_cast<UILabel>(full->view());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "正品保障");
    EXPECT_EQ(label->numberOfLines(), 2);
    EXPECT_TRUE(label->backgroundColor()->isEqual(UIColor::clearColor()));

    auto cut = std::make_shared<QDLabelItem>();
    cut->setText("正品保障");
    // Without a text colour the derivation stops after "font", dropping the text even though it
    // was set; width and height, never set, come out as 0.0.
    cut->setTextColor(std::nullopt);
    EXPECT_EQ(cut->viewAttributes(), test_support::json(R"({"_width": 0.0, "_height": 0.0,
        "backgroundColor": "clear", "font": "bold_15"})"));

    auto fromDocument = pagekit_test::makeAs<QDLabelItem>(R"({"QDLabelItem": {"_text": "字段", "_textFont": "30", "text": "文档"}})");
    ASSERT_TRUE(fromDocument);
    // An item read from a document keeps its members as given, underscored fields included,
    // instead of deriving them.
    EXPECT_EQ(fromDocument->viewAttributes(),
              test_support::json(R"({"_text": "字段", "_textFont": "30", "text": "文档"})"));
    auto shown = std::dynamic_pointer_cast<UILabel>(fromDocument->view());
    EXPECT_EQ(shown->text(), "文档");
    // The view takes "text" from the document but its font is not the "_textFont" of 30.
    EXPECT_NE(shown->font()->pointSize(), 30) << "the fields do not shape the view";
}

TEST_F(ViewItemsTest, SettersOfTheChainSeeEveryNewView) {
    struct RecordingSetter : QDViewItemAttributeSetter {
        std::vector<std::pair<std::shared_ptr<UIView>, QDViewItem*>> seen;
        int tag = 0;
        void setViewAttributeViewItem(const std::shared_ptr<UIView>& view, QDViewItem& item) override {
            seen.emplace_back(view, &item);
            // Each setter appends its digit to the tag, so the order of calls can be read off the
            // result: 5 from the attributes, then 51, then 512.
            view->setTag(view->tag() * 10 + tag);
        }
    };
    // The chain must start empty here, or the tag arithmetic below would differ.
    EXPECT_TRUE(QDViewItemAttributeSetter::attributeSetterChain().empty());
    auto first = std::make_shared<RecordingSetter>();
    first->tag = 1;
    auto second = std::make_shared<RecordingSetter>();
    second->tag = 2;
    QDViewItemAttributeSetter::addAttributeSetter(first);
    QDViewItemAttributeSetter::addAttributeSetter(second);
    ASSERT_EQ(QDViewItemAttributeSetter::attributeSetterChain().size(), 2u);

    auto item = viewItemFrom(R"({"QDViewItem": {"_viewClass": "UILabel", "tag": 5}})");
    auto view = item->view();
    EXPECT_EQ(view->tag(), 512) << "after the attributes, in the order added";
    // A second view() returns the existing view, so no setter is called again and each has seen
    // one view.
    item->view();
    ASSERT_EQ(first->seen.size(), 1u);
    EXPECT_EQ(first->seen[0].first, view);
    EXPECT_EQ(first->seen[0].second, item.get());
    EXPECT_EQ(second->seen.size(), 1u);
}
