// The thread that runs the periodic tasks of EasyCore: its timer ticks every 0.5 s
// and each tick runs the tasks that are due, in list order.
#pragma once

#include <memory>

#include "Libraries/QDTrip/EasyCore/EasyCoreThread.h"

class EasyCore;

class TimingThread : public EasyCoreThread {
    QD_CLASS(TimingThread, EasyCoreThread)
public:
    static constexpr double kTickInterval = 0.5;

    TimingThread() = default;
    explicit TimingThread(std::weak_ptr<EasyCore> core) : core_(std::move(core)) {}

    // The tick: reads the clock once, runs each due task (then asks whether it is
    // finished) and afterwards removes the finished ones from the list.
    void onThreadUpdate(const std::shared_ptr<NSTimer>& timer) override;

protected:
    double updateInterval() const override { return kTickInterval; }

private:
    std::weak_ptr<EasyCore> core_;
};
