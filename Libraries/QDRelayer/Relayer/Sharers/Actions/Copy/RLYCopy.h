// Copies a link (its absolute address as text) or a picture to the general pasteboard
// and shows "已拷贝!" with the check mark. Needs neither the network nor an account and
// always shares at once; it reports its finish quietly, so the base delegate does not
// show "已保存!" over its own text but still posts "RLYSendDidFinish".
#pragma once

#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"

class RLYCopy : public RLYSharer {
    QD_CLASS(RLYCopy, RLYSharer)
public:
    static constexpr const char* kCopiedText = "已拷贝!";

    std::string sharerTitle() const override { return "拷贝"; }
    bool canShareURL() const override { return true; }
    bool canShareImage() const override { return true; }
    bool shareRequiresInternetConnection() const override { return false; }
    bool requiresAuthentication() const override { return false; }
    bool shouldAutoShare() const override { return true; }

    bool send() override;
};
