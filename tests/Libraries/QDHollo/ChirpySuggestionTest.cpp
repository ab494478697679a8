// The mobile messaging app's suggestion: its two layouts, its actions and the stored
// never-show choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/Contacts/QDChirpyIAmSorryViewController.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Counts the delegate's dismiss calls, so a test can check that each button press dismisses
// exactly once.
class ChirpySuggestionRecorder : public NSObject, public QDChirpyIAmSorryViewControllerDelegate {
public:
    int dismissed = 0;
    void dismissChirpyActionViewController() override { ++dismissed; }
};

class ChirpySuggestionTest : public HolloTest {
protected:
    void SetUp() override {
        HolloTest::SetUp();
        // Clears the stored never-show choice before each test, so every overlay starts unselected
        // whatever an earlier test stored.
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(QDChirpyIAmSorryViewController::kNeverHintKey);
        recorder = std::make_shared<ChirpySuggestionRecorder>();
    }
    void TearDown() override {
        NSUserDefaults::standardUserDefaults()->removeObjectForKey(QDChirpyIAmSorryViewController::kNeverHintKey);
        // Drops the last overlay before the base fixture tears down.
        overlay.reset();
        HolloTest::TearDown();
    }
    // The app counts as installed when its scheme can be opened.
    static void setInstalled(bool installed) {
        // The web schemes stay openable in both cases, so the download URL can still be opened
        // when the app is not installed.
        std::vector<std::string> schemes = {"http", "https"};
        // Only when installed is the scheme of the app's URL added, which is what makes the
        // overlay treat the app as present.
        if (installed) schemes.push_back(*URLOpener::schemeOf(QDChirpyIAmSorryViewController::chirpyAppURL()));
        URLOpener::setOpenableSchemes(schemes);
    }
    // Each call builds a new overlay, replacing the previous one in `overlay`, so callers remove
    // the old view from the window first.
    void show() {
        overlay = std::make_shared<QDChirpyIAmSorryViewController>();
        overlay->setDelegate(recorder);
        overlay->view()->setFrame(CGRectMake(0, 0, 768, 1004));
        window->addSubview(overlay->view());
        // The view is added to the window directly rather than presented, so the appearance call
        // is made by hand before any frame is checked.
        overlay->viewWillAppear(false);
    }

    std::shared_ptr<ChirpySuggestionRecorder> recorder;
    std::shared_ptr<QDChirpyIAmSorryViewController> overlay;
};

TEST_F(ChirpySuggestionTest, LayoutDependsOnWhetherTheAppIsInstalled) {
    const struct {
        bool installed;
        double height;
        const char* action;
    } cases[] = {{true, 229, "打开啾啾"}, {false, 196, "下载啾啾"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed);
        setInstalled(c.installed);
        show();
        // Centred in 768 by 1004: x is (768 - 288) / 2 = 240, and y is floor(502 - 114.5) = 387
        // when installed, floor(502 - 98) = 404 otherwise.
        EXPECT_TRUE(holloFrameNear(overlay->contentView()->frame(),
                                   CGRectMake(240, std::floor(502 - c.height / 2), 288, c.height)));
        // System font 14 of the fixed measurer: three lines of 16.8.
        EXPECT_TRUE(holloFrameNear(overlay->titleLabel()->frame(), CGRectMake(24, 15, 240, 50.4)));
        // 80.4 is 15 below the title's bottom at 15 + 50.4; the cancel button sits a further 45 +
        // 10 lower, at 135.4.
        EXPECT_TRUE(holloFrameNear(overlay->actionButton()->frame(), CGRectMake(27, 80.4, 233, 45)));
        EXPECT_TRUE(holloFrameNear(overlay->cancelButton()->frame(), CGRectMake(27, 135.4, 233, 45)));
        EXPECT_EQ(overlay->actionButton()->titleForState(UIControlStateNormal), c.action);
        EXPECT_EQ(overlay->neverShowButton()->isHidden(), !c.installed);
        if (c.installed) {
            const CGRect never = overlay->neverShowButton()->frame();
            EXPECT_EQ(never.origin.x, 27);
            // 192.4 is 12 below the cancel button's bottom at 135.4 + 45.
            EXPECT_DOUBLE_EQ(never.origin.y, 192.4);
            EXPECT_EQ(never.size.width, 116.5);
        }
        // Removed so the next case's overlay is the only one in the window.
        overlay->view()->removeFromSuperview();
    }
}

