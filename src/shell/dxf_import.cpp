// The conversion of a DXF drawing into a frame of rig elements, and its import into a boat's rig.
#include "shell/dxf_import.h"

#include "boat/bateau.h"
#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "flat_panels/records/dxf2005.h"
#include "flat_panels/records/dxf2005_drawing.h"
#include "flat_panels/records/dxf_text.h"
#include "foundation/listes.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "rig/mesh.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/ancrage.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace tv {

namespace {

// Both tolerances of the thinning and joining are this fraction of the drawing's diagonal.
constexpr float kDxfToleranceFraction = 1.0f / 100000.0f;

bool dxf_has_facets(const t_liste_liste_facette& p_facetLists, int32_t p_index) {
    const t_liste_facette* facets = p_facetLists.get_element(p_index);
    return facets != nullptr && facets->GetCount() > 0;
}

t_coulRGB dxf_colour(const t_liste_CoulRGB& p_colours, int32_t p_index) {
    return p_index < p_colours.GetCount() ? p_colours.GET_valeur(p_index) : t_coulRGB{};
}

// Corner p_corner of a facet is usable: a marker of the reader (negative) or a point of the
// polyline.
bool dxf_corner_ok(int32_t p_corner, int32_t p_pointCount) {
    return p_corner < p_pointCount;
}

// Adds the polyline to the mesh being filled: its points as nodes, a cell through the first of
// them, and two black triangles per facet. Facets naming a point the polyline does not have are
// skipped and counted.
void dxf_append_polyline(t_Mesh& p_mesh, const t_polygone_3d& p_polyline, const t_liste_facette* p_facets,
                         int32_t& pv_skippedFacets) {
    const int32_t base = p_mesh.GetNoeuds().GetCount();
    const int32_t count = p_polyline.GetCount();
    for (int32_t j = 0; j < count; ++j)
        p_mesh.Allouer_Noeud(p_polyline.Items(j));
    const int32_t facetCount = p_facets != nullptr ? p_facets->GetCount() : 0;
    if (facetCount <= 1 && count > 0) {
        std::vector<int32_t> cell(static_cast<size_t>(std::min(count, kDxfImportMaxCellNodes)));
        for (size_t j = 0; j < cell.size(); ++j)
            cell[j] = base + static_cast<int32_t>(j);
        p_mesh.Allouer_maille(cell);
    }
    const auto shifted = [base](int32_t p_corner) { return p_corner < 0 ? p_corner : p_corner + base; };
    const t_coulRGB black{0, 0, 0};
    for (int32_t f = 0; f < facetCount; ++f) {
        t_facette facet;
        p_facets->get_element(f, facet);
        if (!dxf_corner_ok(facet.id1, count) || !dxf_corner_ok(facet.id2, count) ||
            !dxf_corner_ok(facet.id3, count) || !dxf_corner_ok(facet.id4, count)) {
            ++pv_skippedFacets;
            continue;
        }
        const int32_t a = shifted(facet.id1);
        const int32_t b = shifted(facet.id2);
        const int32_t c = shifted(facet.id3);
        const int32_t d = shifted(facet.id4);
        p_mesh.faireFacette(a, b, c, black, true, false);
        p_mesh.faireFacette(c, d, a, black, true, false);
    }
}

} // namespace

float DxfImportMarkerSize(float p_extent) {
    if (p_extent <= 10)
        return 0.002f;
    if (p_extent <= 20)
        return 0.005f;
    if (p_extent <= 50)
        return 0.01f;
    if (p_extent <= 100)
        return 0.02f;
    return 0.05f;
}

void FinishImportedMesh(ImportedMeshState& pv_state) {
    if (pv_state.mesh != nullptr) {
        t_pMesh& params = pv_state.mesh->GetpMesh();
        params.nom += pv_state.suffix;
        pv_state.mesh->ReInitFromParams(true);
        pv_state.mesh->UpdateNoeudsMaillesFacettesPMesh();
    }
    pv_state.mesh = nullptr;
    pv_state.suffix.clear();
}

