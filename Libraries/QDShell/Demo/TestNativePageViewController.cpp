/*
 * Times a page-kit page. Construction sets the page from the configured address; start_ is stamped
 * before the base appearance work, and end_ after the base has shown the model. viewDidUnload
 * clears both stamps.
 */
#include "TestNativePageViewController.h"

#include "Platform/Storage/Configuration.h"

QD_REGISTER_CLASS(TestNativePageViewController, b) {
    b.selector("markAsBegining", &TestNativePageViewController::markAsBegining);
    b.selector("markAsEnding", &TestNativePageViewController::markAsEnding);
}

TestNativePageViewController::TestNativePageViewController() {
    initializePageFields(Configuration::stringForKeyPath(kPageURLKey));
}

void TestNativePageViewController::viewWillAppear(bool animated) {
    // Stamped before the base call so that its appearance work falls inside the measured time.
    markAsBegining();
    QDXPageTableViewController::viewWillAppear(animated);
}

void TestNativePageViewController::didShowModel(bool firstTime) {
    // The base goes first, so end_ is taken after the page is on screen; each later showing
    // overwrites it.
    QDXPageTableViewController::didShowModel(firstTime);
    markAsEnding();
}

void TestNativePageViewController::viewDidUnload() {
    QDXPageTableViewController::viewDidUnload();
    start_.reset();
    end_.reset();
}

void TestNativePageViewController::markAsBegining() { start_ = NSDateNow(); }

void TestNativePageViewController::markAsEnding() { end_ = NSDateNow(); }
