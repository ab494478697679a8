// What the voz-up models share: each load makes a new gateway request with the model as
// its delegate and sends it, without waiting for or cancelling one that still runs; the
// last one is kept (request()).
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"

class QDChargeRequestModel : public QDSDKActionModel {
    QD_CLASS(QDChargeRequestModel, QDSDKActionModel)
public:
    ~QDChargeRequestModel() override;

    // The last request sent.
    const std::shared_ptr<KAPIRequest>& request() const { return request_; }

protected:
    // A new request for the gateway method, kept as request(); the caller adds the
    // parameters and sends it.
    KAPIRequest& newRequest(const char* method);

private:
    std::shared_ptr<KAPIRequest> request_;
};
