/*
 * Flattens a drawing of blocks placed inside blocks into plain polylines, facets and colours, and
 * counts what that leaves out. DxfPlacementWalk::Placer recurses through the block references
 * under limits on cycles, depth and steps, and hands entities to the hooks of a derived walk. One
 * such walk, Extraction, appends each polyline in its block's own coordinates and moves it as the
 * enclosing placements end; the other, TextesNonExtraits, counts texts and placements without a
 * block. Both take the top-level placements first and the model space last, with one walk object
 * throughout, so the limits and the stop flag carry over from one to the next.
 */
#include "flat_panels/records/dxf2005_drawing.h"

#include "curves/arc_polylines.h"
#include "curves/listes_polygones.h"
#include "foundation/mat44.h"
#include "platform/notifier.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tv {

namespace {

// The polyline an entity adds directly, with its colour, layer and facets.
std::unique_ptr<t_polygone_3d> polyline_of(const t_elementDxf2005& p_element) {
    switch (p_element.f_fonction) {
    case t_fonction2005::F_LINE2005:
        return PolySegment3d(p_element.f_pt1, p_element.f_pt2);
    case t_fonction2005::F_CIRCLE2005:
    case t_fonction2005::F_ARC2005:
    case t_fonction2005::F_ELLIPSE2005:
        return CurvePolyline(p_element);
    case t_fonction2005::F_POINT2005: {
        auto poly = std::make_unique<t_polygone_3d>();
        poly->ajouter(p_element.f_pt1);
        return poly;
    }
    case t_fonction2005::F_POLYLINE2005: {
        // Without a point list the result is an empty polyline, not null, so Visit still records
        // it and gives it its entry in the parallel lists.
        auto poly = std::make_unique<t_polygone_3d>();
        if (p_element.f_listePoint != nullptr)
            poly->Edit()->assign(p_element.f_listePoint->Elements().begin(),
                                 p_element.f_listePoint->Elements().end());
        return poly;
    }
    // These kinds give null, on which Visit returns before anything is counted or added.
    case t_fonction2005::F_TEXT2005:
    case t_fonction2005::F_INSTANCEBLOC2005:
        break;
    }
    return nullptr;
}

// The drawing flattened into polylines with what goes with each, under the bounds of a walk and
// its own bounds of points and polylines.
class Extraction final : public DxfPlacementWalk {
public:
    // Where the results go. A null list is skipped, and the lists kept per polyline gain one entry
    // for each polyline added, so an index means the same in all of them. When facetLists is set,
    // facets and facetColours receive nothing.
    struct Listes {
        t_liste_polygone_3d& polylines;
        TStringList* layerNames;
        t_liste_CoulRGB* polylineColours;
        t_liste_liste_facette* facetLists;
        t_liste_facette* facets;
        t_liste_CoulRGB* facetColours;
        t_liste_Boolean* polylineIsMesh;
    };

    Extraction(const Listes& p_listes, const DxfBudget& p_budget)
        : DxfPlacementWalk(true, p_budget.steps), f_listes(p_listes), f_budget(p_budget) {}

    // What the extraction left out, in words for the user; empty when nothing.
    std::string Coupure() const {
        std::string texte;
        // Joins the reasons with "; ", since several limits can be met in one extraction.
        const auto ajouter = [&texte](const std::string& p_raison) {
            texte += (texte.empty() ? "" : "; ") + p_raison;
        };
        if (CutCycles())
            ajouter("blocks placed inside themselves are not placed there again");
        if (LeftTooDeep())
            ajouter("blocks placed inside one another deeper than " + std::to_string(kDxfMaxNesting) +
                    " levels are left out");
        if (PassedSteps())
            ajouter(StepsPassed() + "; the rest is left out");
        if (f_tropDePoints)
            ajouter(std::string(PlacedBlocks() ? "once its blocks are placed it holds" : "it holds") +
                    " more than " + DxfCountText(f_budget.extractedPoints) + " points or " +
                    DxfCountText(f_budget.extractedPolylines) +
                    " polylines, more than a rig drawing holds; the rest is left out");
        return texte;
    }

private:
    // Notes where this placement's polylines will start. Entering and Leaving come in pairs, so
    // f_premiers works as a stack that follows the nesting.
    void Entering(const t_instanceBloc& /*p_instance*/) override {
        f_premiers.push_back(f_listes.polylines.GetCount());
    }

