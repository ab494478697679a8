/*
 * Allows portrait alone and refuses every other orientation.
 */
#include "TestTableViewController.h"

QD_IMPLEMENT_CLASS(TestTableViewController)

bool TestTableViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const {
    return orientation == UIInterfaceOrientationPortrait;
}
