/*
 * Keeps the objects of one store coordinator in memory and tracks their unsaved changes until save
 * writes them in one batch. Objects are registered weakly by ID, so each ID maps to at most one
 * live object here; objects start as faults and read their row on first access. Changed objects
 * sit in pending_, with per-entity counts, and many-to-many edits sit in joinChanges_.
 * Relationship edits update the inverse side and any built to-many caches. Fetches combine SQL
 * results with pending objects, and save sends the batch, then notifies controllers and observers;
 * merge applies another context's save event.
 */
#include "Platform/ObjectStore/NSManagedObjectContext.h"

#include <algorithm>
#include <atomic>

#include "Platform/ObjectStore/Detail/ResolvedPredicate.h"
#include "Platform/ObjectStore/Detail/SQLQueryBuilder.h"
#include "Platform/ObjectStore/Detail/SQLiteDatabase.h"
#include "Platform/ObjectStore/NSFetchedResultsController.h"
#include "Platform/ObjectStore/ObjectStoreError.h"

QD_IMPLEMENT_CLASS(NSManagedObjectContext)

namespace {
using Row = NSPersistentStoreCoordinator::StoredRow;
using KeySets = std::unordered_map<const NSEntityDescription*, std::unordered_set<int64_t>>;

// Returned by every public entry point that needs a ready store when ready() fails.
std::shared_ptr<NSError> noStore() { return objectStoreError(ObjectStoreErrorCode::NoStore, "the context has no store"); }

// Orders IDs by the entity's index in the model, then by ascending primary key; save uses it to
// sort pending_.
bool byEntityAndKey(const NSManagedObjectID& a, const NSManagedObjectID& b) {
    if (a.entity() != b.entity()) return a.entity()->entityIndex() < b.entity()->entityIndex();
    return a.primaryKey() < b.primaryKey();
}

// The owning side of every join table of the model, by table name.
const NSRelationshipDescription* joinOwner(const NSManagedObjectModel& model, const std::string& table) {
    // Linear scan over every entity's to-many relationships; the first owning relationship naming
    // the table wins. Callers skip a table when this returns nullptr.
    for (auto& e : model.entities())
        for (auto* r : e->toManyRelationships())
            if (r->usesJoinTable() && r->ownsJoinTable() && r->joinTable() == table) return r;
    return nullptr;
}
}  // namespace

namespace {
// Serials start at 1 and are handed out atomically, so contexts built on different threads get
// distinct values; a save event carries the sender's serial so that merge can ignore the sender's
// own event.
uint64_t nextContextSerial() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}
}  // namespace

// Without a coordinator ready() stays false, so lookups return nullptr and fetch, count and save
// return noStore().
NSManagedObjectContext::NSManagedObjectContext() : serial_(nextContextSerial()) {}

NSManagedObjectContext::NSManagedObjectContext(std::shared_ptr<NSPersistentStoreCoordinator> coordinator)
    : coordinator_(std::move(coordinator)), serial_(nextContextSerial()) {}

// Registered and pending objects can outlive the context through their shared owners, so each one
// loses its context pointer here; after that isLive() is false for them and managedObjectContext()
// answers nullptr.
NSManagedObjectContext::~NSManagedObjectContext() {
    for (auto& [id, weak] : registered_)
        if (auto o = weak.lock()) o->context_ = nullptr;
    for (auto& o : pending_) o->context_ = nullptr;
    registered_.clear();
}

// nullptr when the context has no coordinator.
const NSManagedObjectModel* NSManagedObjectContext::managedObjectModel() const {
    return coordinator_ ? coordinator_->managedObjectModel().get() : nullptr;
}

// Readiness is decided lazily on the first call after the coordinator has a store, and it stays
// true from then on. pendingPerEntity_ is sized only at that point, with one counter per model
// entity, indexed by entityIndex().
bool NSManagedObjectContext::ready() {
    if (!storeReady_ && coordinator_ && coordinator_->hasStore()) {
        storeReady_ = true;
        pendingPerEntity_.assign(managedObjectModel()->entities().size(), 0);
    }
    return storeReady_;
}

size_t NSManagedObjectContext::pendingCount(const NSEntityDescription& entity) const {
    // Before ready() has succeeded the counter vector is empty, so every entity reports 0.
    return entity.entityIndex() < pendingPerEntity_.size() ? pendingPerEntity_[entity.entityIndex()] : 0;
}

// ---------------------------------------------------------------- objects

