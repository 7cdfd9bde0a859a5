/*
 * Reads, writes and builds frustums between two elliptic sections, either whole or cut in half. A
 * description line fills the parameters, the element takes ownership of them, and each build
 * empties the mesh, allocates the base nodes and then the tip nodes, and joins them by index into
 * polylines, bands and generators. Bands name their polylines by number, so the order of
 * allocation matters as much as the geometry. The half cone reuses the cone's parameters and block
 * writer but lays out its own mesh.
 */
#include "scene_objects/cone.h"

#include "foundation/circles.h"
#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "platform/string_list.h"
#include "scene_objects/element_block.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// Triangles that would have a side shorter than the default threshold are not made (the cap's
// triangle at the shared node 0, a tip of zero size).
void fill_band(t_3dFilaire& p_mesh, int32_t p_maille1, int32_t p_maille2) {
    p_mesh.faireFacettes_entreMailles(p_maille1, p_maille2, false, false, false, true, -1);
}

t_vect3 ring_point(t_vect2 p_section, double p_angle, float p_z) {
    const t_vect2 p = ellipse_point_at_angle(p_section[0], p_section[1], static_cast<float>(p_angle));
    return {p[0], p[1], p_z};
}

} // namespace

// ---- t_pCone ------------------------------------------------------------------------------------

std::unique_ptr<t_pElt> t_pCone::get_copy() const {
    return std::make_unique<t_pCone>(*this);
}

// The values are taken strictly in file order, which cone_description_line must match. The count
// is stored as read, without clamping: a 0 in the file stays 0 in the parameters and is written
// back as 0, while the builds apply their own limits.
void t_pCone::DES_InitFromLigneDescription(std::string_view p_ligne) {
    Longueur = read_line_float(p_ligne, true, 0.0f);
    SectionBase[0] = read_line_float(p_ligne, true, 0.0f);
    SectionBase[1] = read_line_float(p_ligne, true, 0.0f);
    SectionSommet[0] = read_line_float(p_ligne, true, 0.0f);
    SectionSommet[1] = read_line_float(p_ligne, true, 0.0f);
    Npoints = read_line_int_opt(p_ligne, false, 0, true);
}

std::string cone_description_line(const t_pCone& p_params) {
    return "description=(" + float_to_text(double(p_params.Longueur)) + "," +
           float_to_text(double(p_params.SectionBase[0])) + "," +
           float_to_text(double(p_params.SectionBase[1])) + "," +
           float_to_text(double(p_params.SectionSommet[0])) + "," +
           float_to_text(double(p_params.SectionSommet[1])) + "," + std::to_string(p_params.Npoints) + ")";
}

// ---- t_Cone -------------------------------------------------------------------------------------

t_Cone::t_Cone(std::unique_ptr<t_pCone> p_pCone) : f_pCone(std::move(p_pCone)) {
    // A null argument is replaced by default parameters, so that the methods here can dereference
    // f_pCone without testing it.
    if (!f_pCone)
        f_pCone = std::make_unique<t_pCone>();
    t_Cone::ReInitFromParams(true);
}

// The parameters are duplicated, not shared, so editing a copy leaves its source alone.
t_Cone::t_Cone(const t_Cone& p_source)
    : t_3dFilaire(p_source), f_pCone(std::make_unique<t_pCone>(*p_source.f_pCone)) {}

t_Cone::~t_Cone() = default;

std::unique_ptr<t_element3D> t_Cone::get_copy() const {
    // The copy constructor is protected, which std::make_unique cannot reach, hence the direct
    // new.
    return std::unique_ptr<t_element3D>(new t_Cone(*this));
}

t_pElt* t_Cone::GetpElt() const {
    return f_pCone.get();
}

// Both solids write through here and differ only in the keyword kind they pass. An element for
// which GetrefaitALaLecture() holds adds no line at all.
void t_Cone::WriteBlock(TStringList& p_liste, DesElementKind p_kind) {
    if (GetrefaitALaLecture())
        return;
    write_element_block(p_liste, p_kind, DesBaseLines(), *f_pCone, {}, {cone_description_line(*f_pCone)});
}

void t_Cone::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                   const TStringList* /*p_genresNonSauves*/,
                                   bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    WriteBlock(p_liste, kDesKindCone);
}

t_infosZones t_Cone::GetInfosZones() const {
    return {2, 2};
}

