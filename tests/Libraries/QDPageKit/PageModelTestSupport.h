// What the tests of the page kit's list models share: a delegate that records what the
// model reports, and loading a model until it has finished or failed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PageKitViewTestSupport.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Platform/TableFramework/Model/URLRequestModel.h"

class PageModelRecordingDelegate : public ModelDelegate {
public:
    int started = 0, finished = 0, cancelled = 0;
    std::vector<std::shared_ptr<NSError>> errors;
    void modelDidStartLoad(const std::shared_ptr<Model>&) override { ++started; }
    void modelDidFinishLoad(const std::shared_ptr<Model>&) override { ++finished; }
    void modelDidFailLoadWithError(const std::shared_ptr<Model>&, const std::shared_ptr<NSError>& e) override {
        errors.push_back(e);
    }
    void modelDidCancelLoad(const std::shared_ptr<Model>&) override { ++cancelled; }
    int ended() const { return finished + int(errors.size()) + cancelled; }
    std::string lastDomain() const { return errors.empty() ? std::string() : errors.back()->domain(); }
};

class PageModelTest : public PageKitViewTest {
protected:
    // Loads the model with the policy and runs the main loop until it reports an end.
    bool loadModel(const std::shared_ptr<Model>& model, const std::shared_ptr<PageModelRecordingDelegate>& delegate,
                   unsigned policy = 7) {
        const int before = delegate->ended();
        model->loadMore(policy, false);
        return runUntil([&] { return delegate->ended() > before; });
    }
    std::shared_ptr<PageModelRecordingDelegate> watch(const std::shared_ptr<Model>& model) {
        auto delegate = std::make_shared<PageModelRecordingDelegate>();
        model->addDelegate(delegate);
        return delegate;
    }
    void serveText(const std::string& path, std::string body) {
        server.route(path, [body](const TestHTTPRequest&) { return TestHTTPResponse::text(body); });
    }
    size_t requestsTo(const std::string& path) const {
        size_t count = 0;
        for (const auto& request : server.requests())
            if (request.path == path) ++count;
        return count;
    }
};
