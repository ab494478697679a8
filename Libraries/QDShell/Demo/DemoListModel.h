// The demo list: a GET of the demo document (demo.listURL by default) through the URL
// cache (7 days), read as a JSON array of items. An answer that is no JSON array fails
// ("DemoListError" 0) and leaves the URL cache. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDShell/Demo/DemoModel.h"
#include "Libraries/QDSDK/Classes/QDURLRequestModel.h"

class DemoListModel : public QDURLRequestModel {
    QD_CLASS(DemoListModel, QDURLRequestModel)
public:
    static constexpr const char* kListURLKey = "demo.listURL";
    static constexpr double kListExpirationAge = 604800;
    static constexpr const char* kErrorDomain = "DemoListError";

    DemoListModel() = default;

    void loadMore(unsigned cachePolicy, bool more) override;
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;

    const std::string& demoListURL() const { return demoListURL_; }
    void setDemoListURL(std::string url) { demoListURL_ = std::move(url); }
    const std::vector<std::shared_ptr<DemoModel>>& demoList() const { return demoList_; }

private:
    std::string demoListURL_;
    std::vector<std::shared_ptr<DemoModel>> demoList_;
};
