// The bubble of an animated emoticon (type 4): always 55 x 55 inside the insets.
// The message's "content" is a symbol of the gif emoticon table, whose GIF plays;
// a content that is no symbol is taken as the address of a GIF, which is downloaded
// (http and https only) and plays once decoded. A download belongs to the message it
// was started for: another message, or the bubble going away, cancels it.
#pragma once

#include <memory>

#include "Libraries/QDHollo/MessageBubble/QDMessageBubble.h"
#include "Platform/TableFramework/Network/URLRequestDelegate.h"

class UIImageView;
class URLRequest;

class QDMessageGifBubble : public QDMessageBubble, public URLRequestDelegate {
    QD_CLASS(QDMessageGifBubble, QDMessageBubble)
public:
    static constexpr double kGifSide = 55;

    explicit QDMessageGifBubble(int style = kIncomingStyle);
    ~QDMessageGifBubble() override;

    // The animating view of the GIF, or nullptr while there is none.
    const std::shared_ptr<UIImageView>& gifImageView() const { return gifImageView_; }
    // Replaces the view shown (nullptr removes it) at (leftInset, vozInset), 55 x 55.
    void setGifImageView(std::shared_ptr<UIImageView> view);
    // The download in flight, or nullptr.
    const std::shared_ptr<URLRequest>& downloadRequest() const { return request_; }

    void setQvMessage(std::shared_ptr<NSManagedObject> message) override;

    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;
    void requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request,
                                     const std::shared_ptr<NSError>& error) override;
    void requestDidCancelLoad(const std::shared_ptr<URLRequest>& request) override;

private:
    void cancelDownload();

    std::shared_ptr<UIImageView> gifImageView_;
    std::shared_ptr<URLRequest> request_;
};
