// A restart inside the road: the application quits as the system ends it and is launched
// again on the same home and marketplace.
#include "RoadTest.h"

#include "App/ApplicationRunner.h"

namespace road_test {

void RoadTest::relaunch() {
    quitApplication();
    home.relaunch();
    auto launched = ApplicationRunner::launch(ApplicationRunner::kDelegateClassName);
    ASSERT_TRUE(launched) << launched.error()->localizedDescription();
    main->runUntilIdle();
}

}  // namespace road_test
