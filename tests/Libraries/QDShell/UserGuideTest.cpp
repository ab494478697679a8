// The one-time user guide: when it may show (per short version string, kept in the user
// defaults), its picture for the root orientation, and a tap that takes it away.
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDShell/QDXUserGuideViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "SmallScreensTestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Uses the small-screens fixture for its bundle switching, root screen and rotation helpers.
class UserGuide : public small_screens_test::SmallScreensTest {};

// A type number the guide class has no id or picture for, used to reach the fallback paths.
constexpr int kNoSuchGuide = 7;

}  // namespace

TEST_F(UserGuide, EachGuideShowsOncePerShortVersion) {
    using Guide = QDXUserGuideViewController;
    // Reads the recorded guide ids from the user defaults, or an empty list when the key is
    // absent.
    auto shown = [] {
        return NSUserDefaults::standardUserDefaults()->stringArrayForKey(Guide::kStateArrayKey).value_or(std::vector<std::string>{});
    };
    // The steps share the user defaults and run in order, so each expectation depends on the steps
    // before it.
    struct Step {
        const char* shortVersion;
        bool showSearchGuide;  // then, when set, the guide is shown
        std::vector<std::string> shownAfter;
    } steps[] = {
        {"1.0", true, {"user_guide_search_v"}},
        {"1.0", false, {"user_guide_search_v"}},
        {"1.1", true, {"user_guide_search_v"}},  // the update cleared the list first
        {"1.1", false, {"user_guide_search_v"}},
    };
    for (const auto& step : steps) {
        // The bundle version stays "1.2.0" and only the short version changes; the third step
        // shows that a new short version alone lets the guide show again.
        useBundleWithVersions("1.2.0", step.shortVersion);
        const bool can = Guide::canShowUserGuideForType(Guide::kUserGuideTypeSearch);
        EXPECT_EQ(can, step.showSearchGuide) << step.shortVersion;
        if (can) {
            EXPECT_TRUE(shown().empty()) << step.shortVersion;
            // Calling didShowType twice checks that the id is stored once, not duplicated.
            Guide::didShowType(Guide::kUserGuideTypeSearch);
            Guide::didShowType(Guide::kUserGuideTypeSearch);
        }
        EXPECT_EQ(shown(), step.shownAfter) << "recorded once";
        // After each step the stored state version equals the current short version.
        EXPECT_EQ(NSUserDefaults::standardUserDefaults()->stringForKey(Guide::kStateVersionKey), step.shortVersion);
    }
    // An unknown type may always show, but marking it shown records nothing, so the list keeps its
    // one id.
    EXPECT_TRUE(Guide::canShowUserGuideForType(kNoSuchGuide)) << "a type without an id";
    Guide::didShowType(kNoSuchGuide);
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(UserGuide, ThePictureFollowsTheOrientationAndATapDetachesTheGuide) {
    using Guide = QDXUserGuideViewController;
    struct Case {
        UIInterfaceOrientation orientation;
        const char* picture;
    } names[] = {{UIInterfaceOrientationPortrait, "user_guide_search_v"},
                 {UIInterfaceOrientationPortraitUpsideDown, "user_guide_search_v"},
                 {UIInterfaceOrientationLandscapeLeft, "user_guide_search"},
                 {UIInterfaceOrientationLandscapeRight, "user_guide_search"}};
    for (const auto& c : names)
        EXPECT_EQ(Guide::userGuidePicNameWithTypeInterfaceOrientation(Guide::kUserGuideTypeSearch, c.orientation), c.picture);
    EXPECT_EQ(Guide::userGuidePicNameWithTypeInterfaceOrientation(kNoSuchGuide, UIInterfaceOrientationPortrait), std::nullopt);

    auto screen = std::make_shared<UIViewController>();
    showAtRoot(screen);
    rotate(UIInterfaceOrientationLandscapeLeft);
    // The guide is added as a child and given the root bounds before setType, which picks its
    // picture.
    auto guide = std::make_shared<Guide>();
    UIViewControllerQDAdditions::addQdChildViewController(*screen, guide);
    guide->view()->setFrame(screen->view()->bounds());
    screen->view()->addSubview(guide->view());
    guide->setType(Guide::kUserGuideTypeSearch);
    ASSERT_TRUE(guide->guideImageView());
    // The image view is the first subview, so the tap button added after it lies on top and
    // receives the tap.
    EXPECT_EQ(guide->view()->subviews().front(), guide->guideImageView()) << "behind the tap button";
    EXPECT_EQ(guide->guideImageView()->image()->size(), UIImage::imageNamed("user_guide_search")->size());

    RenderedView shot(*screen->view());
    shot.save("user_guide_landscape");
    // Samples a point near the top right of the landscape root and allows a difference of 40 per
    // channel from white.
    EXPECT_TRUE(pixelNear(shot.at(1024 - 100, 10), {255, 255, 255, 255}, 40)) << "the frame around the search field";

    // Turned (its container forwards the rotation), and set again for the new root orientation.
    guide->willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientationPortrait, 0.4);
    EXPECT_EQ(guide->guideImageView()->image()->size(), UIImage::imageNamed("user_guide_search_v")->size());
    guide->setType(Guide::kUserGuideTypeSearch);
    EXPECT_EQ(guide->guideImageView()->image()->size(), UIImage::imageNamed("user_guide_search")->size());
    rotate(UIInterfaceOrientationPortrait);
    guide->setType(Guide::kUserGuideTypeSearch);
    EXPECT_EQ(guide->guideImageView()->image()->size(), UIImage::imageNamed("user_guide_search_v")->size());
    EXPECT_TRUE(guide->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortraitUpsideDown));

    // One tap removes the view from its superview and detaches the guide from its parent
    // controller.
    ASSERT_TRUE(UITouchInjector::tap(guide->view()));
    EXPECT_FALSE(guide->view()->superview());
    EXPECT_FALSE(UIViewControllerAdditions::superController(*guide));
}
