// Builder of predicate comparisons on a key path ("status", "session.sessionId",
// "messages" for a count, "members.name" for ANY). See NSPredicate.
#pragma once

#include <string>

#include "Platform/ObjectStore/NSPredicate.h"

class KeyPath {
public:
    explicit KeyPath(std::string path) : path_(std::move(path)) {}

    // ANY element of the to-many relationship on the path.
    KeyPath any() const { return KeyPath(path_, NSPredicate::Modifier::Any); }
    // The number of objects of the to-many relationship the path ends in ("@count").
    KeyPath count() const { return KeyPath(path_, NSPredicate::Modifier::Count); }

    NSPredicate operator==(const Value& v) const { return make(NSPredicateOperatorType::EqualTo, v); }
    NSPredicate operator!=(const Value& v) const { return make(NSPredicateOperatorType::NotEqualTo, v); }
    NSPredicate operator<(const Value& v) const { return make(NSPredicateOperatorType::LessThan, v); }
    NSPredicate operator<=(const Value& v) const { return make(NSPredicateOperatorType::LessThanOrEqualTo, v); }
    NSPredicate operator>(const Value& v) const { return make(NSPredicateOperatorType::GreaterThan, v); }
    NSPredicate operator>=(const Value& v) const { return make(NSPredicateOperatorType::GreaterThanOrEqualTo, v); }

    // Text comparisons; options are NSComparisonPredicateOptions. An empty text
    // matches nothing.
    NSPredicate equalTo(const Value& v, unsigned options = 0) const { return make(NSPredicateOperatorType::EqualTo, v, options); }
    NSPredicate contains(std::string text, unsigned options = 0) const {
        return make(NSPredicateOperatorType::Contains, Value(std::move(text)), options);
    }
    NSPredicate beginsWith(std::string text, unsigned options = 0) const {
        return make(NSPredicateOperatorType::BeginsWith, Value(std::move(text)), options);
    }
    NSPredicate endsWith(std::string text, unsigned options = 0) const {
        return make(NSPredicateOperatorType::EndsWith, Value(std::move(text)), options);
    }
    // The value is one of the list (nil elements never match).
    NSPredicate in(Array values, unsigned options = 0) const {
        return make(NSPredicateOperatorType::In, Value(std::move(values)), options);
    }

private:
    KeyPath(std::string path, NSPredicate::Modifier m) : path_(std::move(path)), modifier_(m) {}
    NSPredicate make(NSPredicateOperatorType op, const Value& v, unsigned options = 0) const {
        return NSPredicate::comparison(path_, modifier_, op, v, options);
    }
    std::string path_;
    NSPredicate::Modifier modifier_ = NSPredicate::Modifier::Direct;
};
