// A user's shop information through the open platform ("quenda.user.get", no login
// needed) with the demo's fields and the model's nick. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"

class DemoShopInfoModel : public QDSDKRequestModel {
    QD_CLASS(DemoShopInfoModel, QDSDKRequestModel)
public:
    static constexpr const char* kMethod = "quenda.user.get";
    static constexpr const char* kFields =
        "seller_credit,last_visit,location.state,location.city,type,promoted_type,consumer_protection";

    DemoShopInfoModel() = default;
    ~DemoShopInfoModel() override;

    void loadMore(unsigned cachePolicy, bool more) override;

    std::string nick;

private:
    std::shared_ptr<VOXRequest> request_;
};
