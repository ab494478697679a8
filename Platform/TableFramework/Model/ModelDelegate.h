// What a model tells the objects that follow it (screens, data sources, queue
// models). Every message is optional: the defaults do nothing.
#pragma once

#include <memory>

#include "Platform/Runtime/NSIndexPath.h"

class Model;
class NSError;
class NSObject;

class ModelDelegate {
public:
    virtual ~ModelDelegate() = default;

    virtual void modelDidStartLoad(const std::shared_ptr<Model>& model) {}
    virtual void modelDidFinishLoad(const std::shared_ptr<Model>& model) {}
    virtual void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) {}
    virtual void modelDidCancelLoad(const std::shared_ptr<Model>& model) {}
    // One object of the model changed in place, or left the model.
    virtual void modelDidUpdateObjectAtIndexPath(const std::shared_ptr<Model>& model, const std::shared_ptr<NSObject>& object,
                                                 const NSIndexPath& indexPath) {}
    virtual void modelDidDeleteObjectAtIndexPath(const std::shared_ptr<Model>& model, const std::shared_ptr<NSObject>& object,
                                                 const NSIndexPath& indexPath) {}
};
