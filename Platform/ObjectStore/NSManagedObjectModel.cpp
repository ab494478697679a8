/*
 * Builds a schema of entities, attributes and relationships, checks it and then freezes it.
 * addEntity appends entities while the model is still open. finalize holds the mutex and runs
 * resolve once, which checks names, coerces defaults, numbers slots, links relationships to their
 * destinations and inverses, names join tables and checks fetch indexes. When resolve fails, the
 * derived lookups are cleared so the model can be edited and finalized again. schemaDescription
 * turns the model into a name-sorted dictionary of entities and join tables.
 */
#include "Platform/ObjectStore/NSManagedObjectModel.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "Platform/ObjectStore/ObjectStoreError.h"

namespace {

// Lowercases byte by byte, so name checks ignore case for ASCII letters. For example, "Name" and
// "name" count as duplicates.
std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Names become SQL identifiers (always quoted), so only plain identifiers are
// accepted, and never the store's own prefixes.
bool isPlainIdentifier(std::string_view s) {
    // A leading digit is rejected, so "2abc" fails here even though every character in it is
    // alphanumeric.
    if (s.empty() || s.size() > 100) return false;
    if (std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    std::string l = lower(s);
    // rfind with position 0 can only match at the start, so this is a prefix test. Because it runs
    // on the lowercased name, "Z_x" and "SQLITE_y" are refused as well.
    return l.rfind("z_", 0) != 0 && l.rfind("sqlite_", 0) != 0;
}

std::shared_ptr<NSError> invalid(std::string message) {
    return objectStoreError(ObjectStoreErrorCode::InvalidModel, std::move(message));
}

}  // namespace

// Entities are held by unique_ptr, so the returned reference stays valid when later addEntity
// calls make the vector reallocate.
NSEntityDescription& NSManagedObjectModel::addEntity(std::string name) {
    entities_.push_back(std::make_unique<NSEntityDescription>(std::move(name)));
    return *entities_.back();
}

const NSEntityDescription* NSManagedObjectModel::entityNamed(std::string_view name) const {
    // byName_ is filled only by resolve, so an unfinalized model scans the entities instead and
    // returns the first exact match. Both paths compare names case-sensitively.
    if (finalized_) {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second;
    }
    for (auto& e : entities_)
        if (e->name() == name) return e.get();
    return nullptr;
}

bool NSManagedObjectModel::isFinalized() const {
    std::lock_guard lock(mutex_);
    return finalized_;
}

Status NSManagedObjectModel::finalize() {
    std::lock_guard lock(mutex_);
    // Finalizing is idempotent: a second call returns Ok without resolving again.
    if (finalized_) return Ok{};
    auto status = resolve();
    if (!status) {
        // Leave the model as it was built so that the error can be mended.
        byName_.clear();
        for (auto& e : entities_) {
            e->byName_.clear();
            e->toOnes_.clear();
            e->toManys_.clear();
        }
        return status;
    }
    finalized_ = true;
    return Ok{};
}

Status NSManagedObjectModel::resolve() {
    std::set<std::string> entityNames;
    // Every entity is registered in byName_ before any relationship is examined, so a relationship
    // can name an entity defined after its own.
    for (size_t i = 0; i < entities_.size(); ++i) {
        auto& e = *entities_[i];
        if (!isPlainIdentifier(e.name())) return invalid("invalid entity name \"" + e.name() + "\"");
        if (!entityNames.insert(lower(e.name())).second) return invalid("entity \"" + e.name() + "\" defined twice");
        byName_[e.name()] = &e;
        e.model_ = this;
        e.index_ = i;
    }
    for (auto& ep : entities_) {
        auto& e = *ep;
        // Attributes and relationships share this one name set, so within an entity they may not
        // share a name, even when only the case differs.
        std::set<std::string> names;
        for (size_t i = 0; i < e.attributes_.size(); ++i) {
            auto& a = *e.attributes_[i];
            if (!isPlainIdentifier(a.name())) return invalid("invalid attribute name \"" + e.name() + "." + a.name() + "\"");
            if (!names.insert(lower(a.name())).second) return invalid("\"" + e.name() + "." + a.name() + "\" defined twice");
            // The default is converted to the attribute's type and stored back. A default that
            // cannot be converted makes the whole model invalid.
            auto def = a.coerce(a.defaultValue());
            if (!def) return invalid("default of \"" + e.name() + "." + a.name() + "\" does not fit its type");
            a.default_ = std::move(*def);
            a.slot_ = i;
            // The bool marks an attribute (true) or a relationship (false), and the index points
            // into the matching list.
            e.byName_[a.name()] = {true, i};
        }
        for (size_t i = 0; i < e.relationships_.size(); ++i) {
            auto& r = *e.relationships_[i];
            if (!isPlainIdentifier(r.name())) return invalid("invalid relationship name \"" + e.name() + "." + r.name() + "\"");
            if (!names.insert(lower(r.name())).second) return invalid("\"" + e.name() + "." + r.name() + "\" defined twice");
            // The destination is looked up by exact name, although the duplicate check above
            // ignored case.
            auto dest = byName_.find(r.destinationEntityName());
            if (dest == byName_.end())
                return invalid("\"" + e.name() + "." + r.name() + "\" names unknown entity \"" + r.destinationEntityName() + "\"");
            r.entity_ = &e;
            r.destination_ = dest->second;
            // Cleared here because an earlier failed resolve may have set it. The inverse pass
            // below sets it again.
            r.inverse_ = nullptr;
            e.byName_[r.name()] = {false, i};
            // To-one and to-many relationships are numbered separately. For example, [a to-one, b
            // to-many, c to-one] get slots 0, 0 and 1.
            if (r.isToMany()) {
                r.slot_ = e.toManys_.size();
                e.toManys_.push_back(&r);
            } else {
                r.slot_ = e.toOnes_.size();
                e.toOnes_.push_back(&r);
            }
        }
    }
    // Inverses must name each other.
    for (auto& ep : entities_) {
        for (auto& rp : ep->relationships_) {
            auto& r = *rp;
            std::string where = ep->name() + "." + r.name();
            // A relationship without an inverse name is one-sided and needs no check.
            if (r.inverseName().empty()) continue;
            auto* inv = r.destination_->relationshipNamed(r.inverseName());
            if (!inv) return invalid("inverse of \"" + where + "\" not found");
            if (inv == &r) return invalid("\"" + where + "\" cannot be its own inverse");
            // The inverse must lead back to this entity and must name this relationship as its own
            // inverse. Otherwise the two sides would disagree on the pairing.
            if (inv->destination_ != ep.get() || inv->inverseName() != r.name())
                return invalid("inverse of \"" + where + "\" does not name it back");
            r.inverse_ = inv;
        }
    }
    // Join tables: the side with the smaller "Entity.name" names the table.
    for (auto& ep : entities_) {
        for (auto& rp : ep->relationships_) {
            auto& r = *rp;
            if (!r.usesJoinTable()) continue;
            bool canonical = true;
            // Both sides compare the same two strings, so they agree on the owner. For example,
            // "Author.books" < "Book.authors", so both sides use "Z_Author_books". With no
            // inverse, the relationship owns its table itself.
            if (r.inverse_) canonical = ep->name() + "." + r.name() < r.destination_->name() + "." + r.inverse_->name();
            r.joinIsCanonical_ = canonical;
            const NSRelationshipDescription& owner = canonical ? r : *r.inverse_;
            r.joinTable_ = "Z_" + owner.entity_->name() + "_" + owner.name();
        }
    }
    for (auto& ep : entities_) {
        for (auto& keys : ep->fetchIndexes_) {
            // Each index needs at least one key, and every key must name an attribute or a to-one
            // relationship. A to-many relationship is refused as a key.
            if (keys.empty()) return invalid("empty fetch index on \"" + ep->name() + "\"");
            for (auto& k : keys) {
                auto* rel = ep->relationshipNamed(k);
                if (!ep->attributeNamed(k) && !(rel && !rel->isToMany()))
                    return invalid("fetch index of \"" + ep->name() + "\" names \"" + k + "\", no attribute or to-one");
            }
        }
    }
    return Ok{};
}

Value NSManagedObjectModel::schemaDescription() const {
    // Sorted names so that the same schema always gives the same description.
    std::vector<const NSEntityDescription*> sorted;
    for (auto& e : entities_) sorted.push_back(e.get());
    // Sorting here and below means the same schema always produces the same dictionary, whatever
    // order the entities were added in.
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    Dictionary entities;
    Dictionary joins;
    for (auto* e : sorted) {
        std::vector<std::pair<std::string, Value>> attrs, toOnes;
        for (auto& a : e->attributes()) attrs.emplace_back(a->name(), Value(attributeTypeName(a->attributeType())));
        for (auto* r : e->toOneRelationships()) toOnes.emplace_back(r->name(), Value(r->destinationEntity()->name()));
        // Only a relationship that reports owning its join table adds an entry. The entry records
        // the owner entity and the destination entity.
        for (auto* r : e->toManyRelationships())
            if (r->usesJoinTable() && r->ownsJoinTable())
                joins.set(r->joinTable(), Value::array({Value(e->name()), Value(r->destinationEntity()->name())}));
        std::sort(attrs.begin(), attrs.end(), [](auto& a, auto& b) { return a.first < b.first; });
        std::sort(toOnes.begin(), toOnes.end(), [](auto& a, auto& b) { return a.first < b.first; });
        Dictionary ad, td;
        for (auto& [k, v] : attrs) ad.set(k, v);
        for (auto& [k, v] : toOnes) td.set(k, v);
        entities.set(e->name(), Value::dictionary({{"attributes", Value(std::move(ad))}, {"toOne", Value(std::move(td))}}));
    }
    // The join tables are collected from every entity first and then sorted by table name. Their
    // order in the output therefore depends only on the table names.
    std::vector<std::pair<std::string, Value>> joinList(joins.begin(), joins.end());
    std::sort(joinList.begin(), joinList.end(), [](auto& a, auto& b) { return a.first < b.first; });
    Dictionary sortedJoins;
    for (auto& [k, v] : joinList) sortedJoins.set(k, v);
    return Value::dictionary({{"entities", Value(std::move(entities))}, {"joinTables", Value(std::move(sortedJoins))}});
}
