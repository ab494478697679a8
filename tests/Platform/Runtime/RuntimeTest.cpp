/*
 * Exercises the reflection runtime on small NSObject subclasses registered with properties and
 * selectors. Classes are looked up and made by name, optionally limited to a base class.
 * setValueForKey converts JSON-like Values to each property's type and leaves the field alone when
 * a value does not fit. Selectors registered by text are called through performSelector, with
 * arguments converted the same way. Other tests cover Value conversions, descriptions and shared
 * containers, self-retain and retainCount, and a WeakRef taken inside a constructor.
 */
#include <gtest/gtest.h>

#include "Platform/Runtime/JSON.h"
#include "Platform/Runtime/NSObject.h"

namespace {

class RTBase : public NSObject {
    QD_CLASS(RTBase, NSObject)
public:
    int count = 0;
    std::optional<std::string> title;
    // A Value-typed property stores whatever it is given, even the null marker that the other
    // properties ignore.
    Value any;
};

class RTItem : public RTBase {
    QD_CLASS(RTItem, RTBase)
public:
    int64_t num_iid = 0;
    uint32_t quantity = 0;
    float price = 0;
    double weight = 0;
    bool flag = false;
    std::string name;
    std::shared_ptr<RTBase> child;
    std::vector<std::shared_ptr<RTBase>> children;

    // These record the arguments of the last call so tests can see what performSelector passed in.
    int lastType = -1;
    bool lastAnimated = false;
    void gotoModulePageWithTypeAnimated(int type, bool animated) {
        lastType = type;
        lastAnimated = animated;
    }
    std::string describeNumber(double d) const { return text::formatDouble(d); }
    // Left out of the registration below, so it cannot be reached by name.
    void hidden() {}
};

// A tree node and two classes that refer to each other: their tables must build.
class RTNode : public NSObject {
    QD_CLASS(RTNode, NSObject)
public:
    std::string name;
    std::shared_ptr<RTNode> parent;
    std::vector<std::shared_ptr<RTNode>> children;
};

// Declared ahead so RTPeerA can hold an RTPeerB; the test checks that both property tables still
// name the right class.
class RTPeerB;
class RTPeerA : public NSObject {
    QD_CLASS(RTPeerA, NSObject)
public:
    std::shared_ptr<RTPeerB> peer;
};
class RTPeerB : public NSObject {
    QD_CLASS(RTPeerB, NSObject)
public:
    std::shared_ptr<RTPeerA> peer;
};

class RTAbstract : public NSObject {
    QD_CLASS(RTAbstract, NSObject)
public:
    // Being pure virtual makes this a class that NSObjectCreateByName refuses to make.
    virtual void f() = 0;
};

}  // namespace

QD_PROPERTIES(RTBase, count, title, any)
QD_REGISTER_CLASS(RTItem, b) {
    b.property("num_iid", &RTItem::num_iid);
    b.property("quantity", &RTItem::quantity);
    b.property("price", &RTItem::price);
    b.property("weight", &RTItem::weight);
    b.property("flag", &RTItem::flag);
    b.property("name", &RTItem::name);
    b.property("child", &RTItem::child);
    b.property("children", &RTItem::children);
    // The two argument slots map in order to type and animated.
    b.selector("gotoModulePageWithType:animated:", &RTItem::gotoModulePageWithTypeAnimated);
    b.selector("describeNumber:", &RTItem::describeNumber);
}
QD_IMPLEMENT_CLASS(RTAbstract)
QD_PROPERTIES(RTNode, name, parent, children)
QD_PROPERTIES(RTPeerA, peer)
QD_PROPERTIES(RTPeerB, peer)

