#include "QDAppConfigurationModel.h"

#include "QDUncachedJSONLoad.h"
#include "Platform/Network/URLCache.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"

QD_IMPLEMENT_CLASS(QDAppConfigurationModel)

void QDAppConfigurationModel::startSync() { QDUncachedJSONLoad::start(*this, appConfigurationURL_); }

void QDAppConfigurationModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    Value document = QDUncachedJSONLoad::answerObject(*request);
    if (document.isDictionary()) {
        appConfigurationData_ = document;
        URLRequestModel::requestDidFinishLoad(request);
        return;
    }
    URLRequestQueue::mainQueue()->cache()->removeURL(appConfigurationURL_, true);
    requestDidFailLoadWithError(request, NSError::errorWithDomainCodeUserInfo(kErrorDomain, 0));
}
