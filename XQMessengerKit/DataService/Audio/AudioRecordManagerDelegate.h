// What the record operations tell AudioRecordManager's delegate, always on the main
// thread, with the shared recorder and the operation type (0 start, 1 cancel,
// 2 end to send, 3 end too short). Every method is optional.
#pragma once

#include <memory>

class QDAudioRecorder;

class AudioRecordManagerDelegate {
public:
    virtual ~AudioRecordManagerDelegate() = default;
    virtual void recorderOperationWillExecuteOperationType(const std::shared_ptr<QDAudioRecorder>& recorder, int type) {
    }
    virtual void recorderOperationDidFinishedOperationType(const std::shared_ptr<QDAudioRecorder>& recorder, int type) {
    }
    virtual void recorderOperationFailedOperationType(const std::shared_ptr<QDAudioRecorder>& recorder, int type) {}
};