    void Visit(const t_elementDxf2005& p_element, const DxfPlacement3d& /*p_placement*/) override {
        std::unique_ptr<t_polygone_3d> poly = polyline_of(p_element);
        if (poly == nullptr)
            return;
        // Tested before anything is added, so the lists never pass the limits and stay aligned.
        // Reaching a limit exactly is allowed: with 3,999,900 points held, a circle of 361 would
        // make 4,000,261, above 4,000,000, and ends the walk.
        if (f_points + poly->GetCount() > f_budget.extractedPoints ||
            f_polylines + 1 > f_budget.extractedPolylines) {
            // Stop() alone does not say why the walk ended; this flag lets Coupure tell this limit
            // from the walk's own step limit.
            f_tropDePoints = true;
            Stop();
            return;
        }
        f_points += poly->GetCount();
        ++f_polylines;
        const bool maillage = p_element.f_fonction == t_fonction2005::F_POLYLINE2005 &&
                              p_element.f_listeFacette != nullptr && p_element.f_listeFacette->GetCount() > 0;
        if (f_listes.facetLists != nullptr) {
            // A plain polyline gets an empty list, which keeps facetLists in step with the
            // polylines. The corners are copied unshifted because they number that polyline's own
            // points.
            auto copie = std::make_unique<t_liste_facette>();
            if (maillage)
                *copie = *p_element.f_listeFacette;
            f_listes.facetLists->ajouter(std::move(copie));
        } else if (maillage) {
            for (int32_t f = 0; f < p_element.f_listeFacette->GetCount(); ++f) {
                t_facette fa;
                p_element.f_listeFacette->get_element(f, fa);
                // Corners move from the mesh's own numbering to that of the combined list. After a
                // first polyline of 4 points, a facet 0, 1, 2, -1 becomes 4, 5, 6, -1; a negative
                // corner names no point and is kept.
                for (int32_t* id : {&fa.id1, &fa.id2, &fa.id3, &fa.id4})
                    if (*id >= 0)
                        *id += f_compteur;
                if (f_listes.facets != nullptr)
                    f_listes.facets->ajouter(fa);
                if (f_listes.facetColours != nullptr)
                    f_listes.facetColours->ajouter(p_element.f_color);
            }
        }
        // Must follow the facet loop, which needs the count of points before this polyline, and
        // precede the move on the next line, which leaves poly null.
        f_compteur += poly->GetCount();
        f_listes.polylines.ajouter(std::move(poly));
        if (f_listes.layerNames != nullptr)
            f_listes.layerNames->Add(p_element.f_layer);
        if (f_listes.polylineColours != nullptr)
            f_listes.polylineColours->ajouter(p_element.f_color);
        if (f_listes.polylineIsMesh != nullptr)
            f_listes.polylineIsMesh->ajouter(maillage);
    }

