// The messaging road: the buyer logs in, opens an item and, from its page, a chat with
// the seller (messaging logs in), sends a text and a picture from the album (uploaded
// first), and the seller's answers show, each side's face beside its messages; a message
// the seller writes while the buyer is elsewhere raises the messaging badge; after leaving
// the application and a restart, what the seller wrote meanwhile arrives as an offline
// message.
#include "ChatRoadTest.h"
#include "RoadFinders.h"

#include <algorithm>
#include <set>

#include "App/AppDelegate.h"
#include "Libraries/QDHollo/Chat/QDXChirpyChatViewController.h"
#include "Libraries/QDHollo/MessageCell/QDMessageAvatarView.h"
#include "Libraries/QDHollo/MessageCell/QDMessageViewCell.h"
#include "Libraries/QDHollo/MessageInput/QDMessageInputView.h"
#include "Libraries/QDHollo/User/QDHolloUser.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemDetailIconTableViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailSplitViewController.h"
#include "Platform/UIKit/GrowingTextView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UIPopoverController.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextView.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Views/QDToolbar.h"

namespace {

// The keyword is searched and the title is the result tapped to open the item page; that page's
// seller nick must then equal kSeller.
constexpr const char* kChatKeyword = "连衣裙";
constexpr const char* kChatItem = "1000000037";
constexpr const char* kChatItemTitle = "简约连衣裙 女装1号";
// Serves both as the seller's nick on the item page and, after
// LocalMarketplace::kMessagingSitePrefix, as the chat's target id that open-chat and send-text
// check.
constexpr const char* kSeller = "青禾小铺";
// The buyer's and the seller's numbers in the catalogue, which name their avatars.
constexpr const char* kBuyerNumberId = "20130001";
// Expected avatar paths are the pictures origin, then "/avatar/", this number and ".jpg"; for the
// buyer that ends in "/avatar/20130001.jpg".
constexpr const char* kSellerNumberId = "880001";
constexpr const char* kAskedText = "这件连衣裙有M码吗？";
constexpr const char* kSellerNote = "M码今天到货了，需要的话可以直接下单。";
// Written while the buyer is logged out of messaging, so sellerWrites answers false and the
// marketplace keeps exactly one offline message for the buyer.
constexpr const char* kSellerOfflineNote = "您看中的连衣裙明天开始打八折。";
// Path on the messaging web host; the offline-message step counts requests with exactly this path,
// expects one, and requires each to carry a non-empty token query item.
constexpr const char* kOfflinePath = "/mobileimweb/offmsg/get";

// Fixture that binds the chat helpers of ChatRoadTest to this road's seller and buyer, and reads
// the messaging badge in two ways: from the toolbar's views and from the count view's record.
class MessagingRoad : public road_test::ChatRoadTest {
protected:
    // The chat screen, once it shows.
    static std::string messagingBadge() {
        // A second reading of the badge, taken from what QDNotificationCountView kept for
        // AppDelegate's badge notification rather than from views on screen;
        // seller-writes-elsewhere expects it to agree with the drawn badge.
        return QDNotificationCountView::lastCountTextForName(AppDelegate::kBadgeNotification);
    }
    static std::string sellerAnswerTo(const std::string& text) { return ChatRoadTest::sellerAnswerTo(kSeller, text); }
    static std::string sellerAnswerToPicture() {
        // The fixed reply to a picture, built around kSeller; send-picture waits for this exact
        // text.
        return std::string("您好，我是") + kSeller + "，图片已收到，我们看看。本店商品均为演示数据，欢迎随便逛逛！";
    }
    // The number the badge on the messaging entry of the toolbar shows ("" when it shows none).
    std::string badgeOnMessagingEntry() const {
        // With no main screen, or no toolbar entry at kMessagingIndex, this answers "" exactly as
        // for a hidden badge, so callers cannot tell these cases apart.
        auto screen = mainScreen();
        if (!screen) return "";
        const auto& entries = screen->toolbarController()->toolbar()->itemViews();
        // The index must be strictly below the entry count; a count equal to the index already
        // means the entry is missing.
        if (entries.size() <= size_t(QDXMainViewController::kMessagingIndex)) return "";
        return shownBadgeIn(entries[size_t(QDXMainViewController::kMessagingIndex)]);
    }
    static std::string shownBadgeIn(const std::shared_ptr<UIView>& view) {
        // Depth-first search: a hidden or nearly transparent view (alpha at most 0.01) ends its
        // whole branch, so a badge under a faded parent reads as none.
        if (!view || view->isHidden() || view->alpha() <= 0.01) return "";
        // In a count view, the first visible UILabel child gives the text; if there is none, the
        // search falls through into its subviews like any other view.
        if (std::dynamic_pointer_cast<QDNotificationCountView>(view))
            for (const auto& sub : view->subviews())
                if (auto label = std::dynamic_pointer_cast<UILabel>(sub); label && !label->isHidden())
                    return label->text();
        // Otherwise, the first non-empty text found among the subviews, in order, wins.
        for (const auto& sub : view->subviews())
            if (auto text = shownBadgeIn(sub); !text.empty()) return text;
        return "";
    }
    // What the buyer's chats carried, as the marketplace kept them.
    std::vector<Value> sentBy(const std::string& key) const { return ChatRoadTest::sentBy(kBuyer, key); }
};

}  // namespace

