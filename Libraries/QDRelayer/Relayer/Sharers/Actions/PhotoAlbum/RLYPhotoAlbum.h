// Saves a picture to the device's photo album and shows "Saved!" with the check mark
// once the album has taken it. Needs neither the network nor an account and always
// shares at once. It reports nothing to its delegate and posts no notification. An
// item that is no picture, or a picture the album refuses, saves and shows nothing
// and answers NO.
#pragma once

#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"

class RLYPhotoAlbum : public RLYSharer {
    QD_CLASS(RLYPhotoAlbum, RLYSharer)
public:
    static constexpr const char* kSavedText = "Saved!";

    std::string sharerTitle() const override { return "保存到相册"; }
    bool canShareImage() const override { return true; }
    bool shareRequiresInternetConnection() const override { return false; }
    bool requiresAuthentication() const override { return false; }
    bool shouldAutoShare() const override { return true; }

    bool send() override;
};
