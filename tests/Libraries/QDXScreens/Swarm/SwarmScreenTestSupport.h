// Set-up of the group-buying screen tests: the loopback open platform and web host of
// SwarmServerTest, plus what the UI tests have (a key window in landscape, the
// fixed-metric measurer, the framework's hooks and style sheet, named pictures from the
// resources, the renderer) and a URL request queue of their own for the pictures, which
// the loopback server serves under "/img0N/tps/...".
//
// The list screen "QDXSwarmViewController" is another part's: a stand-in of that name
// (SwarmScreenTestSupport.cpp) is a table screen over QDXSwarmDataSource below a
// 64-point header, with QDXSwarmItemDetegate as its table delegate, that presents the
// city chooser in its side-panel container and records what it is told.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmCityViewController.h"
#include "Libraries/QDXScreens/Swarm/QDXSwarmDataSource.h"
#include "Platform/Network/URLCache.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/UIKit/UIWindow.h"
#include "SwarmScreenLook.h"
#include "SwarmTestSupport.h"

// Stands in for the group-buying list screen of another part (same name, same
// initialisers and "reloadWithCity:").
class QDXSwarmViewController : public QDTableViewController {
    QD_CLASS(QDXSwarmViewController, QDTableViewController)
public:
    static constexpr double kHeaderHeight = 64;

    static std::shared_ptr<QDXSwarmViewController> init();
    static std::shared_ptr<QDXSwarmViewController> initWithType(std::optional<std::string> kind);

    const std::optional<std::string>& kind() const { return kind_; }
    const std::shared_ptr<QDXSwarmDataSource>& swarmDataSource() const { return swarmDataSource_; }
    // Made on first use.
    std::shared_ptr<QDXSwarmCityViewController> swarmCityController();
    // Presents the chooser over the list (position voz, modal, sliding).
    void showCityController();
    // A city that differs from the list's goes to the data source and the list reloads.
    void reloadWithCity(const std::optional<std::string>& city);

    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

    // What it was told.
    std::vector<std::optional<std::string>> reloadedWithCities;
    std::vector<std::shared_ptr<NSObject>> selectedObjects;

private:
    std::optional<std::string> kind_;
    std::shared_ptr<QDXSwarmDataSource> swarmDataSource_;
    std::shared_ptr<QDXSwarmCityViewController> swarmCityController_;
};

namespace swarm_test {

// A group-buying item as the open platform sends it.
struct SwarmItemJSON {
    std::string id;
    std::string name = "团购";
    int original = 12900, activity = 9900, sold = 0;
    std::string discount = "3.5", status = "AVAIL_BUY", picture;
    std::string json() const;
};

inline std::string swarmItemsPayload(const std::vector<SwarmItemJSON>& items) {
    std::string list;
    for (size_t i = 0; i < items.size(); ++i) list += (i ? "," : "") + items[i].json();
    return R"({"item_list":{"item_data":[)" + list + "]}}";
}

class SwarmScreenTest : public SwarmScreenLook {
protected:
    // City pages "quenda.bee.cityitems.get" of the given sizes (then empty pages); ids
    // from 1000 on, each with a picture "iN/p.jpg".
    void serveCityPages(std::vector<size_t> sizes);
    // Serves a picture (a PNG of one colour) at its short path ("i1/p.jpg" → the
    // 250 x 250 request of that picture).
    void servePicture(const std::string& shortPath, CGPixel colour);
    // The path of the 250 x 250 picture request of a short path.
    static std::string picturePath(const std::string& shortPath);
    // How many requests the server had for a path.
    size_t requestsFor(const std::string& path);

    // Shows a controller as the window's root, 1024 x 768.
    void show(const std::shared_ptr<UIViewController>& controller);
};

}  // namespace swarm_test
