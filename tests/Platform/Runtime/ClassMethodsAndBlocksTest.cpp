/*
 * Tests for calling by name: class selectors found through subclasses, initializers registered per
 * class, coercion of JSON-parsed Value arguments to parameter types, and NSBlock standing in for
 * std::function parameters and properties. RTScreen registers one property and three class
 * selectors. RTItemPage registers initializers, instance selectors and a std::function property.
 * The two subclasses register nothing, which shows what is inherited and what is not. Tables of
 * rows drive most cases, and json() turns their argument text into a Value array.
 */
#include <gtest/gtest.h>

#include "Platform/Runtime/NSObject.h"
#include "Support/Runtime/TestJSON.h"

using test_support::json;

namespace {

// Counts runs of hidden(), which is never registered, so the count must stay zero.
int gHiddenRuns = 0;

class RTScreen : public NSObject {
    QD_CLASS(RTScreen, NSObject)
public:
    std::string name;
    // Returns its argument. The test expects nil when the argument is not an RTScreen.
    static std::shared_ptr<RTScreen> wrappedViewController(const std::shared_ptr<RTScreen>& screen) { return screen; }
    // Three at 1.5 gives 4.5, as the first row expects.
    static double scaledCount(int count, double factor) { return count * factor; }
    static void hidden() { ++gHiddenRuns; }
    // The login-gate shape: a class method that reports through a completion.
    static void authorizeWithCompletion(const std::function<void(bool)>& completion) {
        // A missing completion is skipped rather than called.
        if (completion) completion(true);
    }
};

class RTDetailScreen : public RTScreen {
    QD_CLASS(RTDetailScreen, RTScreen)
};

class RTItemPage : public NSObject {
    QD_CLASS(RTItemPage, NSObject)
public:
    // The -1 defaults show an instance made by plain construction, not by an initializer.
    int64_t itemId = -1;
    int quantity = -1;
    bool buyNow = false;
    std::string source;
    std::function<void(const std::string&)> onClose;  // also a property by name

    static std::shared_ptr<RTItemPage> initWithItemIdQuantityBuyNowSource(int64_t itemId, int quantity, bool buyNow,
                                                                           std::string source) {
        auto page = std::make_shared<RTItemPage>();
        page->itemId = itemId;
        page->quantity = quantity;
        page->buyNow = buyNow;
        page->source = std::move(source);
        return page;
    }
    static std::shared_ptr<RTItemPage> initWithCloseHandler(std::function<void(const std::string&)> onClose) {
        auto page = std::make_shared<RTItemPage>();
        page->onClose = std::move(onClose);
        return page;
    }
    // Returns no instance, so creation by name with this initializer fails.
    static std::shared_ptr<RTItemPage> initRefusing() { return nullptr; }

    // Answers what the block made of the value, or -1 when no block came.
    int64_t mapValueWithBlock(int64_t value, const std::function<int64_t(int64_t, const std::string&)>& block) {
        return block ? block(value, source) : -1;
    }
    void close() {
        // Hands the page's source to the stored handler, if there is one.
        if (onClose) onClose(source);
    }
};

class RTSpecialItemPage : public RTItemPage {
    QD_CLASS(RTSpecialItemPage, RTItemPage)
};

}  // namespace

// hidden is left out on purpose. RTDetailScreen registers nothing and reaches scaledCount:factor:
// through its base.
QD_REGISTER_CLASS(RTScreen, b) {
    b.property("name", &RTScreen::name);
    b.classSelector("wrappedViewController:", &RTScreen::wrappedViewController);
    b.classSelector("scaledCount:factor:", &RTScreen::scaledCount);
    b.classSelector("authorizeWithCompletion:", &RTScreen::authorizeWithCompletion);
}
QD_IMPLEMENT_CLASS(RTDetailScreen)
QD_REGISTER_CLASS(RTItemPage, b) {
    b.property("onClose", &RTItemPage::onClose);
    b.initializer("initWithItemId:quantity:buyNow:source:", &RTItemPage::initWithItemIdQuantityBuyNowSource);
    b.initializer("initWithCloseHandler:", &RTItemPage::initWithCloseHandler);
    b.initializer("initRefusing", &RTItemPage::initRefusing);
    b.selector("mapValue:withBlock:", &RTItemPage::mapValueWithBlock);
    b.selector("close", &RTItemPage::close);
}
QD_IMPLEMENT_CLASS(RTSpecialItemPage)

