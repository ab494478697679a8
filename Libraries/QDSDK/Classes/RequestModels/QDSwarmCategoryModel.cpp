/*
 * Keeps the group-buying category list, either from the stored user default or from an HTTP fetch,
 * and always puts the two fixed entries first. loadSwarmsalleCats() chooses between the stored
 * copy and a new request. The request's delegate callbacks then fill swarmCats_, store it with a
 * time stamp through saveSwarmsalleCats(), and pass the outcome to the base model's delegates.
 * categoryRequest_ is the only request held; the destructor calls clearDelegatesAndCancel on it if
 * one exists.
 */
#include "QDSwarmCategoryModel.h"

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSUserDefaults.h"

QD_IMPLEMENT_CLASS(QDSwarmCategoryModel)

QDSwarmCategoryModel::~QDSwarmCategoryModel() {
    if (categoryRequest_) categoryRequest_->clearDelegatesAndCancel();
}

Value QDSwarmCategoryModel::fixedCategories() {
    return Value::array({Value::dictionary({{"title", "所有"}, {"subtitle", "100"}}),
                         Value::dictionary({{"title", "城市生活"}, {"subtitle", "200"}})});
}

void QDSwarmCategoryModel::loadSwarmsalleCats() {
    Value stored = NSUserDefaults::standardUserDefaults()->objectForKey(kCacheKey);
    Value stamp = stored["timeStamp"];
    // A stored list with no date stamp counts as fresh. One with a stamp is fresh while it is
    // younger than kFreshSeconds: stamped 13 days ago gives 1123200 s < 1209600, so it is used.
    bool fresh = !stamp.isDate() || NSDateNow().timeIntervalSince1970 - stamp.dateValue().timeIntervalSince1970 < kFreshSeconds;
    Value cats = stored["swarmCats"];
    // The stored copy is used only when it has more than two entries, meaning at least one beyond
    // the fixed pair. A stored list holding just the fixed two always leads to a new fetch.
    if (stored.isDictionary() && fresh && cats.isArray() && cats.count() > 2) {
        swarmCats_ = cats;
        setLoadedTime(NSDateNow());
        didFinishLoad();
        return;
    }
    // A request that exists and has not finished is left running, so repeated calls start at most
    // one fetch; the stored-copy check above still runs first.
    if (categoryRequest_ && !categoryRequest_->isFinished()) return;  // already fetching
    std::string url = Configuration::stringForKeyPath("hosts.mainWebBaseURL") + kPath;
    categoryRequest_ = HTTPRequest::requestWithURL(NSURL::URLWithString(url));
    categoryRequest_->setDelegate(self<QDSwarmCategoryModel>());
    setVOXRequestSelectors(categoryRequest_);
    categoryRequest_->startAsynchronous();
}

void QDSwarmCategoryModel::saveSwarmsalleCats() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObjectForKey(Value::dictionary({{"swarmCats", swarmCats_}, {"timeStamp", Value(NSDateNow())}}), kCacheKey);
    defaults->synchronize();
}

void QDSwarmCategoryModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    // Entries from the answer are appended after a copy of the fixed two. A reply that is not a
    // JSON array leaves only the fixed pair, and that pair is still stored.
    Array cats = *fixedCategories().arrayPtr();
    auto http = std::dynamic_pointer_cast<HTTPRequest>(request);
    // A request that is not an HTTPRequest, or one with no body, is parsed as the empty text.
    auto parsed = JSON::parse(http ? http->responseString().value_or("") : "");
    if (parsed && parsed->isArray()) cats.insert(cats.end(), parsed->arrayPtr()->begin(), parsed->arrayPtr()->end());
    swarmCats_ = Value(std::move(cats));
    saveSwarmsalleCats();
    QDSDKRequestModel::requestDidFinishLoad(request);
}

void QDSwarmCategoryModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    // A list of more than one entry is kept on failure; a shorter one is replaced by the fixed
    // pair and stored.
    if (swarmCats_.count() <= 1) {
        swarmCats_ = fixedCategories();
        saveSwarmsalleCats();
    }
    QDSDKRequestModel::requestDidLoadFailed(request);
}
