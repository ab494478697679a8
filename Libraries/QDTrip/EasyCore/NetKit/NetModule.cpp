/*
 * Builds the module on its fixed id and adds its two slots by class name, the command slot first.
 */
#include "Libraries/QDTrip/EasyCore/NetKit/NetModule.h"

QD_IMPLEMENT_CLASS(NetModule)

NetModule::NetModule() : EasyModule(kModuleID, false) {
    addSlotWith("NetCommandSlot");
    addSlotWith("NetResourceSlot");
}