TEST(Registry, ClassesHoldingTheirOwnClassOrEachOther) {
    auto root = std::make_shared<RTNode>();
    auto leaf = NSObjectCreateByName("RTNode");
    ASSERT_TRUE(leaf);
    root->setValueForKey(Value::array({Value(leaf)}), "children");
    leaf->setValueForKey(Value(root), "parent");
    EXPECT_EQ(root->children.size(), 1u);
    EXPECT_EQ(RTNode::staticClass()->property("children")->objectClass(), RTNode::staticClass());
    EXPECT_EQ(RTPeerA::staticClass()->property("peer")->objectClass(), RTPeerB::staticClass());
    EXPECT_EQ(RTPeerB::staticClass()->property("peer")->objectClass(), RTPeerA::staticClass());
    // root->children holds leaf and leaf->parent holds root; clearing this link lets both be freed
    // when the test ends.
    std::static_pointer_cast<RTNode>(leaf)->parent.reset();  // no cycle left behind
}

TEST(Registry, LookupAndKindTests) {
    Class item = NSClassFromString("RTItem");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item, RTItem::staticClass());
    EXPECT_EQ(NSClassFromString("NoSuchClass"), nullptr);
    EXPECT_EQ(NSClassFromString("NSObject"), NSObject::staticClass());

    auto obj = NSObjectCreateByName("RTItem");
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->className(), "RTItem");
    struct Row {
        Class cls;
        // kind is the expected isKindOfClass result, true for the class and each ancestor; member
        // is true only for the exact class.
        bool kind, member;
    } rows[] = {
        {RTItem::staticClass(), true, true},
        {RTBase::staticClass(), true, false},
        {NSObject::staticClass(), true, false},
        {RTAbstract::staticClass(), false, false},
    };
    for (auto& r : rows) {
        EXPECT_EQ(obj->isKindOfClass(r.cls), r.kind) << r.cls->name;
        EXPECT_EQ(obj->isMemberOfClass(r.cls), r.member) << r.cls->name;
    }
    // Abstract classes are known by name but cannot be made; a base filter refuses other kinds.
    EXPECT_NE(NSClassFromString("RTAbstract"), nullptr);
    EXPECT_EQ(NSObjectCreateByName("RTAbstract"), nullptr);
    // The second argument is a base filter: RTBase is not a kind of RTItem, so nothing is made,
    // while RTItem passes an RTBase filter.
    EXPECT_EQ(NSObjectCreateByName("RTBase", RTItem::staticClass()), nullptr);
    EXPECT_TRUE(NSObjectCreateByName("RTItem", RTBase::staticClass()));
}

TEST(Properties, SettingFromJSONValuesConverts) {
    // Each value is of a different kind from its property: text for numbers and for the bool, a
    // number for the string, plus a key with no property.
    auto json = JSON::parse(R"({"count":"12a","num_iid":123456789012,"quantity":"7","price":"3.5",
        "weight":2,"flag":"YES","name":42,"title":"t","unknown":1})");
    ASSERT_TRUE(json.ok());
    auto item = std::make_shared<RTItem>();
    item->setValuesForKeysWithDictionary(*json->dictionaryPtr());
    EXPECT_EQ(item->count, 12);  // inherited property, leading number of the text
    EXPECT_EQ(item->num_iid, 123456789012);
    EXPECT_EQ(item->quantity, 7u);
    EXPECT_FLOAT_EQ(item->price, 3.5f);
    EXPECT_DOUBLE_EQ(item->weight, 2);
    EXPECT_TRUE(item->flag);
    EXPECT_EQ(item->name, "42");  // a number becomes its decimal text
    EXPECT_EQ(item->title, "t");
    // The unknown key is dropped, so reading it gives nil.
    EXPECT_TRUE(item->valueForKey("unknown").isNil());

    struct Row {
        const char* key;
        Value value;
        const char* expectCount;
    } rows[] = {
        {"count", Value("abc"), "0"},
        {"count", Value::null(), "5"},           // null keeps the old value
        {"count", Value::array({1}), "5"},       // a value that does not fit leaves it unchanged
        {"count", Value(true), "1"},
        {"count", Value(9.9), "9"},
        {"count", Value("  -17xyz"), "-17"},
    };
    for (auto& r : rows) {
        // Reset before each row so that a row leaving the field unchanged shows as 5.
        item->count = 5;
        item->setValueForKey(r.value, r.key);
        EXPECT_EQ(item->valueForKey("count").description(), r.expectCount) << r.value.description();
    }
}

