// The zone record of the sail design stream. A plan stores its whole tree depth first: each record
// holds the zone's settings, then either its zone seam with branches A and B (each a whole record
// again) or its leaf contents, then its layers (records again). Each field group is present from
// its date on; reader and writer go through the same gates, so a record written for any stamp
// reads back at that stamp.
#include "zones/arbre_zones.h"

#include "foundation/stream_rows.h"
#include "foundation/version_stream.h"
#include "layout_scripts/script_slides.h"
#include "layout_scripts/tool_dpi_counter.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "seams/couture.h"
#include "seams/couture_geo.h"
#include "seams/liste_coutures.h"
#include "seams/script_string_sail.h"
#include "surface/contour_zone.h"
#include "zones/additional_panels.h"
#include "zones/couture3dl.h"
#include "zones/info_panneau.h"
#include "zones/lien_points_courbes.h"
#include "zones/modif_contour.h"
#include "zones/plan_de_coupe.h"
#include "zones/script_decoupe.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

namespace {

using Z = t_arbre_zones;

// The kind written before a seam block: the class that reads it.
constexpr int32_t kTypeCouturePlain = 0;
// Part of the stored format: type_couture picks the value on writing and lire_couture dispatches
// on it, so the two kinds cannot be renumbered. lire_couture compares with this value alone and
// reads every other kind as a plain seam.
constexpr int32_t kTypeCoutureGeo = 1;

// Counts are checked against the bytes that remain: a curve identifier takes a short string,
// every other counted item at least an Int32.
constexpr int64_t kOctetsMinIdentifiantCourbe = kShortStringBytes;
// A lower bound, not a real size: the loops pass it to ReadCount so that a damaged count is
// refused before objects are made for it. With 100 bytes left, for example, no more than 25 such
// items can follow.
constexpr int64_t kOctetsMinElement = 4;

// The reserved group: an Int32 and 8 bytes.
constexpr int64_t kOctetsReserves = 12;

constexpr const char* kSautDeLigne = "\r\n";
constexpr const char* kMsgContraintesCoutureZone =
    "The constraints used in your layout are may be incompatible with the size of the sail.";
constexpr const char* kMsgVerifierContraintes =
    "Please check the seams or zone-seams constraints (edit pos).";
// Shown for an internal patch of nonzero type in a record stamped no later than 26062003. The
// patch is added to the zone all the same, so the message is a warning and reading goes on.
constexpr const char* kMsgPatchAncien = "This sail holds an internal patch of an old kind that is no longer "
                                        "supported. It must not be used.";

// How each seam of the record is read: its description in messages, whether its outline is not
// flat, its polyline precision and whether its ends may anchor beyond the corners.
struct ReglagesCouture {
    const char* description;
    bool contourNonFlat;
    int32_t precision;
    bool ancrage;
};

// The one entry with a non-flat outline; the seams, curves and zone seams below are read against
// the flat one.
constexpr ReglagesCouture kReglagesGuide{"Mesh control curve", true, 0, false};
constexpr ReglagesCouture kReglagesCouture{"Seam", false, 0, false};
// For zones of a patch plan. LireContenuFeuille chooses between this entry and the next by
// GetType_Plan; both carry the same description, so a message does not tell which one was used.
constexpr ReglagesCouture kReglagesCourbeFormePatches{"Shape curve", false, 0, false};
constexpr ReglagesCouture kReglagesCourbeForme{"Shape curve", false, 150, true};
constexpr ReglagesCouture kReglagesPatchInterne{"Internal patch curve", false, 150, false};
constexpr ReglagesCouture kReglagesCoutureZone{"Zone seam/curve", false, 0, false};

// Reads one seam block whose kind the caller has already taken from the stream or assumed for an
// older stamp. Both loaders get the same arguments and differ only in the class they build. The
// caller owns the result; the zone is passed as the seam's owner but the seam is not added to it
// here.
std::unique_ptr<t_couture> lire_couture(Z& p_zone, TStream& p_stream, const t_chaine8& p_version,
                                        int32_t p_type, const ReglagesCouture& p_reglages,
                                        bool p_useCornerIdsFromFile, int32_t& pv_erreur) {
    // Cleared for each seam, because LireContenuFeuille passes one variable for all its seams and
    // a code left by an earlier one would otherwise seem to belong to this one.
    pv_erreur = 0;
    if (p_type == kTypeCoutureGeo)
        return t_couture_Geo::loadCouturefromStream(&p_zone, p_stream, p_version, p_reglages.contourNonFlat,
                                                    pv_erreur, p_reglages.ancrage, p_reglages.precision,
                                                    p_useCornerIdsFromFile, true, p_reglages.description);
    return t_couture::loadCouturefromStream(&p_zone, p_stream, p_version, p_reglages.contourNonFlat,
                                            pv_erreur, p_reglages.ancrage, p_reglages.precision,
                                            p_useCornerIdsFromFile, true, p_reglages.description);
}

// The kind comes from the object's dynamic type and not from a stored member, so a class derived
// from t_couture_Geo would be written as that kind and read back as a plain t_couture_Geo.
int32_t type_couture(const t_couture& p_couture) {
    return dynamic_cast<const t_couture_Geo*>(&p_couture) != nullptr ? kTypeCoutureGeo : kTypeCouturePlain;
}

// ---- the settings of a record, items 1 to 41 ----------------------------------------------------

template <auto M> StreamField<Z> champ() {
    // Binds a member, given as a template argument, to its stream field, so that the tables below
    // need only name members. The order of the fields within a row is their order in the stream.
    return stream_field<M>();
}

// Attaches to a row the action for a record that does not hold it. The row is taken by value and
// the changed copy returned. The action is a plain function pointer, so the lambdas given here
// cannot capture anything and work from the zone alone, including the values that earlier rows
// have just given it.
StreamRow<Z> sinon(StreamRow<Z> p_ligne, void (*p_absent)(Z&)) {
    p_ligne.when_absent = p_absent;
    return p_ligne;
}

// Reserved: skipped on reading, zeros on writing.
StreamField<Z> reserve() {
    // A field is four things: how to read it, how to write it, how to copy it from one zone to
    // another, and its size in bytes. No member stands behind this one, so the read drops its 12
    // bytes and the copy does nothing.
    return {[](TStream& s, Z&) { static_cast<void>(s.ReadBytes(kOctetsReserves)); },
            [](TStream& s, const Z&) { s.WriteBytes(std::vector<uint8_t>(kOctetsReserves, 0)); },
            [](Z&, const Z&) {}, kOctetsReserves};
}

// The luff's hemming threshold, which older records give for all four edges.
StreamField<Z> seuil_ourlet_guindant() {
    // One stored value is spread over the four edges. The row of 22122021 comes later in the table
    // and overwrites leech, head and foot when the record holds them, so the two rows must keep
    // this order. A record of 2016 holding 0.5 gives 0.5 to all four edges; one of 2022 keeps it
    // for the luff and reads the other three. The copy moves the luff alone, since the other edges
    // have fields of their own.
    return {[](TStream& s, Z& z) {
                const float seuil = s.ReadSingle();
                z.f_HemmingsSeamAngleThresholdLuff = seuil;
                z.f_HemmingsSeamAngleThresholdLeech = seuil;
                z.f_HemmingsSeamAngleThresholdHead = seuil;
                z.f_HemmingsSeamAngleThresholdFoot = seuil;
            },
            [](TStream& s, const Z& z) { s.WriteSingle(z.f_HemmingsSeamAngleThresholdLuff); },
            [](Z& t, const Z& z) { t.f_HemmingsSeamAngleThresholdLuff = z.f_HemmingsSeamAngleThresholdLuff; },
            4};
}

// The overlap of the zone's own outline.
StreamField<Z> recouvrement_contour() {
    // The value lives in the zone's outline object, out of reach of a plain member field, hence
    // the hand-written accessors. The outline object must exist before the settings are read,
    // written or copied.
    return {[](TStream& s, Z& z) { z.f_contour_zone->Setrecou_zone(s.ReadSingle()); },
            [](TStream& s, const Z& z) { s.WriteSingle(z.f_contour_zone->Getrecou_zone()); },
            [](Z& t, const Z& z) { t.f_contour_zone->Setrecou_zone(z.f_contour_zone->Getrecou_zone()); }, 4};
}

// The mesh precision factor sizes the panels' meshing: beyond kMaxMeshPrecisionFactor in
// magnitude (or not a number) the record is refused.
StreamField<Z> facteur_precision_maillage() {
    return {[](TStream& s, Z& z) {
                z.f_facteur_precision_maillage =
                    s.ReadBounded(-kMaxMeshPrecisionFactor, kMaxMeshPrecisionFactor);
            },
            [](TStream& s, const Z& z) { s.WriteSingle(z.f_facteur_precision_maillage); },
            [](Z& t, const Z& z) { t.f_facteur_precision_maillage = z.f_facteur_precision_maillage; }, 4};
}

// The outline variants go through their setters, which invalidate the zone on a change.
StreamField<Z> contour_avec_negatifs() {
    // A change made here does not rebuild the outline at once: LireZone compares both variant
    // flags with their values from before the table and refreshes the outline once for the two.
    return {[](TStream& s, Z& z) { z.SetuseOutlineWithNegatives(s.ReadBoolean()); },
            [](TStream& s, const Z& z) { s.WriteBoolean(z.f_useOutlineWithNegatives); },
            [](Z& t, const Z& z) { t.SetuseOutlineWithNegatives(z.f_useOutlineWithNegatives); }, 1};
}

// The last field of the first table along with the one above: nothing that depends on the outline
// may be read before LireZone has looked at these two flags.
StreamField<Z> contour_avec_fourreau() {
    return {[](TStream& s, Z& z) { z.SetuseOutlineWithMastSleeve(s.ReadBoolean()); },
            [](TStream& s, const Z& z) { s.WriteBoolean(z.f_useOutlineWithMastSleeve); },
            [](Z& t, const Z& z) { t.SetuseOutlineWithMastSleeve(z.f_useOutlineWithMastSleeve); }, 1};
}

// Items 1 to 36, up to the outline variants.
const std::vector<StreamRow<Z>>& lignes_reglages() {
    // Built on the first call and shared by later reads and writes. The order of the rows is the
    // order of the bytes and not that of the dates: the row of 2004 stands before the one of 1999.
    // A row moved or inserted without a date of its own would shift what follows in existing
    // records. Some fallbacks copy a value from a row above them, which is a second reason to keep
    // the order.
    static const std::vector<StreamRow<Z>> rows = {
        row_after("02052004", {champ<&Z::f_alias_utilisateur>()}),
        row_after("17071999", {reserve()}),
        row_after("30112005", {champ<&Z::f_LeechHemming>(), champ<&Z::f_HeadHemming>(),
                               champ<&Z::f_LuffHemming>(), champ<&Z::f_FootHemming>()}),
        row_after("26042011", {champ<&Z::f_MarkLeechHemming>(), champ<&Z::f_MarkHeadHemming>(),
                               champ<&Z::f_MarkLuffHemming>(), champ<&Z::f_MarkFootHemming>()}),
        sinon(row_after("07042014", {champ<&Z::f_VariableLeechHemming>(), champ<&Z::f_VariableHeadHemming>(),
                                     champ<&Z::f_VariableLuffHemming>(), champ<&Z::f_VariableFootHemming>()}),
              [](Z& z) {
                  // Emptied rather than left alone, so that a zone already in use keeps no
                  // variable from before the reading.
                  z.f_VariableLeechHemming.clear();
                  z.f_VariableHeadHemming.clear();
                  z.f_VariableLuffHemming.clear();
                  z.f_VariableFootHemming.clear();
              }),
        row_after("22032010", {champ<&Z::f_HemmingsMinimumPanelEdgeLength>(),
                               champ<&Z::f_HemmingsMinimumPanelEdgeLengthUnit>()}),
        row_after("15022015", {seuil_ourlet_guindant()}),
        row_after("22122021", {champ<&Z::f_HemmingsSeamAngleThresholdLeech>(),
                               champ<&Z::f_HemmingsSeamAngleThresholdHead>(),
                               champ<&Z::f_HemmingsSeamAngleThresholdFoot>()}),
        row_after("23052016", {champ<&Z::f_LeechCordEA>(), champ<&Z::f_HeadCordEA>(),
                               champ<&Z::f_LuffCordEA>(), champ<&Z::f_FootCordEA>()}),
        row_after("02082020", {champ<&Z::f_LeechCordSplitAt>(), champ<&Z::f_HeadCordSplitAt>(),
                               champ<&Z::f_LuffCordSplitAt>(), champ<&Z::f_FootCordSplitAt>()}),
        row_after("26072007", {champ<&Z::f_LeechEdgeDrawingSize>(), champ<&Z::f_HeadEdgeDrawingSize>(),
                               champ<&Z::f_LuffEdgeDrawingSize>(), champ<&Z::f_FootEdgeDrawingSize>()}),
        sinon(row_after("07042014", {champ<&Z::f_VariableLeechOutline>(), champ<&Z::f_VariableHeadOutline>(),
                                     champ<&Z::f_VariableLuffOutline>(), champ<&Z::f_VariableFootOutline>()}),
              [](Z& z) {
                  z.f_VariableLeechOutline.clear();
                  z.f_VariableHeadOutline.clear();
                  z.f_VariableLuffOutline.clear();
                  z.f_VariableFootOutline.clear();
              }),
        sinon(row_after("15092022", {champ<&Z::f_UVParamsFurlingMode>()}),
              [](Z& z) { z.f_UVParamsFurlingMode = kDefaultUVParams.f_UVParamsFurlingMode; }),
        // Older records knew no leech margin coefficient: 0, not the 0.5 of a new zone.
        sinon(row_after("24102014",
                        {champ<&Z::f_UVParamsDiametreTubeEnroulement>(),
                         champ<&Z::f_UVParamsDeltaDiametrePremierTour>(),
                         champ<&Z::f_UVParamsDeltaDiametreMoyen>(), champ<&Z::f_UVParamsCoeffMargeLeech>()}),
              [](Z& z) {
                  // The three tube and diameter values fall back to the same defaults as a new
                  // zone; the leech coefficient alone departs from them.
                  z.f_UVParamsDiametreTubeEnroulement = kDefaultUVParams.f_UVParamsDiametreTubeEnroulement;
                  z.f_UVParamsDeltaDiametrePremierTour = kDefaultUVParams.f_UVParamsDeltaDiametrePremierTour;
                  z.f_UVParamsDeltaDiametreMoyen = kDefaultUVParams.f_UVParamsDeltaDiametreMoyen;
                  z.f_UVParamsCoeffMargeLeech = 0.0f;
              }),
        sinon(row_after("12112014", {champ<&Z::f_UVParamsCoeffMargeFixeLeech>()}),
              [](Z& z) { z.f_UVParamsCoeffMargeFixeLeech = kDefaultUVParams.f_UVParamsCoeffMargeFixeLeech; }),
        sinon(row_after("10042023", {champ<&Z::f_UVParamsCoeffMargeFixeExtraTopLeech>()}),
              [](Z& z) {
                  z.f_UVParamsCoeffMargeFixeExtraTopLeech =
                      kDefaultUVParams.f_UVParamsCoeffMargeFixeExtraTopLeech;
              }),
        // The foot took the leech's margins before it had its own.
        sinon(row_after("16022015",
                        {champ<&Z::f_UVParamsCoeffMargeFixeFoot>(), champ<&Z::f_UVParamsCoeffMargeFoot>()}),
              [](Z& z) {
                  // Relies on the leech rows above having been handled already, whether read or
                  // filled by their own fallback. For a record of December 2014 the foot takes the
                  // leech margins just read; for one older than 24102014 the coefficient it takes
                  // is the 0 set above.
                  z.f_UVParamsCoeffMargeFixeFoot = z.f_UVParamsCoeffMargeFixeLeech;
                  z.f_UVParamsCoeffMargeFoot = z.f_UVParamsCoeffMargeLeech;
              }),
        sinon(row_after("27102014", {champ<&Z::f_VariableUVParamsDiametreTubeEnroulement>(),
                                     champ<&Z::f_VariableUVParamsDeltaDiametrePremierTour>(),
                                     champ<&Z::f_VariableUVParamsDeltaDiametreMoyen>(),
                                     champ<&Z::f_VariableUVParamsCoeffMargeLeech>()}),
              [](Z& z) {
                  z.f_VariableUVParamsDiametreTubeEnroulement.clear();
                  z.f_VariableUVParamsDeltaDiametrePremierTour.clear();
                  z.f_VariableUVParamsDeltaDiametreMoyen.clear();
                  z.f_VariableUVParamsCoeffMargeLeech.clear();
              }),
        sinon(row_after("12112014", {champ<&Z::f_VariableUVParamsCoeffMargeFixeLeech>()}),
              [](Z& z) { z.f_VariableUVParamsCoeffMargeFixeLeech.clear(); }),
        sinon(row_after("10042023", {champ<&Z::f_VariableUVParamsCoeffMargeFixeExtraTopLeech>()}),
              [](Z& z) { z.f_VariableUVParamsCoeffMargeFixeExtraTopLeech.clear(); }),
        sinon(row_after("16022015", {champ<&Z::f_VariableUVParamsCoeffMargeFixeFoot>(),
                                     champ<&Z::f_VariableUVParamsCoeffMargeFoot>()}),
              [](Z& z) {
                  // The variables follow the same rule as the numbers: the leech's two are settled
                  // by earlier rows, read or emptied, before the foot copies them.
                  z.f_VariableUVParamsCoeffMargeFixeFoot = z.f_VariableUVParamsCoeffMargeFixeLeech;
                  z.f_VariableUVParamsCoeffMargeFoot = z.f_VariableUVParamsCoeffMargeLeech;
              }),
        sinon(row_after("12112019", {champ<&Z::f_SlideMinDistanceFromReef>(),
                                     champ<&Z::f_VariableSlideMinDistanceFromReef>(),
                                     champ<&Z::f_SlideMinDistanceFromFullBatten>(),
                                     champ<&Z::f_VariableSlideMinDistanceFromFullBatten>()}),
              [](Z& z) {
                  z.f_SlideMinDistanceFromReef = -1.0f;
                  z.f_VariableSlideMinDistanceFromReef.clear();
                  z.f_SlideMinDistanceFromFullBatten = -1.0f;
                  z.f_VariableSlideMinDistanceFromFullBatten.clear();
              }),
        row_after("28012014", {champ<&Z::f_IsZoneSymmetric>()}),
        sinon(row_after("12082021", {champ<&Z::f_SurfaceReferenceType>()}),
              [](Z& z) { z.f_SurfaceReferenceType = 0; }),
        row_always({recouvrement_contour(), champ<&Z::f_orientation>()}),
        row_after("01052005", {champ<&Z::f_RemoveBroadseams>()}),
        row_after("20102014", {champ<&Z::f_RemoveNegativeBroadseams>()}),
        row_after("07082018", {champ<&Z::f_SmoothBroadseamsStart>()}),
        sinon(row_after("19082019", {champ<&Z::f_SmoothBroadseamsEnd>()}),
              [](Z& z) { z.f_SmoothBroadseamsEnd = z.f_SmoothBroadseamsStart; }),
        row_after("29042008", {champ<&Z::f_ZoneRefendue>()}),
        sinon(
            row_after("28062015", {champ<&Z::f_ZoneRefendueChecked>(), champ<&Z::f_ModeZoneRefendueEnabled>(),
                                   champ<&Z::f_StraightEdgeOnRightPanelOfZoneSeams>()}),
            [](Z& z) {
                // Copies the flag of the row just above, which has to come first. Records that
                // hold that flag but not this group thus count as checked exactly when they were
                // marked.
                z.f_ZoneRefendueChecked = z.f_ZoneRefendue;
                z.f_ModeZoneRefendueEnabled = true;
                z.f_StraightEdgeOnRightPanelOfZoneSeams = false;
            }),
        sinon(row_after("25112014", {champ<&Z::f_StraightEdgeOnLeftPanelOfZoneSeams>()}),
              [](Z& z) { z.f_StraightEdgeOnLeftPanelOfZoneSeams = false; }),
        sinon(row_after("13092016",
                        {champ<&Z::f_StraightEdgeOnTopSeam>(), champ<&Z::f_StraightEdgeOnBottomSeam>()}),
              [](Z& z) {
                  z.f_StraightEdgeOnTopSeam = false;
                  z.f_StraightEdgeOnBottomSeam = false;
              }),
        row_after("13082008", {contour_avec_negatifs()}),
        row_after("26112020", {contour_avec_fourreau()}),
    };
    return rows;
}

// Items 37 to 41, after the outline variants.
const std::vector<StreamRow<Z>>& lignes_reglages_suite() {
    // A table of its own because LireZone may have to refresh the outline between the two. In the
    // stream nothing separates them: the writer puts one straight after the other.
    static const std::vector<StreamRow<Z>> rows = {
        row_after("08062009", {champ<&Z::f_InvertNumberPos>()}),
        sinon(row_after("19052020", {champ<&Z::f_NumberPosOnSeamLineSide>()}),
              [](Z& z) { z.f_NumberPosOnSeamLineSide = true; }),
        row_after("31052006", {champ<&Z::f_adjustSeamEnd>(), champ<&Z::f_adjustSeamStart>(),
                               champ<&Z::f_SeamAdjustementThreshold>()}),
        sinon(row_after("05062007", {facteur_precision_maillage()}),
              [](Z& z) { z.f_facteur_precision_maillage = 1.0f; }),
        sinon(row_after("30012018", {champ<&Z::f_SeamToSeamCornerAngleThresholdRad>()}),
              [](Z& z) { z.f_SeamToSeamCornerAngleThresholdRad = 0.0f; }),
    };
    return rows;
}

// Reads the meshing method as an Int32 and accepts it only from the first to the last enumerator
// named here. A method added outside these two ends would be written but refused on reading until
// the range is widened.
t_methode_maillage lire_methode_maillage(TStream& p_stream) {
    // Taken before the read, so that the error points at the bad value and not at the bytes after
    // it.
    const int64_t position = p_stream.GetPosition();
    const int32_t valeur = p_stream.ReadInt32();
    if (valeur < static_cast<int32_t>(t_methode_maillage::MAILLAGE_ORTHOGONAL) ||
        valeur > static_cast<int32_t>(t_methode_maillage::MAILLAGE_COUTURE_PLUS))
        throw EReadError::At(position);
    return static_cast<t_methode_maillage>(valeur);
}

// Names the zone by alias and identifier. The alias belongs to the first row of the settings, so
// by the time a zone seam is read it is already the record's own.
std::string message_couture_zone(const std::string& p_alias, const std::string& p_identificateur) {
    return std::string(kMsgContraintesCoutureZone) + kSautDeLigne + kMsgVerifierContraintes + kSautDeLigne +
           "(See zone seam in zone \"" + p_alias + "\" [" + p_identificateur + "])";
}

// The stored seams of a zone that it cannot place, each with its rank, curve identifier and reason.
std::string message_coutures_non_placables(const std::string& p_alias, const std::string& p_identificateur,
                                           const std::vector<std::string>& p_coutures) {
    // The alias is quoted only when there is one: a zone named Top gives the text zone "Top" [id],
    // and one without an alias gives zone [id], with no empty quotes.
    std::string texte = "This sail holds seams that zone " + (p_alias.empty() ? "" : "\"" + p_alias + "\" ") +
                        "[" + p_identificateur +
                        "] cannot place on its outline. They are kept and saved as they were read; the "
                        "panels beside them may not be drawn as designed.";
    for (const std::string& couture : p_coutures)
        texte += kSautDeLigne + couture;
    return texte;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

void t_arbre_zones::LireZoneFromStream(TStream& p_stream, const t_chaine8& p_version,
                                       t_arbre_zones* p_arbreParentPourAjoutLayers, bool p_LireLayers,
                                       bool p_optimisation_NoYarnScriptCalculation,
                                       bool p_useSeamCornerIdsFromFile) {
    // The zone that receives the record's layers: the given parent when there is one, otherwise
    // this zone. Its layer count is taken before the reading because that count is the index of
    // the first new layer.
    t_arbre_zones* cible = p_arbreParentPourAjoutLayers != nullptr ? p_arbreParentPourAjoutLayers : this;
    const int32_t layersAvant = cible->GetLayers().GetCount();
    // The outermost record is level 1; LireZone adds one for each branch or layer it goes into.
    LireZone(p_stream, p_version, p_arbreParentPourAjoutLayers, p_LireLayers,
             p_optimisation_NoYarnScriptCalculation, p_useSeamCornerIdsFromFile, 1);
    // The ends are measured where the whole record left them: the zone seams' cuts and the passes
    // over the root move ends and outlines after each seam was read. Only the seams this record
    // brought are measured again (each seam once), never one an edit moved in the zones the
    // record was read into.
    RemesurerExtremitesLuesRecurse();
    // With no parent given, the call above has already gone through this zone's own layers. With
    // one, the new layers are reached by index: a parent that had 2 layers and received 3 has
    // those at 2, 3 and 4 measured. If the layers were read only to be dropped, the count is
    // unchanged and the loop does nothing.
    if (cible != this)
        for (int32_t i = layersAvant; i < cible->GetLayers().GetCount(); ++i)
            cible->GetLayers().get_element(i)->RemesurerExtremitesLuesRecurse();
}

// Measures again each kind of seam the zone owns, then goes down into the branches and the layers.
// A new kind of stored seam has to be added here too, or its ends would stay measured against the
// outline as it stood in the middle of the reading.
void t_arbre_zones::RemesurerExtremitesLuesRecurse() {
    for (int32_t i = 0; i < NbCoutures(); ++i)
        get_couture(i)->RemesurerExtremitesLues();
    for (int32_t i = 0; i < NbPatchesInternes(); ++i)
        get_PatchInterne(i)->RemesurerExtremitesLues();
    for (int32_t i = 0; i < NbCourbeStringSail(); ++i)
        get_courbeStringSail(i)->RemesurerExtremitesLues();
    // Either may be missing: an uncut zone has no zone seam. The pointers are only borrowed for
    // the loop.
    for (t_couture* c : {f_couture_mailleur.get(), f_couture_fille.get()})
        if (c != nullptr)
            c->RemesurerExtremitesLues();
    // The paired seams too: reading lays them on the outline right after their record, which moves
    // their ends by a few units in the last place. Measured only before that, an end that reading
    // left in place no longer measured as read, and was written from what it measured instead.
    for (int32_t i = 0; i < f_coutures3DL->GetCount(); ++i) {
        const t_couture3DL& paire = *f_coutures3DL->get_element(i);
        paire.GetCouture1().RemesurerExtremitesLues();
        paire.GetCouture2().RemesurerExtremitesLues();
    }
    // The branches are used without a test because a zone seam goes with both of them. LireZone
    // keeps this true by dropping the seam when the cut fails and leaves no branches.
    if (f_couture_fille) {
        f_branche_a->RemesurerExtremitesLuesRecurse();
        f_branche_b->RemesurerExtremitesLuesRecurse();
    }
    for (int32_t i = 0; i < f_layers->GetCount(); ++i)
        f_layers->get_element(i)->RemesurerExtremitesLuesRecurse();
}

// Reads one whole record and calls itself for the branches and layers stored inside it. Records
// carry no length, so each step must consume exactly what EcrireZoneToStream wrote for the same
// stamp; one field too many or too few misplaces everything after it. An exception leaves the zone
// with what had been read so far, since nothing is rolled back here.
void t_arbre_zones::LireZone(TStream& p_stream, const t_chaine8& p_version,
                             t_arbre_zones* p_arbreParentPourAjoutLayers, bool p_LireLayers,
                             bool p_optimisation_NoYarnScriptCalculation, bool p_useSeamCornerIdsFromFile,
                             int32_t p_profondeur) {
    // Tested before a single byte is taken, because nesting in the stream is what drives the
    // recursion and would otherwise set the stack depth. A record exactly at the limit is still
    // read.
    if (p_profondeur > kMaxZoneTreeDepth)
        throw EReadError("Zone records are nested deeper than " + std::to_string(kMaxZoneTreeDepth) +
                         " levels");
    const VersionStamp v(p_version);
    TStream& s = p_stream;

    invaliderZone(t_type_invalidation::INVALIDE_ALL, nullptr, t_propagation_invalidation::PI_ALL);

    // ---- items 1 to 41 ----
    const bool avecNegatifs = f_useOutlineWithNegatives;
    // Both flags are remembered as they were before the first table, whose setters may change
    // them.
    const bool avecFourreau = f_useOutlineWithMastSleeve;
    read_rows(s, *this, lignes_reglages(), v);
    // Has to come before the seams: they are read against the outline and placed on it, so the
    // outline must already be the variant the record asks for. When neither flag moved, the
    // outline in place is the right one and is kept.
    if (avecNegatifs != f_useOutlineWithNegatives || avecFourreau != f_useOutlineWithMastSleeve)
        ActualiserContourDepuisPlan();
    read_rows(s, *this, lignes_reglages_suite(), v);

    // ---- items 42 to 45 ----
    f_listeDPITools->LoadFromStream(s, p_version);
    // The list is still read at the stamps that hold it, because its bytes lie in the way of what
    // follows. For an older stamp it is emptied, so that nothing from before the reading remains.
    if (v.IsAfter("13042017"))
        f_ListeLienPointsCourbes_NOTUSEDANYMORE->LoadFromStream(s, p_version);
    else
        f_ListeLienPointsCourbes_NOTUSEDANYMORE->vider();
    // Cleared first, so that a record without additional panels leaves a null pointer. The writer
    // stores false for a null list and for an empty one alike, so an empty list comes back as
    // null.
    f_AdditionalPanelList.reset();
    // The order of the two tests matters: the Boolean exists only after this date, and reading it
    // first would take a byte of the next item from an older record.
    if (v.IsAfter("28102019") && s.ReadBoolean()) {
        f_AdditionalPanelList = std::make_unique<t_additionalPanelList>();
        f_AdditionalPanelList->LireAPLFromStream(s, p_version);
    }

    // ---- items 46 to 51 ----
    if (s.ReadBoolean()) {
        // A cut zone also stores leaf contents of its own from this date on, ahead of its zone
        // seam. Older records go straight on to the seam.
        if (v.IsAfter("09012003"))
            LireContenuFeuille(s, p_version, p_optimisation_NoYarnScriptCalculation,
                               p_useSeamCornerIdsFromFile);
        // Up to this date no kind was written before a seam, and the block is a plain one.
        const int32_t type = v.IsAfter("03022003") ? s.ReadInt32() : kTypeCouturePlain;
        int32_t erreur = 0;
        f_couture_fille =
            lire_couture(*this, s, p_version, type, kReglagesCoutureZone, p_useSeamCornerIdsFromFile, erreur);
        // An error code here does not stop the reading: the user is told which zone is concerned
        // and the cut is tried with the seam as loaded. Only a cut that fails for a seam off the
        // outline ends the reading.
        if (erreur != 0)
            ShowMessage(message_couture_zone(f_alias_utilisateur, f_identificateurZone));
        AjusterShapeCurvesAvecLienCourbes(true, Getcontour(), true);
        // The cut creates the two branches into which the next two records are read, so it cannot
        // be put off until after them.
        try {
            Couper_Zone(nullptr, f_couture_fille->Getrecouvrement(), true);
        } catch (const EZoneSeamOffOutline& e) {
            // A zone seam that cannot cut the zone leaves no zone seam without branches behind.
            if (!f_branche_a || !f_branche_b)
                f_couture_fille.reset();
            // Passed on as a read error, because without branches there is nowhere to put the
            // records that follow in the stream.
            throw EReadError(e.Message());
        }
        // Branch A is stored before branch B. Neither gets the parent given for layers, and both
        // keep their own layers: p_arbreParentPourAjoutLayers and p_LireLayers act on the layers
        // of the outermost record alone.
        f_branche_a->LireZone(s, p_version, nullptr, true, p_optimisation_NoYarnScriptCalculation,
                              p_useSeamCornerIdsFromFile, p_profondeur + 1);
        f_branche_b->LireZone(s, p_version, nullptr, true, p_optimisation_NoYarnScriptCalculation,
                              p_useSeamCornerIdsFromFile, p_profondeur + 1);
    } else {
        LireContenuFeuille(s, p_version, p_optimisation_NoYarnScriptCalculation, p_useSeamCornerIdsFromFile);
    }

    // ---- items 52 and 53 ----
    if (v.IsAfter("14042003")) {
        // The layers come last in the record, after the branches or the leaf contents, and have
        // been stored only since this date.
        const int32_t n = s.ReadCount(kOctetsMinElement);
        t_arbre_zones& cible =
            p_arbreParentPourAjoutLayers != nullptr ? *p_arbreParentPourAjoutLayers : *this;
        for (int32_t i = 0; i < n; ++i) {
            // The layer is created in its final place before it is read, so its record is read by
            // a zone that already belongs to the tree.
            t_arbre_zones* layer = cible.CreateNewLayer(true).Get();
            layer->LireZone(s, p_version, nullptr, true, p_optimisation_NoYarnScriptCalculation,
                            p_useSeamCornerIdsFromFile, p_profondeur + 1);
            // Unwanted layers are read in full all the same, since only reading finds where a
            // record ends. Each is then taken out again before the next one is created.
            if (!p_LireLayers) {
                t_Liste_arbre_zones& layers = cible.GetLayers();
                // Looks for the layer by address, starting from the end where the newest is
                // expected. The search stops at the removal, after which the positions have
                // changed and the pointer is no longer used.
                for (int32_t k = layers.GetCount() - 1; k >= 0; --k)
                    if (layers.get_element(k) == layer) {
                        layers.supprimer(k);
                        break;
                    }
            }
        }
    }

    // ---- the passes over the whole tree, once it is read ----
    if (EstZoneRacineDuPlan())
        RebuildSplitLimitsAndSymmetry();
}

// Reads groups L1 to L19 in the order in which EcrireContenuFeuille writes them. The rebuilds are
// placed between the groups on purpose: each runs once what it needs has been read and before the
// later groups that count on its seams. The panel records come last because they are matched by
// rank with panels that exist only once the seams do.
void t_arbre_zones::LireContenuFeuille(TStream& p_stream, const t_chaine8& p_version,
                                       bool p_optimisation_NoYarnScriptCalculation,
                                       bool p_useSeamCornerIdsFromFile) {
    const VersionStamp v(p_version);
    TStream& s = p_stream;
    int32_t erreur = 0;
    const auto lire = [&](int32_t p_type, const ReglagesCouture& p_reglages) {
        return lire_couture(*this, s, p_version, p_type, p_reglages, p_useSeamCornerIdsFromFile, erreur);
    };
    // A stored seam stays, even one the zone cannot place: dropped, it was missing from the next
    // save. Those are said once the record is read, as far as the zone still holds them then: the
    // rebuilds of the reading may free and remake seams, and every seam added other than by
    // reading was refused when it could not be placed, so the zone's seams are judged again then.
    bool nonPlacableLue = false;
    // Only the fact that a seam could not be placed is kept. The text is asked for again at the
    // end, when the seams have their final ranks.
    const auto ajouter_lue = [&](std::unique_ptr<t_couture> p_couture) {
        std::string raison;
        AjouterCoutureLue(std::move(p_couture), raison);
        nonPlacableLue = nonPlacableLue || !raison.empty();
    };

    // ---- L1 to L3: the slide rules ----
    {
        // Head, luff, foot and leech, in the stored order. Up to 22012013 the scripts follow the
        // Boolean even when it is false; later they follow only when it is true, and the leech
        // exists from 17012016 on. An inactive record of 2014 thus holds one Boolean, and an
        // active one that Boolean and three scripts.
        bool actifs = false;
        std::unique_ptr<T_ScriptSlides> slides[4];
        if (v.IsAfter("21062006")) {
            actifs = s.ReadBoolean();
            if (!v.IsAfter("22012013") || actifs) {
                for (int i = 0; i < 3; ++i)
                    slides[i] = T_ScriptSlides::LoadFromStream(s, p_version);
                if (v.IsAfter("17012016"))
                    slides[3] = T_ScriptSlides::LoadFromStream(s, p_version);
            }
        }
        // Empty scripts fill the gaps, so that the four members are never null: the slide rebuild
        // and the writer dereference them without a test.
        for (auto& slide : slides)
            if (!slide)
                slide = std::make_unique<T_ScriptSlides>();
        // The zone is changed only once the four slots are complete, so a read error among the
        // scripts leaves its former ones in place.
        f_scriptSlidesActifs = actifs;
        f_scriptSlidesHead = std::move(slides[0]);
        f_scriptSlidesLuff = std::move(slides[1]);
        f_scriptSlidesFoot = std::move(slides[2]);
        f_scriptSlidesLeech = std::move(slides[3]);
    }

    // These records have no guide, scripts, patches or panel records, and no kind before each
    // seam. The other branch is skipped as a whole, but the check of the seams at the end of the
    // method still applies to them.
    if (!v.IsAfter("29122002")) {
        // The oldest records hold the seams and nothing else.
        const int32_t n = s.ReadCount(kOctetsMinElement);
        for (int32_t i = 0; i < n; ++i)
            ajouter_lue(lire(kTypeCouturePlain, kReglagesCouture));
    } else {
        // ---- L4 to L9: the meshing guide and the panel delimitation ----
        Setcouture_mailleur(lire(kTypeCouturePlain, kReglagesGuide));
        f_angle_decalage_generatrice = s.ReadSingle();
        // Orthogonal meshing stands in for records that stored no method.
        f_methodeMailleur =
            v.IsAfter("24032003") ? lire_methode_maillage(s) : t_methode_maillage::MAILLAGE_ORTHOGONAL;
        f_TypeDelimitationPanneauPourPose = v.IsAfter("18032003") ? s.ReadInt32() : 0;
        f_OptionDelimitationPanneauPourPose = 0;
        if (v.IsAfter("06052012")) {
            // Only the point is stored. Its index belongs to one state of the outline, so any
            // index held from before is replaced by -1, which is no valid index.
            PlainLayout::Read(s, f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose);
            f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = -1;
        }
        if (v.IsAfter("29122016")) {
            PlainLayout::Read(s, f_PointDansContourProjetePourReferencePanneauPourPose2);
            f_IndicePointDansContourProjetePourReferencePanneauPourPose2 = -1;
        }

        // ---- L10 to L12: the seams, from the script or as stored ----
        TStringList identifiantsCourbes;
        // The identifiers stand ahead of the script because the script rebuild takes them for the
        // seams it lays. When the record stores the seams themselves, the list is read only to get
        // past it.
        if (v.IsAfter("02052024")) {
            const int32_t n = s.ReadCount(kOctetsMinIdentifiantCourbe);
            for (int32_t i = 0; i < n; ++i)
                identifiantsCourbes.Add(read_short_string(s));
        }
        f_scriptDecoupe = T_ScriptDecoupe::LoadFromStream(s, p_version);
        // The seams stored in the record, [premiereStockee, finStockees) of the seam list.
        const int32_t premiereStockee = NbCoutures();
        // The range stays empty when the script lays the seams, so the removal further down
        // touches stored seams and nothing else.
        int32_t finStockees = premiereStockee;
        // A cutting script and stored seams exclude each other: a record whose script is not empty
        // has no seam count here, and trying to read one would take bytes of the next group.
        if (f_scriptDecoupe->GetCount() > 0) {
            Script_reconstruire_selon_script(false, &identifiantsCourbes);
        } else {
            const int32_t n = s.ReadCount(kOctetsMinElement);
            for (int32_t i = 0; i < n; ++i) {
                const int32_t type = v.IsAfter("03022003") ? s.ReadInt32() : kTypeCouturePlain;
                ajouter_lue(lire(type, kReglagesCouture));
            }
            // Taken from the list itself and not from the count read, so the range matches what
            // the zone really holds.
            finStockees = NbCoutures();
        }

        // ---- L13 to L16: contour modifications, paired seams, string-sail curves and scripts ----
        if (v.IsAfter("07012003")) {
            const int32_t n = s.ReadCount(kOctetsMinElement);
            // The list is emptied only after the count has been accepted, so a refused count
            // leaves the old contents as they were.
            f_coutures_modifs_contour->vider();
            for (int32_t i = 0; i < n; ++i)
                f_coutures_modifs_contour->Add(t_modifContour::loadfromStream(this, s, p_version));
        }
        if (v.IsAfter("23022003")) {
            const int32_t n = s.ReadCount(kOctetsMinElement);
            // The pairs are replaced as a whole like the contour modifications above; they are
            // laid on the outline further down, once the string-sail curves and scripts have been
            // dealt with.
            f_coutures3DL->vider();
            for (int32_t i = 0; i < n; ++i)
                ajouter_couture3DL(t_couture3DL::loadfromStream(this, s, p_version, false));
        }
        // Kept in a variable because the curves and their scripts belong to the same stamp, while
        // the two adjustment passes between them run for every record of this branch.
        const bool stringSail = v.IsAfter("16052004");
        if (stringSail) {
            const ReglagesCouture& reglages =
                GetType_Plan() == kPlanKindPatches ? kReglagesCourbeFormePatches : kReglagesCourbeForme;
            const int32_t n = s.ReadCount(kOctetsMinElement);
            for (int32_t i = 0; i < n; ++i) {
                // The kind came later for these curves than for the seams: 08122005 against
                // 03022003. Records between the two dates hold kinds for seams but not for curves.
                const int32_t type = v.IsAfter("08122005") ? s.ReadInt32() : kTypeCouturePlain;
                ajouter_courbeStringSail(lire(type, reglages));
            }
        }
        AjusterShapeCurvesControlPointsWithVariables(true, Getcontour());
        AjusterShapeCurvesAvecLienCourbes(true, Getcontour(), false);
        if (stringSail)
            f_ListeScriptStringSail->Lire_Stream(s, p_version);
        else
            f_ListeScriptStringSail->vider();
        // A zone with string-sail scripts takes its seams from them alone: its record stores none,
        // and a seam found there anyway would give the zone panels that its next save drops.
        if (f_ListeScriptStringSail->GetCount() > 0) {
            // Goes backwards so that a removal does not shift the seams still to be removed: for a
            // range of 2 to 4 the order is 4, 3, 2. Seams outside the range stay.
            for (int32_t i = finStockees - 1; i >= premiereStockee; --i)
                retirer_couture(i, true);
            // The stored seams that could not be placed have just gone with the others, so there
            // is nothing left to tell the user about them.
            nonPlacableLue = false;
        }
        // The caller may ask for the scripts without their calculation. They are then kept in the
        // zone but lay no seams during the reading.
        if (f_ListeScriptStringSail->GetCount() > 0 && !p_optimisation_NoYarnScriptCalculation)
            Reconstruire_StringSail(false);
        // A zone with paired seams takes its seams from the pairs alone, and lays them at every
        // rebuild: they are laid now rather than kept as stored, so that what reading places
        // around this zone meets the same seams whether the record stored them or not.
        if (f_coutures3DL->GetCount() > 0) {
            f_coutures3DL->reconstruire(Getcontour());
            OLD_reconstruire_3DL();
        }

        // ---- L17 to L19: internal patches and the stored panel records ----
        if (v.IsAfter("18032003")) {
            const int32_t n = s.ReadCount(kOctetsMinElement);
            for (int32_t i = 0; i < n; ++i) {
                // Internal patches have had a kind since they were first stored, so it needs no
                // date of its own.
                const int32_t type = s.ReadInt32();
                std::unique_ptr<t_couture> patch = lire(type, kReglagesPatchInterne);
                if (!v.IsAfter("26062003") && patch->GetType_Couture_Patch_Interne() != 0)
                    ShowMessage(kMsgPatchAncien);
                ajouter_couture_patchInterne(std::move(patch));
            }
        }
        // Stays empty for a record without counts; the merge then falls back on the counts the
        // zone already holds.
        std::vector<int32_t> nbInfosPatch;
        if (v.IsAfter("26062003")) {
            const int32_t n = s.ReadCount(kOctetsMinElement);
            // Only the values of patch seams the zone has are kept.
            for (int32_t i = 0; i < n; ++i) {
                const int32_t valeur = s.ReadInt32();
                // Every value is read to move the stream on, but those without a patch seam are
                // dropped: with 5 values and 3 seams, the first 3 are kept.
                if (i < NbPatchesInternes())
                    nbInfosPatch.push_back(valeur);
            }
        }
        // Read into temporary lists and not into the zone's own, because the merge takes only some
        // of the stored fields and has to compare them with what the zone's panels already hold.
        t_listeInfoPanneau panneauxStockes;
        t_listeInfoPanneau patchesStockes;
        panneauxStockes.LoadFromStream(s, p_version);
        patchesStockes.LoadFromStream(s, p_version);
        FusionnerInfosPanneauxStockes(panneauxStockes, patchesStockes, nbInfosPatch);
    }

    // Comes after the stored and scripted seams because it reuses the slide seams the zone already
    // has, and before the check below because it removes and reorders seams, which changes their
    // ranks.
    if (f_scriptSlidesActifs)
        Script_reconstruire_Slides();
    std::vector<std::string> dites;
    // The flag is part of the loop condition, so a record whose seams were all placed costs no
    // check at all. Otherwise every seam is judged, since the rebuilds may have replaced the one
    // that set the flag.
    for (int32_t indice = 0; nonPlacableLue && indice < NbCoutures(); ++indice) {
        const t_couture& couture = *get_couture(indice);
        const std::string raison = RaisonCoutureNonPlacable(couture);
        if (raison.empty())
            continue;
        const std::string& id = couture.GetCurveID();
        // Ranks are shown from 1: the seam at index 0 is announced as Seam 1. The curve identifier
        // appears only if the seam has one.
        dites.push_back("[Seam " + std::to_string(indice + 1) + (id.empty() ? "" : ", CurveID: " + id) +
                        "] " + raison);
    }
    // One notice per zone for all its seams, rather than one for each.
    if (!dites.empty())
        Notice(message_coutures_non_placables(f_alias_utilisateur, f_identificateurZone, dites));
}

// Carries the stored choices over to the panels and patches the zone has after its rebuilds.
// Records are matched by rank, so how much is taken depends on whether the ranks can still mean
// the same panels.
void t_arbre_zones::FusionnerInfosPanneauxStockes(const t_listeInfoPanneau& p_panneaux,
                                                  const t_listeInfoPanneau& p_patches,
                                                  const std::vector<int32_t>& p_nbInfosPatch) {
    // True when a cutting script laid the seams, in which case the panels are those of the script
    // and not necessarily the ones that were stored.
    const bool avecBlocs = f_scriptDecoupe->GetCount() > 0;
    t_listeInfoPanneau& panneaux = *f_liste_infosPanneaux;
    // The shorter list sets the limit. With 5 panels and 7 stored records the last 2 records are
    // ignored; with 7 panels and 5 records the last 2 panels keep what they have.
    const int32_t nPanneaux = std::min(panneaux.GetCount(), p_panneaux.GetCount());
    for (int32_t i = 0; i < nPanneaux; ++i) {
        t_infoPanneau& info = *panneaux.get_InfoPanneau(i);
        const t_infoPanneau& stocke = *p_panneaux.get_InfoPanneau(i);
        // Has to come before the next assignment, which overwrites the group being compared. The
        // group counts as the script's only if a script is there and gave the very group that was
        // stored; a differing stored group wins and is marked as not coming from the script.
        info.f_GroupeTissuFromScript = avecBlocs && info.f_GroupeTissu == stocke.f_GroupeTissu;
        info.f_GroupeTissu = stocke.f_GroupeTissu;
        // The grain and placement belong to the panel only while the panels are the stored ones.
        if (p_panneaux.GetCount() == panneaux.GetCount() && !avecBlocs) {
            info.f_positionDroitFil = stocke.f_positionDroitFil;
            info.f_directionDroitFil = stocke.f_directionDroitFil;
            info.f_offsetAngleDroitFil = stocke.f_offsetAngleDroitFil;
            info.f_FlipPanel = stocke.f_FlipPanel;
            info.f_RotatePanel = stocke.f_RotatePanel;
            info.f_ThreadPatch = stocke.f_ThreadPatch;
            info.f_QtyPanel = stocke.f_QtyPanel;
        }
    }

    // Each patch seam holds as many records as stored, at least one. A count is never taken
    // beyond the stored patch records, and all counts together never beyond the larger of the
    // stored records and the patch seams, so a damaged count cannot make records without bound.
    const int32_t nPatches = NbPatchesInternes();
    const int32_t nStockes = p_patches.GetCount();
    // With 3 patch seams, 5 stored records and counts 4, 4, 1 the budget is 5. The first seam must
    // leave 2 for the others and gets 3, the second must leave 1 and gets 1, the last gets 1: all
    // 5 are used and no seam goes without.
    const int64_t budget = std::max<int64_t>(nStockes, nPatches);
    int64_t utilises = 0;
    t_liste_indice& nbInfos = *f_liste_nbInfosPatch_par_CoutPatchInterne;
    for (int32_t j = 0; j < nPatches && j < nbInfos.GetCount(); ++j) {
        // A seam without a stored count keeps the one the zone holds for it.
        int64_t m = j < static_cast<int32_t>(p_nbInfosPatch.size()) ? p_nbInfosPatch[static_cast<size_t>(j)]
                                                                    : nbInfos.Items(j);
        // The seams still to come, each of which has a claim to one record.
        const int64_t restants = nPatches - j - 1;
        // Zero and negative counts become 1. With no stored records the upper bound is 1 as well,
        // so each seam gets a single record.
        m = std::clamp<int64_t>(m, 1, std::max<int64_t>(1, nStockes));
        m = std::min(m, std::max<int64_t>(1, budget - utilises - restants));
        nbInfos.SET_valeur(j, static_cast<int32_t>(m));
        utilises += m;
    }

    t_listeInfoPanneau& patches = *f_liste_infosPatchesInternes;
    // Runs on across the seams, because the records of all patch seams lie one after another in a
    // single list and the counts alone say where each seam's share begins.
    int32_t k = 0;
    for (int32_t j = 0; j < nPatches && j < nbInfos.GetCount(); ++j) {
        const int32_t m = nbInfos.Items(j);
        for (int32_t r = 0; r < m; ++r, ++k) {
            // The list is expected to hold one record per seam already, so only the second and
            // later ones are inserted. With counts 3, 1, 1 and records A, B, C, two new ones go in
            // after A, then B and C serve the other two seams. A list that is too short is
            // extended as well.
            if (r > 0 || k >= patches.GetCount())
                patches.inserer(k, std::make_unique<t_infoPanneau>());
            // Records beyond the stored ones keep the values of a new t_infoPanneau or those they
            // had.
            if (k < nStockes) {
                t_infoPanneau& info = *patches.get_InfoPanneau(k);
                const t_infoPanneau& stocke = *p_patches.get_InfoPanneau(k);
                info.f_GroupeTissu = stocke.f_GroupeTissu;
                info.f_FlipPanel = stocke.f_FlipPanel;
                info.f_RotatePanel = stocke.f_RotatePanel;
                info.f_QtyPanel = stocke.f_QtyPanel;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

void t_arbre_zones::EcrireZoneToStream(TStream& p_stream, const t_chaine8& p_version, bool p_allManual,
                                       const t_liste_vect3* p_listePtsReferenceSource,
                                       const TStringList* p_listePtsReferenceIDSource) {
    // Writes the items in the order LireZone reads them, each behind the same date as there. A
    // change to one side has to be made on the other. The zone itself may change: writing the leaf
    // contents can create a missing meshing guide.
    const VersionStamp v(p_version);
    TStream& s = p_stream;

    // The two tables are written back to back; what the reader does between them takes no bytes.
    write_rows(s, *this, lignes_reglages(), v);
    write_rows(s, *this, lignes_reglages_suite(), v);
    f_listeDPITools->EcrireSurStream(s, p_version);
    if (v.IsAfter("13042017"))
        f_ListeLienPointsCourbes_NOTUSEDANYMORE->EcrireSurStream(s, p_version);
    if (v.IsAfter("28102019")) {
        // A list that exists but is empty is stored as absent, and so needs no block after the
        // Boolean.
        const bool avecPanneaux = f_AdditionalPanelList != nullptr && f_AdditionalPanelList->GetCount() > 0;
        s.WriteBoolean(avecPanneaux);
        if (avecPanneaux)
            f_AdditionalPanelList->EcrireAPLToStream(s, p_version);
    }

    // This Boolean decides how the reader takes the rest of the record: a zone seam with two
    // branch records, or leaf contents alone.
    s.WriteBoolean(f_couture_fille != nullptr);
    if (f_couture_fille) {
        if (v.IsAfter("09012003"))
            EcrireContenuFeuille(s, p_version, p_allManual, p_listePtsReferenceSource,
                                 p_listePtsReferenceIDSource);
        if (v.IsAfter("03022003"))
            s.WriteInt32(type_couture(*f_couture_fille));
        f_couture_fille->ecrire_sur_stream(s, p_version, p_listePtsReferenceSource,
                                           p_listePtsReferenceIDSource);
        // p_allManual is not passed on: the branches, like the layers below, are written with
        // false and keep their scripts and slide rules, whatever was asked for the outer record.
        f_branche_a->EcrireZoneToStream(s, p_version, false, p_listePtsReferenceSource,
                                        p_listePtsReferenceIDSource);
        f_branche_b->EcrireZoneToStream(s, p_version, false, p_listePtsReferenceSource,
                                        p_listePtsReferenceIDSource);
    } else {
        EcrireContenuFeuille(s, p_version, p_allManual, p_listePtsReferenceSource,
                             p_listePtsReferenceIDSource);
    }

    if (v.IsAfter("14042003")) {
        // The count is written even when it is 0, since the reader expects one at this stamp.
        s.WriteInt32(f_layers->GetCount());
        for (int32_t i = 0; i < f_layers->GetCount(); ++i)
            f_layers->get_element(i)->EcrireZoneToStream(s, p_version, false, p_listePtsReferenceSource,
                                                         p_listePtsReferenceIDSource);
    }
}

// The counterpart of LireContenuFeuille, group for group. With p_allManual the slide rules are
// written as inactive and the seams are stored one by one even where a cutting script laid them,
// so the seams stand in the record as they are instead of being laid again.
void t_arbre_zones::EcrireContenuFeuille(TStream& p_stream, const t_chaine8& p_version, bool p_allManual,
                                         const t_liste_vect3* p_listePtsReferenceSource,
                                         const TStringList* p_listePtsReferenceIDSource) {
    const VersionStamp v(p_version);
    TStream& s = p_stream;
    const auto ecrire = [&](t_couture& p_couture) {
        p_couture.ecrire_sur_stream(s, p_version, p_listePtsReferenceSource, p_listePtsReferenceIDSource);
    };

    // ---- L1 to L3 ----
    if (v.IsAfter("21062006")) {
        // The stored value takes part in the test that follows, as it does on reading: a zone
        // whose slides are active but written with p_allManual must leave its scripts out after
        // 22012013.
        const bool actifs = f_scriptSlidesActifs && !p_allManual;
        s.WriteBoolean(actifs);
        if (!v.IsAfter("22012013") || actifs) {
            f_scriptSlidesHead->ecrire_sur_stream(s, p_version);
            f_scriptSlidesLuff->ecrire_sur_stream(s, p_version);
            f_scriptSlidesFoot->ecrire_sur_stream(s, p_version);
            if (v.IsAfter("17012016"))
                f_scriptSlidesLeech->ecrire_sur_stream(s, p_version);
        }
    }

    // The oldest form ends after the seams, with no kind before each of them, just as the reader
    // expects.
    if (!v.IsAfter("29122002")) {
        s.WriteInt32(NbCoutures());
        for (int32_t i = 0; i < NbCoutures(); ++i)
            ecrire(*get_couture(i));
        return;
    }

    // ---- L4 to L9 ----
    // The reader always reads a guide: a zone without one cannot be stored.
    if (!f_couture_mailleur)
        creerCoutureMailleurDefaut();
    // Reached only if the default guide could not be made either. Going on would leave out a block
    // that the reader takes without condition, and everything after it would be misread.
    if (!f_couture_mailleur)
        throw EWriteError("Zone " + f_identificateurZone +
                          " has no meshing guide: no straight line crosses its outline");
    ecrire(*f_couture_mailleur);
    s.WriteSingle(f_angle_decalage_generatrice);
    if (v.IsAfter("24032003"))
        s.WriteInt32(static_cast<int32_t>(f_methodeMailleur));
    if (v.IsAfter("18032003"))
        s.WriteInt32(GetTypeDelimitationPanneau());
    // The point alone is written; the reader sets the index that goes with it to -1.
    if (v.IsAfter("06052012"))
        PlainLayout::Write(s, f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose);
    if (v.IsAfter("29122016"))
        PlainLayout::Write(s, f_PointDansContourProjetePourReferencePanneauPourPose2);

    // ---- L10 to L12 ----
    if (v.IsAfter("02052024")) {
        // Written for every seam, including those a script laid, since the reader hands the
        // identifiers to the script rebuild.
        s.WriteInt32(NbCoutures());
        for (int32_t i = 0; i < NbCoutures(); ++i)
            write_short_string(s, get_couture(i)->GetCurveID());
    }
    f_scriptDecoupe->ecrire_sur_stream(s, p_version, p_allManual);
    // The reader looks for seams only when the script it has read is empty. The seams may
    // therefore follow only a script that is stored as empty, which is why p_allManual is given to
    // the script as well.
    if (f_scriptDecoupe->GetCount() == 0 || p_allManual) {
        // The string-sail rebuild lays such seams again on reading.
        const int32_t n = f_ListeScriptStringSail->GetCount() > 0 ? 0 : NbCoutures();
        // A zone with string-sail scripts writes 0 and no seams; the count itself cannot be left
        // out, because the reader takes it before it knows of those scripts.
        s.WriteInt32(n);
        for (int32_t i = 0; i < n; ++i) {
            if (v.IsAfter("03022003"))
                s.WriteInt32(type_couture(*get_couture(i)));
            ecrire(*get_couture(i));
        }
    }

    // ---- L13 to L16 ----
    if (v.IsAfter("07012003")) {
        s.WriteInt32(f_coutures_modifs_contour->GetCount());
        for (int32_t i = 0; i < f_coutures_modifs_contour->GetCount(); ++i)
            f_coutures_modifs_contour->get_element(i)->ecrire_sur_stream(s, p_version);
    }
    if (v.IsAfter("23022003"))
        f_coutures3DL->ecrire_sur_stream(s, p_version);
    if (v.IsAfter("16052004")) {
        // Unlike the seams, the string-sail curves are stored whether or not the zone has scripts.
        s.WriteInt32(NbCourbeStringSail());
        for (int32_t i = 0; i < NbCourbeStringSail(); ++i) {
            if (v.IsAfter("08122005"))
                s.WriteInt32(type_couture(*get_courbeStringSail(i)));
            ecrire(*get_courbeStringSail(i));
        }
    }
    f_ListeScriptStringSail->ecrire_sur_stream(s, p_version);

    // ---- L17 to L19 ----
    if (v.IsAfter("18032003")) {
        s.WriteInt32(NbPatchesInternes());
        for (int32_t i = 0; i < NbPatchesInternes(); ++i) {
            // Written without a date test, since the patches began later than the kinds
            // themselves.
            s.WriteInt32(type_couture(*get_PatchInterne(i)));
            ecrire(*get_PatchInterne(i));
        }
    }
    if (v.IsAfter("26062003")) {
        // These counts divide the patch records written last among the patch seams. On reading
        // they are checked against the number of those records, so the two have to be stored from
        // the same state of the zone.
        const t_liste_indice& nbInfos = *f_liste_nbInfosPatch_par_CoutPatchInterne;
        s.WriteInt32(nbInfos.GetCount());
        for (int32_t i = 0; i < nbInfos.GetCount(); ++i)
            s.WriteInt32(nbInfos.Items(i));
    }
    // Panels first, then patches, in the order the reader fills its two temporary lists. Both
    // lists are written for every stamp that gets this far.
    f_liste_infosPanneaux->EcrireSurStream(s, p_version);
    f_liste_infosPatchesInternes->EcrireSurStream(s, p_version);
}

} // namespace tv
