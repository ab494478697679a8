/*
 * Loads and keeps the portal configuration in three linked steps. loadMore snapshots the cached
 * bytes and sends the request, requestDidFinishLoad turns the answer into the new configuration
 * and may restore those bytes, and discardLoadedConfiguration undoes the last finished load.
 * previousCachedData_ and replacedConfiguration_ carry state between these steps, so discard uses
 * what the latest load left in them.
 */
#include "Libraries/QDShell/Portal/QDXPortalModel.h"

#include "Libraries/QDShell/Portal/QDXPortalConfiguration.h"
#include "Platform/Network/URLCache.h"
#include "Libraries/QDShell/QDUncachedJSONLoad.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"

#include <utility>

QD_REGISTER_CLASS(QDXPortalModel, b) {
    using T = QDXPortalModel;
    b.readonlyProperty("portalConfiguration", &T::portalConfiguration);
}


void QDXPortalModel::loadMore(unsigned cachePolicy, bool) {
    // Cancelling first keeps an earlier request from finishing later against the snapshot taken
    // below.
    cancel();
    auto cache = URLRequestQueue::mainQueue()->cache();
    // The snapshot is taken before send, because the answer of this request may replace the cache
    // entry.
    previousCachedData_ = cache->dataForURL(portalConfigurationURL_, expirationAge_);
    auto request = URLRequest::requestWithURLDelegate(portalConfigurationURL_, requestDelegate());
    request->setCachePolicy(cachePolicy);
    request->setCacheExpirationAge(expirationAge_);
    request->setResponse(URLDataResponse::response());
    // send reports whether the cache answered at once; requestDidFinishLoad sets the flag again
    // from the request.
    setLoadedFromCache(request->send());
}

void QDXPortalModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    Value document = QDUncachedJSONLoad::answerObject(*request);
    auto cache = URLRequestQueue::mainQueue()->cache();
    if (!document.isDictionary()) {
        cache->removeURL(portalConfigurationURL_, true);
        requestDidFailLoadWithError(request, NSError::errorWithDomainCodeUserInfo(kErrorDomain, 0));
        return;
    }
    // The configuration in place before this answer is kept, so discardLoadedConfiguration can
    // bring it back.
    replacedConfiguration_ = std::exchange(portalConfiguration_, QDXPortalConfiguration::configurationWithDictionary(document));
    if (previousCachedData_) {
        auto parsed = JSON::parse(*previousCachedData_);
        auto previous = QDXPortalConfiguration::configurationWithDictionary(parsed.ok() ? parsed.value() : Value());
        auto stamp = previous->timestamp();
        // Example: previous bytes stamped the same as the answer, or with no stamp, are written
        // back; a differing stamp leaves the new answer cached.
        if (!stamp || stamp == portalConfiguration_->timestamp())
            cache->storeDataForURL(*previousCachedData_, portalConfigurationURL_);
    }
    // A cached answer arrives inside send, before its answer is known there.
    setLoadedFromCache(request->respondedFromCache());
    QDURLRequestModel::requestDidFinishLoad(request);
}

void QDXPortalModel::discardLoadedConfiguration() {
    auto cache = URLRequestQueue::mainQueue()->cache();
    // With no snapshot, the entry is removed from memory and disk, as on an answer that is no JSON
    // object.
    if (previousCachedData_) cache->storeDataForURL(*previousCachedData_, portalConfigurationURL_);
    else cache->removeURL(portalConfigurationURL_, true);
    portalConfiguration_ = std::exchange(replacedConfiguration_, nullptr);
}
