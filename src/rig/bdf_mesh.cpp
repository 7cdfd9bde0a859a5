// The spreader's mesh: both arms with their rings, bands, longitudinal lines, end caps and, in
// rotation mode 3, the connection axes with their tubes; then the anchors.
#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "rig/bdf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// Builds the spreader's nodes, lines and facets one arm at a time, then its anchors. AddArm first
// makes everything in the arm's straight local frame, relying on the order of allocation to find
// nodes and rings by index, and moves the new nodes and normals into place at the end. Both arms
// share one bend curve and append to the same lists, so each arm works from the counts it found on
// entry. BuildMesh sets f_maillage_Ok once all is done.
constexpr float kPi = std::numbers::pi_v<float>;
// The connection axes' tubes: points around, and their radius as a part of the root section.
constexpr int32_t kTubePoints = 8;
constexpr float kTubeRadiusPart = 0.25f;
// The rotation mode with connection axes.
constexpr int32_t kRotationModeAxes = 3;

const t_vect3 kOrigin{0, 0, 0};
const t_vect3 kAxisY{0, 1, 0};

} // namespace

void t_Bdf::BuildMesh() {
    invalider3D();
    if (PlacerSurReference())
        f_position = mat44_from_angles_translation(f_pBdf->angles, f_pBdf->posi, true);
    ViderAncragesInduits();
    const t_pBdf& p = *f_pBdf;
    const std::unique_ptr<t_courbe> cintre = MakeBendCurve();
    // A ring needs a point at least; the count kept in the parameters is written back as it is.
    int32_t points = std::max(p.Npoints, 1);
    // With all four section sizes null, one point per ring is enough: the arm becomes a single
    // line, and AddArm makes no bands or caps for it.
    if (std::fabs(p.SectionBase[0]) < kNullSection && std::fabs(p.SectionBase[1]) < kNullSection &&
        std::fabs(p.SectionSommet[0]) < kNullSection && std::fabs(p.SectionSommet[1]) < kNullSection)
        points = 1;
    f_NbSecGlob = kBdfStations;
    f_NptsPerSec = points;
    for (int32_t bras = 0; bras < 2; ++bras) {
        // When a list of deformed rig objects exists, the arms are left out unless this spreader
        // is excluded from the trimming step. The anchors are added in either case.
        if (f_rigDeforme.f_ListeObjRigDeforme == nullptr || p.GetExcludedFromTrimmingPreProcess())
            AddArm(bras, cintre.get(), points);
        const float l = bras == 0 ? p.Longueur : -p.Longueur;
        // The tip anchor goes through the same mapping as the nodes, so it follows the arm's
        // angles, scaling and offset. Its local point is at the full length whatever the bend.
        AjouterAncrageInduit("Anc_" + std::to_string(bras), TransformerPointBras({0, 0, l}, bras),
                             mat44_identity());
    }
    AjouterAncrageInduit("Anc_C", kOrigin, mat44_identity());
    f_maillage_Ok = true;
}

