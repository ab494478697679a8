// The check-code screen: the finish button follows the field, the answers it posts
// to the messaging user, its dismissal and its layout.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/Contacts/QDChirpyCheckCodeViewController.h"
#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"

namespace {

// Compared only as text: the posted URL and the image view's path must both equal it.
constexpr const char* kCheckCodeTestURL = "http://127.0.0.1:1/checkcode.jpg?sid=7";

// Presents the check-code screen as the main screen does and records, in order, each finish or
// give-up notification by name and object.
class CheckCodeScreenTest : public HolloTest {
protected:
    struct Posted {
        std::string name;
        Value object;
    };

    void SetUp() override {
        HolloTest::SetUp();
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        auto center = NSNotificationCenter::defaultCenter();
        // Observes only these two names, from any sender, so posted holds nothing but the screen's
        // answers.
        for (const char* name :
             {NOTIFICATION_HOLLO_DID_FINISH_LOGIN_CHECK_AUTH_CODE, NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN_CHECK_AUTH_CODE}) {
            observers.push_back(center->addObserverForNameObjectUsingBlock(
                name, Value(), [this](const std::shared_ptr<NSNotification>& n) {
                    posted.push_back({n->name(), n->object()});
                }));
        }
    }
    void TearDown() override {
        // The observers are removed first, so a dismissal in teardown cannot add to posted.
        for (const auto& o : observers) NSNotificationCenter::defaultCenter()->removeObserver(o.get());
        // Closes a form sheet the test left open, then lets a second of virtual time pass before
        // the screen and root are released.
        if (root->presentedViewController()) root->dismissModalViewControllerAnimated(false);
        clock->advance(1);
        screen.reset();
        root.reset();
        HolloTest::TearDown();
    }

    // As the main screen shows it: in a navigation controller, a modal form sheet.
    void present() {
        screen = QDChirpyCheckCodeViewController::initWithCheckCodeURL(kCheckCodeTestURL);
        auto navigation = std::make_shared<UINavigationController>(screen);
        navigation->setModalPresentationStyle(UIModalPresentationFormSheet);
        // Presented animated, hence the clock advance and the run-loop run before any check.
        root->presentModalViewControllerAnimated(navigation, true);
        clock->advance(1);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    void tapItem(const std::shared_ptr<UIBarButtonItem>& item) {
        ASSERT_TRUE(item);
        // Taps the item's on-screen view, then advances one second so an animated dismissal can
        // end before the checks.
        ASSERT_TRUE(UITouchInjector::tap(item->itemView()));
        clock->advance(1);
    }
    bool finishEnabled() const { return screen->finishButtonItem()->isEnabled(); }

    std::shared_ptr<UIViewController> root;
    std::shared_ptr<QDChirpyCheckCodeViewController> screen;
    std::vector<std::shared_ptr<NSObject>> observers;
    std::vector<Posted> posted;
};

// Finish follows whether the field is empty on every insert and delete, and deleting in an already
// empty field keeps it disabled.
TEST_F(CheckCodeScreenTest, FinishIsEnabledExactlyWhileTheFieldHoldsText) {
    present();
    auto field = screen->checkCodeTextField();
    EXPECT_EQ(screen->title(), "安全验证");
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem()->title(), "取消");
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->title(), "完成");
    EXPECT_TRUE(field->isFirstResponder()) << "typing starts at once";
    EXPECT_FALSE(finishEnabled());

    field->insertText("a");
    EXPECT_TRUE(finishEnabled()) << "one character enables it";
    field->insertText("b");
    EXPECT_TRUE(finishEnabled());
    field->deleteBackward();
    EXPECT_TRUE(finishEnabled());
    field->deleteBackward();
    EXPECT_FALSE(finishEnabled()) << "deleting the last one disables it";
    field->deleteBackward();
    EXPECT_FALSE(finishEnabled()) << "deleting in an empty field";
}

// Finish posts one notification whose object holds the code and the check-code URL under their
// query keys, then removes the form sheet.
TEST_F(CheckCodeScreenTest, FinishPostsTheCodeWithTheURLAndDismisses) {
    present();
    auto field = screen->checkCodeTextField();
    field->insertText("ab12");
    tapItem(screen->finishButtonItem());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, NOTIFICATION_HOLLO_DID_FINISH_LOGIN_CHECK_AUTH_CODE);
    EXPECT_EQ(posted[0].object[kQueryKeyAuthCode].stringValue(), "ab12");
    EXPECT_EQ(posted[0].object[kQueryKeyAuthCodeUrl].stringValue(), kCheckCodeTestURL);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(CheckCodeScreenTest, FinishWithAnEmptyFieldPostsNothingAndStays) {
    present();
    // The bar button is disabled; the action itself also refuses an empty code.
    screen->finishButtonAction(nullptr);
    clock->advance(1);
    EXPECT_TRUE(posted.empty());
    EXPECT_NE(root->presentedViewController(), nullptr);
}

// Cancel posts the give-up with a nil object even while the field holds text, then dismisses.
TEST_F(CheckCodeScreenTest, CancelPostsTheGiveUpAndDismisses) {
    present();
    screen->checkCodeTextField()->insertText("x");
    tapItem(screen->cancelButtonItem());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].name, NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN_CHECK_AUTH_CODE);
    EXPECT_TRUE(posted[0].object.isNil());
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// The 280-point column is centred at half the width less 140, and the 100-wide picture is centred
// the same way. Vertically, the title starts at 20 and its two lines give 43.2. The picture
// follows at 20 + 43.2 + 15 = 78.2, and the field at 78.2 + 30 + 10 = 118.2.
TEST_F(CheckCodeScreenTest, LayoutCentresTheColumnInTheView) {
    present();
    const double width = screen->view()->bounds().size.width;
    ASSERT_GT(width, 280);
    const double column = width / 2 - 140;
    // System font 18 of the fixed measurer: lines of 21.6 points.
    EXPECT_TRUE(holloFrameNear(screen->titleLabel()->frame(), CGRectMake(column, 20, 280, 43.2)));
    EXPECT_EQ(screen->titleLabel()->numberOfLines(), 2);
    EXPECT_TRUE(holloFrameNear(screen->checkCodeImageView()->frame(), CGRectMake(width / 2 - 50, 78.2, 100, 30)));
    EXPECT_EQ(screen->checkCodeImageView()->urlPath(), kCheckCodeTestURL);
    EXPECT_TRUE(holloFrameNear(screen->checkCodeTextField()->frame(), CGRectMake(column, 118.2, 280, 36)));

    RenderedView shot(*screen->view());
    shot.save("CheckCodeScreenTest-screen");
    // Sampled at (2, 2), near the top-left corner and away from the centred column.
    EXPECT_TRUE(pixelNear(shot.at(2, 2), {238, 238, 238, 255})) << "the background";
    // The prompt's grey text lies in its two lines.
    EXPECT_GT(shot.countDiffering(screen->titleLabel()->frame(), {238, 238, 238, 255}), 0);
}

}  // namespace
