// Changes, makes default or deletes a shipping address through the gateway:
// "com.quenda.kapi.deliver.editAddress" (the fields of a new address and "deliverId"),
// "com.quenda.kapi.deliver.editAddressStatus" and "com.quenda.kapi.deliver.deleteAddress"
// ("deliverId" alone). A missing value goes as "". The answers are not read. Every call
// sends a request at once, even while one runs. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"

class QDEditAddressModel : public QDSDKActionModel {
    QD_CLASS(QDEditAddressModel, QDSDKActionModel)
public:
    static constexpr const char* kEditMethod = "com.quenda.kapi.deliver.editAddress";
    static constexpr const char* kEditStatusMethod = "com.quenda.kapi.deliver.editAddressStatus";
    static constexpr const char* kDeleteMethod = "com.quenda.kapi.deliver.deleteAddress";

    QDEditAddressModel() = default;
    ~QDEditAddressModel() override;

    void editAddressWithNameMobilePostDivisionCodeAddressDetailDeliverId(
        const std::optional<std::string>& name, const std::optional<std::string>& mobile,
        const std::optional<std::string>& post, const std::optional<std::string>& divisionCode,
        const std::optional<std::string>& addressDetail, const std::optional<std::string>& deliverId);
    // Makes the address the default one.
    void editAddressStatusWithDeliverId(const std::optional<std::string>& deliverId);
    void deleteAddressWithDeliverId(const std::optional<std::string>& deliverId);

    // The last request sent.
    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

private:
    void sendWithDeliverId(const char* method, const std::optional<std::string>& deliverId);

    std::shared_ptr<KAPIRequest> request_;
};