void MergeAndSimplifyPolylines(t_liste_polygone_3d& pv_polylines, t_liste_liste_facette& pv_facetLists,
                               t_liste_CoulRGB& pv_colours, float p_distanceTolerance,
                               float p_joinTolerance) {
    if (pv_polylines.GetCount() < 3)
        return;
    // One pass that keeps each polyline or joins it to the last one kept, each keeping its own
    // facet list and colour (or none when its list has none): taking the joined ones out of the
    // lists one by one would take a time that grows with the square of their number.
    std::vector<std::unique_ptr<t_polygone_3d>> polylines = pv_polylines.viderSansDetruire();
    std::vector<std::unique_ptr<t_liste_facette>> facetLists = pv_facetLists.viderSansDetruire();
    const t_liste_CoulRGB colours(pv_colours);
    pv_colours.vider();
    const auto has_facets = [&facetLists](size_t p_index) {
        return p_index < facetLists.size() && facetLists[p_index] != nullptr &&
               facetLists[p_index]->GetCount() > 0;
    };
    const auto colour = [&colours](size_t p_index) {
        return dxf_colour(colours, static_cast<int32_t>(p_index));
    };
    std::vector<size_t> kept;
    for (size_t k = 0; k < polylines.size(); ++k) {
        if (!kept.empty()) {
            const size_t p = kept.back();
            t_polygone_3d* previous = polylines[p].get();
            const t_polygone_3d* current = polylines[k].get();
            const bool joins = previous != nullptr && current != nullptr && !has_facets(p) &&
                               !has_facets(k) && previous->GetCount() >= 2 && current->GetCount() >= 2 &&
                               colour(p) == colour(k) &&
                               vect3_distance(previous->dernier(), current->premier()) <= p_joinTolerance;
            if (joins) {
                t_liste_vect3::Editor points = previous->Edit();
                points->insert(points->end(), current->Elements().begin() + 1, current->Elements().end());
                continue;
            }
        }
        kept.push_back(k);
    }
    for (const size_t k : kept) {
        pv_polylines.ajouter(std::move(polylines[k]));
        if (k < facetLists.size())
            pv_facetLists.ajouter(std::move(facetLists[k]));
        if (k < static_cast<size_t>(colours.GetCount()))
            pv_colours.ajouter(colours.GET_valeur(static_cast<int32_t>(k)));
    }
    // The thinning of the whole drawing measures at most this many distances: a drawing's lines
    // thin in a few per point, and lines that would take the square of their length (saw-teeth
    // placed by the thousand) keep their remaining points rather than hold the window.
    int64_t thinningLeft = kDxfImportThinningWork;
    for (int32_t i = 0; i < pv_polylines.GetCount(); ++i)
        if (t_polygone_3d* polyline = pv_polylines.get_element(i);
            polyline != nullptr && !dxf_has_facets(pv_facetLists, i))
            polyline->OptimiserNombrePtsMethodeDouglasPeuckers(p_distanceTolerance, kDxfImportCornerAngle,
                                                               true, &thinningLeft);
}

std::unique_ptr<t_repere_cplx> BuildRigElementFromPolylines(t_liste_polygone_3d& pv_polylines,
                                                            t_liste_liste_facette& pv_facetLists,
                                                            t_liste_CoulRGB& pv_colours,
                                                            const std::string& p_frameName,
                                                            const DxfImportSettings& p_settings) {
    if (pv_polylines.GetCount() == 0)
        return nullptr;
    if (p_settings.scaleFactor != 1.0f)
        for (int32_t i = 0; i < pv_polylines.GetCount(); ++i)
            if (t_polygone_3d* polyline = pv_polylines.get_element(i)) {
                t_liste_vect3::Editor points = polyline->Edit();
                for (t_vect3& point : *points)
                    point = vect3_scale(point, p_settings.scaleFactor);
            }

    // 1. The bounding box; a drawing without any point has none.
    t_vect3 low{};
    t_vect3 high{};
    pv_polylines.GetCadre(low, high);
    if (low[0] > high[0])
        low = high = t_vect3{0, 0, 0};
    const float diagonal = vect3_distance(low, high);
    const float extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});

    // 2. and 3.
    auto frame = std::make_unique<t_repere_cplx>();
    frame->Setidentificateur(p_frameName);
    if (p_settings.mergeAndSimplify) {
        const float tolerance = diagonal * kDxfToleranceFraction;
        MergeAndSimplifyPolylines(pv_polylines, pv_facetLists, pv_colours, tolerance, tolerance);
    }
    frame->Setlocked(pv_polylines.GetCount() > 1);

    // 4. and 5.
    const float markerSize = DxfImportMarkerSize(extent);
    ImportedMeshState state;
    int32_t skippedFacets = 0;
    for (int32_t i = 0; i < pv_polylines.GetCount(); ++i) {
        const t_polygone_3d* polyline = pv_polylines.get_element(i);
        if (polyline == nullptr)
            continue;
        const t_coulRGB colour = dxf_colour(pv_colours, i);
        const std::string name = p_frameName + " - " + std::to_string(i + 1);
        if (polyline->GetCount() == 1) {
            FinishImportedMesh(state);
            auto params = std::make_unique<t_pAncrage>();
            params->nom = name;
            params->teinte = colour;
            params->diago = markerSize;
            params->posi = polyline->premier();
            frame->ajouter_element(std::make_unique<t_Ancrage>(std::move(params)));
            continue;
        }
        if (state.mesh != nullptr && state.mesh->GetpMesh().teinte == colour)
            state.suffix = " .. " + std::to_string(i + 1);
        else if (state.mesh != nullptr)
            FinishImportedMesh(state);
        if (state.mesh == nullptr) {
            auto params = std::make_unique<t_pMesh>();
            params->teinte = colour;
            params->nom = name;
            auto mesh = std::make_unique<t_Mesh>(std::move(params));
            state.mesh = mesh.get();
            frame->ajouter_element(std::move(mesh));
        }
        dxf_append_polyline(*state.mesh, *polyline, pv_facetLists.get_element(i), skippedFacets);
    }

    // 6. and 7.
    FinishImportedMesh(state);
    if (skippedFacets > 0)
        Log("The drawing " + p_frameName + " has " + std::to_string(skippedFacets) +
            " facets naming points their polyline does not have; they were left out.");
    if (frame->Getelements().GetCount() > 0) {
        const t_element3D* first = frame->Getelements().get_element(0);
        frame->UpdateCouleur(first->Getcouleur(), frame->GetcouleurAlpha(), frame->GetcouleurSpec(), false);
    }
    return frame;
}

