// The mast's mesh: its anchors (foot, top, connection and named points), the stations along the
// bend with their section rings, the face lines and the bend line, the skin, the neutral axis and
// the anchor markers, all brought to the element frame.
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/codecs.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "rig/mat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tv {

namespace {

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

// The colour of named point i: its own when its default-colour flag is off and it has one,
// else the element's; pv_couleurElement tells which.
t_coul4Byte couleur_point(const t_pMat& p_params, int32_t i, t_coul4Byte p_couleurElement,
                          bool& pv_couleurElement) {
    pv_couleurElement =
        i >= p_params.listeCouleursDefault.GetCount() || p_params.listeCouleursDefault.Items(i);
    return !pv_couleurElement && i < p_params.listeCouleurs.GetCount() ? p_params.listeCouleurs.Items(i)
                                                                       : p_couleurElement;
}

// The station count of each pair of sections: the pair's height in steps, at least 2. A height
// that is no number (no step, or beyond a float) takes 2.
std::vector<int32_t> stations_des_paires(const t_liste_vect3& p_sections, double p_pas) {
    std::vector<int32_t> k;
    for (int32_t v = 0; v + 1 < p_sections.GetCount(); ++v) {
        const float hauteur = p_sections.Items(v + 1)[2] - p_sections.Items(v)[2];
        // Far beyond any bound below, and within an int32_t.
        const double enPas = std::min(double(hauteur) / p_pas, 1e9);
        k.push_back(enPas > 2 ? static_cast<int32_t>(Round(enPas)) : 2);
    }
    return k;
}

// The stations of the pairs together, the first pair's first included.
int64_t stations_au_total(const std::vector<int32_t>& p_k) {
    int64_t total = 1;
    for (int32_t k : p_k)
        total += k - 1;
    return total;
}

// The neutral-axis point of each section: its given barycentre (with the section's offset) when
// a coordinate of it is given, else the centroid of its ring.
std::vector<t_vect2> axe_neutre_des_sections(const t_pMat& p_params, const t_liste_polygone_2d& p_anneaux) {
    const int32_t nSections = p_params.f_sectionsTube.GetCount();
    std::vector<t_vect2> axeNeutre(static_cast<size_t>(nSections));
    for (int32_t v = 0; v < nSections; ++v) {
        const t_vect2 bary = v < p_params.f_sectionsProperties.GetCount()
                                 ? p_params.f_sectionsProperties.Items(v)->Sec_BarySection
                                 : t_vect2{1e10f, 1e10f};
        const bool donneeX = std::fabs(bary[0]) <= kMatBarycentreNonDonne;
        const bool donneeY = std::fabs(bary[1]) <= kMatBarycentreNonDonne;
        t_vect2 a;
        if (donneeX || donneeY) {
            const t_vect2 decalage = v < p_params.f_OffsetSectionsTube.GetCount()
                                         ? p_params.f_OffsetSectionsTube.Items(v)
                                         : t_vect2{0, 0};
            a = {(donneeX ? bary[0] : 0) + decalage[0], (donneeY ? bary[1] : 0) + decalage[1]};
        } else {
            const t_polygone_2d* anneau = v < p_anneaux.GetCount() ? p_anneaux.get_element(v) : nullptr;
            a = anneau != nullptr ? anneau->GetBaryCentre() : t_vect2{0, 0};
        }
        axeNeutre[static_cast<size_t>(v)] = a;
    }
    return axeNeutre;
}

} // namespace

int32_t PointsParAnneauMat(const t_pMat& p_params) {
    int32_t n = 37;
    if (p_params.f_StructureNbPtsToDescribeHalfSection > 0) {
        n = 2 * std::min(p_params.f_StructureNbPtsToDescribeHalfSection, kMatMaxPointsDemiSection) - 1;
    } else if (p_params.f_listePolySections.GetCount() > 0 &&
               p_params.f_listePolySections.get_element(0) != nullptr &&
               p_params.f_listePolySections.get_element(0)->GetCount() >= 1) {
        n = p_params.f_listePolySections.get_element(0)->GetCount();
    }
    return std::max(n, 3);
}

// The working state of BuildMesh, handed from step to step: the anchor markers published so far,
// the bend's length, the foot and top references, the rings and what the stations give.
struct t_Mat::MaillageEnCours {
    // An anchor marker: where, in which colour, whether it takes the element's colour, and
    // whether the deformed rig placed it.
    struct Marqueur {
        t_vect3 position;
        t_coul4Byte couleur;
        bool couleurElement = true;
        bool deforme = false;
    };

