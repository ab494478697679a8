// The behaviour every controller shares (installed once by the UI framework above)
// and navigation items telling a bar-like observer about their changes.
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"
#include "UIKitTestSupport.h"

namespace {

// What the application's UI framework installs: every orientation, editing ended inside
// the controller's view, and no automatic forwarding to children.
class AppLikeBehavior : public UIViewControllerBehavior {
public:
    bool resignFirstResponder(UIViewController& controller) override {
        auto view = controller.viewIfLoaded();
        auto first = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder());
        if (!view || !first || !first->isDescendantOfView(view.get())) return true;
        return first->resignFirstResponder();
    }
    bool shouldAutorotateToInterfaceOrientation(const UIViewController&, UIInterfaceOrientation) override {
        return true;
    }
    bool automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers(const UIViewController&) override {
        return false;
    }
};

class AppearanceLog : public UIViewController {
public:
    explicit AppearanceLog(std::vector<std::string>* log) : log_(log) {}
    void viewWillAppear(bool) override { log_->push_back("willAppear"); }
    void viewDidAppear(bool) override { log_->push_back("didAppear"); }

private:
    std::vector<std::string>* log_;
};

class PortraitOnly : public UIViewController {
public:
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation o) const override {
        return o == UIInterfaceOrientationPortrait;
    }
};

class ControllerBehaviorTest : public UIKitWindowTest {
protected:
    void TearDown() override {
        UIViewController::setSharedBehavior(nullptr);
        UIKitWindowTest::TearDown();
    }
    // A root controller with a text field that is being edited, and a child controller
    // in its view; answers the field.
    std::shared_ptr<UITextField> showEditingField() {
        root = std::make_shared<UIViewController>();
        child = std::make_shared<AppearanceLog>(&childLog);
        root->addChildViewController(child);
        root->view()->addSubview(child->view());
        auto field = std::make_shared<UITextField>(CGRectMake(10, 10, 200, 30));
        root->view()->addSubview(field);
        window->setRootViewController(root);
        EXPECT_TRUE(field->becomeFirstResponder());
        EXPECT_TRUE(field->isEditing());
        return field;
    }
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<AppearanceLog> child;
    std::vector<std::string> childLog;
};

constexpr UIInterfaceOrientation kOrientations[] = {UIInterfaceOrientationPortrait,
                                                    UIInterfaceOrientationPortraitUpsideDown,
                                                    UIInterfaceOrientationLandscapeLeft,
                                                    UIInterfaceOrientationLandscapeRight};

}  // namespace

TEST_F(ControllerBehaviorTest, WithoutAnInstalledBehaviourThePlatformDefaultsHold) {
    auto field = showEditingField();
    for (auto o : kOrientations)
        EXPECT_EQ(root->shouldAutorotateToInterfaceOrientation(o), o == UIInterfaceOrientationPortrait) << o;
    EXPECT_TRUE(root->resignFirstResponder());
    EXPECT_TRUE(field->isEditing());  // the controller itself was not the first responder
    EXPECT_EQ(childLog, (std::vector<std::string>{"willAppear", "didAppear"}));  // forwarded by the platform
    EXPECT_FALSE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
}

TEST_F(ControllerBehaviorTest, AnInstalledBehaviourAppliesToEveryControllerThatDoesNotOverrideIt) {
    UIViewController::setSharedBehavior(std::make_shared<AppLikeBehavior>());
    auto field = showEditingField();
    EXPECT_TRUE(childLog.empty());  // no automatic forwarding to children

    for (auto o : kOrientations) EXPECT_TRUE(root->shouldAutorotateToInterfaceOrientation(o)) << o;
    PortraitOnly refusing;  // a screen that must refuse an orientation overrides it
    EXPECT_FALSE(refusing.shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_TRUE(UIApplication::sharedApplication()->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    advance(1);

    // A controller whose view does not hold the field leaves it editing; the one that does ends it.
    auto other = std::make_shared<UIViewController>();
    other->view();
    EXPECT_TRUE(other->resignFirstResponder());
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(root->resignFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(UIResponder::currentFirstResponder(), nullptr);

    UIViewController::setSharedBehavior(nullptr);  // the platform's answers are back
    EXPECT_FALSE(root->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    EXPECT_TRUE(root->automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers());
}

namespace {

// Follows an item the way a bar view does: records each change it is told.
class BarLike : public NSObject, public UINavigationItemObserver {
public:
    void navigationItemDidChange(UINavigationItem* item, std::string_view key) override {
        seen.push_back(std::string(key) + "=" + item->title());
        if (onChange) onChange(item);
    }
    std::vector<std::string> seen;
    std::function<void(UINavigationItem*)> onChange;
};

}  // namespace

TEST_F(ControllerBehaviorTest, NavigationItemObserversSeeEachChangeOnceAndDestroyedOnesAreSkipped) {
    auto controller = std::make_shared<UIViewController>();
    auto item = controller->navigationItem();
    auto bar = std::make_shared<BarLike>();
    item->addObserver(bar);
    item->addObserver(bar.get());  // observed again (a pop after a push): still told once
    auto gone = std::make_shared<BarLike>();
    item->addObserver(gone);
    gone.reset();

    auto left = std::make_shared<UIBarButtonItem>();
    auto right = std::make_shared<UIBarButtonItem>();
    controller->setTitle("购物车");
    controller->setTitle("购物车");  // the same title again: no change
    item->setTitleView(std::make_shared<UIView>());
    item->setLeftBarButtonItemAnimated(left, true);
    item->setLeftBarButtonItem(left);
    item->setRightBarButtonItem(right);
    item->setBackBarButtonItem(std::make_shared<UIBarButtonItem>());
    item->setTitleView(nullptr);
    EXPECT_EQ(bar->seen, (std::vector<std::string>{"title=购物车", "titleView=购物车", "leftBarButtonItem=购物车",
                                                   "rightBarButtonItem=购物车", "backBarButtonItem=购物车",
                                                   "titleView=购物车"}));

    // An observer may stop observing while it is told; one it removes hears nothing more.
    auto second = std::make_shared<BarLike>();
    item->addObserver(second);
    bar->onChange = [&](UINavigationItem* changed) {
        changed->removeObserver(bar.get());
        changed->removeObserver(second.get());
    };
    bar->seen.clear();
    item->setTitle("收藏");
    item->setTitle("历史");
    EXPECT_EQ(bar->seen, std::vector<std::string>{"title=收藏"});
    EXPECT_TRUE(second->seen.empty());
}

TEST_F(ControllerBehaviorTest, TheDeviceIdiomFollowsTheConfiguration) {
    auto device = UIDevice::currentDevice();
    struct Row {
        const char* idiom;  // nullptr: not configured
        UIUserInterfaceIdiom expected;
    } rows[] = {{nullptr, UIUserInterfaceIdiomPad}, {"phone", UIUserInterfaceIdiomPhone}, {"pad", UIUserInterfaceIdiomPad},
                {"PHONE", UIUserInterfaceIdiomPad}};
    for (auto& r : rows) {
        if (r.idiom) Configuration::setOverride("device.idiom", Value(r.idiom));
        EXPECT_EQ(device->userInterfaceIdiom(), r.expected) << (r.idiom ? r.idiom : "(none)");
        EXPECT_EQ(device->performSelector("userInterfaceIdiom").intValue(), int(r.expected));
        Configuration::clearOverrides();
    }
    EXPECT_TRUE(device->respondsToSelector("userInterfaceIdiom"));
}
