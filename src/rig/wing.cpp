// The wing mast element's life cycle, bend, scaling, anchors, mesh and picture.
#include "rig/wing.h"

#include "curves/polygone_3d.h"
#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "rig/wing_normalisation.h"
#include "scene/des_reader.h"
#include "scene/texture_picture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tv {

// Takes ownership of the parameters; a null pointer is replaced by a default set, so the rest of
// the class dereferences f_pWing without checking it.
t_Wing::t_Wing(std::unique_ptr<t_pWing> p_pWing)
    : f_pWing(std::move(p_pWing)), f_TextureMemoryStream(std::make_unique<TMemoryStream>()) {
    if (!f_pWing)
        f_pWing = std::make_unique<t_pWing>();
    // This creates f_cintre, which BuildMesh and the copy constructor dereference unchecked, so it
    // has to run before the wing is meshed or copied.
    t_Wing::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "WING";
    const int32_t parts = f_pWing->f_sections.FindNbPart();
    // The notice compares with the wanted count already capped at kWingMaxMeshSections, so it
    // appears when the point budget cuts the rings, not when that cap alone does.
    const int32_t anneaux = MeshRings(parts);
    if (anneaux < std::min(f_pWing->f_WingNbMeshSections, kWingMaxMeshSections))
        Notice("The wing \"" + f_pWing->nom + "\" has " + std::to_string(parts) + " parts of " +
               std::to_string(f_pWing->f_WingNPtsPerSec) + " points per section; it is built with " +
               std::to_string(anneaux) + " mesh rings, the most a wing of that size takes.");
}

// The number of rings along the wing: the wanted count, lowered so that rings times parts times
// points per ring stays within kWingMaxRingPoints. The budget gives way to a floor of two rings,
// the fewest that facets can join, but a wanted count below two is returned as it is.
int32_t t_Wing::MeshRings(int32_t p_nbParts) const {
    const int32_t voulus = std::min(f_pWing->f_WingNbMeshSections, kWingMaxMeshSections);
    // Without parts there is nothing to share the budget between, and the division below would be
    // by zero.
    if (p_nbParts <= 0)
        return voulus;
    const int32_t pointsParAnneau = WingRingPointCount(f_pWing->f_WingNPtsPerSec) + 1;
    return std::min(voulus, std::max(2, kWingMaxRingPoints / (p_nbParts * pointsParAnneau)));
}

// The parameters, the bend and the picture bytes are duplicated, so changing the copy leaves the
// source alone.
t_Wing::t_Wing(const t_Wing& p_source)
    : t_ElementRigSurReference(p_source), f_pWing(std::make_unique<t_pWing>(*p_source.f_pWing)),
      f_cintre(std::make_unique<t_courbe_parabolik>(*p_source.f_cintre)), f_PLowerCon(p_source.f_PLowerCon),
      f_PUpperCon(p_source.f_PUpperCon), f_Orientation(p_source.f_Orientation),
      f_TextureMemoryStream(std::make_unique<TMemoryStream>()),
      f_listePolySectionProjete(p_source.f_listePolySectionProjete), f_NbSecGlob(p_source.f_NbSecGlob) {
    f_TextureMemoryStream->LoadFromStream(*p_source.f_TextureMemoryStream);
}

t_Wing::~t_Wing() = default;

std::unique_ptr<t_element3D> t_Wing::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_Wing(*this));
}

t_pElt* t_Wing::GetpElt() const {
    return f_pWing.get();
}

void t_Wing::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                   const TStringList* /*p_genresNonSauves*/,
                                   bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    write_wing_block(p_liste, *f_pWing, DesBaseLines());
}

bool t_Wing::GetExcludedFromTrimmingPreProcess() const {
    return f_pWing->GetExcludedFromTrimmingPreProcess();
}

// Tells whether a picture is named, not whether one is loaded: LoadPicture can leave the stream
// empty while the name is set.
bool t_Wing::HasTexture() const {
    return !f_pWing->PictureFilename.empty();
}

TStream* t_Wing::GetStreamTexture() {
    return f_TextureMemoryStream.get();
}

// The local copies start at the computed anchor and go through the deformed rig's lookup before
// the base class records them. BuildMesh draws its markers at the returned position, so callers
// should use that rather than the one they passed in.
t_vect3 t_Wing::AjouterAncrageInduit(const std::string& p_nom, t_vect3 p_ancrage,
                                     const t_mat44& p_rotAncrage) {
    t_vect3 position = p_ancrage;
    t_mat44 rotation = p_rotAncrage;
    f_rigDeforme.FindAnchor(p_nom, p_rotAncrage, f_scene, "t_Wing", f_positionnementGlobal, *this, position,
                            rotation);
    return t_ElementRig::AjouterAncrageInduit(p_nom, position, rotation);
}