    // Each placement moves what it and the placements inside it added, once they are done: the
    // points are placed level by level, innermost first, in single precision, as the drawing's
    // polylines have always been placed, rather than by the walk's composed map.
    void Leaving(const t_instanceBloc& p_instance) override {
        const int32_t premier = f_premiers.back();
        f_premiers.pop_back();
        t_mat44 extrusion{};
        if (p_instance.f_instanceExtrusionDirDefined) {
            t_vect3 ax{};
            t_vect3 ay{};
            ArbitraryAxisFrame(p_instance.f_instanceExtrusionDir, ax, ay);
            extrusion = mat44_from_frame({0, 0, 0}, ax, ay, p_instance.f_instanceExtrusionDir);
        }
        const t_instanceBloc::Transform placer = p_instance.InstanceTransform();
        // Covers the polylines of inner placements too, already moved by their own Leaving. If the
        // outer placement starts at 3 and the inner one adds 4 and 5, the inner moves 4 and 5,
        // then the outer moves 3, 4 and 5.
        for (int32_t i = premier; i < f_listes.polylines.GetCount(); ++i) {
            auto points = f_listes.polylines.get_element(i)->Edit();
            for (t_vect3& p : *points) {
                p = placer(p);
                // The extrusion frame applies after the instance transform; swapping the two would
                // place the points elsewhere.
                if (p_instance.f_instanceExtrusionDirDefined)
                    p = mat44_transform_point(extrusion, p);
            }
        }
    }

    Listes f_listes;
    // The limits on points and polylines are read from here; the base class keeps a private member
    // of the same name that holds just the steps.
    DxfBudget f_budget;
    // The points extracted so far: the facets of the combined list number them.
    int32_t f_compteur = 0;
    int64_t f_points = 0;
    int64_t f_polylines = 0;
    bool f_tropDePoints = false;
    // For each placement being walked, the first polyline it added.
    std::vector<int32_t> f_premiers;
};

} // namespace

// Puts the model space at index 0 from the start. ModelSpace, Extraire and NonExtraits find it by
// that position, not by its name.
t_fichierDxf2005::t_fichierDxf2005() {
    auto instance = std::make_unique<t_instanceBloc>(true);
    instance->f_identificateur = kDxfInstanceDefaultBloc;
    instance->f_bloc = std::make_unique<t_blocDxf2005>();
    instance->f_bloc->f_identificateur = kDxfDefaultBloc;
    f_listeBloc.Ajouter(std::move(instance));
}

// The pointer is borrowed: the block stays held by the instance at index 0.
t_blocDxf2005* t_fichierDxf2005::ModelSpace() const {
    const t_instanceBloc* instance = f_listeBloc.get_instanceBloc(0);
    return instance != nullptr ? instance->f_bloc.Get() : nullptr;
}

namespace {

// Decodes a colour number, a by-layer number through the layer table; false when the layer is
// not listed (nothing then changes).
bool decode_colour(const TStringList& p_layers, const t_liste_indice& p_colours, int32_t p_index,
                   const std::string& p_layer, t_coulRGB& pv_color, bool& pv_visible) {
    bool byLayer = false;
    DXFColorIndexToRGB(p_index, pv_color, byLayer, pv_visible);
    if (!byLayer)
        return true;
    // The two tables are parallel: a name's position in p_layers is the position of its colour
    // number in p_colours. A name without a colour number counts as not listed.
    const int i = p_layers.IndexOf(p_layer);
    if (i < 0 || i >= p_colours.GetCount())
        return false;
    // The layer's number replaces both the colour and the visible flag of the first decoding.
    // byLayer is not looked at again, so the lookup goes one level deep and cannot loop.
    DXFColorIndexToRGB(p_colours.get_valeur(i), pv_color, byLayer, pv_visible);
    return true;
}

} // namespace

void t_fichierDxf2005::SetCoulElementDXF(int32_t p_colourIndex, t_elementDxf2005& p_element) const {
    // Decoded into locals because decode_colour may already have written to its outputs when it
    // returns false. The element's f_layer must be set before this call, as the lookup goes by it.
    t_coulRGB colour{};
    bool visible = true;
    if (!decode_colour(f_liste_Layers, f_listeColor, p_colourIndex, p_element.f_layer, colour, visible))
        return;
    p_element.f_color = colour;
    p_element.f_visible = visible;
}

void t_fichierDxf2005::SetCoulInstanceDXF(int32_t p_colourIndex, t_instanceBloc& p_instance) const {
    t_coulRGB colour{};
    bool visible = true;
    if (decode_colour(f_liste_Layers, f_listeColor, p_colourIndex, p_instance.f_layer, colour, visible))
        p_instance.f_visible = visible;
}

