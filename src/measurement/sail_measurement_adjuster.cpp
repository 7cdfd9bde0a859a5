/*
 * Fits a sail to its measurement sheet by rebuilding, in the boat's rig, the geometry that carries
 * the sail. AjusteCotesVoiles detaches the sail from its previous positioning, draws a new
 * identifier, then takes one of two routes. With boat measurements the sheet's lines enter the rig
 * first and the sail is fitted onto them, possibly many times while EvaluateTargetVariable serves
 * as the function of a numeric search. With sail measurements the outline is adjusted first and
 * the rig geometry follows from it. Both routes use PlaceSheetGeometryInRig; the f_Dicho members
 * carry the search's state between evaluations.
 */
#include "measurement/sail_measurement_adjuster.h"

#include "boat/bateau.h"
#include "boat/positioning/tri_cordes.h"
#include "boat/positioning/triangulation.h"
#include "boat/sail/voile_design_io.h"
#include "boat/sail/voile_sk.h"
#include "curves/courbe.h"
#include "foundation/mat44.h"
#include "foundation/scalar.h"
#include "measurement/gaff_sheet.h"
#include "measurement/gauge_parameters.h"
#include "measurement/mainsail_sheet.h"
#include "measurement/prise_cotes.h"
#include "measurement/sail_geometry_adjuster.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/mat.h"
#include "scene/des_reader.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/ancrage.h"
#include "surface/bicourbe.h"
#include "surface/contour.h"
#include "surface/skeleton.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <cstdio>
#include <memory>
#include <numbers>
#include <utility>

