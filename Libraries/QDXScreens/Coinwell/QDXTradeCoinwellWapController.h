// The web cashier page the payment hand-off pushes: the web view fills the page and
// grows with it, and a link the user follows loads in place (no new page).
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
};
