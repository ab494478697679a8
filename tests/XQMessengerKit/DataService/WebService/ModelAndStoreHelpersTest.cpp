// The dictionary-mapped model base, and the store helpers that copy server values
// into rows and work on entities by name.
#include "WebServiceFixture.h"

#include "Platform/Storage/NSKeyedUnarchiver.h"
#include "XQMessengerKit/DataService/WebService/ITTBaseModelObject.h"
#include "XQMessengerKit/DataService/WebService/NSManagedObject+JSONValues.h"
#include "XQMessengerKit/DataService/WebService/NSManagedObjectContext+EntityRows.h"

using namespace webservice_test;

namespace {

// A test model mapping three properties to server keys, plus a map entry "missing" that names no
// property. QD_PROPERTIES below lists the fields reflection can reach; `custom` is not among them.
class ShopModel : public ITTBaseModelObject {
    QD_CLASS(ShopModel, ITTBaseModelObject)
public:
    std::string name;
    int64_t count = 0;
    std::optional<std::string> note;
    // Listed in QD_PROPERTIES but absent from the map, so filling from a dictionary never changes
    // it, even when the dictionary has the same key.
    std::string unmapped = "kept";
    // Feeds only customDescription; it is neither mapped nor listed.
    std::string custom;
    // Property name to server key. The "x" key in the input below is ignored, because "missing"
    // matches no property.
    Dictionary attributeMapDictionary() const override {
        return {{"name", Value("shop_name")}, {"count", Value("item_count")}, {"note", Value("note")},
                {"missing", Value("x")}};
    }
    // An empty text gives nullopt, which leaves the description with no trailing part; "extra" is
    // appended after a comma, as the second description check shows.
    std::optional<std::string> customDescription() const override {
        return custom.empty() ? std::nullopt : std::optional<std::string>(custom);
    }
};

}  // namespace

// The description lists mapped properties in this order (name, count, note) and leaves out
// `unmapped`, which the map does not name.
QD_PROPERTIES(ShopModel, name, count, note, unmapped)

TEST(ITTBaseModelObjectTest, FillsArchivesAndDescribesItsMappedProperties) {
    // The text "12" under item_count is converted to the integer property 12; "unmapped" and "x"
    // are ignored.
    auto shop = ITTBaseModelObject::initWithDataDic<ShopModel>(Value::dictionary(
        {{"shop_name", Value("小店")}, {"item_count", Value("12")}, {"unmapped", Value("changed")}, {"x", Value(1)}}));
    EXPECT_EQ(shop->name, "小店");
    EXPECT_EQ(shop->count, 12);  // converted as by name
    EXPECT_EQ(shop->note, std::nullopt);
    EXPECT_EQ(shop->unmapped, "kept");
    // Each property is written as [name=value] with two spaces between entries; the unset optional
    // prints as nil.
    EXPECT_EQ(shop->description(), "ShopModel:{ [name=小店]  [count=12]  [note=nil] }");
    shop->custom = "extra";
    EXPECT_EQ(shop->description(), "ShopModel:{ [name=小店]  [count=12]  [note=nil] ,extra}");
    // The setter name is "set", the attribute name with its first letter capitalised, then ":".
    EXPECT_EQ(ITTBaseModelObject::getSetterSelWithAttibuteName("shopName"), "setShopName:");

    // A mapped key that is absent clears the property; a value that does not fit leaves it.
    shop->setAttributes(Value::dictionary({{"item_count", Value::array()}, {"note", Value("n")}}));
    // A later setAttributes call without "shop_name" clears name to an empty text, while count
    // keeps 12 because an array does not fit an integer.
    EXPECT_EQ(shop->name, "");
    EXPECT_EQ(shop->count, 12);
    EXPECT_EQ(shop->note, std::optional<std::string>("n"));
    // A value that is not a dictionary is ignored entirely and changes no property.
    shop->setAttributes(Value("no dictionary"));
    EXPECT_EQ(shop->note, std::optional<std::string>("n"));

    shop->name = "名字";
    // On failure the expected-style result carries an error, whose description is printed with the
    // assertion.
    auto archive = shop->getArchivedData();
    ASSERT_TRUE(archive) << archive.error()->description();
    // The keyed unarchiver round trip restores every listed property, including `unmapped` with
    // its default.
    auto restored = NSKeyedUnarchiver::unarchiveObjectWithData(*archive);
    ASSERT_TRUE(restored);
    auto copy = restored->objectAs<ShopModel>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "名字");
    EXPECT_EQ(copy->count, 12);
    EXPECT_EQ(copy->note, std::optional<std::string>("n"));
    EXPECT_EQ(copy->unmapped, "kept");
}

