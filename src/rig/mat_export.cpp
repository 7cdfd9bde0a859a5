// The mast in the structural model: its stations along the straight tube, the frame, outline,
// properties and face points of the bent tube at each of them, the elements built from these,
// and the mass that the model's physical beam gives.
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/mast_export.h"
#include "rig/mast_node_chain.h"
#include "rig/mast_track.h"
#include "rig/mat.h"
#include "rig/structural_attachment.h"
#include "rig/structural_export_routines.h"
#include "rig/structural_model.h"
#include "scene/elt3d_complexe.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tv {

namespace {

// Heights are sought from beyond any tube.
constexpr float kTubeHeightBound = 1e10f;

// The index of the first named point of that name, letter case ignored; -1 when none.
int32_t named_point(const t_pMat& p_params, const std::string& p_nom) {
    // Names and points are parallel lists; the shorter one sets the bound, so a name without a
    // point is not found.
    for (int32_t i = 0; i < p_params.listeNoms.GetCount() && i < p_params.listePoints.GetCount(); ++i)
        if (same_text_ascii(p_params.listeNoms[i], p_nom))
            return i;
    return -1;
}

// A named point that must stay a node: "s1" to "s9" (blanks around and letter case ignored), or a
// name whose first "+" is its last character.
bool forced_point_name(const std::string& p_nom) {
    // Only the "s1" to "s9" test sees the trimmed, lowered name. The "+" test below reads the name
    // as given: "top+" is forced, while "a+b+" is not, its first "+" being inside the name.
    const std::string nom = ascii_lower(std::string(trim_view(p_nom)));
    if (nom.size() == 2 && nom[0] == 's' && nom[1] >= '1' && nom[1] <= '9')
        return true;
    const size_t plus = p_nom.find('+');
    return plus != std::string::npos && plus + 1 == p_nom.size();
}

// The connection point takes the coordinates of the internal point its reference names.
void update_connection(const t_pMat& p_params, const std::string& p_ref, t_vect3& p_connexion) {
    // An empty reference, or one that names no internal point, leaves the connection's own
    // coordinates as they are.
    if (p_ref.empty())
        return;
    const int32_t i = named_point(p_params, p_ref);
    if (i >= 0)
        p_connexion = p_params.listePoints.Items(i);
}

// Merges stations closer than the minimum gap, keeping the forced ones.
void merge_stations(std::vector<t_TubeStation>& p_stations) {
    if (p_stations.size() < 2)
        return;
    // Needs stations sorted by height, since the last minus the first is taken as the length. A
    // length of 20 asks for a gap of 0.2, unless the fixed minimum is larger. The gap is set once
    // and does not change as stations go.
    const float minGap = std::max(kTubeMinStationGap, (p_stations.back().h - p_stations.front().h) / 100.0f);
    const auto retirer = [&](size_t p_i) {
        p_stations.erase(p_stations.begin() + static_cast<std::ptrdiff_t>(p_i));
    };
    size_t i = 0;
    // Each pass either moves on, removes one station or stops, so the loop ends. After a removal
    // the index stays, and the survivor is compared with its new neighbour. Removing the lower
    // station of a pair only widens the gap behind it, so there is no need to step back.
    while (i + 1 < p_stations.size()) {
        const size_t n = p_stations.size();
        // These references point into the vector and are stale once a station is erased, so each
        // branch reads them before its removal.
        const t_TubeStation& a = p_stations[i];
        const t_TubeStation& b = p_stations[i + 1];
        const float d = std::fabs(a.h - b.h);
        if (d >= minGap) {
            ++i;
        } else if (a.forced && b.forced) {
            // Two forced stations may stand closer than the minimum gap; only practically equal
            // heights are merged. The upper one goes, unless it is the last station, in which case
            // the lower one goes and the top stays.
            if (d >= kTubeSameStationHeight)
                ++i;
            else
                retirer(i + 1 == n - 1 ? i : i + 1);
        } else if (a.forced) {
            retirer(i + 1);
        } else if (b.forced) {
            retirer(i);
        } else if (i == 0) {
            // With neither station forced, the first and last of the list are kept at the cost of
            // their neighbour. A list of just two is left alone.
            if (n < 3)
                break;
            retirer(1);
        } else if (i == n - 2) {
            retirer(i);
        } else {
            // Between the ends, the station whose outer neighbour is nearer goes, which leaves the
            // more even spacing. For 0, 3, 3.05 and 10 with a gap of 0.1, d1 is 3 and d2 is 6.95,
            // so 3 is removed and 3.05 stays. The branches above guarantee that both outer
            // neighbours exist.
            const float d1 = std::fabs(p_stations[i - 1].h - a.h);
            const float d2 = std::fabs(b.h - p_stations[i + 2].h);
            retirer(d2 <= d1 ? i + 1 : i);
        }
    }
}

// Splits every gap longer than the tube's length over the number of sub-elements.
void subdivide_stations(std::vector<t_TubeStation>& p_stations, int32_t p_sousElements) {
    if (p_stations.size() < 2)
        return;
    // The skin's bound: a count read as a huge number would insert stations without end.
    const float maxLen = std::fabs(p_stations.back().h - p_stations.front().h) /
                         static_cast<float>(std::clamp(p_sousElements, 1, kMatMaxSousElements));
    // Stations all at one height, or a height that is not a number, would make the division into
    // pieces below meaningless.
    if (!(maxLen > 0))
        return;
    for (size_t i = 0; i + 1 < p_stations.size(); ++i) {
        // The height and gap are copied because the insertions below may move the vector's
        // storage.
        const float bas = p_stations[i].h;
        const float g = p_stations[i + 1].h - bas;
        if (!(g > maxLen))
            continue;
        // The gap is cut into the fewest equal pieces not longer than maxLen: a gap of 5 with
        // maxLen 2 gives k = 3 and two new stations, 1.67 and 3.33 above the lower one.
        const auto k = static_cast<int32_t>(std::ceil(g / maxLen));
        for (int32_t j = 1; j < k; ++j)
            p_stations.insert(p_stations.begin() + static_cast<std::ptrdiff_t>(i) + j,
                              {bas + g * static_cast<float>(j) / static_cast<float>(k), false});
        // Skips the k - 1 stations just inserted; the loop's own increment then lands on the old
        // upper end of the gap.
        i += static_cast<size_t>(k - 1);
    }
}

t_vect2 lerp2(t_vect2 p_a, t_vect2 p_b, float p_f) {
    // The factor is not clamped: outside 0..1 it extrapolates.
    return {p_a[0] + (p_b[0] - p_a[0]) * p_f, p_a[1] + (p_b[1] - p_a[1]) * p_f};
}

t_vect3 in_section(t_vect3 p_N, t_vect2 p_q, t_vect3 p_A1, t_vect3 p_A2) {
    // The section's first coordinate runs along A1 and its second along A2, both from p_N.
    return vect3_add(vect3_add_scaled(p_N, p_A1, p_q[0]), vect3_scale(p_A2, p_q[1]));
}

// Point j of a ring, its nearest point for a ring of another size.
t_vect2 ring_point(const t_polygone_2d* p_anneau, int32_t p_j) {
    // A missing or empty ring counts as a point on the tube's axis, so callers need not test for
    // it.
    if (p_anneau == nullptr || p_anneau->GetCount() == 0)
        return {0, 0};
    return p_anneau->Items(std::clamp(p_j, 0, p_anneau->GetCount() - 1));
}

// The outline walked from the front index to the target, every visited point before the target,
// then the target; down the indices for a counter-clockwise outline, up otherwise, skipping the
// closing point.
void half_section(const t_polygone_2d& p_contour, int32_t p_avant, int32_t p_cible, t_vect3 p_N, t_vect3 p_A1,
                  t_vect3 p_A2, t_polygone_3d& pv_demi) {
    const int32_t n = p_contour.GetCount();
    if (n == 0)
        return;
    const bool trigo = p_contour.SensRotationIsTrigo();
    // The last index repeats point 0, and the walk wraps past one of the two. Going down it jumps
    // from 0 to n - 2, going up from n - 1 to 1, so the target is moved to the twin that the walk
    // can reach. With 5 points, front 2 and target 4, a counter-clockwise outline gives 2, 1, 0.
    int32_t cible = std::clamp(p_cible, 0, n - 1);
    if (trigo && cible == n - 1)
        cible = 0;
    if (!trigo && cible == 0)
        cible = n - 1;
    int32_t k = std::clamp(p_avant, 0, n - 1);
    // The step count bounds the walk at about one turn, should the target never be met.
    for (int32_t pas = 0; pas <= n && k != cible; ++pas) {
        pv_demi.ajouter(in_section(p_N, p_contour.Items(k), p_A1, p_A2));
        if (trigo)
            k = k - 1 < 0 ? n - 2 : k - 1;
        else
            k = k + 1 > n - 1 ? 1 : k + 1;
    }
    pv_demi.ajouter(in_section(p_N, p_contour.Items(cible), p_A1, p_A2));
}

} // namespace

