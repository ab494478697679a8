// The sharing road: the buyer follows a link to an item, opens its share list, writes a
// few words over the item's first picture in the share composer and picks Sina; no Sina
// account is bound yet, so the microblog's web login asks for one, the buyer authorises
// it there, and the post goes out with the picture once the share form is sent.
#include "RoadTest.h"

#include <algorithm>

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYOAuthView.h"
#include "Libraries/QDRelayer/Relayer/ShareItem/RLYShareItemController.h"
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
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

constexpr const char* kSharedItem = "1000000074";
constexpr const char* kSharedItemTitle = "轻薄针织开衫 女装2号";
constexpr const char* kSharedWords = "：很轻薄，推荐！";
constexpr const char* kSinaPrefix = "/sina";
constexpr const char* kSinaSharer = "RLYSina";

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
    // What the Sina site received at the path.
    std::vector<TestHTTPRequest> sinaRequests(const std::string& path) const {
        std::vector<TestHTTPRequest> found;
        for (auto& request : requestsTo(LocalMarketplace::Host::OAuth))
            if (request.path == kSinaPrefix + path) found.push_back(request);
        return found;
    }
    // A value of the web page's form: its action, or the value of the field named.
    static std::string sharingFormValue(const std::string& page, const std::string& marker) {
        size_t at = page.find(marker);
        if (at == std::string::npos) return {};
        at += marker.size();
        return page.substr(at, page.find('"', at) - at);
    }
    std::shared_ptr<UIBarButtonItem> publishButton() const {
        return composer ? composer->navigationItem()->rightBarButtonItem() : nullptr;
    }
};

}  // namespace

TEST_F(SharingRoad, ShareAnItemWithItsPictureAfterBindingSina) {
    setRoad("sharing");
    auto app = UIApplication::sharedApplication();
    step("start-up", [&] {
        app->simulateBecomeActive();
        ASSERT_TRUE(waitForText("手机数码")) << "the portal from the marketplace";
    });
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
    step("composer", [&] {
        // The composer over the item page, given the item's pictures and title, as its
        // creator presents it.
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
    });
    const std::string sharedText = std::string(kSharedItemTitle) + kSharedWords;
    step("write", [&] {
        // A few words after the title.
        ASSERT_TRUE(tapView(composer->textView()));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(kSharedWords));
        EXPECT_EQ(composer->textView()->text(), sharedText);
    });
    step("publish-to", [&] {
        ASSERT_TRUE(tap(RLYShareItemController::kShareButtonTitle));
        ASSERT_TRUE(waitForText(RLYShareItemController::kSinaTitle)) << "the services to share to";
    });
    step("sina-web-login", [&] {
        ASSERT_TRUE(tap(RLYShareItemController::kSinaTitle));
        ASSERT_TRUE(waitUntil([&] { return webLoginShows("授权奎达分享"); })) << "Sina's authorise page";
        auto asked = sinaRequests("/oauth/request_token");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].header("Authorization").find("oauth_signature="), std::string::npos) << "signed";
        EXPECT_TRUE(RLY::getAuthValueForKeyForSharer("accessKey", kSinaSharer) == std::nullopt) << "not bound yet";
    });
    step("authorise", [&] {
        auto web = shownScreen<RLYOAuthView>()->webView();
        const std::string page = web->pageHTML();
        const std::string action = sharingFormValue(page, "<form method=\"post\" action=\"");
        const std::string token = sharingFormValue(page, "name=\"oauth_token\" value=\"");
        ASSERT_FALSE(action.empty());
        ASSERT_FALSE(token.empty());
        // The buyer's name and password typed into the page's form, and its button ("授权").
        web->submitForm(action, "POST", {{"oauth_token", token}, {"username", kBuyer}, {"password", kBuyerPassword}});
        ASSERT_TRUE(waitUntil([&] { return !shownScreen<RLYOAuthView>(); })) << "the web login closes";
        ASSERT_TRUE(waitUntil([&] { return RLY::getAuthValueForKeyForSharer("account", kSinaSharer).has_value(); }));
        EXPECT_EQ(RLY::getAuthValueForKeyForSharer("account", kSinaSharer).value_or(""), kBuyer) << "the bound account";
        auto exchanged = sinaRequests("/oauth/access_token");
        ASSERT_EQ(exchanged.size(), 1u);
        EXPECT_NE(exchanged[0].header("Authorization").find("oauth_verifier="), std::string::npos)
            << "the verifier the site gave back, signed";
        ASSERT_TRUE(waitForText("发送到")) << "the share form, once bound";
    });
    step("send", [&] {
        ASSERT_TRUE(tap("发送到"));
        ASSERT_TRUE(waitForText("已保存!")) << "the post went out";
        auto uploads = sinaRequests("/statuses/upload.json");
        ASSERT_EQ(uploads.size(), 1u);
        const std::string authorization = uploads[0].header("Authorization");
        EXPECT_NE(authorization.find("oauth_signature="), std::string::npos) << "signed";
        auto accessKey = RLY::getAuthValueForKeyForSharer("accessKey", kSinaSharer);
        ASSERT_TRUE(accessKey);
        EXPECT_NE(authorization.find("oauth_token=\"" + *accessKey + "\""), std::string::npos) << "with the new token";
        auto parts = uploads[0].multipartParts();
        auto statusPart = std::find_if(parts.begin(), parts.end(), [](auto& p) { return p.name == "status"; });
        auto picture = std::find_if(parts.begin(), parts.end(), [](auto& p) { return p.hasFileName; });
        ASSERT_NE(statusPart, parts.end());
        EXPECT_EQ(statusPart->data, sharedText);
        ASSERT_NE(picture, parts.end()) << "the picture part";
        EXPECT_FALSE(picture->data.empty());
        // What the site posted for the buyer.
        auto posts = market->microblogPosts("sina");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].text, sharedText);
        EXPECT_EQ(posts[0].pictureBytes, picture->data.size());
        EXPECT_EQ(posts[0].pictureType, picture->contentType);
    });
    step("composer-closes", [&] {
        ASSERT_TRUE(waitUntil([&] { return !shownScreen<RLYShareItemController>(); }));
        EXPECT_TRUE(waitForText(kSharedItemTitle)) << "back on the item page";
    });
}