std::shared_ptr<NSManagedObject> NSManagedObjectContext::makeObject(const NSEntityDescription& entity, int64_t key, bool fault,
                                                                    Row* row) {
    // Creates an instance of the entity's registered class and fills its slots. A fetched row
    // hands over its values and to-one keys by move, leaving the row emptied. Otherwise attributes
    // are default-constructed Values and to-ones are 0, which means nil.
    auto obj = std::static_pointer_cast<NSManagedObject>(entity.objectClass()->createInstance());
    obj->entity_ = &entity;
    obj->id_ = NSManagedObjectID(&entity, key);
    obj->context_ = this;
    obj->fault_ = fault;
    size_t nA = entity.attributes().size(), nO = entity.toOneRelationships().size();
    if (row) {  // a fetched row: its values become the object's
        obj->values_ = std::move(row->values);
        obj->toOnes_ = std::move(row->toOnes);
    } else {
        obj->values_.resize(nA);
        obj->toOnes_.assign(nO, 0);
    }
    obj->dirty_.assign(nA + nO, false);
    // Null cache pointers mean "not built yet"; toManyCache() builds them on first use.
    obj->toManyCaches_.resize(entity.toManyRelationships().size());
    // The map holds weak pointers, so registration does not keep an object alive. An earlier entry
    // under the same ID is replaced.
    registered_[obj->id_] = obj;
    return obj;
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::objectRegisteredForID(const NSManagedObjectID& id) const {
    auto it = registered_.find(id);
    // nullptr both when the ID was never registered and when its object has been destroyed.
    return it == registered_.end() ? nullptr : it->second.lock();
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::objectWithID(const NSManagedObjectID& id) {
    // Rejects a null ID, a context without a store, and an ID from another model.
    if (!id || !ready() || id.entity()->managedObjectModel() != managedObjectModel()) return nullptr;
    if (auto o = objectRegisteredForID(id)) return o;
    // Makes a fault without reading the store, so an ID whose row does not exist still yields an
    // object here; the missing row only shows up when the fault is fired.
    return makeObject(*id.entity(), id.primaryKey(), true);
}

Result<std::shared_ptr<NSManagedObject>> NSManagedObjectContext::existingObjectWithID(const NSManagedObjectID& id) {
    auto o = objectWithID(id);
    if (!o) return objectStoreError(ObjectStoreErrorCode::InvalidRequest, "no object for id " + id.description());
    // A missing row detaches the object, which sets gone_. A store error leaves it a fault. Either
    // case ends in an error below.
    fulfillFault(*o);
    if (o->gone_ || o->fault_) return objectStoreError(ObjectStoreErrorCode::InvalidRequest, "no row for id " + id.description());
    return o;
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::insertNewObjectForEntityForName(std::string_view entityName) {
    if (!ready()) return nullptr;
    auto* entity = managedObjectModel()->entityNamed(entityName);
    if (!entity) return nullptr;
    // The key comes from the coordinator at insert time, so the ID is final before the object is
    // saved.
    auto obj = makeObject(*entity, coordinator_->allocateKey(*entity), false);
    for (auto& a : entity->attributes()) obj->values_[a->slot()] = a->defaultValue();
    // A new object has no stored related objects: its to-many caches start empty.
    for (auto& c : obj->toManyCaches_) c = std::make_unique<NSManagedObject::ToManyCache>();
    // Entering pending_ holds a strong reference, so the new object stays alive until it is saved,
    // deleted or reset even if the caller drops it.
    setPending(*obj, Pending::Inserted);
    return obj;
}

void NSManagedObjectContext::forget(const NSManagedObject& object) {
    auto it = registered_.find(object.id_);
    // Erases the entry only when its weak pointer has expired, so a live object registered later
    // under the same ID stays in the map.
    if (it != registered_.end() && it->second.expired()) registered_.erase(it);
}

void NSManagedObjectContext::detach(NSManagedObject& object) {
    auto it = registered_.find(object.id_);
    // Another live object registered under the same ID keeps its entry; only this object's entry
    // or an expired one is erased.
    if (it != registered_.end() && (it->second.expired() || it->second.lock().get() == &object)) registered_.erase(it);
    object.context_ = nullptr;
    // After this isLive() is false, so every mutating call ignores the object.
    object.gone_ = true;
}

// pending_ is an unordered vector in which each object knows its own index, so removal is O(1).
// None to a state appends the object and counts it; a state to another state only relabels; a
// state to None swaps the last element into the hole. Example: removing A from [A,B,C] moves C to
// index 0, sets its pendingIndex_ to 0 and pops, leaving [C,B].
void NSManagedObjectContext::setPending(NSManagedObject& object, Pending state) {
    if (object.pending_ == state) return;
    size_t e = object.entity_->entityIndex();
    if (object.pending_ == Pending::None) {
        object.pendingIndex_ = pending_.size();
        pending_.push_back(object.self<NSManagedObject>());
        ++pendingPerEntity_[e];
        object.pending_ = state;
        return;
    }
    object.pending_ = state;
    if (state != Pending::None) return;
    size_t i = object.pendingIndex_;
    // Moving the element out keeps the object alive until this call returns, because the writes to
    // touched_ and dirty_ below still need it.
    auto keep = std::move(pending_[i]);  // the object may have no other owner
    if (i + 1 != pending_.size()) {
        pending_[i] = std::move(pending_.back());
        pending_[i]->pendingIndex_ = i;
    }
    pending_.pop_back();
    --pendingPerEntity_[e];
    object.touched_ = false;
    // Leaving pending_ also forgets which slots were changed, so a later update starts clean.
    std::fill(object.dirty_.begin(), object.dirty_.end(), false);
}

void NSManagedObjectContext::markUpdated(NSManagedObject& object) {
    // Only an unchanged object becomes Updated; Inserted and Deleted keep their state.
    if (object.pending_ == Pending::None) setPending(object, Pending::Updated);
}

void NSManagedObjectContext::markTouched(NSManagedObject& object) {
    // Relationship edits that change no slot of this object, such as a to-many cache or a join
    // pair, still place it in pending_ as Updated so that save counts it.
    if (!object.isLive() || object.isDeleted()) return;
    object.touched_ = true;
    markUpdated(object);
}

// dirty_ holds attribute slots first, then to-one slots offset by the attribute count. With
// keepChanges a dirty slot keeps the local value and every other slot takes the row's value. The
// row's attribute values are moved out, so a row can be applied only once.
void NSManagedObjectContext::applyRow(NSManagedObject& object, Row& row, bool keepChanges) {
    size_t nA = object.values_.size();
    for (size_t i = 0; i < nA; ++i)
        if (!(keepChanges && object.dirty_[i])) object.values_[i] = std::move(row.values[i]);
    for (size_t i = 0; i < object.toOnes_.size(); ++i)
        if (!(keepChanges && object.dirty_[nA + i])) object.toOnes_[i] = row.toOnes[i];
    object.fault_ = false;
    object.gone_ = false;
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::objectForRow(const NSEntityDescription& entity, Row& row) {
    if (auto o = objectRegisteredForID(NSManagedObjectID(&entity, row.key))) {
        // Unchanged objects take the stored values; unsaved changes are kept.
        if (o->pending_ == Pending::None || o->fault_) applyRow(*o, row, true);
        return o;
    }
    // An unregistered key becomes a new loaded object built from the row.
    return makeObject(entity, row.key, false, &row);
}

void NSManagedObjectContext::fulfillFault(NSManagedObject& object) {
    // No-op for loaded or detached objects.
    if (!object.fault_ || !object.context_) return;
    auto rows = coordinator_->fetchRowsWithKeys(*object.entity_, {object.id_.primaryKey()});
    if (!rows) return;  // stays a fault; the next access tries again
    // An empty result means the row no longer exists. keep holds the object because leaving
    // pending_ can drop its last owner; it is then detached and stays non-fault but gone.
    if (rows->empty()) {
        auto keep = object.self<NSManagedObject>();
        object.fault_ = false;
        setPending(object, Pending::None);
        detach(object);
        return;
    }
    applyRow(object, rows->front(), true);
}

// Fires many faults of one entity with a single read. Rows are applied to whichever object is
// registered under their key; objects already loaded or detached are skipped.
void NSManagedObjectContext::prefetch(const NSEntityDescription& entity, const std::vector<std::shared_ptr<NSManagedObject>>& objects) {
    std::vector<int64_t> keys;
    for (auto& o : objects)
        if (o->fault_ && o->context_) keys.push_back(o->id_.primaryKey());
    if (keys.empty()) return;
    auto rows = coordinator_->fetchRowsWithKeys(entity, keys);
    if (!rows) return;
    for (auto& row : *rows)
        if (auto o = objectRegisteredForID(NSManagedObjectID(&entity, row.key))) applyRow(*o, row, true);
    // Any object still a fault after the read had no row, so it is treated like the empty case of
    // fulfillFault: removed from pending_ and detached.
    for (auto& o : objects)
        if (o->fault_ && o->context_) {
            o->fault_ = false;
            setPending(*o, Pending::None);
            detach(*o);
        }
}

// ---------------------------------------------------------------- attributes and relationships

void NSManagedObjectContext::setAttributeValue(NSManagedObject& object, const NSAttributeDescription& attribute, const Value& value) {
    // Deleted and detached objects ignore writes. The fault is loaded first so that the comparison
    // below sees the stored value and loading cannot overwrite the new one.
    if (!object.isLive() || object.isDeleted()) return;
    fulfillFault(object);
    if (!object.isLive()) return;
    auto v = attribute.coerce(value);
    // coerce yields nothing for a value the attribute cannot hold; the write is then dropped
    // silently.
    if (!v) return;  // does not fit: unchanged
    Value& current = object.values_[attribute.slot()];
    // A value of another kind counts as a change even where == would hold, so only an identical
    // kind and value is skipped.
    if (current.kind() == v->kind() && current == *v) return;
    current = std::move(*v);
    object.dirty_[attribute.slot()] = true;
    markUpdated(object);
}

// Writes the raw key without touching the inverse side; callers keep the inverse in step
// themselves. The dirty index is attribute count plus to-one slot.
void NSManagedObjectContext::assignToOne(NSManagedObject& object, const NSRelationshipDescription& toOne, int64_t key) {
    fulfillFault(object);
    if (!object.isLive() || object.isDeleted()) return;
    int64_t& current = object.toOnes_[toOne.slot()];
    if (current == key) return;
    current = key;
    object.dirty_[object.values_.size() + toOne.slot()] = true;
    markUpdated(object);
}

void NSManagedObjectContext::setRelatedObject(NSManagedObject& object, const NSRelationshipDescription& toOne,
                                              NSManagedObject* target) {
    // The relationship must be a to-one of this object's entity. A non-null target must live in
    // this context, be of the destination entity and be neither gone nor deleted; otherwise
    // nothing changes.
    if (!object.isLive() || object.isDeleted() || toOne.isToMany() || toOne.entity() != object.entity_) return;
    if (target && (target->context_ != this || target->entity_ != toOne.destinationEntity() || target->gone_ ||
                   target->isDeleted()))
        return;
    fulfillFault(object);
    if (!object.isLive()) return;
    const int64_t key = object.id_.primaryKey();
    const int64_t oldKey = object.toOnes_[toOne.slot()];
    const int64_t newKey = target ? target->id_.primaryKey() : 0;
    // Returning when nothing changes avoids touching inverse objects and marking anything updated.
    if (oldKey == newKey) return;
    // Updating the inverse can reorder or shrink pending_; this reference keeps the object alive
    // throughout.
    auto keep = object.self<NSManagedObject>();
    if (auto* inv = toOne.inverseRelationship()) {
        // Example with a to-many inverse: a message moving from session S1 to S2 leaves S1's built
        // cache and joins S2's, and both sessions are marked touched. With a to-one inverse, the
        // old target's back reference is cleared only if it still names this object.
        if (oldKey) {
            if (auto old = objectWithID(NSManagedObjectID(toOne.destinationEntity(), oldKey))) {
                if (!inv->isToMany()) {
                    fulfillFault(*old);
                    if (old->isLive() && old->toOnes_[inv->slot()] == key) assignToOne(*old, *inv, 0);
                } else {
                    // Only a built cache is edited. An unbuilt one is later assembled from the
                    // store plus pending_, which already shows this object's new key.
                    if (auto& c = old->toManyCaches_[inv->slot()]) c->remove(key);
                    markTouched(*old);
                }
            }
        }
        if (target) {
            if (!inv->isToMany()) {
                fulfillFault(*target);
                int64_t previous = target->toOnes_[inv->slot()];
                // For one-to-one pairs the target may already point back at another object P; P's
                // forward reference is cleared so that two objects never claim the same target.
                if (previous && previous != key)
                    if (auto p = objectWithID(NSManagedObjectID(object.entity_, previous))) {
                        fulfillFault(*p);
                        if (p->isLive() && p->toOnes_[toOne.slot()] == newKey) assignToOne(*p, toOne, 0);
                    }
                assignToOne(*target, *inv, key);
            } else {
                if (auto& c = target->toManyCaches_[inv->slot()]) c->add(key);
                markTouched(*target);
            }
        }
    }
    // The object's own key is written last, after both inverse sides have been updated.
    assignToOne(object, toOne, newKey);
}

void NSManagedObjectContext::recordJoin(const NSRelationshipDescription& rel, int64_t ownerKey, int64_t targetKey, bool add) {
    // Pairs are always stored in the owning side's order, so either side produces the same key.
    // Example: for the non-owning side, owner 5 and target 9 are stored as (9,5). The latest add
    // or remove of a pair overwrites earlier entries.
    auto pair = rel.ownsJoinTable() ? std::make_pair(ownerKey, targetKey) : std::make_pair(targetKey, ownerKey);
    joinChanges_[rel.joinTable()].pairs[pair] = add;
}

void NSManagedObjectContext::addRelatedObject(NSManagedObject& object, const NSRelationshipDescription& toMany,
                                              NSManagedObject& target) {
    if (!object.isLive() || object.isDeleted() || !toMany.isToMany() || toMany.entity() != object.entity_) return;
    if (target.context_ != this || target.entity_ != toMany.destinationEntity() || target.gone_ || target.isDeleted()) return;
    auto* inv = toMany.inverseRelationship();
    // Without a join table the to-many mirrors a to-one on the target, so setting the target's
    // to-one does all the work, including this object's cache.
    if (!toMany.usesJoinTable()) {
        setRelatedObject(target, *inv, &object);
        return;
    }
    // A join pair is recorded, the built caches on both sides are updated, and both objects are
    // marked touched so save sees them even when no slot changed.
    recordJoin(toMany, object.id_.primaryKey(), target.id_.primaryKey(), true);
    if (auto& c = object.toManyCaches_[toMany.slot()]) c->add(target.id_.primaryKey());
    markTouched(object);
    if (inv) {
        if (auto& c = target.toManyCaches_[inv->slot()]) c->add(object.id_.primaryKey());
        markTouched(target);
    }
}

void NSManagedObjectContext::removeRelatedObject(NSManagedObject& object, const NSRelationshipDescription& toMany,
                                                 NSManagedObject& target) {
    if (!object.isLive() || object.isDeleted() || !toMany.isToMany() || toMany.entity() != object.entity_) return;
    // Unlike add, a gone or deleted target is accepted here.
    if (target.context_ != this || target.entity_ != toMany.destinationEntity()) return;
    auto* inv = toMany.inverseRelationship();
    if (!toMany.usesJoinTable()) {
        fulfillFault(target);
        // The target's to-one is cleared only while it still names this object; a target that
        // already points elsewhere is left alone.
        if (target.isLive() && target.toOnes_[inv->slot()] == object.id_.primaryKey()) setRelatedObject(target, *inv, nullptr);
        return;
    }
    recordJoin(toMany, object.id_.primaryKey(), target.id_.primaryKey(), false);
    if (auto& c = object.toManyCaches_[toMany.slot()]) c->remove(target.id_.primaryKey());
    markTouched(object);
    if (inv) {
        if (auto& c = target.toManyCaches_[inv->slot()]) c->remove(object.id_.primaryKey());
        markTouched(target);
    }
}

std::shared_ptr<NSManagedObject> NSManagedObjectContext::relatedObject(const NSManagedObject& object,
                                                                       const NSRelationshipDescription& toOne) {
    // nullptr for a detached object or a relationship that is not a to-one of its entity.
    if (!object.context_ || toOne.isToMany() || toOne.entity() != object.entity_) return nullptr;
    fulfillFault(const_cast<NSManagedObject&>(object));
    int64_t key = object.toOnes_[toOne.slot()];
    if (!key) return nullptr;
    // A target that has not been loaded comes back as a fault. Only one already known to be gone
    // is filtered out; a missing row is found on its first access.
    auto target = objectWithID(NSManagedObjectID(toOne.destinationEntity(), key));
    return target && !target->gone_ ? target : nullptr;
}

NSManagedObject::ToManyCache& NSManagedObjectContext::toManyCache(const NSManagedObject& object,
                                                                 const NSRelationshipDescription& toMany) {
    // Built once for each object and relationship, then edited in place, until merge resets it.
    auto& slot = const_cast<NSManagedObject&>(object).toManyCaches_[toMany.slot()];
    if (slot) return *slot;
    auto cache = std::make_unique<NSManagedObject::ToManyCache>();
    const int64_t key = object.id_.primaryKey();
    const NSEntityDescription* dest = toMany.destinationEntity();
    // Stored objects read their keys in ascending order, either from the join table or from the
    // destination table's foreign-key column named after the inverse. Inserted objects skip the
    // query because nothing is stored for them. A failed query leaves only the overlays below.
    if (!object.isInserted()) {
        std::string sql;
        if (toMany.usesJoinTable())
            sql = std::string("SELECT \"") + toMany.joinDestinationColumn() + "\" FROM " + quoteIdentifier(toMany.joinTable()) +
                  " WHERE \"" + toMany.joinSourceColumn() + "\" = ?1 ORDER BY 1";
        else
            sql = "SELECT \"Z_PK\" FROM " + quoteIdentifier(dest->name()) + " WHERE " +
                  quoteIdentifier(toMany.inverseRelationship()->name()) + " = ?1 ORDER BY \"Z_PK\"";
        if (auto keys = coordinator_->fetchIntegers(sql, {Value(key)}))
            for (int64_t k : *keys) cache->add(k);
    }
    // This context's unsaved changes.
    if (toMany.usesJoinTable()) {
        auto it = joinChanges_.find(toMany.joinTable());
        if (it != joinChanges_.end())
            for (auto& [pair, added] : it->second.pairs) {
                // For the non-owning side the pair is read reversed, matching recordJoin's storage
                // order.
                int64_t mine = toMany.ownsJoinTable() ? pair.first : pair.second;
                int64_t other = toMany.ownsJoinTable() ? pair.second : pair.first;
                if (mine != key) continue;
                if (added) cache->add(other);
                else cache->remove(other);
            }
    }
    // Pending destination objects override the store. Deleted ones leave; loaded ones pointing
    // here join; loaded ones whose changed to-one now points elsewhere leave. Example: stored
    // [3,7], message 7 moved to another session, new message 12 set here, giving [3,12]. For join
    // tables inv is null, so only deletions apply.
    if (pendingCount(*dest)) {
        const auto* inv = toMany.usesJoinTable() ? nullptr : toMany.inverseRelationship();
        size_t column = dest->attributes().size() + (inv ? inv->slot() : 0);
        for (auto& p : pending_) {
            if (p->entity_ != dest) continue;
            if (p->isDeleted()) {
                cache->remove(p->id_.primaryKey());
            } else if (inv && !p->fault_) {
                if (p->toOnes_[inv->slot()] == key) cache->add(p->id_.primaryKey());
                else if (p->dirty_[column]) cache->remove(p->id_.primaryKey());
            }
        }
    }
    slot = std::move(cache);
    return *slot;
}

const std::vector<int64_t>& NSManagedObjectContext::relatedKeys(const NSManagedObject& object,
                                                                const NSRelationshipDescription& toMany) {
    // An invalid request answers this shared empty vector. A real answer is a reference into the
    // cache and stays valid only until that cache is reset.
    static const std::vector<int64_t> none;
    if (!object.context_ || !toMany.isToMany() || toMany.entity() != object.entity_) return none;
    return toManyCache(object, toMany).keys;
}

std::vector<std::shared_ptr<NSManagedObject>> NSManagedObjectContext::relatedObjects(const NSManagedObject& object,
                                                                                     const NSRelationshipDescription& toMany) {
    std::vector<std::shared_ptr<NSManagedObject>> out;
    const auto keys = relatedKeys(object, toMany);  // a copy: loading may drop the cache
    out.reserve(keys.size());
    // Each key yields a registered object or a new fault. The faults are then loaded with one
    // read, and those without a row are dropped.
    for (int64_t k : keys)
        if (auto o = objectWithID(NSManagedObjectID(toMany.destinationEntity(), k))) out.push_back(std::move(o));
    prefetch(*toMany.destinationEntity(), out);
    std::erase_if(out, [](auto& o) { return o->gone_; });
    return out;
}

// ---------------------------------------------------------------- delete

void NSManagedObjectContext::deleteObject(const std::shared_ptr<NSManagedObject>& object) {
    // Ignores null objects, objects of other contexts, and objects that are gone or already
    // deleted.
    if (!object || object->context_ != this || object->gone_ || object->isDeleted()) return;
    NSManagedObject& o = *object;
    fulfillFault(o);
    if (!o.isLive()) return;
    const bool wasInserted = o.isInserted();
    const int64_t key = o.id_.primaryKey();
    // An inserted object is relabelled without setPending, so it keeps its place and its count in
    // pending_. Being Deleted during the rule pass stops cascades from recursing back into it and
    // makes relationship calls skip it.
    if (wasInserted) o.pending_ = Pending::Deleted;  // still counted; forgotten below
    else setPending(o, Pending::Deleted);
    for (auto& rp : o.entity_->relationships()) {
        const NSRelationshipDescription& r = *rp;
        // NoAction and Deny leave related objects untouched; Deny is only checked at save. Cascade
        // deletes each related object recursively. Any other rule clears this object from the
        // related object's inverse.
        if (r.deleteRule() == NSDeleteRule::NoAction || r.deleteRule() == NSDeleteRule::Deny) continue;
        std::vector<std::shared_ptr<NSManagedObject>> related;
        if (r.isToMany()) related = relatedObjects(o, r);
        else if (auto t = relatedObject(o, r)) related.push_back(std::move(t));
        for (auto& t : related) {
            if (r.deleteRule() == NSDeleteRule::Cascade) {
                deleteObject(t);
                continue;
            }
            const auto* inv = r.inverseRelationship();
            if (!inv || t->isDeleted() || !t->isLive()) continue;
            if (!inv->isToMany()) {
                fulfillFault(*t);
                if (t->isLive() && t->toOnes_[inv->slot()] == key) assignToOne(*t, *inv, 0);
            } else {
                // Removing a many-to-many link also records the join pair removal, so save deletes
                // the stored pair.
                if (r.isToMany()) recordJoin(r, key, t->id_.primaryKey(), false);
                if (auto& c = t->toManyCaches_[inv->slot()]) c->remove(key);
                markTouched(*t);
            }
        }
    }
    // Nothing is stored for an object that was never saved. Join pairs naming its key on its own
    // side are erased, then it leaves pending_ and is detached, so save writes nothing for it.
    if (wasInserted) {
        // Never stored: forget it, and the pairs of join tables that name it.
        for (auto& [table, changes] : joinChanges_) {
            auto* owner = joinOwner(*managedObjectModel(), table);
            if (!owner) continue;
            std::erase_if(changes.pairs, [&](auto& entry) {
                return (owner->entity() == o.entity_ && entry.first.first == key) ||
                       (owner->destinationEntity() == o.entity_ && entry.first.second == key);
            });
        }
        o.pending_ = Pending::Inserted;
        auto keep = object;
        setPending(o, Pending::None);
        detach(o);
    }
}

// ---------------------------------------------------------------- fetch

Result<std::vector<std::shared_ptr<NSManagedObject>>> NSManagedObjectContext::fetch(
    const NSEntityDescription& entity, const ResolvedPredicate& predicate,
    const std::vector<std::pair<ResolvedPath, bool>>& sorts, size_t offset, size_t limit, size_t batchSize) {
    // Sorts become ORDER BY terms followed by the primary key in the last sort's direction, so
    // ties resolve in a fixed order in SQL and in memory alike.
    SQLQueryBuilder q(entity);
    std::string where = predicate.sql(q);
    std::string order;
    for (auto& [path, ascending] : sorts) order += path.sql(q, q.rootScope(), "t0") + (ascending ? " ASC, " : " DESC, ");
    const bool lastAscending = sorts.empty() || sorts.back().second;
    order += std::string("t0.\"Z_PK\"") + (lastAscending ? " ASC" : " DESC");
    const size_t pendingHere = pendingCount(entity);
    // With a batch size and no pending objects of the entity, only keys are selected. Every result
    // starts as a fault, and only the first batchSize are loaded here.
    const bool keysOnly = batchSize > 0 && pendingHere == 0;
    std::string sql = "SELECT " + (keysOnly ? std::string("t0.\"Z_PK\"") : coordinator_->rowColumns(entity, "t0")) + " " +
                      q.fromClause() + (where.empty() ? "" : " WHERE " + where) + " ORDER BY " + order;
    // With unsaved changes the window must also cover the rows they may displace.
    size_t sqlOffset = pendingHere ? 0 : offset;
    size_t sqlLimit = limit ? (pendingHere ? offset + limit + pendingHere : limit) : 0;
    if (sqlLimit || sqlOffset)
        sql += " LIMIT " + q.bind(sqlLimit ? Value(int64_t(sqlLimit)) : Value(-1)) + " OFFSET " + q.bind(Value(int64_t(sqlOffset)));

    std::vector<std::shared_ptr<NSManagedObject>> objects;
    if (keysOnly) {
        auto keys = coordinator_->fetchIntegers(sql, q.binds());
        if (!keys) return keys.error();
        for (int64_t k : *keys) objects.push_back(objectWithID(NSManagedObjectID(&entity, k)));
        std::vector<std::shared_ptr<NSManagedObject>> first(objects.begin(), objects.begin() + std::min(batchSize, objects.size()));
        prefetch(entity, first);
        return objects;
    }
    auto rows = coordinator_->fetchRows(entity, sql, q.binds());
    if (!rows) return rows.error();
    objects.reserve(rows->size());
    for (auto& row : *rows) objects.push_back(objectForRow(entity, row));
    if (!pendingHere) return objects;

    // Stored rows of pending objects may be stale, so they are dropped and re-added from memory
    // below, judged by the predicate on their current values; deleted ones do not come back.
    std::erase_if(objects, [](auto& o) { return o->pending_ != Pending::None; });
    // Copied first because firing a fault can detach an object and reorder pending_ mid-loop.
    std::vector<std::shared_ptr<NSManagedObject>> changed;
    for (auto& p : pending_)
        if (p->entity_ == &entity && !p->isDeleted()) changed.push_back(p);
    for (auto& p : changed) {
        fulfillFault(*p);
        if (p->isLive() && !p->isDeleted() && predicate.evaluate(*p)) objects.push_back(p);
    }
    // Reapplies the SQL order in memory with compareStoredValues and the same key tie-break;
    // stable_sort keeps SQL order for exact ties.
    std::stable_sort(objects.begin(), objects.end(), [&](const auto& a, const auto& b) {
        for (auto& [path, ascending] : sorts) {
            int c = compareStoredValues(path.valueFor(*a), path.valueFor(*b));
            if (c) return ascending ? c < 0 : c > 0;
        }
        return lastAscending ? a->id_.primaryKey() < b->id_.primaryKey() : a->id_.primaryKey() > b->id_.primaryKey();
    });
    // Offset, then limit, now on the merged list.
    if (offset >= objects.size()) return std::vector<std::shared_ptr<NSManagedObject>>();
    objects.erase(objects.begin(), objects.begin() + offset);
    if (limit && objects.size() > limit) objects.resize(limit);
    return objects;
}

namespace {
struct PreparedRequest {
    const NSEntityDescription* entity = nullptr;
    ResolvedPredicate predicate;
    std::vector<std::pair<ResolvedPath, bool>> sorts;
};

// Resolves the entity name, the predicate and each sort key against the model; the first failure
// is returned as it is.
Result<PreparedRequest> prepareRequest(const NSManagedObjectModel& model, const NSFetchRequest& request) {
    PreparedRequest out;
    out.entity = model.entityNamed(request.entityName());
    if (!out.entity)
        return objectStoreError(ObjectStoreErrorCode::InvalidRequest, "unknown entity \"" + request.entityName() + "\"");
    auto predicate = ResolvedPredicate::resolve(*out.entity, request.predicate());
    if (!predicate) return predicate.error();
    out.predicate = std::move(*predicate);
    for (auto& sd : request.sortDescriptors()) {
        auto path = ResolvedPath::resolve(*out.entity, sd.key());
        if (!path) return path.error();
        out.sorts.emplace_back(std::move(*path), sd.ascending());
    }
    return out;
}
}  // namespace

Result<std::vector<std::shared_ptr<NSManagedObject>>> NSManagedObjectContext::executeFetchRequest(const NSFetchRequest& request) {
    if (!ready()) return noStore();
    auto prepared = prepareRequest(*managedObjectModel(), request);
    if (!prepared) return prepared.error();
    // Offset, limit and batch size come straight from the request; 0 for limit or batch size means
    // none.
    return fetch(*prepared->entity, prepared->predicate, prepared->sorts, request.fetchOffset(), request.fetchLimit(),
                 request.fetchBatchSize());
}

Result<int64_t> NSManagedObjectContext::countForFetchRequest(const NSFetchRequest& request) {
    if (!ready()) return noStore();
    auto prepared = prepareRequest(*managedObjectModel(), request);
    if (!prepared) return prepared.error();
    const auto& entity = *prepared->entity;
    // Pending objects can change the match set, so the count runs the merging fetch, unsorted
    // because order does not matter to a count.
    if (pendingCount(entity)) {
        auto objects = fetch(entity, prepared->predicate, {}, request.fetchOffset(), request.fetchLimit(), 0);
        if (!objects) return objects.error();
        return int64_t(objects->size());
    }
    SQLQueryBuilder q(entity);
    std::string where = prepared->predicate.sql(q);
    auto counts = coordinator_->fetchIntegers("SELECT COUNT(*) " + q.fromClause() + (where.empty() ? "" : " WHERE " + where), q.binds());
    if (!counts) return counts.error();
    int64_t n = counts->empty() ? 0 : counts->front();
    // Offset and limit are applied to the SQL count arithmetically. Example: 12 matches, offset
    // 10, limit 5 gives max(0,2)=2, then min(2,5)=2.
    n = std::max<int64_t>(0, n - int64_t(request.fetchOffset()));
    if (request.fetchLimit()) n = std::min<int64_t>(n, int64_t(request.fetchLimit()));
    return n;
}

// Results follow pending_'s current order, which swaps and save's sort change.
std::vector<std::shared_ptr<NSManagedObject>> NSManagedObjectContext::pendingObjects(Pending state) const {
    std::vector<std::shared_ptr<NSManagedObject>> out;
    for (auto& p : pending_)
        if (p->pending_ == state) out.push_back(p);
    return out;
}

// ---------------------------------------------------------------- save

Status NSManagedObjectContext::writeChanges() {
    // Rows in key order per table: appends to the tables' B-trees, and the event's order.
    std::sort(pending_.begin(), pending_.end(), [](auto& a, auto& b) { return byEntityAndKey(a->id_, b->id_); });
    // setPending depends on pendingIndex_, so the indices are refreshed after reordering.
    for (size_t i = 0; i < pending_.size(); ++i) pending_[i]->pendingIndex_ = i;
    std::vector<NSManagedObject*> order;
    order.reserve(pending_.size());
    for (auto& p : pending_) order.push_back(p.get());
    NSPersistentStoreCoordinator::SaveBatch batch;
    for (auto* o : order) {
        // The batch points into the object's own vectors rather than holding copies, so the
        // objects must stay alive and unchanged until executeSave returns.
        NSPersistentStoreCoordinator::SaveBatch::Row row{o->entity_, o->id_.primaryKey(), &o->values_, &o->toOnes_, &o->dirty_};
        switch (o->pending_) {
        case Pending::Inserted: batch.inserts.push_back(row); break;
        case Pending::Updated:
            // Only loaded objects with a dirty slot produce an UPDATE. Touched-only objects, whose
            // changes are join pairs or caches, write no row.
            if (!o->fault_ && std::find(o->dirty_.begin(), o->dirty_.end(), true) != o->dirty_.end()) batch.updates.push_back(row);
            break;
        case Pending::Deleted: batch.deletes.emplace_back(o->entity_, o->id_.primaryKey()); break;
        case Pending::None: break;
        }
    }
    // Join changes go in as recorded, in owner order, with the table name borrowed from the map
    // key.
    for (auto& [table, changes] : joinChanges_)
        for (auto& [pair, added] : changes.pairs) batch.joins.push_back({&table, pair.first, pair.second, added});
    return coordinator_->executeSave(batch);
}

// Collects the keys this save refers to through dirty to-ones and added join pairs, asks the store
// which exist, and treats keys that are neither stored nor inserted by this save as missing.
// Returns true only when something was missing and has been dropped, which tells save to retry; a
// query error or no missing key returns false.
bool NSManagedObjectContext::repairDanglingReferences() {
    // Keys this save refers to, per entity; rows inserted by the save exist.
    KeySets wanted, inserted;
    for (auto& p : pending_) {
        if (p->isInserted()) inserted[p->entity_].insert(p->id_.primaryKey());
        if (p->isDeleted() || p->fault_) continue;
        size_t nA = p->values_.size();
        for (auto* r : p->entity_->toOneRelationships())
            if (p->toOnes_[r->slot()] && p->dirty_[nA + r->slot()]) wanted[r->destinationEntity()].insert(p->toOnes_[r->slot()]);
    }
    std::unordered_map<std::string, const NSRelationshipDescription*> owners;
    for (auto& [table, changes] : joinChanges_) {
        auto* owner = joinOwner(*managedObjectModel(), table);
        owners[table] = owner;
        for (auto& [pair, added] : changes.pairs)
            if (added && owner) {
                wanted[owner->entity()].insert(pair.first);
                wanted[owner->destinationEntity()].insert(pair.second);
            }
    }
    KeySets missing;
    for (auto& [entity, keys] : wanted) {
        std::string json = "[";
        // The keys travel as one JSON array bound to ?1 and read with json_each. Example: keys 4
        // and 9 give "[4,9]", in the set's unspecified order.
        for (int64_t k : keys) json += (json.size() > 1 ? "," : "") + std::to_string(k);
        json += "]";
        auto found = coordinator_->fetchIntegers("SELECT \"Z_PK\" FROM " + quoteIdentifier(entity->name()) +
                                                     " WHERE \"Z_PK\" IN (SELECT value FROM json_each(?1))",
                                                 {Value(json)});
        if (!found) return false;
        std::unordered_set<int64_t> exists(found->begin(), found->end());
        for (int64_t k : keys)
            if (!exists.count(k) && !inserted[entity].count(k)) missing[entity].insert(k);
    }
    if (missing.empty()) return false;
    for (auto& p : pending_) {
        if (p->isDeleted() || p->fault_) continue;
        for (auto* r : p->entity_->toOneRelationships()) {
            auto it = missing.find(r->destinationEntity());
            // Clears every loaded pending to-one naming a missing key, not only the dirty ones.
            if (it != missing.end() && it->second.count(p->toOnes_[r->slot()])) p->toOnes_[r->slot()] = 0;
        }
    }
    for (auto& [table, changes] : joinChanges_) {
        auto* owner = owners[table];
        if (!owner) continue;
        std::erase_if(changes.pairs, [&](auto& entry) {
            return missing[owner->entity()].count(entry.first.first) ||
                   missing[owner->destinationEntity()].count(entry.first.second);
        });
    }
    return true;
}

Status NSManagedObjectContext::save() {
    if (!ready()) return noStore();
    if (pending_.empty()) return Ok{};
    // Deny rules: a deleted object must not leave related objects behind.
    for (size_t i = 0; i < pending_.size(); ++i) {
        auto p = pending_[i];
        if (!p->isDeleted()) continue;
        for (auto& r : p->entity_->relationships()) {
            if (r->deleteRule() != NSDeleteRule::Deny) continue;
            std::vector<std::shared_ptr<NSManagedObject>> related;
            if (r->isToMany()) related = relatedObjects(*p, *r);
            else if (auto t = relatedObject(*p, *r)) related.push_back(t);
            for (auto& t : related)
                if (!t->isDeleted())
                    return objectStoreError(ObjectStoreErrorCode::DeleteDenied,
                                            p->entity_->name() + "." + r->name() + " still holds objects");
        }
    }
    auto status = writeChanges();
    // A related row deleted elsewhere meanwhile: the reference is dropped, the rest saved.
    if (!status && isForeignKeyFailure(status.error()) && repairDanglingReferences()) status = writeChanges();
    if (!status) return status;

    DidSaveEvent event{coordinator_, serial_, {}, {}, {}};
    // pending_ is emptied before states are reset and objects detached, so callbacks see a context
    // without changes; done holds the objects until the loop ends.
    auto done = std::move(pending_);
    pending_.clear();
    std::fill(pendingPerEntity_.begin(), pendingPerEntity_.end(), 0);
    joinChanges_.clear();
    for (auto& o : done) {
        switch (o->pending_) {
        case Pending::Inserted: event.insertedObjects.push_back(o->id_); break;
        case Pending::Updated: event.updatedObjects.push_back(o->id_); break;
        case Pending::Deleted: event.deletedObjects.push_back(o->id_); break;
        case Pending::None: break;
        }
        bool deleted = o->isDeleted();
        o->pending_ = Pending::None;
        o->touched_ = false;
        std::fill(o->dirty_.begin(), o->dirty_.end(), false);
        // Deleted objects leave the context after the event records their IDs.
        if (deleted) detach(*o);
    }
    done.clear();

    std::vector<NSManagedObjectID> changed = event.insertedObjects;
    changed.insert(changed.end(), event.updatedObjects.begin(), event.updatedObjects.end());
    changed.insert(changed.end(), event.deletedObjects.begin(), event.deletedObjects.end());
    // Holds the context alive in case a controller or observer drops its last owner.
    auto keep = self<NSManagedObjectContext>();
    notifyControllers(changed);
    auto observers = observers_;  // an observer may remove itself
    for (auto& [token, observer] : observers) observer(event);
    return Ok{};
}

// ---------------------------------------------------------------- merge

void NSManagedObjectContext::mergeChangesFromContextDidSaveNotification(const DidSaveEvent& event) {
    // Ignores events from other coordinators and the context's own events, by serial. A registered
    // object whose row was deleted leaves pending_ even with unsaved changes, and is detached.
    if (!ready() || event.coordinator != coordinator_ || event.sender == serial_) return;
    auto keep = self<NSManagedObjectContext>();
    KeySets deleted;
    for (auto& id : event.deletedObjects) {
        deleted[id.entity()].insert(id.primaryKey());
        if (auto o = objectRegisteredForID(id)) {
            setPending(*o, Pending::None);
            detach(*o);
        }
    }
    if (!deleted.empty()) {
        // Unsaved references to deleted rows are dropped (the store cleared its own).
        for (auto& p : pending_) {
            // Pending to-ones naming deleted rows are cleared and marked dirty, so save writes nil
            // instead of a dangling key. Faults are skipped because their slots hold no values.
            if (p->fault_) continue;
            size_t nA = p->values_.size();
            for (auto* r : p->entity_->toOneRelationships()) {
                auto it = deleted.find(r->destinationEntity());
                int64_t& k = p->toOnes_[r->slot()];
                if (k && it != deleted.end() && it->second.count(k)) {
                    k = 0;
                    p->dirty_[nA + r->slot()] = true;
                }
            }
        }
        for (auto& [table, changes] : joinChanges_) {
            auto* owner = joinOwner(*managedObjectModel(), table);
            if (!owner) continue;
            // Join pairs naming a deleted key on their respective side are dropped from this
            // context's unsaved changes.
            std::erase_if(changes.pairs, [&](auto& entry) {
                return deleted[owner->entity()].count(entry.first.first) || deleted[owner->destinationEntity()].count(entry.first.second);
            });
        }
    }
    // Loaded objects take the saved values (their own unsaved changes win).
    std::unordered_map<const NSEntityDescription*, std::vector<std::shared_ptr<NSManagedObject>>> refresh;
    for (auto& id : event.updatedObjects)
        if (auto o = objectRegisteredForID(id); o && !o->fault_ && !o->gone_) refresh[id.entity()].push_back(o);
    for (auto& [entity, objects] : refresh) {
        std::vector<int64_t> keys;
        for (auto& o : objects) keys.push_back(o->id_.primaryKey());
        // One read per entity. applyRow keeps dirty slots. A failed read leaves that entity's
        // objects unrefreshed, and an object whose row is missing is detached.
        auto rows = coordinator_->fetchRowsWithKeys(*entity, keys);
        if (!rows) continue;
        std::unordered_set<int64_t> found;
        for (auto& row : *rows) {
            found.insert(row.key);
            if (auto o = objectRegisteredForID(NSManagedObjectID(entity, row.key))) applyRow(*o, row, true);
        }
        for (auto& o : objects)
            if (!found.count(o->id_.primaryKey())) {
                setPending(*o, Pending::None);
                detach(*o);
            }
    }
    // To-many caches are rebuilt on their next use.
    for (auto& [id, weak] : registered_)
        if (auto o = weak.lock())
            for (auto& c : o->toManyCaches_)
                if (!o->isInserted()) c.reset();
    std::vector<NSManagedObjectID> changed = event.insertedObjects;
    changed.insert(changed.end(), event.updatedObjects.begin(), event.updatedObjects.end());
    changed.insert(changed.end(), event.deletedObjects.begin(), event.deletedObjects.end());
    // Controllers are told about the merge; did-save observers are not.
    notifyControllers(changed);
}

int NSManagedObjectContext::addDidSaveObserver(DidSaveObserver observer) {
    // Tokens increase from nextObserverToken_ and identify the observer for removal.
    int token = nextObserverToken_++;
    observers_.emplace_back(token, std::move(observer));
    return token;
}

void NSManagedObjectContext::removeDidSaveObserver(int token) {
    // An unknown token removes nothing.
    std::erase_if(observers_, [token](auto& entry) { return entry.first == token; });
}

void NSManagedObjectContext::registerFetchedResultsController(const std::shared_ptr<NSFetchedResultsController>& controller) {
    // Controllers are held weakly and pruned on each registration; a controller that is already
    // registered is not added twice.
    std::erase_if(controllers_, [](auto& w) { return w.expired(); });
    for (auto& w : controllers_)
        if (w.lock() == controller) return;
    controllers_.push_back(controller);
}

void NSManagedObjectContext::notifyControllers(const std::vector<NSManagedObjectID>& changed) {
    // Nothing to report for an empty change list.
    if (changed.empty()) return;
    std::erase_if(controllers_, [](auto& w) { return w.expired(); });
    // Copied because a controller's callback may register another controller.
    auto controllers = controllers_;
    std::unordered_set<NSManagedObjectID> ids(changed.begin(), changed.end());
    for (auto& w : controllers)
        if (auto c = w.lock()) c->contextDidChange(ids);
}

// Every unsaved change is dropped and every object loses its context, which makes it not live;
// gone_ is left as it was. storeReady_ and the counter size survive.
void NSManagedObjectContext::reset() {
    for (auto& [id, weak] : registered_)
        if (auto o = weak.lock()) o->context_ = nullptr;
    for (auto& o : pending_) o->context_ = nullptr;
    registered_.clear();
    // Holds the pending objects until the end of the call so none is destroyed while the container
    // is being cleared.
    auto dropped = std::move(pending_);
    pending_.clear();
    std::fill(pendingPerEntity_.begin(), pendingPerEntity_.end(), 0);
    joinChanges_.clear();
}