// Gathers candidate heights from the sections, named points, connections and mast jack, then
// sorts, merges and subdivides them. It also writes to the parameters: a connection that refers to
// an internal point takes over that point's coordinates.
t_TubeStationPlan PlanTubeStations(t_pMat& p_params) {
    t_TubeStationPlan plan;
    std::vector<t_TubeStation>& st = plan.stations;
    const t_liste_vect3& sections = p_params.f_sectionsTube;
    const int32_t n = sections.GetCount();
    float zMin = kTubeHeightBound;
    float zMax = -kTubeHeightBound;
    for (int32_t i = 0; i < n; ++i) {
        const float z = sections.Items(i)[2];
        // The end sections are always forced, so merging cannot shorten the tube; those between
        // are forced only on request.
        st.push_back({z, i == 0 || i == n - 1 || p_params.f_StructureForceBeamDivisionAtUserDefinedSections});
        zMin = std::min(zMin, z);
        zMax = std::max(zMax, z);
    }
    plan.zMin = zMin;
    plan.zMax = zMax;
    // Strict on both sides: the end sections already give stations at the limits, and points
    // beyond them give none.
    const auto entre = [&](float h) { return zMin < h && h < zMax; };
    for (int32_t i = 0; i < p_params.listePoints.GetCount() && i < p_params.listeNoms.GetCount(); ++i) {
        // Heights of named points count from the lowest section: with zMin at 1, a point at 4
        // gives a station at 5.
        const float h = p_params.listePoints.Items(i)[2] + zMin;
        if (entre(h))
            st.push_back({h, forced_point_name(p_params.listeNoms[i])});
    }
    // The lower start stays at the foot unless a specific connection lies strictly inside the
    // tube.
    plan.hLowerStart = zMin;
    if (p_params.f_SpecificLowerConnection) {
        update_connection(p_params, p_params.f_SpecificLowerConnectionRef, p_params.f_LowerConnection);
        const float h = p_params.f_LowerConnection[2] + zMin;
        if (entre(h)) {
            st.push_back({h, true});
            plan.hLowerStart = h;
        }
    }
    if (p_params.f_SpecificUpperConnection) {
        update_connection(p_params, p_params.f_SpecificUpperConnectionRef, p_params.f_UpperConnection);
        const float h = p_params.f_UpperConnection[2] + zMin;
        if (entre(h))
            st.push_back({h, true});
    }
    // The jack adds a station one hundredth of the height above the foot. That is about the
    // merging gap itself, so it must be forced to survive.
    if (p_params.f_StructureIntegratedMastJackSystem == 1)
        st.push_back({zMin + (zMax - zMin) / 100.0f, true});
    // Merging and subdividing both rely on ascending heights. The stable sort keeps equal heights
    // in the order they were added, sections first.
    std::stable_sort(st.begin(), st.end(),
                     [](const t_TubeStation& a, const t_TubeStation& b) { return a.h < b.h; });
    // Merging comes first because it can widen gaps, which the subdivision then splits. In the
    // other order it could remove the stations just inserted.
    merge_stations(st);
    subdivide_stations(st, p_params.f_StructureSubElemsNumber);
    return plan;
}

