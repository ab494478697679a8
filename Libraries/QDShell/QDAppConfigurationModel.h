// Loads the app configuration document (a JSON object; see QDAppConfiguration) from
// its address, never from or into the URL cache. An answer that is an object becomes
// appConfigurationData and the delegates hear modelDidFinishLoad; anything else (not
// JSON, JSON that is no object, or more than kMaxAnswerBytes) is removed from the URL cache
// and reported as a failure of domain "QDAppConfigurationError", code 0, leaving the data
// held unchanged.
// Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "Platform/Runtime/Value.h"
#include "Platform/TableFramework/Model/URLRequestModel.h"

class QDAppConfigurationModel : public URLRequestModel {
    QD_CLASS(QDAppConfigurationModel, URLRequestModel)
public:
    static constexpr const char* kErrorDomain = "QDAppConfigurationError";
    // A configuration is a few hundred bytes. What is accepted is kept in the user defaults,
    // which write all they hold at each change on the main thread: a megabyte answer (a damaged
    // one) would be written again and again, a few hundred milliseconds each time.
    static constexpr size_t kMaxAnswerBytes = size_t(64) << 10;

    QDAppConfigurationModel() = default;
    explicit QDAppConfigurationModel(std::string url) : appConfigurationURL_(std::move(url)) {}
    static std::shared_ptr<QDAppConfigurationModel> initWithAppConfigurationURL(std::string url) {
        return std::make_shared<QDAppConfigurationModel>(std::move(url));
    }

    const std::string& appConfigurationURL() const { return appConfigurationURL_; }
    void setAppConfigurationURL(std::string url) { appConfigurationURL_ = std::move(url); }
    // The last accepted document (a dictionary), nil before the first.
    const Value& appConfigurationData() const { return appConfigurationData_; }

    // One fetch; a fetch still running is cancelled first.
    void startSync();

    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;

private:
    std::string appConfigurationURL_;
    Value appConfigurationData_;
};
