// An image view that shows the picture at a URL: the default image until the
// picture has arrived, then the picture. Pictures come through URL requests with
// an image response (so from the URL cache's memory, its disk or the network;
// "bundle://" and "documents://" from their files, at once).
//
//   view->setDefaultImage(placeholder);
//   view->setUrlPath("http://img.example/p.jpg");   // loads when it has a new path
//
// The delegate (not retained) hears when a load starts, when the picture has been
// shown and when a load failed. unsetImage stops a load and goes back to the
// default image; stopLoading only stops. With autoresizesToImage the view takes the
// picture's size when it arrives.
//
// Every path given to setUrlPath first goes through the process-wide rewriter that
// the application installs at start-up (setURLRewriter; the retina picture sizes);
// without one a path is used as given.
#pragma once

#include <functional>
#include <string>

#include "Platform/TableFramework/Network/URLRequestDelegate.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/WeakDelegate.h"

class RemoteImageView;
class URLRequest;
class NSError;

class RemoteImageViewDelegate {
public:
    virtual ~RemoteImageViewDelegate() = default;
    virtual void imageViewDidStartLoad(RemoteImageView* view) {}
    virtual void imageViewDidLoadImage(RemoteImageView* view, const std::shared_ptr<UIImage>& image) {}
    virtual void imageViewDidFailLoadWithError(RemoteImageView* view, const std::shared_ptr<NSError>& error) {}
};

class RemoteImageView : public UIImageView, public URLRequestDelegate {
    QD_CLASS(RemoteImageView, UIImageView)
public:
    RemoteImageView();
    explicit RemoteImageView(const CGRect& frame);
    ~RemoteImageView() override;

    using URLRewriter = std::function<std::string(const std::string& url)>;
    // Installed once at start-up; null puts the identity back. Called on the main thread.
    static void setURLRewriter(URLRewriter rewriter);
    // The path as the installed rewriter gives it (an empty path stays empty).
    static std::string rewrittenURLPath(const std::string& urlPath);

    // The path being shown or loaded, as rewritten.
    const std::string& urlPath() const { return urlPath_; }
    // A new path (after the rewriter) stops the current load and loads the picture; an
    // empty one shows the default image. Setting the path the view already shows or
    // loads does nothing.
    virtual void setUrlPath(const std::string& urlPath);
    const std::shared_ptr<UIImage>& defaultImage() const { return defaultImage_; }
    void setDefaultImage(std::shared_ptr<UIImage> image);
    // The picture of the URL, once it has arrived.
    const std::shared_ptr<UIImage>& loadedImage() const { return loadedImage_; }
    bool autoresizesToImage() const { return autoresizesToImage_; }
    void setAutoresizesToImage(bool a) { autoresizesToImage_ = a; }

    RemoteImageViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<RemoteImageViewDelegate> d) { delegate_ = std::move(d); }

    bool isLoading() const { return request_ != nullptr; }
    bool isLoaded() const { return loadedImage_ != nullptr; }
    // Loads the picture of urlPath again (from the cache when it is there).
    void reload();
    void stopLoading();
    // Stops loading and shows the default image.
    void unsetImage();

    void requestDidStartLoad(const std::shared_ptr<URLRequest>& request) override;
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;
    void requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request, const std::shared_ptr<NSError>& error) override;
    void requestDidCancelLoad(const std::shared_ptr<URLRequest>& request) override;

private:
    void showImage(std::shared_ptr<UIImage> image);

    std::string urlPath_;
    std::shared_ptr<UIImage> defaultImage_, loadedImage_;
    std::shared_ptr<URLRequest> request_;
    bool autoresizesToImage_ = false;
    WeakDelegate<RemoteImageViewDelegate> delegate_;
};
