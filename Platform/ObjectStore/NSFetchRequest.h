// What to fetch: an entity, an optional predicate, sort descriptors, and the
// offset, limit and batch size (0 leaves each at its default: from the first
// object, no limit, every object loaded at once).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/ObjectStore/NSPredicate.h"
#include "Platform/ObjectStore/NSSortDescriptor.h"
#include "Platform/Runtime/NSObject.h"

class NSFetchRequest : public NSObject {
    QD_CLASS(NSFetchRequest, NSObject)
public:
    NSFetchRequest() = default;
    explicit NSFetchRequest(std::string entityName) : entityName_(std::move(entityName)) {}
    static std::shared_ptr<NSFetchRequest> fetchRequestWithEntityName(std::string entityName) {
        return std::make_shared<NSFetchRequest>(std::move(entityName));
    }

    const std::string& entityName() const { return entityName_; }
    void setEntityName(std::string name) { entityName_ = std::move(name); }
    const NSPredicate& predicate() const { return predicate_; }
    void setPredicate(NSPredicate predicate) { predicate_ = std::move(predicate); }
    const std::vector<NSSortDescriptor>& sortDescriptors() const { return sortDescriptors_; }
    void setSortDescriptors(std::vector<NSSortDescriptor> sorts) { sortDescriptors_ = std::move(sorts); }
    size_t fetchOffset() const { return offset_; }
    void setFetchOffset(size_t offset) { offset_ = offset; }
    size_t fetchLimit() const { return limit_; }
    void setFetchLimit(size_t limit) { limit_ = limit; }
    // With a batch size, only the first batch of objects is loaded by the fetch;
    // the others are faults that load their row when first read.
    size_t fetchBatchSize() const { return batchSize_; }
    void setFetchBatchSize(size_t size) { batchSize_ = size; }

private:
    std::string entityName_;
    NSPredicate predicate_;
    std::vector<NSSortDescriptor> sortDescriptors_;
    size_t offset_ = 0;
    size_t limit_ = 0;
    size_t batchSize_ = 0;
};
