// The parameters of a wing mast (element keyword "[WING"): the drawn sections with their level
// heights, the point counts of the surface, the bend, named points, the picture laid on the wing
// and the block of the element description that holds them.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/string_list.h"
#include "rig/wing_sections.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The keyword "[WING".
inline constexpr DesElementKind kDesKindWing = 72;

// The most points a section is resampled to. The wing's first mesh builder kept a ring's node
// indices in a table of 504 entries, room for a ring of N + 2, so no wing was ever built with more;
// and 502 points round a section of a metre's chord lie closer than a section is ever drawn.
inline constexpr int32_t kWingMaxPointsPerSection = 502;
// The most mesh rings over the spar. The rings only join the few levels a designer draws: 500
// put one every 2 cm on a 10 m spar, and a part at the largest point count then has half a million
// facets, as many as the view draws at ease.
inline constexpr int32_t kWingMaxMeshSections = 500;
// The most ring points a wing holds over all its parts: those of one part at the largest counts,
// which builds in a fifth of a second. Eight parts at those counts took seconds, so a wing of more
// parts takes fewer rings (eight parts of 502 points, 62).
inline constexpr int32_t kWingMaxRingPoints = (kWingMaxPointsPerSection + 1) * kWingMaxMeshSections;

class t_pWing : public t_pElt {
public:
    // 72 points per section, 30 rings, diago 0.01, smooth and symmetric sections, the 640 x 480
    // frame on the picture, the picture to load.
    t_pWing();
    t_pWing& operator=(const t_pWing&) = delete;
    ~t_pWing() override = default;
    // copie: the common parameters, then TransfererFrom.
    t_pWing(const t_pWing& p_source);
    std::unique_ptr<t_pElt> get_copy() const override;
    // Every field of the source, sections and lists deeply.
    void TransfererFrom(const t_pWing& p_source);

    // The description list of 20 positions; a missing or unreadable one takes its default. A point
    // or ring count above its bound is read as the bound, with a notice.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The common parameters, then "cintre=", "sections=", "ancragesinduits=",
    // "tailleancragesinduits=", "sectionscustom=" and "sectionsref=". A list line ending in '/'
    // goes on in the next line, which appends to the same list.
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;
    void SetExcludedFromTrimmingPreProcess(bool p_value) override {
        f_ExcludedFromTrimmingPreProcess = p_value;
    }
    bool GetExcludedFromTrimmingPreProcess() const override { return f_ExcludedFromTrimmingPreProcess; }

    int32_t f_WingNPtsPerSec = 72;
    int32_t f_WingNbMeshSections = 30;
    t_WingSectionList f_sections;
    // Bend depth as a fraction of the chord, and the position of its maximum along the chord.
    float f_vaCintre = 0;
    float f_poCintre = 0;
    float diago = 0.01f;
    // Named points: x and y in the section plane, z the height along the spar.
    t_liste_vect3 listePoints;
    TStringList listeNoms;
    bool f_SpecificLowerConnection = false;
    bool f_SpecificUpperConnection = false;
    t_vect3 f_LowerConnection{0, 0, 0};
    t_vect3 f_UpperConnection{0, 0, 0};
    std::string f_SpecificLowerConnectionRef;
    std::string f_SpecificUpperConnectionRef;
    // The last reference point found; not written.
    t_vect3 f_pt1{0, 0, 0};
    std::string f_RefPt1;
    std::string f_RefInternePt1;
    bool SmoothSections = true;
    bool SectionsSym = true;
    t_polygone_2d CadreMappedOnPicture;
    std::string PictureFilename;
    std::string chemin;
    bool PictureChanged = true;
    bool f_ExcludedFromTrimmingPreProcess = false;
    // 0 rigid, 1 through a link, 2 through a link turning not about the spar.
    int32_t f_StructureRotationMode = 0;

private:
    // The next section a continued "sectionsref=" line names.
    int32_t f_nextSectionRef = 0;
};

// The wing's block: "[WING", the base lines, the appearance lines, "cintre=", the lists, the
// description, "]". Connection names and the two connection references have "(", ")" and ","
// written as "_", as labels do, so that the block reads back.
void write_wing_block(TStringList& p_liste, const t_pWing& p_params,
                      const std::vector<std::string>& p_lignesBase);
// The "description=" line of the block.
std::string wing_description_line(const t_pWing& p_params);

} // namespace tv
