// The framework's navigation bar: its item stack, the slide-and-fade on push and pop,
// bar button views, the delegate's vetoes and title changes of the top item.
#include "Libraries/QDUI/Views/QDNavigationBar.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Records the delegate messages and vetoes when told.
class NavigationBarRecorder : public NSObject, public QDNavigationBarDelegate {
    QD_CLASS(NavigationBarRecorder, NSObject)
public:
    // Returned by the two should-methods. A test sets one to false so the bar refuses the next
    // push or pop, which must then leave the items and views untouched.
    bool allowPush = true, allowPop = true;
    // Each delegate call appends its kind and the item's title, so a test can compare the whole
    // call order as one vector.
    std::vector<std::string> events;
    bool navigationBarShouldPushItem(QDNavigationBar*, UINavigationItem* item) override {
        events.push_back("shouldPush " + item->title());
        return allowPush;
    }
    void navigationBarDidPushItem(QDNavigationBar*, UINavigationItem* item) override { events.push_back("didPush " + item->title()); }
    bool navigationBarShouldPopItem(QDNavigationBar*, UINavigationItem* item) override {
        events.push_back("shouldPop " + item->title());
        return allowPop;
    }
    void navigationBarDidPopItem(QDNavigationBar*, UINavigationItem* item) override { events.push_back("didPop " + item->title()); }
    // Action for bar button items built with this recorder as target and "back" as action; each
    // tap adds one to backs.
    void back() { ++backs; }
    int backs = 0;
};

// A plain view of fixed size filled with one colour, so renders can find it by sampling a pixel of
// that colour.
std::shared_ptr<UIView> navigationBarBox(double w, double h, std::shared_ptr<UIColor> colour) {
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, w, h));
    view->setBackgroundColor(std::move(colour));
    return view;
}

// Wraps such a box as a custom-view bar button item; the bar is expected to place that very view,
// at its own size.
std::shared_ptr<UIBarButtonItem> navigationBarCustomItem(double w, double h, std::shared_ptr<UIColor> colour) {
    return std::make_shared<UIBarButtonItem>(navigationBarBox(w, h, std::move(colour)));
}

class NavigationBarTest : public QDUITest {
protected:
    std::shared_ptr<QDNavigationBar> bar;
    std::shared_ptr<NavigationBarRecorder> recorder;

    // The bar is 768 by 44, so a centred title sits at (384, 22) and a right view of width w sits
    // at x = 768 - 10 - w. The delegate is set before any push, so even the first push is logged.
    void SetUp() override {
        QDUITest::SetUp();
        bar = std::make_shared<QDNavigationBar>(CGRectMake(0, 0, 768, 44));
        recorder = std::make_shared<NavigationBarRecorder>();
        bar->setDelegate(recorder);
        window->addSubview(bar);
    }
    // Presentation values are what is on screen mid-animation, while model values such as center()
    // already hold the end state. In-flight positions are therefore read here.
    static double presentedX(const std::shared_ptr<UIView>& view) { return view->layer()->presentationLayer()->position().x; }
    // Opacity as currently drawn, used to follow the cross-fade of the side views.
    static double presentedAlpha(const std::shared_ptr<UIView>& view) { return view->layer()->presentationLayer()->opacity(); }
};

}  // namespace

// The action string "back" given to bar button items in these tests must match this registered
// name, or the tap in the bar-button test would not reach the recorder.
QD_REGISTER_CLASS(NavigationBarRecorder, b) { b.selector("back", &NavigationBarRecorder::back); }

