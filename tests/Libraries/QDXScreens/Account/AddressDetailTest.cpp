// The address detail in a step panel of the main screen, against the loopback gateway:
// its rows and buttons for default and other addresses, the change button, the delete
// confirmation slid up through the root container, making default, and failures.
#include "AddressTestSupport.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDXScreens/Account/QDEditAddressModel.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Libraries/QDXScreens/Account/QDXAddressInfoViewController.h"
#include "Platform/Packages/ProgressHUD/ProgressHUD.h"
#include "Platform/TableFramework/Items/TableCaptionItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"

using namespace address_test;

namespace {

using Names = std::vector<std::string>;

class AddressDetail : public AddressScreenTest {
protected:
    std::shared_ptr<QDXAddressInfoViewController> detail;

    void open(std::shared_ptr<QDShippingAddress> address) {
        // The address is set before showInSteps, so the screen has it before it first appears.
        detail = std::make_shared<QDXAddressInfoViewController>();
        detail->setAddress(std::move(address));
        showInSteps(detail);
    }
    // The rows as "caption text".
    Names rows() {
        Names out;
        // Every item is cast to TableCaptionItem and joined with one space, so caption "手机号码:" and
        // text "13800000000" give "手机号码: 13800000000".
        for (const auto& item : detail->listDataSource()->items()) {
            auto row = std::dynamic_pointer_cast<TableCaptionItem>(item);
            out.push_back(row->caption() + " " + row->text());
        }
        return out;
    }
    std::shared_ptr<UIButton> deleteButton() {
        // The delete button is taken as the footer's first subview; for a default address it is
        // the footer's only subview.
        return std::dynamic_pointer_cast<UIButton>(detail->tableView()->tableFooterView()->subviews().front());
    }
    std::string banner() { return detail->userPromptView()->label()->text(); }
    std::shared_ptr<QDXVerifyViewController> slidPanel() {
        // The delete confirmation is slid up through the main screen, not pushed on the steps, so
        // it is looked up there and is null while none is showing.
        return std::dynamic_pointer_cast<QDXVerifyViewController>(mainScreen->qdSlidedModalViewController());
    }
};

}  // namespace

TEST_F(AddressDetail, TheDefaultAddressShowsItsMarkAnyOtherTheDefaultButton) {
    struct Case {
        const char* what;
        std::shared_ptr<QDShippingAddress> address;
        bool isDefault;
        Names rows;
    };
    // The third case passes std::nullopt for the area and empty strings for status and mobile, so
    // its expected rows lack the mobile row: four rows instead of five.
    const Case cases[] = {
        {"default", makeAddress("1", "张三", "330106", "浙江", "杭州", "西湖区", "1"), true,
         {"收件人姓名: 张三", "手机号码: 13800000000", "邮政编码: 310000", "所在地区: 浙江杭州西湖区", "详细地址: 文三路 1 号"}},
        {"not default, area null", makeAddress("2", "李四", "330100", "浙江", "杭州", "null", "0"), false,
         {"收件人姓名: 李四", "手机号码: 13800000000", "邮政编码: 310000", "所在地区: 浙江杭州", "详细地址: 文三路 1 号"}},
        {"no status, no mobile", makeAddress("3", "王五", "441900", "广东", "东莞", std::nullopt, "", ""), false,
         {"收件人姓名: 王五", "邮政编码: 310000", "所在地区: 广东东莞", "详细地址: 文三路 1 号"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.address);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), int64_t(c.rows.size()));
        auto footer = detail->tableView()->tableFooterView();
        // The footer is 136 high in every case, whether it holds one button or two.
        EXPECT_EQ(footer->frame().size.height, 136);
        EXPECT_EQ(deleteButton()->titleForState(UIControlStateNormal), "删除收货地址");
        EXPECT_EQ(deleteButton()->frame(), CGRectMake(20, 10, 355, 48));
        if (c.isDefault) {
            ASSERT_TRUE(detail->defaultMarkView());
            // In the card's title band beside the title, covering none of it.
            auto title = detail->titleImageView();
            ASSERT_TRUE(title);
            auto mark = detail->defaultMarkView();
            EXPECT_EQ(mark->frame().size, CGSizeMake(106, 20));
            EXPECT_EQ(mark->superview(), title->superview());
            EXPECT_FALSE(CGRectIntersectsRect(mark->convertRectToView(mark->bounds(), nullptr),
                                              title->convertRectToView(title->bounds(), nullptr)));
            // This rect starts at the title's origin, is as tall as the title and 10000 wide, so
            // the mark's centre must lie in the title's band somewhere to its right.
            EXPECT_TRUE(CGRectContainsPoint(CGRectMake(title->frame().origin.x, title->frame().origin.y, 10000,
                                                       title->frame().size.height),
                                            CGPointMake(CGRectGetMidX(mark->frame()), CGRectGetMidY(mark->frame()))));
            EXPECT_FALSE(detail->defaultButton());
            EXPECT_EQ(footer->subviews().size(), 1u);
        } else {
            EXPECT_FALSE(detail->defaultMarkView());
            ASSERT_TRUE(detail->defaultButton());
            EXPECT_EQ(detail->defaultButton()->superview(), footer);
            // The delete button spans y 10 to 58, which leaves a 12-point gap above the default
            // button at y 70.
            EXPECT_EQ(detail->defaultButton()->frame(), CGRectMake(20, 70, 355, 48));
            EXPECT_EQ(detail->defaultButton()->titleForState(UIControlStateNormal), "设置成默认收货地址");
        }
        // The title has a tab between its two characters.
        EXPECT_EQ(detail->changeButton()->titleForState(UIControlStateNormal), "修\t改");
        EXPECT_EQ(detail->changeButton()->frame(), CGRectMake(588, 20, 112, 34));
        RenderedView(*detail->view()).save(std::string("AddressDetail_") + c.address->deliverId.value());
        // Each case takes its screen down before the next opens a new one over the same steps.
        window->setRootViewController(nullptr);
        main->runUntilIdle();
    }
}

