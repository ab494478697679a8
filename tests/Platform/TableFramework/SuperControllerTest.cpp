/*
 * Checks how a controller's super controller is resolved: first the platform parent, then the
 * presenting controller, then a link recorded with setSuperController. The recorded link is
 * cleared by passing null and yields null once its target has no owners left. The test installs
 * its own virtual clock and application state, and undoes them at the end, because it uses no
 * fixture.
 */
#include <gtest/gtest.h>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/VirtualClock.h"
#include "Platform/TableFramework/Controllers/UIViewControllerAdditions.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

using UIViewControllerAdditions::setSuperController;
using UIViewControllerAdditions::superController;

TEST(SuperControllerTest, ParentThenPresentingThenRecordedLink) {
    auto clock = VirtualClock::install();
    UIApplication::sharedApplication()->resetForTesting();
    auto window = std::make_shared<UIWindow>();
    auto root = std::make_shared<UIViewController>();
    auto container = std::make_shared<UIViewController>();
    auto child = std::make_shared<UIViewController>();
    auto presented = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();

    EXPECT_EQ(superController(*child), nullptr);
    // The recorded link is used only while the controller has neither a parent nor a presenter.
    setSuperController(*child, container);
    EXPECT_EQ(superController(*child), container);

    // The platform parent comes first.
    root->addChildViewController(child);
    // Once there is a real parent, it wins over the recorded container; removing the child brings
    // the recorded link back.
    EXPECT_EQ(superController(*child), root);
    child->removeFromParentViewController();
    EXPECT_EQ(superController(*child), container);

    // The presenting controller comes before the recorded link.
    setSuperController(*presented, container);
    root->presentModalViewControllerAnimated(presented, false);
    EXPECT_EQ(superController(*presented), root);
    root->dismissModalViewControllerAnimated(false);
    // Pending main-loop work runs here, so the dismissal has taken effect before the presenter is
    // expected to be gone.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(superController(*presented), container);

    // Clearing, and a recorded controller that has gone.
    setSuperController(*child, nullptr);
    EXPECT_EQ(superController(*child), nullptr);
    setSuperController(*child, container);
    // Dropping the last owner of the recorded controller makes the lookup give null instead of a
    // dangling controller.
    container.reset();
    EXPECT_EQ(superController(*child), nullptr);

    // A link recorded for a controller that has gone does not stick to its address.
    auto* address = child.get();
    setSuperController(*child, root);
    child.reset();
    auto next = std::make_shared<UIViewController>();
    // The allocator may or may not reuse the freed address, so this check runs only when it does.
    // The recordedSuperController check below holds either way.
    if (next.get() == address) {
        EXPECT_EQ(superController(*next), nullptr);
    }
    EXPECT_EQ(UIViewControllerAdditions::recordedSuperController(*next), nullptr);

    // The window is hidden, the application reset and the main loop drained before the current
    // clock is cleared, so queued work still runs under the virtual clock.
    window->setHidden(true);
    UIApplication::sharedApplication()->resetForTesting();
    NSRunLoop::mainRunLoop()->runUntilIdle();
    Clock::setCurrent(nullptr);
}
