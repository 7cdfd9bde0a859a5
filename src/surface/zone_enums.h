// The enumerations of the zone tree. Their order is the order of the stored values.
#pragma once

#include <cstdint>

namespace tv {

// The kinds of cutting plan a zone belongs to.
inline constexpr int32_t kTypePlanPanneaux = 0;
inline constexpr int32_t kTypePlanLattes = 1;
inline constexpr int32_t kTypePlanPatches = 2;
inline constexpr int32_t kTypePlanFibres = 3;
inline constexpr int32_t kTypePlanHabillage = 7;

// What an invalidation of a zone drops.
enum class t_type_invalidation : uint8_t {
    INVALIDE_ALL = 0,
    INVALIDE_COUTURES = 1,
    INVALIDE_PATCHES_INTERNES = 2,
    INVALIDE_ALL_EXCEPT_CONTOURZONE = 3,
};

// How far an invalidation goes: the zone alone, into its branches, or into branches and layers.
enum class t_propagation_invalidation : uint8_t {
    PI_LOCAL = 0,
    PI_RECURSE = 1,
    PI_ALL = 2,
};

// How the panels of a zone are meshed.
enum class t_methode_maillage : uint8_t {
    MAILLAGE_ORTHOGONAL = 0,
    MAILLAGE_PARALLELE = 1,
    MAILLAGE_COUTURE = 2,
    MAILLAGE_AUTO = 3,
    MAILLAGE_COUTURE_PLUS = 4,
};

// Where the contour modifications of a battens-plan zone apply: between battens, or between the
// ends of the zone seams.
enum t_mode_modif_contour : int32_t {
    MODIF_CONTOUR_ENTRE_LATTES = 0,
    MODIF_CONTOUR_ENTRE_COUTURES_ZONE = 1,
};

// A battens-plan zone has one contour modification per corner before its battens and slides add
// theirs.
inline constexpr int32_t kNbModifsContourInitiales = 4;

// What a rebuild of a zone covers: everything, or the current layer only.
enum class t_mode_reconstruction : uint8_t {
    MR_ALL = 0,
    MR_CURRENTLAYER = 1,
};

} // namespace tv
