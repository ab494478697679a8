/*
 * Runs one request through the shared HTTPEngine and relays its events to a delegate on the run
 * loop captured by start(). The engine calls Handler on its I/O thread. Handler posts response and
 * end events to that loop, and batches data into pendingData_ under pendingMutex_ with one
 * deliverData post per batch. Each deliver method rechecks cancelled_ and ended_, so nothing
 * reaches the delegate after cancel() or end(). sendSynchronousRequest instead blocks on a
 * condition variable until the engine completes.
 */
#include "Platform/Network/NSURLConnection.h"

#include <condition_variable>
#include <optional>

#include "Platform/RunLoop/NSRunLoop.h"

QD_IMPLEMENT_CLASS(NSURLConnection)

// Hears the engine on its I/O thread and hands each event to the connection's loop.
class NSURLConnection::Handler final : public HTTPTransferHandler {
public:
    explicit Handler(std::shared_ptr<NSURLConnection> connection) : connection_(std::move(connection)) {}

    void transferDidReceiveResponse(const HTTPResponseHead& head) override {
        auto c = connection_.lock();
        // The weak reference fails once the connection is gone, and a cancelled connection gets no
        // further posts.
        if (!c || c->cancelled_) return;
        c->loop_->post([c, head] { c->deliverResponse(head); });
    }
    void transferDidReceiveData(const uint8_t* data, size_t length) override {
        auto c = connection_.lock();
        if (!c || c->cancelled_) return;
        bool post;
        {
            std::lock_guard lock(c->pendingMutex_);
            auto& pending = c->pendingData_;
            // A chunk joins the last piece unless that would pass kPendingPieceLength. With 200
            // KiB pending, a 100 KiB chunk starts a new piece. A chunk larger than the limit fills
            // a new piece alone.
            if (pending.empty() || pending.back().size() + length > kPendingPieceLength) pending.emplace_back();
            pending.back().insert(pending.back().end(), data, data + length);
            // Only the first chunk since the last deliverData posts a delivery; later chunks ride
            // along until deliverData resets dataPosted_.
            post = !c->dataPosted_;
            c->dataPosted_ = true;
        }
        if (post) c->loop_->post([c] { c->deliverData(); });
    }
    void transferDidComplete(HTTPTransferResult result) override {
        auto c = connection_.lock();
        if (!c || c->cancelled_) return;
        auto shared = std::make_shared<HTTPTransferResult>(std::move(result));
        c->loop_->post([c, shared] { c->deliverEnd(std::move(*shared)); });
    }

private:
    std::weak_ptr<NSURLConnection> connection_;
};

NSURLConnection::NSURLConnection(std::shared_ptr<NSURLRequest> request, std::shared_ptr<NSURLConnectionDelegate> delegate)
    : request_(std::move(request)), delegate_(std::move(delegate)) {}

NSURLConnection::~NSURLConnection() {
    // A connection dropped while its transfer runs stops that transfer; transferId_ is zero once
    // the transfer has ended or been cancelled.
    if (transferId_) HTTPEngine::shared().cancel(transferId_);
}

std::shared_ptr<NSURLConnection> NSURLConnection::connectionWithRequestDelegate(std::shared_ptr<NSURLRequest> request,
                                                                                std::shared_ptr<NSURLConnectionDelegate> delegate) {
    auto connection = std::make_shared<NSURLConnection>(std::move(request), std::move(delegate));
    if (!connection->start()) return nullptr;
    return connection;
}

bool NSURLConnection::canStart(const NSURLRequest& request) {
    const auto& url = request.URL();
    return url && (url->scheme() == "http" || url->scheme() == "https") && !url->host().empty();
}

HTTPTransferSpec NSURLConnection::specFor(const NSURLRequest& request) {
    HTTPTransferSpec xfer;
    xfer.url = request.URL()->absoluteString();
    xfer.method = request.HTTPMethod().empty() ? "GET" : request.HTTPMethod();
    for (const auto& [name, value] : request.allHTTPHeaderFields())
        xfer.headers.emplace_back(name, value.isString() ? value.stringValue() : value.description());
    if (xfer.method != "GET" && xfer.method != "HEAD") xfer.body = std::make_shared<const Bytes>(request.HTTPBody());
    xfer.timeoutSeconds = request.timeoutInterval();
    xfer.useCookies = request.HTTPShouldHandleCookies();
    return xfer;
}

bool NSURLConnection::start() {
    // The exchange lets only the first start() through; a second call answers false.
    if (!request_ || !canStart(*request_) || started_.exchange(true)) return false;
    loop_ = NSRunLoop::currentRunLoop();
    // Keeps the connection alive while the transfer runs; end() releases this hold.
    retainSelf();
    HTTPTransferSpec xfer = specFor(*request_);
    // Body bytes come through Handler as they arrive rather than being gathered into the result,
    // and are capped at maxDataLength_ as it stands at this call.
    xfer.collectBody = false;
    xfer.maxBodyLength = maxDataLength_;
    transferId_ = HTTPEngine::shared().start(std::move(xfer), std::make_shared<Handler>(self<NSURLConnection>()));
    return true;
}

void NSURLConnection::cancel() {
    if (!started_ || cancelled_.exchange(true)) return;
    if (transferId_) HTTPEngine::shared().cancel(transferId_);
    transferId_ = 0;
    // On the loop's own thread end() runs at once; from any other thread it is posted there, with
    // the connection held alive until it runs.
    if (loop_ && loop_->isCurrent()) {
        end();
    } else if (loop_) {
        auto keep = self<NSURLConnection>();
        loop_->post([keep] { keep->end(); });
    }
}

