/*
 * Turns an NSPredicate into a tree checked against an entity's model, then answers it either as an
 * SQL condition through SQLQueryBuilder or by evaluating it on a loaded NSManagedObject. Resolving
 * walks each key path once, rejects unknown keys, wrong operators and constants of the wrong type,
 * and converts and folds constants up front. A comparison is Direct (to-one hops from the root),
 * ANY (a key of each element of one to-many relationship) or Count (that relationship's size). The
 * SQL and memory paths are written to agree on nil, folding and byte-wise text matching.
 */
#include "Platform/ObjectStore/Detail/ResolvedPredicate.h"

#include <algorithm>

#include "Platform/ObjectStore/Detail/TextFolding.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/ObjectStore/NSPersistentStoreCoordinator.h"
#include "Platform/ObjectStore/ObjectStoreError.h"

using Op = NSPredicateOperatorType;
using Kind = NSPredicate::Kind;
using Modifier = NSPredicate::Modifier;

// One checked node: compound kinds use kind and children only, while a comparison keeps its
// resolved key path, operator, fold options and converted constant.
struct ResolvedPredicate::Node {
    Kind kind = Kind::True;
    std::vector<Node> children;
    Modifier modifier = Modifier::Direct;
    std::vector<const NSRelationshipDescription*> prefix;  // Any and Count: to-one hops before the collection
    const NSRelationshipDescription* collection = nullptr;
    ResolvedPath target;  // Direct: from the root; Any: from an element of the collection
    Op op = Op::EqualTo;
    unsigned fold = 0;  // text folding options, texts only
    Value constant;     // converted; an Array for In
    // Set when the comparison can match nothing, so SQL emits 0 and memory answers false without
    // looking at the object.
    bool never = false;
};

namespace {

std::shared_ptr<NSError> invalid(const std::string& message) {
    return objectStoreError(ObjectStoreErrorCode::InvalidRequest, message);
}

// Splits at every dot and keeps empty parts: "a.b" gives a and b, "" gives one empty part, and
// "a..b" gives a, an empty part and b.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        out.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return out;
}

bool isNumericAttribute(NSAttributeType t) {
    return t == NSAttributeType::Integer32 || t == NSAttributeType::Integer64 || t == NSAttributeType::Double ||
           t == NSAttributeType::Boolean;
}

// The constant of a comparison converted for the left side's type; nullopt
// when it cannot be compared with it.
std::optional<Value> convertConstant(const Value& v, const ResolvedPath* path, bool isCount) {
    // A nil or null constant stays nil; the operator settles later how it compares.
    if (v.isNilOrNull()) return Value();
    if (isCount) {
        // @count compares with a number; a text constant is read for its leading number.
        if (v.isNumber()) return v;
        if (v.isString()) return Value(text::leadingDouble(v.stringValue()));
        return std::nullopt;
    }
    if (path->toOneKey) {
        auto o = v.objectAs<NSManagedObject>();
        if (!o) return std::nullopt;
        // An object of another entity is never the related one; keys start at 1.
        return Value(o->entity() == path->toOneKey->destinationEntity() ? o->objectID().primaryKey() : int64_t(-1));
    }
    NSAttributeType t = path->attribute->attributeType();
    // Numeric attributes take any number as it is, with a bool turned into 0 or 1; every other
    // case is coerced to the attribute type by coerceToType.
    if (isNumericAttribute(t) && v.isNumber()) return v.isBool() ? Value(int64_t(v.boolValue())) : v;
    return NSAttributeDescription::coerceToType(t, v);
}

Result<ResolvedPredicate::Node> resolveNode(const NSEntityDescription& entity, const NSPredicate& p);