TEST_F(MessagingRoad, ChatWithASellerFromAnItemPage) {
    setRoad("messaging");
    auto app = UIApplication::sharedApplication();
    startUp();
    logInFromToolbar(QDXMainViewController::kMyInfoIndex);
    searchFor(kChatKeyword, kChatItemTitle);
    step("open-item", [&] {
        ASSERT_TRUE(tap(kChatItemTitle));
        ASSERT_TRUE(waitUntil([&] { return itemPageWithChatIcon() != nullptr; })) << "the item page with its icons";
        EXPECT_EQ(onMainScreen<QDXItemDetailSplitViewController>()->itemDetailModel()->seller->nick, kSeller);
    });
    // Taken before the chat opens, so the wait below is satisfied only by a login that happens
    // after this point.
    const size_t loginsBefore = market->messagingLoginCount();
    step("open-chat", [&] {
        ASSERT_TRUE(openChatFromItemPage()) << "the messaging icon of the item page opens the chat";
        EXPECT_EQ(chatShown()->targetHolloId(), std::string(LocalMarketplace::kMessagingSitePrefix) + kSeller);
        EXPECT_TRUE(waitUntil([&] { return market->messagingLoginCount() > loginsBefore; }))
            << "messaging logged in for the chat";
        EXPECT_TRUE(waitForText(kSeller)) << "the seller's nick in the chat's header";
    });
    step("send-text", [&] {
        ASSERT_TRUE(sendInChat(kAskedText));
        ASSERT_TRUE(waitForText(kAskedText)) << "the buyer's own bubble";
        // Waits separately from the bubble, because the buyer's own bubble can show before the
        // server has recorded the text.
        ASSERT_TRUE(waitUntil([&] { return !sentBy("text").empty(); })) << "the messaging server got the text";
        EXPECT_EQ(sentBy("text").back()["text"].stringValue(), kAskedText);
        EXPECT_EQ(sentBy("text").back()["to"].stringValue(), std::string(LocalMarketplace::kMessagingSitePrefix) + kSeller);
    });
    step("seller-answers", [&] {
        ASSERT_TRUE(waitForText(sellerAnswerTo(kAskedText))) << "the seller's answer in the chat";
        // Each side's face beside its messages: the buyer's own (the one 我的信息 shows) and the seller's.
        const std::string avatars = market->origin(LocalMarketplace::Host::Pictures) + "/avatar/";
        std::set<std::string> own, seller;
        // Cells with aligment 1 count as the buyer's and all others as the seller's; as sets, each
        // side must show exactly one distinct avatar path, and a missing path becomes "" and fails
        // the comparison.
        for (const auto& cell : road_test::shownViewsOnScreen<QDMessageViewCell>())
            (cell->aligment() == 1 ? own : seller).insert(cell->avatarView()->avatarURLPath().value_or(""));
        EXPECT_EQ(own, std::set<std::string>{avatars + kBuyerNumberId + ".jpg"});
        EXPECT_EQ(seller, std::set<std::string>{avatars + kSellerNumberId + ".jpg"});
    });
    // Counted before the picture is sent, so the upload check below looks only at requests made by
    // this step.
    const size_t uploadsBefore = requestsTo(LocalMarketplace::Host::MessagingWeb).size();
    step("send-picture", [&] {
        sendFirstAlbumPicture();
        if (HasFatalFailure()) return;
        // Uploaded first, then sent with the address the upload answered.
        ASSERT_TRUE(waitUntil([&] { return !sentBy("picture").empty(); })) << "the picture's message";
        const std::string address = sentBy("picture").back()["picture"].stringValue();
        // rfind with start 0 is a prefix test: the address must begin with the pictures origin
        // followed by "/upload/".
        EXPECT_EQ(address.rfind(market->origin(LocalMarketplace::Host::Pictures) + "/upload/", 0), 0u) << address;
        size_t uploads = 0;
        auto requests = requestsTo(LocalMarketplace::Host::MessagingWeb);
        // Exactly one POST to the upload path must follow uploadsBefore, and each one must carry a
        // multipart part with a file name and non-empty data.
        for (size_t i = uploadsBefore; i < requests.size(); ++i)
            if (requests[i].method == "POST" && requests[i].path == WebServiceAddresses::kUploadPath) {
                ++uploads;
                auto parts = requests[i].multipartParts();
                EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [](auto& p) { return p.hasFileName && !p.data.empty(); }))
                    << "the picture's bytes";
            }
        EXPECT_EQ(uploads, 1u);
        EXPECT_TRUE(waitForText(sellerAnswerToPicture())) << "the seller's answer to the picture";
    });
    step("seller-writes-elsewhere", [&] {
        // The buyer goes to another module; the chat is no longer on screen.
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMyInfoIndex));
        // The chat must be off screen before the seller writes, so the message is stored unread
        // and can raise the badge.
        ASSERT_TRUE(waitUntil([&] { return chatShown() == nullptr; }));
        auto pushed = market->sellerWrites(kSeller, kBuyer, kSellerNote);
        // The outer result fails with an error if the write could not be made; the inner bool says
        // whether it reached a connected buyer (true here) or was kept offline (false in
        // leave-app).
        ASSERT_TRUE(pushed) << pushed.error()->localizedDescription();
        EXPECT_TRUE(*pushed) << "the buyer is connected";
        // Stored unread at once; the badge follows 0.01 s after the last change (the clock holds still meanwhile).
        ASSERT_TRUE(main->runUntil([] { return QDHolloUser::currentUser()->unreadMessageCount() == 1; }, 10))
            << "the message stored unread";
        EXPECT_EQ(badgeOnMessagingEntry(), "") << "no badge before its delay";
        // Advancing by exactly the delay, then draining the loop, lets the pending badge update
        // run.
        clock->advance(AppDelegate::kBadgeDelaySeconds);
        main->runUntilIdle();
        ASSERT_TRUE(waitUntil([&] { return badgeOnMessagingEntry() == "1"; }))
            << "the messaging badge: \"" << badgeOnMessagingEntry() << "\", unread "
            << QDHolloUser::currentUser()->unreadMessageCount();
        EXPECT_EQ(messagingBadge(), "1");
    });
    step("messaging-tab", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMessagingIndex));
        ASSERT_TRUE(waitForText(kSeller)) << "the seller among the recent contacts";
    });
    step("read-note", [&] {
        ASSERT_TRUE(tap(kSeller));
        ASSERT_TRUE(waitForText(kSellerNote)) << "the seller's message in the chat";
        // An empty badge and "0" both count as read.
        EXPECT_TRUE(waitUntil([&] { return badgeOnMessagingEntry().empty() || badgeOnMessagingEntry() == "0"; }))
            << "read: the badge goes, it shows \"" << badgeOnMessagingEntry() << "\"";
    });
    step("leave-app", [&] {
        // The clock runs during resign-active, so timed work such as the messaging logout can
        // complete.
        whileClockRuns([&] { app->simulateResignActive(); });
        ASSERT_TRUE(waitUntil([&] { return !market->isOnMessaging(kBuyer); })) << "messaging logged out";
        auto pushed = market->sellerWrites(kSeller, kBuyer, kSellerOfflineNote);
        ASSERT_TRUE(pushed) << pushed.error()->localizedDescription();
        EXPECT_FALSE(*pushed) << "kept for the buyer, who is away";
        EXPECT_EQ(market->offlineMessageCount(kBuyer), 1u);
    });
    step("restart", [&] {
        // The restart must keep the saved login; VOX::isLoggedIn checks this after the portal
        // shows.
        relaunch();
        ASSERT_FALSE(HasFatalFailure());
        app->simulateBecomeActive();
        ASSERT_TRUE(waitForText(LocalMarketplace::kModulesSectionTitle)) << "the portal after the restart";
        EXPECT_TRUE(VOX::isLoggedIn()) << "the login saved before";
    });
    // Taken after the restart, so the wait below counts only the login started by opening the
    // messaging tab.
    const size_t loginsBeforeRestart = market->messagingLoginCount();
    step("offline-message", [&] {
        ASSERT_TRUE(tapToolbarEntry(QDXMainViewController::kMessagingIndex));
        ASSERT_TRUE(waitUntil([&] { return market->messagingLoginCount() > loginsBeforeRestart; })) << "messaging logs in";
        // The count falling to 0 shows that the client fetched the kept message and the
        // marketplace deleted it.
        ASSERT_TRUE(waitUntil([&] { return market->offlineMessageCount(kBuyer) == 0; }))
            << "the client fetched and deleted the offline message";
        // Announced at the login, fetched from the offline-message service with the login's token.
        size_t fetches = 0;
        // All requests to the host are scanned, not just those since the restart, so exactly one
        // fetch must happen in the whole run.
        for (const auto& request : requestsTo(LocalMarketplace::Host::MessagingWeb))
            if (request.path == kOfflinePath) {
                ++fetches;
                EXPECT_FALSE(request.queryItem("token").empty());
            }
        EXPECT_EQ(fetches, 1u);
        ASSERT_TRUE(waitForText(kSeller)) << "the seller among the recent contacts";
        // Badge "1" because the offline note arrives unread.
        EXPECT_TRUE(waitUntil([&] { return badgeOnMessagingEntry() == "1"; }))
            << "the messaging badge: \"" << badgeOnMessagingEntry() << "\", unread "
            << QDHolloUser::currentUser()->unreadMessageCount();
    });
    step("read-offline-message", [&] {
        ASSERT_TRUE(tap(kSeller));
        ASSERT_TRUE(waitForText(kSellerOfflineNote)) << "the offline message in the chat";
        // The chat must still show the messages from before the restart alongside the offline one.
        EXPECT_TRUE(showsText(kSellerNote)) << "what the chat held before the restart";
        EXPECT_TRUE(showsText(kAskedText));
        EXPECT_TRUE(waitUntil([&] { return badgeOnMessagingEntry().empty() || badgeOnMessagingEntry() == "0"; }))
            << "read: the badge goes, it shows \"" << badgeOnMessagingEntry() << "\"";
    });
}
