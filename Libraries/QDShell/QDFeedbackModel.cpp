/*
 * Sends feedback text through one gateway request at a time. Each send detaches the previous
 * request, builds a new one for the feedback method with the text and app type, and sends it. The
 * destructor detaches whatever request is still held.
 */
#include "QDFeedbackModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Platform/Foundation/NSString.h"

QD_REGISTER_CLASS(QDFeedbackModel, b) { b.selector("sendFeedback:", &QDFeedbackModel::sendFeedback); }

QDFeedbackModel::~QDFeedbackModel() { QDRequestModelSupport::detachRequest(request_); }

std::string QDFeedbackModel::feedbackContent(const std::string& appVersion, const std::string& systemVersion,
                                             const std::string& text) {
    // For example "4.1.2", "7.0" and "slow" give "4_1_2:7_0:slow".
    return NSString::stringByReplacingOccurrencesOfString(appVersion, ".", "_") + ":" +
           NSString::stringByReplacingOccurrencesOfString(systemVersion, ".", "_") + ":" + text;
}

void QDFeedbackModel::sendFeedback(const std::string& text) {
    QDRequestModelSupport::detachRequest(request_);
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod);
    request_->addParam(Value(text), "content");
    request_->addParam(Value(kAppType), "apptype");
    request_->sendRequest();
}