Result<ResolvedPredicate::Node> resolveComparison(const NSEntityDescription& entity, const NSPredicate::Node& n) {
    ResolvedPredicate::Node out;
    out.kind = Kind::Comparison;
    out.modifier = n.modifier;
    out.op = n.op;
    const std::string where = "key path \"" + n.keyPath + "\" of " + entity.name();
    if (n.modifier == Modifier::Direct) {
        auto path = ResolvedPath::resolve(entity, n.keyPath);
        if (!path) return path.error();
        out.target = std::move(*path);
    } else {
        // Split at the first to-many relationship.
        auto parts = splitPath(n.keyPath);
        const NSEntityDescription* e = &entity;
        size_t i = 0;
        // Example: for "a.b.c" with a to-one and b to-many, prefix holds a, collection is b, and
        // the rest is "c".
        for (; i < parts.size(); ++i) {
            auto* r = e->relationshipNamed(parts[i]);
            // Every part before the to-many one must be a relationship; an attribute or an unknown
            // key fails here.
            if (!r) return invalid(where + ": \"" + std::string(parts[i]) + "\" is no relationship of " + e->name());
            if (r->isToMany()) {
                out.collection = r;
                break;
            }
            out.prefix.push_back(r);
            e = r->destinationEntity();
        }
        if (!out.collection) return invalid(where + ": no to-many relationship for ANY or @count");
        std::string rest;
        for (size_t j = i + 1; j < parts.size(); ++j) rest += (rest.empty() ? "" : ".") + std::string(parts[j]);
        // @count compares the collection's size, so nothing may follow it; ANY compares a key of
        // each element, so something must.
        if (n.modifier == Modifier::Count) {
            if (!rest.empty()) return invalid(where + ": @count must end at the to-many relationship");
        } else {
            if (rest.empty()) return invalid(where + ": ANY needs a key after the to-many relationship");
            auto path = ResolvedPath::resolve(*out.collection->destinationEntity(), rest);
            if (!path) return path.error();
            out.target = std::move(*path);
        }
    }
    const bool isCount = n.modifier == Modifier::Count;
    // Only String attributes count as text; @count and to-one keys never do.
    const bool isText = !isCount && out.target.attribute && out.target.attribute->attributeType() == NSAttributeType::String;
    const bool isKey = !isCount && out.target.toOneKey;
    if ((n.op == Op::Contains || n.op == Op::BeginsWith || n.op == Op::EndsWith) && !isText)
        return invalid(where + ": text operators need a text attribute");
    // A to-one key compares the related object's primary key, so only equality and membership make
    // sense.
    if (isKey && !(n.op == Op::EqualTo || n.op == Op::NotEqualTo || n.op == Op::In))
        return invalid(where + ": a relationship is compared with ==, != or IN only");
    // Only the case and diacritic bits of the options are kept, and only for text; any other
    // comparison gets fold 0.
    out.fold = isText ? (n.options & (NSCaseInsensitivePredicateOption | NSDiacriticInsensitivePredicateOption)) : 0;

    auto convert = [&](const Value& v) -> Result<Value> {
        auto c = convertConstant(v, &out.target, isCount);
        // The value itself stays out of the message: it may be a secret.
        if (!c) return invalid(where + ": a value of the wrong type");
        // The constant is folded once here, with the same options later applied to the left side,
        // so both sides compare in folded form.
        if (out.fold && c->isString()) return Value(foldText(c->stringValue(), out.fold));
        return *c;
    };
    if (n.op == Op::In) {
        if (!n.value.isArray()) return invalid(where + ": IN needs a list");
        Array list;
        for (size_t i = 0; i < n.value.count(); ++i) {
            // Nil entries are skipped: they match nothing in SQL's IN, and in memory no non-nil
            // value compares equal to nil.
            if (n.value[i].isNilOrNull()) continue;
            auto c = convert(n.value[i]);
            if (!c) return c.error();
            list.push_back(std::move(*c));
        }
        // A list left empty matches nothing, so it is marked never instead of emitting an empty IN
        // list.
        out.never = list.empty();
        out.constant = Value(std::move(list));
        return out;
    }
    auto c = convert(n.value);
    if (!c) return c.error();
    out.constant = std::move(*c);
    // Ordering or text operators against nil can never hold, in SQL or in memory.
    if (out.constant.isNil() && n.op != Op::EqualTo && n.op != Op::NotEqualTo) out.never = true;
    // An empty text for CONTAINS, BEGINSWITH or ENDSWITH is also marked never, so it matches no
    // row.
    if ((n.op == Op::Contains || n.op == Op::BeginsWith || n.op == Op::EndsWith) && out.constant.stringValue().empty())
        out.never = true;
    return out;
}

Result<ResolvedPredicate::Node> resolveNode(const NSEntityDescription& entity, const NSPredicate& p) {
    const NSPredicate::Node& n = *p.node();
    if (n.kind == Kind::Comparison) return resolveComparison(entity, n);
    ResolvedPredicate::Node out;
    out.kind = n.kind;
    for (auto& sub : n.subpredicates) {
        auto r = resolveNode(entity, sub);
        if (!r) return r.error();
        out.children.push_back(std::move(*r));
    }
    return out;
}

// ---------------------------------------------------------------- SQL

const char* comparisonSQL(Op op) {
    switch (op) {
    case Op::LessThan: return " < ";
    case Op::LessThanOrEqualTo: return " <= ";
    case Op::GreaterThan: return " > ";
    case Op::GreaterThanOrEqualTo: return " >= ";
    default: return " = ";
    }
}

