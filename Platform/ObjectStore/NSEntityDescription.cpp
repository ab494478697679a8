/*
 * Builds an entity's attributes and relationships and looks them up by name. Each description is
 * owned through unique_ptr, so returned references stay valid as more are added. Before the model
 * fills byName_, lookups scan the vectors; afterwards they use the map. The row class is resolved
 * once on first use and cached atomically.
 */
#include "Platform/ObjectStore/NSEntityDescription.h"

#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/ObjectStore/NSManagedObjectContext.h"
#include "Platform/ObjectStore/NSManagedObjectModel.h"

NSAttributeDescription& NSEntityDescription::addAttribute(std::string name, NSAttributeType type, Value defaultValue) {
    attributes_.push_back(std::make_unique<NSAttributeDescription>(std::move(name), type));
    attributes_.back()->setDefaultValue(std::move(defaultValue));
    // The reference lets the caller chain setIndexed and similar setters.
    return *attributes_.back();
}

NSRelationshipDescription& NSEntityDescription::addRelationship(std::string name, std::string destination,
                                                                std::string inverse, bool toMany, NSDeleteRule rule) {
    relationships_.push_back(std::make_unique<NSRelationshipDescription>(std::move(name), std::move(destination),
                                                                         std::move(inverse), toMany, rule));
    return *relationships_.back();
}

const NSAttributeDescription* NSEntityDescription::attributeNamed(std::string_view name) const {
    // byName_ is empty until the model is finalised, so lookups then fall back to the linear scan.
    if (!byName_.empty()) {
        auto it = byName_.find(name);
        // A name that belongs to a relationship gives nullptr here, and the reverse in
        // relationshipNamed.
        return it != byName_.end() && it->second.isAttribute ? attributes_[it->second.index].get() : nullptr;
    }
    for (auto& a : attributes_)
        if (a->name() == name) return a.get();
    return nullptr;
}

const NSRelationshipDescription* NSEntityDescription::relationshipNamed(std::string_view name) const {
    if (!byName_.empty()) {
        auto it = byName_.find(name);
        return it != byName_.end() && !it->second.isAttribute ? relationships_[it->second.index].get() : nullptr;
    }
    for (auto& r : relationships_)
        if (r->name() == name) return r.get();
    return nullptr;
}

Class NSEntityDescription::objectClass() const {
    // Acquire pairs with the release store so a thread that sees the cached class sees it fully;
    // two threads may both resolve it on first use, and each stores its own result.
    Class cls = class_.load(std::memory_order_acquire);
    if (!cls) {
        Class c = NSClassFromString(className_);
        // A registered class is used only when it exists, derives from NSManagedObject and has a
        // factory; otherwise NSManagedObject itself.
        cls = c && c->isSubclassOfClass(NSManagedObject::staticClass()) && c->factory ? c : NSManagedObject::staticClass();
        class_.store(cls, std::memory_order_release);
    }
    return cls;
}

const NSEntityDescription* NSEntityDescription::entityForNameInManagedObjectContext(
    std::string_view name, const NSManagedObjectContext& context) {
    auto* model = context.managedObjectModel();
    return model ? model->entityNamed(name) : nullptr;
}

std::shared_ptr<NSManagedObject> NSEntityDescription::insertNewObjectForEntityForNameInManagedObjectContext(
    std::string_view name, NSManagedObjectContext& context) {
    return context.insertNewObjectForEntityForName(name);
}
