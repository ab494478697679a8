// Arbitrary bytes into the JSON reader and, when they parse, into property setting
// and selector calls by name. Also checks that writing is stable: what the writer
// gives reads back and writes out the same.
#include <cstdlib>

#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/Runtime/JSON.h"

namespace {

// Every field is registered below under its own name as a property, so keys in parsed dictionaries
// that match reach typed setters. The two methods can be reached only through the selector names
// registered for them.
class FuzzItem : public NSObject {
    QD_CLASS(FuzzItem, NSObject)
public:
    int count = 0;
    int64_t num = 0;
    uint32_t quantity = 0;
    float price = 0;
    double weight = 0;
    bool flag = false;
    std::string name;
    std::optional<std::string> title;
    Value any;
    std::shared_ptr<FuzzItem> child;
    std::vector<std::shared_ptr<FuzzItem>> children;
    std::vector<std::string> tags;
    std::shared_ptr<NSDecimalNumber> num_iid;

    // Folds both arguments into count, so a dispatch that succeeds leaves a visible effect. For
    // example, type 3 with animated true sets count to 4.
    void gotoModulePageWithTypeAnimated(int type, bool animated) { count = type + (animated ? 1 : 0); }
    std::string describe(const Value& v) const { return v.description(); }
};

// Recursion stops below depth 4, so at most five levels (depths 0 to 4) are visited and deeply
// nested input cannot recurse without bound.
void fill(FuzzItem& item, const Value& v, int depth) {
    if (depth > 4) return;
    if (auto& d = v.dictionaryPtr()) {
        // All keys are set in one call first, then each key is visited on its own. A nested
        // dictionary or array becomes a fresh item, filled one level deeper and stored under
        // "child", so each such value replaces the previous child.
        item.setValuesForKeysWithDictionary(*d);
        for (auto& [key, value] : *d) {
            if (value.isDictionary() || value.isArray()) {
                auto nested = std::make_shared<FuzzItem>();
                fill(*nested, value, depth + 1);
                item.setValueForKey(Value(nested), "child");
            }
            (void)item.valueForKey(key);
        }
    } else if (auto& a = v.arrayPtr()) {
        // The whole array is the argument list for both registered selectors, whatever its length
        // or element kinds. When the first element is a string, it is also tried as a selector
        // name, so unregistered names reach the lookup too.
        item.performSelector("gotoModulePageWithType:animated:", *a);
        item.performSelector("describe:", *a);
        if (!a->empty() && (*a)[0].isString()) item.performSelector((*a)[0].stringValue(), *a);
        for (auto& e : *a) fill(item, e, depth + 1);
    }
}

}  // namespace

QD_REGISTER_CLASS(FuzzItem, b) {
    b.property("count", &FuzzItem::count);
    b.property("num", &FuzzItem::num);
    b.property("quantity", &FuzzItem::quantity);
    b.property("price", &FuzzItem::price);
    b.property("weight", &FuzzItem::weight);
    b.property("flag", &FuzzItem::flag);
    b.property("name", &FuzzItem::name);
    b.property("title", &FuzzItem::title);
    b.property("any", &FuzzItem::any);
    b.property("child", &FuzzItem::child);
    b.property("children", &FuzzItem::children);
    b.property("tags", &FuzzItem::tags);
    b.property("num_iid", &FuzzItem::num_iid);
    b.selector("gotoModulePageWithType:animated:", &FuzzItem::gotoModulePageWithTypeAnimated);
    b.selector("describe:", &FuzzItem::describe);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = JSON::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed.ok()) return 0;
    // The writer must reach a fixed point: its output has to parse and then write back byte for
    // byte the same. Otherwise abort reports a finding to the fuzzer.
    const std::string written = JSON::write(*parsed);
    auto again = JSON::parse(written);
    if (!again.ok() || JSON::write(*again) != written) std::abort();
    (void)JSON::write(*parsed, true);
    (void)parsed->description();

    auto item = std::make_shared<FuzzItem>();
    fill(*item, *parsed, 0);
    // Reads every registered property back in registration order and describes it, so whatever the
    // setters stored is also formatted.
    for (const std::string& key : FuzzItem::staticClass()->propertyOrder) (void)item->valueForKey(key).description();
    return 0;
}