std::string comparisonOnSQL(SQLQueryBuilder& q, const ResolvedPredicate::Node& n, std::string lhs) {
    if (n.never) return "0";
    // The left side is wrapped in qd_fold with the fold bits, to compare against the constant
    // folded during resolve.
    if (n.fold) lhs = "qd_fold(" + lhs + ", " + std::to_string(n.fold) + ")";
    const Value& c = n.constant;
    switch (n.op) {
    // = with NULL yields NULL, which WHERE treats as no match, as matchesValue does for one nil
    // side.
    case Op::EqualTo: return c.isNil() ? lhs + " IS NULL" : lhs + " = " + q.bind(c);
    // IS NOT counts a NULL column as different from a value, as matchesValue does for != with one
    // nil side.
    case Op::NotEqualTo: return c.isNil() ? lhs + " IS NOT NULL" : lhs + " IS NOT " + q.bind(c);
    case Op::In: {
        std::string list;
        for (size_t i = 0; i < c.count(); ++i) list += (i ? ", " : "") + q.bind(c[i]);
        return lhs + " IN (" + list + ")";
    }
    case Op::Contains: return "instr(" + lhs + ", " + q.bind(c) + ") > 0";
    case Op::BeginsWith:
    case Op::EndsWith: {
        // Byte-wise, so that the length counts bytes whatever the characters.
        const std::string& s = c.stringValue();
        // Example: BEGINSWITH "hé" binds length 3, the UTF-8 byte count, and compares the first 3
        // bytes of the column cast to a blob; a negative start makes ENDSWITH take the last bytes.
        std::string len = q.bind(Value(int64_t(s.size())));
        std::string pattern = q.bind(Value(Bytes(s.begin(), s.end())));
        if (n.op == Op::BeginsWith) return "substr(CAST(" + lhs + " AS BLOB), 1, " + len + ") = " + pattern;
        return "substr(CAST(" + lhs + " AS BLOB), -" + len + ") = " + pattern;
    }
    default: return lhs + comparisonSQL(n.op) + q.bind(c);
    }
}

std::string nodeSQL(SQLQueryBuilder& q, SQLQueryBuilder::Scope& scope, const ResolvedPredicate::Node& n) {
    switch (n.kind) {
    case Kind::True: return "1";
    case Kind::False: return "0";
    case Kind::Not:
        // coalesce: a comparison with NULL counts as false before it is negated,
        // as it does in memory.
        return "NOT coalesce((" + nodeSQL(q, scope, n.children[0]) + "), 0)";
    case Kind::And:
    case Kind::Or: {
        // Empty AND is true and empty OR false, as all_of and any_of answer in evaluateNode.
        if (n.children.empty()) return n.kind == Kind::And ? "1" : "0";
        std::string out;
        for (size_t i = 0; i < n.children.size(); ++i) {
            if (i) out += n.kind == Kind::And ? " AND " : " OR ";
            out += "(" + nodeSQL(q, scope, n.children[i]) + ")";
        }
        return out;
    }
    case Kind::Comparison: break;
    }
    if (n.modifier == Modifier::Direct) return comparisonOnSQL(q, n, n.target.sql(q, scope, scope.alias));

    // owner is the alias reached after joining the to-one prefix from the current scope; the
    // subqueries below link back to its Z_PK.
    const std::string owner = q.follow(scope, scope.alias, n.prefix);
    const NSRelationshipDescription& r = *n.collection;
    const std::string dest = quoteIdentifier(r.destinationEntity()->name());
    if (n.modifier == Modifier::Count) {
        std::string a = q.newAlias();
        std::string sub;
        // @count counts join-table rows whose source column holds the owner's key, or destination
        // rows whose inverse relationship column holds it.
        if (r.usesJoinTable())
            sub = "SELECT COUNT(*) FROM " + quoteIdentifier(r.joinTable()) + " " + a + " WHERE " + a + ".\"" +
                  r.joinSourceColumn() + "\" = " + owner + ".\"Z_PK\"";
        else
            sub = "SELECT COUNT(*) FROM " + dest + " " + a + " WHERE " + a + "." +
                  quoteIdentifier(r.inverseRelationship()->name()) + " = " + owner + ".\"Z_PK\"";
        return comparisonOnSQL(q, n, "(" + sub + ")");
    }
    // ANY: a subquery with its own scope for the joins of the element's key path.
    SQLQueryBuilder::Scope inner;
    inner.alias = q.newAlias();
    std::string link, from;
    // With a join table, elements come through it joined to the destination; otherwise the
    // destination's inverse column links each element to the owner.
    if (r.usesJoinTable()) {
        std::string j = q.newAlias();
        from = quoteIdentifier(r.joinTable()) + " " + j + " JOIN " + dest + " " + inner.alias + " ON " + inner.alias +
               ".\"Z_PK\" = " + j + ".\"" + r.joinDestinationColumn() + "\"";
        link = j + ".\"" + r.joinSourceColumn() + "\" = " + owner + ".\"Z_PK\"";
    } else {
        from = dest + " " + inner.alias;
        link = inner.alias + "." + quoteIdentifier(r.inverseRelationship()->name()) + " = " + owner + ".\"Z_PK\"";
    }
    // The condition must be built before the string below: target.sql adds the joins of the
    // element's key path to inner.joins, which the FROM part then includes.
    std::string cond = comparisonOnSQL(q, n, n.target.sql(q, inner, inner.alias));
    return "EXISTS (SELECT 1 FROM " + from + inner.joins + " WHERE " + link + " AND (" + cond + "))";
}

