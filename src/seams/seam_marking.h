// The plotting options a seam's marks on the meshes to develop are laid with. Callers set the
// members they mean by name; the defaults are a panels-plan marking with the export settings'
// marking switch on and nothing else asked for.
#pragma once

#include <cstdint>

namespace tv {

struct SeamMarkingOptions {
    bool p_calculs2d = false;
    // The kind of the plan the seams belong to (8: the panels plan as the carrier of internal
    // patch outlines) and of the plan whose panels receive the marks.
    int32_t p_typePlanSource = 0;
    int32_t p_typePlanDest = 0;
    bool p_IntegrateBattenStripe = false;
    bool p_IntegrateReefStripe = false;
    int32_t p_ReefStripePosition = 0;
    bool p_DoubleMarksForReefEyelets = false;
    bool p_PlotOnlyExtremitiesOfShapeStripes = false;
    bool p_PlotOnlyExtremitiesOfBattens = false;
    bool p_PlotOnlyCornersOfWindows = false;
    bool p_MarkToCross = false;
    bool p_UseDifferentMarks = false;
    uint8_t p_IncludeDetailMark = 0;
    int32_t p_CoteBattenStripe = 0;
    float p_CrossSize = 0.005f;
    float p_CornersOfWindowsMaxSize = 0.02f;
    bool p_PlotOnlyFiberPassesStartAndEnd = false;
    bool p_flipped = false;
    bool p_PlotBattenPocketMarks = false;
    bool p_PlotWindows = false;
    bool p_PatchDetails = false;
    bool p_exportSettingsPoseMarquage = true;
    bool p_plotOnlyExtremities = false;
};

} // namespace tv
