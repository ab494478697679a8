// The version check: fetches a small JSON object naming the newest version ("version"),
// a notice ("notes") and an update address ("update_url") from the "check_version_url"
// address (SystemHelper::appConfigForKey) with the client identification appended, never
// through the URL cache. An answer that is no JSON object fails with domain
// "QDXCheckVersionError", code 0. needUpdate compares versions component by component
// (QDVersion), so 1.10 is later than 1.9. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/QDURLRequestModel.h"

class NSURL;

class QDXCheckVersionModel : public QDURLRequestModel {
    QD_CLASS(QDXCheckVersionModel, QDURLRequestModel)
public:
    static constexpr const char* kErrorDomain = "QDXCheckVersionError";

    QDXCheckVersionModel() = default;

    // The check's address: the configured one (unchanged when empty) with "?" or "&" and
    // SystemHelper::userIdentifierString appended.
    static std::string checkVersionURLString();
    // One fetch; a check still running is cancelled first.
    void check();
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;
    // YES when newestVersion is not empty and later than the running version.
    bool needUpdate() const;

    const std::optional<std::string>& newestVersion() const { return newestVersion_; }
    void setNewestVersion(std::optional<std::string> version) { newestVersion_ = std::move(version); }
    const std::optional<std::string>& updateNotice() const { return updateNotice_; }
    void setUpdateNotice(std::optional<std::string> notice) { updateNotice_ = std::move(notice); }
    const std::shared_ptr<NSURL>& updateURL() const { return updateURL_; }
    void setUpdateURL(std::shared_ptr<NSURL> url) { updateURL_ = std::move(url); }

private:
    std::optional<std::string> newestVersion_;
    std::optional<std::string> updateNotice_;
    std::shared_ptr<NSURL> updateURL_;
};