void t_Bdf::AddArm(int32_t p_bras, const t_courbe* p_cintre, int32_t p_P) {
    const t_pBdf& p = *f_pBdf;
    // These counts mark where this arm starts in the shared lists. Ring i is mesh m0 + i, and
    // point j of station i is node n0 + j + i * p_P, so nothing else may be allocated before the
    // rings are finished.
    const int32_t n0 = f_Noeuds.GetCount();
    const int32_t m0 = f_Mailles.GetCount();
    const int32_t normales0 = f_Normales.GetCount();
    const bool bras1 = p_bras == 1;
    float angle0 = 0;
    std::vector<int32_t> anneau(static_cast<size_t>(p_P) + 1);
    for (int32_t i = 0; i < kBdfStations; ++i) {
        const float t = float(i) / float(kBdfStations - 1);
        const float corde = p.SectionBase[0] + (p.SectionSommet[0] - p.SectionBase[0]) * t;
        const float epaisseur = p.SectionBase[1] + (p.SectionSommet[1] - p.SectionBase[1]) * t;
        t_vect3 centre{};
        float angle = 0;
        GetStationCentre(p_cintre, i, kBdfStations, p_bras, centre, angle);
        // The root's bend angle is kept to line the connection axes up with the start of the arm.
        if (i == 0)
            angle0 = angle;
        for (int32_t j = 0; j < p_P; ++j) {
            const t_vect3 q = GetPointSection(j, p_P, epaisseur, corde);
            // The section is turned before it is moved to its centre, so it pivots about the
            // centre line and stands across the tangent.
            anneau[static_cast<size_t>(j)] =
                Allouer_Noeud(vect3_add(centre, vect3_rotate_axis(kOrigin, kAxisY, q, angle)));
        }
        // Closing the ring repeats the first index rather than adding a node, which would upset
        // the p_P nodes per station.
        anneau[static_cast<size_t>(p_P)] = anneau[0];
        Allouer_maille(anneau);
        // Rings go round the same way on both arms but advance toward -z on arm 1, which turns the
        // winding over; that is why the third argument differs between arms.
        if (i > 0 && p_P > 1)
            faireFacettes_entreMailles(m0 + i - 1, m0 + i, bras1, false, false, false, -1);
    }

    std::vector<int32_t> longitudinale(static_cast<size_t>(kBdfStations));
    for (int32_t j = 0; j < p_P; ++j) {
        // Each line joins the same point of every ring: with 12 points, point 3 at station 2 is
        // node n0 + 27.
        for (int32_t i = 0; i < kBdfStations; ++i)
            longitudinale[static_cast<size_t>(i)] = n0 + j + i * p_P;
        Allouer_maille(longitudinale);
    }

    if (p_P > 1) {
        // Each cap closes a ring with the band between its two halves, one running back.
        const int32_t h = p_P / 2;
        std::vector<int32_t> aller(static_cast<size_t>(h));
        std::vector<int32_t> retour(static_cast<size_t>(h));
        for (const int32_t premier : {n0, n0 + (kBdfStations - 1) * p_P}) {
            // With 8 points the halves are 0, 1, 2, 3 and 7, 6, 5, 4, so the band joins points
            // facing each other across the section.
            for (int32_t k = 0; k < h; ++k) {
                aller[static_cast<size_t>(k)] = premier + k;
                retour[static_cast<size_t>(k)] = premier + p_P - 1 - k;
            }
            const int32_t m1 = Allouer_maille(aller);
            const int32_t m2 = Allouer_maille(retour);
            const bool racine = premier == n0;
            // Root and tip caps face opposite ways, and the arms mirror each other, so the flag
            // flips with both.
            faireFacettes_entreMailles(m1, m2, racine ? !bras1 : bras1, false, false, false, -1);
        }
    }

    if (p.f_BDFStructureRotationMode == kRotationModeAxes) {
        // The frame follows the bend at the root, with z pointing toward the tip on either arm.
        // The axes are made before the nodes are moved so that they are placed with the arm.
        const t_vect3 z = vect3_rotate_axis(kOrigin, kAxisY, {0, 0, bras1 ? -1.0f : 1.0f}, angle0);
        const t_vect3 x = vect3_rotate_axis(kOrigin, kAxisY, {1, 0, 0}, angle0);
        const t_vect3 y = vect3_rotate_axis(kOrigin, kAxisY, kAxisY, angle0);
        const BdfConnectionAxes axes =
            CalculerAxesConnexion(kOrigin, z, x, y, p.f_AxisCalculationMode, true, p_bras);
        for (const auto& [debut, fin] :
             {std::pair{axes.F_in, axes.F_out}, std::pair{axes.A_in, axes.A_out}}) {
            const std::array<int32_t, 2> axe{Allouer_Noeud(debut), Allouer_Noeud(fin)};
            Allouer_maille(axe);
        }
        // A root section of 0.2 by 0.08 gives a radius of 0.02.
        const float rayon = std::min(p.SectionBase[0], p.SectionBase[1]) * kTubeRadiusPart;
        AddConnectionAxisCylinder(axes.F_in, axes.F_out, y, rayon);
        AddConnectionAxisCylinder(axes.A_in, axes.A_out, y, rayon);
    }

    {
        t_liste_vect3::Editor editeur = f_Noeuds.Edit();
        std::vector<t_vect3>& noeuds = *editeur;
        // Starting at n0 matters: arm 0 is already in place when arm 1 is added, and mapping its
        // nodes again would move them twice. Nodes added to the arm must come before this loop.
        for (size_t k = static_cast<size_t>(n0); k < noeuds.size(); ++k)
            noeuds[k] = TransformerPointBras(noeuds[k], p_bras);
    }
    // The normals were made on the straight arm: they turn with it.
    t_liste_vect3::Editor editeur = f_Normales.Edit();
    std::vector<t_vect3>& normales = *editeur;
    for (size_t k = static_cast<size_t>(normales0); k < normales.size(); ++k) {
        // Normalizing is needed because the mapping includes the distorsion scaling.
        t_vect3 normale = TransformDirection(normales[k], p_bras);
        vect3_normalize(normale);
        normales[k] = normale;
    }
}

// Makes an open tube of kTubePoints lines parallel to the axis, joined by a band between its two
// end rings. The ends must be apart and p_haut must not lie along the axis, or there is no
// direction to build from.
void t_Bdf::AddConnectionAxisCylinder(t_vect3 p_P1, t_vect3 p_P2, t_vect3 p_haut, float p_rayon) {
    t_vect3 d = vect3_sub(p_P1, p_P2);
    vect3_normalize(d);
    // The double cross product keeps the part of p_haut square to the axis, which becomes the
    // first radius.
    t_vect3 r0 = vect3_cross(vect3_cross(d, p_haut), d);
    vect3_normalize(r0);
    r0 = vect3_scale(r0, p_rayon);
    std::array<int32_t, kTubePoints + 1> anneau1{};
    std::array<int32_t, kTubePoints + 1> anneau2{};
    for (int32_t k = 0; k < kTubePoints; ++k) {
        // The same offset serves both ends, so matching points of the two rings line up; 8 points
        // are 45 degrees apart.
        const t_vect3 v = vect3_rotate_axis(kOrigin, d, r0, float(k) * 2 * kPi / kTubePoints);
        const std::array<int32_t, 2> generatrice{Allouer_Noeud(vect3_add(p_P1, v)),
                                                 Allouer_Noeud(vect3_add(p_P2, v))};
        Allouer_maille(generatrice);
        anneau1[static_cast<size_t>(k)] = generatrice[0];
        anneau2[static_cast<size_t>(k)] = generatrice[1];
    }
    anneau1[kTubePoints] = anneau1[0];
    anneau2[kTubePoints] = anneau2[0];
    const int32_t m1 = Allouer_maille(anneau1);
    const int32_t m2 = Allouer_maille(anneau2);
    faireFacettes_entreMailles(m1, m2, false, false, true, false, -1);
}

} // namespace tv
