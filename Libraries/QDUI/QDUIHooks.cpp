#include "Libraries/QDUI/QDUIHooks.h"

#include "Libraries/QDUI/Controllers/QDViewControllerBehavior.h"
#include "Libraries/QDUI/Views/QDFont.h"

void QDUIHooks::install() {
    UIViewController::setSharedBehavior(std::make_shared<QDViewControllerBehavior>());
    QDFont::registerFonts();
}
