// The sail track, the aerodynamic membrane, the reference points and the IQ rigid body of a tube.
#include "rig/mast_track.h"

#include "foundation/list_ops.h"
#include "foundation/planar_mapping.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "platform/text_utils.h"
#include "rig/pmat.h"
#include "rig/structural_attachment.h"
#include "rig/structural_export_routines.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>

namespace tv {

namespace {

// Chord ratios from this on keep the whole chord.
constexpr float kTubeAeroFullChord = 0.9999f;
// A front face within this angle (radians) of an axis runs along it.
constexpr float kTubeAeroAxisAngle = std::numbers::pi_v<float> / 6;
// The membrane's fabric: Poisson ratio and thickness (m).
constexpr float kTubeMembranePoisson = 0.0f;
constexpr float kTubeMembraneThickness = 0.0001f;
// The type code of the reference and curve points.
constexpr int32_t kTubeReferencePointType = 99;
// The nearest-node searches start from this squared distance.
constexpr float kTubeTrackNearestStartSq = 1e10f;

std::string node_name(const t_TubeTrackContext& p_ctx, const std::string& p_point) {
    return MakeCSTNodeIdent(p_ctx.chain.Ident(), p_point, p_ctx.suivi.f_modelType);
}

// A relative node named p_nom at p_point (model coordinates) on p_hote, in the frame of its
// rotation node; appended to the list.
t_CST_PTD& append_track_node(const t_TubeTrackContext& p_ctx, const std::string& p_nom, t_CST_PT& p_hote,
                             t_CST_PTS* p_rotation, t_vect3 p_point) {
    return append_cst_ptd(p_ctx.liste, p_ctx.chain.Ident(), p_nom, &p_hote, p_rotation, p_point,
                          p_ctx.chain.ISailSystem(), p_ctx.suivi.f_modelType);
}

// The polylines a track mode names: the track T and the other face O, nil where the mode has none.
enum class t_TubeFace : uint8_t { None, Front, Aft, Neutral, Custom };
// For modes 1 to 4 ligne and reference name the same polyline. They are separate because a mode
// above 4 has reference points but no points on its track line.
struct TubeTrackModeRule {
    t_TubeFace ligne;
    t_TubeFace reference;
    t_TubeFace autre;
};

TubeTrackModeRule track_mode_rule(int32_t p_mode) {
    switch (p_mode) {
    case 1:
        return {t_TubeFace::Front, t_TubeFace::Front, t_TubeFace::Aft};
    case 2:
        return {t_TubeFace::Aft, t_TubeFace::Aft, t_TubeFace::Front};
    case 3:
        return {t_TubeFace::Neutral, t_TubeFace::Neutral, t_TubeFace::Aft};
    case 4:
        return {t_TubeFace::Custom, t_TubeFace::Custom, t_TubeFace::Front};
    default:
        // Modes above 4 land here, as both callers leave out modes of 0 or below before using the
        // rule. Their reference points are measured on the aft face with the front as the other
        // face, while None leaves the track line without points.
        return {t_TubeFace::None, t_TubeFace::Aft, t_TubeFace::Front};
    }
}

// One point per station, in station order, so point k of two faces belongs to the same station and
// the faces can be compared index by index. None gives an empty polyline.
t_polygone_3d face_polyline(const t_TubeTrackContext& p_ctx, t_TubeFace p_face) {
    t_polygone_3d ligne;
    for (const t_TubeStationFrame& s : p_ctx.chain.Stations()) {
        switch (p_face) {
        case t_TubeFace::Front:
            ligne.ajouter(s.Fr);
            break;
        case t_TubeFace::Aft:
            ligne.ajouter(s.Af);
            break;
        case t_TubeFace::Neutral:
            ligne.ajouter(s.S);
            break;
        case t_TubeFace::Custom:
            ligne.ajouter(s.Cg);
            break;
        case t_TubeFace::None:
            break;
        }
    }
    return ligne;
}

// Whether the custom generatrix exists on the outlines.
bool custom_valid(const t_TubeTrackContext& p_ctx) {
    const std::vector<t_TubeStationFrame>& st = p_ctx.chain.Stations();
    // Only the first station's outline is measured, so the answer holds for the whole tube as long
    // as every station's outline has the same number of points. The context's default index of -1
    // means there is no custom generatrix.
    return p_ctx.custom >= 0 && !st.empty() && p_ctx.custom < st.front().Outline.GetCount();
}

std::string five_digits(int32_t p_n) {
    // Sixteen characters hold any 32-bit value with its sign and terminator. The zero padding (7
    // becomes "00007") makes the names sort in numeric order.
    char texte[16];
    std::snprintf(texte, sizeof texte, "%05d", p_n);
    return texte;
}

} // namespace

// ---- the track line ----------------------------------------------------------------------------

t_CST_RLS* CreateTubeTrackLine(const t_TubeTrackContext& p_ctx) {
    const int32_t mode = p_ctx.params.f_StructureTrackMode;
    const t_modelType type = p_ctx.suivi.f_modelType;
    if (mode <= 0 || type == t_modelType::MT_NASTRAN)
        return nullptr;
    const std::string& id = p_ctx.chain.Ident();
    auto ligne = std::make_unique<t_CST_RLS>();
    ligne->source = id;
    ligne->nomCST = id;
    switch (mode) {
    case 1:
        // The context's face indices count from 0 and nSection counts from 1 here. Mode 4 stores
        // its generatrix number as the parameters give it, and the remaining modes have no outline
        // point to name, hence -1.
        ligne->nSection = p_ctx.front + 1;
        break;
    case 2:
        ligne->nSection = p_ctx.aft + 1;
        break;
    case 4:
        ligne->nSection = p_ctx.params.f_StructureTrackCustomGenID;
        break;
    default:
        ligne->nSection = -1;
        break;
    }
    if (type == t_modelType::MT_EF) {
        ligne->PhysicalBeam = p_ctx.chain.PhysicalBeam();
    } else {
        // The beam list and the points go together: a line set on the physical beam in the branch
        // above gets neither.
        ligne->listePRL = p_ctx.chain.Beams();
        const TubeTrackModeRule regle = track_mode_rule(mode);
        if (regle.ligne != t_TubeFace::None) {
            const t_polygone_3d points = face_polyline(p_ctx, regle.ligne);
            for (const t_vect3& point : points.Elements()) {
                ligne->listePtsRLS.ajouter(point);
                // Kept parallel to listePtsRLS: one source name is added for each point, so both
                // lists must grow together.
                ligne->listePtsRLSMatSource.Add(id);
            }
        }
    }
    // Taken before the move, because ligne is empty once the list has received the element. The
    // caller gets a pointer it does not own.
    t_CST_RLS* resultat = ligne.get();
    p_ctx.liste.ajouter_element(std::move(ligne));
    return resultat;
}

// ---- the membrane ----------------------------------------------------------------------------------

int32_t TubeAeroPointCount(int32_t p_d, bool p_merged) {
    // Only the size of the definition counts here; its sign matters to the outline mode alone.
    // Merged, -5 gives 5 points and 0 gives 2. Not merged, 5 gives 6 and then 7, and 0 gives 3.
    const int32_t d = std::abs(p_d);
    if (p_merged)
        return std::max(d, 2);
    int32_t r = std::max(d + 1, 3);
    // An odd number of points means an even number of steps, which the unmerged spacing needs: its
    // doubling half and its halving half must have equally many.
    if (r % 2 == 0)
        ++r;
    return r;
}

bool TubeAeroOutlineMode(int32_t p_d, bool p_merged) {
    // The test uses the final count, after the rounding to odd. Not merged, -3 gives 5 points and
    // follows the outline while -2 gives 3 and stays straight; merged, -5 is the first value that
    // follows it.
    return p_d < 0 && TubeAeroPointCount(p_d, p_merged) > 4;
}

t_TubeAeroOrientation TubeAeroOrientation(t_vect3 p_corde) {
    const float a = plane_angle_between_points({0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, p_corde);
    const float pi = std::numbers::pi_v<float>;
    if (std::fabs(a) < kTubeAeroAxisAngle)
        return t_TubeAeroOrientation::Horizontal;
    // An angle close to half a turn can come with either sign, so both are tested: -3.0 is 0.14
    // from -pi and counts as reversed. Whatever is near neither end of the axis is taken as
    // vertical.
    if (std::fabs(a - pi) < kTubeAeroAxisAngle || std::fabs(a + pi) < kTubeAeroAxisAngle)
        return t_TubeAeroOrientation::HorizontalReversed;
    return t_TubeAeroOrientation::Vertical;
}

int32_t TubeAeroPointType(t_TubeAeroOrientation p_orientation, int32_t p_i, int32_t p_n, int32_t p_k,
                          int32_t p_r) {
    // Per orientation, per station (first, middle, last), per point (front, between, end).
    static constexpr std::array<std::array<std::array<int32_t, 3>, 3>, 3> kCodes{{
        {{{-4, 0, -3}, {3, -1, 1}, {-5, 2, -2}}},
        {{{-2, 2, -5}, {1, -1, 3}, {-3, 0, -4}}},
        {{{-5, 3, -4}, {2, -1, 0}, {-2, 1, -3}}},
    }};
    // The first station and the front point are tested first, so a tube with one station uses the
    // first row, and with two points across the chord the middle column is not used.
    const size_t station = p_i == 0 ? 0 : (p_i == p_n - 1 ? 2 : 1);
    const size_t point = p_k == 0 ? 0 : (p_k == p_r - 1 ? 2 : 1);
    // The enum value is the table's first index, so the order of the enumerators must match the
    // order of the blocks. In each block the interior is -1, the four edges carry 0 to 3 and the
    // four corners -2 to -5. For example, a vertical tube's first station gives -5 at the front
    // point, 3 between and -4 at the end.
    return kCodes[static_cast<size_t>(p_orientation)][station][point];
}

// Starts at the front point and adds r - 1 points by one of several spacing rules, chosen by
// merging, outline mode and, for small merged counts, by r itself. The result has exactly r
// points, which the membrane's cell loop relies on.
std::vector<t_vect3> TubeAeroStationPoints(t_vect3 p_p, t_vect3 p_e, const t_polygone_3d& p_H, int32_t p_d,
                                           bool p_merged, float p_ratio) {
    const int32_t r = TubeAeroPointCount(p_d, p_merged);
    const bool contour = TubeAeroOutlineMode(p_d, p_merged);
    // Half the number of steps. It is used by the unmerged rule, where r is odd and the division
    // is exact: 7 points give 6 steps and len = 3.
    const auto len = static_cast<int32_t>(Round(double(r - 1) / 2.0));
    t_vect3 e = p_e;
    // The chord ratio is applied once: here it shifts the end point along the chord line, while in
    // outline mode it shortens the developed length below and the end point is left alone.
    if (!contour && p_ratio < kTubeAeroFullChord)
        e = vect3_add_scaled(p_p, vect3_sub(p_p, p_e), p_ratio);
    float Lh = 0.0f;
    float h = 0.0f;
    t_vect3 u{0, 0, 0};
    if (contour) {
        Lh = p_H.longueur_dev() * p_ratio;
        h = Lh / 2;
    } else {
        h = vect3_distance(p_p, e) / 2;
        u = vect3_unit(vect3_sub(p_p, e));
    }
    // The smallest unmerged step, chosen so that len doubling steps add up to h, since 1 + 2 + ...
    // + 2^(len-1) = 2^len - 1. With 7 points c = h/7 and the steps are c, 2c, 4c, 4c, 2c, c, which
    // sum to 2h, the whole length.
    const float c = h / (std::ldexp(1.0f, len) - 1.0f);
    // The full merged step. The three graded steps add up to 0.875 G and the other r - 4 to G
    // each, so the last point lies one G short of the full length. With r = 5, G = 2h/2.875 and
    // the steps reach 1.875 G, about 65% of the length.
    const float G = 2 * h / (static_cast<float>(r) - 2.125f);
    // The steps that grade a merged membrane: G/8, G/4, G/2, then G.
    const auto pasFusion = [&](int32_t k) { return k >= 4 ? G : G / std::ldexp(1.0f, 4 - k); };
    // The steps of a membrane that is not merged: doubling from the front, then halving.
    const auto pasNonFusion = [&](int32_t k) {
        return k <= len ? std::ldexp(c, k - 1) : std::ldexp(c, 2 * len - k);
    };
    const auto surContour = [&](float t) {
        // PointaRel receives a share of the length, so a half section of no length needs its own
        // case: t / Lh would divide zero by zero.
        return Lh > 0 ? p_H.PointaRel(t / Lh, Lh, false) : p_H.PointaRel(0, 0, false);
    };

    // The first point is the front point itself, in outline mode too, where the following ones are
    // read from the half section.
    std::vector<t_vect3> points{p_p};
    float t = 0.0f;
    for (int32_t k = 1; k < r; ++k) {
        const t_vect3 precedent = points.back();
        // Tested first so that a merged outline uses the running distance t. Outline mode requires
        // more than 4 points, so the fixed shares for 2, 3 and 4 points below concern straight
        // chords only.
        if (p_merged && contour) {
            t += pasFusion(k);
            points.push_back(surContour(t));
        } else if (p_merged && r == 2) {
            // With 2 to 4 points there are too few steps for the graded law, so fixed shares of
            // the chord are used. They are measured from the front point and not from the
            // preceding point, and like the graded law they stop before the end: at 0.125, 0.25
            // and 0.35.
            points.push_back(vect3_add_scaled(p_p, vect3_sub(p_p, e), 0.125f));
        } else if (p_merged && r == 3) {
            points.push_back(vect3_add_scaled(p_p, vect3_sub(p_p, e), k == 1 ? 0.1f : 0.25f));
        } else if (p_merged && r == 4) {
            static constexpr std::array<float, 3> kParts{0.05f, 0.15f, 0.35f};
            points.push_back(vect3_add_scaled(p_p, vect3_sub(p_p, e), kParts[static_cast<size_t>(k - 1)]));
        } else if (p_merged) {
            points.push_back(vect3_add_scaled(precedent, u, pasFusion(k)));
        } else if (contour) {
            // Along the half section at the distances of the straight rule, the last at its end.
            t = k == r - 1 ? Lh : t + pasNonFusion(k);
            points.push_back(surContour(t));
        } else if (k == r - 1) {
            // The last point is set to the end point itself, so that rounding in the accumulated
            // steps does not leave it slightly off.
            points.push_back(e);
        } else {
            points.push_back(vect3_add_scaled(precedent, u, pasNonFusion(k)));
        }
    }
    return points;
}

void TubeAeroMeshSize(int32_t p_accuracyMode, float p_widthFactor, int32_t& pv_Nx, int32_t& pv_Ny) {
    // Accuracy mode 1 and unknown modes keep these values. The width factor then scales both
    // counts before rounding: mode 3 with a factor of 2 gives 30 by 50.
    int32_t nx = 11;
    int32_t ny = 17;
    switch (p_accuracyMode) {
    case 0:
        nx = 12;
        ny = 18;
        break;
    case 2:
        nx = 10;
        ny = 16;
        break;
    case 3:
        nx = 15;
        ny = 25;
        break;
    default:
        break;
    }
    pv_Nx = static_cast<int32_t>(Round(double(float(nx) * p_widthFactor)));
    pv_Ny = static_cast<int32_t>(Round(double(float(ny) * p_widthFactor)));
}

void BuildTubeAeroMembrane(const t_TubeTrackContext& p_ctx) {
    const t_pMat& p = p_ctx.params;
    if (p.f_StructureAeroMode < 0)
        return;
    const std::vector<t_TubeStationFrame>& stations = p_ctx.chain.Stations();
    const auto n = static_cast<int32_t>(stations.size());
    if (n == 0)
        return;
    const std::string& id = p_ctx.chain.Ident();
    const int32_t d = p.f_StructurePlanarMeshForAeroLoadHorizontalDefinition;
    const bool fusion = p.f_StructureMergeVOI;
    const int32_t r = TubeAeroPointCount(d, fusion);
    // One orientation serves the whole tube. It comes from the front points of the first and last
    // stations, so a bend in between does not change the codes from one station to the next.
    const t_TubeAeroOrientation orientation =
        TubeAeroOrientation(vect3_sub(stations.front().Fr, stations.back().Fr));
    // Mode 4 alone is not enough: when the custom index does not exist on the outline, the points
    // end at the aft face as in the other modes.
    const bool custom = p.f_StructureTrackMode == 4 && custom_valid(p_ctx);

    // P[D][k]: the membrane node of station D, point k.
    std::vector<std::vector<t_CST_PTD*>> P;
    ElementRefs membrane;
    for (int32_t i = 0; i < n; ++i) {
        const t_TubeStationFrame& s = stations[static_cast<size_t>(i)];
        // Declared inside the loop so that each station's search begins again from the full start
        // distance.
        float distance = kTubeTrackNearestStartSq;
        t_CST_PTS* rotation = nullptr;
        t_CST_PT* hote = p_ctx.chain.NearestStationNode(s.Fr, distance, rotation);
        // Without a host node the build ends here. Nodes added for earlier stations stay in the
        // list, but no fabric, triangle, sail or wing record is made.
        if (hote == nullptr)
            return;
        const std::vector<t_vect3> points = TubeAeroStationPoints(
            s.Fr, custom ? s.Cg : s.Af, s.HalfSection, d, fusion, p.f_StructureFluidMeshChordRatio);
        std::vector<t_CST_PTD*>& ligne = P.emplace_back();
        for (int32_t k = 0; k < r; ++k) {
            const int32_t code = TubeAeroPointType(orientation, i, n, k, r);
            // Station and point numbers in the name count from 1, and the code keeps its sign: the
            // first point of a vertical tube is "AeroPt_1_1_type-5".
            const std::string nom = "AeroPt_" + std::to_string(i + 1) + "_" + std::to_string(k + 1) +
                                    "_type" + std::to_string(code);
            t_CST_PTD& noeud = append_track_node(p_ctx, node_name(p_ctx, nom), *hote, rotation,
                                                 points[static_cast<size_t>(k)]);
            noeud.typePointTN = code;
            noeud.typePointTNAero = code;
            ligne.push_back(&noeud);
            // The same nodes as in P, but in one flat list, station by station and from front to
            // end. The sail record takes it at the end of the build.
            membrane.push_back(&noeud);
        }
    }
    if (fusion)
        return;

    auto tissu = std::make_unique<t_CST_TIS>();
    tissu->source = id;
    tissu->NomCST = "MastMembrane_" + id;
    // The fabric has no mass, so the membrane adds none to the model.
    tissu->MasseSurfaciqueKgM2 = 0.0f;
    tissu->NonLinearFabric = p_ctx.suivi.f_NonLinearFabric;
    tissu->CalculerMatriceRaideurPourMatIsotrope(p.f_StructureFluidMeshYoungModulus, kTubeMembranePoisson,
                                                 kTubeMembraneThickness);
    // Every triangle points to this one material, so the pointer is taken before the list receives
    // it.
    t_CST_TIS* materiau = tissu.get();
    p_ctx.liste.ajouter_element(std::move(tissu));
    const auto triangle = [&](t_CST_PTD* p1, t_CST_PTD* p2, t_CST_PTD* p3) {
        auto t = std::make_unique<t_CST_T3L>();
        t->source = id;
        t->lienP1 = p1;
        t->lienP2 = p2;
        t->lienP3 = p3;
        t->Angle = 0.0f;
        // The lengths are measured between absolute positions, since the nodes are defined
        // relative to their hosts.
        const t_vect3 a = GetCSTPointAbsolutePos(p1);
        const t_vect3 b = GetCSTPointAbsolutePos(p2);
        const t_vect3 c = GetCSTPointAbsolutePos(p3);
        // Each length is that of the side facing the point of the same number: L1 faces P1 and
        // joins P2 to P3. Changing the order of the points means changing the lengths with it.
        t->L1 = vect3_distance(c, b);
        t->L2 = vect3_distance(a, c);
        t->L3 = vect3_distance(b, a);
        t->Tissu = materiau;
        p_ctx.liste.ajouter_element(std::move(t));
    };
    for (int32_t D = 0; D + 1 < n; ++D) {
        const std::vector<t_CST_PTD*>& bas = P[static_cast<size_t>(D)];
        const std::vector<t_CST_PTD*>& haut = P[static_cast<size_t>(D + 1)];
        for (size_t k = 0; k + 1 < static_cast<size_t>(r); ++k) {
            // Both triangles share the diagonal from bas[k] to haut[k + 1] and turn the same way,
            // so the whole membrane has one consistent side. A tube of 4 stations with 5 points
            // gives 3 x 4 cells and 24 triangles.
            triangle(bas[k], bas[k + 1], haut[k + 1]);
            triangle(bas[k], haut[k + 1], haut[k]);
        }
    }
    auto voile = std::make_unique<t_CST_VOI>();
    voile->source = id;
    voile->nomCST = id;
    voile->listePTSPTD = membrane;
    voile->listeNomPanneaux.Add(id);
    TubeAeroMeshSize(p_ctx.suivi.f_ModelAccuracyMode, p.f_StructureFluidMeshWidthFactor, voile->Nx,
                     voile->Ny);
    p_ctx.liste.ajouter_element(std::move(voile));
    auto aile = std::make_unique<t_SuiviModelWing>();
    // The wing record carries the same name as the sail record above, which is what ties the two
    // together.
    aile->f_nomSuivi = id;
    aile->f_WingMode = p.f_StructureAeroMode;
    p_ctx.suivi.f_WingsInfos.ajouter(std::move(aile));
}

// ---- the reference points ----------------------------------------------------------------------------

void CreateTubeReferencePoints(const t_TubeTrackContext& p_ctx) {
    const t_pMat& p = p_ctx.params;
    const int32_t mode = p.f_StructureTrackMode;
    if (mode > 0) {
        const TubeTrackModeRule regle = track_mode_rule(mode);
        const t_polygone_3d T = face_polyline(p_ctx, regle.reference);
        const t_polygone_3d O = face_polyline(p_ctx, regle.autre);
        // The direction needs two points on the track. Both polylines have one point per station,
        // so a tube with a single station gets no reference points.
        if (T.GetCount() > 1 && O.GetCount() > 1) {
            const t_vect3 P0 = T.Items(0);
            const t_vect3 dir = vect3_unit(vect3_sub(P0, T.Items(1)));
            const t_vect3 w = vect3_sub(P0, O.Items(0));
            // The double product keeps the part of w that is square to dir. With dir = (0, 0, 1)
            // and w = (1, 0, 2) it gives (1, 0, 0): the offset between the faces without its share
            // along the track.
            const t_vect3 perp = vect3_unit(vect3_cross(vect3_cross(dir, w), dir));
            float distance = kTubeTrackNearestStartSq;
            t_CST_PTS* rotation = nullptr;
            t_CST_PT* hote = p_ctx.chain.NearestStationNode(P0, distance, rotation);
            if (hote != nullptr) {
                // An origin, a point one unit along the track's first segment and a point one unit
                // across it, which together fix a frame. All three use the same host and rotation
                // node, so they keep their relative places when the tube moves.
                const std::array<t_vect3, 3> refs{P0, vect3_add(P0, dir), vect3_add(P0, perp)};
                for (size_t j = 0; j < refs.size(); ++j) {
                    t_CST_PTD& noeud =
                        append_track_node(p_ctx, node_name(p_ctx, "**refPt_" + std::to_string(j + 1)), *hote,
                                          rotation, refs[j]);
                    noeud.typePointTN = kTubeReferencePointType;
                    noeud.typePointTNAero = kTubeReferencePointType;
                }
            }
            for (int32_t k = 0; k < T.GetCount(); ++k) {
                // Unlike the reference points, each curve point is attached to the station nearest
                // to it, so the curve follows the tube's deformation. A point that gets no node is
                // skipped and its number stays unused.
                if (t_CST_PTD* noeud = p_ctx.chain.AppendNodeOnNearestStation(
                        node_name(p_ctx, "**curvePt_" + five_digits(k + 1)), T.Items(k))) {
                    noeud->typePointTN = kTubeReferencePointType;
                    noeud->typePointTNAero = kTubeReferencePointType;
                }
            }
        }
    }
    const t_liste_vect3& sections = p.f_sectionsTube;
    if (same_text_ascii(p_ctx.chain.Ident(), "mast") && sections.GetCount() > 0) {
        // The first section is used when no point is named "gooseneck".
        int32_t indice = 0;
        for (int32_t j = 0; j < p.listeNoms.GetCount() && j < p.listePoints.GetCount(); ++j) {
            if (p.listeNoms[j] != "gooseneck")
                continue;
            // Picks the section closest in coordinate 2 to the first point with that name. A
            // negative search result is raised to 0, which keeps the index valid because the
            // section list is not empty here.
            indice = std::max(
                0, Rechercher_indice_point_le_plus_proche_Coord(sections, 2, p.listePoints.Items(j)[2]));
            break;
        }
        p_ctx.suivi.f_IQ_HalfWidthMast = sections.Items(indice)[0];
    }
}

// ---- the IQ rigid body -------------------------------------------------------------------------------

t_CST_IQRigidBody* BuildTubeIQRigidBody(const t_TubeTrackContext& p_ctx, t_CST_PT* p_attacheIQ,
                                        const t_liste_polygone_3d& p_generatrices, float p_masse,
                                        t_vect3 p_centre) {
    // The cast gives null both for a null node and for a node of another kind. A relative node is
    // required because its host, lienP, is passed on below.
    auto* attache = dynamic_cast<t_CST_PTD*>(p_attacheIQ);
    if (attache == nullptr)
        return nullptr;
    t_polygone_3d axe;
    t_liste_vect3 references;
    // The axis points and the reference points are added together, so entry k of both lists
    // describes station k.
    for (const t_TubeStationFrame& s : p_ctx.chain.Stations()) {
        axe.ajouter(s.S);
        references.ajouter(s.A1);
    }
    t_vect3 X{0, 0, 0};
    t_vect3 Y{0, 0, 0};
    t_vect3 Z{0, 0, 0};
    GetCSTLocalFrameOnPolyline(attache, axe, references, X, Y, Z);
    // The body is attached to the host of the attachment node, with the attachment node beside it,
    // in the frame just computed. Past the cast test the result is never null.
    return &AddCSTIQRigidBody(attache->lienP, attache, p_ctx.chain.StationNodes(), p_ctx.liste,
                              p_ctx.chain.Ident(), &p_generatrices, p_centre, p_masse, X, Y, Z,
                              p_ctx.params.f_StructureRotationMode, &p_ctx.chain.Anchors());
}

} // namespace tv
