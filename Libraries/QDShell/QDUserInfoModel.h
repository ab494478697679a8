// A user's public profile through the open platform ("quenda.user.get" with the fields
// and the nick, without the user's session). The answer's "user" becomes userInfo; then
// the action delegate's finished selector runs, then the model delegates hear of it.
// A failure keeps the previous profile. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/Models/QDUser.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"

class QDUserInfoModel : public QDSDKActionModel {
    QD_CLASS(QDUserInfoModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "quenda.user.get";
    static constexpr const char* kDefaultFields = "avatar,buyer_credit,seller_credit,nick";

    QDUserInfoModel() = default;
    ~QDUserInfoModel() override;

    // The user to look up, and the profile fields to ask for.
    std::optional<std::string> nick;
    std::optional<std::string> fields = std::string(kDefaultFields);

    // Both arguments are ignored.
    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // The request in flight, or the last one.
    const std::shared_ptr<VOXRequest>& request() const { return request_; }
    // nullptr until the first answer.
    const std::shared_ptr<QDUser>& userInfo() const { return userInfo_; }

private:
    std::shared_ptr<VOXRequest> request_;
    std::shared_ptr<QDUser> userInfo_;
};
