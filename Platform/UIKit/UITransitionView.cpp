/*
 * Gives the class its runtime registration; all behaviour comes from UIView.
 */
#include "Platform/UIKit/UITransitionView.h"

QD_IMPLEMENT_CLASS(UITransitionView)
