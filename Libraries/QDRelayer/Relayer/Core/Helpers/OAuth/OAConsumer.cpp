#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAConsumer.h"

// Registered by name only: the secret is not reachable as a property.
QD_IMPLEMENT_CLASS(OAConsumer)