// ---- life cycle ---------------------------------------------------------------------------------

void t_Wing::ReInitFromParams(bool p_recurse) {
    t_ElementRig::ReInitFromParams(p_recurse);
    if (f_scene != nullptr)
        PlaceOnReferencePoint();
    const t_pWing& p = *f_pWing;
    f_position = mat44_from_angles_translation(p.angles, p.posi, true);

    // The same bend over a unit chord gives the chord whose developed length is the top level's
    // height: level heights are lengths along the bent spar.
    const t_liste_reels& hauteurs = p.f_sections.f_LevelHeights;
    // The last entry is taken as the top, so the level heights must run upwards; an empty list
    // gives a height of zero.
    const float Htop = hauteurs.GetCount() > 0 ? hauteurs.GET_valeur(hauteurs.GetCount() - 1) : 0.0f;
    t_courbe_parabolik sonde({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    sonde.set_vapo(p.f_vaCintre, p.f_poCintre);
    const float L1 = sonde.GetPolygone3d().longueur_dev();
    // Enlarging a curve enlarges its length by the same factor, so one division is enough. For a
    // top height of 30 and a unit developed length of 1.2, the chord is 25.
    const float c = L1 > 0 ? Htop * (1.0f / L1) : Htop;
    // The third vector is scaled with the chord, which keeps this curve an exact enlargement of
    // the probe.
    f_cintre = std::make_unique<t_courbe_parabolik>(t_vect3{0, 0, 0}, t_vect3{0, c, 0}, t_vect3{c, 0, 0});
    f_cintre->set_vapo(p.f_vaCintre, p.f_poCintre);
}

bool t_Wing::PlaceOnReferencePoint() {
    t_pWing& p = *f_pWing;
    return PlacerSurAncrageReference(p, p.f_RefPt1, p.f_RefInternePt1, false, p.f_pt1, true);
}

void t_Wing::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    t_pWing& p = *f_pWing;
    p.f_sections.Scale(p_facteur);
    p.diago *= p_facteur;
    for (int32_t i = 0; i < p.listePoints.GetCount(); ++i)
        p.listePoints.set_element(i, vect3_scale(p.listePoints.Items(i), p_facteur));
    // The element held fixed during the scaling keeps its own position and only changes size.
    if (p_elementFixe != this)
        p.posi = vect3_scale(p.posi, p_facteur);
    p.f_LowerConnection = vect3_scale(p.f_LowerConnection, p_facteur);
    p.f_UpperConnection = vect3_scale(p.f_UpperConnection, p_facteur);
    // Comes last because the chord of the bend is derived from the level heights scaled above.
    ReInitFromParams(true);
}

// ---- mesh -------------------------------------------------------------------------------------------

void t_Wing::BuildMesh() {
    // 1.
    invalider3D();
    t_pWing& p = *f_pWing;
    // The reference may have moved since the parameters were last applied, so the placement is
    // redone and the matrix rebuilt when it reports success.
    if (PlaceOnReferencePoint())
        f_position = mat44_from_angles_translation(p.angles, p.posi, true);

    // 2 and 3.
    ViderAncragesInduits();
    const float H = f_cintre->GetPolygone2d().longueur_dev();
    // Without two levels the wing has no length to speak of: everything stands at its foot.
    const bool sansSurface = p.f_sections.f_LevelHeights.GetCount() < 2;
    std::vector<t_vect3> marqueurs;
    f_PLowerCon = PointAtParam(0.0f);
    marqueurs.push_back(AjouterAncrageInduit("Anc_0", f_PLowerCon, mat44_identity()));
    // With fewer than two levels the upper anchor coincides with the lower one, yet both names are
    // still registered.
    f_PUpperCon = sansSurface ? f_PLowerCon : PointAtParam(1.0f);
    marqueurs.push_back(AjouterAncrageInduit("Anc_1", f_PUpperCon, mat44_identity()));
    f_Orientation = 0;

    // 4.
    for (int32_t i = 0; i < p.listePoints.GetCount() && i < p.listeNoms.GetCount(); ++i) {
        // The foot is the fallback position, kept when there is no surface to place the point on.
        t_vect3 position = f_PLowerCon;
        t_mat44 repere = mat44_identity();
        if (!sansSurface)
            PlacePointOnWing(p.listePoints.Items(i), true, position, repere, kWingDelta, H);
        marqueurs.push_back(AjouterAncrageInduit(p.listeNoms[i], position, repere));
    }

    // 5. Nodes, one closed polyline per ring, facets between the rings of a part.
    t_sectionPointsArrays anneaux;
    int32_t nbSecGlob = 0;
    if (!sansSurface)
        CalculerPointsSections(anneaux, nbSecGlob, nullptr, kWingDelta);
    // The points are indexed by ring, then by part; the first ring tells how many parts there are.
    const size_t nbParts = anneaux.empty() ? 0 : anneaux.front().size();
    std::vector<int32_t> ligne;
    for (size_t part = 0; part < nbParts; ++part) {
        // Starting afresh for each part keeps facets from joining the last ring of one part to the
        // first ring of the next.
        int32_t precedente = -1;
        // A part ends at its first ring without points. With five rings and a part empty from the
        // fourth, three polylines and two bands of facets are made.
        for (size_t r = 0; r < anneaux.size() && !anneaux[r][part].empty(); ++r) {
            ligne.clear();
            for (const t_vect3& point : anneaux[r][part])
                ligne.push_back(Allouer_Noeud(point));
            const int32_t maille = Allouer_maille(ligne);
            if (precedente >= 0)
                faireFacettes_entreMailles(precedente, maille, false, false, false, false, 0);
            precedente = maille;
        }
    }
    f_NbSecGlob = nbSecGlob;

    // 6.
    for (const t_vect3& position : marqueurs)
        AjouterMaillageAncrage(position, p.diago, t_coul4Byte{}, false);

    // 7. The polylines seen along the spar.
    f_listePolySectionProjete.vider();
    for (int32_t m = 0; m < f_Mailles.GetCount(); ++m) {
        const int32_t n = f_Mailles.GET_count(m);
        if (n < 1)
            continue;
        t_polygone_3d poly;
        for (int32_t k = 0; k < n; ++k) {
            const int32_t indice = f_Mailles.GET_valeur(m, k);
            // Indices outside the node list are skipped, so a polyline may be projected with fewer
            // points than the mesh line holds.
            if (indice >= 0 && indice < f_Noeuds.GetCount())
                poly.ajouter(f_Noeuds.Items(indice));
        }
        f_listePolySectionProjete.Ajouter(
            ProjectPoly3dOnPlaneFrame(poly, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}));
    }

    // 8 to 10.
    if (p.PictureChanged)
        LoadPicture();
    // Must follow the projected polylines, whose bounds it reads, and precede the clearing of
    // PictureChanged, which it tests.
    UpdateTextureProjection();
    p.PictureChanged = false;
    f_maillage_Ok = true;
}