TEST(Properties, ObjectsNullsAndUnknownKeys) {
    auto item = std::make_shared<RTItem>();
    item->title = "keep";
    // Null leaves an optional property as it was; only nil, the default Value, clears it.
    item->setValueForKey(Value::null(), "title");
    EXPECT_EQ(item->title, "keep");
    item->setValueForKey(Value(), "title");  // nil clears an object property
    EXPECT_FALSE(item->title.has_value());
    item->setValueForKey(Value::null(), "any");  // a property of any kind keeps the null marker
    EXPECT_TRUE(item->any.isNull());

    auto child = std::make_shared<RTBase>();
    item->setValueForKey(Value(child), "child");
    EXPECT_EQ(item->child, child);
    item->setValueForKey(Value("not an object"), "child");
    EXPECT_EQ(item->child, child);
    // Only elements of RTBase kind are kept: the number and the plain NSObject are dropped,
    // leaving one child.
    item->setValueForKey(Value::array({Value(child), Value(3), Value(std::make_shared<NSObject>())}), "children");
    ASSERT_EQ(item->children.size(), 1u);
    EXPECT_EQ(item->valueForKey("children").count(), 1u);

    item->setValueForKey(Value(1), "noSuchKey");  // ignored without complaint
    EXPECT_EQ(RTItem::staticClass()->property("count")->type, PropertyType::Integer);
    EXPECT_EQ(RTBase::staticClass()->property("num_iid"), nullptr);  // tables do not leak upwards
}