// ---------------------------------------------------------------- memory

bool matchesValue(const ResolvedPredicate::Node& n, Value lhs) {
    if (n.never) return false;
    if (n.fold && lhs.isString()) lhs = Value(foldText(lhs.stringValue(), n.fold));
    const Value& c = n.constant;
    switch (n.op) {
    case Op::EqualTo:
        // Equality with nil holds only when both sides are nil, matching IS NULL.
        if (lhs.isNil() || c.isNil()) return lhs.isNil() && c.isNil();
        return compareStoredValues(lhs, c) == 0;
    case Op::NotEqualTo:
        if (lhs.isNil() || c.isNil()) return lhs.isNil() != c.isNil();
        return compareStoredValues(lhs, c) != 0;
    case Op::In:
        if (lhs.isNil()) return false;
        for (size_t i = 0; i < c.count(); ++i)
            if (compareStoredValues(lhs, c[i]) == 0) return true;
        return false;
    case Op::Contains:
    case Op::BeginsWith:
    case Op::EndsWith: {
        if (!lhs.isString()) return false;
        const std::string& s = lhs.stringValue();
        const std::string& t = c.stringValue();
        if (n.op == Op::Contains) return s.find(t) != std::string::npos;
        // Byte-wise, like the SQL side: a text shorter than the pattern can neither begin nor end
        // with it.
        if (s.size() < t.size()) return false;
        return n.op == Op::BeginsWith ? s.compare(0, t.size(), t) == 0 : s.compare(s.size() - t.size(), t.size(), t) == 0;
    }
    default: {
        // Ordering against nil is false, as SQL treats a comparison with NULL.
        if (lhs.isNil() || c.isNil()) return false;
        int cmp = compareStoredValues(lhs, c);
        switch (n.op) {
        case Op::LessThan: return cmp < 0;
        case Op::LessThanOrEqualTo: return cmp <= 0;
        case Op::GreaterThan: return cmp > 0;
        default: return cmp >= 0;
        }
    }
    }
}

bool evaluateNode(const ResolvedPredicate::Node& n, const NSManagedObject& object) {
    switch (n.kind) {
    case Kind::True: return true;
    case Kind::False: return false;
    case Kind::Not: return !evaluateNode(n.children[0], object);
    case Kind::And:
        return std::all_of(n.children.begin(), n.children.end(), [&](auto& c) { return evaluateNode(c, object); });
    case Kind::Or:
        return std::any_of(n.children.begin(), n.children.end(), [&](auto& c) { return evaluateNode(c, object); });
    case Kind::Comparison: break;
    }
    if (n.modifier == Modifier::Direct) return matchesValue(n, n.target.valueFor(object));
    // owner keeps each related object alive while the walk continues from it.
    std::shared_ptr<NSManagedObject> owner;
    const NSManagedObject* o = &object;
    for (auto* hop : n.prefix) {
        owner = o->relatedObject(*hop);
        if (!owner) break;
        o = owner.get();
    }
    // reached is false only when a hop of a non-empty prefix found no object.
    bool reached = n.prefix.empty() || owner;
    // An unreached collection counts as 0, so "@count == 0" still matches it.
    if (n.modifier == Modifier::Count)
        return matchesValue(n, Value(int64_t(reached ? o->countForToMany(*n.collection) : 0)));
    if (!reached) return false;
    // ANY holds as soon as one element matches; no elements means false.
    for (auto& element : o->relatedObjects(*n.collection))
        if (matchesValue(n, n.target.valueFor(*element))) return true;
    return false;
}

}  // namespace

