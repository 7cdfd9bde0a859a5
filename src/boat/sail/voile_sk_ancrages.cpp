// The sail's induced anchors: named points of its corners, battens, slides, shape stripes, reefs,
// telltales and flat clew, in the boat's frame, on which rig elements can hang.
#include "boat/sail/voile_sk.h"

#include "curves/polygone_3d.h"
#include "foundation/mat44.h"
#include "scene/elt3d_complexe.h"
#include "seams/couture.h"
#include "seams/seam_dispositions.h"
#include "seams/seam_records.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <string>
#include <vector>

namespace tv {

namespace {

// The seams of those kinds in the plan's tree, in the order the tree lists them.
std::vector<t_couture*> coutures_de(const t_plan_de_coupe* p_plan, t_setTypeCouture p_types) {
    std::vector<t_couture*> coutures;
    if (p_plan != nullptr)
        p_plan->Getarbre_zones()->RemplirListePolysCoutures(p_types, coutures);
    return coutures;
}

} // namespace

// Rebuilds three parallel lists (positions, rotations, names) from scratch. Index i in each must
// describe the same anchor, so every addition has to feed all three. The order is corners, then
// battens and slides, then stripes, reefs and telltales, then the flat clew. An absent plan adds
// nothing and shifts later indices, so an anchor's index is not fixed from one sail to another.
void t_VoileSk::CalculerAncragesInduits() {
    f_ancragesInduits.vider();
    f_rotAncragesInduits.vider();
    f_NomAncragesInduits.Clear();
    // Points are taken in the design frame and placed as the representation is.
    const t_mat44 position = GetMaillage_3D().Getposition();
    std::vector<std::string> noms;
    // Adds a position and an identity rotation but no name. Code that calls this directly must add
    // exactly one name per point itself, as the reef eyelets do.
    auto point = [&](t_vect3 p_point) {
        f_ancragesInduits.ajouter(mat44_transform_point(position, p_point));
        f_rotAncragesInduits.ajouter(mat44_identity());
    };
    auto ancrage = [&](const std::string& p_nom, t_vect3 p_point) {
        f_NomAncragesInduits.Add(p_nom);
        point(p_point);
    };

    t_vect3 amure{0, 0, 0};
    t_vect3 ecoute{0, 0, 0};
    t_vect3 drisse{0, 0, 0};
    t_vect3 corne{0, 0, 0};
    GetCornerPointsFctRis(amure, ecoute, drisse, corne);
    ancrage("Clew", ecoute);
    ancrage("Tack", amure);
    ancrage("HeadFwd", drisse);
    ancrage("HeadAft", corne);

    // Both plans are optional. Without this one the sail simply has no batten or slide anchors.
    if (f_PlanDeLattes) {
        int32_t n = 1;
        for (t_couture* latte : coutures_de(f_PlanDeLattes.get(), kTypesLatte)) {
            t_polygone_3d poly;
            t_polygone_3d normales;
            latte->FillPolyLatteOrElemLongueurReelle(poly, &normales, 0, 0);
            const std::string racine = "Batten_" + std::to_string(n);
            // A batten with an empty polyline still gets its anchors, at the design origin before
            // placement, so names and numbering do not depend on the geometry being available.
            const t_vect3 debut = poly.GetCount() > 0 ? poly.get_element(0) : t_vect3{0, 0, 0};
            const t_vect3 fin =
                poly.GetCount() > 0 ? poly.get_element(poly.GetCount() - 1) : t_vect3{0, 0, 0};
            ancrage(racine + "_Start", debut);
            ancrage(racine + "_End", fin);
            if (const t_listeBattenInternalPoint* internes = latte->GetListeBattenInternalPoints())
                for (int32_t i = 0; i < internes->GetCount(); ++i) {
                    const t_BattenInternalPoint& interne = *internes->get_element(i);
                    t_vect3 position3d{0, 0, 0};
                    bool surLatte = false;
                    // The position is computed only from a non-empty polyline; otherwise
                    // position3d keeps its zero value and the named anchor is still added. The
                    // surLatte result is not used here.
                    if (poly.GetCount() > 0)
                        BattenInternalPointPosition(poly, normales, interne, position3d, surLatte);
                    ancrage(racine + "_" + interne.f_PointName, position3d);
                }
            ++n;
        }
        // Numbering restarts at 1 for each kind of seam, the kind's prefix keeping the names
        // apart.
        n = 1;
        for (t_couture* slide : coutures_de(f_PlanDeLattes.get(), t_setTypeCouture{t_TypeCouture::H_Slide})) {
            const std::unique_ptr<t_polygone_3d> poly = slide->get_polygone_3d_latte();
            // A slide gives a single anchor, the first point of its polyline, with the origin as
            // fallback when the polyline is null or empty.
            ancrage("Slide_" + std::to_string(n++),
                    poly && poly->GetCount() > 0 ? poly->get_element(0) : t_vect3{0, 0, 0});
        }
    }

    if (f_PlanHabillage) {
        int32_t n = 1;
        for (t_couture* bande :
             coutures_de(f_PlanHabillage.get(), t_setTypeCouture{t_TypeCouture::H_BandeVisu})) {
            const std::unique_ptr<t_polygone_3d> poly = bande->get_polygone_3d_latte();
            const bool vide = !poly || poly->GetCount() == 0;
            const std::string racine = "ShapeStripe_" + std::to_string(n++);
            ancrage(racine + "_Start", vide ? t_vect3{0, 0, 0} : poly->get_element(0));
            ancrage(racine + "_End", vide ? t_vect3{0, 0, 0} : poly->get_element(poly->GetCount() - 1));
        }
        n = 1;
        for (t_couture* ris : coutures_de(f_PlanHabillage.get(), t_setTypeCouture{t_TypeCouture::H_Ris})) {
            const std::string racine = "Reef_" + std::to_string(n++);
            ancrage(racine + "_Start", ris->GetPDebut());
            ancrage(racine + "_End", ris->GetPFin());
            t_liste_vect3 oeillets;
            ris->FillReefEyeletsList(oeillets);
            const int32_t nombre = oeillets.GetCount();
            // Names are added first and points afterwards, so the number of names must equal
            // nombre. One eyelet gives only Start, two give Start and End, and four give Start,
            // End, Inter_1 and Inter_2. None gives no name and no point.
            if (nombre >= 1)
                f_NomAncragesInduits.Add(racine + "_Eyelet_Start");
            if (nombre >= 2)
                f_NomAncragesInduits.Add(racine + "_Eyelet_End");
            for (int32_t k = 1; k <= nombre - 2; ++k)
                f_NomAncragesInduits.Add(racine + "_Eyelet_Inter_" + std::to_string(k));
            for (int32_t k = 0; k < nombre; ++k)
                point(oeillets.get_element(k));
        }
        n = 1;
        for (t_couture* penon :
             coutures_de(f_PlanHabillage.get(), t_setTypeCouture{t_TypeCouture::H_Penon})) {
            t_polygone_3d positions;
            penon->FillPolyPosPenons(positions, false, nullptr);
            const std::string racine = "Telltale_" + std::to_string(n++);
            // Names count from 1 while positions are indexed from 0. If the seam announces three
            // telltales but only two positions were filled, Telltale_1_3 falls back to the seam's
            // start point.
            for (int32_t i = 1; i <= penon->GetNbPenons(); ++i)
                ancrage(racine + "_" + std::to_string(i),
                        i - 1 < positions.GetCount() ? positions.get_element(i - 1) : penon->GetPDebut());
        }
    }

    // Added last, whatever the plans contain. The argument order here is tack, halyard, clew,
    // unlike the corner call above; all three are t_vect3, so the compiler would not catch a swap.
    ancrage("Clew2D", CalculerClew2D(amure, drisse, ecoute));
    // Set only once the three lists are complete, so the getters below can return them without
    // computing again.
    f_ancragesInduitsOk = true;
}

// Computes on first need, then returns a reference to the member list itself. A later
// recomputation empties and refills that list, so callers should not keep references to its
// elements across one.
const t_liste_vect3& t_VoileSk::GetAncragesInduits() {
    if (!f_ancragesInduitsOk)
        CalculerAncragesInduits();
    return f_ancragesInduits;
}

const t_liste_mat44& t_VoileSk::GetRotAncragesInduits() {
    if (!f_ancragesInduitsOk)
        CalculerAncragesInduits();
    return f_rotAncragesInduits;
}

const TStringList& t_VoileSk::GetNomAncragesInduits() {
    if (!f_ancragesInduitsOk)
        CalculerAncragesInduits();
    return f_NomAncragesInduits;
}

} // namespace tv

namespace tv {

void t_VoileSk::CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005& p_bloc,
                                             bool p_onlyVisibleElems, bool p_doubleFacettes) {
    // The anchors' computation refills the representation, whose placement the frame may be.
    const t_mat44 repere = p_repere;
    // Called for its side effect: the returned list is ignored, but the anchors are up to date
    // before the base class writes the element. The copy above must stay ahead of this call.
    GetAncragesInduits();
    t_ElementRig::CompleterListeElementDXF2005(repere, p_bloc, p_onlyVisibleElems, p_doubleFacettes);
}

} // namespace tv