    t_coul4Byte couleurElement;
    std::vector<Marqueur> marqueurs;
    float longueur = 0.0f;
    t_vect3 pied{0, 0, 0};
    t_vect3 tete{0, 0, 0};
    int32_t pointsParAnneau = 0;
    t_liste_polygone_2d anneaux;
    std::vector<t_vect3> stations;
    std::vector<t_vect3> pointsAxeNeutre;

    const t_polygone_2d* anneau(int32_t v) const {
        return v < anneaux.GetCount() ? anneaux.get_element(v) : nullptr;
    }
};

void t_Mat::ReinitialiserMaillage() {
    invalider3D();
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
}

void t_Mat::PublierAncre(MaillageEnCours& pv_m, const std::string& p_nom, t_vect3 p_point,
                         const t_mat44& p_rotation, t_coul4Byte p_couleur, bool p_couleurElement) {
    const t_vect3 position = AjouterAncrageInduit(p_nom, p_point, p_rotation);
    pv_m.marqueurs.push_back({position, p_couleur, p_couleurElement, f_ancresDeformees.back()});
}

// No length: every anchor at the origin with the identity frame.
void t_Mat::PublierAncresALOrigine(MaillageEnCours& pv_m) {
    const t_pMat& p = *f_pMat;
    PublierAncre(pv_m, "Anc_0", {0, 0, 0}, mat44_identity(), pv_m.couleurElement, true);
    PublierAncre(pv_m, "Anc_1", {0, 0, 0}, mat44_identity(), pv_m.couleurElement, true);
    for (int32_t i = 0; i < p.listePoints.GetCount() && i < p.listeNoms.GetCount(); ++i) {
        bool parDefaut = true;
        const t_coul4Byte couleur = couleur_point(p, i, pv_m.couleurElement, parDefaut);
        PublierAncre(pv_m, p.listeNoms[i], {0, 0, 0}, mat44_identity(), couleur, parDefaut);
    }
}

// The foot and the top, never beyond the tube.
void t_Mat::PublierPiedEtTete(MaillageEnCours& pv_m) {
    t_mat44 rotation;
    t_vect3 direction;
    f_PLowerCon = GetImagePoint({0, 0, 0}, false, pv_m.longueur, kMatPasTangente, rotation, direction);
    PublierAncre(pv_m, "Anc_0", f_PLowerCon, rotation, pv_m.couleurElement, true);
    pv_m.pied = PointCintre(0.0f);
    f_PUpperCon =
        GetImagePoint({0, 0, pv_m.longueur}, false, pv_m.longueur, kMatPasTangente, rotation, direction);
    PublierAncre(pv_m, "Anc_1", f_PUpperCon, rotation, pv_m.couleurElement, true);
    pv_m.tete = PointCintre(1.0f);
}

// A connection point: a named point, or one the mast adds under a free name.
void t_Mat::PlacerConnexion(const MaillageEnCours& p_m, bool p_specifique, std::string& p_ref,
                            t_vect3& p_connexion, const char* p_nomBase, t_vect3& pv_reference,
                            t_vect3& pv_image) {
    if (!p_specifique)
        return;
    t_pMat& p = *f_pMat;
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
        p.listeCouleurs.ajouter(p_m.couleurElement);
        p.listeCouleursDefault.ajouter(true);
    }
    pv_reference = {p_connexion[0], p_connexion[2], 0};
    t_mat44 r;
    t_vect3 d;
    pv_image = GetImagePoint(p_connexion, false, p_m.longueur, kMatPasTangente, r, d);
}

// Named points, beyond the tube when they lie beyond it.
void t_Mat::PublierPointsNommes(MaillageEnCours& pv_m) {
    const t_pMat& p = *f_pMat;
    t_mat44 rotation;
    t_vect3 direction;
    for (int32_t i = 0; i < p.listePoints.GetCount() && i < p.listeNoms.GetCount(); ++i) {
        const t_vect3 image =
            GetImagePoint(p.listePoints.Items(i), true, pv_m.longueur, kMatPasTangente, rotation, direction);
        bool parDefaut = true;
        const t_coul4Byte couleur = couleur_point(p, i, pv_m.couleurElement, parDefaut);
        PublierAncre(pv_m, p.listeNoms[i], image, rotation, couleur, parDefaut);
    }
}