bool t_fichierDxf2005::GetRange(t_vect3& pv_min, t_vect3& pv_max) const {
    pv_min = {0, 0, 0};
    pv_max = {0, 0, 0};
    bool any = false;
    for (int32_t i = 0; i < f_listeBloc.GetCount(); ++i) {
        t_vect3 a{};
        t_vect3 b{};
        // A block without a range is passed over, so its zero corners do not stretch the box to
        // the origin. When no block has one, the result is false and both corners stay zero.
        if (f_listeBloc.get_instanceBloc(i)->GetRange(a, b))
            widen_range(any, pv_min, pv_max, a, b);
    }
    return any;
}

std::string t_fichierDxf2005::ExtraireListePolyLines3DEtListeFacettes(
    t_liste_polygone_3d& p_polylines, TStringList* p_layerNames, t_liste_CoulRGB* p_polylineColours,
    t_liste_facette* p_facets, t_liste_CoulRGB* p_facetColours, t_liste_Boolean* p_polylineIsMesh) const {
    // The null facet-list argument selects the combined form in Extraction::Visit, where corners
    // are renumbered across polylines.
    return Extraire(p_polylines, p_layerNames, p_polylineColours, nullptr, p_facets, p_facetColours,
                    p_polylineIsMesh);
}

std::string t_fichierDxf2005::ExtraireListePolyLines3DEtListeFacettesSepare(
    t_liste_polygone_3d& p_polylines, TStringList* p_layerNames, t_liste_CoulRGB* p_polylineColours,
    t_liste_liste_facette* p_facetLists) const {
    // The facet lists stay aligned with the polylines even when the caller wants none.
    t_liste_liste_facette locales;
    return Extraire(p_polylines, p_layerNames, p_polylineColours,
                    p_facetLists != nullptr ? p_facetLists : &locales, nullptr, nullptr, nullptr);
}

std::string t_fichierDxf2005::Extraire(t_liste_polygone_3d& p_polylines, TStringList* p_layerNames,
                                       t_liste_CoulRGB* p_polylineColours,
                                       t_liste_liste_facette* p_facetLists, t_liste_facette* p_facets,
                                       t_liste_CoulRGB* p_facetColours,
                                       t_liste_Boolean* p_polylineIsMesh) const {
    // Filled by position, in the order of the fields of Listes. The polyline and facet colours
    // have the same type, so swapping them would still compile.
    Extraction extraction({p_polylines, p_layerNames, p_polylineColours, p_facetLists, p_facets,
                           p_facetColours, p_polylineIsMesh},
                          f_budget);
    for (int32_t i = 0; i < f_listeInstanceBloc.GetCount(); ++i)
        extraction.AjouterInstance(*f_listeInstanceBloc.get_instanceBloc(i));
    // If a limit stopped the walk during the top-level placements, this call returns at once and
    // the model space adds nothing.
    if (f_listeBloc.GetCount() > 0)
        extraction.AjouterModele(*f_listeBloc.get_instanceBloc(0));
    std::string coupure = extraction.Coupure();
    if (!coupure.empty())
        Log("DXF: the drawing is extracted in part: " + coupure);
    return coupure;
}

namespace {

// The texts an extraction walks past, and the placements of blocks the drawing does not define.
class TextesNonExtraits final : public DxfPlacementWalk {
public:
    explicit TextesNonExtraits(int64_t p_budget) : DxfPlacementWalk(true, p_budget) {}
    DxfSkipped nonExtraits;

private:
    // Called once per placement that shows the text, so a text in a block placed three times
    // counts three.
    void Visit(const t_elementDxf2005& p_element, const DxfPlacement3d& /*p_placement*/) override {
        if (p_element.f_fonction == t_fonction2005::F_TEXT2005)
            nonExtraits.Add("TEXT");
    }
    void Unplaced(const t_instanceBloc& /*p_instance*/) override {
        nonExtraits.Add("INSERT", 1, "of a block the drawing does not define");
    }
};

} // namespace

