/*
 * Installs, in order, the shared controller behaviour, the app's fonts and the data sources'
 * default texts, each through its platform setter.
 */
#include "Libraries/QDUI/QDUIHooks.h"

#include "Libraries/QDUI/Controllers/QDTableViewDataSourceDefaults.h"
#include "Libraries/QDUI/Controllers/QDViewControllerBehavior.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/TableFramework/DataSources/TableViewDataSource.h"

void QDUIHooks::install() {
    UIViewController::setSharedBehavior(std::make_shared<QDViewControllerBehavior>());
    QDFont::registerFonts();
    TableViewDataSource::setDefaults(std::make_shared<QDTableViewDataSourceDefaults>());
}
