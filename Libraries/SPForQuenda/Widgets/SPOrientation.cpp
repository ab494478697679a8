#include "SPOrientation.h"

QD_IMPLEMENT_CLASS(SPOrientation)

UIInterfaceOrientation SPOrientation::rootOrientation() {
    return UIApplication::sharedApplication()->statusBarOrientation();
}