DxfSkipped t_fichierDxf2005::NonExtraits() const {
    // Takes the same step limit and visibility rule as an extraction, so hidden texts are not
    // reported as left out.
    TextesNonExtraits walk(f_budget.steps);
    for (int32_t i = 0; i < f_listeInstanceBloc.GetCount(); ++i)
        walk.AjouterInstance(*f_listeInstanceBloc.get_instanceBloc(i));
    if (f_listeBloc.GetCount() > 0)
        walk.AjouterModele(*f_listeBloc.get_instanceBloc(0));
    return walk.nonExtraits;
}

std::string DxfPlacementWalk::StepsText(bool p_nested, int64_t p_budget) {
    if (p_nested)
        return "its blocks, placed inside one another, make more than " + DxfCountText(p_budget) +
               " placements";
    return "the blocks it places bring more than " + DxfCountText(p_budget) + " entities";
}

void DxfPlacementWalk::Placer(const t_instanceBloc& p_instance, const DxfPlacement3d& p_outer,
                              bool p_placed) {
    const t_blocDxf2005* bloc = p_instance.f_bloc.Get();
    // Comes before the test for a missing block, so a hidden placement without a block is not
    // reported through Unplaced.
    if (f_stopped || (f_visibleOnly && !p_instance.f_visible))
        return;
    if (bloc == nullptr) {
        Unplaced(p_instance);
        return;
    }
    // f_chain holds the blocks open at this moment, not those already finished: A placing B twice
    // walks B twice, while A placing B placing A is cut at the second A. Tested before the depth,
    // so a cycle is reported as one and not as deep nesting.
    if (std::find(f_chain.begin(), f_chain.end(), bloc) != f_chain.end()) {
        f_cycles = true;
        return;
    }
    // The model space's block takes a place in the chain too, so beneath it one level fewer is
    // left for placed blocks.
    if (static_cast<int32_t>(f_chain.size()) >= kDxfMaxNesting) {
        f_tooDeep = true;
        return;
    }
    if (p_placed) {
        // Read before the depth grows: a block placed from the model space sees 0 and is not
        // nested, a block placed from that one sees 1 and is. StepsText picks its wording by this.
        f_nested = f_nested || f_placedDepth > 0;
        f_placedBlocks = true;
        ++f_placedDepth;
    }
    f_chain.push_back(bloc);
    // p_outer already combines the enclosing placements, so each level adds just its own.
    const DxfPlacement3d placement = DxfPlacement3d::Of(p_instance).Then(p_outer);
    Entering(p_instance);
    // The flag is tested on each turn because Visit or a deeper Placer may set it; every open
    // level then ends its loop.
    for (int32_t i = 0; i < bloc->GetCount() && !f_stopped; ++i) {
        // Inside a placed block every entity is a step, whatever becomes of it.
        if (f_placedDepth > 0 && ++f_steps > f_budget) {
            // f_steps runs on across top-level placements and is never reset. With a budget of 3,
            // the fourth entity ends the walk unvisited.
            f_passedSteps = true;
            f_stopped = true;
            break;
        }
        const t_elementDxf2005& element = *bloc->get_elementDxf2005(i);
        if (f_visibleOnly && !element.f_visible)
            continue;
        if (element.f_fonction != t_fonction2005::F_INSTANCEBLOC2005)
            Visit(element, placement);
        else if (element.f_instanceBloc != nullptr)
            Placer(*element.f_instanceBloc, placement, true);
    }
    // Reached after a stop as well: Extraction needs it to move the polylines already added and to
    // pop its stack, and the chain and depth must return to what they were on entry.
    Leaving(p_instance);
    f_chain.pop_back();
    if (p_placed)
        --f_placedDepth;
}

} // namespace tv
