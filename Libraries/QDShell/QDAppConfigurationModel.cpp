/*
 * Fetches the app configuration outside the URL cache and accepts only an answer of at most
 * kMaxAnswerBytes that parses as a JSON object. An accepted answer replaces appConfigurationData
 * before the base class reports the finish. Anything else is removed from the cache and reported
 * as a failure.
 */
#include "QDAppConfigurationModel.h"

#include "QDUncachedJSONLoad.h"
#include "Platform/Network/URLCache.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"

QD_IMPLEMENT_CLASS(QDAppConfigurationModel)

void QDAppConfigurationModel::startSync() { QDUncachedJSONLoad::start(*this, appConfigurationURL_); }

void QDAppConfigurationModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    auto response = std::dynamic_pointer_cast<URLDataResponse>(request->response());
    // A response that is not a data response counts as out of bounds and is rejected.
    const bool withinBound = response && response->data().size() <= kMaxAnswerBytes;
    Value document = withinBound ? QDUncachedJSONLoad::answerObject(*request) : Value();
    if (document.isDictionary()) {
        appConfigurationData_ = document;
        URLRequestModel::requestDidFinishLoad(request);
        return;
    }
    URLRequestQueue::mainQueue()->cache()->removeURL(appConfigurationURL_, true);
    requestDidFailLoadWithError(request, NSError::errorWithDomainCodeUserInfo(kErrorDomain, 0));
}
