/*
 * Loads a page's data URL as raw data, parses the answer off the calling thread and hands the
 * result to the base request model. Each finished request takes a new generation, and its result
 * is applied only while that generation is still current.
 */
#include "Libraries/QDPageKit/QDPageDataModel.h"

#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"

QD_REGISTER_CLASS(QDPageDataModel, b) {
    b.readonlyProperty("dataURL", &QDPageDataModel::dataURL);
}

std::shared_ptr<QDPageDataModel> QDPageDataModel::initWithDataURLDataExpirationAge(std::string dataURL, double age) {
    auto model = std::make_shared<QDPageDataModel>();
    model->dataURL_ = std::move(dataURL);
    model->dataExpirationAge_ = age;
    return model;
}

// A load in flight is cancelled first; the second argument is not used. Whether the answer came
// from the cache is recorded from the request call's result.
void QDPageDataModel::loadMore(unsigned cachePolicy, bool) {
    if (isLoading()) cancel();
    setLoadedFromCache(QDPageParsing::sendRawDataRequest(dataURL_, requestDelegate(), cachePolicy, dataExpirationAge_));
}

bool QDPageDataModel::isOutdated() const { return QDPageParsing::isOutdated(*this, dataExpirationAge_); }

void QDPageDataModel::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    auto generation = generation_.next();
    auto keep = self<QDPageDataModel>();
    // keep holds the model alive until the returned closure has run.
    QDPageParsing::parseInBackground([keep, request, generation]() -> std::function<void()> {
        auto data = QDPageParsing::parseJSONAnswer(request);
        if (!data) {
            // The cache entry of an answer that is not JSON is removed so that a later load does
            // not reuse it.
            QDPageParsing::removeCachedURL(request->cacheKey());
            auto error = QDPageParsing::pageKitError("QDPageDataError");
            return [keep, request, error, generation] {
                if (keep->generation_.isCurrent(generation)) keep->QDURLRequestModel::requestDidFailLoadWithError(request, error);
            };
        }
        return [keep, request, generation, data = std::move(*data)] {
            if (!keep->generation_.isCurrent(generation)) return;
            // pageData is stored before the base class reports the finish, so anything that report
            // reaches reads the new data.
            keep->pageData_ = data;
            keep->QDURLRequestModel::requestDidFinishLoad(request);
        };
    });
}
