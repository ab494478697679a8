/*
 * Fills, describes and archives a model by walking its attributeMapDictionary and keeping only the
 * names the runtime class registers as properties. setAttributes reads each mapped dictionary key
 * into its property. description, encodeWithCoder and initWithCoder walk the same names, so
 * archive keys are property names, not dictionary keys.
 */
#include "XQMessengerKit/DataService/WebService/ITTBaseModelObject.h"

#include "Platform/Storage/NSKeyedArchiver.h"

QD_IMPLEMENT_CLASS(ITTBaseModelObject)

template <class F>
void ITTBaseModelObject::forEachMappedProperty(F&& visit) const {
    for (const auto& [name, key] : attributeMapDictionary()) {
        // A mapped name with no registered property is skipped silently, so a missing
        // QD_PROPERTIES entry leaves that field unfilled.
        if (!getClass()->property(name)) continue;
        visit(name, key);
    }
}

std::string ITTBaseModelObject::getSetterSelWithAttibuteName(std::string_view attributeName) {
    std::string name(attributeName);
    // Only an ASCII lower-case first letter is raised: "shopName" gives "setShopName:", "URL"
    // stays "setURL:", and "" gives "set:".
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = char(name[0] - 'a' + 'A');
    return "set" + name + ":";
}

void ITTBaseModelObject::setAttributes(const Value& dataDic) {
    if (!dataDic.isDictionary()) return;
    forEachMappedProperty([&](const std::string& name, const Value& key) {
        // With {"shopName": "shop_name"} and {"shop_name": "A"}, shopName is set to "A"; a mapped
        // key that is not text sets nil.
        setValueForKey(key.isString() ? dataDic[key.stringValue()] : Value(), name);
    });
}

std::string ITTBaseModelObject::description() const {
    std::string fields;
    forEachMappedProperty([&](const std::string& name, const Value&) {
        Value value = valueForKey(name);
        fields += " [" + name + "=" + (value.isNil() ? std::string("nil") : value.description()) + "] ";
    });
    auto custom = customDescription();
    if (custom && !custom->empty()) return className() + ":{" + fields + "," + *custom + "}";
    return className() + ":{" + fields + "}";
}

void ITTBaseModelObject::encodeWithCoder(NSCoder& coder) const {
    forEachMappedProperty([&](const std::string& name, const Value&) {
        Value value = valueForKey(name);
        // Nil values are not written, so the archive holds only the properties that had a value.
        if (!value.isNil()) coder.encodeObjectForKey(value, name);
    });
}

bool ITTBaseModelObject::initWithCoder(NSCoder& coder) {
    forEachMappedProperty([&](const std::string& name, const Value&) { setValueForKey(coder.decodeObjectForKey(name), name); });
    return true;
}

Result<Bytes> ITTBaseModelObject::getArchivedData() { return NSKeyedArchiver::archivedDataWithRootObject(Value(self())); }
