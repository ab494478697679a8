/*
 * Gives the controller a root view the size of the application frame, filled with a randomly
 * chosen opaque colour.
 */
#include "Libraries/QDPageKit/TestFeaturedCategoryViewController.h"

#include <random>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIScreen.h"

QD_IMPLEMENT_CLASS(TestFeaturedCategoryViewController)

void TestFeaturedCategoryViewController::loadView() {
    static std::mt19937 generator{std::random_device{}()};
    // Each channel is a whole number from 0 to 254 divided by 255, drawn from a generator seeded
    // once.
    auto channel = [] { return double(generator() % 255) / 255.0; };
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->applicationFrame());
    root->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(channel(), channel(), channel(), 1));
    setView(root);
}
