// The screen size that layouts and view items offer by default (their context size):
// a pad is 1024 × 768 in landscape and 768 × 1024 in portrait, any other device
// 480 × 320 and 320 × 480. Portrait unless the device lies in a landscape orientation
// or flat (face up, face down); an orientation not yet known counts as portrait.
#pragma once

float QDScreenWidth();
float QDScreenHeight();
