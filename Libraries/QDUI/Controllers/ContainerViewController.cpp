/*
 * Registers the class of the overlay root controller; its behaviour lives in the header.
 */
#include "Libraries/QDUI/Controllers/ContainerViewController.h"

QD_IMPLEMENT_CLASS(ContainerViewController)
