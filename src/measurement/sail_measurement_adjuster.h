// The sail-measurement adjuster: fits one sail of a boat to its measurement sheet. A sheet of
// boat measurements writes the rig lines of the sail's positioning, which are placed in the rig
// (their "mast_" and "boom_" anchors becoming named points of the mast and boom) and the sail is
// fitted onto them; when the sheet asks for a target value, one sheet variable is searched until
// the fitted sail measures the target. A sheet of sail measurements has the sail's outline fitted
// to its edge lengths by the sail adjustment window, and the positioning rebuilt from the sail.
//
// The positioning of a sail is named "Geo_" + the sheet's sail type + "_" + four random digits;
// the spar points it puts on the mast or boom are that name + "_" + the anchor's suffix.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tv {

class t_bateau;
class t_elt_listeVoiles;
class t_elt3d_complexe;
class t_element3D;
class t_PriseCotesOD;
class SailGeometryAdjuster;

// The message shown when a sail cannot be brought to its sheet's measurement.
std::string SailMeasurementErrorMessage(const std::string& p_identificateur);

class t_CotesVoilesAjusteur {
public:
    // Identifiers drawn from a source seeded by the system.
    t_CotesVoilesAjusteur();
    // Identifiers drawn from a source seeded with p_seed, the same for the same seed.
    explicit t_CotesVoilesAjusteur(uint32_t p_seed);
    t_CotesVoilesAjusteur(const t_CotesVoilesAjusteur&) = delete;
    t_CotesVoilesAjusteur& operator=(const t_CotesVoilesAjusteur&) = delete;

    // Fits the sail of p_sailEntry, one of the boat's sails, to p_sheet; with p_reloadLayouts the
    // sail's layouts are rebuilt on the fitted shape. The adjustment run's engine measures the
    // sail and the run adjusts its outline; it may be nil for a sheet of boat measurements without
    // target. Failures are shown to the user.
    void AjusteCotesVoiles(t_bateau& p_boat, t_elt_listeVoiles& p_sailEntry, bool p_reloadLayouts,
                           SailGeometryAdjuster* p_adjuster, t_PriseCotesOD& p_sheet);
    // The measured value of the sail with the sheet's target variable set to p_x (the search's
    // function); needs the state AjusteCotesVoiles fills.
    float EvaluateTargetVariable(float p_x);
    // Places the positioning the sheet writes for p_ident in the rig and, when the rig then holds
    // a positioning of that name, sets the sail of index p_sailIndex (none below 0) on it and
    // fits it. Returns the element added to the rig.
    t_element3D* PlaceSheetGeometryInRig(t_bateau& p_boat, t_PriseCotesOD& p_sheet,
                                         const std::string& p_ident, bool p_drawn, bool p_positioningFlag,
                                         bool p_forceReloadLayouts, int32_t p_sailIndex);
    // Turns the anchors below p_element (not entering p_skip) whose name begins with "mast_" or
    // "boom_" (any letter case) into named points p_ident + "_" + suffix of the rig's "Mast" or
    // "Boom", redirects the references to them and frees them. An anchor whose spar the rig
    // lacks stays.
    void MoveSheetAnchorsToSpars(t_element3D& p_element, const t_element3D* p_skip, t_elt3d_complexe& p_rig,
                                 const std::string& p_ident);
    // Deletes from every mast or tube of the rig the named points of p_ident ("p_ident_...", any
    // letter case).
    void RemoveSheetPointsFromSpars(const std::string& p_ident, t_elt3d_complexe& p_rig);

    // A new identifier for a positioning of a sheet of sail type p_typeVoile: "Geo_" + the type +
    // "_" + four digits that no element name of the rig contains, drawn at most 10000 times (the
    // last draw is kept then).
    std::string NewGeometryIdentifier(const std::string& p_typeVoile, t_elt3d_complexe& p_rig);

    // The state of one search, read by EvaluateTargetVariable.
    std::string f_DichoIdentGeo;
    t_element3D* f_DichoElt3dGeometry = nullptr;
    t_PriseCotesOD* f_DichoPriseCotes = nullptr;
    t_bateau* f_DichoBateau = nullptr;
    int32_t f_DichoIndexVoile = -1;
    SailGeometryAdjuster* f_DichoFormTrianguCorrectionFromMRU = nullptr;

private:
    std::mt19937 f_random;
};

} // namespace tv
