// The application object forwards the badge, local notifications and the
// remote-notification registration to the device stand-ins.
#include "Platform/Device/LocalNotificationCenter.h"
#include "Platform/Device/PushRegistration.h"
#include "UIKitTestSupport.h"

namespace {

class ApplicationServicesTest : public UIKitTest {};

TEST_F(ApplicationServicesTest, BadgeNotificationsAndRegistrationAreTheDevicesAndAResetForgetsThem) {
    auto app = UIApplication::sharedApplication();
    // The badge has one home: a value set through the application reads back from
    // LocalNotificationCenter, and a value set on the center reads back through the application.
    app->setApplicationIconBadgeNumber(3);
    EXPECT_EQ(LocalNotificationCenter::applicationIconBadgeNumber(), 3);
    LocalNotificationCenter::setApplicationIconBadgeNumber(4);
    EXPECT_EQ(app->applicationIconBadgeNumber(), 4);

    auto notification = std::make_shared<UILocalNotification>();
    notification->alertBody = "新消息";
    app->scheduleLocalNotification(notification);
    // A null notification is dropped, so only the one real notification is counted.
    app->scheduleLocalNotification(nullptr);
    ASSERT_EQ(app->scheduledLocalNotifications().size(), 1u);
    EXPECT_EQ(LocalNotificationCenter::scheduledLocalNotifications()[0], notification);

    // Enabled only once the device answered the registration.
    app->registerForRemoteNotificationTypes(UIRemoteNotificationTypeAlert | 8);
    // Asking for alerts plus the extra value 8 enables nothing before a token comes in. The later
    // check shows that only the alert type is kept.
    EXPECT_EQ(app->enabledRemoteNotificationTypes(), 0u);
    PushRegistration::injectToken(Bytes{1, 2, 3});
    // The enabled types change only after the main run loop runs until idle following the injected
    // token.
    NSRunLoop::mainRunLoop()->runUntilIdle();
    EXPECT_EQ(app->enabledRemoteNotificationTypes(), unsigned(UIRemoteNotificationTypeAlert));

    // One reset clears the badge, the scheduled notifications and the enabled types.
    app->resetForTesting();
    EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(app->scheduledLocalNotifications().empty());
    EXPECT_EQ(app->enabledRemoteNotificationTypes(), 0u);
}

}  // namespace
