/*
 * A managed object's access layer: values, to-one keys and relationships are read and written
 * through its context, which does the storage and bookkeeping. Reads first fire the fault so a row
 * not yet loaded is fetched on demand. Key-value access by name resolves the entity's attribute or
 * relationship and delegates to the slot- or relationship-based calls; with no entity or context,
 * reads give nil or empty and writes do nothing.
 */
#include "Platform/ObjectStore/NSManagedObject.h"

#include "Platform/ObjectStore/NSManagedObjectContext.h"

QD_IMPLEMENT_CLASS(NSManagedObject)

NSManagedObject::~NSManagedObject() {
    // Lets the context drop its record of this object.
    if (context_) context_->forget(*this);
}

void NSManagedObject::fireFault() const {
    // Accessors are const, so the const is cast away to let the context load the row into this
    // object.
    if (fault_ && context_) context_->fulfillFault(const_cast<NSManagedObject&>(*this));
}

void NSManagedObject::willAccessValueForKey(std::string_view) const { fireFault(); }

const Value& NSManagedObject::valueAtSlot(size_t attributeSlot) const {
    static const Value nil;
    fireFault();
    // A slot past the loaded values yields a shared nil rather than touching the vector.
    return attributeSlot < values_.size() ? values_[attributeSlot] : nil;
}

int64_t NSManagedObject::keyForToOne(const NSRelationshipDescription& toOne) const {
    // A relationship of another entity or a to-many one yields key 0.
    if (toOne.entity() != entity_ || toOne.isToMany()) return 0;
    fireFault();
    return toOnes_[toOne.slot()];
}

std::shared_ptr<NSManagedObject> NSManagedObject::relatedObject(const NSRelationshipDescription& toOne) const {
    return context_ ? context_->relatedObject(*this, toOne) : nullptr;
}

std::vector<std::shared_ptr<NSManagedObject>> NSManagedObject::relatedObjects(const NSRelationshipDescription& toMany) const {
    if (!context_) return {};
    return context_->relatedObjects(*this, toMany);
}

size_t NSManagedObject::countForToMany(const NSRelationshipDescription& toMany) const {
    return context_ ? context_->relatedKeys(*this, toMany).size() : 0;
}

Value NSManagedObject::valueForUndefinedKey(std::string_view key) const {
    if (!entity_) return Value();
    if (auto* a = entity_->attributeNamed(key)) return valueAtSlot(a->slot());
    auto* r = entity_->relationshipNamed(key);
    if (!r) return Value();
    // A to-one yields the related object (nil when none); a to-many yields an Array of the related
    // objects.
    if (!r->isToMany()) return Value(relatedObject(*r));
    Array out;
    for (auto& o : relatedObjects(*r)) out.push_back(Value(o));
    return Value(std::move(out));
}

void NSManagedObject::setValueForUndefinedKey(const Value& value, std::string_view key) {
    if (!entity_ || !context_) return;
    if (auto* a = entity_->attributeNamed(key)) {
        context_->setAttributeValue(*this, *a, value);
        return;
    }
    auto* r = entity_->relationshipNamed(key);
    if (!r) return;
    if (!r->isToMany()) {
        // Nil or null clears the to-one; a value that is not a managed object is ignored.
        if (value.isNilOrNull()) context_->setRelatedObject(*this, *r, nullptr);
        else if (auto o = value.objectAs<NSManagedObject>()) context_->setRelatedObject(*this, *r, o.get());
        return;
    }
    if (!value.isArray() && !value.isNilOrNull()) return;
    // The to-many becomes exactly the given objects.
    std::vector<std::shared_ptr<NSManagedObject>> wanted;
    for (size_t i = 0; i < value.count(); ++i)
        if (auto o = value[i].objectAs<NSManagedObject>()) wanted.push_back(std::move(o));
    auto keep = self<NSManagedObject>();
    for (auto& current : relatedObjects(*r)) {
        bool stays = std::any_of(wanted.begin(), wanted.end(), [&](auto& w) { return w.get() == current.get(); });
        // Membership is by identity of the object instance, not by objectID.
        if (!stays && context_) context_->removeRelatedObject(*this, *r, *current);
    }
    for (auto& w : wanted)
        if (context_) context_->addRelatedObject(*this, *r, *w);
}

// Each dotted step must name a to-one relationship: "session.sessionId" fetches the session, then
// reads sessionId from it with valueForKey. A to-many, an unknown key or a missing object in the
// middle gives nil; hold keeps each intermediate object alive until the next step.
Value NSManagedObject::valueForKeyPath(std::string_view path) const {
    std::shared_ptr<NSManagedObject> hold;
    const NSManagedObject* o = this;
    while (true) {
        size_t dot = path.find('.');
        std::string_view key = path.substr(0, dot);
        if (dot == std::string_view::npos) return o->valueForKey(key);
        auto* r = o->entity_ ? o->entity_->relationshipNamed(key) : nullptr;
        if (!r || r->isToMany()) return Value();
        hold = o->relatedObject(*r);
        if (!hold) return Value();
        o = hold.get();
        path.remove_prefix(dot + 1);
    }
}

std::shared_ptr<NSManagedObject> NSManagedObject::relatedObjectForKey(std::string_view key) const {
    auto* r = entity_ ? entity_->relationshipNamed(key) : nullptr;
    return r && !r->isToMany() ? relatedObject(*r) : nullptr;
}

void NSManagedObject::setRelatedObjectForKey(const std::shared_ptr<NSManagedObject>& object, std::string_view key) {
    auto* r = entity_ ? entity_->relationshipNamed(key) : nullptr;
    if (r && !r->isToMany() && context_) context_->setRelatedObject(*this, *r, object.get());
}

std::vector<std::shared_ptr<NSManagedObject>> NSManagedObject::relatedObjectsForKey(std::string_view key) const {
    auto* r = entity_ ? entity_->relationshipNamed(key) : nullptr;
    return r && r->isToMany() ? relatedObjects(*r) : std::vector<std::shared_ptr<NSManagedObject>>();
}

void NSManagedObject::addRelatedObjectForKey(const std::shared_ptr<NSManagedObject>& object, std::string_view key) {
    auto* r = entity_ ? entity_->relationshipNamed(key) : nullptr;
    // Null objects, unknown keys, to-ones and a missing context are all ignored.
    if (r && r->isToMany() && object && context_) context_->addRelatedObject(*this, *r, *object);
}

void NSManagedObject::removeRelatedObjectForKey(const std::shared_ptr<NSManagedObject>& object, std::string_view key) {
    auto* r = entity_ ? entity_->relationshipNamed(key) : nullptr;
    if (r && r->isToMany() && object && context_) context_->removeRelatedObject(*this, *r, *object);
}

std::string NSManagedObject::description() const {
    if (!entity_) return "<NSManagedObject>";
    // Values stay out: rows may hold tokens and other secrets, and descriptions end up in logs.
    return "<" + entity_->name() + ": " + id_.description() + (fault_ ? " (fault)>" : ">");
}
