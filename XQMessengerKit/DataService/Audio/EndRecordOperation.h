// Ends a recording: type 2 (to be sent) when it ran at least 0.5 s, else type 3
// (too short); failed with type 2 when nothing was recording.
#pragma once

#include "Platform/RunLoop/NSOperation.h"

class EndRecordOperation final : public NSOperation {
    QD_CLASS(EndRecordOperation, NSOperation)
public:
    void main() override;
};
