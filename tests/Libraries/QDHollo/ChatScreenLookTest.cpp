// The chat screens drawn with the application's own pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChatScreenTestSupport.h"
#include "Libraries/QDHollo/Chat/QDChatViewController.h"
#include "Libraries/QDHollo/Chat/QDXChirpyChatHeaderView.h"
#include "Libraries/QDHollo/Chat/QDXChirpyChatViewController.h"
#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Network/URLCache.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Libraries/QDSDK/Classes/Models/QDWapItem.h"
#include "Support/Renderer/RenderedView.h"

using namespace chat_screen_test;

namespace {

// Renders with the real fonts and the application's picture resources, unlike the base fixture's
// fixed-metric measurer. The URL and image caches are emptied in both setup and teardown, so no
// picture or downloaded data carries over between tests.
class ChatScreenLookTest : public ChatScreenTest {
protected:
    void SetUp() override {
        ChatScreenTest::SetUp();
        // Bubbles measured with the fonts they are drawn with.
        TextMeasurer::setShared(nullptr);
        // Resources are looked up in the parent directory of the QD_HOLLO_BUNDLE path.
        ApplicationEnvironment::setResourcesDirectory(std::filesystem::path(QD_HOLLO_BUNDLE).parent_path().string());
        URLCache::sharedCache()->removeAll(false);
        UIImage::clearCache();
    }
    // The base teardown runs first, while the resources are still set. The resource directory is
    // then reset to empty, so later tests find none.
    void TearDown() override {
        ChatScreenTest::TearDown();
        URLCache::sharedCache()->removeAll(false);
        UIImage::clearCache();
        ApplicationEnvironment::setResourcesDirectory("");
    }
};

// Each picture the chat screens draw must be found through holloImage in the resource directory
// set up above.
TEST_F(ChatScreenLookTest, TheApplicationHasTheChatScreensPictures) {
    for (const char* name : {"chat_header_send_item_button_bkg.png", "qdmessage_chat_background.png",
                             "qdmessage_chat_cancel.png", "qdxhollo_default_avatar.png"}) {
        EXPECT_TRUE(holloImage(name)) << name;
    }
}

// Three text messages and one voice message. The checks sample pixels of the saved shot and
// compare them with expected colours, within the default tolerance or the one given.
TEST_F(ChatScreenLookTest, TheChatScreenDrawsItsHeaderOverTheDarkGround) {
    addMessages(partnerSession(), 3);
    addMessage(partnerSession(), 40, 2, "a.amr");
    auto screen = QDXChirpyChatViewController::initWithTargetHolloId(kPartner);
    screen->setItemTitle(std::string("好宝贝"));
    screen->setItemURLPath(std::string("http://item/1"));
    show(screen);
    RenderedView shot(*screen->view());
    shot.save("ChirpyChat_withItem");
    // The same ground colour is expected again beside the first row's bubble further down.
    const CGPixel ground{65, 68, 69, 255};
    EXPECT_TRUE(pixelNear(shot.at(400, 40), ground));
    // The two separator lines under the avatar, and the default avatar's grey.
    EXPECT_TRUE(pixelNear(shot.at(300, 72), {57, 59, 60, 255}));
    EXPECT_TRUE(pixelNear(shot.at(300, 73), {72, 75, 76, 255}));
    EXPECT_TRUE(pixelNear(shot.at(24, 19), {214, 218, 224, 255}, 12));
    // The send-item button's orange plate at the right of the header.
    const CGRect button = screen->sendItemButton()->frame();
    // Four points in from the button's left edge, at its vertical middle, lies inside the plate.
    EXPECT_TRUE(pixelNear(shot.at(button.origin.x + 4, CGRectGetMidY(button)), {255, 120, 40, 255}, 12));
    // The rows lie on the same ground beside their bubbles.
    const auto table = screen->messageTableView();
    // The row's rect is converted from table to screen coordinates, because the shot is taken of
    // the screen's view.
    const CGRect row = table->convertRectToView(table->rectForRowAtIndexPath(NSIndexPath(0, 1)), screen->view().get());
    EXPECT_TRUE(pixelNear(shot.at(600, CGRectGetMidY(row)), ground));
}

// The full-screen chat sits in a navigation controller and is shot from the navigation view, so
// every rect is converted into that view.
TEST_F(ChatScreenLookTest, TheFullScreenChatTilesItsBackground) {
    addMessages(partnerSession(), 2);
    addMessage(partnerSession(), 40, 2, "a.amr");
    auto item = std::make_shared<QDWapItem>();
    item->setValueForKey(Value("好宝贝 新款"), "title");
    item->setValueForKey(Value("http://item/9"), "detail_url");
    item->setValueForKey(Value("128.00"), "price");
    item->setValueForKey(Value("36"), "sold");
    auto screen = QDChatViewController::initWithQVSessionQdItem(partnerSession(), item);
    auto navigation = UINavigationController::navigationControllerWithRootViewController(screen);
    show(navigation);
    RenderedView shot(*navigation->view());
    shot.save("FullScreenChat");
    // The pattern's light ground below the rows, above the input bar.
    const CGRect bar = screen->messageInputView()->convertRectToView(screen->messageInputView()->bounds(),
                                                                     navigation->view().get());
    EXPECT_TRUE(pixelNear(shot.at(200, bar.origin.y - 20), {236, 236, 236, 255}, 6));
    // Beside the first row's bubble the pattern shows through the row.
    const auto table = screen->messageTableView();
    const CGRect row = table->convertRectToView(table->rectForRowAtIndexPath(NSIndexPath(0, 1)), navigation->view().get());
    EXPECT_TRUE(pixelNear(shot.at(600, CGRectGetMidY(row)), {236, 236, 236, 255}, 6));
}

}  // namespace
