/*
 * Checks the device facts the platform reports: configured defaults, values overridden through
 * Configuration, and the hardware address read from a fake network-interface tree. The fixture
 * points the interfaces path at a temporary directory in SetUp and clears all overrides in
 * TearDown, so each test builds its own interfaces with addInterface. The address tests also
 * derive an identity as the SHA-1 hex of the address text and expect none when there is no usable
 * address.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Device/DeviceFacts.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/TemporaryHome.h"

namespace fs = std::filesystem;

namespace {

// A fake /sys/class/net for each test.
class Facts : public ::testing::Test {
protected:
    TemporaryHome home;
    // This directory plays the part of the system's network class directory; it is created by the
    // first addInterface call.
    fs::path net = fs::path(home.path()) / "net";

    void SetUp() override { Configuration::setOverride("device.networkInterfacesPath", Value(net.string())); }
    void TearDown() override { Configuration::clearOverrides(); }

    // Writes an interface's index, type and address in the one-value-per-file form; an empty
    // address writes no address file at all, as with tun0.
    void addInterface(const std::string& name, int index, int type, const std::string& address) {
        fs::create_directories(net / name);
        std::ofstream(net / name / "ifindex") << index << "\n";
        std::ofstream(net / name / "type") << type << "\n";
        if (!address.empty()) std::ofstream(net / name / "address") << address << "\n";
    }
};

TEST_F(Facts, ConfiguredFactsAndOverrides) {
    EXPECT_EQ(DeviceFacts::userInterfaceIdiom(), UIUserInterfaceIdiomPad);
    EXPECT_EQ(DeviceFacts::screenWidth(), 1024);
    EXPECT_EQ(DeviceFacts::screenHeight(), 768);
    EXPECT_FALSE(DeviceFacts::systemVersion().empty());
    EXPECT_FALSE(DeviceFacts::machine().empty());
    // A missing carrier comes back as an empty optional, not as an empty string.
    EXPECT_FALSE(DeviceFacts::carrierName());  // a Wi-Fi tablet has no carrier

    Configuration::setOverride("device.systemVersion", Value("4.3.1"));
    Configuration::setOverride("device.machine", Value("iPad3,4"));
    Configuration::setOverride("device.screenScale", Value(2.0));
    Configuration::setOverride("device.idiom", Value("phone"));
    // A non-ASCII carrier name must come back unchanged.
    Configuration::setOverride("device.carrierName", Value("中国移动"));
    Configuration::setOverride("device.freeMemoryBytes", Value(123456789));
    EXPECT_EQ(DeviceFacts::systemVersion(), "4.3.1");
    EXPECT_EQ(DeviceFacts::machine(), "iPad3,4");
    EXPECT_EQ(DeviceFacts::screenScale(), 2.0);
    EXPECT_EQ(DeviceFacts::userInterfaceIdiom(), UIUserInterfaceIdiomPhone);
    EXPECT_EQ(DeviceFacts::carrierName(), "中国移动");
    EXPECT_EQ(DeviceFacts::freeMemoryBytes(), 123456789u);

    DeviceFacts::setOrientation(UIDeviceOrientationFaceUp);
    EXPECT_EQ(DeviceFacts::orientation(), UIDeviceOrientationFaceUp);
    DeviceFacts::setOrientation(UIDeviceOrientationLandscapeLeft);
}

TEST_F(Facts, RealFreeMemoryIsRead) {
    EXPECT_GT(DeviceFacts::freeMemoryBytes(), 0u);
}

TEST_F(Facts, PrimaryInterfaceIsTheFirstNonLoopback) {
    // lo is the loopback interface and is skipped; eth0 wins over wlan0 because its index, 2, is
    // lower, even though it was added after wlan0.
    addInterface("lo", 1, 772, "00:00:00:00:00:00");
    addInterface("wlan0", 3, 1, "a4:5e:60:c1:22:f0");
    addInterface("eth0", 2, 1, "00:1c:42:0a:0b:0c");
    addInterface("tun0", 4, 65534, "");
    // The address is returned in upper case, whatever case the file uses.
    EXPECT_EQ(DeviceFacts::hardwareAddressText(), "00:1C:42:0A:0B:0C");
    EXPECT_EQ(DeviceFacts::hardwareAddressText("wlan0"), "A4:5E:60:C1:22:F0");

    // A configured interface wins.
    Configuration::setOverride("device.hardwareInterface", Value("wlan0"));
    // The configured interface is used even though "en0" was asked for.
    EXPECT_EQ(DeviceFacts::hardwareAddressText("en0"), "A4:5E:60:C1:22:F0");
    // And so does a fixed address.
    Configuration::setOverride("device.hardwareAddress", Value("02:00:00:00:00:01"));
    EXPECT_EQ(DeviceFacts::hardwareAddressText(), "02:00:00:00:00:01");
}

// The identity derived from the address (the SHA-1 of its text) falls back to
// nothing when the interface has no address, exactly as when it is missing.
TEST_F(Facts, NoAddressMeansNoIdentity) {
    // Derives the identity from the address text, so a failed address means no identity.
    auto identity = [] () -> std::optional<std::string> {
        auto mac = DeviceFacts::hardwareAddressText();
        if (!mac) return std::nullopt;
        return Digest::sha1Hex(*mac);
    };
    addInterface("lo", 1, 772, "00:00:00:00:00:00");
    EXPECT_FALSE(identity());  // only loopback
    auto r = DeviceFacts::hardwareAddress();
    ASSERT_FALSE(r.ok());
    // With only loopback present, no interface qualifies, and the error is kNoSuchInterface.
    EXPECT_EQ(r.error()->code(), DeviceFacts::kNoSuchInterface);

    addInterface("eth0", 2, 1, "00:00:00:00:00:00");  // present but without an address
    Configuration::setOverride("device.hardwareInterface", Value("eth0"));
    r = DeviceFacts::hardwareAddress();
    ASSERT_FALSE(r.ok());
    // An interface that exists but has no usable address gets its own code, kAddressUnreadable,
    // not kNoSuchInterface.
    EXPECT_EQ(r.error()->code(), DeviceFacts::kAddressUnreadable);
    EXPECT_FALSE(identity());

    Configuration::setOverride("device.hardwareInterface", Value("missing0"));
    EXPECT_EQ(DeviceFacts::hardwareAddress().error()->code(), DeviceFacts::kNoSuchInterface);
    // A name that climbs out of the interfaces directory is refused.
    Configuration::setOverride("device.hardwareInterface", Value("../../etc"));
    EXPECT_FALSE(DeviceFacts::hardwareAddress().ok());

    Configuration::setOverride("device.hardwareInterface", Value("eth0"));
    // The address file is written in lower case, but the hash is taken of the upper-case text that
    // hardwareAddressText returns.
    std::ofstream(net / "eth0" / "address") << "00:1c:42:0a:0b:0c\n";
    ASSERT_TRUE(identity());
    EXPECT_EQ(identity(), Digest::sha1Hex("00:1C:42:0A:0B:0C"));
    // 40 hex characters are the 160 bits of a SHA-1 digest.
    EXPECT_EQ(identity()->size(), 40u);
}

}  // namespace
