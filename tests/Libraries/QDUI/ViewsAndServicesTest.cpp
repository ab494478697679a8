// Snapshots of views, resigning the keyboard from any controller, hiding a tab bar,
// and the defaults and cookie services.
#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Libraries/QDUI/Controllers/UITabBarController+HideTabBar.h"
#include "Libraries/QDUI/Controllers/UIViewController+Responder.h"
#include "Libraries/QDUI/Views/UIView+QDAdditions.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/Storage/NSHTTPCookie.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/TableFramework/Controllers/ModelViewController.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITableViewController.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITransitionView.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

using ViewsAndServicesTest = QDUITest;

}  // namespace

TEST_F(ViewsAndServicesTest, CapturedImageIsTheViewAtScaleOne) {
    auto red = UIViewQDAdditions::initWithFrameColor(CGRectMake(40, 50, 30, 20), UIColor::redColor());
    EXPECT_TRUE(red->backgroundColor()->isEqual(UIColor::redColor()));
    auto dot = UIViewQDAdditions::initWithFrameColor(CGRectMake(0, 0, 5, 5), UIColor::blueColor());
    red->addSubview(dot);
    window->addSubview(red);
    // The image has the view's own size (30 x 20), not its frame origin, and uses image
    // coordinates local to the view.
    auto image = UIViewQDAdditions::capturedImage(*red);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), CGSizeMake(30, 20));
    EXPECT_EQ(image->scale(), 1);
    RenderedView shot(image->CGImage(), image->scale());
    // Writes the picture out for inspection; the pixel checks do not depend on it.
    shot.save("ViewsAndServicesTest_captured");
    EXPECT_TRUE(pixelNear(shot.at(20, 10), {255, 0, 0, 255}));
    // The last pixel's centre, (29.5, 19.5), is still red, so no edge row or column is lost.
    EXPECT_TRUE(pixelNear(shot.at(29.5, 19.5), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(shot.at(2, 2), {0, 0, 255, 255}));  // subviews are in the picture

    auto empty = UIViewQDAdditions::initWithFrameColor(CGRectZero, UIColor::redColor());
    // A zero-size view yields no image.
    EXPECT_EQ(UIViewQDAdditions::capturedImage(*empty), nullptr);
}

TEST_F(ViewsAndServicesTest, AnyControllerEndsTheEditingInsideItsViewOnly) {
    auto outside = std::make_shared<UITextField>(CGRectMake(10, 900, 200, 30));
    window->addSubview(outside);
    auto root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    auto table = std::make_shared<UITableViewController>();
    auto model = std::make_shared<ModelViewController>();
    // A plain controller, a table controller and a model controller all have to behave the same.
    const std::shared_ptr<UIViewController> controllers[] = {root, table, model};
    for (const auto& controller : controllers) {
        // The non-root views are nested in the root's view so that they are in the window and
        // their fields can become first responder.
        if (controller != root) root->view()->addSubview(controller->view());
        auto inside = std::make_shared<UITextField>(CGRectMake(10, 10, 200, 30));
        controller->view()->addSubview(inside);

        ASSERT_TRUE(outside->becomeFirstResponder());
        EXPECT_TRUE(controller->resignFirstResponder());
        // Resigning returns true even when the editing field is outside the controller's view and
        // is left editing.
        EXPECT_TRUE(outside->isEditing()) << controller->className();  // not in the controller's view

        ASSERT_TRUE(inside->becomeFirstResponder());
        // firstResponderInView searches the view's subtree and finds the nested field.
        EXPECT_EQ(UIViewControllerResponder::firstResponderInView(*controller->view()), inside);
        EXPECT_TRUE(controller->resignFirstResponder());
        EXPECT_FALSE(inside->isEditing()) << controller->className();
        EXPECT_EQ(UIViewControllerResponder::firstResponderInView(*controller->view()), nullptr);
        // Removed so that the next iteration's field is the only one inside.
        inside->removeFromSuperview();
    }
    // A controller whose view was never loaded has nothing to resign.
    auto unloaded = std::make_shared<UIViewController>();
    EXPECT_TRUE(unloaded->resignFirstResponder());
    // Resigning does not load the view just to search it.
    EXPECT_FALSE(unloaded->isViewLoaded());
}

