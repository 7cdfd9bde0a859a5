// The scene-object kinds known to the scene-description reader. Each kind adds its registration
// here.
#include "scene_objects/scene_object_kinds.h"

#include "scene/cube_marker.h"
#include "scene/element_kinds.h"
#include "scene_objects/ancrage.h"
#include "scene_objects/cable.h"
#include "scene_objects/camera.h"
#include "scene_objects/catenoide.h"
#include "scene_objects/cone.h"
#include "scene_objects/coque.h"
#include "scene_objects/coque_adv.h"
#include "scene_objects/cube.h"
#include "scene_objects/dhow_rig.h"
#include "scene_objects/dxf_mesh.h"
#include "scene_objects/elt_note.h"
#include "scene_objects/fichier.h"
#include "scene_objects/fsi_batch.h"
#include "scene_objects/generat.h"
#include "scene_objects/glissement.h"
#include "scene_objects/iq_contact.h"
#include "scene_objects/picture_mapping.h"
#include "scene_objects/rail.h"
#include "scene_objects/surf4p.h"
#include "scene_objects/tube.h"

namespace tv {

// Fills the registry that the scene-description reader draws its element kinds from, then installs
// the factory for cube markers. Kinds that need only a parameter type and an element type go
// through register_kind_from. The others build an ElementKindEntry by hand because they carry an
// extra hook: a cone length, a change to the parameters before creation, or the folders to keep.
// Those hooks receive the parameters as a t_pElt and act only when the dynamic_cast finds the type
// of their own kind. The marker factory is set through a free function and not through p_registry,
// so each call installs it again.
void register_scene_object_kinds(ElementKindRegistry& p_registry) {
    register_kind_from<t_Ancrage, t_pAncrage>(p_registry, kDesKindAncrage);
    register_kind_from<t_Cable, t_pCable>(p_registry, kDesKindCable);
    register_kind_from<t_CUBE, t_pCube>(p_registry, kDesKindCube);
    register_kind_from<t_Carre, t_pCarre>(p_registry, kDesKindCarre);
    register_kind_from<t_DemiCone, t_pCone>(p_registry, kDesKindDemiCone);
    register_kind_from<t_EltNote, t_pEltNote>(p_registry, kDesKindEltNote);
    register_kind_from<t_Tube, t_pTube>(p_registry, kDesKindTube);
    register_kind_from<t_Rail, t_pRail>(p_registry, kDesKindRail);
    register_kind_from<t_Glissement, t_pGlissement>(p_registry, kDesKindGlissement);
    register_kind_from<t_Camera, t_pCamera>(p_registry, kDesKindCamera);
    register_kind_from<t_Coque, t_pCoque>(p_registry, kDesKindCoque);
    register_kind_from<t_CoqueAdv, t_pCoqueAdv>(p_registry, kDesKindCoqueAdv);
    register_kind_from<t_DhowRig, t_pDhowRig>(p_registry, kDesKindDhowRig);
    register_kind_from<t_Surf4P, t_pSurf4P>(p_registry, kDesKindSurf4P);
    register_kind_from<t_Catenoide, t_pCatenoide>(p_registry, kDesKindCatenoide);
    register_kind_from<t_ElemIQContactLineToPolyline, t_pElemIQContactLineToPolyline>(p_registry,
                                                                                      kDesKindElemIQContact);

    ElementKindEntry cone;
    // The parameter type appears twice in an entry, here and in create_element_from, and the two
    // must agree: the element is built from the object made here.
    cone.create_params = [] { return std::make_unique<t_pCone>(); };
    cone.create_element = create_element_from<t_Cone, t_pCone>;
    // The reader hangs the "BASE" and "EXT" anchors of a named cone at its two ends.
    cone.cone_length = [](const t_pElt& p_params) {
        // Parameters of another type give a length of 0 instead of a failed cast, so the hook
        // accepts a reference to any t_pElt.
        const auto* params = dynamic_cast<const t_pCone*>(&p_params);
        return params != nullptr ? params->Longueur : 0.0f;
    };
    // The entry is moved away here, so its hooks have to be set before this call; one set on the
    // local afterwards would not reach the registry.
    p_registry.Register(kDesKindCone, std::move(cone));

    // A half tube has no types of its own: it shares t_pTube and t_Tube with kDesKindTube.
    ElementKindEntry demiTube;
    demiTube.create_params = [] { return std::make_unique<t_pTube>(); };
    demiTube.create_element = create_element_from<t_Tube, t_pTube>;
    // This flag is all that sets the entry apart from the plain tube. Without the hook both kinds
    // would give the same element for the same parameters.
    demiTube.before_create = [](t_pElt& p_params) {
        if (auto* params = dynamic_cast<t_pTube*>(&p_params))
            params->DemiTube = true;
    };
    p_registry.Register(kDesKindDemiTube, std::move(demiTube));

    ElementKindEntry fichier;
    fichier.create_params = [] { return std::make_unique<t_pFichier>(); };
    fichier.create_element = create_element_from<t_fichier, t_pFichier>;
    // The folder stays as read (its own reader keeps it); the project folder bounds what opens.
    fichier.set_chemin = [](t_pElt& p_params, const std::string& /*p_chemin*/,
                            const std::string& p_projectFolder) {
        // Only the project folder is stored. The other path argument is left unnamed because this
        // kind does not use it.
        if (auto* params = dynamic_cast<t_pFichier*>(&p_params))
            params->f_dossierProjet = p_projectFolder;
    };
    p_registry.Register(kDesKindFichier, std::move(fichier));

    ElementKindEntry generat;
    generat.create_params = [] { return std::make_unique<t_pGenerat>(); };
    generat.create_element = create_element_from<t_Generat, t_pGenerat>;
    // The folder as the reader gives it, and the project folder that bounds what opens.
    generat.set_chemin = [](t_pElt& p_params, const std::string& p_chemin,
                            const std::string& p_projectFolder) {
        // Both fields belong to t_pGenerat, hence the cast from the general parameter type before
        // either is written.
        if (auto* params = dynamic_cast<t_pGenerat*>(&p_params)) {
            params->chemin = p_chemin;
            params->f_dossierProjet = p_projectFolder;
        }
    };
    p_registry.Register(kDesKindGenerat, std::move(generat));

    ElementKindEntry mapping;
    mapping.create_params = [] { return std::make_unique<t_pPictureMapping>(); };
    mapping.create_element = create_element_from<t_PictureMapping, t_pPictureMapping>;
    // Keeps the same pair as the Generat hook, the folder and the project folder, but on
    // t_pPictureMapping; a cast to the wrong parameter type would silently store nothing.
    mapping.set_chemin = [](t_pElt& p_params, const std::string& p_chemin,
                            const std::string& p_projectFolder) {
        if (auto* params = dynamic_cast<t_pPictureMapping*>(&p_params)) {
            params->chemin = p_chemin;
            params->f_dossierProjet = p_projectFolder;
        }
    };
    p_registry.Register(kDesKindPictureMapping, std::move(mapping));

    ElementKindEntry dxfMesh;
    dxfMesh.create_params = [] { return std::make_unique<t_pDXFMesh>(); };
    dxfMesh.create_element = create_element_from<t_DXFMesh, t_pDXFMesh>;
    // Again both folders are kept, this time on t_pDXFMesh. A new kind that reads files needs a
    // hook like this one, since the plain registration above passes no folder hook.
    dxfMesh.set_chemin = [](t_pElt& p_params, const std::string& p_chemin,
                            const std::string& p_projectFolder) {
        if (auto* params = dynamic_cast<t_pDXFMesh*>(&p_params)) {
            params->chemin = p_chemin;
            params->f_dossierProjet = p_projectFolder;
        }
    };
    p_registry.Register(kDesKindDxfMesh, std::move(dxfMesh));

    ElementKindEntry fsiBatch;
    fsiBatch.create_params = [] { return std::make_unique<t_pFSIBatchResultsSet>(); };
    fsiBatch.create_element = create_element_from<t_FSIBatchResultsSet, t_pFSIBatchResultsSet>;
    // The batch file is never opened: its folder is kept as read.
    fsiBatch.set_chemin = [](t_pElt& p_params, const std::string& p_chemin,
                             const std::string& /*p_projectFolder*/) {
        // The reverse of the Fichier hook: the folder is stored and the project folder is ignored.
        if (auto* params = dynamic_cast<t_pFSIBatchResultsSet*>(&p_params))
            params->chemin = p_chemin;
    };
    p_registry.Register(kDesKindFsiBatch, std::move(fsiBatch));

    // The lambda captures nothing, so it can outlive this function and its registry argument. Its
    // stated return type makes it yield a t_element3D pointer, which keeps the concrete marker
    // type out of the factory's signature.
    SetCubeMarkerFactory([](t_vect3 p_centre, const std::string& p_genre, bool p_dessinerCentre,
                            float p_arete, t_coulRGB p_couleur,
                            const std::string& p_nom) -> std::unique_ptr<t_element3D> {
        // The six arguments are passed on unchanged and in the same order.
        return make_cube_marker(p_centre, p_genre, p_dessinerCentre, p_arete, p_couleur, p_nom);
    });
}

} // namespace tv