// The stations along the bend: each pair of sections gives stations in proportion to its height,
// each a ring interpolated between the two sections' rings, with its points on the face lines,
// the bend line and the neutral axis.
void t_Mat::ConstruireStations(MaillageEnCours& pv_m, const std::vector<t_vect2>& p_axeNeutre) {
    const t_pMat& p = *f_pMat;
    const int32_t n = pv_m.pointsParAnneau;
    const int32_t nSections = p.f_sectionsTube.GetCount();
    const int32_t nbSousElements = std::clamp(p.f_StructureSubElemsNumber, 1, kMatMaxSousElements);
    const float z0 = p.f_sectionsTube.Items(0)[2];
    const float pas =
        std::fabs(p.f_sectionsTube.Items(nSections - 1)[2] - z0) / static_cast<float>(nbSousElements);
    std::vector<int32_t> stations = stations_des_paires(p.f_sectionsTube, pas);
    // Rising sections get at most the sub-elements plus one station each; going back down, unbounded.
    const int64_t plafond = int64_t(nbSousElements) + nSections;
    if (stations_au_total(stations) > plafond) {
        double parcours = 0;
        for (int32_t v = 0; v + 1 < nSections; ++v)
            parcours += std::fabs(p.f_sectionsTube.Items(v + 1)[2] - p.f_sectionsTube.Items(v)[2]);
        // The steps spread over the sections' whole run, up and down, as a rising mast's are.
        stations = stations_des_paires(p.f_sectionsTube, parcours / nbSousElements);
        Notice("The sections of the mast \"" + p.nom + "\" go back down the tube; it is built with " +
               std::to_string(stations_au_total(stations)) + " stations, its " +
               std::to_string(nbSousElements) + " sub-elements spread over the sections' whole run.");
    }
    const t_vect3 vectDir = f_cintre->Getvectdir();
    const t_vect3 corde = f_cintre->GetVectCordeAdim();
    float tPrecedent = ParametreALongueur(0);
    for (int32_t v = 0; v + 1 < nSections; ++v) {
        const float zSuivant = p.f_sectionsTube.Items(v + 1)[2];
        const float tSuivant = ParametreALongueur(zSuivant - z0);
        // The sections' sideways axis on the side where GetImagePoint puts a tube point's y, so that
        // the skin and the named points stand on the same side of the tube.
        const t_vect3 ym = vect3_unit(vect3_cross(vectDir, corde));
        const int32_t k = stations[static_cast<size_t>(v)];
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
            const t_vect3 xm = vect3_unit(vect3_cross(ym, tangente));
            t_vect2 avant{0, 0};
            t_vect2 arriere{0, 0};
            for (int32_t j = 0; j < n; ++j) {
                const t_vect2 q =
                    interpoler(point_anneau(pv_m.anneau(v), j), point_anneau(pv_m.anneau(v + 1), j), f);
                pv_m.stations.push_back(dans_section(centre, q, xm, ym));
                if (j == 0 || q[0] > avant[0])
                    avant = q;
                if (j == 0 || q[0] < arriere[0])
                    arriere = q;
            }
            f_poly3dFaceAvant->ajouter(dans_section(centre, avant, xm, ym));
            f_poly3dFaceArriere->ajouter(dans_section(centre, arriere, xm, ym));
            f_poly3dRefLine->ajouter(centre);
            const t_vect2 a =
                interpoler(p_axeNeutre[static_cast<size_t>(v)], p_axeNeutre[static_cast<size_t>(v + 1)], f);
            pv_m.pointsAxeNeutre.push_back(dans_section(centre, a, xm, ym));
            ++f_NbSecGlob;
        }
        tPrecedent = tSuivant;
    }
}

