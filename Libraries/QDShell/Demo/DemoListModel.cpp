/*
 * Fetches the demo list document, parses it into DemoModel objects, and then hands control back to
 * the base request model.
 */
#include "DemoListModel.h"

#include "Platform/Network/URLCache.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"

QD_REGISTER_CLASS(DemoListModel, b) {
    b.property("demoListURL", &DemoListModel::demoListURL, &DemoListModel::setDemoListURL);
}

void DemoListModel::loadMore(unsigned cachePolicy, bool) {
    // Cancelling first keeps one request in flight; the "more" flag is ignored, so every call
    // reloads the whole list.
    cancel();
    auto request = URLRequest::requestWithURLDelegate(demoListURL_, requestDelegate());
    request->setCachePolicy(cachePolicy);
    request->setCacheExpirationAge(kListExpirationAge);
    request->setResponse(URLDataResponse::response());
    setLoadedFromCache(request->send());
}

void DemoListModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    auto response = std::dynamic_pointer_cast<URLDataResponse>(request->response());
    Value document;
    if (response)
        if (auto parsed = JSON::parse(response->data()); parsed.ok()) document = parsed.value();
    if (!document.isArray()) {
        // Dropping the cached answer makes the next load fetch again instead of replaying the
        // unreadable document.
        URLRequestQueue::mainQueue()->cache()->removeURL(demoListURL_, true);
        requestDidFailLoadWithError(request, NSError::errorWithDomainCodeUserInfo(kErrorDomain, 0));
        return;
    }
    std::vector<std::shared_ptr<DemoModel>> list;
    for (const Value& element : *document.arrayPtr()) {
        // Elements that are not dictionaries are skipped, so the list can be shorter than the
        // array.
        if (!element.isDictionary()) continue;
        auto item = std::make_shared<DemoModel>();
        item->fillModelWithDictionary(*element.dictionaryPtr());
        list.push_back(item);
    }
    demoList_ = std::move(list);
    setLoadedFromCache(request->respondedFromCache());
    // The base class is notified last, after the list is replaced, so anything it informs reads
    // the new items.
    QDURLRequestModel::requestDidFinishLoad(request);
}