// setValuesForKeysWithJSONDictionary converts server values to each attribute's type, ignores
// nulls, unfitting values and relationships, and leaves local flags and identity keys alone. On
// the own UserInfo row it also protects the token, the login id, the sync flags and the group
// stamp.
TEST_F(WebServiceTest, ServerValuesConvertAndNeverTouchLocalState) {
    // The local flags start true, so the cases show that server values do not clear them.
    auto person = insert("Person", {{"user_id", Value("vovuduraP")}, {"name", Value("old")}, {"type", Value(1)},
                                    {"isBlacklist", Value(true)}, {"isFriend", Value(true)}});
    auto session = insert("Session", {{"sessionId", Value("s1")}});
    // One related session lets the "sessions" case prove that the relationship survives an array
    // from the server.
    person->addRelatedObjectForKey(session, "sessions");
    struct Case {
        const char* key;
        Value given;
        Value stored;
    };
    // Stored as Value() means the attribute stays nil. qv_friend takes the server's 1 as true,
    // while isContacts and profileHasUpdated keep their default false despite a true from the
    // server.
    const Case cases[] = {
        {"type", Value("12"), Value(12)},               // integer attribute from a numeric text
        {"name", Value(12), Value("12")},               // text attribute from a number
        {"region", Value::array({Value(1)}), Value()},  // a list into a text: unchanged
        {"avatar", Value::null(), Value()},             // null: unchanged
        {"qv_friend", Value(1), Value(true)},
        {"isBlacklist", Value(false), Value(true)},  // local flags stay
        {"isFriend", Value(false), Value(true)},
        {"isContacts", Value(true), Value(false)},
        {"profileHasUpdated", Value(true), Value(false)},
        {"user_id", Value("vovuduraOther"), Value("vovuduraP")},  // the key stays
        {"sessions", Value::array(), Value()},                     // relationships are left alone
    };
    for (const auto& c : cases) {
        // One key per call, so each case shows only its own conversion.
        NSManagedObjectJSONValues::setValuesForKeysWithJSONDictionary(person, Value::dictionary({{c.key, c.given}}));
        // The relationship is checked by count, not by value.
        if (std::string(c.key) == "sessions") {
            EXPECT_EQ(person->relatedObjectsForKey("sessions").size(), 1u);
        } else {
            EXPECT_EQ(person->valueForKey(c.key), c.stored) << c.key;
        }
    }
    // A null never overwrites: name keeps the "12" written by an earlier case, so this check
    // depends on the case order.
    NSManagedObjectJSONValues::setValuesForKeysWithJSONDictionary(person, Value::dictionary({{"name", Value::null()}}));
    EXPECT_EQ(person->valueForKey("name"), Value("12"));
    // Neither call has an expectation: a non-dictionary input and a null object must simply
    // return.
    NSManagedObjectJSONValues::setValuesForKeysWithJSONDictionary(person, Value::array({Value(1)}));
    NSManagedObjectJSONValues::setValuesForKeysWithJSONDictionary(nullptr, Value::dictionary());

    auto own = insert("UserInfo", {{"user_id", Value(kUserId)}, {"loginId", Value("login-name")},
                                   {"latestSyncFriendsFlag", Value(5)}, {"qv_group_stamp", Value(6)}});
    // On the user's own row, token stays nil, while loginId, latestSyncFriendsFlag, qv_group_stamp
    // and user_id keep their stored values. latestSyncQVFriendsFlag is not taken from the answer
    // and reads 0. Only name changes.
    NSManagedObjectJSONValues::setValuesForKeysWithJSONDictionary(
        own, Value::dictionary({{"token", Value("t")}, {"loginId", Value("x")}, {"latestSyncFriendsFlag", Value(9)},
                                {"latestSyncQVFriendsFlag", Value(9)}, {"qv_group_stamp", Value(9)},
                                {"user_id", Value("x")}, {"name", Value("新")}}));
    EXPECT_EQ(own->valueForKey("token"), Value());
    EXPECT_EQ(own->valueForKey("loginId"), Value("login-name"));
    EXPECT_EQ(own->valueForKey("latestSyncFriendsFlag"), Value(5));
    EXPECT_EQ(own->valueForKey("latestSyncQVFriendsFlag"), Value(0));
    EXPECT_EQ(own->valueForKey("qv_group_stamp"), Value(6));
    EXPECT_EQ(own->valueForKey("user_id"), Value(kUserId));
    EXPECT_EQ(own->valueForKey("name"), Value("新"));
}