// Builds a frame per station in element coordinates, and only the last block takes the points and
// axes to model coordinates. Each call replaces the generatrices kept in the mast, so they belong
// to the latest placement.
t_TubeStationSet t_Mat::ComputeTubeStations(const t_mat44& p_placement) {
    t_TubeStationSet set;
    f_listePolysGeneratrices3DPourIQ.Clear();
    // Tested after the clearing, so that a tube without length does not keep the generatrices of
    // an earlier call.
    if (IsDegenerate())
        return set;
    t_pMat& p = *f_pMat;
    const t_liste_vect3& sections = p.f_sectionsTube;
    const int32_t nSections = sections.GetCount();

    const int32_t w = PointsParAnneauMat(p);
    set.w = w;

    const float L = f_cintre->GetPolygone3d().longueur_dev();
    // Must run before the connections are read below, because planning refreshes their coordinates
    // from the internal points they refer to.
    const t_TubeStationPlan plan = PlanTubeStations(p);

    // The origin, the top and the turn that brings the connections' line onto the chord.
    t_mat44 rotation;
    t_vect3 direction;
    // Each end is held twice, as it lies on the bent tube and as it would lie on the straight one.
    // Without a specific connection both are the curve's own end.
    t_vect3 origine = PointCintre(0.0f);
    t_vect3 piedDroit = origine;
    t_vect3 sommet = PointCintre(1.0f);
    t_vect3 sommetDroit = sommet;
    if (p.f_SpecificLowerConnection) {
        origine = GetImagePoint(p.f_LowerConnection, false, L, kMatPasTangente, rotation, direction);
        // The tube's z becomes the curve frame's Y, so a connection at x 0.1 and z 2 stands at
        // (0.1, 2, 0) on the straight tube.
        piedDroit = {p.f_LowerConnection[0], p.f_LowerConnection[2], 0};
    }
    if (p.f_SpecificUpperConnection) {
        sommet = GetImagePoint(p.f_UpperConnection, false, L, kMatPasTangente, rotation, direction);
        sommetDroit = {p.f_UpperConnection[0], p.f_UpperConnection[2], 0};
    }
    // Without a specific connection the bent and straight lines are the same, and the angle stays
    // zero.
    float angle = 0.0f;
    if (p.f_SpecificLowerConnection || p.f_SpecificUpperConnection)
        angle = vect2_angle({sommet[0] - origine[0], sommet[1] - origine[1]},
                            {sommetDroit[0] - piedDroit[0], sommetDroit[1] - piedDroit[1]});

    // The outlines and their centroid offsets.
    t_liste_polygone_2d anneaux;
    DiscretiserSections(w, anneaux);
    const auto anneau = [&](int32_t v) { return v < anneaux.GetCount() ? anneaux.get_element(v) : nullptr; };
    std::vector<t_vect2> centres(static_cast<size_t>(nSections));
    for (int32_t v = 0; v < nSections; ++v) {
        const t_vect2 bary = v < p.f_sectionsProperties.GetCount()
                                 ? p.f_sectionsProperties.Items(v)->Sec_BarySection
                                 : t_vect2{2 * kMatBarycentreNonDonne, 0};
        const bool donneeX = std::fabs(bary[0]) <= kMatBarycentreNonDonne;
        const bool donneeY = std::fabs(bary[1]) <= kMatBarycentreNonDonne;
        // The record count has to be tested too: the value used for a missing record has a y of 0,
        // which would pass as given. With no coordinate given, the centroid is that of the outline
        // itself, and no offset is added.
        if (v >= p.f_sectionsProperties.GetCount() || !(donneeX || donneeY)) {
            centres[static_cast<size_t>(v)] =
                anneau(v) != nullptr ? anneau(v)->GetBaryCentre() : t_vect2{0, 0};
            continue;
        }
        const t_vect2 decalage =
            v < p.f_OffsetSectionsTube.GetCount() ? p.f_OffsetSectionsTube.Items(v) : t_vect2{0, 0};
        // One given coordinate is enough; the other counts as 0 before the offset. A barycentre of
        // (200000, 0.02) with an offset of (0.1, 0) gives (0.1, 0.02).
        centres[static_cast<size_t>(v)] = {(donneeX ? bary[0] : 0) + decalage[0],
                                           (donneeY ? bary[1] : 0) + decalage[1]};
    }

    // The faces' indices on an outline.
    const auto m = static_cast<int32_t>(Round(double(w - 1) / 2.0));
    // The discretisation method decides which face the outline starts on; the other face is half a
    // ring away, at index 18 for 37 points.
    if (p.f_SectionDiscretizationMethod == 4 || p.f_SectionDiscretizationMethod == 5) {
        set.front = m;
        set.aft = 0;
    } else {
        set.front = 0;
        set.aft = m;
    }
    // The parameter counts from 1, so 0 becomes -1, meaning no custom generatrix. The range is
    // checked where the index is used.
    set.custom = p.f_StructureTrackCustomGenID - 1;
    // One line per outline point, plus a last one, at index w, for the neutral axis.
    for (int32_t j = 0; j <= w; ++j)
        f_listePolysGeneratrices3DPourIQ.ajouter(std::make_unique<t_polygone_3d>());

    // The lower start: the station nearest its height, the first of equally near ones.
    float ecart = kTubeHeightBound;
    // Sought by nearness because merging may have dropped the station at exactly that height.
    for (size_t i = 0; i < plan.stations.size(); ++i) {
        const float d = std::fabs(plan.stations[i].h - plan.hLowerStart);
        if (d < ecart) {
            ecart = d;
            set.lowerStart = static_cast<int32_t>(i);
        }
    }

    const float z0 = sections.Items(0)[2];
    const t_vect3 C = TournerVecteurOrientation(f_cintre->GetVectCordeAdim(), angle);
    const t_vect3 D = TournerVecteurOrientation(f_cintre->Getvectdir(), angle);
    // A2 is normal to the plane of the chord and the bend direction, and all stations share it.
    // Only A1 follows the tangent, so the sections do not twist about the tube from one station to
    // the next.
    const t_vect3 A2 = vect3_unit(vect3_cross(C, D));
    const bool constante = p.f_StructureUseConstantSectionBeamElements;
    const bool pisteCustom = p.f_StructureTrackMode == 4;
    const auto versElement = [&](float u) { return VersRepereElement(PointCintre(u), origine, angle); };
    for (const t_TubeStation& station : plan.stations) {
        const float h = station.h;
        t_TubeStationFrame f;
        f.Height = h;
        f.Forced = station.forced;
        // 1. The bounding sections.
        int32_t a = nSections - 2;
        // With constant sections, a station on a section's height belongs to the span above it;
        // otherwise to the span below. For sections at 0, 5 and 10, height 5 takes the span 5-10
        // in the first case and 0-5 in the second. The top station matches no span in the constant
        // case and keeps the default, the last one.
        for (int32_t k = 0; k + 1 < nSections; ++k) {
            const float za = sections.Items(k)[2];
            const float zb = sections.Items(k + 1)[2];
            const bool dedans = constante
                                    ? za - kTubeSameStationHeight <= h && h <= zb - kTubeSameStationHeight
                                    : za <= h && h <= zb;
            if (dedans) {
                a = k;
                break;
            }
        }
        const t_vect3 secA = sections.Items(a);
        const t_vect3 secB = sections.Items(a + 1);
        // 2 to 5. The curve parameters, the neutral point before the centroid shift, the tangent
        // and the axes.
        const float uA = ParametreALongueur(secA[2] - z0);
        const float uB = ParametreALongueur(secB[2] - z0);
        const float uH = ParametreALongueur(h - z0);
        const t_vect3 N0 = versElement(uH);
        // Both differences point down the tube, towards the foot; the change to model coordinates
        // reverses them. The step is taken upwards only where a step down would leave the curve.
        f.T = uH - kMatPasTangente < 0 ? vect3_unit(vect3_sub(N0, versElement(uH + kMatPasTangente)))
                                       : vect3_unit(vect3_sub(versElement(uH - kMatPasTangente), N0));
        f.A2 = A2;
        f.A1 = vect3_unit(vect3_cross(A2, f.T));
        // 6 and 7. The outline and the centroid.
        const float t = uB != uA ? (uH - uA) / (uB - uA) : 0.0f;
        // The share t is measured in curve parameter, not height, and is 0 when both sections fall
        // on one parameter, which avoids a division by zero.
        const t_vect2 c = lerp2(centres[static_cast<size_t>(a)], centres[static_cast<size_t>(a + 1)], t);
        const t_vect3 N = in_section(N0, c, f.A1, f.A2);
        t_polygone_2d contour;
        for (int32_t j = 0; j < w; ++j) {
            const t_vect2 q = lerp2(ring_point(anneau(a), j), ring_point(anneau(a + 1), j), t);
            // Outline points are held relative to the centroid c. As N is already shifted by c,
            // placing them from N puts them where the ring stands on the bent tube.
            contour.Ajouter(point2d_difference(q, c));
        }
        f.Outline.transfererFrom(contour);
        // 8 and 9. The section's properties.
        const t_vect2 dimH =
            InterpolateVect2AtValue({secA[0], secA[1]}, {secB[0], secB[1]}, h, secA[2], secB[2]);
        // Without a record for the lower section the properties keep their defaults; if only the
        // upper one is missing, the lower one serves for both ends.
        if (a < p.f_sectionsProperties.GetCount()) {
            const t_sectionProperties& PA = *p.f_sectionsProperties.Items(a);
            const t_sectionProperties& PB =
                a + 1 < p.f_sectionsProperties.GetCount() ? *p.f_sectionsProperties.Items(a + 1) : PA;
            f.P = InterpolateSectionProperties(constante, PA, PB, h, secA[2], secB[2], {secB[0], secB[1]},
                                               {secA[0], secA[1]}, dimH);
        }
        // Set after the interpolation, which would otherwise overwrite it, so that the properties
        // carry the centroid the outline was centred on.
        f.P.Sec_BarySection = c;
        // 10 to 12. The faces, the generatrices and the half section.
        f.S = N;
        f.Fr = in_section(N, contour.Items(std::clamp(set.front, 0, w - 1)), f.A1, f.A2);
        f.Af = in_section(N, contour.Items(std::clamp(set.aft, 0, w - 1)), f.A1, f.A2);
        const bool customValide = set.custom >= 0 && set.custom < w;
        // An index outside the ring falls back to the aft face, so Cg is set in every case.
        f.Cg = customValide ? in_section(N, contour.Items(set.custom), f.A1, f.A2) : f.Af;
        // Each station adds one point to every line, so point k of any generatrix belongs to
        // station k.
        for (int32_t j = 0; j < w; ++j)
            f_listePolysGeneratrices3DPourIQ.get_element(j)->ajouter(
                in_section(N, contour.Items(j), f.A1, f.A2));
        f_listePolysGeneratrices3DPourIQ.get_element(w)->ajouter(N);
        // The half section ends on the custom generatrix only in custom track mode with a valid
        // index; otherwise it ends on the aft face.
        half_section(contour, set.front, pisteCustom && customValide ? set.custom : set.aft, N, f.A1, f.A2,
                     f.HalfSection);
        set.stations.push_back(std::move(f));
    }

    // Into model coordinates.
    const auto point = [&](t_vect3 v) { return mat44_transform_point(p_placement, v); };
    const t_vect3 zero = point({0, 0, 0});
    // Subtracting from the image of the origin cancels the translation and also reverses the
    // vector. T therefore ends up pointing up the tube, and A1 and A2 are reversed as well,
    // whereas the points were placed with the axes as they were before.
    const auto vecteur = [&](t_vect3 v) { return vect3_sub(zero, point(v)); };
    for (t_TubeStationFrame& f : set.stations) {
        f.S = point(f.S);
        f.Fr = point(f.Fr);
        f.Af = point(f.Af);
        f.Cg = point(f.Cg);
        f.T = vecteur(f.T);
        f.A1 = vecteur(f.A1);
        f.A2 = vecteur(f.A2);
        // The outline is left alone: it is two-dimensional, in section coordinates, and does not
        // depend on the placement.
        for (int32_t k = 0; k < f.HalfSection.GetCount(); ++k)
            f.HalfSection.set_element(k, point(f.HalfSection.Items(k)));
    }
    for (int32_t j = 0; j < f_listePolysGeneratrices3DPourIQ.GetCount(); ++j) {
        t_polygone_3d& g = *f_listePolysGeneratrices3DPourIQ.get_element(j);
        for (int32_t k = 0; k < g.GetCount(); ++k)
            g.set_element(k, point(g.Items(k)));
    }
    return set;
}

