/*
 * Starts one file download described by the metaTable of cluster_ and turns its result into a
 * finish or failed notification. start reads url, cache, target, head and method from the table
 * and sets up a resumable, size-capped request. Its blocks hold the connection and the request
 * weakly and do nothing once the connection is cancelled. A completed request with status 400 or
 * higher counts as a failure. Success deletes the file at the cache path; failure deletes the file
 * at the target path.
 */
#include "Libraries/QDTrip/EasyCore/NetKit/DownloadConnection.h"

#include "Libraries/QDTrip/EasyCore/NetKit/FileKit.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPRequest.h"

QD_IMPLEMENT_CLASS(DownloadConnection)

void DownloadConnection::start() {
    Value table = cluster_->metaTable();
    auto request = HTTPRequest::requestWithURL(NSURL::URLWithString(table["url"].stringValue()));
    request->setTemporaryFileDownloadPath(table["cache"].stringValue());
    request->setDownloadDestinationPath(table["target"].stringValue());
    request->setAllowResumeForFileDownloads(true);
    request->setMaxDownloadFileLength(kMaxDownloadBytes);
    // The client sends these headers again on every redirect.
    const Value head = table["head"];
    if (auto& headers = head.dictionaryPtr()) request->setRequestHeaders(*headers);
    // Any method value other than "POST" sends a GET.
    request->setRequestMethod(table["method"] == Value("POST") ? "POST" : "GET");
    std::weak_ptr<DownloadConnection> weak = self<DownloadConnection>();
    std::weak_ptr<HTTPRequest> weakRequest = request;
    request->setCompletionBlock([weak, weakRequest] {
        auto connection = weak.lock();
        auto request = weakRequest.lock();
        // If the request is already gone there is no status to read, so nothing is reported.
        if (connection && request && !connection->isCancelled()) connection->finished(request->responseStatusCode());
    });
    request->setFailedBlock([weak] {
        auto connection = weak.lock();
        if (connection && !connection->isCancelled()) connection->failed();
    });
    startOnMainThread(std::move(request));
}

void DownloadConnection::finished(int status) {
    // An error page is no download: it must not stand as the target file.
    if (status >= 400) {
        failed();
        return;
    }
    FileKit::getInstance()->deleteFileError(cluster_->metaTable()["cache"].stringValue());
    post(kFinishNotification);
}

void DownloadConnection::failed() {
    // A 404 response reaches here through finished, so the error body saved at the target path is
    // removed before the failure is posted.
    FileKit::getInstance()->deleteFileError(cluster_->metaTable()["target"].stringValue());
    post(kFailedNotification);
}
