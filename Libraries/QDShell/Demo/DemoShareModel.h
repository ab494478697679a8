// The demo share: a POST to shareURL past the URL cache with a raw-data response. The
// finish is reported 3.0 s after the answer, on the main loop (which keeps running);
// until then the model is loading and a further share does nothing. The action selectors
// go to the screen that made it. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/QDActionModel.h"
#include "Platform/RunLoop/NSTimer.h"

class DemoShareModel : public QDActionModel {
    QD_CLASS(DemoShareModel, QDActionModel)
public:
    static constexpr const char* kShareURLKey = "demo.shareURL";
    static constexpr double kFinishDelay = 3.0;

    DemoShareModel() = default;
    ~DemoShareModel() override;

    void share();
    void loadMore(unsigned cachePolicy, bool more) override { share(); }
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;
    void cancel() override;

    const std::string& shareURL() const { return shareURL_; }
    void setShareURL(std::string url) { shareURL_ = std::move(url); }

private:
    std::string shareURL_;
    std::shared_ptr<NSTimer> finishTimer_;
};
