// Messenger: plugins, contact-operation notices and the user's settings. Until
// they are built, the settings are not fetched after a login and the web-service
// parsers get only the contact store's addPerson.
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/WebService/WebServiceCollaborators.h"

void Messenger::syncUserSettingInfo() {}

void Messenger::installWebServiceCollaborators() {
    WebServiceCollaborators::Operations operations;
    operations.addPerson = &BuddyBizHelper::addPersonWithTypeWithNameWithTx;
    WebServiceCollaborators::install(std::move(operations));
}
