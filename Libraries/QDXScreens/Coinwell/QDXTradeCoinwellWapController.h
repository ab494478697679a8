// The web cashier page the payment hand-off pushes: the web view fills the page and
// grows with it, and a link the user follows loads in place (no new page). A page that
// finishes loading after a form was sent (the cashier's answer: paid, receipt confirmed,
// or refused) tells the hand-off (paymentDidEnd), so the badges and lists follow.
#pragma once

#include "Libraries/QDXScreens/Coinwell/TradeCoinwellWapController.h"

class QDXTradeCoinwellWapController : public TradeCoinwellWapController {
    QD_CLASS(QDXTradeCoinwellWapController, TradeCoinwellWapController)
public:
    QDXTradeCoinwellWapController() = default;

    static std::shared_ptr<QDXTradeCoinwellWapController> initWithWapURL(const std::optional<std::string>& url) {
        return initWithWapURLOf<QDXTradeCoinwellWapController>(url);
    }
    static std::shared_ptr<QDXTradeCoinwellWapController> initWithTradeAction(const std::shared_ptr<QDTrade>& trade,
                                                                             int32_t action) {
        return initWithTradeActionOf<QDXTradeCoinwellWapController>(trade, action);
    }

    void viewDidLoad() override;
    bool needGotoNewWebView(const std::string& url) override;
    bool webViewShouldStartLoadWithRequestNavigationType(UIWebView* webView, const UIWebViewRequest& request,
                                                         UIWebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(UIWebView* webView) override;
    void webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>& error) override;

private:
    bool formSent_ = false;  // a form was sent: the next finished page is its answer
};
