// A to-one or to-many relationship of an entity, with its inverse and the rule
// applied to the related objects when an object is deleted.
//
// How the store keeps it (decided when the model is finalised):
//   to-one                        a column of the entity's table holding the destination's key;
//   to-many whose inverse is to-one  the inverse's column in the destination's table;
//   to-many otherwise             a join table of (source key, destination key) pairs.
#pragma once

#include <string>

class NSEntityDescription;

enum class NSDeleteRule { NoAction, Nullify, Cascade, Deny };

class NSRelationshipDescription {
public:
    NSRelationshipDescription(std::string name, std::string destination, std::string inverse, bool toMany,
                              NSDeleteRule rule)
        : name_(std::move(name)), destinationName_(std::move(destination)), inverseName_(std::move(inverse)),
          toMany_(toMany), deleteRule_(rule) {}

    const std::string& name() const { return name_; }
    const std::string& destinationEntityName() const { return destinationName_; }
    const std::string& inverseName() const { return inverseName_; }
    bool isToMany() const { return toMany_; }
    NSDeleteRule deleteRule() const { return deleteRule_; }

    // Resolved when the model is finalised.
    const NSEntityDescription* entity() const { return entity_; }
    const NSEntityDescription* destinationEntity() const { return destination_; }
    const NSRelationshipDescription* inverseRelationship() const { return inverse_; }
    // Slot among the entity's to-one relationships (the column) or to-many ones (the cache).
    size_t slot() const { return slot_; }
    bool usesJoinTable() const { return toMany_ && !(inverse_ && !inverse_->isToMany()); }
    // Join table name and the columns holding this side's and the other side's keys.
    const std::string& joinTable() const { return joinTable_; }
    const char* joinSourceColumn() const { return joinIsCanonical_ ? "Z_SRC" : "Z_DST"; }
    const char* joinDestinationColumn() const { return joinIsCanonical_ ? "Z_DST" : "Z_SRC"; }
    // Whether this side names the join table (its pairs are written as (this, other)).
    bool ownsJoinTable() const { return joinIsCanonical_; }

private:
    friend class NSManagedObjectModel;
    friend class NSEntityDescription;
    std::string name_;
    std::string destinationName_;
    std::string inverseName_;
    bool toMany_;
    NSDeleteRule deleteRule_;
    const NSEntityDescription* entity_ = nullptr;
    const NSEntityDescription* destination_ = nullptr;
    const NSRelationshipDescription* inverse_ = nullptr;
    size_t slot_ = 0;
    std::string joinTable_;
    bool joinIsCanonical_ = false;
};
