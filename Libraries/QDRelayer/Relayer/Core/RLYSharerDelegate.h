// The four reports of a sharer's send, each given the sharer. Every sharer
// implements them and is its own delegate unless told otherwise; the offline queue's
// operations take the reports of the sharers they run.
#pragma once

#include <memory>

#include "Platform/Runtime/NSError.h"

class RLYSharer;

class RLYSharerDelegate {
public:
    virtual ~RLYSharerDelegate() = default;
    virtual void sharerStartedSending(const std::shared_ptr<RLYSharer>& sharer) = 0;
    virtual void sharerFinishedSending(const std::shared_ptr<RLYSharer>& sharer) = 0;
    virtual void sharerFailedWithErrorShouldRelogin(const std::shared_ptr<RLYSharer>& sharer,
                                                    const std::shared_ptr<NSError>& error, bool shouldRelogin) = 0;
    virtual void sharerCancelledSending(const std::shared_ptr<RLYSharer>& sharer) = 0;
};
