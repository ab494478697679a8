// The list of every request the application can send (Tools/LocalMarketplace/ClientRequests.md)
// holds every request class and every gateway or open-platform method the sources of
// Libraries/ and XQMessengerKit/ name, and each method it marks as served is in the
// marketplace's method table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Platform/Storage/ApplicationEnvironment.h"

namespace {

namespace fs = std::filesystem;

// The checkout's root: the resources folder's parent.
fs::path requestListRoot() { return fs::path(ApplicationEnvironment::resourcesDirectory()).parent_path(); }

std::string requestListRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names written in backticks in the list.
std::set<std::string> requestListNames(const std::string& list) {
    std::set<std::string> names;
    static const std::regex quoted("`([^`]+)`");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), quoted); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// What the sources name: request classes (a class definition whose name ends in "Request")
// and method texts ("kapi.…", "com.quenda.…", "quenda.…"), each with the file naming it.
struct RequestListSources {
    std::map<std::string, std::string> classes, methods;
};

RequestListSources requestListSources() {
    RequestListSources found;
    static const std::regex classDefinition(R"(^class ([A-Za-z0-9_]+Request)\b[^;]*$)");
    static const std::regex methodText(R"re("((?:kapi|com\.quenda|quenda)\.[A-Za-z0-9_.]+)")re");
    for (const char* top : {"Libraries", "XQMessengerKit"}) {
        for (auto& entry : fs::recursive_directory_iterator(requestListRoot() / top)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
            // The gateway's signing table names methods that nothing sends.
            if (path.filename() == "KAPIRequestSignConfig.cpp") continue;
            const std::string text = requestListRead(path);
            const std::string where = fs::relative(path, requestListRoot()).string();
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                std::smatch match;
                if (line.rfind("class ", 0) == 0 && std::regex_search(line, match, classDefinition))
                    found.classes.emplace(match[1], where);
                if (line.find("\"kapi.") == std::string::npos && line.find("\"com.quenda.") == std::string::npos &&
                    line.find("\"quenda.") == std::string::npos)
                    continue;
                for (auto it = std::sregex_iterator(line.begin(), line.end(), methodText); it != std::sregex_iterator(); ++it)
                    found.methods.emplace((*it)[1], where);
            }
        }
    }
    return found;
}

TEST(ClientRequestList, HoldsEveryRequestClassAndMethodTheSourcesName) {
    const std::string list = requestListRead(requestListRoot() / "Tools" / "LocalMarketplace" / "ClientRequests.md");
    ASSERT_FALSE(list.empty()) << "ClientRequests.md not found";
    const auto listed = requestListNames(list);
    const auto sources = requestListSources();
    ASSERT_GT(sources.classes.size(), 40u) << "the sources were not found";
    ASSERT_GT(sources.methods.size(), 60u);
    for (auto& [name, where] : sources.classes)
        EXPECT_TRUE(listed.count(name)) << "request class " << name << " (" << where << ") is not on the list";
    for (auto& [name, where] : sources.methods)
        EXPECT_TRUE(listed.count(name)) << "method " << name << " (" << where << ") is not on the list";
}

TEST(ClientRequestList, EveryMethodMarkedServedIsInTheMarketplacesTable) {
    const std::string list = requestListRead(requestListRoot() / "Tools" / "LocalMarketplace" / "ClientRequests.md");
    const std::string table = requestListRead(requestListRoot() / "Tools" / "LocalMarketplace" / "LocalMarketplace+Methods.cpp");
    ASSERT_FALSE(table.empty());
    static const std::regex row(R"(^\| `((?:kapi|com\.quenda|quenda)\.[A-Za-z0-9_.]+)` \|.*\| (yes|no) \|$)");
    std::istringstream lines(list);
    size_t rows = 0;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, row)) continue;
        ++rows;
        const bool inTable = table.find("{\"" + match[1].str() + "\",") != std::string::npos;
        EXPECT_EQ(inTable, match[2] == "yes") << match[1] << " is marked " << match[2];
    }
    EXPECT_GT(rows, 60u);
}

}  // namespace
