// The sharing road: the buyer follows a link to an item, opens its share list, and in the
// share composer adds a few words to the item's title over its first picture and picks
// Sina. No account is bound yet, so Sina's web login asks for one; the buyer authorises
// it there, sends the share form, and the post goes out with the picture. Shared again to
// every service, Sina asks nothing more and Douban binds through its own web login on
// the way and takes the text alone.
//
// No screen of the application opens the composer (the item's share list offers the copy
// of its link): the road opens it over the item page as its creator would.
#include "RoadTest.h"

#include <algorithm>

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYOAuthView.h"
#include "Libraries/QDRelayer/Relayer/ShareItem/RLYShareItemController.h"
#include "Libraries/QDShell/Main/QDXMainViewController.h"
#include "Libraries/QDUI/Views/QDSegmentActionControl.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailHeaderView.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailTabBarController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemShareListViewController.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

constexpr const char* kSharedItem = "1000000074";
constexpr const char* kSharedItemTitle = "轻薄针织开衫 女装2号";
constexpr const char* kSharedWords = "：很轻薄，推荐！";
constexpr const char* kSinaSharer = "RLYSina";
constexpr const char* kDoubanSharer = "RLYDouban";
constexpr const char* kSharedAgainWords = "：第二次分享给大家";
constexpr const char* kWebLoginHeading = "授权奎达分享";

class SharingRoad : public road_test::RoadTest {
protected:
    std::shared_ptr<RLYShareItemController> composer;

    // The first screen of the kind in the screen, among its children or what it presents.
    template <class Screen>
    static std::shared_ptr<Screen> sharingScreenIn(const std::shared_ptr<UIViewController>& screen) {
        if (!screen) return nullptr;
        if (auto found = std::dynamic_pointer_cast<Screen>(screen)) return found;
        for (const auto& child : screen->childViewControllers())
            if (auto found = sharingScreenIn<Screen>(child)) return found;
        return sharingScreenIn<Screen>(screen->presentedViewController());
    }
    template <class Screen>
    std::shared_ptr<Screen> shownScreen() const {
        return sharingScreenIn<Screen>(std::static_pointer_cast<UIViewController>(mainScreen()));
    }
    // The microblog's web login, with its page loaded and showing the text.
    bool webLoginShows(const std::string& text) const {
        auto login = shownScreen<RLYOAuthView>();
        auto web = login ? login->webView() : nullptr;
        return web && !web->isLoading() && web->pageHTML().find(text) != std::string::npos;
    }
    // What the microblog site ("sina", "douban") received at the path.
    std::vector<TestHTTPRequest> siteRequests(const std::string& site, const std::string& path) const {
        std::vector<TestHTTPRequest> found;
        for (auto& request : requestsTo(LocalMarketplace::Host::OAuth))
            if (request.path == "/" + site + path) found.push_back(request);
        return found;
    }
    std::shared_ptr<UIBarButtonItem> publishButton() const {
        return composer ? composer->navigationItem()->rightBarButtonItem() : nullptr;
    }
    // The composer over the item page, given the item's pictures and title, as its creator
    // presents it; shareable once its first picture has loaded.
    void openComposer() {
        auto page = shownScreen<QDXItemDetailTabBarController>();
        ASSERT_TRUE(page && page->itemDetailModel() && page->itemDetailModel()->item);
        auto item = page->itemDetailModel()->item;
        ASSERT_FALSE(item->picsPath.empty());
        composer = RLYShareItemController::initWithImageList(item->picsPath);
        composer->setSharedContext(item->title.value_or(""));
        auto sheet = std::make_shared<UINavigationController>(composer);
        sheet->setModalPresentationStyle(UIModalPresentationFormSheet);
        mainScreen()->presentModalViewControllerAnimated(sheet, true);
        ASSERT_TRUE(waitForText(RLYShareItemController::kTitle));
        ASSERT_TRUE(waitUntil([&] { return publishButton() && publishButton()->isEnabled(); }))
            << "the first picture loaded and chosen";
        EXPECT_EQ(composer->textView()->text(), kSharedItemTitle) << "the composer starts with the item's title";
    }
    // The buyer's name and password typed into the web login's form, and its button ("授权"):
    // the web login closes and the account is bound.
    void authoriseOnWebLogin(const std::string& sharerId) {
        ASSERT_TRUE(typeInto("账户名", kBuyer));
        ASSERT_TRUE(typeInto("密码", kBuyerPassword));
        ASSERT_TRUE(tap("授权"));
        ASSERT_TRUE(waitUntil([&] { return !shownScreen<RLYOAuthView>(); })) << "the web login closes";
        ASSERT_TRUE(waitUntil([&] { return RLY::getAuthValueForKeyForSharer("account", sharerId).has_value(); }));
        EXPECT_EQ(RLY::getAuthValueForKeyForSharer("account", sharerId).value_or(""), kBuyer) << "the bound account";
    }
    // The OAuth header of a request carries a signature and the token bound for the sharer.
    static void expectSignedWithAccessToken(const TestHTTPRequest& request, const std::string& sharerId) {
        const std::string authorization = request.header("Authorization");
        EXPECT_NE(authorization.find("oauth_signature="), std::string::npos) << "signed";
        auto accessKey = RLY::getAuthValueForKeyForSharer("accessKey", sharerId);
        ASSERT_TRUE(accessKey);
        EXPECT_NE(authorization.find("oauth_token=\"" + *accessKey + "\""), std::string::npos) << "with the bound token";
    }
    // Types a few words after the composer's text.
    void addWords(const std::string& words) {
        const std::string before = composer->textView()->text();
        ASSERT_TRUE(tapView(composer->textView()));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(words));
        EXPECT_EQ(composer->textView()->text(), before + words);
    }
    // What went to Sina's picture upload: the status and the picture part.
    static std::pair<std::string, TestHTTPRequest::Part> sinaUploadParts(const TestHTTPRequest& upload) {
        std::pair<std::string, TestHTTPRequest::Part> found;
        for (auto& part : upload.multipartParts()) {
            if (part.name == "status") found.first = part.data;
            else if (part.hasFileName) found.second = part;
        }
        return found;
    }
};

}  // namespace