TEST(Selectors, InvokedByTextWithCoercedArguments) {
    auto item = std::make_shared<RTItem>();
    struct Row {
        const char* json;
        int type;
        bool animated;
    } rows[] = {{"[8, 0]", 8, false}, {R"(["3", "1"])", 3, true}, {"[5]", 5, false}, {"[]", 0, false}};
    for (auto& r : rows) {
        auto args = JSON::parse(r.json);
        ASSERT_TRUE(args.ok());
        bool ok = false;
        // ok reports whether the selector was found and called.
        item->performSelector("gotoModulePageWithType:animated:", *args->arrayPtr(), &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(item->lastType, r.type) << r.json;
        EXPECT_EQ(item->lastAnimated, r.animated) << r.json;
    }
    EXPECT_TRUE(item->respondsToSelector("gotoModulePageWithType:animated:"));
    EXPECT_FALSE(item->respondsToSelector("hidden"));  // not declared, so not reachable
    bool ok = true;
    EXPECT_TRUE(item->performSelector("hidden", {}, &ok).isNil());
    EXPECT_FALSE(ok);
    // The text "2.5" is converted to the double parameter and formatted back.
    EXPECT_EQ(item->performSelectorWithObject("describeNumber:", Value("2.5")).stringValue(), "2.5");
}

TEST(Ownership, RetainCountAndSelfRetain) {
    struct Runner : NSObject {
        void start() { retainSelf(); }
        std::shared_ptr<NSObject> finish() { return releaseSelf(); }
    };
    std::weak_ptr<Runner> weak;
    {
        auto r = std::make_shared<Runner>();
        weak = r;
        EXPECT_EQ(r->retainCount(), 1);
        // retainSelf adds a strong reference to itself, so two owners are counted while running.
        r->start();
        EXPECT_EQ(r->retainCount(), 2);
    }
    ASSERT_FALSE(weak.expired());  // keeps itself alive while running
    { auto last = weak.lock()->finish(); }
    EXPECT_TRUE(weak.expired());
    NSObject unowned;
    // An object not held by a shared_ptr counts no owners.
    EXPECT_EQ(unowned.retainCount(), 0);
}

TEST(Values, BoolValueAndDescription) {
    struct Row {
        Value v;
        bool b;
        const char* description;
    } rows[] = {
        {Value("YES"), true, "YES"},  {Value("  +0012"), true, "  +0012"}, {Value("no"), false, "no"},
        {Value("0"), false, "0"},     {Value("T"), true, "T"},             {Value("-0009"), true, "-0009"},
        {Value(""), false, ""},       {Value(3), true, "3"},               {Value(3.5), true, "3.5"},
        {Value(true), true, "1"},     {Value(false), false, "0"},          {Value(0.0), false, "0"},
        {Value(), false, "(null)"},   {Value::null(), false, "<null>"},    {Value(uint64_t(18446744073709551615ull)), true, "18446744073709551615"},
    };
    for (auto& r : rows) {
        EXPECT_EQ(r.v.boolValue(), r.b) << r.description;
        EXPECT_EQ(r.v.description(), r.description);
    }
    // 2147483648 is one past INT32_MAX, so intValue clamps; longLongValue clamps too-large text to
    // INT64_MAX the same way.
    EXPECT_EQ(Value("2147483648").intValue(), 2147483647);
    EXPECT_EQ(Value("99999999999999999999").longLongValue(), INT64_MAX);
    // Leading spaces are skipped and the number, exponent included, is read up to the first stray
    // character: 1.5e2 is 150.
    EXPECT_EQ(Value(" 1.5e2x").doubleValue(), 150);
    EXPECT_FLOAT_EQ(Value("0.1").floatValue(), 0.1f);
    EXPECT_EQ(Value("abc").floatValue(), 0);
}

TEST(Values, ContainersShareAndCompare) {
    Value a = Value::array({1, "x"});
    // Copying a Value shares its array, so adding through alias grows a; copy() makes a separate
    // one.
    Value alias = a;
    alias.addObject(Value(2.0));
    EXPECT_EQ(a.count(), 3u);  // shared, like a mutable array
    Value c = a.copy();
    c.addObject(Value());
    EXPECT_EQ(a.count(), 3u);
    EXPECT_EQ(a, Value::array({1.0, "x", 2}));  // numbers compare by value
    // -1 and UINT64_MAX differ although they share a bit pattern.
    EXPECT_NE(Value(-1), Value(uint64_t(18446744073709551615ull)));

    Value d = Value::dictionary();
    // Key k(19-i) gets value i, so entries start with k19 and k1 holds 18; overwriting k10 keeps
    // its place, and removing k0 leaves 19.
    for (int i = 0; i < 20; ++i) d.setObjectForKey(Value(i), "k" + std::to_string(19 - i));
    d.setObjectForKey(Value("again"), "k10");
    d.removeObjectForKey("k0");
    ASSERT_EQ(d.count(), 19u);
    EXPECT_EQ(d.dictionaryPtr()->entries().front().first, "k19");
    EXPECT_EQ(d["k10"].stringValue(), "again");
    EXPECT_EQ(d["k1"].intValue(), 18);
    EXPECT_TRUE(d["k0"].isNil());
    // Descriptions nest with four-space indents, quote a key containing a space, leave the plain
    // string c unquoted and end dictionary entries with a semicolon.
    EXPECT_EQ(Value::array({1, Value::dictionary({{"a b", "c"}})}).description(),
              "(\n    1,\n    {\n        \"a b\" = c;\n    }\n)");
}

namespace {
struct WRChild;
struct WRParent : NSObject {
    std::shared_ptr<WRChild> child;
    WRParent();
};
struct WRChild : NSObject {
    WeakRef<WRParent> parent;
};
// The WeakRef is taken from this inside the constructor, before any shared_ptr owns the object;
// the test checks it still locks afterwards and expires with the parent.
WRParent::WRParent() : child(std::make_shared<WRChild>()) { child->parent = WeakRef<WRParent>(this); }
}  // namespace

TEST(Ownership, WeakRefExpiresWithItsObjectEvenWhenTakenInAConstructor) {
    std::shared_ptr<WRChild> child;
    {
        auto parent = std::make_shared<WRParent>();
        child = parent->child;
        EXPECT_EQ(child->parent.get(), parent.get());
        EXPECT_EQ(child->parent.lock(), parent);
    }
    EXPECT_EQ(child->parent.get(), nullptr);
    EXPECT_EQ(child->parent.lock(), nullptr);
    NSObject unowned;
    WeakRef<NSObject> ref(&unowned);
    EXPECT_EQ(ref.get(), &unowned);
    // get still returns the pointer, but lock gives null because no shared_ptr owns the object.
    EXPECT_EQ(ref.lock(), nullptr);  // not owned by a shared_ptr
}