TEST_F(NavigationBarTest, AnimatedPushSlidesTheTitlesAcrossTheBarAndCrossFadesTheSides) {
    auto home = std::make_shared<UINavigationItem>("首页");
    home->setRightBarButtonItem(navigationBarCustomItem(50, 30, UIColor::blueColor()));
    // Unanimated, so the first item's views are in place at once and can be read before the second
    // push.
    bar->pushNavigationItemAnimated(home, false);
    auto oldTitle = bar->titleView();
    auto oldRight = bar->rightView();
    ASSERT_TRUE(oldTitle && oldRight);
    EXPECT_EQ(oldTitle->center(), CGPointMake(384, 22));
    auto title = std::dynamic_pointer_cast<UILabel>(oldTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font()->pointSize(), 16);
    EXPECT_EQ(title->textAlignment(), UITextAlignmentCenter);

    auto detail = std::make_shared<UINavigationItem>("商品详情");
    detail->setRightBarButtonItem(navigationBarCustomItem(40, 30, UIColor::greenColor()));
    // Animated push: the new title starts one bar width to the right, at 384 + 768 = 1152, and
    // both titles move left by 768 over the transition.
    bar->pushNavigationItemAnimated(detail, true);
    auto newTitle = bar->titleView();
    auto newRight = bar->rightView();
    // Both should and did calls arrive during the push call itself, before the slide has run.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"shouldPush 首页", "didPush 首页", "shouldPush 商品详情", "didPush 商品详情"}));
    EXPECT_EQ(bar->vozItem(), detail);
    EXPECT_EQ(bar->backItem(), home);
    EXPECT_EQ(presentedX(oldTitle), 384);
    EXPECT_EQ(presentedX(newTitle), 384 + 768);

    // 0.165 s is half the slide. The old title has gone from 384 to about 0, the new one from 1152
    // to about 768, and both side views are near half opacity.
    advance(0.165);
    EXPECT_NEAR(presentedX(oldTitle), 0, 1) << "half-way at constant speed";
    EXPECT_NEAR(presentedX(newTitle), 768, 1);
    EXPECT_NEAR(presentedAlpha(oldRight), 0.5, 0.02);
    EXPECT_NEAR(presentedAlpha(newRight), 0.5, 0.02);
    // Mid-slide the old title is still a subview; it is removed only when the animation finishes.
    EXPECT_EQ(oldTitle->superview(), bar);
    // A white background makes any non-white pixel count as drawn content in the checks below.
    bar->setBackgroundColor(UIColor::whiteColor());
    RenderedView halfway(*bar);
    halfway.save("NavigationBarTest_pushHalfway");
    const CGPixel white{255, 255, 255, 255};
    // The old title's right half at the left edge, the new one's left half at the right edge.
    EXPECT_GT(halfway.countDiffering(CGRectMake(0, 0, oldTitle->bounds().size.width / 2, 44), white), 10);
    EXPECT_GT(halfway.countDiffering(CGRectMake(768 - newTitle->bounds().size.width / 2, 0, newTitle->bounds().size.width / 2, 44), white), 10);
    // At this moment neither title reaches the band from x = 300 to 468, so it must be pure white.
    EXPECT_EQ(halfway.countDiffering(CGRectMake(300, 0, 168, 44), white), 0) << "nothing in the middle";

    // 0.165 + 0.17 = 0.335 s passes the end of the slide, so positions and opacity are final.
    advance(0.17);
    EXPECT_EQ(newTitle->center(), CGPointMake(384, 22));
    EXPECT_EQ(presentedX(newTitle), 384);
    EXPECT_EQ(newRight->alpha(), 1);
    EXPECT_EQ(oldTitle->superview(), nullptr) << "the old views leave the bar at the end";
    EXPECT_EQ(oldRight->superview(), nullptr);

    // A pop slides the other way.
    bar->popNavigationItemAnimated(true);
    // The pop shows the first item's title as a new view. It starts one width to the left, at 384
    // - 768 = -384, and moves right while the second title leaves toward 1152.
    auto back = bar->titleView();
    EXPECT_EQ(presentedX(back), 384 - 768);
    advance(0.165);
    EXPECT_NEAR(presentedX(newTitle), 768, 1);
    EXPECT_NEAR(presentedX(back), 0, 1);
    advance(0.17);
    // After the pop ends only the first item is left, and the delegate's last message names the
    // popped item.
    EXPECT_EQ(bar->items(), std::vector<std::shared_ptr<UINavigationItem>>{home});
    EXPECT_EQ(newTitle->superview(), nullptr);
    EXPECT_EQ(recorder->events.back(), "didPop 商品详情");
}