TEST_F(SharingRoad, ShareAnItemWithItsPictureBindingTheAccountsOnTheWay) {
    setRoad("sharing");
    auto app = UIApplication::sharedApplication();
    startUp();
    step("item-link", [&] {
        ASSERT_TRUE(app->simulateOpenURL(std::string("quenda://go/item?id=") + kSharedItem, "com.example.browser"));
        ASSERT_TRUE(waitUntil([&] {
            auto page = shownScreen<QDXItemDetailTabBarController>();
            return page && page->itemId() == kSharedItem;
        }));
        ASSERT_TRUE(waitForText(kSharedItemTitle));
        EXPECT_TRUE(waitUntil([&] { return !openPlatformCalls("quenda.item.get").empty(); })) << "the item's description";
        EXPECT_FALSE(showsText(QDXItemDetailViewController::kDescFailedText));
    });
    step("share-list", [&] {
        auto page = shownScreen<QDXItemDetailTabBarController>();
        ASSERT_TRUE(page && page->detailHeaderView() && page->detailHeaderView()->actionSegmentControl());
        auto buttons = page->detailHeaderView()->actionSegmentControl()->buttons();
        ASSERT_GT(buttons.size(), size_t(QDXItemDetailHeaderView::kActionShare));
        ASSERT_TRUE(tapView(buttons[QDXItemDetailHeaderView::kActionShare]));
        ASSERT_TRUE(waitForText(QDXItemShareListViewController::kCopyButtonTitle)) << "the item's share list";
    });
    step("composer", [&] { openComposer(); });
    const std::string sharedText = std::string(kSharedItemTitle) + kSharedWords;
    step("write", [&] { addWords(kSharedWords); });
    step("publish-to", [&] {
        ASSERT_TRUE(tap(RLYShareItemController::kShareButtonTitle));
        ASSERT_TRUE(waitForText(RLYShareItemController::kSinaTitle)) << "the services to share to";
    });
    step("sina-web-login", [&] {
        ASSERT_TRUE(tap(RLYShareItemController::kSinaTitle));
        ASSERT_TRUE(waitUntil([&] { return webLoginShows(kWebLoginHeading); })) << "Sina's authorise page";
        auto asked = siteRequests("sina", "/oauth/request_token");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].header("Authorization").find("oauth_signature="), std::string::npos) << "signed";
        EXPECT_FALSE(RLY::getAuthValueForKeyForSharer("accessKey", kSinaSharer)) << "not bound yet";
    });
    step("authorise-sina", [&] {
        authoriseOnWebLogin(kSinaSharer);
        if (HasFatalFailure()) return;
        auto exchanged = siteRequests("sina", "/oauth/access_token");
        ASSERT_EQ(exchanged.size(), 1u);
        EXPECT_NE(exchanged[0].header("Authorization").find("oauth_verifier="), std::string::npos)
            << "the verifier the site gave back, signed";
        ASSERT_TRUE(waitForText("发送到")) << "the share form, once bound";
    });
    size_t pictureBytes = 0;
    step("send-to-sina", [&] {
        ASSERT_TRUE(tap("发送到"));
        ASSERT_TRUE(waitForText("已保存!")) << "the post went out";
        auto uploads = siteRequests("sina", "/statuses/upload.json");
        ASSERT_EQ(uploads.size(), 1u);
        expectSignedWithAccessToken(uploads[0], kSinaSharer);
        auto [status, picture] = sinaUploadParts(uploads[0]);
        EXPECT_EQ(status, sharedText);
        ASSERT_FALSE(picture.data.empty()) << "the picture part";
        pictureBytes = picture.data.size();
        // What the site posted for the buyer.
        auto posts = market->microblogPosts("sina");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].text, sharedText);
        EXPECT_EQ(posts[0].pictureBytes, picture.data.size());
        EXPECT_EQ(posts[0].pictureType, picture.contentType);
    });
    step("composer-closes", [&] {
        ASSERT_TRUE(waitUntil([&] { return !shownScreen<RLYShareItemController>(); }));
        EXPECT_TRUE(waitForText(kSharedItemTitle)) << "back on the item page";
    });

    // Once more, to every service: Sina is bound and asks nothing more; Douban's web login
    // binds it on the way, and Douban takes the text alone.
    step("composer-again", [&] { openComposer(); });
    const std::string sharedAgain = std::string(kSharedItemTitle) + kSharedAgainWords;
    step("write-again", [&] { addWords(kSharedAgainWords); });
    step("publish-to-all", [&] {
        ASSERT_TRUE(tap(RLYShareItemController::kShareButtonTitle));
        ASSERT_TRUE(waitForText(RLYShareItemController::kAllServicesTitle));
        ASSERT_TRUE(tap(RLYShareItemController::kAllServicesTitle));
        ASSERT_TRUE(waitForText("发送到")) << "Sina's share form at once";
        EXPECT_EQ(siteRequests("sina", "/oauth/request_token").size(), 1u) << "no second web login";
    });
    step("send-to-sina-again", [&] {
        ASSERT_TRUE(tap("发送到"));
        ASSERT_TRUE(waitUntil([&] { return market->microblogPosts("sina").size() == 2; }));
        auto posts = market->microblogPosts("sina");
        EXPECT_EQ(posts[1].text, sharedAgain);
        EXPECT_EQ(posts[1].pictureBytes, pictureBytes) << "the same first picture";
    });
    step("douban-web-login", [&] {
        ASSERT_TRUE(waitUntil([&] { return webLoginShows(kWebLoginHeading); })) << "Douban's authorise page";
        EXPECT_EQ(siteRequests("douban", "/service/auth/request_token").size(), 1u);
    });
    step("authorise-douban", [&] {
        authoriseOnWebLogin(kDoubanSharer);
        if (HasFatalFailure()) return;
        EXPECT_EQ(siteRequests("douban", "/service/auth/access_token").size(), 1u);
        ASSERT_TRUE(waitForText("发送到")) << "Douban's share form, once bound";
    });
    step("send-to-douban", [&] {
        ASSERT_TRUE(tap("发送到"));
        ASSERT_TRUE(waitUntil([&] { return market->microblogPosts("douban").size() == 1; }));
        auto posts = market->microblogPosts("douban");
        EXPECT_EQ(posts[0].text, sharedAgain);
        EXPECT_EQ(posts[0].pictureBytes, 0u) << "the text alone";
        auto sayings = siteRequests("douban", "/api/miniblog/saying");
        ASSERT_EQ(sayings.size(), 1u);
        expectSignedWithAccessToken(sayings[0], kDoubanSharer);
    });
    step("composer-closes-again", [&] {
        ASSERT_TRUE(waitUntil([&] { return !shownScreen<RLYShareItemController>(); }));
        EXPECT_TRUE(waitForText(kSharedItemTitle)) << "back on the item page";
    });
}
