// The order form's address chooser against the loopback gateway: its rows, the current
// address checked, a tap reaching the caller, a reload on the address-change notification
// and the compact error view of a failed load, whose picture loads again.
#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/QDUIHooks.h"
#include "Libraries/QDUI/Views/QDLeftImageErrorView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/Cart/QDAddressModel.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectCell.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectItem.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectViewController.h"
#include "OrderScreensTestSupport.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/Gateway/LoopbackGatewayTest.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/QDUI/AppScreenLook.h"

namespace {

using gateway_test::gatewayAnswer;

// The gateway method that serveInTurn answers and that addressRequests counts through the "api"
// query item.
constexpr const char* kAddressListMethod = "com.quenda.kapi.deliver.getAddressList";
// Three addresses: the first complete, the second without a province and with status "1", the
// third without an area or status. Row titles join the name with whichever parts are present.
constexpr const char* kThreeAddresses = R"({"addressList":[
    {"deliverId":"11","fullName":"张三","province":"浙江省","city":"杭州市","area":"西湖区",
     "addressDetail":"文三路 1 号","status":"0"},
    {"deliverId":"12","fullName":"李四","city":"北京市","area":"朝阳区","addressDetail":"建国路 2 号","status":"1"},
    {"deliverId":"13","fullName":"王五","province":"上海","city":"上海市","addressDetail":"南京路 3 号"}]})";

// The gateway on loopback with the key window, the fixed-metric measurer, the app's
// hooks, style sheet and pictures.
class AddressChooser : public gateway_test::LoopbackGatewayTest {
protected:
    // The key window, whose root is the steps controller while a chooser is shown.
    std::shared_ptr<UIWindow> window;
    // The caller records each chosen row and each tap on the manage button.
    std::shared_ptr<ChoiceListTestCaller> caller = std::make_shared<ChoiceListTestCaller>();
    std::shared_ptr<QDStepNavigationController> steps;
    std::shared_ptr<QDXCreateOrderAddressSelectViewController> chooser;

    // The setup order is: the gateway base, a fixed-metric measurer so label frames repeat
    // exactly, a reset application, the app's look and pictures, a visible key window, and finally
    // logIn so the address request can be made.
    void SetUp() override {
        LoopbackGatewayTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        UIApplication::sharedApplication()->resetForTesting();
        installAppScreenLook();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        logIn();
    }
    void TearDown() override {
        // The root and both controller references are released first. The controllers can then go
        // away while the look they used is still installed.
        window->setRootViewController(nullptr);
        chooser.reset();
        steps.reset();
        QDOrientation::setRootViewController(nullptr);
        window->setHidden(true);
        // This drains queued main-loop work, so nothing runs after the look and measurer are
        // removed below.
        main->runUntilIdle();
        UIApplication::sharedApplication()->resetForTesting();
        removeAppScreenLook();
        TextMeasurer::setShared(nullptr);
        LoopbackGatewayTest::TearDown();
    }

    // The chooser as the confirm-order form makes it, pushed on step panels 324 wide; runs
    // until its first load has ended.
    void showChooser(std::shared_ptr<QDShippingAddress> current) {
        // Built the way the confirm-order form builds it: title, select delegate, and a right
        // button whose selector is sent to the caller.
        chooser = QDXCreateOrderAddressSelectViewController::initWithStyle(UITableViewStylePlain);
        chooser->setTitle("收货地址");
        chooser->setSelectDelegate(caller);
        chooser->setRightButtonTitle("管理地址");
        chooser->setRightButtonDelegate(caller);
        chooser->setRightButtonSelector("addressManageBtnClicked:");
        // The current address decides which row is checked; matching uses the deliverId set by
        // addressWithId.
        chooser->addressDataSource()->setCurrentSelectAddress(std::move(current));
        chooser->addressModel()->addDelegate(events);
        // A blank root controller sits underneath, so the chooser is pushed as a second step.
        steps = QDStepNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        QDOrientation::setRootViewController(steps);
        window->setRootViewController(steps);
        // load performs the push and waits for the address load that the push starts; settle then
        // lays everything out.
        load([&] {
            steps->pushViewControllerWithContentInfoAnimated(
                chooser, std::make_shared<QDStepNavigationContentInfo>(324, 324, UIEdgeInsets{}), false);
        });
        settle();
    }

