// URL actions: the creation rules (target and style from the URL), script actions in both
// forms, and the app's own schemes with the action each path stands for.
#include "NavigatorTestSupport.h"

#include "Libraries/QDShell/QDURLAction.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/JSON.h"

using namespace navigator_test;

namespace {

// Adds nothing to NavigatorTest; it only names this group of tests.
class URLActionTest : public NavigatorTest {};

// A target of nullopt and a style of -1 mean "not given", so the URL's _target and
// _transition_style may fill them in; no source view is passed.
std::shared_ptr<QDURLAction> actionFor(const std::string& url, std::optional<std::string> target = std::nullopt,
                                       QDTransitionStyle style = -1) {
    return QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(url, std::move(target), style, nullptr);
}

// Turns a Value into JSON text so arguments compare as strings such as [1,"a"].
std::string json(const Value& value) { return JSON::write(value); }

}  // namespace

TEST_F(URLActionTest, CreationTakesTargetAndStyleFromTheURLOnlyWhenNotGiven) {
    struct Row {
        const char* url;
        std::optional<std::string> target;
        QDTransitionStyle style;
        std::optional<std::string> expectedTarget;
        QDTransitionStyle expectedStyle;
    };
    // The rows show that a missing or empty target is taken from the URL's first _target, and a
    // given target or a non-negative style wins; a style that does not parse, or a URL that does
    // not parse, gives style 0 and no target.
    const Row rows[] = {
        {"https://h.test/p?_target=_voz", std::nullopt, -1, "_voz", 0},
        {"https://h.test/p?_target=_voz", "", -1, "_voz", 0},
        {"https://h.test/p?_target=_voz&_target=_tab", std::nullopt, 3, "_voz", 3},  // the first value counts
        {"https://h.test/p?_target=_voz", "_self", 2, "_self", 2},
        {"https://h.test/p?_transition_style=4", std::nullopt, -1, std::nullopt, 4},
        {"https://h.test/p?_transition_style=abc", std::nullopt, -1, std::nullopt, 0},
        {"https://h.test/p?_transition_style=4", std::nullopt, 1, std::nullopt, 1},
        {"not a url", std::nullopt, -1, std::nullopt, 0},
    };
    for (const Row& row : rows) {
        auto action = actionFor(row.url, row.target, row.style);
        EXPECT_EQ(action->target(), row.expectedTarget) << row.url;
        EXPECT_EQ(action->transitionStyle(), row.expectedStyle) << row.url;
        EXPECT_EQ(action->urlPath(), row.url);
        EXPECT_FALSE(action->skipWeb());
        EXPECT_TRUE(action->extraInfo().isNil());
    }

    // URL() is parsed once and kept; setUrlPath must drop it so the next call parses the new text.
    auto action = actionFor("https://h.test/a");
    ASSERT_NE(action->URL(), nullptr);
    EXPECT_EQ(action->URL(), action->URL()) << "made once";
    action->setUrlPath("https://h.test/b");
    EXPECT_EQ(action->URL()->path(), "/b") << "a new text drops the old URL";
}

TEST_F(URLActionTest, ScriptActionsInBothForms) {
    // In the URL form the selector and the JSON-array arguments come from percent-escaped query
    // fields.
    auto byURL = actionFor("script://any/thing?_selector=showAboutInfo&_arguments=%5B1%2C%22a%22%5D");
    EXPECT_TRUE(byURL->isScriptAction());
    EXPECT_EQ(byURL->scriptActionSelector(), "showAboutInfo");
    EXPECT_EQ(json(byURL->scriptActionArguments()), R"([1,"a"])");

    // In the text form a JSON object follows "script:"; with no "arguments" key the arguments stay
    // nil, and a script action never counts as launching.
    auto byText = actionFor(R"(script:{"selector":"showAboutInfo"})");
    EXPECT_TRUE(byText->isScriptAction());
    EXPECT_EQ(byText->scriptActionSelector(), "showAboutInfo");
    EXPECT_TRUE(byText->scriptActionArguments().isNil());
    EXPECT_FALSE(byText->isLaunchingNavigationAction());

    // Arguments that are no JSON array leave the selector alone.
    for (const char* arguments : {"%7B%22a%22%3A1%7D", "5", "not%20json", ""}) {
        auto action = actionFor(std::string("script://x?_selector=resetPortal&_arguments=") + arguments);
        EXPECT_EQ(action->scriptActionSelector(), "resetPortal") << arguments;
        EXPECT_TRUE(action->scriptActionArguments().isNil()) << arguments;
        // When the arguments are dropped, scriptData holds only the selector entry.
        EXPECT_EQ(action->scriptData().size(), 1u) << arguments;
    }
    // Fields of the wrong JSON type are ignored one by one, yet the action still counts as a
    // script; JSON that does not parse gives no selector.
    auto wrongTypes = actionFor(R"(script:{"selector":5,"arguments":{"a":1}})");
    EXPECT_TRUE(wrongTypes->isScriptAction());
    EXPECT_EQ(wrongTypes->scriptActionSelector(), std::nullopt);
    EXPECT_TRUE(wrongTypes->scriptActionArguments().isNil());
    EXPECT_EQ(actionFor("script:{broken")->scriptActionSelector(), std::nullopt);

    // An action without a URL counts as a script that names nothing.
    auto empty = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(std::nullopt, std::nullopt, -1, nullptr);
    EXPECT_TRUE(empty->isScriptAction());
    EXPECT_EQ(empty->scriptActionSelector(), std::nullopt);
    // "script:" counts only as the URL's leading text, not inside a path.
    EXPECT_FALSE(actionFor("https://h.test/script:")->isScriptAction());
}

