/*
 * Tests the reflective filling, export and archiving of QDModel through three local models
 * registered with QD_PROPERTIES. TestRate overrides keyMapDictionary to rename source keys and
 * classForKey to give item classes, and it records each name it is asked about. Its setup prepares
 * one list, and its keys list decides what toDictionary exports and what the keyed archive keeps.
 * The tests show how text values are coerced, how nested dictionaries and wrapped lists become
 * models, how null treats typed and plain values differently, and that arrays keep the server's
 * order.
 */
#include <gtest/gtest.h>

#include "Libraries/QDSDK/Classes/QDModel.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/NSKeyedArchiver.h"
#include "Platform/Storage/NSKeyedUnarchiver.h"

namespace {

// Its two keys make it exportable and archivable as a nested item.
class TestUser : public QDModel {
    QD_CLASS(TestUser, QDModel)
public:
    std::string nick;
    int32_t level = 0;
    const std::vector<std::string>* keys() const override {
        static const std::vector<std::string> k{"nick", "level"};
        return &k;
    }
};

// Covers every kind of property the filling handles: texts, numbers, booleans, an optional text, a
// nested model, a list of models, a list of texts, and plain Values with and without an item
// class.
class TestRate : public QDModel {
    QD_CLASS(TestRate, QDModel)
public:
    std::string rateId, content;
    int32_t score = 7;
    bool anony = false;
    double price = 0;
    std::optional<std::string> memo;
    std::shared_ptr<TestUser> user;
    std::vector<std::shared_ptr<TestUser>> replies;
    std::vector<std::string> words;
    Value tags;   // anything, kept as it came
    Value extra;  // item class named by classForKey
    Value items;  // prepared as a list by setup

    // Declared mutable so that the const classForKey can record each name it is asked about.
    mutable std::vector<std::string> asked;

    // Setting items to an empty array is what lets it accept the wrapped-list form later on.
    void setup() override { items = Value::array(); }
    // Maps source keys to property names: "id" fills rateId and "rate_content" fills content.
    const KeyMap* keyMapDictionary() const override {
        static const KeyMap m{{"id", "rateId"}, {"rate_content", "content"}};
        return &m;
    }
    // Returning null for all other names leaves plain Values like tags as they came.
    Class classForKey(std::string_view name) const override {
        asked.emplace_back(name);
        if (name == "extra" || name == "items") return TestUser::staticClass();
        return nullptr;
    }
    // anony, price, words, extra and items are left out, so they are neither exported nor
    // archived.
    const std::vector<std::string>* keys() const override {
        static const std::vector<std::string> k{"rateId", "content", "score", "memo", "user", "replies", "tags"};
        return &k;
    }
};

// It has no keys override, so its export is empty.
class TestPlain : public QDModel {
    QD_CLASS(TestPlain, QDModel)
public:
    std::string title;
};

}  // namespace

// Registers the property names that key-value filling may set, and nothing outside these lists is
// filled.
QD_PROPERTIES(TestUser, nick, level)
QD_PROPERTIES(TestRate, rateId, content, score, anony, price, memo, user, replies, words, tags, extra, items)
QD_PROPERTIES(TestPlain, title)

