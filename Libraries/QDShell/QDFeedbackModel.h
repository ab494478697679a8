// Sends the user's remark to the gateway ("com.quenda.client.user.feedback" with
// "content" and "apptype" "quenda_ipad"); success or failure reaches the model
// delegates as for every request model. A new send replaces one still running.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class QDFeedbackModel : public QDSDKRequestModel {
    QD_CLASS(QDFeedbackModel, QDSDKRequestModel)
public:
    static constexpr const char* kMethod = "com.quenda.client.user.feedback";
    static constexpr const char* kAppType = "quenda_ipad";

    QDFeedbackModel() = default;
    ~QDFeedbackModel() override;

    void sendFeedback(const std::string& text);
    // The text sent for a remark: "<app version>:<system version>:<remark>", the
    // versions with "_" for every ".".
    static std::string feedbackContent(const std::string& appVersion, const std::string& systemVersion,
                                       const std::string& text);

private:
    std::shared_ptr<KAPIRequest> request_;
};
