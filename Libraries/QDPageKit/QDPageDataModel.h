// The model of a page's data: loads the data URL through the URL cache and parses the
// answer on a thread of its own. Any JSON value becomes pageData; an answer that is not
// JSON fails with "QDPageDataError" and its cache entry is removed.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDPageKit/QDPageParsing.h"
#include "Libraries/QDSDK/Classes/QDURLRequestModel.h"

class QDPageDataModel : public QDURLRequestModel {
    QD_CLASS(QDPageDataModel, QDURLRequestModel)
public:
    QDPageDataModel() = default;
    static std::shared_ptr<QDPageDataModel> initWithDataURLDataExpirationAge(std::string dataURL, double age);

    const std::string& dataURL() const { return dataURL_; }
    const Value& pageData() const { return pageData_; }
    double dataExpirationAge() const { return dataExpirationAge_; }

    void loadMore(unsigned cachePolicy, bool more) override;
    bool isOutdated() const override;
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;

private:
    std::string dataURL_;
    double dataExpirationAge_ = 0;
    Value pageData_;
    QDPageParsing::AnswerGeneration generation_;
};