namespace {

// Calls .value() directly, so every text passed in must be valid JSON.
Value json(const char* text) { return JSON::parse(text).value(); }

TEST(QDModel, FillsDeclaredPropertiesAndIgnoresTheRest) {
    // Texts are coerced: "12abc" to 12, "true" to true, "3.5" to 3.5, and the number 5 to the text
    // "5". The unknown key is ignored.
    auto rate = QDModel::modelWithJSON<TestRate>(json(
        R"({"id":"r-1","rate_content":"好","score":"12abc","anony":"true","price":"3.5","unknown":{"a":1},"memo":5})"));
    EXPECT_EQ(rate->rateId, "r-1");
    EXPECT_EQ(rate->content, "好");
    EXPECT_EQ(rate->score, 12);  // a text's leading number
    EXPECT_TRUE(rate->anony);
    EXPECT_DOUBLE_EQ(rate->price, 3.5);
    EXPECT_EQ(rate->memo, std::optional<std::string>("5"));  // a number into a text property
    // Neither the unknown key nor the source name "id" becomes a readable property.
    EXPECT_TRUE(rate->valueForKey("unknown").isNil());
    EXPECT_TRUE(rate->valueForKey("id").isNil());
    // classForKey is asked with the property name after renaming.
    EXPECT_NE(std::find(rate->asked.begin(), rate->asked.end(), "rateId"), rate->asked.end());
    EXPECT_EQ(std::find(rate->asked.begin(), rate->asked.end(), "id"), rate->asked.end());
}

TEST(QDModel, NestedItemsAndLists) {
    // A nested dictionary becomes a TestUser, with its level text "3" read as 3. "replies" is a
    // plain array with one number among the dictionaries, "extra" has an item class and becomes a
    // model, and "items" uses the wrapper form.
    auto rate = QDModel::modelWithJSON<TestRate>(json(R"({
        "user": {"nick": "tom", "level": "3"},
        "replies": [{"nick": "a"}, 7, {"nick": "b"}],
        "tags": {"k": "v"},
        "extra": {"nick": "x"},
        "items": {"item": [{"nick": "i1"}, {"nick": "i2"}]},
        "words": ["w1", "w2"]})"));
    ASSERT_TRUE(rate->user);
    EXPECT_EQ(rate->user->nick, "tom");
    EXPECT_EQ(rate->user->level, 3);
    ASSERT_EQ(rate->replies.size(), 2u);  // elements that are not dictionaries are skipped
    EXPECT_EQ(rate->replies[0]->nick, "a");
    EXPECT_EQ(rate->replies[1]->nick, "b");
    EXPECT_TRUE(rate->tags.isDictionary());  // no item class: stays a dictionary
    auto extra = rate->extra.objectAs<TestUser>();
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra->nick, "x");
    // A list prepared as an array takes a dictionary wrapping the array under one key.
    ASSERT_EQ(rate->items.count(), 2u);
    EXPECT_EQ(rate->items[1].objectAs<TestUser>()->nick, "i2");
    // A list of texts is filled directly.
    EXPECT_EQ(rate->words, (std::vector<std::string>{"w1", "w2"}));

    // The declared list also accepts the wrapper form.
    rate->setFromDictionary(json(R"({"replies": {"reply": [{"nick": "c"}]}})"));
    ASSERT_EQ(rate->replies.size(), 1u);
    EXPECT_EQ(rate->replies[0]->nick, "c");
    // An empty object, a wrapper without an array and a null leave lists as they are.
    rate->setFromDictionary(json(R"({"replies": {}, "items": {}})"));
    rate->setFromDictionary(json(R"({"replies": {"reply": "none"}, "items": {"item": {"nick": "z"}}})"));
    rate->setFromDictionary(json(R"({"replies": null, "items": null})"));
    EXPECT_EQ(rate->replies.size(), 1u);
    EXPECT_EQ(rate->items.count(), 2u);
}

TEST(QDModel, NullLeavesTypedPropertiesAndIsKeptByPlainValues) {
    // A later null leaves typed properties and the item-classed extra unchanged, but it stores the
    // null marker in tags, which is distinct from nil.
    auto rate = QDModel::modelWithJSON<TestRate>(json(R"({"score": 9, "anony": true, "user": {"nick": "tom"}, "memo": "m",
        "content": "c", "tags": {"a": 1}})"));
    rate->setFromDictionary(json(R"({"score": null, "anony": null, "user": null, "memo": null, "content": null,
        "tags": null, "extra": null})"));
    EXPECT_EQ(rate->score, 9);
    EXPECT_TRUE(rate->anony);
    ASSERT_TRUE(rate->user);
    EXPECT_EQ(rate->memo, std::optional<std::string>("m"));
    EXPECT_EQ(rate->content, "c");
    EXPECT_TRUE(rate->tags.isNull());  // the null marker
    EXPECT_TRUE(rate->extra.isNil());  // has an item class: unchanged
    Dictionary out = rate->toDictionary();
    // The null marker is not exported.
    EXPECT_FALSE(out.contains("tags"));
}

