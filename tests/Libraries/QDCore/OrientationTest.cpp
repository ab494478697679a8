// The root orientation every layout asks: landscape exactly in orientations 3 and 4 of
// the recorded root, the record kept or replaced, and asking without one stopping.
#include "Libraries/QDCore/QDOrientation.h"
#include "Platform/UIKit/UIKitTestSupport.h"
#include "Platform/UIKit/UIViewController.h"

namespace {

// The recorded root is cleared before UIKitTest's own tear-down, so no controller stays recorded
// into the next test.
class OrientationTest : public UIKitTest {
protected:
    void TearDown() override {
        QDOrientation::setRootViewController(nullptr);
        UIKitTest::TearDown();
    }
};

}  // namespace

TEST_F(OrientationTest, LandscapeExactlyInTheTwoLandscapeOrientationsOfTheRoot) {
    // A root must be recorded first, otherwise asking for the orientation stops the process, as
    // the death test below shows.
    QDOrientation::setRootViewController(std::make_shared<UIViewController>());
    const struct {
        UIInterfaceOrientation orientation;
        bool landscape;
    } cases[] = {
        {UIInterfaceOrientationPortrait, false},       // 1
        {UIInterfaceOrientationPortraitUpsideDown, false},  // 2
        {UIInterfaceOrientationLandscapeRight, true},  // 3
        {UIInterfaceOrientationLandscapeLeft, true},   // 4
    };
    for (const auto& c : cases) {
        UIApplication::sharedApplication()->setStatusBarOrientation(c.orientation);
        // rootOrientation must echo the status bar orientation exactly, not just agree on
        // landscape.
        EXPECT_EQ(QDOrientation::rootOrientation(), c.orientation);
        EXPECT_EQ(QDOrientation::rootOrientationIsLandscape(), c.landscape) << int(c.orientation);
    }
}

TEST_F(OrientationTest, TheSameRootIsKeptAndAnotherReplacesAndReleasesIt) {
    auto first = std::make_shared<UIViewController>();
    std::weak_ptr<UIViewController> firstWeak = first;
    QDOrientation::setRootViewController(first);
    // Recording the same controller a second time must not release it.
    QDOrientation::setRootViewController(first);
    first.reset();
    EXPECT_FALSE(firstWeak.expired());  // still held by the record

    auto second = std::make_shared<UIViewController>();
    QDOrientation::setRootViewController(second);
    EXPECT_TRUE(firstWeak.expired());
    // A use_count of 2 means the record holds exactly one reference beside the local one.
    EXPECT_EQ(second.use_count(), 2);
}

using OrientationDeathTest = OrientationTest;

TEST_F(OrientationDeathTest, AskingBeforeARootIsRecordedStops) {
    // The threadsafe style runs each death statement in a freshly started test process instead of
    // a plain fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QDOrientation::setRootViewController(nullptr);
    // The expected text is matched against what the stopping process writes to standard error.
    EXPECT_DEATH(QDOrientation::rootOrientation(), "_rootViewController != nil");
    EXPECT_DEATH(QDOrientation::rootOrientationIsLandscape(), "_rootViewController != nil");
}
