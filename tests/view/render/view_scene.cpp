/*
 * Builds a small fixed scene from wireframe objects: a box made of six coloured facets, and a
 * second object carrying a polyline and two points. Both are handed over to the viewer's scene,
 * and the camera is then set to fixed values so that repeated drawings can be compared.
 */
#include "view/render/view_scene.h"

#include <array>
#include <vector>

namespace tv::test {

std::unique_ptr<t_3dFilaire> box_mesh(t_vect3 p_min, t_vect3 p_max, t_coulRGB p_colour) {
    auto box = std::make_unique<t_3dFilaire>();
    // The bits of the index choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5
    // (binary 101) is max x, min y, max z, and the side table relies on this numbering.
    for (int i = 0; i < 8; ++i)
        box->Allouer_Noeud({(i & 1) != 0 ? p_max[0] : p_min[0], (i & 2) != 0 ? p_max[1] : p_min[1],
                            (i & 4) != 0 ? p_max[2] : p_min[2]});
    struct Side {
        t_vect3 normal;
        std::array<int32_t, 4> corners; // counter-clockwise seen from outside
    };
    const std::array<Side, 6> sides{{
        {{-1, 0, 0}, {0, 4, 6, 2}},
        {{1, 0, 0}, {1, 3, 7, 5}},
        {{0, -1, 0}, {0, 1, 5, 4}},
        {{0, 1, 0}, {2, 6, 7, 3}},
        {{0, 0, -1}, {0, 2, 3, 1}},
        {{0, 0, 1}, {4, 5, 7, 6}},
    }};
    for (const Side& s : sides) {
        const int32_t n = box->Allouer_Normale(s.normal);
        const auto& c = s.corners;
        // Normal and node indices alternate, six pairs for two triangles sharing the diagonal
        // c[0]-c[2]. The +x side 1, 3, 7, 5 becomes 1-3-7 and 1-7-5.
        const std::vector<int32_t> row{n, c[0], n, c[1], n, c[2], n, c[0], n, c[2], n, c[3]};
        box->Allouer_facette(row);
        box->GetListeCoulAmbiantesFacettes().ajouter({p_colour.R, p_colour.G, p_colour.B, 255});
    }
    box->Setcouleur(p_colour);
    box->SetUseTransparency(false);
    return box;
}

void fill_reference_scene(ViewerRenderer& p_viewer) {
    p_viewer.GetScene().ajouter_element(box_mesh({-1, -1, 0}, {1, 1, 2}, {200, 120, 40}));
    auto line = std::make_unique<t_3dFilaire>();
    for (const t_vect3& p : std::vector<t_vect3>{{-3, 2, 0}, {-2, 3, 1}, {-3, 3, 2}})
        line->Allouer_Noeud(p);
    const std::vector<int32_t> polyline{0, 1, 2};
    line->Allouer_maille(polyline);
    line->Allouer_PointInt({2.5f, -2, 0.5f});
    line->Allouer_PointInt({2.5f, -2, 1.5f});
    line->SetPointSize(5);
    line->SetLineWidth(2);
    line->Setcouleur({255, 255, 255});
    line->SetuseLighting(false);
    p_viewer.GetScene().ajouter_element(std::move(line));
    p_viewer.GetPositionOeil().Setxyz({9, -7, 6});
    p_viewer.GetPositionVisee().Setxyz({0, 0, 0.8f});
    p_viewer.GetPositionHaut().Setxyz({0, 0, 1});
    p_viewer.SetLumiereVisible(false);
    // The box's facets turn counter-clockwise seen from outside.
    p_viewer.SetinverserFacettes(false);
}

} // namespace tv::test
