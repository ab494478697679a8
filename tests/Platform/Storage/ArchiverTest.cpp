/*
 * Round-trips plain values and NSCoding objects through NSKeyedArchiver and NSKeyedUnarchiver,
 * both in memory and through a file under a TemporaryHome. The test classes are registered with
 * QD_CLASS and QD_IMPLEMENT_CLASS so that archives can name them by class. encodeWithCoder writes
 * keyed fields, and initWithCoder reads them back; a false return fails the decode. sampleCache
 * builds a two-level object graph with mixed value kinds and '$'-prefixed keys, shared by the
 * round-trip, truncation and file tests. Hand-written plist archives check which malformed
 * structures the unarchiver rejects.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Storage/NSKeyedArchiver.h"
#include "Platform/Storage/NSKeyedUnarchiver.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/Runtime/NSObject.h"

namespace {

// A cache-like object: a capacity, keys in order, a map of values (which may be
// objects of its own kind) and a name.
class ArchivedCache : public NSObject, public NSCoding {
    QD_CLASS(ArchivedCache, NSObject)
public:
    // The outer sample never sets this, so the round trip expects the default 100 back.
    uint64_t cacheCapacity = 100;
    Value keys = Value::array();
    Value maps = Value::dictionary();
    std::string name;
    bool dataSaveToDisk = false;

    void encodeWithCoder(NSCoder& c) const override {
        // Capacity is written as an object wrapping an unsigned long long but read with
        // decodeIntegerForKey, so the coder must hand an integer back from that object.
        c.encodeObjectForKey(Value(static_cast<unsigned long long>(cacheCapacity)), "cacheCapacity");
        c.encodeObjectForKey(keys, "keys");
        c.encodeObjectForKey(maps, "maps");
        c.encodeObjectForKey(Value(name), "name");
        c.encodeBoolForKey(dataSaveToDisk, "dataSaveToDisk");
        // A user field keyed "$class" is written beside the coder's own entries. The round trip
        // expects it back unchanged, so '$' keys must not clash with the archive's class marker.
        c.encodeObjectForKey(Value("own dollar key"), "$class");
    }
    bool initWithCoder(NSCoder& c) override {
        cacheCapacity = uint64_t(c.decodeIntegerForKey("cacheCapacity"));
        keys = c.decodeObjectForKey("keys");
        maps = c.decodeObjectForKey("maps");
        name = c.decodeObjectForKey("name").stringValue();
        dataSaveToDisk = c.decodeBoolForKey("dataSaveToDisk");
        dollar = c.decodeObjectForKey("$class").stringValue();
        // Decoding fails unless keys and maps come back as an array and a dictionary, so a missing
        // or mistyped field rejects the whole object.
        return keys.isArray() && maps.isDictionary();
    }
    // Only initWithCoder fills this, from the "$class" entry that encodeWithCoder writes.
    std::string dollar;
};

// Registered but not archivable.
class NotCodable : public NSObject {
    QD_CLASS(NotCodable, NSObject)
};

// Refuses any state.
class Picky : public NSObject, public NSCoding {
    QD_CLASS(Picky, NSObject)
public:
    void encodeWithCoder(NSCoder& c) const override { c.encodeIntegerForKey(1, "v"); }
    // Returning false makes any archive naming Picky fail to decode, whatever it holds.
    bool initWithCoder(NSCoder&) override { return false; }
};

// Holds a value that may point back at itself.
class Node : public NSObject, public NSCoding {
    QD_CLASS(Node, NSObject)
public:
    // May hold the Node itself, which makes the shared_ptr own itself until next is reset.
    Value next;
    void encodeWithCoder(NSCoder& c) const override { c.encodeObjectForKey(next, "next"); }
    bool initWithCoder(NSCoder& c) override {
        next = c.decodeObjectForKey("next");
        return true;
    }
};

}  // namespace

// Each class is registered here, at namespace scope outside the anonymous namespace that declares
// it.
QD_IMPLEMENT_CLASS(ArchivedCache)
QD_IMPLEMENT_CLASS(NotCodable)
QD_IMPLEMENT_CLASS(Picky)
QD_IMPLEMENT_CLASS(Node)

namespace {

std::shared_ptr<ArchivedCache> sampleCache() {
    auto inner = std::make_shared<ArchivedCache>();
    inner->name = "inner";
    inner->cacheCapacity = 10;
    inner->keys = Value::array({"x"});
    inner->maps = Value::dictionary({{"x", Value(Bytes{1, 2, 3})}});

    auto outer = std::make_shared<ArchivedCache>();
    outer->name = "outer 中文";
    outer->dataSaveToDisk = true;
    outer->keys = Value::array({"a", "b", "c", "$weird"});
    // Entry "a" nests another ArchivedCache, "b" mixes int, double, bool, null and date, "c" is an
    // empty string, and "$weird" is a dictionary whose own "$class" key holds plain text rather
    // than a registered class.
    outer->maps = Value::dictionary({{"a", Value(inner)},
                                     {"b", Value::array({1, 2.5, true, Value::null(), Value(Date{1.0e9})})},
                                     {"c", ""},
                                     {"$weird", Value::dictionary({{"$class", "not a class"}})}});
    return outer;
}

TEST(KeyedArchive, NestedObjectRoundTrips) {
    auto data = NSKeyedArchiver::archivedDataWithRootObject(Value(sampleCache()));
    ASSERT_TRUE(data.ok()) << data.error()->description();
    auto back = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(back.ok()) << back.error()->description();
    auto cache = back->objectAs<ArchivedCache>();
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->name, "outer 中文");
    // Capacity was never set on the outer cache, so the default 100 survives.
    EXPECT_EQ(cache->cacheCapacity, 100u);
    EXPECT_TRUE(cache->dataSaveToDisk);
    EXPECT_EQ(cache->dollar, "own dollar key");
    EXPECT_EQ(cache->keys, Value::array({"a", "b", "c", "$weird"}));
    auto inner = cache->maps["a"].objectAs<ArchivedCache>();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->name, "inner");
    EXPECT_EQ(inner->cacheCapacity, 10u);
    EXPECT_EQ(*inner->maps["x"].dataPtr(), (Bytes{1, 2, 3}));
    Value b = cache->maps["b"];
    // Kinds are checked, not only values: 1 must stay Int and true must stay Bool.
    EXPECT_EQ(b[0].kind(), Value::Kind::Int);
    EXPECT_EQ(b[1].doubleValue(), 2.5);
    EXPECT_EQ(b[2].kind(), Value::Kind::Bool);
    EXPECT_TRUE(b[3].isNull());
    EXPECT_EQ(b[4].dateValue().timeIntervalSince1970, 1.0e9);
    // A plain dictionary with a "$class" key decodes as a dictionary and keeps that entry as text.
    EXPECT_EQ(cache->maps["$weird"]["$class"].stringValue(), "not a class");
    // allKeys must list the keys in insertion order, so the dictionary keeps its order through the
    // archive.
    EXPECT_EQ(cache->maps.dictionaryPtr()->allKeys(), (std::vector<std::string>{"a", "b", "c", "$weird"}));
}

TEST(KeyedArchive, PlainValuesAndNilRoundTrip) {
    for (const Value& v : {Value(), Value(42), Value("text"), Value::array({Value::null()}), Value::dictionary()}) {
        auto data = NSKeyedArchiver::archivedDataWithRootObject(v);
        ASSERT_TRUE(data.ok());
        auto back = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(*back, v) << v.description();
    }
}

TEST(KeyedArchive, DecimalNumbersKeepTheirExactValue) {
    // The inputs are a 30-digit integer beyond the 64-bit range, a negative fraction, zero and
    // NaN. Comparing stringValue checks that the decimal text survives exactly.
    for (const char* text : {"123456789012345678901234567890", "-0.05", "0", "NaN"}) {
        auto number = NSDecimalNumber::decimalNumberWithString(text);
        auto data = NSKeyedArchiver::archivedDataWithRootObject(Value::array({Value(number)}));
        ASSERT_TRUE(data.ok()) << text;
        auto back = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
        ASSERT_TRUE(back.ok()) << text;
        auto copy = (*back)[0].objectAs<NSDecimalNumber>();
        ASSERT_TRUE(copy) << text;
        EXPECT_EQ(copy->stringValue(), number->stringValue());
    }
}

TEST(KeyedArchive, TruncatedOrCorruptArchivesAreRejected) {
    auto data = NSKeyedArchiver::archivedDataWithRootObject(Value(sampleCache()));
    ASSERT_TRUE(data.ok());
    // Cuts at 0, 10, half and 10 bytes short of the end; each must fail with kDecodeError rather
    // than yield a partial object.
    for (size_t cut : {size_t(0), size_t(10), data->size() / 2, data->size() - 10}) {
        Bytes truncated(data->begin(), data->begin() + long(cut));
        auto r = NSKeyedUnarchiver::unarchiveObjectWithData(truncated);
        ASSERT_FALSE(r.ok()) << cut;
        EXPECT_EQ(r.error()->code(), NSKeyedUnarchiver::kDecodeError);
    }
    auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    // The prefix carries the archiver marker, version 1 and a $top dictionary whose root entry
    // each case supplies; footer closes both dictionaries and the plist.
    const std::string header = "<plist><dict><key>$archiver</key><string>QDKeyedArchiver</string>"
                               "<key>$version</key><integer>1</integer><key>$top</key><dict><key>root</key>";
    const std::string footer = "</dict></dict></plist>";
    // Each entry breaks one rule. They are a non-archive, an unknown class, a class without
    // NSCoding, a bare NSObject and an object refusing its state. Then come a numeric class name,
    // an NSDictionary with one key and no objects, and a '$' key with no class. Last are an
    // NSDecimalNumber without, or with an integer, NS.decimal.
    const std::string bad[] = {
        "<plist><array/></plist>",                                                // not an archive
        header + "<dict><key>$class</key><string>NoSuchClass</string></dict>" + footer,
        header + "<dict><key>$class</key><string>NotCodable</string></dict>" + footer,  // registered, not codable
        header + "<dict><key>$class</key><string>NSObject</string></dict>" + footer,
        header + "<dict><key>$class</key><string>Picky</string></dict>" + footer,  // refuses its state
        header + "<dict><key>$class</key><integer>3</integer></dict>" + footer,
        header + "<dict><key>$class</key><string>NSDictionary</string><key>NS.keys</key><array><string>a</string>"
                 "</array><key>NS.objects</key><array/></dict>" + footer,
        header + "<dict><key>$other</key><string>x</string></dict>" + footer,
        header + "<dict><key>$class</key><string>NSDecimalNumber</string></dict>" + footer,
        header + "<dict><key>$class</key><string>NSDecimalNumber</string><key>NS.decimal</key><integer>5</integer></dict>" + footer,
    };
    for (const std::string& s : bad) {
        auto r = NSKeyedUnarchiver::unarchiveObjectWithData(text(s));
        EXPECT_FALSE(r.ok()) << s;
    }
}

TEST(KeyedArchive, ObjectsThatCannotBeArchivedAreErrors) {
    // An array holding a NotCodable object fails as a whole with kEncodeError instead of dropping
    // that element.
    auto r = NSKeyedArchiver::archivedDataWithRootObject(Value::array({Value(std::make_shared<NotCodable>())}));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error()->code(), NSKeyedArchiver::kEncodeError);

    // A cycle is reported, not followed for ever.
    auto node = std::make_shared<Node>();
    // next now holds node itself, forming the cycle the archiver must report.
    node->next = Value(node);
    auto cyclic = NSKeyedArchiver::archivedDataWithRootObject(Value(node));
    EXPECT_FALSE(cyclic.ok());
    node->next = Value();  // break the cycle so the test does not leak
}

TEST(KeyedArchive, FileRoundTrip) {
    TemporaryHome home;
    // The archive goes to a path inside the temporary home, so it is removed with it.
    std::string path = home.path() + "/Library/Caches/cache";
    ASSERT_TRUE(NSKeyedArchiver::archiveRootObjectToFile(Value(sampleCache()), path).ok());
    auto back = NSKeyedUnarchiver::unarchiveObjectWithFile(path);
    ASSERT_TRUE(back.ok());
    EXPECT_TRUE(back->objectAs<ArchivedCache>());
    // A missing file is an error, not a null value.
    EXPECT_FALSE(NSKeyedUnarchiver::unarchiveObjectWithFile(home.path() + "/missing").ok());
}

}  // namespace
