// The sail's 3D representation: one container refilled on every read with the display meshes its
// switches select, taken from the skeleton, the surfaces, the sleeve and the plans, which keep
// owning them; the two small meshes the sail builds itself; its placement; the panel surface.
#include "boat/sail/voile_sk.h"

#include "foundation/mat44.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "surface/contour.h"
#include "surface/contour_zone.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/fourreau.h"
#include "zones/plan_de_coupe.h"

#include <array>
#include <exception>

namespace tv {

namespace {

// Serves twice: as the container's own colour, and as the fallback tint in Teinter, where 120 /
// 255 gives about 0.47 per channel.
constexpr t_coulRGB kCouleurVoile{120, 120, 120};
constexpr t_coul4 kMatiereVoileAmbiante{0.9f, 0.2f, 0.8f, 0.9f};
constexpr t_coul4 kMatiereVoileSpeculaire{0.9f, 0.8f, 0.2f, 0.9f};
constexpr t_coul4 kEmissionNulle{0, 0, 0, 0};
constexpr t_coul4 kMatiereAxe{0.5f, 0, 0, 0.5f};
constexpr float kAlphaTeinte = 0.3f;
constexpr float kAlphaTeinteCourbes = 0.5f;
inline constexpr char kNomRepresentation[] = "Voile";

// The skeleton's colour with that opacity, for the surfaces drawn in it. A sail whose colour was
// never chosen keeps the skeleton's black, in which a lit surface shows no shape at all: its
// surfaces take the sail's own grey.
void Teinter(t_element3D& p_maillage, const t_skeleton* p_skeleton, float p_alpha) {
    // Without a skeleton the default colour is used, which equals the value tested next, so that
    // case also ends in the sail's grey.
    t_coulRGB c = p_skeleton != nullptr ? p_skeleton->Getcouleur_Squelette() : t_coulRGB{};
    if (c == t_coulRGB{})
        c = kCouleurVoile;
    // Channels go from 0-255 to the 0-1 range of materials, while p_alpha is already in that range
    // and passes unscaled.
    const t_coul4 couleur{static_cast<float>(c.R) / 255.0f, static_cast<float>(c.G) / 255.0f,
                          static_cast<float>(c.B) / 255.0f, p_alpha};
    // The tint fills the first two material slots; the third is black with the same opacity, so it
    // adds no colour of its own.
    p_maillage.SetMatiere(couleur, couleur, {0, 0, 0, p_alpha}, kEmissionNulle);
}

// Only composite and line meshes take a projection; a mesh of another type is left as it was,
// without an error.
void Texturer(t_element3D& p_maillage, const t_projectionTexture& p_texture) {
    if (auto* composite = dynamic_cast<t_elt3d_complexe*>(&p_maillage))
        composite->SetProjectionTexture(p_texture);
    else if (auto* filaire = dynamic_cast<t_3dFilaire*>(&p_maillage))
        filaire->SetprojectionTexture(p_texture);
}

// A line mesh of one segment between two nodes, in the axis' material.
std::unique_ptr<t_3dFilaire> Segment(t_vect3 p_a, t_vect3 p_b) {
    auto maillage = std::make_unique<t_3dFilaire>();
    // A braced list is evaluated from left to right, so p_a's node is allocated first and the
    // segment runs from p_a to p_b.
    const std::array<int32_t, 2> noeuds{maillage->Allouer_Noeud(p_a), maillage->Allouer_Noeud(p_b)};
    maillage->Allouer_maille(noeuds);
    maillage->SetMatiere(kMatiereAxe, kMatiereAxe, kMatiereAxe, kEmissionNulle);
    return maillage;
}

} // namespace

// Returns the same container on every read, so a reference kept from an earlier call shows the new
// contents. Meshes are added in the order of the steps below, and each step depends on its display
// switch and on its source being present. f_maillage_3D must already exist, as it is dereferenced
// at once.
t_elt3d_complexe& t_VoileSk::GetMaillage_3D() {
    t_elt3d_complexe& conteneur = *f_maillage_3D;
    conteneur.SetaDessiner(GetaDessiner());
    // Must come before the getters below: some of them replace their mesh, and the container still
    // lists the ones it borrowed at the previous read. It also keeps a second read from adding the
    // same meshes twice.
    ViderMaillage3D();
    conteneur.Setcouleur(kCouleurVoile);
    conteneur.SetMatiereNonRecurse(kMatiereVoileAmbiante, kMatiereVoileAmbiante, kMatiereVoileSpeculaire,
                                   kEmissionNulle);
    conteneur.Setidentificateur(kNomRepresentation);
    conteneur.Setgenre(kNomRepresentation);
    // Works on a local copy, completes it with the cutting plan's current frame, then stores it
    // back, so the sail's properties and the meshes textured below agree. Passing the copy's own
    // textureRef keeps the chosen reference. This runs even when the representation is switched
    // off.
    t_projectionTexture texture = f_ProprietesVoile->GetprojectionTexture();
    FillProjectionTexture3DInfos(texture, texture.textureRef);
    f_ProprietesVoile->SetprojectionTexture(texture);
    // Switched off, the container comes back with its colour, material, names and texture
    // properties up to date, but with nothing added and no mesh asked for.
    // SetPositionMaillage_3D_sansLeCalculer relies on this exit.
    if (!f_maillage_3D_actif)
        return conteneur;
    const SailDisplaySettings& d = f_display;
    conteneur.SetDessinGroupe(d.f_visu_maillage_panneaux || d.f_visu_maillage_moule ||
                              d.f_visu_maillage_moulePanneaux);

    // Each mesh is asked for only when it is shown: asking builds it.
    auto ajouter = [&](bool p_visible, auto&& p_maillage) {
        // The test comes before the call to p_maillage, so a hidden mesh costs nothing.
        if (!p_visible)
            return;
        // A null result means there is nothing to show and is skipped. The container only borrows
        // the mesh, so its owner must not free it while it is still listed.
        if (t_element3D* maillage = p_maillage())
            conteneur.ajouter_element_emprunte(*maillage);
    };
    auto ajouter_texture = [&](bool p_visible, auto&& p_maillage) {
        if (!p_visible)
            return;
        if (t_element3D* maillage = p_maillage()) {
            // The projection is written on the owner's mesh itself, again at each refill, so a
            // change to the texture properties reaches a mesh that was not rebuilt.
            Texturer(*maillage, texture);
            conteneur.ajouter_element_emprunte(*maillage);
        }
    };
    auto ajouter_teinte = [&](bool p_visible, auto&& p_maillage, float p_alpha) {
        if (!p_visible)
            return;
        if (t_element3D* maillage = p_maillage()) {
            // As with the texture, the tint is set on the owner's mesh at each refill, so a new
            // skeleton colour shows without rebuilding the surface.
            Teinter(*maillage, f_skeleton.get(), p_alpha);
            conteneur.ajouter_element_emprunte(*maillage);
        }
    };
    // The plans' display objects that a plan makes anew on every read of its getter: the one it
    // holds while that is current, else a new one. The panel objects keep their own caches.
    auto maillage_de = [](t_plan_de_coupe* p_plan,
                          std::unique_ptr<t_elt3d_complexe> t_plan_de_coupe::*p_champ,
                          bool t_plan_de_coupe::*p_actuel,
                          t_elt3d_complexe& (t_plan_de_coupe::*p_getter)()) -> t_elt3d_complexe* {
        if (p_plan == nullptr)
            return nullptr;
        // Both the pointer and its flag must hold: a mesh that exists but whose flag is false is
        // stale and goes on to the getter. Member pointers let this one test serve the seams,
        // tapes, flat battens and string curves.
        if ((p_plan->*p_champ) && p_plan->*p_actuel)
            return (p_plan->*p_champ).get();
        return &(p_plan->*p_getter)();
    };
    auto coutures_de = [&](t_plan_de_coupe* p_plan) {
        return maillage_de(p_plan, &t_plan_de_coupe::f_maillage_coutures,
                           &t_plan_de_coupe::f_maillage_coutures_ok, &t_plan_de_coupe::Getmaillage_coutures);
    };
    // Raw views for the length of this call. Any of them may be null, so each use below either
    // tests the pointer first or goes through maillage_de, which does.
    t_skeleton* const squelette = f_skeleton.get();
    t_plan_de_coupe* const coupe = f_PlanDeCoupe.get();
    t_plan_de_coupe* const lattes = f_PlanDeLattes.get();
    t_plan_de_coupe* const patches = f_PlanDePatches.get();
    t_plan_de_coupe* const fibres = f_PlanFibres.get();
    t_plan_de_coupe* const habillage = f_PlanHabillage.get();
    t_fourreau* const fourreau = f_fourreau.get();
    // Called once before the panels and once after them; only the call whose argument equals the
    // plan's own setting adds anything. With GetDisplayOnTop() true, the first call adds nothing
    // and the second puts seams, then tapes, after the panels and their seams.
    auto ajouter_fibres = [&](bool p_dessus) {
        if (fibres != nullptr && fibres->GetDisplayOnTop() == p_dessus) {
            ajouter(d.f_visu_maillage_Fibres, [&] { return coutures_de(fibres); });
            ajouter(d.f_visu_maillage_Fibres, [&] {
                return maillage_de(fibres, &t_plan_de_coupe::f_maillage_tapes,
                                   &t_plan_de_coupe::f_maillage_tapes_ok,
                                   &t_plan_de_coupe::Getmaillage_tapes);
            });
        }
    };
    // Same scheme as the fibres, but placed around the patches: one call before them, one after,
    // and at most one of the two adds the mesh.
    auto ajouter_habillage = [&](bool p_dessus) {
        if (habillage != nullptr && habillage->GetDisplayOnTop() == p_dessus)
            ajouter(d.f_visu_maillage_habillage, [&] { return coutures_de(habillage); });
    };

    if (squelette != nullptr) {
        ajouter(d.f_visu_maillage_Squelette, [&] { return squelette->GetMaillage_Squelette(); });
        ajouter(d.f_visu_maillage_SqueletteCMax, [&] { return squelette->GetMaillage_SqueletteCMax(); });
        ajouter(d.f_visu_maillage_SqueletteCMaxCurve,
                [&] { return squelette->GetMaillage_SqueletteCMaxCurve(); });
        ajouter(d.f_visu_maillage_SqueletteFrontBackCurve,
                [&] { return squelette->GetMaillage_SqueletteFrontBackCurve(); });
        ajouter(d.f_visu_maillage_SqueletteProfilsInduits,
                [&] { return squelette->Getmaillage_SqueletteProfilsInduits(); });
    }
    ajouter(d.f_visu_maillage_sailControls, [&] {
        return maillage_de(lattes, &t_plan_de_coupe::f_maillage_lattesAPlat,
                           &t_plan_de_coupe::f_maillage_lattesAPlat_ok,
                           &t_plan_de_coupe::GetMaillage_lattesAPlat);
    });
    // The outline has no flag of its own: it is current until the plan frees it.
    ajouter(d.f_visu_maillage_ContourVoile, [&]() -> t_elt3d_complexe* {
        if (lattes == nullptr)
            return nullptr;
        return lattes->f_maillage_outline ? lattes->f_maillage_outline.get() : &lattes->Getmaillage_outline();
    });
    ajouter(d.f_visu_maillage_panel_check,
            [&] { return coupe != nullptr ? coupe->Getmaillage_check_panel() : nullptr; });
    // The null test stays outside the lambda because the lambda dereferences the sleeve; the
    // visibility is then already settled, hence the plain true.
    if (fourreau != nullptr && d.f_visu_maillage_mat)
        ajouter(true, [&] { return &fourreau->GetMaillage_mast(); });
    ajouter_fibres(false);
    ajouter_texture(d.f_visu_maillage_panneaux,
                    [&] { return coupe != nullptr ? coupe->Getmaillage_panneaux() : nullptr; });
    ajouter(d.f_visu_maillage_coutures, [&] { return coutures_de(coupe); });
    ajouter_fibres(true);
    // The cam line needs three things besides a sleeve: its switch, cams in use, and the cam line
    // option. The null test must stay first, since the later terms dereference the sleeve.
    if (fourreau != nullptr && d.f_visu_maillage_ligneCams && fourreau->Getcams().Getest_utilise() &&
        fourreau->GetUseCamLine())
        ajouter(true, [&] { return &fourreau->GetMaillage_ligneCams(); });
    if (fourreau != nullptr && d.f_visu_maillage_fourreau)
        ajouter(true, [&] { return fourreau->GetMaillage_fourreau(); });
    ajouter_habillage(false);
    // One switch governs the whole group, drawn from two plans: the internal patches come from the
    // cutting plan, the rest from the patch plan. The string curves also need the habillage
    // switch.
    if (d.f_visu_maillage_patches) {
        ajouter_texture(true,
                        [&] { return coupe != nullptr ? coupe->Getmaillage_patchesInternes() : nullptr; });
        ajouter_texture(true, [&] { return patches != nullptr ? patches->Getmaillage_panneaux() : nullptr; });
        ajouter(true, [&] { return coutures_de(patches); });
        ajouter(d.f_visu_maillage_habillage, [&] {
            return maillage_de(patches, &t_plan_de_coupe::f_maillage_courbesStringSail,
                               &t_plan_de_coupe::f_maillage_courbesStringSail_ok,
                               &t_plan_de_coupe::Getmaillage_courbesStringSail);
        });
        ajouter(true, [&] { return patches != nullptr ? patches->GetMaillage_AdditionalPanels() : nullptr; });
    }
    ajouter_habillage(true);
    if (d.f_visu_maillage_triangle && squelette != nullptr) {
        ajouter(true, [&] { return squelette->GetMaillage_triangle(); });
        ajouter(true, [&] { return &GetMaillage_clew2d(); });
    }
    if (f_SurfaceMoule) {
        ajouter_teinte(
            d.f_visu_maillage_moule, [&] { return f_SurfaceMoule->GetMaillage3D(); }, kAlphaTeinte);
        // GetsurfacePanneaux may have to project a whole surface, so it is called only once its
        // switch is known to be on. It returns null for a surface type other than Coons, and
        // nothing is added then.
        if (d.f_visu_maillage_moulePanneaux)
            if (t_surface_tarv* panneaux = GetsurfacePanneaux())
                ajouter_teinte(
                    true, [&] { return panneaux->GetMaillage3D(); }, kAlphaTeinte);
    }
    if (squelette != nullptr)
        ajouter(d.f_visu_maillage_coupes, [&] { return squelette->GetMaillage_Coupes(); });
    if (f_SurfaceMoule)
        ajouter_teinte(
            d.f_visu_maillage_verticales, [&] { return f_SurfaceMoule->get_maillageVerticales(); },
            kAlphaTeinteCourbes);
    if (squelette != nullptr && d.f_visu_maillage_contour_aPlat)
        ajouter(true, [&] { return &squelette->Getcontour().GetMaillage_contour_DansLePlan(); });
    // The zone tree is fetched whatever the switch says, but the contours are computed only when
    // seams are shown. The lambda runs inside ajouter, so capturing racine by reference is valid.
    if (t_arbre_zones* racine = coupe != nullptr ? coupe->Getarbre_zones() : nullptr)
        ajouter(d.f_visu_maillage_coutures, [&]() -> t_elt3d_complexe* {
            // A failure here must not end the refill: it becomes a null mesh, which ajouter skips,
            // and the steps that follow still run.
            try {
                return &racine->TestContoursInternes(*racine, true, -1, true, false);
            } catch (const std::exception&) {
                // A panel whose contour cannot be made is reported by the panel display.
                return nullptr;
            }
        });
    ajouter(d.f_visu_maillage_lattes, [&] { return coutures_de(lattes); });
    if (d.f_visu_maillage_axe && squelette != nullptr)
        ajouter(true, [&] { return &GetMaillage_axe(); });
    if (f_SurfaceMoule) {
        ajouter_teinte(
            d.f_visu_maillage_courbures_principales,
            [&] { return f_SurfaceMoule->GetmaillageCourburesPrincipales(); }, kAlphaTeinteCourbes);
        ajouter(d.f_visu_maillage_courbures_gauss,
                [&] { return f_SurfaceMoule->GetmaillageCourburesGauss(); });
    }
    return conteneur;
}

// Keeps only the x of the two corners, so the segment lies on the x axis. For example a tack at
// (0.2, 0, 1) and a clew at (5, 0.3, 1.4) give a line from (0.2, 0, 0) to (5, 0, 0). It is rebuilt
// when absent or when its flag has been cleared, so code that moves the corners must clear the
// flag.
t_3dFilaire& t_VoileSk::GetMaillage_axe() {
    if (!f_maillage_axe || !f_maillage_axe_ok) {
        t_vect3 amure{0, 0, 0};
        t_vect3 ecoute{0, 0, 0};
        GetTackAndClew(amure, ecoute);
        f_maillage_axe = Segment({amure[0], 0, 0}, {ecoute[0], 0, 0});
        f_maillage_axe_ok = true;
    }
    return *f_maillage_axe;
}

// Joins the point CalculerClew2D derives from tack, head and clew to the clew itself. Cached like
// the axis, under its own flag.
t_3dFilaire& t_VoileSk::GetMaillage_clew2d() {
    if (!f_maillage_clew2d || !f_maillage_clew2d_ok) {
        t_vect3 amure{0, 0, 0};
        t_vect3 ecoute{0, 0, 0};
        t_vect3 drisse{0, 0, 0};
        t_vect3 corne{0, 0, 0};
        GetCornerPointsFctRis(amure, ecoute, drisse, corne);
        // The argument order differs from the fetch above: head before clew here, clew before head
        // there. The fourth corner is fetched only because the call fills all four.
        f_maillage_clew2d = Segment(CalculerClew2D(amure, drisse, ecoute), ecoute);
        f_maillage_clew2d_ok = true;
    }
    return *f_maillage_clew2d;
}

// Turning the flag off makes GetMaillage_3D stop before it asks for any mesh, so only the
// container's position is set. The container is left without its meshes until the next normal
// read, and the flag ends as true whatever it was before.
void t_VoileSk::SetPositionMaillage_3D_sansLeCalculer(const t_mat44& p_position) {
    f_maillage_3D_actif = false;
    GetMaillage_3D().Setposition(p_position);
    f_maillage_3D_actif = true;
}

// Reads the container directly, not through GetMaillage_3D, which would refill it. Without a
// container the position is the identity.
t_mat44 t_VoileSk::GetPositionMaillage3dSansReCalcul() const {
    return f_maillage_3D ? f_maillage_3D->Getposition() : mat44_identity();
}

// Stores the reference first, so it is kept even without a cutting plan contour; the direction
// vectors and the centre then stay as the caller passed them.
void t_VoileSk::FillProjectionTexture3DInfos(t_projectionTexture& pv_projTexture, int32_t p_projTextureRef) {
    pv_projTexture.textureRef = p_projTextureRef;
    t_contour_zone* contour = f_PlanDeCoupe ? f_PlanDeCoupe->Getarbre_zones()->Getcontour_zone() : nullptr;
    if (contour == nullptr)
        return;
    pv_projTexture.projection3DVector = contour->GetPlanRef_Normale();
    pv_projTexture.projection3DRefU = contour->GetPlanRef_U();
    pv_projTexture.projection3DRefV = contour->GetPlanRef_V();
    // Reference 0 centres the projection on the barycentre of the contour's corners, 1 on the tack
    // of the skeleton's triangle. With any other value, say 2, or with 1 and no skeleton, the axes
    // are renewed but the previous centre stays.
    if (p_projTextureRef == 0)
        pv_projTexture.projection3DCenter = contour->GetBarycentre_coins();
    else if (p_projTextureRef == 1 && f_skeleton)
        pv_projTexture.projection3DCenter = f_skeleton->Gettriangle().amure;
}

// The result is cached even when it is null, so an unsuitable surface type is not tried again on
// each read. Whatever changes the mould, the surface type or the panel mesh must clear
// f_SurfacePanneaux_ok to get a new surface.
t_surface_tarv* t_VoileSk::GetsurfacePanneaux() {
    if (!f_SurfacePanneaux_ok) {
        f_SurfacePanneaux.reset();
        if (f_type_surface == t_type_surface::SURFACE_COONS && f_SurfaceMoule) {
            auto surface = std::make_unique<t_surface_coons>();
            // Works on a separate surface filled from the mould, so the projection does not act on
            // the mould itself. Invalidation comes after the transfer and before the projection,
            // so that nothing taken over from the mould counts as current.
            surface->transfererFrom(*f_SurfaceMoule);
            surface->toutInvalider();
            // Reads the plan's field, not its getter, so no panel mesh is built from here; the
            // argument is null when there is no plan or no mesh yet. During a refill with panels
            // shown, the plan has already been asked for that mesh.
            surface->projeterMesh(f_PlanDeCoupe ? f_PlanDeCoupe->f_maillage_panneaux.get() : nullptr);
            f_SurfacePanneaux = std::move(surface);
        }
        f_SurfacePanneaux_ok = true;
    }
    return f_SurfacePanneaux.get();
}

// The copy is made on first need and then kept, so later changes to the plan's panel mesh do not
// reach it until a call with p_reset. The sail owns it, and a reset makes pointers returned
// earlier invalid.
t_elt3d_complexe* t_VoileSk::GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(bool p_reset) {
    if (p_reset)
        f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau.reset();
    // Coming after the reset, this makes a fresh copy in the same call. It copies only a panel
    // mesh the plan already holds and builds none, so the result is null when there is neither a
    // copy nor a mesh.
    if (!f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau && f_PlanDeCoupe &&
        f_PlanDeCoupe->f_maillage_panneaux) {
        f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau =
            copy_as<t_elt3d_complexe>(*f_PlanDeCoupe->f_maillage_panneaux);
    }
    return f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau.get();
}

} // namespace tv