TEST(QDModel, ArraysKeepTheServersOrder) {
    // Order is kept and the non-dictionary "x" is skipped. A nil value or an empty array gives an
    // empty result.
    auto users = QDModel::modelArrayWithJSON<TestUser>(json(R"([{"nick":"3"},{"nick":"1"},"x",{"nick":"2"}])"));
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0]->nick + users[1]->nick + users[2]->nick, "312");
    EXPECT_TRUE(QDModel::modelArrayWithJSON<TestUser>(Value()).empty());
    EXPECT_TRUE(QDModel::modelArrayWithJSON<TestUser>(json("[]")).empty());
    // By class name, as a value list.
    Value byName = QDModel::modelArrayWithJSON(NSClassFromString("TestUser"), json(R"([{"nick":"n"}])"));
    ASSERT_EQ(byName.count(), 1u);
    EXPECT_EQ(byName[0].objectAs<TestUser>()->nick, "n");
    // NSObject is no QDModel subclass, so nothing is built.
    EXPECT_EQ(QDModel::modelWithJSON(NSClassFromString("NSObject"), json("{}")), nullptr);
}

TEST(QDModel, ExportNamesOnlyTheKeys) {
    auto plain = QDModel::modelWithJSON<TestPlain>(json(R"({"title":"t"})"));
    EXPECT_TRUE(plain->toDictionary().empty());  // keys is nil

    auto rate = QDModel::modelWithJSON<TestRate>(json(R"({"id":"r","user":{"nick":"u"},"words":["w"],"score":4})"));
    Dictionary out = rate->toDictionary();
    // Export follows the order of keys. Unset non-optional properties still appear, with content
    // as empty text and replies as an empty list, while an unset optional or Value is left out.
    EXPECT_EQ(out.allKeys(), (std::vector<std::string>{"rateId", "content", "score", "user", "replies"}));
    EXPECT_EQ(out.get("score"), Value(4));
    // Nested models are exported as model objects, not as dictionaries.
    EXPECT_TRUE(out.get("user").objectAs<TestUser>());  // nested items stay items
    EXPECT_FALSE(out.contains("memo") || out.contains("tags"));  // unset
}

TEST(QDModel, KeyedArchiveKeepsExactlyTheKeys) {
    // words and price are set but not in keys, so they come back empty and zero.
    auto rate = QDModel::modelWithJSON<TestRate>(json(R"({"id":"r-9","rate_content":"ok","score":5,"memo":"m",
        "user":{"nick":"tom","level":2},"replies":[{"nick":"a"},{"nick":"b"}],"tags":{"k":[1,2]},
        "words":["not archived"],"price":9.5})"));
    // Both archiving and unarchiving return a result that carries an error on failure, and the
    // test prints that error.
    auto data = NSKeyedArchiver::archivedDataWithRootObject(Value(rate));
    ASSERT_TRUE(data) << data.error()->description();
    auto back = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(back) << back.error()->description();
    auto copy = back->objectAs<TestRate>();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->rateId, "r-9");
    EXPECT_EQ(copy->content, "ok");
    EXPECT_EQ(copy->score, 5);
    EXPECT_EQ(copy->memo, std::optional<std::string>("m"));
    ASSERT_TRUE(copy->user);
    EXPECT_EQ(copy->user->nick, "tom");
    EXPECT_EQ(copy->user->level, 2);
    ASSERT_EQ(copy->replies.size(), 2u);
    EXPECT_EQ(copy->replies[1]->nick, "b");
    // The nested dictionary with its array survives the round trip unchanged.
    EXPECT_EQ(copy->tags, rate->tags);
    EXPECT_TRUE(copy->words.empty());  // not in keys
    EXPECT_EQ(copy->price, 0);
}

}  // namespace
