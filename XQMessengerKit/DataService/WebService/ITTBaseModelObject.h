// A model filled from a dictionary: a subclass registers its properties
// (QD_PROPERTIES or QD_REGISTER_CLASS) and maps each property name to the
// dictionary key it is read from in attributeMapDictionary(). It archives
// itself with the keyed archiver under the property names.
//
//   class ShopInfo : public ITTBaseModelObject {
//       QD_CLASS(ShopInfo, ITTBaseModelObject)
//   public:
//       std::string shopName;
//       Dictionary attributeMapDictionary() const override { return {{"shopName", Value("shop_name")}}; }
//   };
//   QD_PROPERTIES(ShopInfo, shopName)
//   auto shop = ITTBaseModelObject::initWithDataDic<ShopInfo>(json);
//
// Values are set by property name with the runtime's conversions (a value that
// does not fit leaves the property as it is). They are set on the calling
// thread, before the object is handed out.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Storage/NSCoder.h"

class ITTBaseModelObject : public NSObject, public NSCoding {
    QD_CLASS(ITTBaseModelObject, NSObject)
public:
    ITTBaseModelObject() = default;

    // A new model of class T filled from the dictionary.
    template <class T = ITTBaseModelObject>
    static std::shared_ptr<T> initWithDataDic(const Value& dataDic) {
        auto model = std::make_shared<T>();
        model->setAttributes(dataDic);
        return model;
    }

    // Property name -> dictionary key, in the order the properties are set and
    // described [none].
    virtual Dictionary attributeMapDictionary() const { return {}; }
    // "set" + the name with its first letter in upper case + ":".
    static std::string getSetterSelWithAttibuteName(std::string_view attributeName);
    // For each mapped property the object has: the dictionary's value under the mapped
    // key (a missing key sets nil). Nothing for a value that is no dictionary.
    void setAttributes(const Value& dataDic);
    // Added to the description when not empty [none].
    virtual std::optional<std::string> customDescription() const { return std::nullopt; }
    // "Class:{ [name=value]  [other=nil] }", or "Class:{...,custom}".
    std::string description() const override;

    // The mapped properties that have a value, under their names.
    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(NSCoder& coder) override;
    // The keyed archive of this object.
    Result<Bytes> getArchivedData();

private:
    // The mapped names that are registered properties of this class.
    template <class F>
    void forEachMappedProperty(F&& visit) const;
};
