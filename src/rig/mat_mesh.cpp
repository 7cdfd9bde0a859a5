// The mast's mesh: its anchors (foot, top, connection and named points), the stations along the
// bend with their section rings, the face lines and the bend line, the skin, the neutral axis and
// the anchor markers, all brought to the element frame.
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/codecs.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "rig/mat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {

namespace {

// An anchor marker: where, in which colour, whether it takes the element's colour, and whether
// the deformed rig placed it.
struct Marqueur {
    t_vect3 position;
    t_coul4Byte couleur;
    bool couleurElement = true;
    bool deforme = false;
};

// The index of the first named point of that name, letter case ignored; -1 when none.
int32_t indice_point_nomme(const t_pMat& p_params, const std::string& p_nom) {
    for (int32_t i = 0; i < p_params.listeNoms.GetCount() && i < p_params.listePoints.GetCount(); ++i)
        if (compare_text_ignore_case(p_params.listeNoms[i], p_nom) == 0)
            return i;
    return -1;
}

// Point j of a ring; rings of another size than expected give their nearest point, so that no
// read leaves the ring.
t_vect2 point_anneau(const t_polygone_2d* p_anneau, int32_t p_j) {
    if (p_anneau == nullptr || p_anneau->GetCount() == 0)
        return {0, 0};
    return p_anneau->Items(std::min(p_j, p_anneau->GetCount() - 1));
}

t_vect2 interpoler(t_vect2 p_a, t_vect2 p_b, float p_f) {
    return {p_a[0] + (p_b[0] - p_a[0]) * p_f, p_a[1] + (p_b[1] - p_a[1]) * p_f};
}

t_vect3 dans_section(t_vect3 p_centre, t_vect2 p_q, t_vect3 p_x, t_vect3 p_y) {
    return vect3_add(vect3_add_scaled(p_centre, p_x, p_q[0]), vect3_scale(p_y, p_q[1]));
}

t_vect3 mesh_normalise(t_vect3 p_v) {
    vect3_normalize(p_v);
    return p_v;
}

} // namespace