namespace tv {

namespace {

// The search of the target variable: at most this many steps, then as many refinements.
constexpr int32_t kAdjusterSearchIterations = 20;
// A start step below this is too small to move the sheet: 0.5 is taken instead.
constexpr float kAdjusterMinimumStep = 0.00001f;
constexpr float kAdjusterDefaultStep = 0.5f;
// Bounds the draw loop of NewGeometryIdentifier. Draws can repeat, so this many tries need not
// visit each of the 10000 possible numbers.
constexpr int32_t kAdjusterIdentifierTries = 10000;
// The native chord positioning's head angle and head twist, radians.
constexpr int32_t kAdjusterHeadAngleIndex = 5;
constexpr int32_t kAdjusterHeadTwistIndex = 6;

float adjuster_degrees(float p_radians) {
    return p_radians * 180.0f / std::numbers::pi_v<float>;
}

// Finds the entry by address, not by name. The index is what the boat's other per-sail calls take
// (native chords, positioning index, fitting); -1 means the entry is not one of this boat's sails.
int32_t adjuster_sail_index(const t_bateau& p_boat, const t_elt_listeVoiles& p_entry) {
    const t_liste_voiles& sails = p_boat.Getliste_voiles();
    for (int32_t i = 0; i < sails.GetCount(); ++i)
        if (sails.get_element(i) == &p_entry)
            return i;
    return -1;
}

// Sets control point 1 of the offset law of an edge, given as fractions of its chord.
void adjuster_set_rond_point(t_bicourbe& p_edge, t_vect2 p_point) {
    p_edge.Getrond().set_point_controle_adim(1, p_point);
}

// The leech's roach camber as the sheet gives it, in fractions of the length p_chord.
void adjuster_leech_roach(t_VoileSk& p_sail, const t_sailEdgesMeasurements& p_edges, float p_chord) {
    if (!p_edges.leechRoachCamberDefined || !p_sail.Getskeleton() || p_chord == 0)
        return;
    // Position and depth are divided by the same chord: a camber of 0.3 at position 5 on a chord
    // of 10 gives the point (0.5, 0.03). The zero test above keeps this division valid.
    adjuster_set_rond_point(p_sail.Getskeleton()->Getcontour().Getchute(),
                            {p_edges.leechRoachCamberPosition / p_chord, p_edges.leechRoachCamber / p_chord});
}

void adjuster_leech_roach_on_rond(t_VoileSk& p_sail, const t_sailEdgesMeasurements& p_edges) {
    if (!p_edges.leechRoachCamberDefined || !p_sail.Getskeleton())
        return;
    // Uses the chord length held by the leech's own offset law, so it gives the right fractions
    // only once the outline has its final shape; both callers run it after the fit.
    adjuster_leech_roach(p_sail, p_edges, p_sail.Getskeleton()->Getcontour().Getchute().Getrond().GetLc());
}

// The measurement rule and the foot mode of the gauge set-up of target types 1 to 3.
struct AdjusterTargetRule {
    // Used twice in EvaluateTargetVariable, to pick the gauge's actions and to read the measured
    // value back, so both uses must keep the same text.
    const char* rule;
    int32_t footMode;
};
constexpr AdjusterTargetRule kAdjusterTargetRules[] = {{"[Foot]", 0}, {"LP", 2}, {"FootGeo", 1}};

} // namespace

std::string SailMeasurementErrorMessage(const std::string& p_identificateur) {
    return "Error! the software is unable to obtain the desired sail measurement for the sail \"" +
           p_identificateur + "\".";
}

t_CotesVoilesAjusteur::t_CotesVoilesAjusteur() : f_random(std::random_device{}()) {}

t_CotesVoilesAjusteur::t_CotesVoilesAjusteur(uint32_t p_seed) : f_random(p_seed) {}

std::string t_CotesVoilesAjusteur::NewGeometryIdentifier(const std::string& p_typeVoile,
                                                         t_elt3d_complexe& p_rig) {
    std::uniform_int_distribution<int32_t> digits(0, 9999);
    std::string drawn;
    for (int32_t attempt = 0; attempt < kAdjusterIdentifierTries; ++attempt) {
        char four[8];
        std::snprintf(four, sizeof four, "%04d", static_cast<int>(digits(f_random)));
        // The search text leaves out "Geo_", so any element name containing for instance "X_0042"
        // rules out 42 for type "X". Padding to four digits keeps 42 from being looked up as
        // "X_42", which would also match "X_4217".
        drawn = p_typeVoile + "_" + four;
        ElementRefs found;
        p_rig.trouve_elements_identContientString(drawn, found, false, false, true);
        if (found.empty())
            break;
    }
    return "Geo_" + drawn;
}

void t_CotesVoilesAjusteur::RemoveSheetPointsFromSpars(const std::string& p_ident, t_elt3d_complexe& p_rig) {
    // The closing "_" is part of the prefix, so that points of "Geo_X_0042" are matched without
    // touching those of a longer identifier that merely starts with the same characters.
    const std::string prefix = ascii_lower(p_ident) + "_";
    ElementRefs spars;
    p_rig.trouve_elements_classe("t_Mat", spars, false);
    for (t_element3D* element : spars) {
        auto* spar = dynamic_cast<t_Mat*>(element);
        if (!spar)
            continue;
        t_pMat& p = spar->GetpMat();
        bool removed = false;
        // Runs from the end because each deletion shifts the later entries down; a forward loop
        // would skip the entry that follows a deleted one.
        for (int32_t i = p.listeNoms.GetCount() - 1; i >= 0; --i) {
            if (ascii_lower(p.listeNoms[i]).rfind(prefix, 0) != 0)
                continue;
            p.listeNoms.Delete(i);
            // The four lists are parallel by index, but the points and colours may be shorter than
            // the names, so each is checked before its entry at i is deleted.
            if (i < p.listePoints.GetCount())
                p.listePoints.supprimer_element(i);
            if (i < p.listeCouleurs.GetCount())
                p.listeCouleurs.Delete(i);
            if (i < p.listeCouleursDefault.GetCount())
                p.listeCouleursDefault.Delete(i);
            removed = true;
        }
        if (removed)
            spar->invalider3D();
    }
}

void t_CotesVoilesAjusteur::MoveSheetAnchorsToSpars(t_element3D& p_element, const t_element3D* p_skip,
                                                    t_elt3d_complexe& p_rig, const std::string& p_ident) {
    auto* composite = dynamic_cast<t_elt3d_complexe*>(&p_element);
    if (!composite)
        return;
    int32_t i = 0;
    // The index advances only when the child stays. Removing an anchor brings the next child to
    // position i, and it must be examined there.
    while (i < composite->Getelements().GetCount()) {
        t_element3D* child = composite->Getelements().get_element(i);
        if (!child) {
            ++i;
            continue;
        }
        if (dynamic_cast<t_Ancrage*>(child)) {
            const std::string name = child->Getidentificateur();
            const std::string lower = ascii_lower(name);
            const char* sparName = lower.rfind("mast_", 0) == 0   ? "Mast"
                                   : lower.rfind("boom_", 0) == 0 ? "Boom"
                                                                  : nullptr;
            auto* spar = sparName ? dynamic_cast<t_Mat*>(p_rig.trouve_element(sparName, false)) : nullptr;
            if (spar) {
                // Both prefixes are five characters long, so "Mast_Tack" gives p_ident + "_Tack".
                // The prefix was tested on the lower-cased copy, but the suffix keeps its own
                // letter case.
                const std::string point = p_ident + "_" + name.substr(5);
                t_mat44 anchorFrame{};
                t_mat44 sparFrame{};
                // Both frames are expressed in the rig, so the inverse of the spar's frame brings
                // the anchor's origin into spar coordinates. Without rotation, an anchor at (5, 0,
                // 3) and a spar at (4, 0, 1) give (1, 0, 2).
                p_rig.trouve_chgt_repere_elem(child, mat44_identity(), anchorFrame);
                p_rig.trouve_chgt_repere_elem(spar, mat44_identity(), sparFrame);
                const t_vect3 inSpar =
                    mat44_transform_point(mat44_inverse(sparFrame), mat44_get_translation(anchorFrame));
                t_pMat& p = spar->GetpMat();
                // One entry goes into each of the four parallel lists, the same four that
                // RemoveSheetPointsFromSpars trims, so that the point can later be removed by its
                // name.
                p.listePoints.ajouter(spar->GetInverseImagePoint(inSpar));
                p.listeNoms.Add(point);
                p.listeCouleurs.ajouter({0, 0, 0, 0});
                p.listeCouleursDefault.ajouter(true);
                spar->invalider3D();
                // References move to the spar's new point before the anchor goes, so nothing is
                // left pointing at a removed element. From here on child must not be used; name is
                // a copy for that reason.
                p_rig.RemplacerRefElementDependant(name, "", spar->Getidentificateur(), point);
                composite->retirer_element(child);
                continue;
            }
        } else if (child != p_skip) {
            MoveSheetAnchorsToSpars(*child, p_skip, p_rig, p_ident);
        }
        ++i;
    }
}

// Writes the sheet as scene text, reads it back as elements, adds them to the rig and then looks
// for a positioning named p_ident. Without one, or without a valid sail index, the element still
// stays in the rig and is returned, but no sail is fitted. The rig owns the returned element.
t_element3D* t_CotesVoilesAjusteur::PlaceSheetGeometryInRig(t_bateau& p_boat, t_PriseCotesOD& p_sheet,
                                                            const std::string& p_ident, bool p_drawn,
                                                            bool p_positioningFlag, bool p_forceReloadLayouts,
                                                            int32_t p_sailIndex) {
    t_liste_voiles& sails = p_boat.Getliste_voiles();
    const bool sailGiven = p_sailIndex >= 0 && p_sailIndex < sails.GetCount();
    // The native chords hold radians while the sheet takes degrees: 0.1 becomes about 5.73. The
    // angles are set before SaveToDES so that the sheet has them when it writes its lines.
    if (sailGiven)
        if (const t_tri_Cordes* native = sails.get_triCordes(p_sailIndex))
            p_sheet.SetAnglesTetiere(adjuster_degrees(native->GetByIndex(kAdjusterHeadAngleIndex)),
                                     adjuster_degrees(native->GetByIndex(kAdjusterHeadTwistIndex)));

    t_elt3d_complexe& rig = p_boat.Getrig();
    TStringList lines;
    p_sheet.SaveToDES(p_ident, lines);
    // A temporary frame receives the elements read. It is its own scene while names are checked
    // against the rig's, and is handed to the rig's scene afterwards.
    auto frame = std::make_unique<t_repere_cplx>();
    frame->Setidentificateur("Scene_" + p_ident);
    ReadDesScene("", &lines, *frame, nullptr, nullptr, nullptr, "");
    frame->reassigne_scene(frame.get());
    frame->CheckNomsEnDouble(frame.get(), &rig);
    frame->reassigne_scene(&rig);
    std::unique_ptr<t_element3D> placed;
    // A single top element is taken out and placed directly; with none or several, the frame
    // itself goes into the rig as their container.
    if (frame->Getelements().GetCount() == 1)
        placed = frame->retirer_element_at_indice(0);
    if (!placed)
        placed = std::move(frame);
    // Taken before the move: ownership passes to the rig, but the object stays at the same
    // address, so the reference remains usable.
    t_element3D& element = *placed;
    rig.ajouter_element(std::move(placed));
    element.reassigne_scene(&rig);
    MoveSheetAnchorsToSpars(element, &element, rig, p_ident);

    rig.invalider3D();
    // The boat's positionings are looked up again from the rig, and only then can p_ident be found
    // by index. A k of -1 is stored too and leaves the sail without a positioning.
    p_boat.RetrouverTrianguFromRig();
    const int32_t k = p_boat.Getliste_triangu().IndexNomTriangu(p_ident);
    if (sailGiven)
        sails.set_indiceTriBateau(p_sailIndex, k);
    if (k < 0 || !sailGiven)
        return &element;

    p_boat.AjusterVoileSurTriangu(p_sailIndex, p_forceReloadLayouts, false, true, p_positioningFlag);
    if (t_triangulation* tri = p_boat.Getliste_triangu().get_element(k)) {
        // An undrawn positioning is still flagged visible and to be drawn; it is hidden only by an
        // alpha of 0.
        const uint8_t alpha = p_drawn ? 255 : 0;
        if (t_pElt* params = tri->GetpTri()) {
            params->visible = true;
            params->alpha = alpha;
        }
        tri->SetaDessiner(true);
        tri->UpdateCouleur(tri->Getcouleur(), alpha, tri->GetcouleurSpec(), false);
        tri->UpdateMatiere(false);
    }
    return &element;
}

// Each call changes the boat, not just the returned number: the sheet keeps p_x, and the rig and
// the sail are left as fitted for it. A result of 0 also stands for missing state, a missing sail
// or, for types 1 to 3, a missing adjuster or gauge.
float t_CotesVoilesAjusteur::EvaluateTargetVariable(float p_x) {
    if (!f_DichoBateau || !f_DichoPriseCotes)
        return 0;
    t_bateau& boat = *f_DichoBateau;
    t_elt3d_complexe& rig = boat.Getrig();
    if (f_DichoElt3dGeometry) {
        // The previous trial's element and spar points go first, because every trial places its
        // geometry under the same identifier and would otherwise pile up duplicates.
        boat.RemoveElementFromRigAndReturnParent(f_DichoElt3dGeometry);
        f_DichoElt3dGeometry = nullptr;
    }
    RemoveSheetPointsFromSpars(f_DichoIdentGeo, rig);

    f_DichoPriseCotes->SetTargetVarToModify(p_x);
    f_DichoElt3dGeometry = PlaceSheetGeometryInRig(boat, *f_DichoPriseCotes, f_DichoIdentGeo, true, false,
                                                   false, f_DichoIndexVoile);

    t_VoileSk* sail = boat.Getliste_voiles().get_voileSk(f_DichoIndexVoile);
    if (!sail)
        return 0;
    const int32_t type = f_DichoPriseCotes->GetTargetType();
    if (type < 1 || type > 3) {
        // The sail's area, without the batten pockets' negative area.
        float area = sail->GetsurfaceMoule() ? sail->GetsurfaceMoule()->superficie(false) : 0.0f;
        if (sail->GetPlanDeLattes() && sail->GetPlanDeLattes()->Getarbre_zones())
            area -= sail->GetPlanDeLattes()->Getarbre_zones()->SurfaceNegatifLattes();
        return area;
    }
    SailGeometryAdjuster* adjuster = f_DichoFormTrianguCorrectionFromMRU;
    if (!adjuster || !adjuster->GetGaugeParameters())
        return 0;
    // Types start at 1 and the table at 0: type 2 reads entry 1, rule "LP" with foot mode 2. The
    // range test above keeps the index inside the table.
    const AdjusterTargetRule& rule = kAdjusterTargetRules[type - 1];
    adjuster->SetBoatAndSail(&boat, sail);
    adjuster->SetupSailEdgeGaugeActions(sail, adjuster->GetGaugeParameters(), false, false, rule.footMode, 0,
                                        0, false);
    // Fitted a second time, since the fit made while placing the sheet ran before this rule's
    // gauge actions were set up. The gauge is built and updated only after this.
    boat.AjusterVoileSurTriangu(f_DichoIndexVoile, false, false, true, false);
    t_gaugeParameters gauge(sail, adjuster->GetGaugeParameters()->GetActionsListeCopyForAMRU(rule.rule));
    gauge.updateWithVoileSk(sail);
    float value = 0;
    std::string unit;
    t_TypeMesure kind = TM_LONGUEUR;
    gauge.RetourneValeurGauge(rule.rule, value, unit, kind);
    return value;
}

void t_CotesVoilesAjusteur::AjusteCotesVoiles(t_bateau& p_boat, t_elt_listeVoiles& p_sailEntry,
                                              bool p_reloadLayouts, SailGeometryAdjuster* p_adjuster,
                                              t_PriseCotesOD& p_sheet) {
    // Step 1.
    ScopedBusy busy;
    const int32_t index = adjuster_sail_index(p_boat, p_sailEntry);
    t_VoileSk* sail = p_sailEntry.VoileSk.get();
    if (index < 0 || !sail || !sail->Getskeleton())
        return;
    t_liste_voiles& sails = p_boat.Getliste_voiles();
    t_elt3d_complexe& rig = p_boat.Getrig();
    TMemoryStream layouts;
    // The layouts are saved before anything alters the outline. If writing them fails, layoutsKept
    // is false and step 7 leaves the layouts alone.
    const bool layoutsKept = p_reloadLayouts && ecrire_design_voile(*sail, layouts, "");

    // Step 2: the luff follows the mast's bend.
    if (const auto* mainsail = dynamic_cast<const t_GvLmvOD*>(&p_sheet))
        if (mainsail->f_MastBendPos > 0.1f)
            adjuster_set_rond_point(sail->Getskeleton()->Getcontour().Getguindant(),
                                    {mainsail->f_MastBendPos, mainsail->f_MastBend});

    // Step 3: the previous positioning goes unless another sail sits on it too.
    const int32_t previous = sails.get_indiceTriBateau(index);
    if (previous >= 0) {
        // The sail lets go of the positioning first; the loop then looks for other sails on the
        // same index, whose presence keeps the geometry in the rig.
        sails.set_indiceTriBateau(index, -1);
        bool shared = false;
        for (int32_t i = 0; i < sails.GetCount(); ++i)
            shared = shared || (i != index && sails.get_indiceTriBateau(i) == previous);
        t_triangulation* tri = previous < p_boat.Getliste_triangu().GetCount()
                                   ? p_boat.Getliste_triangu().get_element(previous)
                                   : nullptr;
        if (!shared && tri) {
            // Copied before the removal below, as the name is still needed afterwards to find the
            // spar points.
            const std::string oldIdent = tri->Getidentificateur();
            // The element that contained the positioning goes as well, unless it is the rig
            // itself, so that a container from an earlier placement is not left behind.
            t_elt3d_complexe* holder = p_boat.RemoveElementFromRigAndReturnParent(tri);
            if (holder && holder != &rig)
                p_boat.RemoveElementFromRigAndReturnParent(holder);
            // Without a name nothing is removed: every spar point whose name begins with "_" is
            // no sheet's.
            if (!oldIdent.empty())
                RemoveSheetPointsFromSpars(oldIdent, rig);
        }
    }

    // Step 4.
    const std::string ident = NewGeometryIdentifier(p_sheet.typeVoile(), rig);
    const t_sailEdgesMeasurements edges = p_sheet.getSailEdgesMeasurements();

    if (p_sheet.getIsBoatMeasurement()) {
        // Step 5.
        p_sheet.f_UseTriangleVoileForCalculation = false;
        p_sailEntry.AttachmentsMode = 0;
        if (!p_sheet.get_adjustForTargetParameter()) {
            PlaceSheetGeometryInRig(p_boat, p_sheet, ident, true, false, false, index);
        } else {
            // The search callback takes only a number, so all else it needs is put in these
            // members. The pointers are borrowed and stay set after the search;
            // EvaluateTargetVariable may be called only while the sheet, boat and adjuster still
            // exist.
            f_DichoIdentGeo = ident;
            f_DichoElt3dGeometry = nullptr;
            f_DichoPriseCotes = &p_sheet;
            f_DichoBateau = &p_boat;
            f_DichoIndexVoile = index;
            f_DichoFormTrianguCorrectionFromMRU = p_adjuster;
            const float tolerance = p_sheet.GetTargetSeuil();
            const float x0 = p_sheet.GetTargetVarToModify();
            // A start value of 8 gives a step of 2; a start value of 0 or below falls under the
            // minimum and gives 0.5.
            float step = x0 / 4;
            if (step < kAdjusterMinimumStep)
                step = kAdjusterDefaultStep;
            int32_t failed = 0;
            int32_t iterations = 0;
            find_parameter_for_value(
                false, true, kAdjusterSearchIterations,
                [this](float p_x) { return EvaluateTargetVariable(p_x); }, p_sheet.GetTargetParameterValue(),
                tolerance, x0, step, failed, iterations, {}, {}, true);
            if (failed != 0) {
                // A failed search leaves the boat at whichever trial ran last, so the start value
                // is evaluated once more to put the sheet, rig and sail back on x0 before the
                // message.
                EvaluateTargetVariable(x0);
                ShowMessage(SailMeasurementErrorMessage(p_sheet.f_identificateur));
            }
        }
        p_boat.SetCurrentTrianguAsDefaultTriangu(index);
        adjuster_leech_roach_on_rond(*sail, edges);
    } else {
        // Step 6.
        sails.set_indiceTriBateau(index, -1);
        // Works on a copy so that the sail's native head angle and twist, when it has native
        // chords, can replace the sheet's. They are passed on in radians, unlike in
        // PlaceSheetGeometryInRig. Gaff sheets keep their own values.
        t_sailEdgesMeasurements e = edges;
        if (!dynamic_cast<const t_GaffGenOD*>(&p_sheet) && p_sailEntry.TriNative) {
            e.headAngle = p_sailEntry.TriNative->GetByIndex(kAdjusterHeadAngleIndex);
            e.headTwist = p_sailEntry.TriNative->GetByIndex(kAdjusterHeadTwistIndex);
        }
        // The roach is set twice: here against the sheet's leech length, so the fit starts from a
        // close shape, and after the fit against the real chord. A camber of 0.3 is 0.03 of a 10
        // leech, but 0.0294 if the chord ends at 10.2.
        adjuster_leech_roach(*sail, e, e.leechLength);
        // Here 0 means failure, the reverse of the search's failed flag. Without an adjuster it
        // stays 0, so the message is shown, yet the positioning is still rebuilt from the sail as
        // it stands.
        int32_t result = 0;
        if (p_adjuster) {
            p_adjuster->SetBoatAndSail(&p_boat, sail);
            t_gaugeParameters* gauge = p_adjuster->GetGaugeParameters();
            if (e.mode != 0)
                result = p_adjuster->GaffSailGeometryAdjustement(
                    sail, gauge, e.luffGeo, e.footMode == 1, e.headGeo, e.leechMode == 1, e.luffLength,
                    e.footLength, e.clewThroatLength, e.headLength, e.leechLength, e.headTwist, true);
            else
                result = p_adjuster->SimpleGeometryAdjustement(
                    sail, gauge, e.luffGeo, e.headGeo, e.footMode, e.leechMode, e.luffLength, e.leechLength,
                    e.footLength, e.headLength, e.headAngle, e.headTwist, e.WidthAdjustementMode,
                    e.WidthTarget, e.Mesures_iLt, true);
        }
        if (result == 0)
            ShowMessage(SailMeasurementErrorMessage(p_sheet.f_identificateur));
        adjuster_leech_roach_on_rond(*sail, e);
        // Order matters: the native support is brought up to the new outline and the sheet is
        // given the sail's triangle before it writes its rig lines, which then derive from the
        // fitted sail.
        p_boat.UpdateNativeSupportOfSail(index);
        p_sheet.f_UseTriangleVoileForCalculation = true;
        p_sheet.f_TriangleVoile = sail->Getskeleton()->Gettriangle();
        PlaceSheetGeometryInRig(p_boat, p_sheet, ident, false, true, false, index);
        // The index is negative when the rig held no positioning under the new name; the
        // attachment settings then keep their values. Otherwise the sail is fitted again, now
        // under those settings.
        if (sails.get_indiceTriBateau(index) >= 0) {
            p_sailEntry.AttachmentsMode = 1;
            p_sailEntry.AttachmentsFixedPoint = 0;
            p_boat.AjusterVoileSurTriangu(index, false, false, true, false);
        }
    }

    // Step 7.
    if (layoutsKept) {
        // Writing left the position at the end of the stream, so it is rewound. Reloading comes
        // last, once the shape is final, which is why the fits above do not force a reload.
        layouts.SetPosition(0);
        recharger_plans_voile(*sail, layouts);
    }
}

} // namespace tv