void NSURLConnection::end() {
    if (ended_) return;
    ended_ = true;
    // The delegate and the self-hold move into locals, so both are let go only as end() returns,
    // after ended_ is set.
    auto delegate = std::move(delegate_);
    auto keep = releaseSelf();
}

void NSURLConnection::deliverResponse(const HTTPResponseHead& head) {
    if (cancelled_ || ended_) return;
    auto delegate = delegate_;
    if (delegate) delegate->connectionDidReceiveResponse(self<NSURLConnection>(), std::make_shared<NSHTTPURLResponse>(head));
}

void NSURLConnection::deliverData() {
    std::deque<Bytes> pieces;
    {
        std::lock_guard lock(pendingMutex_);
        pieces.swap(pendingData_);
        dataPosted_ = false;
    }
    // Piece by piece, each given up once delivered.
    while (!pieces.empty()) {
        Bytes data = std::move(pieces.front());
        pieces.pop_front();
        // A cancel or end from inside a delegate call stops the remaining pieces, which are
        // dropped with the local deque.
        if (cancelled_ || ended_) return;
        auto delegate = delegate_;
        if (delegate && !data.empty()) delegate->connectionDidReceiveData(self<NSURLConnection>(), data);
    }
}

void NSURLConnection::deliverEnd(HTTPTransferResult result) {
    if (cancelled_ || ended_) return;
    // Hands over any data still pending, so it reaches the delegate before the finish or failure
    // callback.
    deliverData();  // what arrived before the end
    if (cancelled_ || ended_) return;
    // Cleared so the destructor does not cancel a transfer that has already ended.
    transferId_ = 0;
    auto delegate = delegate_;
    // Taken before end() drops delegate_ and the self-hold, so the callback below still has both.
    auto keep = self<NSURLConnection>();
    end();
    if (!delegate) return;
    if (result.error == HTTPTransferError::None) delegate->connectionDidFinishLoading(keep);
    else delegate->connectionDidFailWithError(keep, errorForTransfer(result, request_->URL()->absoluteString()));
}

std::shared_ptr<NSError> NSURLConnection::errorForTransfer(const HTTPTransferResult& result, const std::string& url) {
    int code = NSURLErrorUnknown;
    switch (result.error) {
    case HTTPTransferError::None: return nullptr;
    case HTTPTransferError::TimedOut: code = NSURLErrorTimedOut; break;
    case HTTPTransferError::ConnectionFailure:
        // A status code means a response head arrived before the failure, so the connection counts
        // as lost rather than never made.
        code = result.certificateUntrusted     ? NSURLErrorServerCertificateUntrusted
               : result.secureConnectionFailed ? NSURLErrorSecureConnectionFailed
               : result.head.statusCode != 0   ? NSURLErrorNetworkConnectionLost
                                               : NSURLErrorCannotConnectToHost;
        break;
    case HTTPTransferError::Other:
        code = result.bodyTooLarge                                ? NSURLErrorDataLengthExceedsMaximum
               : result.redirectCount > HTTPEngine::kMaxRedirects ? NSURLErrorHTTPTooManyRedirects
                                                                  : NSURLErrorUnknown;
        break;
    }
    Dictionary info;
    info.set(NSLocalizedDescriptionKey, Value(result.message));
    info.set("NSErrorFailingURLStringKey", Value(url));
    return NSError::errorWithDomainCodeUserInfo(NSURLErrorDomain, code, Value(std::move(info)));
}

NSURLConnection::SynchronousResult NSURLConnection::sendSynchronousRequest(const std::shared_ptr<NSURLRequest>& request) {
    SynchronousResult out;
    if (!request || !canStart(*request)) {
        Dictionary info;
        info.set(NSLocalizedDescriptionKey, Value("unsupported URL"));
        // A missing request or URL gives NSURLErrorBadURL; a URL that is not http/https, or that
        // lacks a host, gives NSURLErrorUnsupportedURL.
        out.error = NSError::errorWithDomainCodeUserInfo(NSURLErrorDomain, request && request->URL() ? NSURLErrorUnsupportedURL : NSURLErrorBadURL,
                                                         Value(std::move(info)));
        return out;
    }
    struct Waiter final : HTTPTransferHandler {
        std::mutex mutex;
        std::condition_variable cv;
        std::optional<HTTPTransferResult> result;
        // The only event Waiter overrides; the body comes back inside the result.
        void transferDidComplete(HTTPTransferResult r) override {
            std::lock_guard lock(mutex);
            result = std::move(r);
            cv.notify_all();
        }
    };
    auto waiter = std::make_shared<Waiter>();
    HTTPEngine::shared().start(specFor(*request), waiter);
    std::unique_lock lock(waiter->mutex);
    // Blocks the calling thread until the engine completes. The only time limit is the request's
    // timeoutInterval, carried in the spec.
    waiter->cv.wait(lock, [&] { return waiter->result.has_value(); });
    HTTPTransferResult& result = *waiter->result;
    if (result.error != HTTPTransferError::None) {
        out.error = errorForTransfer(result, request->URL()->absoluteString());
        // A failure after the head arrived still returns that response along with the error.
        if (result.head.statusCode != 0) out.response = std::make_shared<NSHTTPURLResponse>(result.head);
        return out;
    }
    out.response = std::make_shared<NSHTTPURLResponse>(result.head);
    out.data = std::move(result.body);
    return out;
}