// The skin: one polyline round each station's ring, one along each ring point, and the facets of
// the bands between them.
void t_Mat::MaillerPeau(const MaillageEnCours& p_m) {
    const int32_t n = p_m.pointsParAnneau;
    const int32_t s = f_NbSecGlob;
    const int32_t base = f_Noeuds.GetCount();
    for (const t_vect3& point : p_m.stations)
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

// The neutral axis: one polyline, white on a dark mast and black on a light one.
void t_Mat::MaillerAxeNeutre(const MaillageEnCours& p_m) {
    std::vector<int32_t> ligne;
    for (const t_vect3& point : p_m.pointsAxeNeutre)
        ligne.push_back(Allouer_Noeud(point));
    t_liste_coul4Byte& couleurs = GetListeCoulAmbiantesMailles();
    while (couleurs.GetCount() < f_Mailles.GetCount())
        couleurs.ajouter(p_m.couleurElement);
    Allouer_maille(ligne);
    const bool sombre = int32_t(f_couleur.R) + int32_t(f_couleur.G) + int32_t(f_couleur.B) < 385;
    couleurs.ajouter(sombre ? t_coul4Byte{255, 255, 255, 255} : t_coul4Byte{0, 0, 0, 255});
}

// What the deformed rig placed is in the element frame already: back to the curve frame, so that
// the move to the element frame leaves it where the rig put it.
void t_Mat::RamenerAncresDeformeesAuCintre(MaillageEnCours& pv_m) {
    for (int32_t i = 0;
         i < f_ancragesInduits.GetCount() && i < static_cast<int32_t>(f_ancresDeformees.size()); ++i)
        if (f_ancresDeformees[static_cast<size_t>(i)])
            f_ancragesInduits.set_element(
                i, VersRepereCintre(f_ancragesInduits.Items(i), f_PLowerCon, f_Orientation));
    for (MaillageEnCours::Marqueur& m : pv_m.marqueurs)
        if (m.deforme)
            m.position = VersRepereCintre(m.position, f_PLowerCon, f_Orientation);
}

void t_Mat::PoserMarqueurs(const MaillageEnCours& p_m) {
    for (const MaillageEnCours::Marqueur& m : p_m.marqueurs)
        AjouterMaillageAncrage(m.position, f_pMat->diago, m.couleur, !m.couleurElement);
}

// Everything to the element frame; the normals turn with the nodes.
void t_Mat::PasserAuRepereElement() {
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

void t_Mat::BuildMesh() {
    // The mesh emptied, the bend rebuilt and the mast placed on its reference.
    ReinitialiserMaillage();
    t_pMat& p = *f_pMat;
    MaillageEnCours m;
    m.couleurElement = {f_couleur.R, f_couleur.G, f_couleur.B, f_couleurAlpha};
    if (IsDegenerate()) {
        PublierAncresALOrigine(m);
        PoserMarqueurs(m);
        return;
    }

    m.longueur = f_cintre->GetPolygone3d().longueur_dev();
    PublierPiedEtTete(m);
    PlacerConnexion(m, p.f_SpecificLowerConnection, p.f_SpecificLowerConnectionRef, p.f_LowerConnection,
                    "LOWERCON", m.pied, f_PLowerCon);
    PlacerConnexion(m, p.f_SpecificUpperConnection, p.f_SpecificUpperConnectionRef, p.f_UpperConnection,
                    "UPPERCON", m.tete, f_PUpperCon);
    // The turn that brings the connections' line onto the bend's chord.
    f_Orientation = vect2_angle({f_PUpperCon[0] - f_PLowerCon[0], f_PUpperCon[1] - f_PLowerCon[1]},
                                {m.tete[0] - m.pied[0], m.tete[1] - m.pied[1]});
    PublierPointsNommes(m);

    if (p.f_StructureNbPtsToDescribeHalfSection > kMatMaxPointsDemiSection)
        Notice(
            "The mast \"" + p.nom + "\" asks for " + std::to_string(p.f_StructureNbPtsToDescribeHalfSection) +
            " points per half section; it is built with " + std::to_string(kMatMaxPointsDemiSection) + ".");
    m.pointsParAnneau = PointsParAnneauMat(p);
    DiscretiserSections(m.pointsParAnneau, m.anneaux);
    ConstruireStations(m, axe_neutre_des_sections(p, m.anneaux));
    f_NptsPerSec = m.pointsParAnneau;

    // Skin and neutral axis, unless a deformed rig is drawn instead.
    const bool deformable =
        f_rigDeforme.f_ListeObjRigDeforme != nullptr && !p.GetExcludedFromTrimmingPreProcess();
    if (!deformable || p.f_StructureShowInitialMesh) {
        if (p.f_ShowSkin && f_NbSecGlob > 0)
            MaillerPeau(m);
        if (p.f_ShowNeutralAxis && !m.pointsAxeNeutre.empty())
            MaillerAxeNeutre(m);
        LisserNormalesFacettes(kMatAngleLissage);
    }
    if (deformable)
        RamenerAncresDeformeesAuCintre(m);
    PoserMarqueurs(m);
    PasserAuRepereElement();
}

} // namespace tv
