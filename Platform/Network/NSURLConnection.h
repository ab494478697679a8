// A URL connection: one request whose answer is reported piece by piece to a
// delegate on the run loop of the thread that started it (response with status and
// headers, data as it arrives, then finished or failed), or sent synchronously.
//
//   auto c = NSURLConnection::connectionWithRequestDelegate(request, delegate);
//   if (!c) ...                     // the request could not start (no http/https URL)
//   c->cancel();                    // nothing is reported afterwards
//
// While it runs, a connection keeps itself and its delegate alive. Errors are in
// NSURLErrorDomain with the platform's codes (NSURLErrorTimedOut for no progress
// within the request's timeoutInterval).
//
// Everything a connection delivers, after inflating, is capped at maxDataLength
// (64 MiB unless raised before start()): past it the connection fails with
// NSURLErrorDataLengthExceedsMaximum. Data waiting for the run loop is held in
// pieces, so that it never needs much more memory than the cap.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

#include "Platform/Network/NSHTTPURLResponse.h"
#include "Platform/Network/NSURLRequest.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

class NSRunLoop;
class NSURLConnection;

inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
enum NSURLErrorCode : int {
    NSURLErrorUnknown = -1,
    NSURLErrorCancelled = -999,
    NSURLErrorBadURL = -1000,
    NSURLErrorTimedOut = -1001,
    NSURLErrorUnsupportedURL = -1002,
    NSURLErrorCannotConnectToHost = -1004,
    NSURLErrorNetworkConnectionLost = -1005,
    NSURLErrorHTTPTooManyRedirects = -1007,
    NSURLErrorFileDoesNotExist = -1100,
    NSURLErrorDataLengthExceedsMaximum = -1103,
    NSURLErrorSecureConnectionFailed = -1200,
    NSURLErrorServerCertificateUntrusted = -1202,
};

class NSURLConnectionDelegate {
public:
    virtual ~NSURLConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(const std::shared_ptr<NSURLConnection>& connection,
                                              const std::shared_ptr<NSHTTPURLResponse>& response) {}
    virtual void connectionDidReceiveData(const std::shared_ptr<NSURLConnection>& connection, const Bytes& data) {}
    virtual void connectionDidFinishLoading(const std::shared_ptr<NSURLConnection>& connection) {}
    virtual void connectionDidFailWithError(const std::shared_ptr<NSURLConnection>& connection,
                                            const std::shared_ptr<NSError>& error) {}
};

class NSURLConnection : public NSObject {
    QD_CLASS(NSURLConnection, NSObject)
public:
    static constexpr size_t kDefaultMaxDataLength = HTTPTransferSpec::kDefaultMaxBodyLength;

    NSURLConnection(std::shared_ptr<NSURLRequest> request, std::shared_ptr<NSURLConnectionDelegate> delegate);
    ~NSURLConnection() override;

    // The most the connection delivers; set before start().
    size_t maxDataLength() const { return maxDataLength_; }
    void setMaxDataLength(size_t length) { maxDataLength_ = length; }

    // A started connection, or nullptr when the request cannot start.
    static std::shared_ptr<NSURLConnection> connectionWithRequestDelegate(std::shared_ptr<NSURLRequest> request,
                                                                          std::shared_ptr<NSURLConnectionDelegate> delegate);
    // Starts on the calling thread's run loop; answers NO when the request cannot start
    // or the connection was started before.
    bool start();
    // Stops the connection; the delegate hears nothing more.
    void cancel();
    const std::shared_ptr<NSURLRequest>& originalRequest() const { return request_; }

    struct SynchronousResult {
        std::shared_ptr<NSHTTPURLResponse> response;  // none when no answer came
        Bytes data;
        std::shared_ptr<NSError> error;
    };
    // Runs the request on the calling thread; the body comes back whatever the status.
    static SynchronousResult sendSynchronousRequest(const std::shared_ptr<NSURLRequest>& request);

    // The error of a failed transfer, in NSURLErrorDomain.
    static std::shared_ptr<NSError> errorForTransfer(const HTTPTransferResult& result, const std::string& url);

private:
    class Handler;
    friend class Handler;
    static bool canStart(const NSURLRequest& request);
    static HTTPTransferSpec specFor(const NSURLRequest& request);
    void deliverResponse(const HTTPResponseHead& head);
    void deliverData();
    void deliverEnd(HTTPTransferResult result);
    void end();

    std::shared_ptr<NSURLRequest> request_;
    std::shared_ptr<NSURLConnectionDelegate> delegate_;
    std::shared_ptr<NSRunLoop> loop_;
    std::atomic<bool> started_{false};
    std::atomic<bool> cancelled_{false};
    bool ended_ = false;
    uint64_t transferId_ = 0;
    size_t maxDataLength_ = kDefaultMaxDataLength;
    std::mutex pendingMutex_;
    std::deque<Bytes> pendingData_;  // pieces of at most kPendingPieceLength, unless one arrived larger
    bool dataPosted_ = false;
    static constexpr size_t kPendingPieceLength = size_t(256) << 10;
};