TEST_F(ViewsAndServicesTest, HidingAndShowingTheTabBar) {
    namespace Hide = UITabBarControllerHideTabBar;
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({std::make_shared<UIViewController>()});
    tabs->view()->setFrame(CGRectMake(0, 0, 1024, 768));
    auto bar = tabs->tabBar();
    auto content = tabs->transitionView();
    // The bar sits at the bottom: 768 - 49 = 719.
    ASSERT_EQ(bar->frame(), CGRectMake(0, 719, 1024, 49));
    EXPECT_FALSE(Hide::isTabBarHidden(*tabs));

    Hide::setTabBarHidden(*tabs, true);
    EXPECT_TRUE(Hide::isTabBarHidden(*tabs));
    // Hidden, the bar moves just below the view (y 768) and the content grows to the full 768
    // height; without animation no animation is added.
    EXPECT_EQ(bar->frame(), CGRectMake(0, 768, 1024, 49));
    EXPECT_EQ(content->frame(), CGRectMake(0, 0, 1024, 768));
    EXPECT_TRUE(bar->layer()->animationKeys().empty());

    // Already hidden: nothing moves, nothing animates.
    Hide::setTabBarHiddenAnimated(*tabs, true, true);
    EXPECT_TRUE(bar->layer()->animationKeys().empty());
    EXPECT_EQ(bar->frame(), CGRectMake(0, 768, 1024, 49));

    Hide::setTabBarHiddenAnimated(*tabs, false, true);
    // Shown with animation, the model frames are final at once: the bar returns to 719 and the
    // content shrinks to 719.
    EXPECT_EQ(bar->frame(), CGRectMake(0, 719, 1024, 49));
    EXPECT_EQ(content->frame(), CGRectMake(0, 0, 1024, 719));
    auto sliding = std::dynamic_pointer_cast<CABasicAnimation>(bar->layer()->animationForKey("position"));
    ASSERT_TRUE(sliding);
    EXPECT_DOUBLE_EQ(sliding->duration(), 0.3);
    // Halfway through the 0.3 s slide the shown y lies between its two ends.
    advance(0.15);
    const double halfway = bar->layer()->presentationLayer()->frame().origin.y;
    EXPECT_GT(halfway, 719);
    EXPECT_LT(halfway, 768);
    // 0.35 s in total passes 0.3 s, so the animation has been removed.
    advance(0.2);
    EXPECT_TRUE(bar->layer()->animationKeys().empty());

    // Without a transition view nothing happens.
    content->removeFromSuperview();
    Hide::setTabBarHidden(*tabs, true);
    // With the transition view gone, the call changes nothing and the bar stays at 719.
    EXPECT_EQ(bar->frame(), CGRectMake(0, 719, 1024, 49));
}

TEST_F(ViewsAndServicesTest, StoredValuesSurviveARelaunchAndCookiesAreCleaned) {
    TemporaryHome home;
    QDXUtility::saveObjectForKey(Value("深圳"), "QDXLastCity");
    QDXUtility::saveObjectForKey(Value(42), "QDXCount");
    QDXUtility::saveObjectForKey(Value(1), "QDXGone");
    // A removed key must not come back after the relaunch.
    QDXUtility::removeObjectForKey("QDXGone");
    // Memory is discarded, so the reads below come from storage.
    home.relaunch();  // what is on the disk only
    EXPECT_EQ(QDXUtility::objectForKey("QDXLastCity"), Value("深圳"));
    EXPECT_EQ(QDXUtility::objectForKey("QDXCount").integerValue(), 42);
    EXPECT_TRUE(QDXUtility::objectForKey("QDXGone").isNil());
    EXPECT_EQ(QDXUtility::sharedHDUtility(), QDXUtility::sharedHDUtility());

    auto store = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    // One plain cookie and one with Max-Age; cleaning removes both.
    store->setCookiesFromResponseHeaders({"_tb_token_=abc; Path=/", "cna=xyz; Path=/; Max-Age=3600"}, "m.example.com",
                                         "/");
    ASSERT_EQ(store->cookies().size(), 2u);
    QDXUtility::cleanCookies();
    EXPECT_TRUE(store->cookies().empty());
}
