// Starts a recording into tmp/recordTemp.caf (and tmp/tempAmr.amr), stopping a
// voice message that is playing first.
#pragma once

#include "Platform/RunLoop/NSOperation.h"

class StartRecordOperation final : public NSOperation {
    QD_CLASS(StartRecordOperation, NSOperation)
public:
    static constexpr const char* kRecordFileName = "recordTemp.caf";
    void main() override;
};
