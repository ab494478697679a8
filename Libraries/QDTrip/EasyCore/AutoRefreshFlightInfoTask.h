// The flight list's refresh timer: each run posts "QDTripAutoRefreshFlightInfoNotify"
// with the task as object (on the timing thread).
#pragma once

#include "Libraries/QDTrip/EasyCore/TimingTask.h"

class AutoRefreshFlightInfoTask : public TimingTask {
    QD_CLASS(AutoRefreshFlightInfoTask, TimingTask)
public:
    static constexpr const char* kNotification = "QDTripAutoRefreshFlightInfoNotify";

    using TimingTask::TimingTask;
    AutoRefreshFlightInfoTask() = default;

    void running() override;
};
