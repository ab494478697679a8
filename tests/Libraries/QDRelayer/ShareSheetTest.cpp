// The share action sheet and the share menu behind its "更多...": the favourites'
// buttons, the menu's two sections sorted by title, hiding sharers in editing mode and
// sharing through a row.
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActionSheet.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYCustomShareMenu.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYCustomShareMenuCell.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYViewControllerWrapper.h"
#include "MicroblogTestSupport.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISwitch.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace relayer_test;

namespace {

class ShareSheet : public MicroblogTest {
protected:
    void SetUp() override {
        MicroblogTest::SetUp();
        // Both services are bound, so a share through them shows their share form.
        storeAccessToken("RLYSina");
        storeAccessToken("RLYDouban");
        UIPasteboard::generalPasteboard()->setString(std::nullopt);
    }

    static std::shared_ptr<RLYItem> link() {
        return RLYItem::URLTitle(NSURL::URLWithString("http://m.quenda.example/item.htm?id=1"), "商品");
    }
    static void setExcluded(std::initializer_list<std::pair<std::string, Value>> excluded) {
        NSUserDefaults::standardUserDefaults()->setObjectForKey(Value(Dictionary(excluded)), RLY::kExcludedKey);
    }
    static Value storedExclusions() { return NSUserDefaults::standardUserDefaults()->objectForKey(RLY::kExcludedKey); }

    // The sharer the presenter shows (a sharer is presented as it is).
    std::shared_ptr<RLYSharer> shownSharer() {
        auto sharer = std::dynamic_pointer_cast<RLYSharer>(RLY::currentHelper()->currentView());
        if (sharer) track(sharer);
        return sharer;
    }
    // The menu on show inside the presenter's wrapper.
    static std::shared_ptr<RLYShareMenu> shownMenu() {
        auto wrapper = std::dynamic_pointer_cast<UINavigationController>(RLY::currentHelper()->currentView());
        return wrapper ? std::dynamic_pointer_cast<RLYShareMenu>(wrapper->topViewController()) : nullptr;
    }
    // A menu for the item, shown through the presenter.
    std::shared_ptr<RLYShareMenu> showMenu(std::shared_ptr<RLYItem> item) {
        auto menu = RLYCustomShareMenu::initWithStyle(UITableViewStyleGrouped);
        menu->setItem(std::move(item));
        RLY::currentHelper()->showViewController(menu);
        advance(1);
        return menu;
    }
    void closeScreens() {
        RLY::currentHelper()->hideCurrentViewControllerAnimated(false);
        advance(1);
    }

    // The rows as the table shows them: "<header>: <title>[ off], ..." per section.
    static std::vector<std::string> rowsShown(const std::shared_ptr<RLYShareMenu>& menu) {
        auto table = menu->tableView();
        table->layoutIfNeeded();
        std::vector<std::string> out;
        for (int64_t s = 0; s < table->numberOfSections(); ++s) {
            std::string text = menu->tableViewTitleForHeaderInSection(table.get(), s).value_or("-") + ":";
            for (int64_t r = 0; r < table->numberOfRowsInSection(s); ++r) {
                auto cell = table->cellForRowAtIndexPath({s, r});
                if (!cell) {
                    text += " ?";
                    continue;
                }
                text += " " + cell->textLabel()->text();
                auto toggle = std::dynamic_pointer_cast<UISwitch>(cell->editingAccessoryView());
                if (table->isEditing() && toggle && !toggle->isOn()) text += " off";
            }
            out.push_back(text);
        }
        return out;
    }
    static bool tapRow(const std::shared_ptr<RLYShareMenu>& menu, const NSIndexPath& indexPath) {
        auto cell = menu->tableView()->cellForRowAtIndexPath(indexPath);
        return cell && UITouchInjector::tap(cell);
    }
};

}  // namespace