TEST_F(NavigationBarTest, BarButtonViewsAndTheirPlaces) {
    // A long text title is capped: the view comes out 200 by 24 however long the text.
    auto view = bar->_viewWithBarButtonItem(
        std::make_shared<UIBarButtonItem>("一个非常非常非常长的按钮标题", UIBarButtonItemStylePlain, recorder.get(), "back"));
    EXPECT_EQ(view->frame().size, CGSizeMake(200, 24));
    auto letter = std::dynamic_pointer_cast<UIButton>(
        bar->_viewWithBarButtonItem(std::make_shared<UIBarButtonItem>("A", UIBarButtonItemStylePlain, nullptr, "")));
    ASSERT_TRUE(letter);
    // Both a one-letter title and a 20-pixel image give 30 by 24, so 30 acts as the narrowest
    // width for text and image buttons.
    EXPECT_EQ(letter->frame().size, CGSizeMake(30, 24));
    // Plain-style text buttons draw their title in black.
    EXPECT_TRUE(letter->titleColorForState(UIControlStateNormal)->isEqual(UIColor::blackColor()));
    // A null item yields no view rather than an empty one.
    EXPECT_FALSE(bar->_viewWithBarButtonItem(nullptr));
    auto custom = navigationBarCustomItem(60, 30, UIColor::redColor());
    // A custom-view item returns its own view, not a new one, so the view keeps its 60 by 30 size.
    EXPECT_EQ(bar->_viewWithBarButtonItem(custom), custom->customView());
    auto picture = bar->_viewWithBarButtonItem(std::make_shared<UIBarButtonItem>(
        UIImage::imageWithCGImage(CGImage::createFilled(20, 20, {0, 0, 0, 255})), UIBarButtonItemStylePlain, nullptr, ""));
    EXPECT_EQ(picture->frame().size, CGSizeMake(30, 24));

    auto home = std::make_shared<UINavigationItem>("首页");
    // The top item's back button comes from the back item of the item below it, here home's red
    // custom box.
    home->setBackBarButtonItem(custom);
    auto detail = std::make_shared<UINavigationItem>("详情");
    detail->setLeftBarButtonItem(navigationBarCustomItem(40, 30, UIColor::greenColor()));
    detail->setRightBarButtonItem(std::make_shared<UIBarButtonItem>("返回", UIBarButtonItemStylePlain, recorder.get(), "back"));
    bar->setItems({home, detail});
    ASSERT_TRUE(bar->backButton());
    // Back button x sits at the 10 margin, and y = (44 - 30) / 2 = 7. The left view follows at 10
    // + 60 + 6 = 76, a 6-point gap between items. The right text button sits at x = 768 - 10 - 30
    // = 728, y = (44 - 24) / 2 = 10.
    EXPECT_EQ(bar->backButton()->frame(), CGRectMake(10, 7, 60, 30));
    EXPECT_EQ(bar->leftView()->frame(), CGRectMake(76, 7, 40, 30));
    EXPECT_EQ(bar->rightView()->frame(), CGRectMake(768 - 10 - 30, 10, 30, 24));
    // Left-side views keep their left edge and the right view keeps its right edge when the bar
    // resizes; the growth check below relies on this.
    EXPECT_EQ(bar->backButton()->autoresizingMask(), UIViewAutoresizingFlexibleRightMargin);
    EXPECT_EQ(bar->rightView()->autoresizingMask(), UIViewAutoresizingFlexibleLeftMargin);
    EXPECT_EQ(bar->titleView()->center(), CGPointMake(384, 22));

    UITouchInjector::tap(bar->rightView());
    EXPECT_EQ(recorder->backs, 1) << "the item's target and action";

    bar->setBackgroundColor(UIColor::whiteColor());
    RenderedView shot(*bar);
    shot.save("NavigationBarTest_bar");
    // x = 40 falls inside the red back button (10 to 70), x = 96 inside the green left view (76 to
    // 116), and x = 73 in the 6-point gap between them.
    EXPECT_TRUE(pixelNear(shot.at(40, 22), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(shot.at(96, 22), {0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(shot.at(73, 22), {255, 255, 255, 255})) << "the item margin";
    EXPECT_GT(shot.countDiffering(bar->titleView()->frame(), {255, 255, 255, 255}), 10) << "the title";

    // The bar grows: the sides keep their edges, the title its centre.
    bar->setFrame(CGRectMake(0, 0, 1024, 44));
    // layoutIfNeeded applies the new frame at once. The right view moves to 1024 - 40 = 984, the
    // left view stays at 76, and the title centre moves to 1024 / 2 = 512.
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->rightView()->frame().origin.x, 1024 - 10 - 30);
    EXPECT_EQ(bar->leftView()->frame().origin.x, 76);
    EXPECT_EQ(bar->titleView()->center(), CGPointMake(512, 22));

    // A hidden back button lets the left view start at the margin.
    auto hides = std::make_shared<UINavigationItem>("设置");
    hides->setHidesBackButton(true);
    hides->setLeftBarButtonItem(navigationBarCustomItem(40, 30, UIColor::greenColor()));
    // Pushed without animation, so the old back button and views are swapped at once; the custom
    // back view must leave the bar with them.
    bar->pushNavigationItemAnimated(hides, false);
    EXPECT_FALSE(bar->backButton());
    EXPECT_EQ(bar->leftView()->frame().origin.x, 10);
    EXPECT_EQ(custom->customView()->superview(), nullptr);
}

TEST_F(NavigationBarTest, DelegateVetoesKeepItemsAndViews) {
    auto home = std::make_shared<UINavigationItem>("首页");
    auto detail = std::make_shared<UINavigationItem>("详情");
    bar->setItems({home, detail});
    auto title = bar->titleView();
    // With pops refused, the bar asks once, gets false and keeps both the item stack and the same
    // title view; no didPop follows.
    recorder->allowPop = false;
    bar->popNavigationItemAnimated(true);
    EXPECT_EQ(bar->items(), (std::vector<std::shared_ptr<UINavigationItem>>{home, detail}));
    EXPECT_EQ(bar->titleView(), title);
    EXPECT_EQ(title->superview(), bar);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"shouldPop 详情"});

    recorder->allowPush = false;
    // A refused push likewise leaves two items and the same title view.
    bar->pushNavigationItemAnimated(std::make_shared<UINavigationItem>("更多"), true);
    EXPECT_EQ(bar->items().size(), 2u);
    EXPECT_EQ(bar->titleView(), title);

    // Setting the same items again rebuilds nothing; an empty bar pops nothing.
    bar->setItems({home, detail});
    // Identical items keep the same title view pointer, showing that no view was rebuilt.
    EXPECT_EQ(bar->titleView(), title);
    bar->setItems({});
    // Clearing the items removes the title view from the bar.
    EXPECT_FALSE(bar->titleView());
    EXPECT_EQ(title->superview(), nullptr);
    recorder->events.clear();
    // With no items there is no top item to ask about, so not even shouldPop is sent.
    bar->popNavigationItemAnimated(true);
    EXPECT_TRUE(recorder->events.empty());

    bar->setBackgroundImage(UIImage::imageWithCGImage(CGImage::createFilled(4, 4, {200, 200, 200, 255})));
    auto background = bar->backgroundImageView();
    ASSERT_TRUE(background);
    bar->setItems({home});
    // After the items are rebuilt, the background view is still the first subview, so it stays
    // behind the title and side views. It also fills the bar's bounds.
    EXPECT_EQ(bar->subviews().front(), background);
    EXPECT_EQ(background->frame(), bar->bounds());
    bar->setBackgroundImage(nullptr);
    EXPECT_EQ(bar->backgroundImageView(), background) << "made once";
}

