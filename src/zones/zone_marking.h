// What a zone tree is asked to mark on the flat panels of a plan: the seams' plotting options
// and the switches that choose which of the tree's elements are marked.
#pragma once

#include "seams/seam_marking.h"

#include <cstdint>

namespace tv {

struct ZoneMarkingOptions {
    // The source and destination plan kinds and the options every seam is marked with. Their
    // p_PatchDetails and p_plotOnlyExtremities are set by the tree for each list it marks.
    SeamMarkingOptions seams;
    // How the string-sail layout marks its fibre passes (-1: its own way).
    int32_t p_plotPatchesThreadScript = -1;
    // Only the tape marks and reference points of the string-sail layout.
    bool p_plotOnlyPtsReferences = false;
    // On patch panels: the alignment lines of finger and block patches, the details of the
    // string-sail curves.
    bool p_marquageAssemblagePatchDoigtsOuBlock = false;
    bool p_marquagePatchDetails = false;
    bool p_plotOnlyExtremitiesOfZoneSeams = false;
    bool p_excludeCouturesFilles = false;
};

} // namespace tv
