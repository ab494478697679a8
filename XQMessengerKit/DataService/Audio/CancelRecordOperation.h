// Stops a recording that is not to be sent.
#pragma once

#include "Platform/RunLoop/NSOperation.h"

class CancelRecordOperation final : public NSOperation {
    QD_CLASS(CancelRecordOperation, NSOperation)
public:
    void main() override;
};
