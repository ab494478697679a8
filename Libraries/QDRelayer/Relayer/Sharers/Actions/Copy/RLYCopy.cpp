/*
 * Copies the item to the general pasteboard, a link as its absolute address text and anything else
 * as its image, then shows the copied text and reports a quiet finish.
 */
#include "Libraries/QDRelayer/Relayer/Sharers/Actions/Copy/RLYCopy.h"

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActivityIndicator.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(RLYCopy)

bool RLYCopy::send() {
    // Keeps the sharer alive until send returns, whatever the finish report leads to.
    auto keep = self<RLYCopy>();
    auto board = UIPasteboard::generalPasteboard();
    if (item()->shareType() == RLYShareTypeURL)
        board->setString(item()->URL() ? std::optional<std::string>(item()->URL()->absoluteString()) : std::nullopt);
    else
        board->setImage(Value(item()->image()));
    RLYActivityIndicator::currentIndicator()->displayCompleted(kCopiedText);
    setQuiet(true);
    sendDidFinish();
    return true;
}