    // This drains the main loop, then lays out the window, view and table in that order, so rows
    // have frames before cellForRowAtIndexPath or rectForRowAtIndexPath is used.
    void settle() {
        main->runUntilIdle();
        window->layoutIfNeeded();
        chooser->view()->layoutIfNeeded();
        chooser->tableView()->layoutIfNeeded();
    }

    std::shared_ptr<QDXCreateOrderAddressSelectCell> row(int64_t index) {
        // Returns null when the row is not visible or is not an address-select cell.
        return std::dynamic_pointer_cast<QDXCreateOrderAddressSelectCell>(
            chooser->tableView()->cellForRowAtIndexPath(NSIndexPath(0, index)));
    }

    // The tap lands at x 100 in the row's vertical middle. The point is converted from table to
    // window coordinates, because the injector takes window points. The loop then runs so the
    // selection reaches the caller.
    void tapRow(int64_t index) {
        auto table = chooser->tableView();
        const CGRect r = table->rectForRowAtIndexPath(NSIndexPath(0, index));
        UITouchInjector::tapAt(window, table->convertPointToView(CGPointMake(100, CGRectGetMidY(r)), window.get()));
        main->runUntilIdle();
    }

    // Counts every server request in the test whose api query item is the address-list method.
    size_t addressRequests() {
        size_t n = 0;
        for (const auto& r : server.requests())
            if (r.queryItem("api") == kAddressListMethod) ++n;
        return n;
    }
};

// Only deliverId is set, which is all the chooser compares when checking the current row.
std::shared_ptr<QDShippingAddress> addressWithId(const char* deliverId) {
    auto address = std::make_shared<QDShippingAddress>();
    address->deliverId = deliverId;
    return address;
}

