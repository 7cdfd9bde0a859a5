// Sails built from skeletons made in code: a sail context that owns its skeleton and rebuilds its
// mould surface as a sail does, skeletons for each shape mode, and pictures of the result.
#pragma once

#include "skeleton_fixtures.h"

#include "support/svg_debug.h"

#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "surface/definition_surface.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "surface/surface_from_skeleton.h"

#include <memory>
#include <string>
#include <vector>

namespace tv::test {

// A sail owning a skeleton, the definition and the mould surface built from it.
class SailWithSurface : public TestSail {
public:
    SailWithSurface() = default;
    SailWithSurface(const SailWithSurface&) = delete;
    SailWithSurface& operator=(const SailWithSurface&) = delete;
    // The surface points into the definition, which borrows the skeleton's curves.
    ~SailWithSurface() override {
        f_surface.reset();
        f_definition.reset();
        f_skeleton.reset();
    }

    // Takes the skeleton (made with this sail as its parent) and builds the surface.
    void Prendre(std::unique_ptr<t_skeleton> p_skeleton) {
        f_surface.reset();
        f_definition.reset();
        f_skeleton = std::move(p_skeleton);
        Reconstruire();
    }
    void Reconstruire() { RebuildSurfaceFromSkeleton(this, *f_skeleton, f_definition, f_surface); }

    bool GetTackAndClew(t_vect3& pv_amure, t_vect3& pv_ecoute) const override {
        if (!f_skeleton)
            return false;
        pv_amure = f_skeleton->Gettriangle().amure;
        pv_ecoute = f_skeleton->Gettriangle().ecoute;
        return true;
    }
    t_surface_tarv* GetSurfaceSuivantType(int32_t) const override { return f_surface.get(); }
    t_surface_tarv* GetsurfaceMoule() const override { return f_surface.get(); }

    t_skeleton& sk() const { return *f_skeleton; }
    t_surface_coons& surface() const { return *f_surface; }
    t_definition_surface_coons& definition() const { return *f_definition; }

