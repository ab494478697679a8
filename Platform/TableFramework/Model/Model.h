// The model protocol of the table framework: an object that loads something and
// tells its delegates about the load. Screens own a model and follow it (the model
// view controller); data sources read what it loaded.
//
// The base model holds nothing and loads nothing: it is loaded, never loading and
// never outdated, and its commands do nothing. Subclasses override the state queries
// and commands, and call the did… notifications, which go to every delegate that is
// still alive, in the order they were added.
//
// Delegates are not retained. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/TableFramework/Model/DelegateList.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"

class Model : public NSObject {
    QD_CLASS(Model, NSObject)
public:
    Model() = default;

    // ----- delegates
    // The delegates that are still alive.
    std::vector<std::shared_ptr<ModelDelegate>> delegates() const;
    // Adding a delegate twice keeps one entry.
    void addDelegate(const std::shared_ptr<ModelDelegate>& delegate);
    void removeDelegate(const ModelDelegate* delegate);
    bool hasDelegate(const ModelDelegate* delegate) const;

    // ----- state
    // Something has been loaded (the base: YES).
    virtual bool isLoaded() const { return true; }
    virtual bool isLoading() const { return false; }
    // Loading a further page (the base: NO).
    virtual bool isLoadingMore() const { return false; }
    // What was loaded should be loaded again (the base: NO).
    virtual bool isOutdated() const { return false; }
    // When the data of the last finished load was requested; nothing before.
    virtual std::optional<Date> loadedTime() const { return std::nullopt; }
    // The URL-cache key of the data of the last finished load; empty when none.
    virtual std::string cacheKey() const { return {}; }

    // ----- commands
    // Loads with a cache policy (URLRequestCachePolicy bits); more asks for the next page.
    virtual void loadMore(unsigned cachePolicy, bool more) {}
    virtual void cancel() {}
    // Marks what was loaded as outdated; erase also forgets it where it is stored.
    virtual void invalidate(bool erase) {}
    // Back to the state before the first load.
    virtual void reset() {}

    // ----- notifications to the delegates
    void didStartLoad();
    void didFinishLoad();
    void didFailLoadWithError(const std::shared_ptr<NSError>& error);
    void didCancelLoad();
    void didUpdateObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath);
    void didDeleteObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath);

private:
    template <class F>
    void notify(F&& call);

    DelegateList<ModelDelegate> delegates_;
};
