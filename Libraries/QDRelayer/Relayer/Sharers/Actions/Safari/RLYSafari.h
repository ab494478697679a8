// Hands a link to the system browser. Needs neither the network nor an account,
// always shares at once and shows nothing; it reports its finish quietly (only
// "RLYSendDidFinish" is posted).
#pragma once

#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"

class RLYSafari : public RLYSharer {
    QD_CLASS(RLYSafari, RLYSharer)
public:
    std::string sharerTitle() const override { return "safari中打开"; }
    bool canShareURL() const override { return true; }
    bool shareRequiresInternetConnection() const override { return false; }
    bool requiresAuthentication() const override { return false; }
    bool shouldAutoShare() const override { return true; }

    bool send() override;
};