TEST(ClassSelectors, FoundThroughSubclassesAndCoercedAsSelectors) {
    struct Row {
        Class cls;
        const char* selector;
        const char* args;
        bool ok;
        // Compared with description(). Failed calls answer nil, which prints "(null)".
        const char* result;  // description of the answer
    } rows[] = {
        {RTScreen::staticClass(), "scaledCount:factor:", R"([3, 1.5])", true, "4.5"},
        {RTDetailScreen::staticClass(), "scaledCount:factor:", R"(["4x", "0.5"])", true, "2"},  // base's, coerced
        {RTDetailScreen::staticClass(), "scaledCount:factor:", R"([7])", true, "0"},            // missing is zero
        {RTDetailScreen::staticClass(), "hidden", "[]", false, "(null)"},                       // not registered
        {RTScreen::staticClass(), "name", "[]", false, "(null)"},        // a property is no class method
        {NSObject::staticClass(), "scaledCount:factor:", "[1, 1]", false, "(null)"},  // tables do not leak upwards
        {nullptr, "scaledCount:factor:", "[1, 1]", false, "(null)"},
    };
    for (auto& r : rows) {
        Value args = json(r.args);
        // Starting ok at the opposite of the expected value proves that performClassSelector
        // writes it in every row.
        bool ok = !r.ok;
        Value answer = performClassSelector(r.cls, r.selector, *args.arrayPtr(), &ok);
        EXPECT_EQ(ok, r.ok) << r.selector;
        EXPECT_EQ(respondsToClassSelector(r.cls, r.selector), r.ok) << r.selector;
        EXPECT_EQ(answer.description(), r.result) << r.selector;
    }
    EXPECT_EQ(gHiddenRuns, 0);  // an unregistered class method runs nothing

    auto screen = std::make_shared<RTDetailScreen>();
    Value arg(screen);
    EXPECT_EQ(performClassSelector(RTDetailScreen::staticClass(), "wrappedViewController:", std::span(&arg, 1)).object(),
              screen);
    Value notAScreen(std::make_shared<NSObject>());
    EXPECT_TRUE(performClassSelector(RTScreen::staticClass(), "wrappedViewController:", std::span(&notAScreen, 1)).isNil());
    // Class selectors are kept apart from instance selectors, even on an instance of a subclass.
    EXPECT_FALSE(screen->respondsToSelector("scaledCount:factor:"));  // class methods are not instance selectors
}

TEST(Initializers, MakeInstancesByNameWithCoercedArguments) {
    struct Row {
        const char* className;
        const char* initializer;
        const char* args;
        bool made;
        int64_t itemId;
        int quantity;
        bool buyNow;
        const char* source;
    } rows[] = {
        {"RTItemPage", "initWithItemId:quantity:buyNow:source:", R"([123456789012, 2, true, "cart"])", true,
         123456789012, 2, true, "cart"},
        {"RTItemPage", "initWithItemId:quantity:buyNow:source:", R"(["42abc", 7.9, "1", 15])", true, 42, 7, true,
         "15"},
        {"RTItemPage", "initWithItemId:quantity:buyNow:source:", R"([5])", true, 5, 0, false, ""},
        {"RTItemPage", "initWithItemId:", "[1]", false},                     // not registered
        {"RTSpecialItemPage", "initWithItemId:quantity:buyNow:source:", "[1]", false},  // not inherited
        {"RTItemPage", "initRefusing", "[]", false},                         // the factory answered none
        {"RTNoSuchPage", "initWithItemId:quantity:buyNow:source:", "[1]", false},
    };
    for (auto& r : rows) {
        Value args = json(r.args);
        auto made = NSObjectCreateByNameWithInitializer(r.className, r.initializer, *args.arrayPtr());
        ASSERT_EQ(made != nullptr, r.made) << r.className << " " << r.args;
        // Rows expected to fail stop here once the null result is checked.
        if (!made) continue;
        auto page = std::dynamic_pointer_cast<RTItemPage>(made);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->itemId, r.itemId) << r.args;
        EXPECT_EQ(page->quantity, r.quantity) << r.args;
        EXPECT_EQ(page->buyNow, r.buyNow) << r.args;
        EXPECT_EQ(page->source, r.source) << r.args;
    }
    // A base filter refuses other kinds; the plain construction by name is unchanged.
    Value one[] = {Value(1)};
    // The last argument limits creation to RTScreen and its subclasses. RTItemPage is neither, so
    // nothing is made.
    EXPECT_EQ(NSObjectCreateByNameWithInitializer("RTItemPage", "initWithItemId:quantity:buyNow:source:", one,
                                                  RTScreen::staticClass()),
              nullptr);
    EXPECT_TRUE(RTItemPage::staticClass()->initializer("initWithCloseHandler:"));
    EXPECT_FALSE(RTSpecialItemPage::staticClass()->initializer("initWithCloseHandler:"));
    // Plain construction by name uses no initializer, so itemId keeps its -1 default.
    auto plain = std::dynamic_pointer_cast<RTItemPage>(NSObjectCreateByName("RTSpecialItemPage"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->itemId, -1);
}