bool t_Mat::RefusesCSTExport(const CSTExportContext& p_export) const {
    return IsCSTExportRefused(*this, p_export, {.iqSystem = &f_pMat->f_IQ_System});
}

bool t_Mat::ExportCSTObjects(const CSTExportContext& p_export) {
    t_CST_listeObject* liste = GetCSTList(p_export);
    t_SuiviModelFile& suivi = *p_export.SuiviModel;
    const t_modelType type = suivi.f_modelType;
    const std::string id = Getidentificateur();
    t_pMat& p = *f_pMat;
    // A tube without length has no stations: it takes part and writes nothing.
    if (IsDegenerate()) {
        // Drops the lines of an earlier export, which would no longer match this tube.
        f_listePolysGeneratrices3DPourIQ.Clear();
        return true;
    }

    // Preparation: the placement and the sail system.
    const t_mat44 M = mat44_multiply(suivi.f_MatMiseEnPlaceCST, GetFrame(p_export.repere));
    TStringList prefixes;
    AddCSTSailPrefixes(prefixes, suivi.f_DoubleSkinMainForIQ);
    const int32_t iSail = prefixes.IndexOf(p.f_IQ_System);
    // The anchors are published by the mesh build.
    std::vector<t_TubeAnchor> ancres;
    const t_liste_vect3& positions = GetAncragesInduits();
    const TStringList& noms = GetNomAncragesInduits();
    // Anchor positions are in the element frame, so they take the same placement M as the
    // stations.
    for (int32_t j = 0; j < positions.GetCount() && j < noms.GetCount(); ++j)
        ancres.push_back({noms[j], mat44_transform_point(M, positions.Items(j))});

    // Also refills the generatrices that the rigid body at the end is built from, in the same
    // model coordinates.
    t_TubeStationSet set = ComputeTubeStations(M);
    const bool rigide = p.f_StructureDeformationMode == 0;
    const bool iq = type == t_modelType::MT_IQ;

    auto separateur = std::make_unique<t_CST_NUL>();
    separateur->source = id;
    liste->ajouter_element(std::move(separateur));
    t_CST_PT* attache = FindCSTAttachmentNode(suivi, this, p.f_RefPt1, p.f_RefInternePt1);
    // The chain takes over the stations: from here on they are read through chaine, and only the
    // indices in set remain usable.
    t_TubeNodeChain chaine(id, p, suivi, *liste, std::move(set.stations), set.lowerStart, iSail);
    t_CST_PT* attacheIQ = chaine.BuildTubeNodeChain(attache);
    // The chain must exist before anchors are attached. Outside MT_IQ they are exported now, with
    // the dock-tune results; in MT_IQ they wait until the beams and releases are done, and get no
    // results.
    if (!iq)
        chaine.ExportTubeInducedAnchors(ancres, p_export.ListeObjResultDockTune);
    // A rigid tube in MT_IQ gets no beams; a rigid body stands for it instead.
    if (!(iq && rigide))
        chaine.BuildTubeSectionsAndBeams();
    // The mass and centre of a rigid IQ tube, for its rigid body.
    float masse = 0.0f;
    t_vect3 centre{0, 0, 0};
    if (iq && rigide) {
        t_polygone_3d axe;
        t_listeSectionProperties proprietes;
        for (const t_TubeStationFrame& station : chaine.Stations()) {
            axe.ajouter(station.S);
            proprietes.ajouter(station.P);
        }
        // With no beams to weigh, the mass comes from the line through the stations and the
        // properties at each, one record per point in the same order.
        ComputePolylineMassAndCentre(axe, &proprietes, 0.0f, masse, centre);
    }
    if (iq && !rigide)
        chaine.CreateTubeBeamReleases();
    if (iq)
        chaine.ExportTubeInducedAnchors(ancres, nullptr);

    // What the sails and the fluid solvers need of the tube.
    const t_TubeTrackContext contexte{chaine, p, suivi, *liste, set.front, set.aft, set.custom};
    // These steps read the finished chain through the shared context, so they come after the nodes
    // and beams.
    CreateTubeTrackLine(contexte);
    BuildTubeAeroMembrane(contexte);
    CreateTubeReferencePoints(contexte);
    if (iq && rigide)
        BuildTubeIQRigidBody(contexte, attacheIQ, f_listePolysGeneratrices3DPourIQ, masse, centre);
    return true;
}

void t_Mat::CalculeMasseEtBarycentre(const t_mat44& p_repere, int32_t p_modeInclusion,
                                     t_elt3d_complexe* p_racine, float& pv_masse, t_vect3& pv_barycentre) {
    // The mass and centre given by the base class are discarded by the reset below; a hidden or
    // excluded mast then returns with zeros.
    t_ElementRig::CalculeMasseEtBarycentre(p_repere, p_modeInclusion, p_racine, pv_masse, pv_barycentre);
    pv_masse = 0.0f;
    pv_barycentre = {0, 0, 0};
    if (!f_aDessiner || (p_modeInclusion != 0 && GetExcludedFromTrimmingPreProcess()))
        return;
    // A globally positioned mast is weighed in the scene axes, so the caller's frame is replaced
    // by the identity.
    MassOfExportedPhysicalBeams(*this, f_positionnementGlobal ? mat44_identity() : p_repere, p_racine,
                                pv_masse, pv_barycentre);
}

} // namespace tv