    std::unique_ptr<t_definition_surface_coons> f_definition;
    std::unique_ptr<t_surface_coons> f_surface;
};

struct SectionSpec {
    float gu = 0.5f;
    float ch = 0.5f;
    float va = 0.0f;
};

// A skeleton on the default corners: edges as laid by LawDepths, the given sections, modes and
// edge precision factors (leech, luff, foot, head).
struct SkeletonSpec {
    LawDepths depths;
    std::vector<SectionSpec> sections;
    bool surBordure = false;
    bool surCorne = false;
    std::array<float, 4> facteurs{1, 1, 1, 1};
    float luffTape = 0.0f;
    // Off: the induced sections are the copies of the control sections only.
    bool ajoute = true;
    t_triangle coins = default_corners();
    bool symetrique = false;
};

inline std::unique_ptr<t_skeleton> skeleton_from(const SkeletonSpec& p_spec, ISailContext* p_sail) {
    // The skeleton's own rebuild frames the laws (moving the corners of the profile modes) and
    // places the sections.
    const t_triangle t = p_spec.coins;
    t_skeleton::LoisContour lois = laws_on(t, p_spec.depths);
    auto sections = std::make_unique<t_Sections>();
    for (size_t i = 0; i < p_spec.sections.size(); ++i) {
        auto p = profile_at(p_spec.sections[i].gu, p_spec.sections[i].ch);
        p->SetVa(p_spec.sections[i].va);
        sections->InsererProfil(static_cast<int32_t>(i), std::move(p));
    }
    auto sk = t_skeleton::Assembler(p_sail, t, std::move(lois), std::move(sections));
    sk->SetMode_Profil_Sur_Bordure(p_spec.surBordure);
    sk->SetMode_Profil_Sur_Corne(p_spec.surCorne);
    sk->SetFacteurPrecisionPolyChute(p_spec.facteurs[0]);
    sk->SetFacteurPrecisionPolyGuindant(p_spec.facteurs[1]);
    sk->SetFacteurPrecisionPolyBordure(p_spec.facteurs[2]);
    sk->SetFacteurPrecisionPolyCorne(p_spec.facteurs[3]);
    sk->SetLuffTapeOffset(p_spec.luffTape);
    sk->SetAjouteProfilesInduits(p_spec.ajoute);
    sk->SetSymetrique(p_spec.symetrique);
    sk->calculerSectionsInduites();
    return sk;
}

// The default sail with three sections of depth 0.1 at a quarter, half and three quarters of
// the height; with p_piedCreuse the foot is cambered too and the sections deepen downwards.
inline SkeletonSpec cambered_spec(bool p_piedCreuse = false) {
    SkeletonSpec spec;
    if (p_piedCreuse) {
        spec.depths.bordure = 0.05f;
        spec.sections = {{0.25f, 0.25f, 0.12f}, {0.5f, 0.5f, 0.1f}, {0.75f, 0.75f, 0.08f}};
    } else {
        spec.sections = {{0.25f, 0.25f, 0.1f}, {0.5f, 0.5f, 0.1f}, {0.75f, 0.75f, 0.1f}};
    }
    return spec;
}

// A sail of the kind given (a SailWithSurface) built from the skeleton description.
template <class Sail = SailWithSurface> std::unique_ptr<Sail> sail_with(const SkeletonSpec& p_spec) {
    auto sail = std::make_unique<Sail>();
    sail->Prendre(skeleton_from(p_spec, sail.get()));
    return sail;
}

// The surface seen from the front (x, y) or from the side (z, y): the grid of every patch (one
// line per patch, row by row then column by column), the outline and its numbered corners.
inline std::vector<SvgPolyline> sail_picture(t_surface_coons& p_surface, bool p_side) {
    auto view = [&](t_vect3 p) { return p_side ? t_vect2{p[2], p[1]} : t_vect2{p[0], p[1]}; };
    std::vector<SvgPolyline> lines;
    // Builds the surface when needed.
    const t_polygone_3d& contour = *p_surface.GetContour3D();
    for (int32_t i = 0; i < p_surface.GetNbPatchs(); ++i) {
        const t_patch& patch = *p_surface.GetPatch(i);
        const int32_t rows = patch.f_tailleMaillageForS;
        const int32_t cols = patch.f_tailleMaillageForT;
        SvgPolyline grid{"patch " + std::to_string(i), {}, "#b0b0b0"};
        auto at = [&](int32_t r, int32_t c) {
            return view(patch.f_vertex[static_cast<size_t>(r * cols + c)]);
        };
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t k = 0; k < cols; ++k)
                grid.points.push_back(at(r, r % 2 == 0 ? k : cols - 1 - k));
        for (int32_t c = 0; c < cols; ++c)
            for (int32_t k = 0; k < rows; ++k)
                grid.points.push_back(at(c % 2 == 0 ? rows - 1 - k : k, cols - 1 - c));
        lines.push_back(std::move(grid));
    }
    SvgPolyline outline{"outline", {}, "#d00000"};
    for (int32_t i = 0; i < contour.GetCount(); ++i)
        outline.points.push_back(view(contour.Items(i)));
    lines.push_back(std::move(outline));
    const t_liste_indice& coins = *p_surface.Getindices_coins();
    for (int32_t k = 0; k < coins.GetCount(); ++k) {
        const int32_t i = coins.Items(k);
        if (i >= 0 && i < contour.GetCount())
            lines.push_back({"corner " + std::to_string(k) + " = point " + std::to_string(i),
                             {view(contour.Items(i))},
                             "#0000d0"});
    }
    return lines;
}

// Both views: always written (end-to-end sails) or kept for a failure of the current test.
inline void draw_sail(t_surface_coons& p_surface, const std::string& p_name) {
    WriteSvgPolylines(p_name + ".front", sail_picture(p_surface, false));
    WriteSvgPolylines(p_name + ".side", sail_picture(p_surface, true));
}

inline void draw_on_failure(t_surface_coons& p_surface, SvgOnFailure& pv_front, SvgOnFailure& pv_side) {
    for (const SvgPolyline& l : sail_picture(p_surface, false))
        pv_front.Add(l.name, l.points, l.colour);
    for (const SvgPolyline& l : sail_picture(p_surface, true))
        pv_side.Add(l.name, l.points, l.colour);
}

} // namespace tv::test