// RLYRenRen is among the favourites but gets no button, so three favourites give two service
// buttons, then "更多..." and "取消", which puts the cancel button at index 3.
TEST_F(ShareSheet, TheSheetListsTheFavouritesThatExistThenMoreAndCancel) {
    RLY::setFavoritesForType(std::vector<std::string>{"RLYSina", "RLYRenRen", "RLYDouban"}, RLYShareTypeURL);
    auto item = link();
    auto sheet = RLYActionSheet::actionSheetForItem(item);
    EXPECT_EQ(sheet->title(), "分享");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"新浪微博", "豆瓣社区", "更多...", "取消"}));
    // sharers() lists class names in button order, which is how button index 0 maps to Sina and
    // index 1 to Douban.
    EXPECT_EQ(sheet->sharers(), (std::vector<std::string>{"RLYSina", "RLYDouban"}));
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "更多...");
    EXPECT_EQ(sheet->item(), item);
    EXPECT_FALSE(sheet->delegate());

    sheet->showInView(root->view());
    advance(1);
    // The rendered display is only saved for viewing; nothing is asserted on the picture.
    RenderedView(ScreenRenderer::renderDisplay(1)).save("ShareSheet_sheet");
    // Tapping the first favourite hides the sheet, and after one second the presenter shows the
    // Sina sharer holding the very same item pointer.
    ASSERT_TRUE(UITouchInjector::tap(sheet->buttonAtIndex(0)));
    advance(1);
    EXPECT_FALSE(sheet->isVisible());
    auto shown = shownSharer();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->className(), "RLYSina");
    EXPECT_EQ(shown->item(), item);
    closeScreens();

    // Another sheet: Douban's button moves Douban to the front of the favourites.
    auto second = RLYActionSheet::actionSheetForItem(item);
    second->showInView(root->view());
    // Worked order: the favourites were {Sina, RenRen, Douban}; using Douban moves it to the front
    // while the other two keep their relative order, giving {Douban, Sina, RenRen}.
    ASSERT_TRUE(UITouchInjector::tap(second->buttonAtIndex(1)));
    advance(1);
    EXPECT_EQ(RLY::favoriteSharersForType(RLYShareTypeURL),
              (std::vector<std::string>{"RLYDouban", "RLYSina", "RLYRenRen"}));
    ASSERT_TRUE(shownSharer());
    EXPECT_EQ(shownSharer()->className(), "RLYDouban");
    closeScreens();
}

TEST_F(ShareSheet, MoreShowsTheMenuAndCancelDoesNothing) {
    RLY::setFavoritesForType(std::vector<std::string>{"RLYSina", "RLYRenRen", "RLYDouban"}, RLYShareTypeURL);
    auto item = link();
    auto sheet = RLYActionSheet::actionSheetForItem(item);
    sheet->showInView(root->view());
    // On the tablet the sheet hangs in a popover without its cancel button: a tap
    // outside it is the cancel.
    EXPECT_TRUE(sheet->buttonAtIndex(3)->isHidden());
    // The tap lands on the window away from the sheet; afterwards nothing is presented and the
    // favourites keep their order, so dismissing counts as no use.
    UITouchInjector::tapAt(window, {20, 1000});
    advance(1);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(RLY::currentHelper()->currentView());
    EXPECT_EQ(RLY::favoriteSharersForType(RLYShareTypeURL), (std::vector<std::string>{"RLYSina", "RLYRenRen", "RLYDouban"}));

    auto more = RLYActionSheet::actionSheetForItem(item);
    more->showInView(root->view());
    // Index 2 is the "更多..." button, which shows the custom menu wrapped in the presenter.
    ASSERT_TRUE(UITouchInjector::tap(more->buttonAtIndex(2)));
    advance(1);
    auto menu = shownMenu();
    ASSERT_TRUE(menu);
    // isMemberOfClass checks the exact class, so a subclass of the custom menu would fail here.
    EXPECT_TRUE(menu->isMemberOfClass(RLYCustomShareMenu::staticClass()));
    EXPECT_EQ(menu->tableView()->style(), UITableViewStyleGrouped);
    EXPECT_EQ(menu->item(), item);
    // A non-null window shows the menu is actually on screen, not just created.
    EXPECT_TRUE(menu->view()->window());
    closeScreens();
}

TEST_F(ShareSheet, AnExcludedSharerGetsNoButtonOnceTheFavouritesAreRead) {
    RLY::setFavoritesForType(std::vector<std::string>{"RLYSina", "RLYDouban"}, RLYShareTypeText);
    // The stored exclusion is read when the sheet is built, so of the Text favourites {Sina,
    // Douban} only Douban keeps a button.
    setExcluded({{"RLYSina", Value("1")}});
    auto sheet = RLYActionSheet::actionSheetForType(RLYShareTypeText);
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"豆瓣社区", "更多...", "取消"}));
    // actionSheetForType makes its own item, whose share type is the requested one.
    EXPECT_EQ(sheet->item()->shareType(), RLYShareTypeText);
    // Nothing at all for a type without favourites.
    EXPECT_EQ(RLYActionSheet::actionSheetForType(RLYShareTypeUndefined)->buttonTitles(),
              (std::vector<std::string>{"更多...", "取消"}));
}

