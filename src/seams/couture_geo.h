// A geodesic seam: its line on the sail is the geodesic (the shortest way on the surface) between
// its ends instead of the image of its plane curve. Everything else, its block in the sail design
// stream included, is the plain seam's; what it adds (high precision, the method and report of
// its last geodesic) is not stored.
#pragma once

#include "seams/couture.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class t_couture_Geo : public t_couture {
public:
    // A geodesic seam from point[0] to point[1] of p_res_idpoly on the zone p_parent: a plain
    // seam with a parabolic curve on the zone's current outline.
    t_couture_Geo(ISeamZone* p_parent, const t_res_idpoly& p_res_idpoly, float p_recou,
                  const t_dispoContraintes& p_dispoContraintes, bool p_creeFromScript, bool p_hautePrecision,
                  bool p_ancragePossibleSurContourEtendu, int32_t p_precision_polygone_specifique);
    // copie: the plain seam's copy of any seam; the high precision, the method and the report
    // only from a geodesic seam (else false, 0 and empty).
    explicit t_couture_Geo(const t_couture& p_couture);
    t_couture_Geo(const t_couture_Geo& p_couture) : t_couture_Geo(static_cast<const t_couture&>(p_couture)) {}

    // A geodesic seam read from a plain seam's block (see t_couture::loadCouturefromStream).
    static std::unique_ptr<t_couture_Geo> loadCouturefromStream(
        ISeamZone* p_parent, TStream& p_stream, const t_chaine8& p_version, bool p_ContourNonFlatZone,
        int32_t& p_ErrorCode, bool p_ancragePossibleSurContourEtendu, int32_t p_precision_polygone_specifique,
        bool p_useCornerIdsFromFile, bool p_sensRotationContourFromFileIsTrigo_UnUsedForTheMoment,
        const std::string& p_descriptionCouturePourMsgErreur);

    std::unique_ptr<t_couture> get_copie() const override;

    // The zone's geodesic between the ends, joined to the ends on the surface, thinned unless in
    // high precision, kept inside the zone's outline in a zone that is not its plan's root zone,
    // and with its ends refined.
    void calculer_polygone3d() override;
    // Built to be told: the geodesic is the polyline.
    bool Polygone3dVide() override { return Getpolygone3d().GetCount() == 0; }

    int32_t GetmethodUsedForGeodCalculation() const { return f_methodUsedForGeodCalculation; }
    const std::string& GetinfoGeodCalc() const { return f_infoGeodCalc; }
    bool GetCoutureHautePrecision() const { return f_hautePrecision; }
    // Stores the value and invalidates the seam.
    void SetCoutureHautePrecision(bool p_value);

protected:
    t_couture_Geo(DepuisStream, ISeamZone* p_parent, TStream& p_stream, const t_chaine8& p_version,
                  bool p_ContourNonFlatZone, int32_t& p_ErrorCode, bool p_ancragePossibleSurContourEtendu,
                  int32_t p_precision_polygone_specifique, bool p_useCornerIdsFromFile,
                  const std::string& p_descriptionCouturePourMsgErreur)
        : t_couture(DepuisStream{}, p_parent, p_stream, p_version, p_ContourNonFlatZone, p_ErrorCode,
                    p_ancragePossibleSurContourEtendu, p_precision_polygone_specifique,
                    p_useCornerIdsFromFile, p_descriptionCouturePourMsgErreur) {}

    bool f_hautePrecision = false;
    int32_t f_methodUsedForGeodCalculation = 0;
    std::string f_infoGeodCalc;

private:
    // Steps of the refresh.
    void RaccorderExtremites();
    void GarderDansLaZone();
    void AffinerExtremites();
};

} // namespace tv
