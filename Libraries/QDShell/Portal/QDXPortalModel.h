// Loads the portal configuration document through the URL cache.
//
// A load keeps the bytes the cache held for the URL when it began (previousCachedData)
// and sends a request with the given cache policy and the model's expiration age; the
// model is loadedFromCache when the cache answered at once. A finished answer that is no
// JSON object is removed from the URL cache (memory and disk) and fails with
// "QDXPortalConfigurationError" 0. Otherwise it becomes portalConfiguration; when the
// previous bytes carry no stamp or the same stamp as the answer, they are stored again
// over the answer, so the cache keeps the document it had for an unchanged version.
// discardLoadedConfiguration takes back a finished document its screen cannot use: the
// previous document and the bytes the cache held before the load come back.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/QDURLRequestModel.h"

class QDXPortalConfiguration;

class QDXPortalModel : public QDURLRequestModel {
    QD_CLASS(QDXPortalModel, QDURLRequestModel)
public:
    static constexpr const char* kErrorDomain = "QDXPortalConfigurationError";

    QDXPortalModel() = default;
    QDXPortalModel(std::string url, double expirationAge)
        : portalConfigurationURL_(std::move(url)), expirationAge_(expirationAge) {}
    static std::shared_ptr<QDXPortalModel> initWithPortalConfigurationURLExpirationAge(std::string url,
                                                                                       double expirationAge) {
        return std::make_shared<QDXPortalModel>(std::move(url), expirationAge);
    }

    const std::string& portalConfigurationURL() const { return portalConfigurationURL_; }
    void setPortalConfigurationURL(std::string url) { portalConfigurationURL_ = std::move(url); }
    double expirationAge() const { return expirationAge_; }
    void setExpirationAge(double age) { expirationAge_ = age; }
    const std::optional<Bytes>& previousCachedData() const { return previousCachedData_; }
    const std::shared_ptr<QDXPortalConfiguration>& portalConfiguration() const { return portalConfiguration_; }

    // The "more" flag is ignored.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;
    // The last finished document is of no use (its portal page shows nothing): the document
    // before it is the configuration again, and the cache holds again what it held before
    // that load (nothing, when it held nothing).
    void discardLoadedConfiguration();

private:
    std::string portalConfigurationURL_;
    double expirationAge_ = 0;
    std::optional<Bytes> previousCachedData_;
    std::shared_ptr<QDXPortalConfiguration> portalConfiguration_, replacedConfiguration_;
};