void t_Wing::LoadPicture() {
    // Emptied before any test, so a picture that was removed or cannot be found does not leave the
    // previous one behind.
    f_TextureMemoryStream->Clear();
    const t_pWing& p = *f_pWing;
    if (p.PictureFilename.empty() || f_scene == nullptr || f_scene->Getchemin().empty())
        return;
    // Only the picture's bare name, in the folder of the scene's description.
    const std::string dossier = des_folder_of(f_scene->Getchemin());
    const std::string fichier = find_element_file(dossier, p.PictureFilename, dossier);
    if (!fichier.empty())
        load_texture_picture(fichier, *f_TextureMemoryStream);
}

void t_Wing::UpdateTextureProjection() {
    const t_pWing& p = *f_pWing;
    t_projectionTexture projection = f_projectionTexture;
    // A changed picture drops the old texture id; otherwise the id is carried over with the rest
    // of the current projection.
    if (p.PictureChanged)
        projection.idTexture = -1;
    projection.texturePos = {0, 0};
    projection.textureScale = 1;
    projection.textureRotation = 0;
    projection.textureRef = 3;
    projection.projection3DVector = {0, 0, -1};
    projection.projection3DCenter = {0, 0, 0};
    projection.projection3DRefU = {1, 0, 0};
    projection.projection3DRefV = {0, 1, 0};
    const t_cadre cadre = f_listePolySectionProjete.cadre();
    projection.ProjectiveDef_SrcRef = {cadre.minX, cadre.minY};
    // The source rectangle is the bounding box of all the projected polylines: x from -0.2 to 0.8
    // gives an origin of -0.2 and a width of 1.
    projection.ProjectiveDef_SrcSize = {cadre.MaxX - cadre.minX, cadre.MaxY - cadre.minY};
    // Each missing corner falls back on its own default, so a list of two corners supplies the
    // first two and the defaults complete the rest.
    const auto coin = [&p](int32_t i) {
        return i < p.CadreMappedOnPicture.GetCount() ? p.CadreMappedOnPicture.Items(i)
                                                     : DefaultPictureCorner(i);
    };
    projection.ProjectiveDef_DstPt0 = coin(0);
    projection.ProjectiveDef_DstPt1 = coin(1);
    projection.ProjectiveDef_DstPt2 = coin(2);
    projection.ProjectiveDef_DstPt3 = coin(3);
    f_projectionTexture = projection;
}

} // namespace tv