// Counting, fetching, deleting and creating rows by entity name, including how each helper reports
// an unknown entity, a null context or a predicate on an unknown key.
TEST_F(WebServiceTest, EntityHelpersByName) {
    using namespace NSManagedObjectContextEntityRows;
    for (const char* id : {"b", "a", "c"}) insert("Person", {{"user_id", Value(id)}});
    EXPECT_EQ(numberOfObjectsInEntityWithNamePredicate(context, "Person", {}), 3u);
    EXPECT_EQ(numberOfObjectsInEntityWithNamePredicate(context, "Person", KeyPath("user_id") == Value("a")), 1u);
    // An unknown or empty entity, a null context and a predicate on an unknown key all return this
    // same value instead of a count.
    for (const char* entity : {"Nobody", ""})
        EXPECT_EQ(numberOfObjectsInEntityWithNamePredicate(context, entity, {}), 2147483647u) << entity;
    EXPECT_EQ(numberOfObjectsInEntityWithNamePredicate(nullptr, "Person", {}), 2147483647u);
    EXPECT_EQ(numberOfObjectsInEntityWithNamePredicate(context, "Person", KeyPath("nope") == Value(1)), 2147483647u);

    // Sorted descending by user_id, so "c" comes first among "a", "b" and "c".
    auto sorted = objectsInEntityWithNamePredicateSortedWithDescriptors(context, "Person", {},
                                                                       {NSSortDescriptor("user_id", false)});
    ASSERT_TRUE(sorted);
    ASSERT_EQ(sorted->size(), 3u);
    EXPECT_EQ((*sorted)[0]->valueForKey("user_id"), Value("c"));
    // Cleared so the log checks below see only messages from the following calls.
    clearLog();
    // An unknown entity gives an empty result and logs the known entity names, UserInfo among
    // them.
    EXPECT_FALSE(objectsInEntityWithNamePredicateSortedWithDescriptors(context, "Nobody", {}));
    EXPECT_TRUE(loggedPrefix("entity doesn't exist in entities:("));
    EXPECT_TRUE(loggedContaining("UserInfo"));
    EXPECT_FALSE(objectsInEntityWithNamePredicateSortedWithDescriptors(context, "Person", KeyPath("nope") == Value(1)));
    EXPECT_TRUE(loggedPrefix("error:"));
    EXPECT_FALSE(objectsInEntityWithNamePredicateSortedWithDescriptors(nullptr, "Person", {}));

    // Saved first, so hasChanges after the delete reflects only the deletion.
    ASSERT_TRUE(env()->saveCoreData() == nullptr);
    // Deletes every Person except "a" and does not save.
    deleteObjecsInEntityWithNamePredicate(context, "Person", KeyPath("user_id") != Value("a"));
    EXPECT_TRUE(context->hasChanges());  // deleted, not saved
    // The deletions are already visible through the context before any save.
    EXPECT_EQ(rows("Person").size(), 1u);
    // Deleting from an unknown entity has no expectation: it must simply return.
    deleteObjecsInEntityWithNamePredicate(context, "Nobody", {});

    // With insert=true the new row is inserted into the context. With insert=false, or with an
    // unknown entity or a null context, the helper returns nullptr.
    auto made = createObjectInEntityWithNameShouldInsert(context, "QVPerson", true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isInserted());
    EXPECT_EQ(createObjectInEntityWithNameShouldInsert(context, "QVPerson", false), nullptr);
    EXPECT_EQ(createObjectInEntityWithNameShouldInsert(context, "Nobody", true), nullptr);
    EXPECT_EQ(createObjectInEntityWithNameShouldInsert(nullptr, "QVPerson", true), nullptr);
}