TEST(Blocks, PassedByNameAreCalledWithTheirArgumentsAndAnswer) {
    auto page = std::make_shared<RTItemPage>();
    page->source = "detail";
    std::vector<std::string> seen;
    auto block = NSBlock::blockWithFunction([&](int64_t value, const std::string& source) {
        seen.push_back(source + ":" + std::to_string(value));
        return value * 10;
    });
    // "4" is coerced to 4. The block sees the page's source and answers 40.
    Value args[] = {Value("4"), Value(block)};
    EXPECT_EQ(page->performSelector("mapValue:withBlock:", args).longLongValue(), 40);
    EXPECT_EQ(seen, std::vector<std::string>{"detail:4"});

    // A block written over Values directly, answering a text the parameter coerces.
    Value raw[] = {Value(6), Value(NSBlock::blockWithFunction([](std::span<const Value> a) {
                       return Value(std::to_string(a[0].longLongValue() + 1) + "px");
                   }))};
    EXPECT_EQ(page->performSelector("mapValue:withBlock:", raw).longLongValue(), 7);

    // Anything but a block where a block is expected gives an empty function.
    for (Value notABlock : {Value("block"), Value(3), Value(), Value(std::make_shared<NSObject>()), Value::array({})}) {
        Value a[] = {Value(1), notABlock};
        EXPECT_EQ(page->performSelector("mapValue:withBlock:", a).longLongValue(), -1) << notABlock.description();
    }
    Value onlyValue[] = {Value(1)};
    EXPECT_EQ(page->performSelector("mapValue:withBlock:", onlyValue).longLongValue(), -1);  // missing

    // A completion through a class method and through an initialiser.
    int answers = 0;
    Value completion(NSBlock::blockWithFunction([&](bool ok) { answers += ok ? 1 : 100; }));
    // Found on the subclass through its base. ok true adds 1, while 100 would show a false answer.
    performClassSelector(RTDetailScreen::staticClass(), "authorizeWithCompletion:", std::span(&completion, 1));
    EXPECT_EQ(answers, 1);
    std::string closedFrom;
    Value handler(NSBlock::blockWithFunction([&](const std::string& from) { closedFrom = from; }));
    auto made = std::dynamic_pointer_cast<RTItemPage>(
        NSObjectCreateByNameWithInitializer("RTItemPage", "initWithCloseHandler:", std::span(&handler, 1)));
    ASSERT_TRUE(made);
    made->source = "cart";
    // Calling close by name passes "cart" to the handler the initializer stored.
    made->performSelector("close");
    EXPECT_EQ(closedFrom, "cart");
}

TEST(Blocks, CarriedByValuesAndProperties) {
    int calls = 0;
    auto block = NSBlock::blockWithFunction([&](int n) { calls += n; });
    Value info = Value::dictionary({{"completion", Value(block)}, {"count", 2}});
    // Both the shallow and the deep copy keep the block. Each call adds count 2, for 4 in all.
    for (Value copy : {info.copy(), info.deepCopy()}) {
        auto kept = copy["completion"].objectAs<NSBlock>();
        ASSERT_TRUE(kept);
        kept->call(copy["count"].intValue());
    }
    EXPECT_EQ(calls, 4);

    // A std::function property takes a block by name, keeps it against other kinds and
    // is cleared by nil; read by name it is a block again.
    auto page = std::make_shared<RTItemPage>();
    std::string closedFrom;
    page->setValueForKey(Value(NSBlock::blockWithFunction([&](const std::string& s) { closedFrom = s; })), "onClose");
    // Per the test, neither the text nor Value::null() replaces the stored handler, so close()
    // still reaches it.
    page->setValueForKey(Value("not a block"), "onClose");
    page->setValueForKey(Value::null(), "onClose");
    page->source = "history";
    page->close();
    EXPECT_EQ(closedFrom, "history");
    // Read back by name, the property is wrapped as an NSBlock that calls the same function.
    auto read = page->valueForKey("onClose").objectAs<NSBlock>();
    ASSERT_TRUE(read);
    read->call("shop");
    EXPECT_EQ(closedFrom, "shop");
    EXPECT_EQ(RTItemPage::staticClass()->property("onClose")->objectClass(), NSBlock::staticClass());
    // An empty Value clears the property, and reading it back then answers nil.
    page->setValueForKey(Value(), "onClose");
    EXPECT_FALSE(page->onClose);
    EXPECT_TRUE(page->valueForKey("onClose").isNil());
    EXPECT_TRUE(NSBlock().invoke().isNil());  // an empty block answers nil
}

TEST(Blocks, CalledAfterTheirOwnerIsGoneReachNothing) {
    struct Owner : NSObject {
        int finished = 0;
        std::shared_ptr<NSBlock> completion() {
            // The block holds only a weak pointer, so it does not keep the owner alive. Once the
            // owner is gone, lock() fails and nothing is incremented.
            return NSBlock::blockWithFunction([weak = weakSelf<Owner>()](bool ok) {
                if (auto self = weak.lock()) self->finished += ok;
            });
        }
    };
    auto owner = std::make_shared<Owner>();
    auto block = owner->completion();
    block->call(true);
    EXPECT_EQ(owner->finished, 1);
    owner.reset();
    EXPECT_TRUE(block->call(true).isNil());  // the owner is gone: nothing is reached
}
