// Collects the pieces of one SELECT: table aliases, the LEFT JOINs that key
// paths through to-one relationships need (per query scope, so that a
// subquery keeps its own joins), and the bound parameters, numbered in the
// order they are added.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Platform/ObjectStore/NSEntityDescription.h"

class SQLQueryBuilder {
public:
    struct Scope {
        std::string alias;
        std::string joins;
        std::map<std::string, std::string> joined;  // "alias.relationship" -> alias of its destination
    };

    explicit SQLQueryBuilder(const NSEntityDescription& root);

    Scope& rootScope() { return root_; }
    const NSEntityDescription& rootEntity() const { return entity_; }
    std::string newAlias() { return "t" + std::to_string(++aliases_); }
    // The alias of the object reached from `alias` over the to-one hops, adding
    // the joins to the scope.
    std::string follow(Scope& scope, const std::string& alias, const std::vector<const NSRelationshipDescription*>& hops);
    // "?N" for a new parameter holding the value.
    std::string bind(Value v);
    const std::vector<Value>& binds() const { return binds_; }
    // FROM "Entity" t0 plus the root scope's joins.
    std::string fromClause() const;

private:
    const NSEntityDescription& entity_;
    Scope root_;
    int aliases_ = 0;
    std::vector<Value> binds_;
};