void t_Mat::BuildMesh() {
    // 1. The mesh emptied, the bend rebuilt and the mast placed on its reference.
    invalider3D();
    // 2.
    ViderAncragesInduits();
    f_ancresDeformees.clear();
    f_poly3dFaceAvant = std::make_unique<t_polygone_3d>();
    f_poly3dFaceArriere = std::make_unique<t_polygone_3d>();
    f_poly3dRefLine = std::make_unique<t_polygone_3d>();
    f_NbSecGlob = 0;
    f_NptsPerSec = 0;
    f_PLowerCon = {0, 0, 0};
    f_PUpperCon = {0, 0, 0};
    f_Orientation = 0;
    t_pMat& p = *f_pMat;
    const t_coul4Byte couleurElement{f_couleur.R, f_couleur.G, f_couleur.B, f_couleurAlpha};
    std::vector<Marqueur> marqueurs;
    const auto publier = [&](const std::string& p_nom, t_vect3 p_point, const t_mat44& p_rotation,
                             t_coul4Byte p_couleur, bool p_couleurElement) {
        const t_vect3 position = AjouterAncrageInduit(p_nom, p_point, p_rotation);
        marqueurs.push_back({position, p_couleur, p_couleurElement, f_ancresDeformees.back()});
    };
    const auto couleur_point = [&](int32_t i, bool& pv_couleurElement) {
        pv_couleurElement = i >= p.listeCouleursDefault.GetCount() || p.listeCouleursDefault.Items(i);
        return !pv_couleurElement && i < p.listeCouleurs.GetCount() ? p.listeCouleurs.Items(i)
                                                                    : couleurElement;
    };

    if (IsDegenerate()) {
        // No length: every anchor at the origin with the identity frame.
        publier("Anc_0", {0, 0, 0}, mat44_identity(), couleurElement, true);
        publier("Anc_1", {0, 0, 0}, mat44_identity(), couleurElement, true);
        for (int32_t i = 0; i < p.listePoints.GetCount() && i < p.listeNoms.GetCount(); ++i) {
            bool parDefaut = true;
            const t_coul4Byte couleur = couleur_point(i, parDefaut);
            publier(p.listeNoms[i], {0, 0, 0}, mat44_identity(), couleur, parDefaut);
        }
        for (const Marqueur& m : marqueurs)
            AjouterMaillageAncrage(m.position, p.diago, m.couleur, !m.couleurElement);
        return;
    }

    // 3 to 5. The foot and the top, never beyond the tube.
    const float longueur = f_cintre->GetPolygone3d().longueur_dev();
    t_mat44 rotation;
    t_vect3 direction;
    f_PLowerCon = GetImagePoint({0, 0, 0}, false, longueur, kMatPasTangente, rotation, direction);
    publier("Anc_0", f_PLowerCon, rotation, couleurElement, true);
    t_vect3 pied = PointCintre(0.0f);
    f_PUpperCon = GetImagePoint({0, 0, longueur}, false, longueur, kMatPasTangente, rotation, direction);
    publier("Anc_1", f_PUpperCon, rotation, couleurElement, true);
    t_vect3 tete = PointCintre(1.0f);

    // 6 and 7. Connection points: a named point, or one the mast adds under a free name.
    const auto connexion = [&](bool p_specifique, std::string& p_ref, t_vect3& p_connexion,
                               const char* p_nomBase, t_vect3& pv_reference, t_vect3& pv_image) {
        if (!p_specifique)
            return;
        if (!p_ref.empty()) {
            const int32_t i = indice_point_nomme(p, p_ref);
            if (i >= 0)
                p_connexion = p.listePoints.Items(i);
        } else {
            std::string nom = p_nomBase;
            while (indice_point_nomme(p, nom) >= 0)
                nom += "_";
            p_ref = nom;
            p.listePoints.ajouter(p_connexion);
            p.listeNoms.Add(nom);
            p.listeCouleurs.ajouter(couleurElement);
            p.listeCouleursDefault.ajouter(true);
        }
        pv_reference = {p_connexion[0], p_connexion[2], 0};
        t_mat44 r;
        t_vect3 d;
        pv_image = GetImagePoint(p_connexion, false, longueur, kMatPasTangente, r, d);
    };
    connexion(p.f_SpecificLowerConnection, p.f_SpecificLowerConnectionRef, p.f_LowerConnection, "LOWERCON",
              pied, f_PLowerCon);
    connexion(p.f_SpecificUpperConnection, p.f_SpecificUpperConnectionRef, p.f_UpperConnection, "UPPERCON",
              tete, f_PUpperCon);

    // 8. The turn that brings the connections' line onto the bend's chord.
    f_Orientation = vect2_angle({f_PUpperCon[0] - f_PLowerCon[0], f_PUpperCon[1] - f_PLowerCon[1]},
                                {tete[0] - pied[0], tete[1] - pied[1]});

    // 9. Named points, beyond the tube when they lie beyond it.
    for (int32_t i = 0; i < p.listePoints.GetCount() && i < p.listeNoms.GetCount(); ++i) {
        const t_vect3 image =
            GetImagePoint(p.listePoints.Items(i), true, longueur, kMatPasTangente, rotation, direction);
        bool parDefaut = true;
        const t_coul4Byte couleur = couleur_point(i, parDefaut);
        publier(p.listeNoms[i], image, rotation, couleur, parDefaut);
    }

    // 10. Rings.
    const int32_t nSections = p.f_sectionsTube.GetCount();
    int32_t n = 37;
    if (p.f_StructureNbPtsToDescribeHalfSection > 0) {
        n = 2 * p.f_StructureNbPtsToDescribeHalfSection - 1;
    } else if (p.f_listePolySections.GetCount() > 0 && p.f_listePolySections.get_element(0) != nullptr &&
               p.f_listePolySections.get_element(0)->GetCount() >= 1) {
        n = p.f_listePolySections.get_element(0)->GetCount();
    }
    n = std::max(n, 3);
    t_liste_polygone_2d anneaux;
    DiscretiserSections(n, anneaux);
    const auto anneau = [&](int32_t v) { return v < anneaux.GetCount() ? anneaux.get_element(v) : nullptr; };

    // 11. Neutral-axis point of each section.
    std::vector<t_vect2> axeNeutre(static_cast<size_t>(nSections));
    for (int32_t v = 0; v < nSections; ++v) {
        const t_vect2 bary = v < p.f_sectionsProperties.GetCount()
                                 ? p.f_sectionsProperties.Items(v)->Sec_BarySection
                                 : t_vect2{1e10f, 1e10f};
        const bool donneeX = std::fabs(bary[0]) <= kMatBarycentreNonDonne;
        const bool donneeY = std::fabs(bary[1]) <= kMatBarycentreNonDonne;
        t_vect2 a;
        if (donneeX || donneeY) {
            const t_vect2 decalage =
                v < p.f_OffsetSectionsTube.GetCount() ? p.f_OffsetSectionsTube.Items(v) : t_vect2{0, 0};
            a = {(donneeX ? bary[0] : 0) + decalage[0], (donneeY ? bary[1] : 0) + decalage[1]};
        } else {
            a = anneau(v) != nullptr ? anneau(v)->GetBaryCentre() : t_vect2{0, 0};
        }
        axeNeutre[static_cast<size_t>(v)] = a;
    }

    // 12. Stations.
    const int32_t nbSousElements = std::clamp(p.f_StructureSubElemsNumber, 1, kMatMaxSousElements);
    const float z0 = p.f_sectionsTube.Items(0)[2];
    const float pas =
        std::fabs(p.f_sectionsTube.Items(nSections - 1)[2] - z0) / static_cast<float>(nbSousElements);
    const t_vect3 vectDir = f_cintre->Getvectdir();
    const t_vect3 corde = f_cintre->GetVectCordeAdim();
    std::vector<t_vect3> stations;
    std::vector<t_vect3> pointsAxeNeutre;
    float tPrecedent = ParametreALongueur(0);
    for (int32_t v = 0; v + 1 < nSections; ++v) {
        const float zV = p.f_sectionsTube.Items(v)[2];
        const float zSuivant = p.f_sectionsTube.Items(v + 1)[2];
        const float tSuivant = ParametreALongueur(zSuivant - z0);
        // The sections' sideways axis on the side where GetImagePoint puts a tube point's y, so that
        // the skin and the named points stand on the same side of the tube.
        const t_vect3 ym = mesh_normalise(vect3_cross(vectDir, corde));
        const int32_t k =
            std::max<int32_t>(2, static_cast<int32_t>(Round(double(zSuivant - zV) / double(pas))));
        for (int32_t i = v == 0 ? 0 : 1; i < k; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(k - 1);
            const float t =
                tPrecedent + static_cast<float>(i) * (tSuivant - tPrecedent) / static_cast<float>(k - 1);
            const t_vect3 centre = PointCintre(t);
            // Towards the foot.
            const t_vect3 tangente = t - kMatPasTangente < 0
                                         ? point3d_sub(centre, PointCintre(t + kMatPasTangente))
                                         : point3d_sub(PointCintre(t - kMatPasTangente), centre);
            // Forward across the section, as GetImagePoint's x axis.
            const t_vect3 xm = mesh_normalise(vect3_cross(ym, tangente));
            t_vect2 avant{0, 0};
            t_vect2 arriere{0, 0};
            for (int32_t j = 0; j < n; ++j) {
                const t_vect2 q = interpoler(point_anneau(anneau(v), j), point_anneau(anneau(v + 1), j), f);
                stations.push_back(dans_section(centre, q, xm, ym));
                if (j == 0 || q[0] > avant[0])
                    avant = q;
                if (j == 0 || q[0] < arriere[0])
                    arriere = q;
            }
            f_poly3dFaceAvant->ajouter(dans_section(centre, avant, xm, ym));
            f_poly3dFaceArriere->ajouter(dans_section(centre, arriere, xm, ym));
            f_poly3dRefLine->ajouter(centre);
            const t_vect2 a =
                interpoler(axeNeutre[static_cast<size_t>(v)], axeNeutre[static_cast<size_t>(v + 1)], f);
            pointsAxeNeutre.push_back(dans_section(centre, a, xm, ym));
            ++f_NbSecGlob;
        }
        tPrecedent = tSuivant;
    }
    f_NptsPerSec = n;
    const int32_t s = f_NbSecGlob;

    // 13. Skin and neutral axis, unless a deformed rig is drawn instead.
    const bool deformable =
        f_rigDeforme.f_ListeObjRigDeforme != nullptr && !p.GetExcludedFromTrimmingPreProcess();
    if (!deformable || p.f_StructureShowInitialMesh) {
        if (p.f_ShowSkin && s > 0) {
            const int32_t base = f_Noeuds.GetCount();
            for (const t_vect3& point : stations)
                Allouer_Noeud(point);
            std::vector<int32_t> ligne;
            for (int32_t st = 0; st < s; ++st) {
                ligne.clear();
                for (int32_t j = 0; j < n; ++j)
                    ligne.push_back(base + st * n + j);
                Allouer_maille(ligne);
            }
            const int32_t premiere = f_Mailles.GetCount();
            for (int32_t j = 0; j < n; ++j) {
                ligne.clear();
                for (int32_t st = 0; st < s; ++st)
                    ligne.push_back(base + j + st * n);
                Allouer_maille(ligne);
                // The ring's last point repeats its first: the last band closes on polyline 0.
                if (j == n - 1)
                    faireFacettes_entreMailles(premiere + n - 2, premiere, true, false, false, true, 0);
                else if (j >= 1)
                    faireFacettes_entreMailles(premiere + j - 1, premiere + j, true, false, false, true, 0);
            }
        }
        if (p.f_ShowNeutralAxis && !pointsAxeNeutre.empty()) {
            std::vector<int32_t> ligne;
            for (const t_vect3& point : pointsAxeNeutre)
                ligne.push_back(Allouer_Noeud(point));
            t_liste_coul4Byte& couleurs = GetListeCoulAmbiantesMailles();
            while (couleurs.GetCount() < f_Mailles.GetCount())
                couleurs.ajouter(couleurElement);
            Allouer_maille(ligne);
            const bool sombre = int32_t(f_couleur.R) + int32_t(f_couleur.G) + int32_t(f_couleur.B) < 385;
            couleurs.ajouter(sombre ? t_coul4Byte{255, 255, 255, 255} : t_coul4Byte{0, 0, 0, 255});
        }
        LisserNormalesFacettes(kMatAngleLissage);
    }

    // 14. What the deformed rig placed is in the element frame already: back to the curve frame,
    // so that the last step leaves it where the rig put it.
    if (deformable) {
        for (int32_t i = 0;
             i < f_ancragesInduits.GetCount() && i < static_cast<int32_t>(f_ancresDeformees.size()); ++i)
            if (f_ancresDeformees[static_cast<size_t>(i)])
                f_ancragesInduits.set_element(
                    i, VersRepereCintre(f_ancragesInduits.Items(i), f_PLowerCon, f_Orientation));
        for (Marqueur& m : marqueurs)
            if (m.deforme)
                m.position = VersRepereCintre(m.position, f_PLowerCon, f_Orientation);
    }

    // 15. Markers.
    for (const Marqueur& m : marqueurs)
        AjouterMaillageAncrage(m.position, p.diago, m.couleur, !m.couleurElement);

    // 16. Everything to the element frame; the normals turn with the nodes.
    const auto versElement = [&](t_liste_vect3& p_points) {
        for (int32_t i = 0; i < p_points.GetCount(); ++i)
            p_points.set_element(i, VersRepereElement(p_points.Items(i), f_PLowerCon, f_Orientation));
    };
    versElement(f_Noeuds);
    versElement(*f_poly3dFaceAvant);
    versElement(*f_poly3dFaceArriere);
    versElement(*f_poly3dRefLine);
    versElement(f_PointsInt);
    versElement(f_ancragesInduits);
    for (int32_t i = 0; i < f_Normales.GetCount(); ++i)
        f_Normales.set_element(i, TournerVecteurOrientation(f_Normales.Items(i), f_Orientation));
    for (int32_t i = 0; i < f_rotAncragesInduits.GetCount(); ++i)
        f_rotAncragesInduits.set_element(
            i, TournerRepereOrientation(f_rotAncragesInduits.Items(i), f_Orientation));
}

} // namespace tv
