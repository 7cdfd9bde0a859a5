// The section hull's mesh: the sections added between the drawn ones, one polyline per section,
// the facet bands between them, the two end caps triangulated by the triangulator program, and
// the anchors.
#include "foundation/mat44.h"
#include "scene_objects/coque.h"
#include "scene_objects/coque_adv.h"
#include "scene_objects/work_folder.h"
#include "surface/delaunay_ext.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// Sections whose points agree this closely with their mirrors get mirrored facet bands.
constexpr float kHullSymmetryTolerance = 0.001f;
// A cap is left open when the smaller side of its outline's frame is at most this, or when its
// area is at most this fraction of the square of the larger side.
constexpr float kCapMinSide = 0.001f;
constexpr float kCapMinFill = 0.001f;
// Normals of facets meeting at more than this angle stay apart when smoothed.
constexpr float kHullSmoothingAngle = 20.0f * std::numbers::pi_v<float> / 180.0f;
// Steiner points removal mode given to the triangulator.
constexpr int32_t kCapSteinerMode = 1;

} // namespace

void t_CoqueAdv::RecupererSectionsInduites(bool* p_erreurDite) {
    t_pCoqueAdv& p = *f_pCoqueAdv;
    const t_listeSectionsCoque& U = p.f_listeSectionsCoque;
    t_listeSectionsCoque& induites = p.f_listeSectionsCoqueInduites;
    induites.copie(U);
    const int32_t N = p.f_PrecisionNbSectionsInduites;
    if (U.GetCount() == 0 || N < 2)
        return;
    const float debut = U.get_section(0)->f_posLongitudinale;
    const float pas = (U.get_section(U.GetCount() - 1)->f_posLongitudinale - debut) / static_cast<float>(N);
    const float distanceMin = std::fabs(pas) / 5;
    for (int32_t k = 1; k < N; ++k) {
        const float pos = induites.get_section(0)->f_posLongitudinale + static_cast<float>(k) * pas;
        bool occupe = false;
        for (const auto& section : induites)
            occupe = occupe || std::fabs(section->f_posLongitudinale - pos) < distanceMin;
        if (occupe)
            continue;
        int32_t indice = 0;
        std::unique_ptr<t_sectionCoque> nouvelle = U.GetNouvelleSectionAtPos(indice, pos, p_erreurDite);
        nouvelle->SetAllPtsLisses();
        induites.inserer_section(std::move(nouvelle), induites.GetIndiceNouvelleSectionAtPos(pos));
    }
}

void t_CoqueAdv::BuildCap(const t_sectionCoque& p_section, int32_t p_premierNoeud, t_vect3 p_normale,
                          bool p_tourne) {
    const int32_t m = Allouer_Normale(p_normale);
    const t_polygone_2d& contour = p_section.f_listePoints;
    if (contour.GetCount() < 4)
        return;
    const t_cadre cadre = contour.cadre(true);
    const float grand = std::max(cadre.hauteur, cadre.largeur);
    const float petit = std::min(cadre.hauteur, cadre.largeur);
    if (petit <= kCapMinSide || contour.Getsurface() / (grand * grand) <= kCapMinFill)
        return;
    t_delaunay_ext triangulateur;
    triangulateur.InitialiseListePoint(contour, 0, 0, true);
    if (!triangulateur.TriangulerV2({}, scene_objects_work_folder(), true, kCapSteinerMode, true, 0.0f, 1.0f,
                                    0.0f, 0.0f, -1.0f, "", false, false, 0, {}, "", false, true))
        return;
    const int32_t noeuds = f_Noeuds.GetCount();
    for (const TNoeudTriang* t = triangulateur.ListeTriang.LireTete(); t != nullptr; t = t->LireSuivant()) {
        const TNoeudPoint* coins[3] = {t->LireTriP1(), t->LireTriP2(), t->LireTriP3()};
        int32_t n[3] = {0, 0, 0};
        bool valide = true;
        for (int c = 0; c < 3; ++c) {
            valide = valide && coins[c] != nullptr && coins[c]->indice >= 0;
            n[c] = valide ? p_premierNoeud + coins[c]->indiceExport : -1;
            valide = valide && n[c] >= 0 && n[c] < noeuds;
        }
        if (!valide)
            continue;
        if (p_tourne)
            std::swap(n[1], n[2]);
        const int32_t facette[6] = {m, n[0], m, n[1], m, n[2]};
        Allouer_facette(facette);
    }
}

void t_CoqueAdv::BuildMesh() {
    invalider3D();
    t_pCoqueAdv& p = *f_pCoqueAdv;
    bool erreurDite = false;
    if (!f_representeSkeleton)
        RecupererSectionsInduites(&erreurDite);
    const t_listeSectionsCoque& L =
        f_representeSkeleton ? p.f_listeSectionsCoque : p.f_listeSectionsCoqueInduites;

    // The bands face out of the hull for clockwise outlines on sections that run towards -X;
    // counter-clockwise outlines, or sections running towards +X (as the built-in hull's do), turn
    // them round, and both together leave them as they are.
    const bool versPlusX = L.GetCount() > 1 && L.get_section(L.GetCount() - 1)->f_posLongitudinale >
                                                   L.get_section(0)->f_posLongitudinale;
    const bool inverse =
        (L.GetCount() > 0 && L.get_section(0)->f_listePoints.SensRotationIsTrigo()) != versPlusX;
    const bool symetrique = L.IsSymetrique(kHullSymmetryTolerance);
    int32_t r = 0;
    for (const auto& section : L) {
        r = f_Noeuds.GetCount();
        std::vector<int32_t> maille;
        for (const t_vect2& point : section->f_listePoints.Elements())
            maille.push_back(Allouer_Noeud({section->f_posLongitudinale, point[1], point[0]}));
        Allouer_maille(maille);
    }
    if (f_creerFacettes)
        for (int32_t k = 0; k + 1 < L.GetCount(); ++k)
            faireFacettes_entreMailles(k, k + 1, inverse, symetrique, false, false, -1);
    if (L.GetCount() > 0) {
        // Both caps face out of the hull: the first along +X and the last along -X when the
        // sections run towards -X, the other way round when they run towards +X.
        BuildCap(*L.get_section(0), 0, {versPlusX ? -1.0f : 1.0f, 0, 0}, versPlusX);
        BuildCap(*L.get_section(L.GetCount() - 1), r, {versPlusX ? 1.0f : -1.0f, 0, 0}, !versPlusX);
    }
    LisserNormalesFacettes(kHullSmoothingAngle);
    DistordreNoeuds(p.distorsion);
    publish_hull_anchors(*this, p.listeParamsAncragesInduits, Getidentificateur(), p.diago, true);
    f_maillage_Ok = true;
}

} // namespace tv