TEST_F(ShareSheet, TheMenuListsActionsAndServicesSortedByTitle) {
    auto menu = showMenu(link());
    EXPECT_EQ(menu->title(), "分享");
    EXPECT_EQ(menu->navigationItem()->leftBarButtonItem()->systemItem(), UIBarButtonSystemItemCancel);
    EXPECT_EQ(menu->navigationItem()->rightBarButtonItem()->title(), "编辑");
    // Titles in the collation of the Chinese locale (by pinyin: kao before safari, dou
    // before xin); the list names Sina before Douban.
    EXPECT_EQ(rowsShown(menu), (std::vector<std::string>{"行为: 拷贝 safari中打开", "服务: 豆瓣社区 新浪微博"}));
    // rowDataAtIndexPath follows the sorted order: row 1 of the actions section is Safari, and row
    // 1 of the services section is Sina, after Douban.
    EXPECT_EQ(menu->rowDataAtIndexPath({0, 1}).get("className").stringValue(), "RLYSafari");
    EXPECT_EQ(menu->rowDataAtIndexPath({1, 1}).get("className").stringValue(), "RLYSina");
    auto cell = menu->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(std::dynamic_pointer_cast<RLYCustomShareMenuCell>(cell));
    EXPECT_EQ(cell->reuseIdentifier(), "Cell");
    EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryDisclosureIndicator);
    // The menu accepts upside-down portrait as well.
    EXPECT_TRUE(menu->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortraitUpsideDown));

    RenderedView shot(ScreenRenderer::renderDisplay(1));
    shot.save("ShareMenu_link");
    // The header rect is converted to window coordinates (a null target view) so it can index the
    // screenshot; more than 10 pixels that differ from the colour 2 points inside the rect show
    // that header text was drawn.
    CGRect header = menu->tableView()->rectForHeaderInSection(0);
    header = menu->tableView()->convertRectToView(header, nullptr);
    EXPECT_GT(shot.countDiffering(header, shot.at(header.origin.x + 2, header.origin.y + 2)), 10) << "the header's text";
    closeScreens();

    // A text: no local sharer takes it, and the empty section shows no header.
    auto text = showMenu(RLYItem::text("一段话"));
    EXPECT_EQ(rowsShown(text), (std::vector<std::string>{"-:", "服务: 豆瓣社区 新浪微博"}));
    // The actions section still exists with no rows; only its header view is missing, while the
    // services section keeps one.
    EXPECT_FALSE(text->tableView()->headerViewForSection(0));
    EXPECT_TRUE(text->tableView()->headerViewForSection(1));
    closeScreens();
}

TEST_F(ShareSheet, EditingBringsHiddenSharersBackAndDoneStoresTheChoice) {
    setExcluded({{"RLYSafari", Value("1")}});
    auto menu = showMenu(link());
    // Safari is excluded, so outside editing the actions section shows Copy alone.
    EXPECT_EQ(rowsShown(menu), (std::vector<std::string>{"行为: 拷贝", "服务: 豆瓣社区 新浪微博"}));

    // The presenter's close bar lies over the menu's own bar: its buttons are sent their
    // actions as a tap would.
    menu->navigationItem()->rightBarButtonItem()->sendAction();
    advance(1);
    // Editing brings every sharer back, and the excluded one shows its switch off.
    EXPECT_TRUE(menu->tableView()->isEditing());
    EXPECT_EQ(menu->navigationItem()->rightBarButtonItem()->systemItem(), UIBarButtonSystemItemDone);
    EXPECT_EQ(rowsShown(menu), (std::vector<std::string>{"行为: 拷贝 safari中打开 off", "服务: 豆瓣社区 新浪微博"}));
    RenderedView(ScreenRenderer::renderDisplay(1)).save("ShareMenu_editing");

    // Taps flip switches (and share nothing); the stored choice waits for Done.
    ASSERT_TRUE(tapRow(menu, {0, 1}));
    ASSERT_TRUE(tapRow(menu, {1, 1}));
    advance(1);
    EXPECT_EQ(rowsShown(menu), (std::vector<std::string>{"行为: 拷贝 safari中打开", "服务: 豆瓣社区 新浪微博 off"}));
    // A tap in editing mode leaves no row selected.
    EXPECT_FALSE(menu->tableView()->indexPathForSelectedRow());
    // The defaults still hold the old dictionary: switch changes live only in the menu until Done.
    EXPECT_EQ(storedExclusions(), Value::dictionary({{"RLYSafari", Value("1")}}));
    EXPECT_TRUE(notes.empty());
    // The presenter's current view still has the menu as its first child, so the taps did not
    // close it.
    EXPECT_EQ(RLY::currentHelper()->currentView()->childViewControllers().front(), menu) << "still on show";

    menu->navigationItem()->rightBarButtonItem()->sendAction();
    advance(1);
    EXPECT_FALSE(menu->tableView()->isEditing());
    EXPECT_EQ(menu->navigationItem()->rightBarButtonItem()->title(), "编辑");
    // After Done the stored dictionary holds exactly the switches that are off: Safari was turned
    // on and is gone, and Sina has been added.
    EXPECT_EQ(storedExclusions(), Value::dictionary({{"RLYSina", Value("1")}}));
    // Leaving editing applies the choice: Safari is back among the actions and Sina is hidden.
    EXPECT_EQ(rowsShown(menu), (std::vector<std::string>{"行为: 拷贝 safari中打开", "服务: 豆瓣社区"}));
    closeScreens();

    // The stored choice also keeps Sina out of the favourites.
    EXPECT_EQ(RLY::favoriteSharersForType(RLYShareTypeURL), (std::vector<std::string>{"RLYDouban", "RLYRenRen", "RLYTencent"}));
}

