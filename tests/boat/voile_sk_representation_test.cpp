/*
 * Checks how a sail assembles its 3D representation. Visibility switches choose which meshes
 * GetMaillage_3D puts into the sail's container, in an order fixed by the sail, while the skeleton
 * and the plans keep ownership of theirs. The plans make their meshes on demand and hold them
 * until invalidated, so a typical test sets switches, calls GetMaillage_3D and compares the child
 * pointers with those the owners hold. The last tests cover the yarns mode, the surfaces, the
 * texture properties and the placement.
 */
#include "boat/sail/voile_sk.h"

#include "boat/voile_sk_fixtures.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tv {
namespace {

// Gives the children in container order as plain pointers, so that tests can compare both identity
// and order. Nothing is owned: a pointer is good only while the mesh's owner keeps the mesh.
std::vector<const t_element3D*> children(const t_elt3d_complexe& p_conteneur) {
    std::vector<const t_element3D*> enfants;
    for (int32_t i = 0; i < p_conteneur.Getelements().GetCount(); ++i)
        enfants.push_back(p_conteneur.Getelements().get_element(i));
    return enfants;
}

TEST(SailRepresentation, EverySwitchOffGivesTheSettingsOnly) {
    const auto sail = test::sail_with_plans();
    t_projectionTexture texture;
    texture.textureRef = 1;
    sail->GetProprietesVoile().SetprojectionTexture(texture);
    // The skeleton switch is on while the whole representation is off, and the container must
    // still be empty: Setmaillage_3D_actif overrides the single switches.
    sail->Setvisu_maillage_Squelette(true);
    sail->Setmaillage_3D_actif(false);
    EXPECT_TRUE(children(sail->GetMaillage_3D()).empty());
    sail->Setmaillage_3D_actif(true);
    sail->Setvisu_maillage_Squelette(false);

    const t_elt3d_complexe& conteneur = sail->GetMaillage_3D();
    EXPECT_TRUE(children(conteneur).empty());
    EXPECT_EQ(conteneur.Getidentificateur(), "Voile");
    EXPECT_EQ(conteneur.Getgenre(), "Voile");
    EXPECT_EQ(conteneur.Getcouleur(), (t_coulRGB{120, 120, 120}));
    EXPECT_EQ(conteneur.GetCouleurAmbiante(), (t_coul4{0.9f, 0.2f, 0.8f, 0.9f}));
    EXPECT_FALSE(conteneur.GetDessinGroupe());
    // The texture frame is written back: the tack is the centre for reference 1.
    const t_projectionTexture cadre = sail->GetProprietesVoile().GetprojectionTexture();
    EXPECT_EQ(cadre.projection3DCenter, sail->Getskeleton()->Gettriangle().amure);
    EXPECT_NE(cadre.projection3DVector, (t_vect3{0, 0, 0}));
}

TEST(SailRepresentation, SwitchesChooseTheMeshesInTheirOrder) {
    const auto sail = test::sail_with_plans();
    t_plan_de_coupe& coupe = *sail->GetPlanDeCoupe();
    // Meshes the plan holds as current are taken as they are.
    coupe.f_maillage_coutures = std::make_unique<t_elt3d_complexe>();
    // The flag goes with the mesh: together they make the plan hand out this empty mesh instead of
    // making one, so the test knows the pointer to expect.
    coupe.f_maillage_coutures_ok = true;
    coupe.f_maillage_panneaux = std::make_unique<t_elt3d_complexe>();
    coupe.f_liste_panneaux_3d_calculee = true;
    const t_arbre_zones& racine = *coupe.Getarbre_zones();
    sail->Setvisu_maillage_coutures(true);
    const std::vector<const t_element3D*> coutures = children(sail->GetMaillage_3D());
    // One switch brings two children: the seam mesh and the contours held by the root zone.
    EXPECT_EQ(coutures, (std::vector<const t_element3D*>{coupe.f_maillage_coutures.get(),
                                                         racine.f_elt3d_complexe_ContoursInternes.get()}));
    EXPECT_FALSE(sail->GetMaillage_3D().GetDessinGroupe());

    // Set in another order than the children come out, which is skeleton, panels, seams with their
    // contours, then axis. The seams switch is still on from above.
    sail->Setvisu_maillage_panneaux(true);
    sail->Setvisu_maillage_Squelette(true);
    sail->Setvisu_maillage_axe(true);
    t_elt3d_complexe& conteneur = sail->GetMaillage_3D();
    EXPECT_TRUE(conteneur.GetDessinGroupe());
    EXPECT_EQ(children(conteneur),
              (std::vector<const t_element3D*>{
                  sail->Getskeleton()->GetMaillage_Squelette(), coupe.f_maillage_panneaux.get(),
                  coupe.f_maillage_coutures.get(), racine.f_elt3d_complexe_ContoursInternes.get(),
                  &sail->GetMaillage_axe()}));
    // Borrowed: the panel mesh got the texture and stays the plan's.
    EXPECT_TRUE(conteneur.Getelements().est_emprunte(coupe.f_maillage_panneaux.get()));
}

// The mould is tinted in the skeleton's colour; a sail whose colour was never chosen (black)
// takes its grey, so that the lit surface shows its shape.
TEST(SailRepresentation, TheMouldIsTintedInTheSailsColour) {
    const auto sail = test::sail_with_plans();
    sail->Setvisu_maillage_moule(true);
    // Builds the container before reading the mould's mesh, so each call sees the tint for the
    // skeleton's current colour.
    const auto tint = [&] {
        sail->GetMaillage_3D();
        return sail->GetsurfaceMoule()->GetMaillage3D()->GetCouleurAmbiante();
    };
    ASSERT_EQ(sail->Getskeleton()->Getcouleur_Squelette(), (t_coulRGB{0, 0, 0}));
    // Grey 120 becomes 120 / 255, about 0.47, in each channel; the last component is 0.3 here and
    // for the chosen colour below.
    EXPECT_EQ(tint(), (t_coul4{120.0f / 255.0f, 120.0f / 255.0f, 120.0f / 255.0f, 0.3f}));
    sail->Getskeleton()->Setcouleur_Squelette({255, 0, 51});
    EXPECT_EQ(tint(), (t_coul4{1.0f, 0.0f, 51.0f / 255.0f, 0.3f}));
}

TEST(SailRepresentation, ThePlansMakeTheirMeshesWhenTheyAreShown) {
    const auto sail = test::sail_with_plans();
    t_plan_de_coupe& coupe = *sail->GetPlanDeCoupe();
    sail->Setvisu_maillage_panneaux(true);
    sail->Setvisu_maillage_coutures(true);
    const std::vector<const t_element3D*> premiers = children(sail->GetMaillage_3D());
    // Panels, seams, then the contours that come with the seams. The assert guards the indexing
    // below.
    ASSERT_EQ(premiers.size(), 3u);
    EXPECT_NE(premiers[0], nullptr);
    EXPECT_EQ(premiers[0], coupe.Getmaillage_panneaux());
    EXPECT_EQ(premiers[1], coupe.f_maillage_coutures.get());
    EXPECT_EQ(premiers[1]->Getidentificateur(), "MaillageCoutures");
    // Kept while current; made again once the plan has let them go.
    EXPECT_EQ(children(sail->GetMaillage_3D())[1], premiers[1]);
    // The plan lets go of its seam mesh here, so premiers[1] must not be read through afterwards.
    // The new meshes are compared with the plan's current pointers and not with the old addresses,
    // which the allocator may hand out again.
    coupe.invaliderRepresentation3d(false);
    EXPECT_FALSE(coupe.f_maillage_coutures);
    const std::vector<const t_element3D*> ensuite = children(sail->GetMaillage_3D());
    ASSERT_EQ(ensuite.size(), 3u);
    EXPECT_EQ(ensuite[0], coupe.f_maillage_panneaux.get());
    EXPECT_EQ(ensuite[1], coupe.f_maillage_coutures.get());
    EXPECT_NE(ensuite[1], nullptr);
}

TEST(SailRepresentation, ACopyOwnsItsChildrenWhileTheSailsContainerOnlyBorrows) {
    const auto sail = test::sail_with_plans();
    sail->Setvisu_maillage_Squelette(true);
    sail->Setvisu_maillage_triangle(true);
    const std::unique_ptr<t_element3D> copie = sail->GetMaillage_3D().get_copy();
    auto& conteneur = dynamic_cast<t_elt3d_complexe&>(*copie);
    // Two switches, three children: the skeleton switch brings one, so the triangle switch brings
    // the other two.
    ASSERT_EQ(conteneur.Getelements().GetCount(), 3);
    EXPECT_FALSE(conteneur.Getelements().est_emprunte(conteneur.Getelements().get_element(0)));
    // The sail's own container lets its children go when it is emptied or freed.
    t_elt3d_complexe* squelette = sail->Getskeleton()->GetMaillage_Squelette();
    // Null because there is no ownership to hand over: the borrowed mesh stays with the skeleton,
    // which still returns the same pointer afterwards.
    EXPECT_EQ(sail->GetMaillage3DConteneur().retirer_element(squelette), nullptr);
    EXPECT_EQ(sail->Getskeleton()->GetMaillage_Squelette(), squelette);
}

TEST(SailRepresentation, YarnsModeInvalidatesOnAChangeOnly) {
    const auto sail = test::sail_with_plans();
    sail->SetVoileModified(false);
    // Makes the mesh, which sets its ok flag. Setting mode 0 then changes nothing and keeps the
    // flag, while mode 2 is a change and clears it.
    sail->GetMaillage_clew2d();
    sail->Setvisu_maillage_yarnsMode(0);
    EXPECT_TRUE(sail->Getmaillage_clew2d_ok());
    sail->Setvisu_maillage_yarnsMode(2);
    EXPECT_FALSE(sail->Getmaillage_clew2d_ok());
    EXPECT_FALSE(sail->GetVoileModified());
}

TEST(SailRepresentation, SurfacesPlacementTextureAndSmallMeshes) {
    const auto sail = test::sail_with_plans();
    ASSERT_NE(sail->GetsurfacePanneaux(), nullptr);
    EXPECT_EQ(sail->GetSurfaceSuivantType(0), sail->GetsurfaceMoule());
    EXPECT_EQ(sail->GetSurfaceSuivantType(1), sail->GetsurfacePanneaux());

    t_projectionTexture propre;
    propre.textureRef = 2;
    propre.texturePos = {3, 4};
    propre.textureScale = 5;
    propre.textureRotation = 6;
    sail->GetProprietesVoile().SetprojectionTexture(propre);
    t_projectionTexture autre;
    autre.idTexture = 9;
    autre.ratioTexture = 2;
    autre.offsetTexture = {1, 1};
    autre.sizeBitmap = {64, 32};
    autre.textureRef = 0;
    autre.textureScale = 1;
    // The image's id and bitmap size come from autre. The reference, position, scale and rotation
    // stay those of propre: 2, (3, 4), 5 and 6, and not autre's reference 0 and scale 1.
    sail->SetTextureProp(autre);
    const t_projectionTexture t = sail->GetProprietesVoile().GetprojectionTexture();
    EXPECT_EQ(t.idTexture, 9);
    EXPECT_EQ(t.sizeBitmap, (t_vect2{64, 32}));
    EXPECT_EQ(t.textureRef, 2);
    EXPECT_EQ(t.texturePos, (t_vect2{3, 4}));
    EXPECT_EQ(t.textureScale, 5);
    EXPECT_EQ(t.textureRotation, 6);

    t_mat44 position = mat44_identity();
    position[3][0] = 2;
    // Turned on so that a computed representation would have a child: the count of 0 after the
    // call shows that the placement was stored without building anything.
    sail->Setvisu_maillage_Squelette(true);
    sail->SetPositionMaillage_3D_sansLeCalculer(position);
    EXPECT_EQ(sail->GetPositionMaillage3dSansReCalcul(), position);
    EXPECT_TRUE(sail->Getmaillage_3D_actif());
    EXPECT_EQ(sail->GetMaillage3DConteneur().Getelements().GetCount(), 0);

    // The axis runs along x from the tack to the clew.
    t_liste_vect3& axe = sail->GetMaillage_axe().GetNoeuds();
    ASSERT_EQ(axe.GetCount(), 2);
    EXPECT_EQ(axe.get_element(0), (t_vect3{0, 0, 0}));
    EXPECT_EQ(axe.get_element(1), (t_vect3{-5, 0, 0}));
}

} // namespace
} // namespace tv