DxfRigDrawing::DxfRigDrawing()
    : polylines(std::make_unique<t_liste_polygone_3d>()),
      facetLists(std::make_unique<t_liste_liste_facette>()), colours(std::make_unique<t_liste_CoulRGB>()) {}

DxfRigDrawing::~DxfRigDrawing() = default;

bool DxfRigDrawing::Usable() const {
    return refusal.empty() && polylines->GetCount() > 0;
}

std::unique_ptr<DxfRigDrawing> ReadDxfForRig(const std::string& p_fileName) {
    auto drawing = std::make_unique<DxfRigDrawing>();
    t_fichierDxf2005 dxf;
    if (!dxf.LireDXFFromFile(p_fileName)) {
        drawing->refusal = dxf.f_readRefusal.empty() ? "the file cannot be read" : dxf.f_readRefusal;
        return drawing;
    }
    // What the reader skipped and what it read but the rig takes nothing of (texts).
    DxfSkipped skipped = dxf.f_skipped;
    skipped.Add(dxf.NonExtraits());
    drawing->skipped = skipped.Text();
    drawing->cut = dxf.ExtraireListePolyLines3DEtListeFacettesSepare(
        *drawing->polylines, nullptr, drawing->colours.get(), drawing->facetLists.get());
    return drawing;
}

std::string DxfRigDrawingMessage(const std::string& p_fileName, const DxfRigDrawing& p_drawing) {
    if (!p_drawing.refusal.empty())
        return "The file " + p_fileName + " could not be read as a DXF drawing: " + p_drawing.refusal + ".";
    const std::string cut = p_drawing.cut.empty() ? "" : ": " + p_drawing.cut;
    const std::string skipped = p_drawing.skipped.empty() ? "." : "; not read: " + p_drawing.skipped + ".";
    if (!p_drawing.Usable())
        return "The drawing " + p_fileName + " holds nothing to add to the rig" + cut + skipped;
    if (!cut.empty())
        return "The drawing " + p_fileName + " was added in part" + cut + skipped;
    if (!p_drawing.skipped.empty())
        return "The drawing " + p_fileName + " was added" + skipped;
    return {};
}

t_repere_cplx* AddDxfDrawingToRig(t_bateau& p_boat, DxfRigDrawing& pv_drawing, const std::string& p_frameName,
                                  const DxfImportSettings& p_settings) {
    std::unique_ptr<t_repere_cplx> frame = BuildRigElementFromPolylines(
        *pv_drawing.polylines, *pv_drawing.facetLists, *pv_drawing.colours, p_frameName, p_settings);
    pv_drawing.polylines->vider();
    pv_drawing.facetLists->vider();
    pv_drawing.colours->vider();
    if (!frame)
        return nullptr;
    t_elt3d_complexe& rig = p_boat.Getrig();
    // Into a rig that held nothing (a project the drawing replaces), the frame built here is the
    // whole rig: the view draws it as it is, as it draws one added to a rig it has built.
    const bool wholeRig = rig.Getelements().GetCount() == 0;
    frame->reassigne_scene(&rig);
    t_repere_cplx* added = frame.get();
    rig.ajouter_element(std::move(frame));
    added->invalider3D();
    added->Recalculer3D();
    if (wholeRig)
        p_boat.SetrecalculerAvantDessin(false);
    return added;
}

DxfImportResult ImportDxfIntoRig(t_bateau& p_boat, const std::string& p_fileName,
                                 const DxfImportSettings& p_settings) {
    DxfImportResult result;
    const std::unique_ptr<DxfRigDrawing> drawing = ReadDxfForRig(p_fileName);
    if (!drawing->refusal.empty())
        return result;
    result.read = true;
    result.frame =
        AddDxfDrawingToRig(p_boat, *drawing, std::filesystem::path(p_fileName).stem().string(), p_settings);
    return result;
}

} // namespace tv
