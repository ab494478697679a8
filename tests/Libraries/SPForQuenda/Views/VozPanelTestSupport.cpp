/*
 * Binds PanelCallRecorder's three selector names to its methods, so a panel can call the recorder
 * by selector.
 */
#include "VozPanelTestSupport.h"

QD_REGISTER_CLASS(PanelCallRecorder, b) {
    b.selector(PanelCallRecorder::kOne, &PanelCallRecorder::codeDone);
    b.selector(PanelCallRecorder::kTwo, &PanelCallRecorder::pairDoneWith);
    b.selector(PanelCallRecorder::kNone, &PanelCallRecorder::cancelled);
}
