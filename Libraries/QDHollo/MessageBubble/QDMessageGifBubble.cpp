/*
 * Shows a gif emoticon either from the local emoticon table or by downloading the message's web
 * address. At most one URLRequest is held, tied to the current message. The delegate callbacks act
 * only on that request, so late answers for earlier messages are dropped.
 */
#include "Libraries/QDHollo/MessageBubble/QDMessageGifBubble.h"

#include "Libraries/QDHollo/Emoticon/EmoticonFactory.h"
#include "Libraries/QDHollo/Emoticon/GifImage.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDMessageGifBubble)

namespace {

// Only web addresses are downloaded: the table framework's requests also read the
// app's own files ("bundle://", "documents://"), which a chat partner must not name.
bool isDownloadableGifAddress(const std::string& address) {
    // Needs a parsed URL with a host. The scheme is compared in lower case, so "HTTPS" also
    // passes.
    auto url = NSURL::URLWithString(address);
    if (!url || url->host().empty()) return false;
    std::string scheme = url->scheme();
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

}  // namespace

QDMessageGifBubble::QDMessageGifBubble(int style) : QDMessageBubble(style) {}

QDMessageGifBubble::~QDMessageGifBubble() { cancelDownload(); }

void QDMessageGifBubble::cancelDownload() {
    if (!request_) return;
    // request_ is emptied before cancelling, so a cancel callback arriving during cancel() no
    // longer matches it. Removing this bubble as delegate first keeps further callbacks away.
    auto request = std::move(request_);
    request->removeDelegate(this);
    request->cancel();
}

void QDMessageGifBubble::setGifImageView(std::shared_ptr<UIImageView> view) {
    // Passing the view already shown keeps it in place rather than removing it.
    if (gifImageView_ && gifImageView_ != view) gifImageView_->removeFromSuperview();
    gifImageView_ = std::move(view);
    if (!gifImageView_) return;
    gifImageView_->setFrame(CGRectMake(leftInset(), vozInset(), kGifSide, kGifSide));
    addSubview(gifImageView_);
}

void QDMessageGifBubble::setQvMessage(std::shared_ptr<NSManagedObject> message) {
    // Cancelling first stops a download started for the previous message from putting its GIF on
    // this one.
    cancelDownload();
    setGifImageView(nullptr);
    QDMessageBubble::setQvMessage(std::move(message));
    // The bubble takes its 55 x 55 size before any GIF arrives, so the layout does not wait for
    // the download.
    setSizeAroundContent(CGSizeMake(kGifSide, kGifSide));

    const auto& m = qvMessage();
    const std::string content = m ? m->valueForKey("content").asString().value_or("") : std::string();
    if (auto entry = EmoticonFactory::getEmoticonInfoByEmoticonWithType(content, EmoticonFactory::kGifEmoticonType)) {
        if (auto gif = EmoticonFactory::getAnimateEmoticonImage(entry->fileName()))
            setGifImageView(gif->getAnimationImagView());
        // A symbol found in the table never falls through to a download, even when its animated
        // image is missing.
        return;
    }
    if (!isDownloadableGifAddress(content)) return;
    request_ = URLRequest::requestWithURLDelegate(
        content, std::dynamic_pointer_cast<URLRequestDelegate>(shared_from_this()));
    request_->setResponse(URLDataResponse::response());
    request_->send();
}

void QDMessageGifBubble::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    if (request != request_) return;
    // Cleared before the view is built, so downloadRequest reads nullptr once the load has
    // finished.
    request_.reset();
    auto response = std::dynamic_pointer_cast<URLDataResponse>(request->response());
    if (!response) return;
    auto gif = std::make_shared<GifImage>();
    gif->setImageData(&response->data());
    setGifImageView(gif->getAnimationImagView());
}

void QDMessageGifBubble::requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request,
                                                     const std::shared_ptr<NSError>&) {
    if (request == request_) request_.reset();
}

void QDMessageGifBubble::requestDidCancelLoad(const std::shared_ptr<URLRequest>& request) {
    if (request == request_) request_.reset();
}