TEST_F(AddressDetail, TheChangeButtonOpensTheFormForTheAddress) {
    auto address = makeAddress("1", "张三", "330106", "浙江", "杭州", "西湖区", "1");
    open(address);
    tap(detail->changeButton());
    letAnimationsEnd();
    auto form = std::dynamic_pointer_cast<QDXAddNewAddressViewController>(topPanel());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->shippingAddress(), address);
}

TEST_F(AddressDetail, DeletingAsksFirstAndMakingDefaultDoesNot) {
    open(makeAddress("21", "李四", "330100", "浙江", "杭州", "null", "0"));
    // Cancelled: the panel slides out and nothing is sent.
    tap(deleteButton());
    letAnimationsEnd();
    ASSERT_TRUE(slidPanel());
    EXPECT_EQ(slidPanel()->titleLabel()->text(), "确定删除后，不可恢复");
    RenderedView(*window).save("AddressDetail_deleteConfirm");
    tap(slidPanel()->crossButton());
    letAnimationsEnd();
    EXPECT_FALSE(slidPanel());
    EXPECT_TRUE(sentTo(QDEditAddressModel::kDeleteMethod).empty());

    // Confirmed: the delete goes out; its success tells the other screens and pops.
    {
        // Scoped to this block, so the later part of the test starts with an empty record.
        AddressNotifications notifications;
        serveInTurn(QDEditAddressModel::kDeleteMethod, {gatewayAnswer("{}")});
        tap(deleteButton());
        letAnimationsEnd();
        ASSERT_TRUE(slidPanel());
        tap(slidPanel()->checkButton());
        // Waits on the notifications rather than the request, because they are expected only after
        // the success answer has been handled.
        ASSERT_TRUE(runUntil([&] { return !notifications.posted.empty(); }));
        letAnimationsEnd();
        EXPECT_FALSE(slidPanel());
        ASSERT_EQ(sentTo(QDEditAddressModel::kDeleteMethod).size(), 1u);
        EXPECT_EQ(sentTo(QDEditAddressModel::kDeleteMethod)[0]["deliverId"], Value("21"));
        EXPECT_EQ(notifications.posted, (Names{"QDXRefreshAllAddressNotification", "QDXRefreshDefaultAddressNotification"}));
        // firstPanel on top means the detail was popped after the deletion.
        EXPECT_EQ(topPanel(), firstPanel);
    }

    // Making default sends at once, without a HUD.
    open(makeAddress("22", "王五", "330100", "浙江", "杭州", "null", "0"));
    AddressNotifications notifications;
    // The shared helper's hud is compared by pointer, and the same object afterwards is taken as
    // no HUD having been made for this tap.
    auto hudBefore = QDProgressHUDHelper::sharedHUDHelper()->hud();
    serveInTurn(QDEditAddressModel::kEditStatusMethod, {gatewayAnswer("{}")});
    tap(detail->defaultButton());
    ASSERT_TRUE(runUntil([&] { return !notifications.posted.empty(); }));
    EXPECT_EQ(QDProgressHUDHelper::sharedHUDHelper()->hud(), hudBefore);
    // at(0) throws if no request reached the status method, so a missing request fails here rather
    // than reading past the end.
    EXPECT_EQ(sentTo(QDEditAddressModel::kEditStatusMethod).at(0)["deliverId"], Value("22"));
    EXPECT_EQ(notifications.posted, (Names{"QDXRefreshAllAddressNotification", "QDXRefreshDefaultAddressNotification"}));
    letAnimationsEnd();
    EXPECT_EQ(topPanel(), firstPanel);
}

TEST_F(AddressDetail, AFailureShowsInTheBannerAndTheScreenStays) {
    open(makeAddress("21", "李四", "330100", "浙江", "杭州", "null", "0"));
    AddressNotifications notifications;
    for (const AddressFailure& c : addressFailures("地址正在使用")) {
        SCOPED_TRACE(c.what);
        // A case with an empty answer is served by closing the connection to the status method
        // instead of sending an answer.
        closeConnectionsFor(c.answer.empty() ? QDEditAddressModel::kEditStatusMethod : "");
        serveInTurn(QDEditAddressModel::kEditStatusMethod, {c.answer});
        // The request count before the tap; a higher count afterwards shows the tap reached the
        // server even when the connection was closed.
        const size_t ends = server.requestCount();
        tap(detail->defaultButton());
        ASSERT_TRUE(runUntil([&] { return banner() == c.banner; }));
        EXPECT_GT(server.requestCount(), ends);
        letAnimationsEnd();
        EXPECT_EQ(topPanel(), detail);
    }
    // Checked once after every case: no failure may post a notification.
    EXPECT_TRUE(notifications.posted.empty());
}
