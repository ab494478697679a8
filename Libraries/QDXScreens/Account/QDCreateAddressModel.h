// Creates a shipping address through the gateway ("com.quenda.kapi.deliver.createAddress"
// with "fullName", "mobile", "post", "divisionCode", "addressDetail", in this order; a
// missing value goes as ""). The answer is not read: a successful answer is the
// address saved. Every call sends a request at once, even while one runs. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"

class QDCreateAddressModel : public QDSDKActionModel {
    QD_CLASS(QDCreateAddressModel, QDSDKActionModel)
public:
    static constexpr const char* kMethod = "com.quenda.kapi.deliver.createAddress";

    QDCreateAddressModel() = default;
    ~QDCreateAddressModel() override;

    void creatAddressWithNameMobilePostDivisionCodeAddressDetail(const std::optional<std::string>& name,
                                                                 const std::optional<std::string>& mobile,
                                                                 const std::optional<std::string>& post,
                                                                 const std::optional<std::string>& divisionCode,
                                                                 const std::optional<std::string>& addressDetail);

    // The last request sent.
    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    std::shared_ptr<KAPIRequest> request_;
};
