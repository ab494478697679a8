// A button that shows the messaging avatar of a marketplace user, given the user's
// nick: the picture of "<avatar host>/hollo/headshow.htm?longId=vovudura<nick>" (the
// nick percent-escaped in GB 18030, reserved characters included, so a nick is always
// one query value). A picture the URL cache holds is shown at once; otherwise it is
// requested and shown when it arrives. A failed request keeps the picture the button
// has (its owner sets a default before the nick).
//
// Only the latest request can reach the button: a newer nick (or reload) cancels the
// running request and detaches the button from it, and freeing the button does the
// same. The avatar host is "hosts.messagingAvatarBaseURL" of the configuration.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Network/URLRequestDelegate.h"
#include "Platform/UIKit/UIButton.h"

class URLRequest;

class QDAvatarButton : public UIButton, public URLRequestDelegate {
    QD_CLASS(QDAvatarButton, UIButton)
public:
    static constexpr double kImageInset = 9;
    static constexpr const char* kAvatarPath = "/hollo/headshow.htm";
    // Makes a marketplace nick a messaging id.
    static constexpr const char* kSitePrefix = "vovudura";
    static constexpr const char* kAvatarHostConfigurationKey = "hosts.messagingAvatarBaseURL";

    QDAvatarButton() : QDAvatarButton(CGRectZero) {}
    explicit QDAvatarButton(const CGRect& frame);
    ~QDAvatarButton() override;

    // The avatar address of a nick.
    static std::string avatarURLForNick(const std::string& nick);

    const std::string& nickName() const { return nickName_; }
    // Stores a new, non-empty nick; in every case reloads the stored nick's avatar.
    void setNickName(const std::string& nickName);
    // Shows the stored nick's avatar (nothing while none is stored).
    void reload();
    // The request last sent (nil once it has ended).
    const std::shared_ptr<URLRequest>& request() const { return request_; }
    // Replacing a running request cancels it and detaches the button from it.
    void setRequest(std::shared_ptr<URLRequest> request);

    void requestDidStartLoad(const std::shared_ptr<URLRequest>& request) override {}
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;
    void requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request,
                                     const std::shared_ptr<NSError>& error) override;
    void requestDidCancelLoad(const std::shared_ptr<URLRequest>& request) override;

private:
    std::string nickName_;
    std::shared_ptr<URLRequest> request_;
};
