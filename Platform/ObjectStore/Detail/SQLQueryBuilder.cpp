/*
 * Builds one SELECT rooted at an entity. The root table takes alias t0, and each to-one hop
 * followed through a scope adds a LEFT JOIN under a fresh alias. bind() appends values to one
 * parameter list shared by every scope.
 */
#include "Platform/ObjectStore/Detail/SQLQueryBuilder.h"

#include "Platform/ObjectStore/NSPersistentStoreCoordinator.h"

SQLQueryBuilder::SQLQueryBuilder(const NSEntityDescription& root) : entity_(root) { root_.alias = "t0"; }

std::string SQLQueryBuilder::follow(Scope& scope, const std::string& alias,
                                    const std::vector<const NSRelationshipDescription*>& hops) {
    std::string current = alias;
    for (auto* r : hops) {
        // The key is keyed by the alias it starts from, so paths sharing a prefix reuse one join:
        // a.b.x and a.b.y both find "t0.a" and "t1.b". LEFT JOIN keeps rows whose hop is NULL.
        std::string key = current + "." + r->name();
        auto it = scope.joined.find(key);
        if (it != scope.joined.end()) {
            current = it->second;
            continue;
        }
        std::string next = newAlias();
        scope.joins += " LEFT JOIN " + quoteIdentifier(r->destinationEntity()->name()) + " " + next + " ON " + next +
                       ".\"Z_PK\" = " + current + "." + quoteIdentifier(r->name());
        scope.joined.emplace(key, next);
        current = next;
    }
    return current;
}

std::string SQLQueryBuilder::bind(Value v) {
    binds_.push_back(std::move(v));
    // The number is the list size after the push: the first value gives ?1, the third ?3.
    return "?" + std::to_string(binds_.size());
}

std::string SQLQueryBuilder::fromClause() const {
    return "FROM " + quoteIdentifier(entity_.name()) + " " + root_.alias + root_.joins;
}