TEST_F(URLActionTest, ModulePathsOfTheAppSchemesBecomeModuleSwitchesOnTheMainScreen) {
    // Each path maps to the module number passed as the first argument of
    // gotoModulePageWithType:animated:, with 0 as the second; either scheme, with or without a
    // trailing slash, gives the same result.
    const std::pair<const char*, int> modules[] = {
        {"my_shopping_cart", 2},
        {"my_favorite/item", 3},
        {"my_favorite/shop", 4},
        {"my_orders/wait_buyer_payment", 5},
        {"my_orders/wait_seller_delivery", 6},
        {"my_orders/wait_buyer_confirmation", 7},
        {"my_orders/succeeded", 8},
        {"my_delivery_status", 9},
        {"my_hollo", 10},
        {"recharge/phone", 12},
        {"recharge/qq", 13},
        {"recharge/game", 14},
    };
    for (const auto& [path, module] : modules) {
        for (const char* scheme : {"quenda", "zozivazo"}) {
            for (const char* slash : {"", "/"}) {
                const std::string url = std::string(scheme) + "://go/" + path + slash;
                // The launched action replaces the caller's target _portal with _main but keeps
                // its style 5.
                auto action = actionFor(url, "_portal", 5);
                ASSERT_TRUE(action->isLaunchingNavigationAction()) << url;
                auto launched = action->launchingNavigationURLAction();
                ASSERT_NE(launched, nullptr) << url;
                // The launched action is built on the first call and returned again after that.
                EXPECT_EQ(launched, action->launchingNavigationURLAction()) << "made once";
                EXPECT_TRUE(launched->isScriptAction()) << url;
                EXPECT_EQ(launched->target(), "_main") << url;
                EXPECT_EQ(launched->transitionStyle(), 5) << url;
                EXPECT_EQ(launched->scriptActionSelector(), "gotoModulePageWithType:animated:") << url;
                EXPECT_EQ(json(launched->scriptActionArguments()), "[" + std::to_string(module) + ",0]") << url;
            }
        }
    }
    // Both texts are escaped with the reserved characters.
    EXPECT_EQ(actionFor("quenda://go/my_orders/succeeded")->launchingNavigationURLAction()->urlPath(),
              "script://switch_function?_selector=gotoModulePageWithType%3Aanimated%3A&_arguments=%5B8%2C0%5D"
              "&_target=_main");
}

