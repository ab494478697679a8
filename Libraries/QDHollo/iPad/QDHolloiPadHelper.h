// The tablet's hooks of the messaging screens, installed by the application at start-up:
// links in messages open through the navigator in the "_parent" container (only http and
// https links, with the navigator's reserved query keys taken out first, so a chat
// partner's link cannot name classes, selectors or properties), pictures open full screen
// in a photo browser over the main screen, the app login goes through the login gate
// registered as "QDXUserAuthorizer", the messaging tab's error subtitles, and the chat
// screen's click tracking. Main thread only.
#pragma once

#include <array>

#include "Libraries/QDHollo/Helper/QDHolloHelper.h"

class QDHolloiPadHelper : public QDHolloHelper {
    QD_CLASS(QDHolloiPadHelper, QDHolloHelper)
public:
    static constexpr const char* kUnknownErrorText = "未知错误！";
    static constexpr const char* kChatPageName = "Page_CorvHolloChat";
    static constexpr const char* kLinkTarget = "_parent";
    static constexpr const char* kLoginGateClass = "QDXUserAuthorizer";
    static constexpr const char* kLoginGateSelector = "authorizeWithCompletion:";
    static constexpr const char* kLoginToHolloSelector = "loginToHollo:";
    // Query keys through which a URL would configure the screen it opens.
    static constexpr std::array<const char*, 8> kReservedQueryKeys = {
        "_obj_properties", "_controllers", "_initialSelector", "_initialArguments",
        "_selector",       "_arguments",   "_target",          "_transition_style",
    };

    QDHolloiPadHelper() = default;

    void handleLinkURLInMessageContentMessageView(const std::shared_ptr<NSURL>& url,
                                                  const std::shared_ptr<UIView>& messageView) override;
    void viewImageWithImageURLContainerController(const std::optional<std::string>& imageURL,
                                                  const std::shared_ptr<UIViewController>& container) override;
    void loginToQuendaWithTargetContainerController(const std::shared_ptr<NSObject>& target,
                                                    const std::shared_ptr<UIViewController>& container) override;
    std::optional<std::string> subtitleForHolloError(const Value& error) override;

    // The chat screen's sends: 0 text, 1 voice, 2 picture; any other value records nothing.
    void trackHolloAction(int action) override;
};
