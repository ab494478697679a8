// Messenger operations whose bodies are still to come, each in the file its
// block in Messenger.h names. Until then each one logs and does nothing; whoever
// builds one removes it from here. (None are left.)
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