TEST_F(NavigationBarTest, OnlyTheTopItemsTitleChangesReachTheBar) {
    auto home = std::make_shared<UINavigationItem>("首页");
    auto detail = std::make_shared<UINavigationItem>("详情");
    bar->pushNavigationItemAnimated(home, false);
    bar->pushNavigationItemAnimated(detail, false);
    auto title = bar->titleView();
    // Subview count before any title change, used to detect the extra label added for a
    // cross-fade.
    const size_t views = bar->subviews().size();

    home->setTitle("首页（新）");
    EXPECT_EQ(bar->subviews().size(), views) << "a covered item's change changes nothing";
    EXPECT_EQ(bar->titleView(), title);

    // Changing the top item's title adds a new centred label as the last subview and fades it in
    // over the old one.
    detail->setTitle("宝贝详情");
    ASSERT_EQ(bar->subviews().size(), views + 1);
    auto incoming = std::dynamic_pointer_cast<UILabel>(bar->subviews().back());
    ASSERT_TRUE(incoming);
    EXPECT_EQ(incoming->text(), "宝贝详情");
    EXPECT_EQ(incoming->center(), CGPointMake(384, 22));
    EXPECT_TRUE(incoming->backgroundColor()->isEqual(UIColor::redColor()));
    // 0.15 s is about half the fade, so the label's opacity is near 0.5, within a wide 0.2
    // tolerance.
    advance(0.15);
    EXPECT_NEAR(presentedAlpha(incoming), 0.5, 0.2);
    EXPECT_EQ(bar->titleView(), title) << "the old title stays until the fade ends";
    // 0.15 + 0.16 = 0.31 s passes the end of the fade: the new label becomes titleView() and the
    // old one is removed.
    advance(0.16);
    EXPECT_EQ(bar->titleView(), incoming);
    EXPECT_EQ(incoming->alpha(), 1);
    EXPECT_EQ(title->superview(), nullptr);

    auto custom = navigationBarBox(80, 20, UIColor::blueColor());
    // A custom title view goes through the same fade and ends centred at (384, 22) at its own 80
    // by 20 size.
    detail->setTitleView(custom);
    advance(0.31);
    EXPECT_EQ(bar->titleView(), custom);
    EXPECT_EQ(custom->center(), CGPointMake(384, 22));

    // After a pop the item below is the one followed; the popped one is not.
    bar->popNavigationItemAnimated(false);
    // Unanimated pop: the first item is on top again, and its title view is read as the new
    // baseline.
    title = bar->titleView();
    // The popped item's change must add no label, so the baseline title stays the last subview.
    detail->setTitle("不再显示");
    EXPECT_EQ(bar->subviews().back(), title);
    home->setTitle("");
    advance(0.31);
    EXPECT_FALSE(bar->titleView()) << "no new title: the old one fades out";
    EXPECT_EQ(title->superview(), nullptr);

    // Freed bars stop following their items.
    bar->removeFromSuperview();
    bar.reset();
    // No check follows: the test only needs this title change to run without reaching the
    // destroyed bar.
    home->setTitle("之后");
}
