#include "MainScreenTestSupport.h"

QD_REGISTER_CLASS(MainTestScreen, b) {
    b.property("tradeType", &MainTestScreen::tradeType);
    b.property("type", &MainTestScreen::type);
}
QD_IMPLEMENT_CLASS(MainTestGateClass)
QD_IMPLEMENT_CLASS(MainTestGuardClass)
