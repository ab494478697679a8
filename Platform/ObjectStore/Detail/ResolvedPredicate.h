// A predicate checked against the model: key paths resolved to attributes and
// relationships, constants converted to the attribute types, texts folded.
// The same resolved form gives the SQL condition and evaluates objects in
// memory (for objects with unsaved changes), with the same results: a
// comparison with nil on one side is false, except == nil and != nil.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ObjectStore/Detail/SQLQueryBuilder.h"
#include "Platform/ObjectStore/NSEntityDescription.h"
#include "Platform/ObjectStore/NSPredicate.h"
#include "Platform/Runtime/NSError.h"

class NSManagedObject;

// A key path: to-one hops, then an attribute or a to-one compared by its key.
struct ResolvedPath {
    std::vector<const NSRelationshipDescription*> hops;
    const NSAttributeDescription* attribute = nullptr;
    const NSRelationshipDescription* toOneKey = nullptr;

    static Result<ResolvedPath> resolve(const NSEntityDescription& entity, std::string_view path);
    // The value at the path for an object (nil when a hop is nil).
    Value valueFor(const NSManagedObject& object) const;
    // The SQL expression of the path, joining from the scope's alias.
    std::string sql(SQLQueryBuilder& q, SQLQueryBuilder::Scope& scope, const std::string& alias) const;
};

class ResolvedPredicate {
public:
    ResolvedPredicate() = default;
    static Result<ResolvedPredicate> resolve(const NSEntityDescription& entity, const NSPredicate& predicate);

    bool isNone() const { return root_ == nullptr; }
    // The SQL condition for the root scope; empty when every object matches.
    std::string sql(SQLQueryBuilder& q) const;
    bool evaluate(const NSManagedObject& object) const;

    struct Node;

private:
    std::shared_ptr<const Node> root_;
};

// Orders two values of one attribute as SQL does: nil first, numbers by value,
// texts and data by their bytes, dates by time.
int compareStoredValues(const Value& a, const Value& b);
