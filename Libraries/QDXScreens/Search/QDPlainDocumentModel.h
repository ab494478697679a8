// The base of the search field's request models that load a plain HTTP document (a GET
// without gateway signing): one request at a time, held from the send until it
// reports, so the model counts as loading from the send on. A new send cancels the
// running request quietly, and only the request sent last reports to the model.
//
// A finished request is read by the subclass (readAnswer) only when it was answered
// with a 2xx status within kMaxAnswerBytes; an error status or an answer the subclass
// cannot read fails the load without changing what the model holds. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class HTTPRequest;

class QDPlainDocumentModel : public QDSDKRequestModel {
    QD_CLASS(QDPlainDocumentModel, QDSDKRequestModel)
public:
    static constexpr size_t kMaxAnswerBytes = 1 << 20;

    QDPlainDocumentModel() = default;
    ~QDPlainDocumentModel() override;

    bool isLoading() const override { return request_ != nullptr || QDSDKRequestModel::isLoading(); }
    void cancel() override;

    void requestDidStartLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

protected:
    // Cancels the running request quietly, then GETs the address with this model's
    // request callbacks.
    void sendPlainRequest(const std::string& address);
    // Reads the body of a successful answer into the model; NO when it cannot be read.
    virtual bool readAnswer(const std::string& body) = 0;

private:
    std::shared_ptr<HTTPRequest> request_;  // the request sent last, until it reports
};
