// One typed attribute of an entity: its name, storage type, default value and
// whether the store keeps an index on it.
#pragma once

#include <optional>
#include <string>

#include "Platform/Runtime/Value.h"

enum class NSAttributeType { Integer32, Integer64, Double, Boolean, String, Date, Binary };

class NSAttributeDescription {
public:
    NSAttributeDescription(std::string name, NSAttributeType type) : name_(std::move(name)), type_(type) {}

    const std::string& name() const { return name_; }
    NSAttributeType attributeType() const { return type_; }

    // The value a new object starts with (nil when none). Converted to the type
    // when the model is finalised.
    const Value& defaultValue() const { return default_; }
    NSAttributeDescription& setDefaultValue(Value v) {
        default_ = std::move(v);
        return *this;
    }
    bool isIndexed() const { return indexed_; }
    NSAttributeDescription& setIndexed(bool indexed) {
        indexed_ = indexed;
        return *this;
    }

    // The value converted to this attribute's type; nil and null give nil;
    // nullopt when the value does not fit (a text for a date, an array, ...).
    std::optional<Value> coerce(const Value& v) const { return coerceToType(type_, v); }
    static std::optional<Value> coerceToType(NSAttributeType type, const Value& v);

    // Position among the entity's attributes (the slot in an object's values).
    size_t slot() const { return slot_; }

private:
    friend class NSManagedObjectModel;
    std::string name_;
    NSAttributeType type_;
    Value default_;
    bool indexed_ = false;
    size_t slot_ = 0;
};

const char* attributeTypeName(NSAttributeType type);
