/*
 * Keeps the model's delegates in a DelegateList and sends each did… notification through one
 * notify helper, which hands every live delegate the model as a shared_ptr.
 */
#include "Platform/TableFramework/Model/Model.h"

QD_IMPLEMENT_CLASS(Model)

std::vector<std::shared_ptr<ModelDelegate>> Model::delegates() const { return delegates_.live(); }

// Ignores null and drops expired entries before the duplicate check.
void Model::addDelegate(const std::shared_ptr<ModelDelegate>& delegate) { delegates_.add(delegate); }

// Also drops every entry whose delegate has gone.
void Model::removeDelegate(const ModelDelegate* delegate) { delegates_.remove(delegate); }

bool Model::hasDelegate(const ModelDelegate* delegate) const { return delegates_.contains(delegate); }

template <class F>
void Model::notify(F&& call) {
    // A delegate may add or remove delegates, or let go of the model, while it is told.
    auto self = std::static_pointer_cast<Model>(weak_from_this().lock());
    if (!self) return;  // not owned by a shared_ptr (being built or destroyed)
    // self keeps the model alive until the round ends even if a delegate drops the last other
    // owner; forEach skips a delegate an earlier one removed, so if A, told first, removes B, B
    // hears nothing.
    delegates_.forEach([&](ModelDelegate& d) { call(d, self); });
}

void Model::didStartLoad() {
    notify([](ModelDelegate& d, const std::shared_ptr<Model>& m) { d.modelDidStartLoad(m); });
}

void Model::didFinishLoad() {
    notify([](ModelDelegate& d, const std::shared_ptr<Model>& m) { d.modelDidFinishLoad(m); });
}

void Model::didFailLoadWithError(const std::shared_ptr<NSError>& error) {
    notify([&](ModelDelegate& d, const std::shared_ptr<Model>& m) { d.modelDidFailLoadWithError(m, error); });
}

void Model::didCancelLoad() {
    notify([](ModelDelegate& d, const std::shared_ptr<Model>& m) { d.modelDidCancelLoad(m); });
}

void Model::didUpdateObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) {
    notify([&](ModelDelegate& d, const std::shared_ptr<Model>& m) { d.modelDidUpdateObjectAtIndexPath(m, object, indexPath); });
}

void Model::didDeleteObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) {
    notify([&](ModelDelegate& d, const std::shared_ptr<Model>& m) { d.modelDidDeleteObjectAtIndexPath(m, object, indexPath); });
}