TEST_F(AddressChooser, ListsTheAddressesWithTheCurrentOneChecked) {
    serveInTurn(kAddressListMethod, {gatewayAnswer(kThreeAddresses)});
    showChooser(addressWithId("12"));
    // Showing the chooser sends exactly one request.
    EXPECT_EQ(addressRequests(), 1u);
    // The generic dataSource and model accessors return the same objects as the address-specific
    // ones.
    EXPECT_EQ(chooser->dataSource(), chooser->addressDataSource());
    EXPECT_EQ(chooser->model(), chooser->addressModel());

    const auto& items = chooser->addressDataSource()->items();
    ASSERT_EQ(items.size(), 3u);
    // A title is the full name, a blank, then province, city and area joined with no spaces. The
    // subtitle is the detail line.
    const struct {
        const char* title;
        const char* subtitle;
        const char* deliverId;
        bool checked;
    } expected[] = {
        {"张三 浙江省杭州市西湖区", "文三路 1 号", "11", false},
        {"李四 北京市朝阳区", "建国路 2 号", "12", true},  // no province: the name, a blank, the rest
        {"王五 上海上海市", "南京路 3 号", "13", false},
    };
    for (size_t i = 0; i < 3; ++i) {
        auto item = std::dynamic_pointer_cast<QDXCreateOrderAddressSelectItem>(items[i]);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->title(), expected[i].title);
        EXPECT_EQ(item->subtitle(), expected[i].subtitle);
        EXPECT_EQ(item->deliverId(), QDText(expected[i].deliverId));
        // Each item holds the same address object as the model's list at that index, not a copy.
        EXPECT_EQ(item->address(), chooser->addressModel()->addressList()->at(i));
        EXPECT_EQ(item->style(), QDTableItem::kStyleNone);
        EXPECT_EQ(item->checked(), expected[i].checked) << i;

        auto cell = row(int64_t(i));
        ASSERT_TRUE(cell) << i;
        // Rows are 50 high. Both labels start at x 20 and are 60 narrower than the content view,
        // which leaves the right side for the check mark.
        EXPECT_EQ(cell->frame().size.height, 50);
        EXPECT_EQ(cell->textLabel()->text(), expected[i].title);
        EXPECT_EQ(cell->detailTextLabel()->text(), expected[i].subtitle);
        const double width = cell->contentView()->bounds().size.width - 60;
        EXPECT_EQ(cell->textLabel()->frame().origin.x, 20);
        EXPECT_EQ(cell->textLabel()->frame().size.width, width);
        EXPECT_EQ(cell->detailTextLabel()->frame().origin.x, 20);
        EXPECT_EQ(cell->detailTextLabel()->frame().size.width, width);
        // On unchecked rows the check image is either absent or hidden.
        EXPECT_EQ(cell->checkedImage() && !cell->checkedImage()->isHidden(), expected[i].checked) << i;
    }
    auto cell = row(0);
    EXPECT_EQ(cell->textLabel()->font()->pointSize(), 16);
    EXPECT_EQ(cell->detailTextLabel()->font()->pointSize(), 14);
    // The detail text is grey, 134/255 in each colour channel.
    EXPECT_TRUE(cell->detailTextLabel()->textColor()->isEqual(
        UIColor::colorWithRedGreenBlueAlpha(134 / 255.0, 134 / 255.0, 134 / 255.0, 1)));

    // The chooser view is rendered and saved under a name for inspection.
    RenderedView shot(*chooser->view());
    shot.save("OrderAddressChooser_list");
    // The checked mark (orange) on the second row only.
    auto orange = [&](int64_t index) {
        const CGRect r = chooser->tableView()->convertRectToView(
            chooser->tableView()->rectForRowAtIndexPath(NSIndexPath(0, index)), chooser->view().get());
        const CGRect mark = CGRectMake(CGRectGetMaxX(r) - 60, r.origin.y, 60, r.size.height);
        return shot.countDiffering(mark, {255, 255, 255, 255}, 40);
    };
    EXPECT_EQ(orange(0), 0);
    // More than 20 differing pixels shows the mark on row 1; the other rows have none.
    EXPECT_GT(orange(1), 20);
    EXPECT_EQ(orange(2), 0);

    // Without a current address nothing is checked.
    chooser->addressDataSource()->setCurrentSelectAddress(nullptr);
    // Rebuilding the items after clearing the current address leaves every item unchecked. nullptr
    // is passed as the model.
    chooser->addressDataSource()->tableViewDidLoadModel(nullptr);
    for (const auto& item : chooser->addressDataSource()->items())
        EXPECT_FALSE(std::static_pointer_cast<QDTableItem>(item)->checked());
}

TEST_F(AddressChooser, ATappedAddressGoesToTheCallerAndTheRightButtonToItsTarget) {
    serveInTurn(kAddressListMethod, {gatewayAnswer(kThreeAddresses)});
    showChooser(addressWithId("12"));
    // Tapping the third row sends one choice, with that row's item and index path. The chooser
    // stays on top of the steps.
    tapRow(2);
    ASSERT_EQ(caller->choices.size(), 1u);
    auto chosen = std::dynamic_pointer_cast<QDXCreateOrderAddressSelectItem>(caller->choices[0].object);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->deliverId(), QDText("13"));
    EXPECT_EQ(caller->choices[0].indexPath, NSIndexPath(0, 2));
    EXPECT_EQ(steps->viewControllers().back(), chooser);
    EXPECT_EQ(chooser->titleLabel()->text(), "收货地址");
    ASSERT_TRUE(chooser->rightButton());
    // The right button sends the configured selector to the caller, counted in manageTaps, and
    // does not reload the list.
    UITouchInjector::tap(chooser->rightButton());
    EXPECT_EQ(caller->manageTaps, 1);
    EXPECT_EQ(addressRequests(), 1u);
}

