/*
 * Builds immutable predicate trees whose nodes are shared through shared_ptr, and prints them as
 * text. compound handles children that are "no predicate" (a null node): it drops them from an AND
 * and puts TRUEPREDICATE in their place in an OR or NOT. The && and || operators treat a missing
 * side as matching everything before they build a node. predicateFormat walks the tree recursively
 * and wraps each child in parentheses.
 */
#include "Platform/ObjectStore/NSPredicate.h"

#include "Platform/Runtime/JSON.h"

namespace {

// "?" is returned only for a value outside the enumerators.
const char* operatorText(NSPredicateOperatorType op) {
    switch (op) {
    case NSPredicateOperatorType::EqualTo: return "==";
    case NSPredicateOperatorType::NotEqualTo: return "!=";
    case NSPredicateOperatorType::LessThan: return "<";
    case NSPredicateOperatorType::LessThanOrEqualTo: return "<=";
    case NSPredicateOperatorType::GreaterThan: return ">";
    case NSPredicateOperatorType::GreaterThanOrEqualTo: return ">=";
    case NSPredicateOperatorType::In: return "IN";
    case NSPredicateOperatorType::Contains: return "CONTAINS";
    case NSPredicateOperatorType::BeginsWith: return "BEGINSWITH";
    case NSPredicateOperatorType::EndsWith: return "ENDSWITH";
    }
    return "?";
}

// Strings are written as JSON, so quotes and escapes show; arrays go in braces, so 1 and "a" print
// as {1, "a"}; other values use description().
std::string constantText(const Value& v) {
    if (v.isNil()) return "nil";
    if (v.isString()) return JSON::write(v);
    if (v.isArray()) {
        std::string out = "{";
        for (size_t i = 0; i < v.count(); ++i) out += (i ? ", " : "") + constantText(v[i]);
        return out + "}";
    }
    return v.description();
}

}  // namespace

// A NOT over a missing predicate becomes NOT (TRUEPREDICATE). An AND whose children are all
// missing ends up with none and prints as TRUEPREDICATE.
NSPredicate NSPredicate::compound(Kind kind, std::vector<NSPredicate> subpredicates) {
    auto n = std::make_shared<Node>();
    n->kind = kind;
    for (auto& p : subpredicates) {
        // No predicate matches everything: nothing to add to an AND, true in an OR or NOT.
        if (p.isNone() && kind == Kind::And) continue;
        n->subpredicates.push_back(p.isNone() ? truePredicate() : std::move(p));
    }
    return NSPredicate(std::move(n));
}

// True and False are nodes without children, unlike the default predicate, which has no node at
// all.
NSPredicate NSPredicate::truePredicate() { return compound(Kind::True, {}); }
NSPredicate NSPredicate::falsePredicate() { return compound(Kind::False, {}); }

NSPredicate NSPredicate::andPredicateWithSubpredicates(std::vector<NSPredicate> subpredicates) {
    return compound(Kind::And, std::move(subpredicates));
}

NSPredicate NSPredicate::orPredicateWithSubpredicates(std::vector<NSPredicate> subpredicates) {
    return compound(Kind::Or, std::move(subpredicates));
}

NSPredicate NSPredicate::notPredicateWithSubpredicate(NSPredicate predicate) {
    std::vector<NSPredicate> one;
    one.push_back(std::move(predicate));
    return compound(Kind::Not, std::move(one));
}

NSPredicate NSPredicate::comparison(std::string keyPath, Modifier modifier, NSPredicateOperatorType op, Value value,
                                    unsigned options) {
    auto n = std::make_shared<Node>();
    n->kind = Kind::Comparison;
    n->keyPath = std::move(keyPath);
    n->modifier = modifier;
    n->op = op;
    n->value = std::move(value);
    n->options = options;
    return NSPredicate(std::move(n));
}

std::string NSPredicate::predicateFormat() const {
    // A default predicate has no node and prints like the true one.
    if (!node_) return "TRUEPREDICATE";
    const Node& n = *node_;
    switch (n.kind) {
    case Kind::True: return "TRUEPREDICATE";
    case Kind::False: return "FALSEPREDICATE";
    case Kind::Not: return "NOT (" + n.subpredicates[0].predicateFormat() + ")";
    case Kind::And:
    case Kind::Or: {
        // Empty AND and OR print as their identities: TRUEPREDICATE and FALSEPREDICATE.
        if (n.subpredicates.empty()) return n.kind == Kind::And ? "TRUEPREDICATE" : "FALSEPREDICATE";
        std::string out;
        for (size_t i = 0; i < n.subpredicates.size(); ++i) {
            if (i) out += n.kind == Kind::And ? " AND " : " OR ";
            out += "(" + n.subpredicates[i].predicateFormat() + ")";
        }
        return out;
    }
    case Kind::Comparison: {
        std::string lhs = n.keyPath;
        if (n.modifier == Modifier::Any) lhs = "ANY " + lhs;
        if (n.modifier == Modifier::Count) lhs += ".@count";
        std::string op = operatorText(n.op);
        // Option flags are printed after the operator, e.g. CONTAINS[cd] when both are set.
        if (n.options) {
            op += "[";
            if (n.options & NSCaseInsensitivePredicateOption) op += "c";
            if (n.options & NSDiacriticInsensitivePredicateOption) op += "d";
            op += "]";
        }
        return lhs + " " + op + " " + constantText(n.value);
    }
    }
    return "?";
}

// A missing side returns the other side unchanged, so no one-child AND node is built.
NSPredicate operator&&(const NSPredicate& a, const NSPredicate& b) {
    if (a.isNone()) return b;
    if (b.isNone()) return a;
    return NSPredicate::andPredicateWithSubpredicates({a, b});
}

NSPredicate operator||(const NSPredicate& a, const NSPredicate& b) {
    if (a.isNone() || b.isNone()) return NSPredicate();  // no predicate matches everything
    return NSPredicate::orPredicateWithSubpredicates({a, b});
}

// Negating a missing predicate gives NOT (TRUEPREDICATE) through compound.
NSPredicate operator!(const NSPredicate& a) { return NSPredicate::notPredicateWithSubpredicate(a); }
