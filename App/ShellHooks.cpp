/*
 * Installs process-wide hooks that later URL image views, navigation controllers and web-service
 * error reports use; it creates no view itself.
 */
#include "App/ShellHooks.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDNavigationDelegateHelper.h"
#include "Libraries/QDUI/QDUIHooks.h"
#include "Libraries/QDUtility/Plist.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIAlertView.h"
#include "XQMessengerKit/DataService/WebService/ITTRequestResult.h"

void ShellHooks::install() {
    QDUIHooks::install();
    // The address of every URL image view passes through the shared plist's display rewrite.
    RemoteImageView::setURLRewriter([](const std::string& url) { return Plist::instance()->urlForDisplay(url); });
    QDNavigationDelegateHelper::installOnNavigationControllers();
    // The messaging web services' error alert, shown on the main thread.
    ITTRequestResult::setAlertPresenter(
        [](const std::string& title, const std::string& message, const std::string& button) {
            // The alert may be requested from any thread. Posting copies the three strings and
            // creates and shows the UIAlertView on the main thread.
            NSThread::mainThread()->post([=] {
                std::make_shared<UIAlertView>(title, message, nullptr, button, std::vector<std::string>{})->show();
            });
        });
}