TEST_F(AddressChooser, AnAddressChangeElsewhereReloadsTheList) {
    // Two answers are queued in order: the first for showing the chooser, the second for the
    // reload after the notification.
    serveInTurn(kAddressListMethod,
                {gatewayAnswer(kThreeAddresses),
                 gatewayAnswer(R"({"addressList":[{"deliverId":"14","fullName":"赵六","province":"江苏省",
                                   "city":"南京市","area":"鼓楼区","addressDetail":"中山路 4 号","status":"1"}]})")});
    // Address "14" is absent from the first list, so nothing is checked there. It is present in
    // the reloaded list, where its row is checked.
    showChooser(addressWithId("14"));
    EXPECT_EQ(chooser->addressDataSource()->items().size(), 3u);
    // Posting the notification by name starts a new load, and load waits for it to end.
    EXPECT_TRUE(load([] {
        NSNotificationCenter::defaultCenter()->postNotificationNameObject("QDXRefreshAllAddressNotification");
    }));
    settle();
    EXPECT_EQ(addressRequests(), 2u);
    ASSERT_EQ(chooser->addressDataSource()->items().size(), 1u);
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 1);
    auto cell = row(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "赵六 江苏省南京市鼓楼区");
    EXPECT_TRUE(std::static_pointer_cast<QDTableItem>(chooser->addressDataSource()->items()[0])->checked());

    // A chooser that is gone hears nothing more.
    std::weak_ptr<QDXCreateOrderAddressSelectViewController> gone = chooser;
    // The chooser is popped, the loop drained and the test's reference dropped. An expired weak
    // pointer shows nothing else keeps the chooser alive.
    steps->popViewControllerAnimated(false);
    main->runUntilIdle();
    chooser.reset();
    EXPECT_TRUE(gone.expired());
    // With the chooser gone, the same notification sends no request, so the count stays at 2.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject("QDXRefreshAllAddressNotification");
    letTimePass();
    EXPECT_EQ(addressRequests(), 2u);
}

TEST_F(AddressChooser, AFailedLoadShowsTheRefreshPictureWhichLoadsAgain) {
    // The first answer is a business failure with an empty body. The second holds the three
    // addresses for the reload.
    serveInTurn(kAddressListMethod, {gatewayAnswer("{}", "FAIL_BIZ_BUSY::系统繁忙"), gatewayAnswer(kThreeAddresses)});
    showChooser(addressWithId("11"));
    // After the failure the model's list exists but is empty.
    EXPECT_TRUE(chooser->addressModel()->addressList() && chooser->addressModel()->addressList()->empty());
    auto error = std::dynamic_pointer_cast<QDLeftImageErrorView>(chooser->errorView());
    ASSERT_TRUE(error);
    // The error view covers exactly the table's frame.
    EXPECT_EQ(error->frame(), chooser->tableView()->frame());
    EXPECT_EQ(error->titleLabel()->text(), "加载失败点击刷新");
    auto refresh = error->leftImageButton();
    ASSERT_TRUE(refresh);
    // The normal and selected states use two different bundled pictures, compared through the
    // image cache.
    EXPECT_EQ(refresh->imageForState(UIControlStateNormal),
              URLImageResponse::cachedImageForURL("bundle://load_failed_refresh.png"));
    EXPECT_EQ(refresh->imageForState(UIControlStateSelected),
              URLImageResponse::cachedImageForURL("bundle://load_failed_refresh_pressed.png"));
    RenderedView shot(*chooser->view());
    shot.save("OrderAddressChooser_failed");
    const CGRect picture = refresh->convertRectToView(refresh->bounds(), chooser->view().get());
    // More than 50 non-white pixels inside the button's rect show the picture was actually drawn.
    EXPECT_GT(shot.countDiffering(picture, {255, 255, 255, 255}), 50);

    // Tapping the picture reloads. The second request takes the three addresses, the error view is
    // removed, and the first row, "11", is checked.
    EXPECT_TRUE(load([&] { UITouchInjector::tap(refresh); }));
    settle();
    EXPECT_EQ(addressRequests(), 2u);
    EXPECT_FALSE(chooser->errorView());
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(std::static_pointer_cast<QDTableItem>(chooser->addressDataSource()->items()[0])->checked());
}

}  // namespace