TEST_F(ChirpySuggestionTest, ActionsOpenTheAppOrItsDownloadPageAndDismiss) {
    const struct {
        bool installed;
        std::string opened;
    } cases[] = {{true, QDChirpyIAmSorryViewController::chirpyAppURL()},
                 {false, QDChirpyIAmSorryViewController::chirpyDownloadURL()}};
    // A prefix check; the https scheme that setInstalled always allows is what lets this URL open
    // without the app.
    ASSERT_EQ(QDChirpyIAmSorryViewController::chirpyDownloadURL().rfind("https://", 0), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed);
        setInstalled(c.installed);
        // The opened URLs and the recorder outlive each case, so both are reset here.
        URLOpener::clearOpenedURLs();
        recorder->dismissed = 0;
        show();
        ASSERT_TRUE(UITouchInjector::tap(overlay->actionButton()));
        EXPECT_EQ(URLOpener::openedURLs(), std::vector<std::string>{c.opened});
        EXPECT_EQ(recorder->dismissed, 1);
        ASSERT_TRUE(UITouchInjector::tap(overlay->cancelButton()));
        EXPECT_EQ(recorder->dismissed, 2);
        // Still one URL, the one the action button opened.
        EXPECT_EQ(URLOpener::openedURLs().size(), 1u) << "cancel opens nothing";
        overlay->view()->removeFromSuperview();
    }
}

TEST_F(ChirpySuggestionTest, NeverShowTogglesTheStoredChoice) {
    setInstalled(true);
    show();
    auto never = overlay->neverShowButton();
    EXPECT_FALSE(never->isSelected());
    ASSERT_TRUE(UITouchInjector::tap(never));
    EXPECT_TRUE(never->isSelected());
    EXPECT_TRUE(NSUserDefaults::standardUserDefaults()->boolForKey(QDChirpyIAmSorryViewController::kNeverHintKey));
    ASSERT_TRUE(UITouchInjector::tap(never));
    EXPECT_FALSE(never->isSelected());
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->boolForKey(QDChirpyIAmSorryViewController::kNeverHintKey));

    // The application's pictures of the suggestion, to look at it.
    const std::filesystem::path resources = std::filesystem::path(QD_HOLLO_BUNDLE).parent_path();
    // Copies the suggestion's images next to the test bundle, so the overlay shown below can load
    // them for the rendered shot.
    for (const char* name : {"chirpy_action_button_bg.png", "chirpy_action_button_bg_highlighted.png",
                             "chirpy_cancel_button_bg.png", "chirpy_cancel_button_bg_highlighted.png",
                             "chirpy_never_show_unselected.png", "chirpy_never_show_selected.png"}) {
        std::filesystem::copy_file(resources / name, bundle.parent_path() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // A new overlay starts from the stored choice.
    ASSERT_TRUE(UITouchInjector::tap(never));
    // The third tap leaves the choice stored as true (true, false, true), which the next overlay
    // must pick up.
    overlay->view()->removeFromSuperview();
    show();
    EXPECT_TRUE(overlay->neverShowButton()->isSelected());
    RenderedView shot(*overlay->view());
    shot.save("ChirpySuggestionTest-overlay");
    // The shot is of the overlay's view, so the button's bounds are converted into that view's
    // coordinates before sampling.
    const CGRect action = overlay->actionButton()->convertRectToView(overlay->actionButton()->bounds(), overlay->view().get());
    // Samples 4 points in from the button's left edge at its vertical middle, inside its
    // background image.
    EXPECT_TRUE(pixelNear(shot.at(action.origin.x + 4, CGRectGetMidY(action)), {255, 120, 40, 255}))
        << "the action button's background";
}

}  // namespace
