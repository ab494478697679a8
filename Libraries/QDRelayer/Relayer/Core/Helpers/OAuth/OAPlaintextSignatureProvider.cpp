/*
 * Registers the plaintext signature provider class with the runtime by name.
 */
#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/OAPlaintextSignatureProvider.h"

QD_IMPLEMENT_CLASS(OAPlaintextSignatureProvider)