void t_Cone::BuildMesh() {
    invalider3D();
    const t_pCone& p = *f_pCone;
    // At least one point, so that the step below never divides by zero. With 8 points the step is
    // pi/4, the base nodes are 0 to 7 and the tip nodes 8 to 15.
    const int32_t n = std::clamp(p.Npoints, 1, kMaxConePoints);
    const double pas = 2 * std::numbers::pi / n;
    std::vector<int32_t> anneau(static_cast<size_t>(n) + 1);
    for (int32_t bout = 0; bout < 2; ++bout) {
        const int32_t premier = bout * n;
        for (int32_t k = 0; k < n; ++k) {
            Allouer_Noeud(bout == 0 ? ring_point(p.SectionBase, pas * k, 0)
                                    : ring_point(p.SectionSommet, pas * k, p.Longueur));
            anneau[static_cast<size_t>(k)] = premier + k;
        }
        // The extra last entry repeats the first node and closes the ring: for 8 points the base
        // reads 0, 1, ..., 7, 0 and the tip 8, 9, ..., 15, 8.
        anneau[static_cast<size_t>(n)] = premier;
        Allouer_maille(anneau);
    }
    fill_band(*this, 0, 1);

    // The cap reuses the base ring's nodes, split into two rows of equal length that both start at
    // node 0. For 8 points they are 0 1 2 3 4 and 0 7 6 5 4, meeting at node 4; for 7 points they
    // are 0 1 2 3 and 0 6 5 4, which end on neighbouring nodes.
    const int32_t h = n / 2;
    std::vector<int32_t> demi(static_cast<size_t>(h) + 1);
    for (int32_t k = 0; k <= h; ++k)
        demi[static_cast<size_t>(k)] = k;
    Allouer_maille(demi);
    demi[0] = 0;
    for (int32_t k = 1; k <= h; ++k)
        demi[static_cast<size_t>(k)] = n - k;
    Allouer_maille(demi);
    fill_band(*this, 2, 3);

    for (int32_t k = 0; k < n; ++k)
        Allouer_maille(std::array<int32_t, 2>{k, n + k});
    // Distortion comes after all the nodes exist; the polylines hold node indices, so they follow
    // the moved nodes.
    DistordreNoeuds(p.distorsion);
    f_maillage_Ok = true;
}

// ---- t_DemiCone ---------------------------------------------------------------------------------

t_DemiCone::t_DemiCone(std::unique_ptr<t_pCone> p_pCone) : t_Cone(std::move(p_pCone)) {}

t_DemiCone::t_DemiCone(const t_DemiCone& p_source) = default;

t_DemiCone::~t_DemiCone() = default;

std::unique_ptr<t_element3D> t_DemiCone::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_DemiCone(*this));
}

void t_DemiCone::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                       const TStringList* /*p_genresNonSauves*/,
                                       bool /*p_sauverSeulementVisibles*/,
                                       bool /*p_inclureMaillagesCaches*/) {
    WriteBlock(p_liste, kDesKindDemiCone);
}

t_infosZones t_DemiCone::GetInfosZones() const {
    return {2, 2};
}

void t_DemiCone::BuildMesh() {
    // Emptied first like the cone, so that a second build does not add a second copy.
    invalider3D();
    const t_pCone& p = *f_pCone;
    // The lower limit of 2 gives at least two points per row and keeps m - 1 from being zero. N =
    // 8 gives m = 5 with a step of pi/4, and N = 7 gives m = 4 with a step of pi/3, so both ends
    // of the row always fall on angles 0 and pi.
    const int32_t m = std::clamp(p.Npoints, 2, kMaxConePoints) / 2 + 1;
    const double pas = std::numbers::pi / (m - 1);
    std::vector<int32_t> rangee(static_cast<size_t>(m));
    for (int32_t bout = 0; bout < 2; ++bout) {
        const int32_t premier = bout * m;
        for (int32_t k = 0; k < m; ++k) {
            Allouer_Noeud(bout == 0 ? ring_point(p.SectionBase, pas * k, 0)
                                    : ring_point(p.SectionSommet, pas * k, p.Longueur));
            rangee[static_cast<size_t>(k)] = premier + k;
        }
        // Unlike the cone's rings, the row is left open: no entry returns to its first node.
        Allouer_maille(rangee);
    }
    fill_band(*this, 0, 1);

    // Both rows use base nodes and walk inwards from the two ends of the half ring. For m = 4 they
    // are 0 1 and 3 2.
    const int32_t kk = m / 2;
    std::vector<int32_t> face(static_cast<size_t>(kk));
    for (int32_t k = 0; k < kk; ++k)
        face[static_cast<size_t>(k)] = k;
    Allouer_maille(face);
    for (int32_t k = 0; k < kk; ++k)
        face[static_cast<size_t>(k)] = m - 1 - k;
    Allouer_maille(face);
    fill_band(*this, 2, 3);

    for (int32_t k = 0; k < m; ++k)
        Allouer_maille(std::array<int32_t, 2>{k, m + k});
    DistordreNoeuds(p.distorsion);
    f_maillage_Ok = true;
}

} // namespace tv
