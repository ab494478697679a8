#include "Platform/UIKit/UINavigationItem.h"

#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(UINavigationItem)
