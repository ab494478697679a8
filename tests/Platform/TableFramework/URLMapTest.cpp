// The navigators' URL maps: which target a URL reaches, how a class is made (with its
// navigator initialiser and the decoded query, or plainly), a selector that answers no
// controller, and the split screen's two stacks.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Platform/TableFramework/Controllers/SplitViewController.h"
#include "Platform/TableFramework/Controllers/URLMap.h"
#include "Platform/UIKit/UIViewController.h"

namespace {

// Made plainly, since no navigator initialiser is registered for it.
class URLMapPlainScreen : public UIViewController {
    QD_CLASS(URLMapPlainScreen, UIViewController)
};

// Registered with initWithNavigatorURL:query:, so the map builds it from the full URL and the
// decoded query.
class URLMapQueryScreen : public UIViewController {
    QD_CLASS(URLMapQueryScreen, UIViewController)
public:
    std::string url;
    Value query;
    static std::shared_ptr<URLMapQueryScreen> initWithNavigatorURLQuery(const std::string& url, const Value& query) {
        auto screen = std::make_shared<URLMapQueryScreen>();
        screen->url = url;
        screen->query = query;
        return screen;
    }
};

// Answers the every-URL mapping by selector. It records each URL it is asked about and returns a
// screen only while answer is true.
class URLMapTarget : public NSObject {
    QD_CLASS(URLMapTarget, NSObject)
public:
    std::vector<std::string> asked;
    bool answer = true;
    std::shared_ptr<UIViewController> screenForURL(const std::string& url) {
        asked.push_back(url);
        return answer ? std::make_shared<URLMapPlainScreen>() : nullptr;
    }
};

}  // namespace

QD_IMPLEMENT_CLASS(URLMapPlainScreen)
QD_REGISTER_CLASS(URLMapQueryScreen, b) {
    b.initializer("initWithNavigatorURL:query:", &URLMapQueryScreen::initWithNavigatorURLQuery);
}
QD_REGISTER_CLASS(URLMapTarget, b) { b.selector("screenForURL:", &URLMapTarget::screenForURL); }

TEST(URLMap, AnExactURLWinsOverEveryURLAndClassesAreMadeWithTheirQuery) {
    auto target = std::make_shared<URLMapTarget>();
    URLMap map;
    EXPECT_FALSE(map.viewControllerForURL("qd://anything")) << "nothing mapped";
    // The catch-all is added first, yet the exact URLs below still win for their own addresses.
    map.fromURLToTargetSelector(URLMap::kEveryURL, target.get(), "screenForURL:");
    map.fromURLToViewControllerClass("qd://plain", URLMapPlainScreen::staticClass());
    map.fromURLToViewControllerClass("qd://query", URLMapQueryScreen::staticClass());

    EXPECT_TRUE(std::dynamic_pointer_cast<URLMapPlainScreen>(map.viewControllerForURL("qd://plain?x=1")));
    auto withQuery = std::dynamic_pointer_cast<URLMapQueryScreen>(map.viewControllerForURL("qd://query?a=1&b=%E4%B8%AD&c"));
    ASSERT_TRUE(withQuery);
    // The initialiser receives the URL unchanged, query included.
    EXPECT_EQ(withQuery->url, "qd://query?a=1&b=%E4%B8%AD&c");
    EXPECT_EQ(withQuery->query["a"].stringValue(), "1");
    EXPECT_EQ(withQuery->query["b"].stringValue(), "中");
    // A key with no equals sign gets an empty string value.
    EXPECT_EQ(withQuery->query["c"].stringValue(), "");
    // Exact matches never ask the catch-all target.
    EXPECT_TRUE(target->asked.empty());

    EXPECT_TRUE(map.viewControllerForURL("https://else.test/page"));
    target->answer = false;
    // A null answer from the target means no controller for that URL.
    EXPECT_FALSE(map.viewControllerForURL("https://else.test/other"));
    EXPECT_EQ(target->asked, (std::vector<std::string>{"https://else.test/page", "https://else.test/other"}));
    // The map was given only target.get(). After the target is released, the lookup below returns
    // nothing.
    target.reset();
    EXPECT_FALSE(map.viewControllerForURL("https://else.test/gone")) << "a released target answers nothing";
}

TEST(URLMap, TheSplitsNavigatorsShowTheFirstControllerAsRootAndPushTheNext) {
    auto split = std::make_shared<SplitViewController>();
    // Only the right navigator has a mapping, so the left one opens nothing.
    split->rightNavigator().urlMap().fromURLToViewControllerClass(URLMap::kEveryURL, URLMapPlainScreen::staticClass());
    EXPECT_FALSE(split->leftNavigator().openURL("qd://home"));
    auto first = split->rightNavigator().openURL("qd://one");
    auto second = split->rightNavigator().openURL("qd://two");
    ASSERT_TRUE(first && second);
    // The first opened controller becomes the stack's root, and the second is pushed on top of it.
    const auto& stack = split->rightNavigator().navigationController()->viewControllers();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], first);
    EXPECT_EQ(stack[1], second);
    // Laid out at 1024 by 768, the left stack is kMasterWidth wide.
    split->view()->setFrame(CGRectMake(0, 0, 1024, 768));
    EXPECT_EQ(split->leftNavigator().navigationController()->view()->frame().size.width, SplitViewController::kMasterWidth);
}
