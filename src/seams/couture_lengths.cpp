// Lengths of the elements laid along a seam (battens, slides, shape stripes, cosmetic seams): the
// nominal length from the length parameter and the batten catalogue, the polyline of the element
// at its real length, and its measured length.
#include "seams/couture.h"

#include "curves/crossings2d.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/text_utils.h"
#include "seams/seam_zone.h"
#include "surface/contour.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"

#include <cmath>
#include <string>
#include <vector>

namespace tv {

namespace {

// Kinds of the length parameter.
constexpr int8_t kParamLongueur = 0;
// The kinds set what the length parameter multiplies. A value with no constant here, 2 for
// example, is taken as a multiple of the seam's own developed length.
constexpr int8_t kParamFoisBordure = 1;
constexpr int8_t kParamFoisGuindant = 3;
constexpr int8_t kParamFoisGeodesiqueEcouteGuindant = 4;

// A catalogue length must lie nearer than this to the nominal length to replace it.
constexpr float kEcartMaxCatalogue = 1e8f;

// Either the flag or one offset component beyond the tolerance, in either direction, is enough.
// The measured length and the built polyline both test this, so they agree on when the outline
// matters.
bool ModifieContour(bool p_latteSansModifContour, t_vect2 p_offset) {
    return p_latteSansModifContour || std::fabs(p_offset[0]) > kOffsetModifContourNul ||
           std::fabs(p_offset[1]) > kOffsetModifContourNul;
}

// Both sides of a supplier comparison go through this key, so case and surrounding blanks do not
// prevent a match.
std::string CleFournisseur(const std::string& p_nom) {
    return ascii_lower(trim_text(p_nom));
}

// The point at distance p_d from A towards B.
t_vect3 VersPoint(t_vect3 A, t_vect3 B, float p_d) {
    // vect3_sub(A, B) runs from A to B, so a positive p_d moves towards B. The distance is not
    // clamped: a p_d longer than AB lands beyond B.
    t_vect3 u = vect3_sub(A, B);
    vect3_normalize(u);
    return vect3_add_scaled(A, u, p_d);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Nominal length
// ---------------------------------------------------------------------------------------------

void t_couture::MAJLongueurLatte() {
    const int32_t typePlan = f_parent != nullptr ? f_parent->GetType_Plan() : -1;
    const bool bande = f_TypeCouture == t_TypeCouture::H_BandeVisu;
    // Visual stripes are also handled in a patches plan. In the other plans the stored length
    // stays as it was. This return also covers a null f_parent, through the type -1, and the lines
    // below use f_parent unchecked.
    if (typePlan != kTypePlanLattes && typePlan != kTypePlanHabillage &&
        !(bande && typePlan == kTypePlanPatches))
        return;
    ISailContext* voile = f_parent->GetVoile();
    const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr;
    const float p = f_ParamLongueurLatte;
    // Without a skeleton this gives 0, so the nominal length becomes 0 and not the -1 that stands
    // for the whole seam.
    auto longueurBordure = [&] {
        return skeleton != nullptr ? skeleton->Getcontour().GetPolygone_bordure().longueur_dev() : 0.0f;
    };

    if (kTypesLatte.Contains(f_TypeCouture) || bande) {
        // A negative length means the element runs the whole seam. The measured length depends on
        // this value, so its cached result is dropped with it.
        f_LongueurLatte = -1.0f;
        f_LongueurLatteOrElemMesuree_ok = false;
        // A negative parameter, a full batten and a stripe with parameter 0 keep the -1. A
        // parameter of 0 on another batten type is a real length of 0.
        if (p >= 0.0f && f_TypeCouture != t_TypeCouture::H_FullBatten && (p > 0.0f || !bande)) {
            switch (f_TypeParamLongueurLatte) {
            case kParamLongueur:
                f_LongueurLatte = p;
                break;
            case kParamFoisBordure:
                f_LongueurLatte = p * longueurBordure();
                break;
            case kParamFoisGuindant:
                f_LongueurLatte =
                    p * (skeleton != nullptr ? skeleton->Getcontour().GetPolygone_guindant().longueur_dev()
                                             : 0.0f);
                break;
            case kParamFoisGeodesiqueEcouteGuindant: {
                float geodesique = 0.0f;
                // The distance goes from the first point of the chute polygon to the guindant
                // polygon. It stays 0 when there is no skeleton, no chute point or no geodesic. A
                // non-null skeleton implies a non-null voile, since it was obtained from it.
                if (skeleton != nullptr) {
                    const t_Contour& c = skeleton->Getcontour();
                    int32_t indice = 0;
                    if (c.GetPolygone_chute().GetCount() > 0) {
                        const std::unique_ptr<t_polygone_3d> g = voile->calculShortestGeodesicDistance(
                            c.GetPolygone_chute().premier(), &c.GetPolygone_guindant(), false, indice);
                        if (g)
                            geodesique = g->longueur_dev();
                    }
                }
                f_LongueurLatte = p * geodesique;
                break;
            }
            default:
                f_LongueurLatte = p * Getpolygone3d().longueur_dev();
                break;
            }
        }
        // A length that runs the whole seam is not snapped to the catalogue: that would give a
        // full batten the shortest batten on sale.
        std::vector<float> longueurs;
        std::vector<std::string> fournisseurs;
        // Lengths and suppliers are matched by index, so lists of different sizes are ignored and
        // the computed length stands.
        if (f_LatteCalibree && !bande && f_LongueurLatte >= 0.0f && voile != nullptr &&
            voile->GetLongueursLattesCalibrees(longueurs, fournisseurs) && !longueurs.empty() &&
            longueurs.size() == fournisseurs.size()) {
            const std::string cle = CleFournisseur(f_LatteCalibreeFournisseur);
            // Starting from the nominal length keeps it unchanged when no entry belongs to the
            // supplier.
            float meilleur = f_LongueurLatte;
            float ecart = kEcartMaxCatalogue;
            for (size_t i = 0; i < longueurs.size(); ++i) {
                if (CleFournisseur(fournisseurs[i]) != cle)
                    continue;
                const float d = std::fabs(longueurs[i] - f_LongueurLatte);
                // The nearest length wins, whether shorter or longer. The strict test keeps the
                // first entry on a tie: for a nominal 2.5 with 2 and 3 on offer, the one listed
                // first is taken.
                if (d < ecart) {
                    ecart = d;
                    meilleur = longueurs[i];
                }
            }
            f_LongueurLatte = meilleur;
        }
    } else if (f_TypeCouture == t_TypeCouture::H_Slide) {
        // A slide is never snapped to the catalogue, and a negative parameter stays negative here;
        // the polyline builder takes its absolute value.
        f_LongueurLatte = f_TypeParamLongueurLatte == kParamLongueur ? p
                          : f_TypeParamLongueurLatte == kParamFoisBordure
                              ? p * longueurBordure()
                              : p * Getpolygone3d().longueur_dev();
    }
}

// ---------------------------------------------------------------------------------------------
// Measured length
// ---------------------------------------------------------------------------------------------

float t_couture::GetLongueurLatteOrElemMesuree() {
    // The polyline is requested even when the cached length is then returned.
    const float D = Getpolygone3d().longueur_dev();
    if (f_LongueurLatteOrElemMesuree_ok)
        return f_LongueurLatteOrElemMesuree;
    const float L = f_LongueurLatte;
    if (f_TypeCouture == t_TypeCouture::H_BandeVisu) {
        // With D = 5, a nominal length of 3 gives 3, while 7 or -1 gives 5.
        f_LongueurLatteOrElemMesuree = L >= 0.0f && L < D ? L : D;
    } else if (!ModifieContour(f_LatteSansModifContour, f_OffsetCoinModifContour)) {
        f_LongueurLatteOrElemMesuree =
            L >= 0.0f && f_TypeCouture != t_TypeCouture::H_FullBatten && L < D ? L : D;
    } else {
        // Cuts at the outline can change the length, so the element is built and measured instead
        // of being derived from L and D.
        t_polygone_3d reelle;
        FillPolyLatteOrElemLongueurReelle(reelle, nullptr, 0.0f, 0.0f);
        f_LongueurLatteOrElemMesuree = reelle.longueur_dev();
    }
    f_LongueurLatteOrElemMesuree_ok = true;
    return f_LongueurLatteOrElemMesuree;
}

// ---------------------------------------------------------------------------------------------
// The element at its real length
// ---------------------------------------------------------------------------------------------

void t_couture::FillPolyLatteOrElemLongueurReelle(t_polygone_3d& p_poly, t_polygone_3d* p_normales,
                                                  float p_offsetDebut, float p_offsetFin) {
    // Working on a copy keeps the points and their count fixed while other methods of the seam are
    // called below.
    const t_polygone_3d source(Getpolygone3d());
    const int32_t n = source.GetCount();
    if (n < 2)
        return;
    // Points are appended without clearing p_poly. Each one gets exactly one normal, so the two
    // lists grow together; the normal is that of a seam vertex and is not interpolated at a cut.
    auto emettre = [&](t_vect3 p_point, int32_t p_sommet) {
        p_poly.ajouter(p_point);
        if (p_normales != nullptr)
            p_normales->ajouter(GetNormalePt(p_sommet));
    };
    auto P = [&](int32_t i) { return source.Items(i); };
    const float D = source.longueur_dev();
    const float L = f_LongueurLatte;

    const bool cosmetique = f_TypeCouture == t_TypeCouture::H_KosmetikSeam;
    if (f_TypeCouture == t_TypeCouture::H_Null || cosmetique || f_TypeCouture == t_TypeCouture::H_BandeVisu) {
        // A stretch between two developed distances.
        float s0 = 0.0f;
        float s1 = 0.0f;
        if (f_TypeCouture == t_TypeCouture::H_Null) {
            // Only this type uses the two offsets. With D = 10 and offsets 1 and 2, the stretch
            // runs from 1 to 8.
            s0 = p_offsetDebut;
            s1 = D - p_offsetFin;
        } else {
            s0 = f_DistPremierPenonIsRatio ? f_DistPremierPenon * D : f_DistPremierPenon;
            float l = 0.0f;
            if (cosmetique) {
                l = f_espacementPenonsIsRatio ? f_espacementPenons * D : f_espacementPenons;
                // A cosmetic length of about zero stands for the full developed length. Added to a
                // positive start it passes the seam's end, and the loop then stops at the last
                // vertex.
                if (std::fabs(l) < kLongueurCosmetiqueNulle)
                    l = D;
            } else {
                l = L < 0.0f ? D : L;
            }
            s1 = s0 + l;
        }
        float s = 0.0f;
        bool commence = false;
        // s is the developed distance at vertex i. With three segments of 3, s0 = 1 and s1 = 7,
        // this emits the point at 1, the vertices at 3 and 6, then the point at 7.
        for (int32_t i = 0; i + 1 < n; ++i) {
            const float e = vect3_distance(P(i), P(i + 1));
            // The strict test makes a start lying exactly on a vertex begin with the next segment,
            // at distance 0. A start at or beyond the seam's end emits nothing.
            if (s0 < s + e) {
                if (!commence) {
                    emettre(VersPoint(P(i), P(i + 1), s0 - s), i);
                    commence = true;
                }
                if (s1 > s + e) {
                    emettre(P(i + 1), i + 1);
                } else {
                    // The end takes the normal of the vertex after it, whereas the start took that
                    // of the vertex before it.
                    emettre(VersPoint(P(i), P(i + 1), s1 - s), i + 1);
                    return;
                }
            }
            s += e;
        }
        return;
    }

    // Battens, slides and the other elements: cut at the sail outline when the batten changes
    // it, and limited to its length.
    int32_t c = 0;
    // c and fs give the start as a segment and a fraction along it, d and fe the end. These
    // defaults cover the whole line, from vertex 0 to vertex n - 1.
    float fs = 0.0f;
    int32_t d = n - 2;
    float fe = 1.0f;
    if (ModifieContour(f_LatteSansModifContour, f_OffsetCoinModifContour)) {
        ISailContext* voile = f_parent != nullptr ? f_parent->GetVoile() : nullptr;
        const std::unique_ptr<t_polygone_2d> contour =
            voile != nullptr ? voile->GetPolygoneProjeteContourPlanPrincipal() : nullptr;
        const t_polygone_2d& Q = Getpolygone2d_projection();
        // Segment indices found on the projection are applied to the 3D vertices, which needs one
        // projected point per vertex. Otherwise the defaults remain.
        if (contour && Q.GetCount() == n) {
            t_res_idpoly surContour;
            t_res_idpoly surProjection;
            IntersectPolylinesBoth(*contour, Q, surContour, surProjection);
            const int32_t nombre = surContour.nombre;
            // The fraction of the crossing along its projection segment; p_defaut when the segment
            // is too short to tell.
            auto fraction = [&](int32_t p_segment, t_vect2 p_croisement, float p_defaut) {
                // The fraction is measured in the plane and reused on the 3D segment: a crossing 1
                // along a projected segment of 4 gives 0.25.
                const float longueur = vect2_distance(Q.Items(p_segment), Q.Items(p_segment + 1));
                return longueur > kSegmentCoupeMin
                           ? vect2_distance(Q.Items(p_segment), p_croisement) / longueur
                           : p_defaut;
            };
            // Beyond two crossings, only the first two reported are used.
            if (nombre >= 2) {
                // The crossing on the lower projection segment starts the element; on the same
                // segment the second one does.
                const int32_t debut = surProjection.indice[0] < surProjection.indice[1] ? 0 : 1;
                const int32_t fin = 1 - debut;
                c = surProjection.indice[static_cast<size_t>(debut)];
                fs = fraction(c, surProjection.point[static_cast<size_t>(debut)], 0.0f);
                d = surProjection.indice[static_cast<size_t>(fin)];
                fe = fraction(d, surProjection.point[static_cast<size_t>(fin)], 1.0f);
            } else if (nombre == 1) {
                const int32_t segment = surProjection.indice[0];
                // A lone crossing cuts the end nearer to it by vertex count: with 10 points,
                // segment 5 or above cuts the end and 4 or below the start. The other end keeps
                // its default.
                if (segment >= Q.GetCount() / 2) {
                    d = segment;
                    fe = fraction(d, surProjection.point[0], 1.0f);
                } else {
                    c = segment;
                    fs = fraction(c, surProjection.point[0], 0.0f);
                }
            }
        }
    }

    // A negative length means no limit, except for a slide, where its size counts.
    const float limite = f_TypeCouture == t_TypeCouture::H_Slide ? std::fabs(L) : L;
    const bool limitee = limite >= 0.0f && f_TypeCouture != t_TypeCouture::H_FullBatten &&
                         (limite > 0.0f || f_TypeCouture != t_TypeCouture::H_BandeVisu);
    // The start needs the segment from c to c + 1, so an index outside the line leaves the output
    // untouched.
    if (c < 0 || c > n - 2)
        return;
    t_vect3 R = fs > 0.0f ? vect3_add_scaled(P(c), vect3_sub(P(c), P(c + 1)), fs) : P(c);
    emettre(R, c);
    float s = 0.0f;
    for (int32_t i = c + 1; i < n; ++i) {
        const t_vect3 V = P(i);
        // With a limit, the length counts from the start cut and the end cut plays no part.
        if (limitee) {
            const float e = vect3_distance(R, V);
            // With segments of 3 and 3 and a limit of 4, the vertex at 3 is kept and the last
            // point lies 1 further. A limit beyond the seam stops at its last vertex, without
            // extending it.
            if (s + e <= limite) {
                emettre(V, i);
                s += e;
                R = V;
            } else {
                emettre(VersPoint(R, V, limite - s), i);
                return;
            }
        } else if (i <= d) {
            // With d = 3 and fe = 0.5, vertices up to 3 are kept whole and the line ends midway
            // between 3 and 4.
            emettre(V, i);
        } else {
            // The vertex after the end cut, moved onto it; nothing when the start lies past it.
            if (i == d + 1)
                emettre(fe < 1.0f ? vect3_add_scaled(P(d), vect3_sub(P(d), P(d + 1)), fe) : V, i);
            return;
        }
    }
}

// The polyline is rebuilt on each call and belongs to the caller. It is empty when the seam has
// fewer than two points.
std::unique_ptr<t_polygone_3d> t_couture::get_polygone_3d_latte() {
    auto poly = std::make_unique<t_polygone_3d>();
    FillPolyLatteOrElemLongueurReelle(*poly, nullptr, 0.0f, 0.0f);
    return poly;
}

} // namespace tv
