/*
 * Each call builds one gateway request, adds the five address fields through
 * QDAddressRequestParams and sends it. The request is kept in request_ so that the destructor can
 * detach it.
 */
#include "Libraries/QDXScreens/Account/QDCreateAddressModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"
#include "Libraries/QDXScreens/Account/QDAddressRequestParams.h"

QD_IMPLEMENT_CLASS(QDCreateAddressModel)

QDCreateAddressModel::~QDCreateAddressModel() { QDRequestModelSupport::detachRequest(request_); }

void QDCreateAddressModel::creatAddressWithNameMobilePostDivisionCodeAddressDetail(
    const std::optional<std::string>& name, const std::optional<std::string>& mobile,
    const std::optional<std::string>& post, const std::optional<std::string>& divisionCode,
    const std::optional<std::string>& addressDetail) {
    // This replaces any earlier request in request_; the earlier one is not detached here and goes
    // on running.
    request_ = QDRequestModelSupport::makeGatewayRequest(*this, kMethod);
    // The keys are the server's names, so name goes out as fullName.
    QDAddressRequestParams::add(*request_, {{"fullName", &name},
                                            {"mobile", &mobile},
                                            {"post", &post},
                                            {"divisionCode", &divisionCode},
                                            {"addressDetail", &addressDetail}});
    request_->sendRequest();
}
