// Whether one nick is online, asked of the messaging status page:
// GET <hosts.messagingStatusPageBaseURL>/muliuserstatus.aw?beginnum=0&site=vovudura&charset=utf-8&uids=<nick>
// without the cache. The answer's character at index 10 (UTF-16 units) is the status:
// a digit 1-9, "Y" or "T" (either case) is online, anything else offline; a shorter
// answer, or a failed request, leaves online as it was. Delegates hear the model's
// start, finish and failure as for every URL request model. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/TableFramework/Model/URLRequestModel.h"

class QDHolloContactStatusModel : public URLRequestModel {
    QD_CLASS(QDHolloContactStatusModel, URLRequestModel)
public:
    static constexpr const char* kStatusPathFormat = "/muliuserstatus.aw?beginnum=0&site=vovudura&charset=utf-8&uids=";
    static constexpr size_t kStatusCharacterIndex = 10;

    explicit QDHolloContactStatusModel(std::optional<std::string> nick = std::nullopt) : nick_(std::move(nick)) {}
    static std::shared_ptr<QDHolloContactStatusModel> initWithContactNickName(const std::optional<std::string>& nick) {
        return std::make_shared<QDHolloContactStatusModel>(nick);
    }

    const std::optional<std::string>& contactNickName() const { return nick_; }
    bool online() const { return online_; }
    // The address the status is asked at.
    std::string statusURL() const;
    // Cancels a request still loading and asks again.
    void getContactStatus();

    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;

private:
    std::optional<std::string> nick_;
    bool online_ = false;
};
