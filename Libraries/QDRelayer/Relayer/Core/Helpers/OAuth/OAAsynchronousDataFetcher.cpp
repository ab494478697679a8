/*
 * Runs a signed request through NSURLConnection and turns the connection's callbacks into one
 * report to the fetcher's own delegate. start signs the request, cancels any earlier connection
 * and opens a new one with this fetcher as the connection delegate. The response and data
 * callbacks fill response_ and responseData_. Finishing or failing clears connection_ and calls
 * report, which builds a ticket from the request, the last response and the success flag, sends it
 * with the chosen selector, and then runs the reported block.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAAsynchronousDataFetcher.h"

#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAServiceTicket.h"

QD_IMPLEMENT_CLASS(OAAsynchronousDataFetcher)

OAAsynchronousDataFetcher::OAAsynchronousDataFetcher(std::shared_ptr<OAMutableURLRequest> request,
                                                     const std::shared_ptr<NSObject>& delegate,
                                                     std::string didFinishSelector, std::string didFailSelector)
    : request_(std::move(request)),
      delegate_(delegate),
      didFinishSelector_(std::move(didFinishSelector)),
      didFailSelector_(std::move(didFailSelector)) {}

std::shared_ptr<OAAsynchronousDataFetcher>
OAAsynchronousDataFetcher::asynchronousFetcherWithRequestDelegateDidFinishSelectorDidFailSelector(
    std::shared_ptr<OAMutableURLRequest> request, const std::shared_ptr<NSObject>& delegate,
    std::string didFinishSelector, std::string didFailSelector) {
    return std::make_shared<OAAsynchronousDataFetcher>(std::move(request), delegate, std::move(didFinishSelector),
                                                       std::move(didFailSelector));
}

void OAAsynchronousDataFetcher::start() {
    if (!request_) return;
    request_->prepare();
    // A connection of an earlier start would report to the same delegate as well.
    if (auto earlier = std::move(connection_)) earlier->cancel();
    // Clearing the previous run's response keeps it out of this run's ticket if the new connection
    // fails before answering.
    response_.reset();
    responseData_.clear();
    auto keep = self<OAAsynchronousDataFetcher>();
    connection_ = NSURLConnection::connectionWithRequestDelegate(request_, keep);
    if (!connection_) report(didFailSelector_, false, Value());
}

void OAAsynchronousDataFetcher::cancel() {
    if (auto connection = std::move(connection_)) connection->cancel();
}

void OAAsynchronousDataFetcher::connectionDidReceiveResponse(const std::shared_ptr<NSURLConnection>& connection,
                                                            const std::shared_ptr<NSHTTPURLResponse>& response) {
    response_ = response;
    // A later response starts the body again, so only the bytes after the last response are
    // reported.
    responseData_.clear();
}

void OAAsynchronousDataFetcher::connectionDidReceiveData(const std::shared_ptr<NSURLConnection>& connection,
                                                        const Bytes& data) {
    responseData_.insert(responseData_.end(), data.begin(), data.end());
}

void OAAsynchronousDataFetcher::connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>& connection) {
    connection_.reset();
    // No response at all counts as failure; a status of 399 succeeds and 404 does not.
    bool succeeded = response_ && response_->statusCode() < 400;
    report(didFinishSelector_, succeeded, Value(std::move(responseData_)));
    // A moved-from vector is valid but unspecified, so it is cleared to leave an empty buffer for
    // a later start.
    responseData_.clear();
}

void OAAsynchronousDataFetcher::connectionDidFailWithError(const std::shared_ptr<NSURLConnection>& connection,
                                                          const std::shared_ptr<NSError>& error) {
    connection_.reset();
    report(didFailSelector_, false, Value(error));
}

void OAAsynchronousDataFetcher::report(const std::string& selector, bool succeeded, Value second) {
    // The block is taken out before the delegate runs, so it runs at most once per
    // setReportedBlock. A block the delegate sets during the report is kept for the next report.
    auto reported = std::move(reportedBlock_);
    reportedBlock_ = nullptr;
    if (auto delegate = delegate_.lock()) {
        auto ticket = std::make_shared<OAServiceTicket>(request_, response_, succeeded);
        delegate->performSelectorWithObjectWithObject(selector, Value(ticket), second);
    }
    if (reported) reported();
}
