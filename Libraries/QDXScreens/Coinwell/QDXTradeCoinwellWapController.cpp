#include "Libraries/QDXScreens/Coinwell/QDXTradeCoinwellWapController.h"

QD_REGISTER_CLASS(QDXTradeCoinwellWapController, b) {
    b.initializer("initWithWapURL:", &QDXTradeCoinwellWapController::initWithWapURL);
    b.initializer("initWithTrade:action:", &QDXTradeCoinwellWapController::initWithTradeAction);
}

void QDXTradeCoinwellWapController::viewDidLoad() {
    TradeCoinwellWapController::viewDidLoad();
    webView()->setFrame(view()->bounds());
    webView()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

bool QDXTradeCoinwellWapController::needGotoNewWebView(const std::string&) { return true; }
