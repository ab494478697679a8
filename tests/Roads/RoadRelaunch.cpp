// A restart inside the road: the application quits as the system ends it and is launched
// again on the same home and marketplace.
#include "RoadTest.h"

#include "App/ApplicationRunner.h"
#include "Libraries/QDSDK/Classes/VOX.h"

namespace road_test {

void RoadTest::relaunch() {
    quitApplication();
    // The process's memory goes with it: the login comes back from what was saved.
    VOX::clearSession();
    home.relaunch();
    auto launched = ApplicationRunner::launch(ApplicationRunner::kDelegateClassName);
    ASSERT_TRUE(launched) << launched.error()->localizedDescription();
    main->runUntilIdle();
}

}  // namespace road_test
