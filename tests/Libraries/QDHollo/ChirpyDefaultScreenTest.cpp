// The messaging tab's default detail screen and the contact lists' search bar.
#include <gtest/gtest.h>

#include <memory>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/Contacts/QDXChirpyDefaultViewController.h"
#include "Libraries/QDHollo/Contacts/QDXChirpySearchBar.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITextField.h"
#include "Support/Renderer/RenderedView.h"

namespace {

class ChirpyDefaultScreenTest : public HolloTest {
protected:
    void SetUp() override {
        HolloTest::SetUp();
        addApplicationBundleFiles();
    }
};

TEST_F(ChirpyDefaultScreenTest, EmblemStaysInTheMiddleOnWholePoints) {
    auto screen = std::make_shared<QDXChirpyDefaultViewController>();
    window->setRootViewController(screen);
    auto emblem = screen->emblemView();
    ASSERT_TRUE(emblem && emblem->image()) << "the emblem of the bundle";
    ASSERT_EQ(emblem->image()->size(), CGSizeMake(107, 107));

    const struct {
        double width, height, x, y;
    } cases[] = {
        {768, 1004, 330, 448},  // floor(384 - 53.5), floor(502 - 53.5)
        {700, 600, 296, 246},
        {101, 50, -3, -29},     // smaller than the emblem: centred all the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        screen->view()->setFrame(CGRectMake(0, 0, c.width, c.height));
        screen->didRotateFromInterfaceOrientation(UIInterfaceOrientationPortrait);
        EXPECT_TRUE(holloFrameNear(emblem->frame(), CGRectMake(c.x, c.y, 107, 107)));
    }
    EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));

    screen->view()->setFrame(CGRectMake(0, 0, 400, 300));
    screen->layoutEmblem();
    RenderedView shot(*screen->view());
    shot.save("ChirpyDefaultScreenTest-screen");
    EXPECT_TRUE(pixelNear(shot.at(5, 5), {52, 54, 56, 255})) << "the background";
    EXPECT_FALSE(pixelNear(shot.at(200, 150), {52, 54, 56, 255})) << "the emblem";
}

TEST_F(ChirpyDefaultScreenTest, SearchBarInsetsItsBorderlessFieldOnItsOwnBackgrounds) {
    auto bar = std::make_shared<QDXChirpySearchBar>(CGRectMake(0, 0, 320, 44));
    window->addSubview(bar);
    ASSERT_TRUE(bar->backgroundImage()) << "the bar's background";
    bar->layoutIfNeeded();
    auto field = bar->searchField();
    // The plain bar puts its field at (8, 7), 30 high; this one is 5 and 2 inside that.
    EXPECT_TRUE(holloFrameNear(field->frame(), CGRectMake(13, 9, 294, 26)));
    EXPECT_EQ(field->borderStyle(), UITextBorderStyleNone);
    ASSERT_TRUE(field->background());

    // Each layout starts again from the plain bar's frame, so insets do not add up.
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_TRUE(holloFrameNear(field->frame(), CGRectMake(13, 9, 294, 26)));
    bar->setShowsCancelButton(true);
    bar->layoutIfNeeded();
    EXPECT_LT(CGRectGetMaxX(field->frame()), CGRectGetMinX(bar->cancelButton()->frame()));

    RenderedView shot(*bar);
    shot.save("ChirpyDefaultScreenTest-searchbar");
    // The bar's own dark background, not the plain bar's blue-grey.
    EXPECT_TRUE(pixelNear(shot.at(2, 20), {60, 62, 64, 255}));
}

}  // namespace
