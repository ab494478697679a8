/*
 * Keeps one fetch's results in sync with its context and reports the differences to a delegate.
 * performFetch runs the request, stores the objects and, once and only for a controller owned by a
 * shared_ptr, registers with the context; the context then calls contextDidChange, which fetches
 * again, matches old and new results by objectID and sorts them into deletes, inserts, moves and
 * updates. Moves come from a longest increasing subsequence of the survivors' new positions, so
 * the fewest objects are reported as moved.
 */
#include "Platform/ObjectStore/NSFetchedResultsController.h"

#include <algorithm>
#include <unordered_map>

#include "Platform/ObjectStore/NSManagedObjectContext.h"
#include "Platform/ObjectStore/ObjectStoreError.h"

QD_IMPLEMENT_CLASS(NSFetchedResultsController)

namespace {

// Positions (into `sequence`) of a longest strictly increasing subsequence.
std::vector<size_t> longestIncreasing(const std::vector<size_t>& sequence) {
    // Standard O(n log n) patience method: tails stays sorted by value, and previous links each
    // element to its predecessor for reconstruction.
    std::vector<size_t> tails;  // index into sequence of the smallest tail of each length
    std::vector<size_t> previous(sequence.size(), SIZE_MAX);
    for (size_t i = 0; i < sequence.size(); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), sequence[i],
                                   [&](size_t t, size_t v) { return sequence[t] < v; });
        if (it != tails.begin()) previous[i] = *(it - 1);
        if (it == tails.end()) tails.push_back(i);
        else *it = i;
    }
    std::vector<size_t> out;
    // Walks the predecessor links back from the end of the longest run, then reverses; an empty
    // input gives an empty result.
    for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = previous[i]) out.push_back(i);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

NSFetchedResultsController::NSFetchedResultsController(std::shared_ptr<NSFetchRequest> request,
                                                       std::shared_ptr<NSManagedObjectContext> context)
    : request_(std::move(request)), context_(std::move(context)) {}

Status NSFetchedResultsController::performFetch() {
    if (!request_ || !context_) return objectStoreError(ObjectStoreErrorCode::InvalidRequest, "fetched-results controller without request or context");
    auto result = context_->executeFetchRequest(*request_);
    if (!result) return result.error();
    // On a fetch error the previous results stay and nothing registers.
    objects_ = std::move(*result);
    // Only a shared controller can follow the context (it is held weakly there).
    if (!fetched_)
        if (auto shared = std::static_pointer_cast<NSFetchedResultsController>(weak_from_this().lock()))
            context_->registerFetchedResultsController(shared);
    fetched_ = true;
    return Ok{};
}

std::shared_ptr<NSManagedObject> NSFetchedResultsController::objectAtIndexPath(const NSIndexPath& indexPath) const {
    // Only section 0 exists; a negative or too-large row gives nullptr.
    if (indexPath.section() != 0 || indexPath.row() < 0 || size_t(indexPath.row()) >= objects_.size()) return nullptr;
    return objects_[size_t(indexPath.row())];
}

std::optional<NSIndexPath> NSFetchedResultsController::indexPathForObject(const std::shared_ptr<NSManagedObject>& object) const {
    if (!object) return std::nullopt;
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->objectID() == object->objectID()) return NSIndexPath(0, int64_t(i));
    return std::nullopt;
}

void NSFetchedResultsController::contextDidChange(const std::unordered_set<NSManagedObjectID>& changed) {
    // Nothing happens before a successful performFetch.
    if (!fetched_) return;
    auto result = context_->executeFetchRequest(*request_);
    if (!result) return;  // the results stay as they were
    // Holds the controller alive while the delegate runs, in case a callback drops the last
    // reference.
    auto keep = weak_from_this().lock();
    std::vector<std::shared_ptr<NSManagedObject>> now = std::move(*result);
    std::unordered_map<NSManagedObjectID, size_t> oldIndex, newIndex;
    for (size_t i = 0; i < objects_.size(); ++i) oldIndex.emplace(objects_[i]->objectID(), i);
    for (size_t i = 0; i < now.size(); ++i) newIndex.emplace(now[i]->objectID(), i);

    struct Change {
        std::shared_ptr<NSManagedObject> object;
        std::optional<NSIndexPath> from, to;
        NSFetchedResultsChangeType type;
    };
    std::vector<Change> deletes, inserts, moves, updates;
    std::vector<size_t> survivorsOld;      // old indexes of objects in both, in old order
    std::vector<size_t> survivorsNewIndex; // their new indexes
    for (size_t i = 0; i < objects_.size(); ++i) {
        auto it = newIndex.find(objects_[i]->objectID());
        if (it == newIndex.end()) {
            // Delete paths use the old positions, insert paths the new ones.
            deletes.push_back({objects_[i], NSIndexPath(0, int64_t(i)), std::nullopt, NSFetchedResultsChangeDelete});
        } else {
            survivorsOld.push_back(i);
            survivorsNewIndex.push_back(it->second);
        }
    }
    for (size_t j = 0; j < now.size(); ++j)
        if (!oldIndex.count(now[j]->objectID()))
            inserts.push_back({now[j], std::nullopt, NSIndexPath(0, int64_t(j)), NSFetchedResultsChangeInsert});
    // Objects that kept their order relative to each other stay; the rest moved.
    std::vector<bool> stays(survivorsOld.size(), false);
    // Example: old [A,B,C], new [B,C,A] gives new indexes [2,0,1]; the run [0,1] keeps B and C in
    // place, so only A is reported, as a move from row 0 to row 2.
    for (size_t k : longestIncreasing(survivorsNewIndex)) stays[k] = true;
    for (size_t k = 0; k < survivorsOld.size(); ++k) {
        size_t i = survivorsOld[k], j = survivorsNewIndex[k];
        // A moved object that also changed is reported only as a move, never also as an update.
        if (!stays[k])
            moves.push_back({now[j], NSIndexPath(0, int64_t(i)), NSIndexPath(0, int64_t(j)), NSFetchedResultsChangeMove});
        else if (changed.count(now[j]->objectID()))
            updates.push_back({now[j], NSIndexPath(0, int64_t(i)), NSIndexPath(0, int64_t(j)), NSFetchedResultsChangeUpdate});
    }
    // Results are replaced before the delegate hears of the change, so callbacks read the new
    // objects, and they are replaced even with no delegate.
    objects_ = std::move(now);
    if (deletes.empty() && inserts.empty() && moves.empty() && updates.empty()) return;
    auto delegate = delegate_.lock();
    if (!delegate) return;
    // Deletes go from the highest old row down, so removing one row does not shift the paths of
    // those still to be removed; inserts follow in ascending new rows.
    std::reverse(deletes.begin(), deletes.end());  // from the bottom up
    delegate->controllerWillChangeContent(*this);
    for (auto* list : {&deletes, &inserts, &moves, &updates})
        for (auto& c : *list)
            delegate->controllerDidChangeObjectAtIndexPathForChangeTypeNewIndexPath(*this, c.object, c.from, c.type, c.to);
    delegate->controllerDidChangeContent(*this);
}
