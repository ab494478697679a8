// The chat in the messaging tab's detail pane: both contact lists open a partner's
// chat there unless it already shows that partner.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDHollo/Chat/QDXChirpyChatViewController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"

// The detail pane shows the chat with the partner.
inline bool chirpyDetailShowsChat(const std::shared_ptr<QDSplitViewController>& split, const std::string& holloId) {
    auto chat = split ? std::dynamic_pointer_cast<QDXChirpyChatViewController>(split->detailViewController()) : nullptr;
    return chat && chat->targetHolloId() == holloId;
}

// A new chat with the partner becomes the detail pane, unless it shows that chat
// already; true when it did.
inline bool chirpyOpenChatInDetail(const std::shared_ptr<QDSplitViewController>& split, const std::string& holloId) {
    if (!split || chirpyDetailShowsChat(split, holloId)) return false;
    split->setDetailViewController(QDXChirpyChatViewController::initWithTargetHolloId(holloId));
    return true;
}
