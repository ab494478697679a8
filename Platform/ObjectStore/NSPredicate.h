// A typed predicate for fetch requests, built in code rather than parsed from
// text (see KeyPath for the builder):
//
//   KeyPath("session.sessionId") == sessionId && KeyPath("status") != 3
//   KeyPath("messages").count() > 0
//   KeyPath("members.name").any().contains(text, NSCaseInsensitivePredicateOption | NSDiacriticInsensitivePredicateOption)
//   KeyPath("messageId").in({Value(1), Value(2)})
//
// Key paths are checked against the model when a request runs; constants
// always reach SQL as bound parameters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/Value.h"

enum class NSPredicateOperatorType {
    EqualTo,
    NotEqualTo,
    LessThan,
    LessThanOrEqualTo,
    GreaterThan,
    GreaterThanOrEqualTo,
    In,
    Contains,
    BeginsWith,
    EndsWith,
};

// Options of text comparisons: [c] and [d].
enum NSComparisonPredicateOptions : unsigned {
    NSCaseInsensitivePredicateOption = 1,
    NSDiacriticInsensitivePredicateOption = 2,
};

class NSPredicate {
public:
    enum class Kind { True, False, And, Or, Not, Comparison };
    // What the left side of a comparison is: the value at the key path, ANY
    // element of the to-many relationship on the path, or the relationship's count.
    enum class Modifier { Direct, Any, Count };

    struct Node {
        Kind kind = Kind::True;
        std::vector<NSPredicate> subpredicates;
        std::string keyPath;
        Modifier modifier = Modifier::Direct;
        NSPredicateOperatorType op = NSPredicateOperatorType::EqualTo;
        Value value;  // an Array for In
        unsigned options = 0;
    };

    // No predicate: every object matches.
    NSPredicate() = default;

    static NSPredicate truePredicate();
    static NSPredicate falsePredicate();
    static NSPredicate andPredicateWithSubpredicates(std::vector<NSPredicate> subpredicates);
    static NSPredicate orPredicateWithSubpredicates(std::vector<NSPredicate> subpredicates);
    static NSPredicate notPredicateWithSubpredicate(NSPredicate predicate);
    static NSPredicate comparison(std::string keyPath, Modifier modifier, NSPredicateOperatorType op, Value value,
                                  unsigned options = 0);

    // No predicate. (There is deliberately no conversion to bool: !p builds the negation.)
    bool isNone() const { return node_ == nullptr; }
    const Node* node() const { return node_.get(); }
    // A readable form for logs, e.g. (session.sessionId == "a") AND (status != 3).
    std::string predicateFormat() const;

private:
    explicit NSPredicate(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    static NSPredicate compound(Kind kind, std::vector<NSPredicate> subpredicates);
    std::shared_ptr<const Node> node_;
};

NSPredicate operator&&(const NSPredicate& a, const NSPredicate& b);
NSPredicate operator||(const NSPredicate& a, const NSPredicate& b);
NSPredicate operator!(const NSPredicate& a);
