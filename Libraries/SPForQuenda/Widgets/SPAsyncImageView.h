// A view that loads one picture from a URL and shows it filling its bounds
// (aspect fill, clipped). A new load drops the one running; a load that fails, or
// whose bytes are no picture, leaves the view as it was. The URL connection reports
// on the main run loop; the view is not kept alive by it, and cancels it when it goes.
#pragma once

#include <memory>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIView.h"

class NSURL;
class NSURLConnection;
class UIImage;

class SPAsyncImageView : public UIView {
    QD_CLASS(SPAsyncImageView, UIView)
public:
    static constexpr double kTimeout = 60;
    static constexpr size_t kInitialCapacity = 2048;

    SPAsyncImageView() = default;
    explicit SPAsyncImageView(const CGRect& frame) : UIView(frame) {}
    ~SPAsyncImageView() override;

    void loadImageFromURL(const std::shared_ptr<NSURL>& url);
    // The picture shown, or nothing.
    std::shared_ptr<UIImage> image() const;

    const std::shared_ptr<NSURLConnection>& connection() const { return connection_; }
    // The bytes received so far; nothing between loads.
    const std::shared_ptr<Bytes>& data() const { return data_; }

private:
    class Loader;
    void received(const NSURLConnection* from, const Bytes& bytes);
    void finished(const NSURLConnection* from);
    void failed(const NSURLConnection* from);
    void dropConnection();

    std::shared_ptr<NSURLConnection> connection_;
    std::shared_ptr<Bytes> data_;
};
