// The address-book snapshot of the contact operations, and the error alert.
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIKitTestSupport.h"
#include "XQMessengerKit/DataService/Messenger/ContactsTestSupport.h"
#include "XQMessengerKit/inet/inetcore/CPackData.h"

namespace contacts_test {
namespace {

Value person(std::optional<std::string> phone, std::optional<std::string> mail, std::optional<std::string> name) {
    Dictionary d;
    if (phone) d.set("phone", Value(*phone));
    if (mail) d.set("mail", Value(*mail));
    if (name) d.set("name", Value(*name));
    return Value(d);
}

// Shares the BuddyBizLogic singleton across tests; the stored snapshot is read back through env()
// rather than through the logic.
class AddressBookTest : public ContactsStoreTest {
protected:
    std::shared_ptr<BuddyBizLogic> logic = BuddyBizLogic::sharedInstance();

    // Reads the stored bytes back with CPackData's string-map reader, so the tests check the
    // packed content and not just that something was saved. A missing snapshot records a failure
    // and then yields an empty map instead of dereferencing null.
    std::map<std::string, std::string> storedMap() {
        Value saved = env()->getSavedAddressbooks();
        EXPECT_NE(saved.dataPtr(), nullptr);
        std::map<std::string, std::string> map;
        if (!saved.dataPtr()) return map;
        std::string data(saved.dataPtr()->begin(), saved.dataPtr()->end());
        CPackData p;
        p.setInBuffer(data);
        p.readStringMap(map);
        return map;
    }
    // Dereferences without a null check, so call it only after a save that stored data.
    Bytes storedBytes() { return *env()->getSavedAddressbooks().dataPtr(); }
};

TEST_F(AddressBookTest, TheSnapshotMapsPhonesToMailAndName) {
    Value book = Value::array({person("138", "a@x.cn", "安"), person(std::nullopt, "b@x.cn", "Bob"),
                               person("139", std::nullopt, "Cat"), person("138", std::nullopt, "Ann"),
                               person("150", "d@x.cn", std::nullopt), person("151", std::nullopt, std::nullopt)});
    logic->saveLocalAddressbook(book);
    // Traced from the book: "138" appears twice and the later "Ann" replaces "安"; the phoneless
    // Bob is dropped; "150" has no name and maps to its mail; "151" has neither and maps to "". So
    // the value is the name, else the mail, else empty.
    EXPECT_EQ(storedMap(), (std::map<std::string, std::string>{{"138", "Ann"}, {"139", "Cat"}, {"150", "d@x.cn"},
                                                              {"151", ""}}));
    EXPECT_TRUE(loggedPrefix("codedData size="));
    EXPECT_TRUE(logic->isSameWithSavedAddressbook(book));

    // The packed bytes do not depend on the order of the people.
    Bytes first = storedBytes();
    // Lacks the "安" entry and Bob, but both were overwritten or dropped in the first book, so this
    // book yields the same map in a different order.
    Value reordered = Value::array({person("151", std::nullopt, std::nullopt), person("150", "d@x.cn", std::nullopt),
                                    person("139", std::nullopt, "Cat"), person("138", std::nullopt, "Ann")});
    EXPECT_TRUE(logic->isSameWithSavedAddressbook(reordered));
    logic->saveLocalAddressbook(reordered);
    EXPECT_EQ(storedBytes(), first);

    // Any difference in an entry, a missing or an extra one is a change.
    EXPECT_FALSE(logic->isSameWithSavedAddressbook(Value::array({person("139", std::nullopt, "Cat")})));
    // Entry 2 gains only a mail while its name stays "Cat", so storedMap would read the same pair
    // for "139"; the comparison still reports a change.
    Value changed = reordered.deepCopy();
    changed.arrayPtr()->at(2) = person("139", "c@x.cn", "Cat");
    EXPECT_FALSE(logic->isSameWithSavedAddressbook(changed));
    EXPECT_TRUE(logic->isSameWithSavedAddressbook(Value()));
}

TEST_F(AddressBookTest, EmptyMissingAndOversizedSnapshots) {
    EXPECT_FALSE(logic->isSameWithSavedAddressbook(Value::array()));  // nothing stored
    logic->saveLocalAddressbook(Value());                             // nil stores nothing
    EXPECT_TRUE(env()->getSavedAddressbooks().isNil());
    logic->saveLocalAddressbook(Value::array());
    EXPECT_TRUE(logic->isSameWithSavedAddressbook(Value::array()));
    // One entry with phone "1" differs from the stored empty snapshot, even though its mail and
    // name are empty.
    EXPECT_FALSE(logic->isSameWithSavedAddressbook(Value::array({person("1", "", "")})));

    // More phones than the map's count byte holds: the snapshot never reads back.
    Array many;
    // 256 entries, ids 1000 to 1255: one more than the 255 a single byte can count.
    for (int i = 0; i < 256; ++i) many.push_back(person(std::to_string(1000 + i), std::nullopt, "p"));
    logic->saveLocalAddressbook(Value(many));
    EXPECT_TRUE(logged("codedData size=0"));
    EXPECT_FALSE(logic->isSameWithSavedAddressbook(Value(many)));
    // After the failed save, the stored state matches neither the full book nor an empty one.
    EXPECT_FALSE(logic->isSameWithSavedAddressbook(Value::array()));
}

// Resets UIAlertView's record before and after each test, so shownAlerts holds only this test's
// alerts and none carry over to the next test.
class AlertTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        UIAlertView::resetForTesting();
    }
    void TearDown() override {
        UIAlertView::resetForTesting();
        UIKitTest::TearDown();
    }
};

TEST_F(AlertTest, AnErrorIsShownAsAnAlertWithOneButton) {
    // Code 4 selects the same message that ErrorTexts expects from
    // getBuddyBizLogicErrorInfoString(4).
    BuddyBizLogic::showBuddyBizLogicErrorInfoByAlert(4);
    const auto& shown = UIAlertView::shownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0]->isVisible());
    EXPECT_EQ(shown[0]->title(), "操作失败");
    EXPECT_EQ(shown[0]->message(), "今日添加好友人数已达上限，请明天再试。");
    EXPECT_EQ(shown[0]->buttonTitles(), std::vector<std::string>{"确定"});
}

}  // namespace
}  // namespace contacts_test
