// Small helpers of the older request models.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/VOXRequest.h"

namespace QDRequestModelSupport {

// Detaches a request from its delegate and cancels it without a report (nothing for nullptr).
inline void detachRequest(const std::shared_ptr<VOXRequest>& request) {
    if (!request) return;
    request->setDelegate(nullptr);
    request->cancel();
}

}  // namespace QDRequestModelSupport