TEST_F(ShareSheet, AMenuClosedWhileEditingForgetsItsChanges) {
    setExcluded({{"RLYSafari", Value("1")}});
    auto menu = showMenu(link());
    // edit() puts the menu straight into editing, the state the Edit button gives.
    menu->edit();
    advance(1);
    ASSERT_TRUE(tapRow(menu, {0, 0}));  // hide Copy
    // The hidden Copy sits in the menu's exclusions set, not yet in the defaults.
    EXPECT_TRUE(menu->exclusions().contains("RLYCopy"));
    menu->navigationItem()->leftBarButtonItem()->sendAction();  // cancel
    advance(1);
    // Cancel closes the whole presenter, and the menu leaves the window.
    EXPECT_FALSE(RLY::currentHelper()->currentView());
    EXPECT_FALSE(menu->view()->window());
    // The unsaved exclusion of Copy was dropped; only the earlier Safari entry is stored.
    EXPECT_EQ(storedExclusions(), Value::dictionary({{"RLYSafari", Value("1")}}));
    auto again = showMenu(link());
    // A new menu reads the stored choice: Copy is shown and Safari is still hidden.
    EXPECT_EQ(rowsShown(again), (std::vector<std::string>{"行为: 拷贝", "服务: 豆瓣社区 新浪微博"}));
    closeScreens();
}

TEST_F(ShareSheet, ATapSharesThroughTheRowAndClosesTheMenu) {
    auto item = link();
    auto menu = showMenu(item);
    // The copy row shares as soon as it is tapped: the URL string is on the pasteboard and one
    // finish notification is counted before any time passes.
    ASSERT_TRUE(tapRow(menu, {0, 0}));  // 拷贝
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), std::optional<std::string>(item->URL()->absoluteString()));
    EXPECT_EQ(noteCount(kRLYSendDidFinishNotification), 1u);
    advance(1);
    EXPECT_FALSE(RLY::currentHelper()->currentView());
    EXPECT_FALSE(menu->view()->window());
    // The sharer used from the menu moves to the front of the URL favourites.
    EXPECT_EQ(RLY::favoriteSharersForType(RLYShareTypeURL).front(), "RLYCopy");

    // A service's row: its share form follows once the menu has gone.
    auto again = showMenu(item);
    // Row {1,1} is Sina; its share form appears only after the menu has been dismissed.
    ASSERT_TRUE(tapRow(again, {1, 1}));  // 新浪微博
    advance(1);
    auto shown = shownSharer();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->className(), "RLYSina");
    EXPECT_EQ(shown->item(), item);
    closeScreens();
}

TEST_F(ShareSheet, TheWrapperAllowsEveryOrientation) {
    // A wrapper made on the stack, outside the presenter, accepts all four orientations, and
    // NSClassFromString finds its class by name.
    RLYViewControllerWrapper wrapper;
    for (auto o : {UIInterfaceOrientationPortrait, UIInterfaceOrientationPortraitUpsideDown,
                   UIInterfaceOrientationLandscapeLeft, UIInterfaceOrientationLandscapeRight})
        EXPECT_TRUE(wrapper.shouldAutorotateToInterfaceOrientation(o));
    EXPECT_EQ(NSClassFromString("RLYViewControllerWrapper"), RLYViewControllerWrapper::staticClass());
}
