#include "App/ShellHooks.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDNavigationDelegateHelper.h"
#include "Libraries/QDUI/QDUIHooks.h"
#include "Libraries/QDUtility/Plist.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"

void ShellHooks::install() {
    QDUIHooks::install();
    RemoteImageView::setURLRewriter([](const std::string& url) { return Plist::instance()->urlForDisplay(url); });
    QDNavigationDelegateHelper::installOnNavigationControllers();
}
