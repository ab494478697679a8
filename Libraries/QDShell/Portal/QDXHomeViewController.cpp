/*
 * Registers the home page's "initWithPageURL:" initializer, which builds a controller and then
 * hands it the page URL.
 */
#include "Libraries/QDShell/Portal/QDXHomeViewController.h"

QD_REGISTER_CLASS(QDXHomeViewController, b) {
    b.initializer("initWithPageURL:", &QDXHomeViewController::initWithPageURL);
}

std::shared_ptr<QDXHomeViewController> QDXHomeViewController::initWithPageURL(const std::string& pageURL) {
    auto controller = std::make_shared<QDXHomeViewController>();
    // This runs after the constructor, so the built-in page resource is already set when the page
    // URL is applied.
    controller->initializeWithPageURL(pageURL);
    return controller;
}
