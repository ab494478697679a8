/*
 * Three gateway calls share one model: a full edit with every address field plus deliverId, and
 * two calls that carry deliverId alone and go through sendWithDeliverId. Each call makes a fresh
 * request, stores it in request_ over the previous one and sends it, so the destructor detaches
 * only the last.
 */
#include "Libraries/QDXScreens/Account/QDEditAddressModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Libraries/QDXScreens/Account/QDAddressRequestParams.h"

QD_IMPLEMENT_CLASS(QDEditAddressModel)

QDEditAddressModel::~QDEditAddressModel() { QDRequestModelSupport::detachRequest(request_); }

void QDEditAddressModel::editAddressWithNameMobilePostDivisionCodeAddressDetailDeliverId(
    const std::optional<std::string>& name, const std::optional<std::string>& mobile,
    const std::optional<std::string>& post, const std::optional<std::string>& divisionCode,
    const std::optional<std::string>& addressDetail, const std::optional<std::string>& deliverId) {
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kEditMethod);
    // Uses the same keys as the create call and adds deliverId last.
    QDAddressRequestParams::add(*request_, {{"fullName", &name},
                                            {"mobile", &mobile},
                                            {"post", &post},
                                            {"divisionCode", &divisionCode},
                                            {"addressDetail", &addressDetail},
                                            {"deliverId", &deliverId}});
    request_->sendRequest();
}

// Shared by the status and delete calls; method picks the gateway method the request names.
void QDEditAddressModel::sendWithDeliverId(const char* method, const std::optional<std::string>& deliverId) {
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, method);
    QDAddressRequestParams::add(*request_, {{"deliverId", &deliverId}});
    request_->sendRequest();
}

void QDEditAddressModel::editAddressStatusWithDeliverId(const std::optional<std::string>& deliverId) {
    // Differs from deleteAddressWithDeliverId only in the method name.
    sendWithDeliverId(kEditStatusMethod, deliverId);
}

void QDEditAddressModel::deleteAddressWithDeliverId(const std::optional<std::string>& deliverId) {
    sendWithDeliverId(kDeleteMethod, deliverId);
}
