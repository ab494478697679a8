// The messaging screens' one way into the app: navigation, shop visits, links in
// messages, image viewing, the app login, error texts. The application installs its own
// subclass (QDHolloiPadHelper) at start-up; the base does nothing except look up the texts
// of the messaging client's login errors in "Hollo.bundle/chirpy_login_return_code.plist"
// (keys: the error code as decimal text). The installed helper and the table are kept per
// launch (a new home starts without them).
//
//   QDHolloHelper::setDefaultHelper(std::make_shared<QDHolloiPadHelper>());
//   QDHolloHelper::defaultHelper()->handleLinkURLInMessageContentMessageView(url, view);
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"
#include "Platform/Runtime/Value.h"

class NSError;
class NSURL;
class UINavigationBar;
class UINavigationController;
class UIView;
class UIViewController;

class QDHolloHelper : public NSObject {
    QD_CLASS(QDHolloHelper, NSObject)
public:
    static constexpr const char* kLoginErrorTableFile = "Hollo.bundle/chirpy_login_return_code.plist";

    QDHolloHelper() = default;

    // The installed helper; a plain one is made and kept when none is installed.
    static std::shared_ptr<QDHolloHelper> defaultHelper();
    // nullptr removes the installed helper.
    static void setDefaultHelper(std::shared_ptr<QDHolloHelper> helper);

    virtual std::shared_ptr<UINavigationController> createNavigationControllerWithRootViewController(
        const std::shared_ptr<UIViewController>& root);
    virtual void customNavigationBarWhenComeInToHollo(const std::shared_ptr<UINavigationBar>& bar) {}
    virtual void loadTablePage(const std::shared_ptr<UINavigationController>& navigationController) {}
    virtual void customNavigationBarWhenLeaveFromHollo(const std::shared_ptr<UINavigationBar>& bar) {}
    virtual void visitShopWithSellerNickContainerController(const std::optional<std::string>& sellerNick,
                                                            const std::shared_ptr<UIViewController>& container) {}
    // A link tapped in a message, with the message's view.
    virtual void handleLinkURLInMessageContentMessageView(const std::shared_ptr<NSURL>& url,
                                                          const std::shared_ptr<UIView>& messageView) {}
    // A picture of a message tapped, with its address and the chat screen.
    virtual void viewImageWithImageURLContainerController(const std::optional<std::string>& imageURL,
                                                          const std::shared_ptr<UIViewController>& container) {}
    // The app user must log in first; after a successful login the target is sent
    // "loginToHollo:".
    virtual void loginToQuendaWithTargetContainerController(const std::shared_ptr<NSObject>& target,
                                                            const std::shared_ptr<UIViewController>& container) {}
    // The table's text for the error's code, or nothing.
    virtual std::optional<std::string> loginErrorMessageForError(const std::shared_ptr<NSError>& error);
    // Texts for the messaging tab's error view (the error is any value; nil or a value that
    // is no error included). Nothing here.
    virtual std::optional<std::string> titleForHolloError(const Value& error) { return std::nullopt; }
    virtual std::optional<std::string> subtitleForHolloError(const Value& error) { return std::nullopt; }
    // The chat screen's sends for usage tracking: 0 text, 1 voice, 2 picture. Nothing here.
    virtual void trackHolloAction(int action) {}
};
