// The part of a road that reaches a seller's chat from an item page, shared by the roads that chat.
#pragma once

#include <memory>

#include "Libraries/QDHollo/Chat/QDXChirpyChatViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemDetailIconTableViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailSplitViewController.h"
#include "Platform/UIKit/UITableView.h"
#include "RoadTest.h"

namespace road_test {

class ChatRoadTest : public RoadTest {
protected:
    // The chat on screen, or nil.
    std::shared_ptr<QDXChirpyChatViewController> chatShown() const {
        auto chat = onMainScreen<QDXChirpyChatViewController>();
        return chat && chat->isViewLoaded() && chat->view()->window() ? chat : nullptr;
    }
    // The item page on screen once its detail has loaded and its icon column offers the chat.
    std::shared_ptr<QDXItemDetailSplitViewController> itemPageWithChatIcon() const {
        auto page = onMainScreen<QDXItemDetailSplitViewController>();
        auto detail = page ? page->itemDetailModel() : nullptr;
        return detail && detail->loadStatus() == QDKapiItemDetailModel::kLoaded && page->holloIconIndex() >= 0 ? page
                                                                                                              : nullptr;
    }
    // Taps the item page's messaging icon (a picture without a title) and waits for the chat.
    ::testing::AssertionResult openChatFromItemPage() {
        auto page = itemPageWithChatIcon();
        if (!page) return ::testing::AssertionFailure() << "no item page offering the chat";
        auto column = page->iconColumn();
        if (!column || !column->tableView()) return ::testing::AssertionFailure() << "no icon column";
        auto icon = column->tableView()->cellForRowAtIndexPath(
            NSIndexPath::indexPathForRowInSection(page->holloIconIndex(), 0));
        if (!icon || !tapView(icon)) return ::testing::AssertionFailure() << "the messaging icon could not be tapped";
        return waitUntil([&] { return chatShown() != nullptr; }, kWaitSeconds, "the chat panel");
    }
};

}  // namespace road_test