Result<ResolvedPath> ResolvedPath::resolve(const NSEntityDescription& entity, std::string_view path) {
    ResolvedPath out;
    const NSEntityDescription* e = &entity;
    auto parts = splitPath(path);
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        // An attribute must end the path; a key after it fails.
        if (auto* a = e->attributeNamed(parts[i])) {
            if (!last) return invalid("key path \"" + std::string(path) + "\": attribute \"" + a->name() + "\" has no keys");
            out.attribute = a;
            return out;
        }
        auto* r = e->relationshipNamed(parts[i]);
        if (!r) return invalid("key path \"" + std::string(path) + "\": " + e->name() + " has no \"" + std::string(parts[i]) + "\"");
        // To-many hops are refused here; only ANY and @count reach them, through
        // resolveComparison.
        if (r->isToMany())
            return invalid("key path \"" + std::string(path) + "\" crosses to-many \"" + r->name() + "\" (use any() or count())");
        if (last) {
            // A path ending at a to-one relationship compares the related object's key instead of
            // an attribute.
            out.toOneKey = r;
            return out;
        }
        // Example: "a.b.c" with a and b to-one and c an attribute yields hops a and b and
        // attribute c.
        out.hops.push_back(r);
        e = r->destinationEntity();
    }
    return invalid("empty key path");
}

Value ResolvedPath::valueFor(const NSManagedObject& object) const {
    std::shared_ptr<NSManagedObject> hold;
    const NSManagedObject* o = &object;
    for (auto* hop : hops) {
        hold = o->relatedObject(*hop);
        // A missing related object along the hops makes the value nil.
        if (!hold) return Value();
        o = hold.get();
    }
    if (attribute) return o->valueAtSlot(attribute->slot());
    // A key of 0 stands for no related object and is answered as nil.
    int64_t key = o->keyForToOne(*toOneKey);
    return key ? Value(key) : Value();
}

std::string ResolvedPath::sql(SQLQueryBuilder& q, SQLQueryBuilder::Scope& scope, const std::string& alias) const {
    // follow answers the alias the hops lead to; the column is named after the attribute or the
    // to-one relationship.
    std::string a = q.follow(scope, alias, hops);
    return a + "." + quoteIdentifier(attribute ? attribute->name() : toOneKey->name());
}

Result<ResolvedPredicate> ResolvedPredicate::resolve(const NSEntityDescription& entity, const NSPredicate& predicate) {
    ResolvedPredicate out;
    // A none predicate leaves root_ empty: sql then answers an empty string, and evaluate answers
    // true for every object.
    if (predicate.isNone()) return out;
    auto node = resolveNode(entity, predicate);
    if (!node) return node.error();
    out.root_ = std::make_shared<const Node>(std::move(*node));
    return out;
}

std::string ResolvedPredicate::sql(SQLQueryBuilder& q) const {
    if (!root_) return {};
    return nodeSQL(q, q.rootScope(), *root_);
}

bool ResolvedPredicate::evaluate(const NSManagedObject& object) const { return !root_ || evaluateNode(*root_, object); }

int compareStoredValues(const Value& a, const Value& b) {
    // Nil orders before any value, and two nils are equal.
    if (a.isNil() || b.isNil()) return a.isNil() == b.isNil() ? 0 : (a.isNil() ? -1 : 1);
    if (a.isNumber() && b.isNumber()) {
        // Ints and bools compare as int64, which stays exact beyond a double's 53 bits; if either
        // side is a double, both go through double, so Int 3 against Double 2.5 answers 1.
        bool ai = a.kind() == Value::Kind::Int || a.isBool(), bi = b.kind() == Value::Kind::Int || b.isBool();
        if (ai && bi) {
            int64_t x = a.longLongValue(), y = b.longLongValue();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        double x = a.doubleValue(), y = b.doubleValue();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Values of different kinds order by the kind enumeration.
    if (a.kind() != b.kind()) return int(a.kind()) < int(b.kind()) ? -1 : 1;
    switch (a.kind()) {
    case Value::Kind::String: {
        int c = a.stringValue().compare(b.stringValue());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Value::Kind::Date: {
        double x = a.dateValue().timeIntervalSince1970, y = b.dateValue().timeIntervalSince1970;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Value::Kind::Data: {
        auto& x = *a.dataPtr();
        auto& y = *b.dataPtr();
        // Data compares lexicographically by bytes; kinds without a case compare equal.
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default: return 0;
    }
}
