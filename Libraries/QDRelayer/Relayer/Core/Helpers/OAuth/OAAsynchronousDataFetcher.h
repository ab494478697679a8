// Runs one signed request on the run loop of the thread that starts it and reports
// to a delegate through two registered selectors, each taking two arguments:
//   finish (OAServiceTicket, body bytes as a data Value) — every answer, also an HTTP
//          error status (then the ticket's didSucceed is NO);
//   fail   (OAServiceTicket, NSError or nil) — no connection, or the transfer failed.
// The delegate is not retained: a delegate that is gone hears nothing. The fetcher
// lives while its connection runs; its creator need not keep it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAMutableURLRequest.h"
#include "Platform/Network/NSURLConnection.h"

class OAAsynchronousDataFetcher : public NSObject, public NSURLConnectionDelegate {
    QD_CLASS(OAAsynchronousDataFetcher, NSObject)
public:
    OAAsynchronousDataFetcher(std::shared_ptr<OAMutableURLRequest> request, const std::shared_ptr<NSObject>& delegate,
                              std::string didFinishSelector, std::string didFailSelector);
    static std::shared_ptr<OAAsynchronousDataFetcher> asynchronousFetcherWithRequestDelegateDidFinishSelectorDidFailSelector(
        std::shared_ptr<OAMutableURLRequest> request, const std::shared_ptr<NSObject>& delegate,
        std::string didFinishSelector, std::string didFailSelector);
    static std::shared_ptr<OAAsynchronousDataFetcher> initWithRequestDelegateDidFinishSelectorDidFailSelector(
        std::shared_ptr<OAMutableURLRequest> request, const std::shared_ptr<NSObject>& delegate,
        std::string didFinishSelector, std::string didFailSelector) {
        return asynchronousFetcherWithRequestDelegateDidFinishSelectorDidFailSelector(
            std::move(request), delegate, std::move(didFinishSelector), std::move(didFailSelector));
    }

    // Prepares (signs) the request and starts it; a connection started before is
    // cancelled. When no connection can be opened, the fail selector is sent at once
    // with no error.
    void start();
    // Cancels the running connection; nothing is reported.
    void cancel();
    bool isRunning() const { return connection_ != nullptr; }
    // Runs after the report (also when the delegate is gone); a holder it captures lives
    // as long as the fetch.
    void setReportedBlock(std::function<void()> block) { reportedBlock_ = std::move(block); }
    const std::shared_ptr<OAMutableURLRequest>& request() const { return request_; }

    void connectionDidReceiveResponse(const std::shared_ptr<NSURLConnection>& connection,
                                      const std::shared_ptr<NSHTTPURLResponse>& response) override;
    void connectionDidReceiveData(const std::shared_ptr<NSURLConnection>& connection, const Bytes& data) override;
    void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>& connection) override;
    void connectionDidFailWithError(const std::shared_ptr<NSURLConnection>& connection,
                                    const std::shared_ptr<NSError>& error) override;

private:
    void report(const std::string& selector, bool succeeded, Value second);

    std::shared_ptr<OAMutableURLRequest> request_;
    std::weak_ptr<NSObject> delegate_;
    std::string didFinishSelector_;
    std::string didFailSelector_;
    std::shared_ptr<NSURLConnection> connection_;
    std::shared_ptr<NSHTTPURLResponse> response_;
    Bytes responseData_;
    std::function<void()> reportedBlock_;
};
