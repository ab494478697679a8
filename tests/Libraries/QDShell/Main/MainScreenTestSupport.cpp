/*
 * Registers the test classes' properties and selectors so the main screen can reach them by name:
 * the module screen's tradeType, type, keyword and detail setter, the chat helper's delegate and
 * startChat, and the messaging user's logout.
 */
#include "MainScreenTestSupport.h"

QD_REGISTER_CLASS(MainTestScreen, b) {
    b.property("tradeType", &MainTestScreen::tradeType);
    b.property("type", &MainTestScreen::type);
    b.selector("setDetailViewController:", &MainTestScreen::setDetailViewController);
    b.property("keyword", &MainTestScreen::keyword);
    b.property("preContentViewController", &MainTestScreen::preContentViewController);
}
QD_IMPLEMENT_CLASS(MainTestGateClass)
QD_IMPLEMENT_CLASS(MainTestGuardClass)
QD_IMPLEMENT_CLASS(MainTestSharingRegistry)
QD_REGISTER_CLASS(MainTestHolloUser, b) { b.selector("logout", &MainTestHolloUser::logout); }
QD_REGISTER_CLASS(MainTestChatHelper, b) {
    b.property("delegate", &MainTestChatHelper::delegate);
    b.selector("startChat", &MainTestChatHelper::startChat);
}
