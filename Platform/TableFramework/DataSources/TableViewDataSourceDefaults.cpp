/*
 * Supplies the framework's default loading and error texts; the loading title is the same whether
 * or not it is a reload.
 */
#include "Platform/TableFramework/DataSources/TableViewDataSourceDefaults.h"

#include "Platform/Runtime/NSError.h"
#include "Platform/TableFramework/TableFrameworkStrings.h"

std::string TableViewDataSourceDefaults::titleForLoading(bool) { return TableFrameworkStrings::localizedString("Loading..."); }

std::string TableViewDataSourceDefaults::titleForError(const std::shared_ptr<NSError>&) {
    return TableFrameworkStrings::localizedString("Error");
}

std::string TableViewDataSourceDefaults::subtitleForError(const std::shared_ptr<NSError>& error) {
    // A null error gives an empty subtitle instead of a description.
    return error ? error->localizedDescription() : std::string();
}
