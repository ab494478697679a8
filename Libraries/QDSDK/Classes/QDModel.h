// The base of every data item: an item is built from one decoded JSON dictionary
// by setting the properties named after its keys.
//
// A data item declares its properties as members and registers them by name:
//
//   class QDRate : public QDModel {
//       QD_CLASS(QDRate, QDModel)
//   public:
//       std::string rateId, content;           // texts ("" when absent)
//       std::optional<std::string> nick;       // a text that may be absent (nil)
//       int32_t result = 0;                    // numbers and booleans read texts by their leading number
//       std::shared_ptr<QDUser> user;          // a nested item, built as a QDUser
//       std::vector<std::shared_ptr<QDItem>> items;   // a list of items, built as QDItems
//       Value extra;                           // anything, kept as it came (dictionaries stay dictionaries)
//       const KeyMap* keyMapDictionary() const override { static const KeyMap m{{"id", "rateId"}}; return &m; }
//       const std::vector<std::string>* keys() const override {
//           static const std::vector<std::string> k{"rateId", "content", "user"}; return &k; }
//   };
//   // QDRate.cpp: QD_PROPERTIES(QDRate, rateId, content, nick, result, user, items, extra)
//
//   auto rate = QDModel::modelWithJSON<QDRate>(json);
//   auto rates = QDModel::modelArrayWithJSON<QDRate>(json["rates"]);
//
// Filling (setFromDictionary), for each key in the dictionary's order:
// - the property is keyMapDictionary()'s name for the key, else the key itself; keys
//   without a property are ignored;
// - the item class of the property is classForKey(property) (asked with the name after
//   renaming), else the property's declared item type (a QDModel subclass), else none;
// - an array becomes a list of items of that class (elements that are not dictionaries
//   are skipped); without a class it is set as it is;
// - a dictionary for a property that holds a list (an item or text list, or a Value
//   holding an array) is a wrapper: the array under its first key becomes the list when
//   there is an item class; otherwise the property is left alone. For any other property
//   it becomes an item of the class, or stays a dictionary without one;
// - the JSON null leaves lists, items, texts, numbers and booleans unchanged; a Value
//   property stores it (the null marker);
// - texts and numbers are set with the runtime's conversions.
//
// keys() names the properties that are archived (keyed archive, nested items as objects
// of their own) and exported by toDictionary(), which leaves out unset values (nil and
// the null marker; a std::string is always set, use std::optional<std::string> where
// "absent" matters). Make items with model / modelWithJSON (a plain constructor does
// not run setup()); an item class must be registered (QD_PROPERTIES) to be filled,
// archived, or named by classForKey.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Storage/NSCoder.h"

class QDModel : public NSObject, public NSCoding {
    QD_CLASS(QDModel, NSObject)
public:
    using KeyMap = std::unordered_map<std::string, std::string>;

    QDModel() = default;

    // An empty item of class T (setup() run).
    template <class T = QDModel>
    static std::shared_ptr<T> model() {
        return modelWithJSON<T>(Value());
    }
    // A new item of class T made with initWithDictionary (nil and non-dictionaries give an
    // empty item).
    template <class T = QDModel>
    static std::shared_ptr<T> modelWithJSON(const Value& json) {
        auto item = std::make_shared<T>();
        item->initWithDictionary(json);
        return item;
    }
    // One item per dictionary of the array, in order; a nil or empty array gives none.
    template <class T = QDModel>
    static std::vector<std::shared_ptr<T>> modelArrayWithJSON(const Value& json) {
        std::vector<std::shared_ptr<T>> out;
        if (auto& a = json.arrayPtr()) {
            out.reserve(a->size());
            for (auto& element : *a)
                if (element.isDictionary()) out.push_back(modelWithJSON<T>(element));
        }
        return out;
    }
    // The same for a class known at run time (a QDModel subclass registered by name);
    // nullptr / an empty array for any other class.
    static std::shared_ptr<QDModel> modelWithJSON(Class cls, const Value& json);
    static Value modelArrayWithJSON(Class cls, const Value& json);

    // setup(), then setFromDictionary. Items with filling of their own override these.
    virtual void initWithDictionary(const Value& dictionary);
    // Applies a dictionary (see above); may be called again to overlay more values.
    virtual void setFromDictionary(const Value& dictionary);
    // The properties named by keys() that are set and not the null marker; nested items
    // stay items.
    Dictionary toDictionary() const;

    // ---- hooks
    // Defaults before a dictionary is applied.
    virtual void setup() {}
    // JSON key -> property name; nullptr: every key is its own property name.
    virtual const KeyMap* keyMapDictionary() const { return nullptr; }
    // The item class of the nested dictionary or array under a property; nullptr: the
    // property's declared item type, if any.
    virtual Class classForKey(std::string_view propertyName) const { return nullptr; }
    // The properties archived and exported; nullptr: none.
    virtual const std::vector<std::string>* keys() const { return nullptr; }

    // Keyed archiving of the keys() properties.
    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(NSCoder& coder) override;

private:
    Class itemClassFor(std::string_view propertyName, const PropertyInfo* property) const;
};