TEST_F(URLActionTest, PagePathsOfTheAppSchemesBecomeActionsOnTheConfiguredHosts) {
    struct Row {
        const char* url;
        const char* expected;  // nullptr: no action
    };
    // The rows show that item keeps only the first id and leaves an escaped _target inside it
    // alone, shop writes the id into the host as shop<id>, search keeps the whole query, and a
    // bare go opens the decoded _nav_url when it parses; other paths, and hosts other than go,
    // give no action.
    const Row rows[] = {
        {"quenda://go/item?id=5", "https://item.quenda.test/item.htm?id=5"},
        {"quenda://go/item/?id=5&id=6", "https://item.quenda.test/item.htm?id=5"},
        {"quenda://go/item?id=5%26_target%3D_main", "https://item.quenda.test/item.htm?id=5%26_target%3D_main"},
        {"zozivazo://go/shop?id=55", "https://shop55.quenda.test"},
        {"quenda://go/shop?id=x.evil.test%2F", "https://shopx.evil.test%2F.quenda.test"},
        {"quenda://go/search?q=a&cat=1", "https://search.quenda.test/search?q=a&cat=1"},
        {"zozivazo://go?_nav_url=https%3A%2F%2Fwww.quenda.test%2Fp%3Fa%3D1%26b%3D2",
         "https://www.quenda.test/p?a=1&b=2"},
        {"zozivazo://go/?_nav_url=tablepage%3A%2F%2Fh%2Fp", "tablepage://h/p"},
        {"quenda://go", nullptr},                        // no "_nav_url"
        {"quenda://go?_nav_url=not%20a%20url", nullptr},  // no valid URL
        {"quenda://go/unknown", nullptr},
        {"quenda://go/my_orders", nullptr},
        {"quenda://x/item?id=5", nullptr},  // launching, but not "go"
    };
    for (const Row& row : rows) {
        auto action = actionFor(row.url);
        // Every URL of the two app schemes counts as launching, whether or not it maps to an
        // action.
        EXPECT_TRUE(action->isLaunchingNavigationAction()) << row.url;
        EXPECT_FALSE(action->isScriptAction()) << row.url;
        auto launched = action->launchingNavigationURLAction();
        if (!row.expected) {
            EXPECT_EQ(launched, nullptr) << row.url;
            continue;
        }
        ASSERT_NE(launched, nullptr) << row.url;
        EXPECT_EQ(launched->urlPath(), row.expected) << row.url;
    }
    // The shop id stays inside the host.
    EXPECT_EQ(actionFor("quenda://go/shop?id=x.evil.test%2F")->launchingNavigationURLAction()->URL()->host(),
              "shopx.evil.test%2F.quenda.test");
}

TEST_F(URLActionTest, LaunchedPagesKeepTheCallersTargetUnlessTheirURLNamesOne) {
    // A launched page with no target in its URL keeps the caller's target and style.
    auto kept = actionFor("quenda://go/item?id=5", "_portal", 4)->launchingNavigationURLAction();
    EXPECT_EQ(kept->target(), "_portal");
    EXPECT_EQ(kept->transitionStyle(), 4);

    // The outer action keeps the given _portal, while the launched search page takes _target and
    // _transition_style from the query it carries over.
    auto fromURL = actionFor("quenda://go/search?q=a&_target=_voz&_transition_style=2", "_portal", -1);
    EXPECT_EQ(fromURL->target(), "_portal");
    auto launched = fromURL->launchingNavigationURLAction();
    EXPECT_EQ(launched->target(), "_voz");
    EXPECT_EQ(launched->transitionStyle(), 2);

    // The launched page reads _target from the decoded _nav_url.
    auto navURL = actionFor("zozivazo://go?_nav_url=https%3A%2F%2Fh.test%2F%3F_target%3D_tab")
                      ->launchingNavigationURLAction();
    EXPECT_EQ(navURL->target(), "_tab");
    EXPECT_EQ(actionFor("QUENDA://go/item?id=1")->isLaunchingNavigationAction(), false) << "the scheme exactly";
}

TEST_F(URLActionTest, ParameterValues) {
    // parseQuery gives each name an array of values; the lookup returns the first element, nil for
    // an empty array or a missing name, and a value that is not an array as it stands.
    Dictionary parameters = NSURL::parseQuery("a=1&a=2&b&c=", NSUTF8StringEncoding);
    EXPECT_EQ(QDURLAction::getParameterValueWithNameParameters("a", parameters), Value("1"));
    EXPECT_TRUE(QDURLAction::getParameterValueWithNameParameters("b", parameters).isNil()) << "an empty array";
    EXPECT_EQ(QDURLAction::getParameterValueWithNameParameters("c", parameters), Value(""));
    EXPECT_TRUE(QDURLAction::getParameterValueWithNameParameters("d", parameters).isNil());
    Dictionary plain{{"x", Value(3)}};
    EXPECT_EQ(QDURLAction::getParameterValueWithNameParameters("x", plain), Value(3));
    // Targets are percent-decoded, a null URL gives no target, and the style "3x" reads as 3.
    EXPECT_EQ(QDURLAction::getTargetFromURL(NSURL::URLWithString("https://h.test/?_target=%5Fvoz")), "_voz");
    EXPECT_EQ(QDURLAction::getTargetFromURL(nullptr), std::nullopt);
    EXPECT_EQ(QDURLAction::getTransitionStyleFromURL(NSURL::URLWithString("https://h.test/?_transition_style=3x")), 3);
}
