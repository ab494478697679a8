// An entity of the model: typed attributes, relationships, the indexes its
// fetches need, and the row class of its objects (the registered class of the
// same name when there is one, else NSManagedObject).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/ObjectStore/Detail/StringHash.h"
#include "Platform/ObjectStore/NSAttributeDescription.h"
#include "Platform/ObjectStore/NSRelationshipDescription.h"
#include "Platform/Runtime/NSObject.h"

class NSManagedObject;
class NSManagedObjectContext;
class NSManagedObjectModel;

class NSEntityDescription {
public:
    explicit NSEntityDescription(std::string name) : name_(std::move(name)), className_(name_) {}
    NSEntityDescription(const NSEntityDescription&) = delete;
    NSEntityDescription& operator=(const NSEntityDescription&) = delete;

    const std::string& name() const { return name_; }
    const std::string& managedObjectClassName() const { return className_; }
    void setManagedObjectClassName(std::string name) { className_ = std::move(name); }

    // Building (before the model is finalised).
    NSAttributeDescription& addAttribute(std::string name, NSAttributeType type, Value defaultValue = {});
    NSRelationshipDescription& addRelationship(std::string name, std::string destination, std::string inverse,
                                               bool toMany, NSDeleteRule rule = NSDeleteRule::Nullify);
    // An index over several attributes or to-one relationships, in this order
    // (e.g. {"session", "index"} for "the newest messages of one session").
    void addFetchIndex(std::vector<std::string> keys) { fetchIndexes_.push_back(std::move(keys)); }

    const std::vector<std::unique_ptr<NSAttributeDescription>>& attributes() const { return attributes_; }
    const std::vector<std::unique_ptr<NSRelationshipDescription>>& relationships() const { return relationships_; }
    const std::vector<std::vector<std::string>>& fetchIndexes() const { return fetchIndexes_; }
    const NSAttributeDescription* attributeNamed(std::string_view name) const;
    const NSRelationshipDescription* relationshipNamed(std::string_view name) const;
    // Resolved when the model is finalised: relationships by storage slot.
    const std::vector<const NSRelationshipDescription*>& toOneRelationships() const { return toOnes_; }
    const std::vector<const NSRelationshipDescription*>& toManyRelationships() const { return toManys_; }

    const NSManagedObjectModel* managedObjectModel() const { return model_; }
    size_t entityIndex() const { return index_; }
    // The row class; NSManagedObject when no registered subclass carries the class name.
    Class objectClass() const;

    // The entity of that name in the context's model; nullptr when unknown or the
    // context has no store.
    static const NSEntityDescription* entityForNameInManagedObjectContext(std::string_view name,
                                                                         const NSManagedObjectContext& context);
    // A new object of the entity inserted into the context; nullptr when the
    // entity is unknown or the context has no store.
    static std::shared_ptr<NSManagedObject> insertNewObjectForEntityForNameInManagedObjectContext(
        std::string_view name, NSManagedObjectContext& context);

private:
    friend class NSManagedObjectModel;
    struct Lookup {
        bool isAttribute;
        size_t index;
    };
    std::string name_;
    std::string className_;
    std::vector<std::unique_ptr<NSAttributeDescription>> attributes_;
    std::vector<std::unique_ptr<NSRelationshipDescription>> relationships_;
    std::vector<std::vector<std::string>> fetchIndexes_;
    std::unordered_map<std::string, Lookup, TransparentStringHash, std::equal_to<>> byName_;
    std::vector<const NSRelationshipDescription*> toOnes_;
    std::vector<const NSRelationshipDescription*> toManys_;
    const NSManagedObjectModel* model_ = nullptr;
    size_t index_ = 0;
    mutable std::atomic<Class> class_{nullptr};
};
