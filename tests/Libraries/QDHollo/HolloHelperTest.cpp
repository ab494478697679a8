// The messaging screens' hooks without the application's helper: every hook does
// nothing, and the login-error texts come from the bundle's table, looked for again
// while it is missing.
#include <gtest/gtest.h>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UINavigationController.h"

namespace {

// Fixture that writes the login-error table into the test bundle and clears the default helper
// after each test.
class HolloHelperTest : public HolloTest {
protected:
    void TearDown() override {
        // Clears the default helper, so one made or read in this test is not reused by the next.
        QDHolloHelper::setDefaultHelper(nullptr);
        HolloTest::TearDown();
    }
    void writeLoginErrorTable(const Dictionary& table) {
        // Writes to the file name the helper reads, in the test bundle, replacing any table
        // written before.
        ASSERT_TRUE(NSPropertyListSerialization::writePropertyListToFile(
                        Value(table), (bundle / "chirpy_login_return_code.plist").string())
                        .ok());
    }
    // An error with an empty domain and the given code.
    static std::shared_ptr<NSError> clientError(int64_t code) { return NSError::errorWithDomainCodeUserInfo("", code); }
};

TEST_F(HolloHelperTest, WithoutTheApplicationsHelperEveryHookDoesNothing) {
    auto helper = QDHolloHelper::defaultHelper();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(QDHolloHelper::defaultHelper(), helper);  // kept once made
    auto root = std::make_shared<UIViewController>();
    auto navigation = std::make_shared<UINavigationController>(root);
    window->setRootViewController(navigation);

    // Without the application's helper no navigation controller is made. The hooks after it leave
    // the stack and the modal state as the checks below expect.
    EXPECT_EQ(helper->createNavigationControllerWithRootViewController(root), nullptr);
    helper->customNavigationBarWhenComeInToHollo(navigation->navigationBar());
    helper->customNavigationBarWhenLeaveFromHollo(navigation->navigationBar());
    helper->loadTablePage(navigation);
    helper->visitShopWithSellerNickContainerController(std::string("seller"), root);
    helper->handleLinkURLInMessageContentMessageView(NSURL::URLWithString("http://item.quenda.example/item.htm?id=1"),
                                                     root->view());
    helper->viewImageWithImageURLContainerController(std::string("http://img.example/a.jpg"), root);
    helper->loginToQuendaWithTargetContainerController(root, root);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    // No title or subtitle is given for the error.
    EXPECT_EQ(helper->titleForHolloError(Value(clientError(1))), std::nullopt);
    EXPECT_EQ(helper->subtitleForHolloError(Value(clientError(1))), std::nullopt);
}

TEST_F(HolloHelperTest, LoginErrorTextsComeFromTheBundlesTableByCode) {
    // Keys are codes written as text; "32" maps to a number rather than a string.
    writeLoginErrorTable({{"1", "用户名或密码错误"}, {"-2", "网络连接中断"}, {"32", Value(7)}});
    auto helper = QDHolloHelper::defaultHelper();
    const std::pair<std::shared_ptr<NSError>, std::optional<std::string>> cases[] = {
        {clientError(1), std::string("用户名或密码错误")},
        {clientError(-2), std::string("网络连接中断")},
        {NSError::errorWithDomainCodeUserInfo("HOLLO_ERROR", 1), std::string("用户名或密码错误")},
        {clientError(32), std::nullopt},  // a value that is no text
        {clientError(99), std::nullopt},
        {nullptr, std::nullopt},
    };
    // The domain makes no difference in these cases: "HOLLO_ERROR" with code 1 finds the same text
    // as the empty domain. A non-text value, an absent code and a null error all give nullopt; the
    // message prints 0 for the null error.
    for (const auto& [error, text] : cases)
        EXPECT_EQ(helper->loginErrorMessageForError(error), text) << (error ? error->code() : 0);
}

TEST_F(HolloHelperTest, AMissingTableIsLookedForAgainAtTheNextCall) {
    auto helper = QDHolloHelper::defaultHelper();
    EXPECT_EQ(helper->loginErrorMessageForError(clientError(1)), std::nullopt);
    addBundleFile("chirpy_login_return_code.plist", std::string("not a property list"));
    // A file that does not parse gives no text either, and the call after it still reads the file
    // again, as the valid table written next shows.
    EXPECT_EQ(helper->loginErrorMessageForError(clientError(1)), std::nullopt);
    writeLoginErrorTable({{"1", "用户名或密码错误"}});
    EXPECT_EQ(helper->loginErrorMessageForError(clientError(1)), std::optional<std::string>("用户名或密码错误"));
    // Once read, the table stays for the launch.
    writeLoginErrorTable({{"1", "changed"}});
    EXPECT_EQ(helper->loginErrorMessageForError(clientError(1)), std::optional<std::string>("用户名或密码错误"));
}

TEST_F(HolloHelperTest, TheApplicationShipsATextForTheCheckCodeRefusals) {
    // Reads the table shipped with the application, not the test bundle, and requires a non-empty
    // text for codes 32, 39 and 1.
    auto table = NSPropertyListSerialization::propertyListWithContentsOfFile(
        std::string(QD_HOLLO_BUNDLE) + "/chirpy_login_return_code.plist");
    ASSERT_TRUE(table.ok());
    ASSERT_TRUE(table.value().isDictionary());
    for (const char* code : {"32", "39", "1"}) {
        auto text = table.value()[code].asString();
        ASSERT_TRUE(text) << code;
        EXPECT_FALSE(text->empty()) << code;
    }
}

}  // namespace
