#include "flat_panels/records/dxf2005_drawing.h"

#include "curves/arc_polylines.h"
#include "curves/listes_polygones.h"
#include "foundation/mat44.h"
#include "platform/notifier.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace tv {

namespace {

// What one extraction shares between its placements, and what it had to leave out.
struct ExtractionBudget {
    int64_t points = 0;
    int64_t polylines = 0;
    int64_t placements = 0;
    // Past a bound nothing more is added.
    bool epuise = false;
    bool tropDePlacements = false;
    bool tropDePoints = false;
    bool tropProfond = false;
};

// Past this many expanded placements an extraction stops: empty blocks placed many times inside
// each other would otherwise take for ever without adding a point.
constexpr int64_t kMaxPlacements = 1'000'000;

thread_local ExtractionBudget* t_budgetCourant = nullptr;

// A count as people read it: "4 000 000".
std::string groupes_de_chiffres(int64_t p_nombre) {
    const std::string chiffres = std::to_string(p_nombre);
    std::string texte;
    for (size_t i = 0; i < chiffres.size(); ++i) {
        if (i > 0 && (chiffres.size() - i) % 3 == 0)
            texte += ' ';
        texte += chiffres[i];
    }
    return texte;
}

// The budget of one whole extraction, shared by its placements while it lives.
class BudgetScope {
public:
    BudgetScope() : f_precedent(t_budgetCourant) { t_budgetCourant = &f_budget; }
    ~BudgetScope() { t_budgetCourant = f_precedent; }
    BudgetScope(const BudgetScope&) = delete;
    BudgetScope& operator=(const BudgetScope&) = delete;

    // What the extraction left out, in words for the user; empty when nothing.
    std::string Coupure() const {
        std::string texte;
        const auto ajouter = [&texte](const std::string& p_raison) {
            texte += (texte.empty() ? "" : "; ") + p_raison;
        };
        if (f_budget.tropProfond)
            ajouter("blocks placed inside one another deeper than " + std::to_string(kDxfMaxNesting) +
                    " levels are left out");
        if (f_budget.tropDePlacements)
            ajouter("its blocks, placed inside one another, make more than " +
                    groupes_de_chiffres(kMaxPlacements) + " placements; the rest is left out");
        if (f_budget.tropDePoints)
            ajouter("once its blocks are placed it holds more than " +
                    groupes_de_chiffres(kDxfMaxExtractedPoints) + " points or " +
                    groupes_de_chiffres(kDxfMaxExtractedPolylines) +
                    " polylines, more than a rig drawing holds; the rest is left out");
        return texte;
    }

private:
    ExtractionBudget f_budget;
    ExtractionBudget* f_precedent;
};

// The polyline an entity adds directly, with its colour, layer and facets.
std::unique_ptr<t_polygone_3d> polyline_of(const t_elementDxf2005& p_element) {
    switch (p_element.f_fonction) {
    case t_fonction2005::F_LINE2005:
        return PolySegment3d(p_element.f_pt1, p_element.f_pt2);
    case t_fonction2005::F_CIRCLE2005:
        return PolyCircle3d(p_element.f_pt1, p_element.f_pt2, p_element.f_pt4);
    case t_fonction2005::F_ARC2005:
        return PolyArc3d(p_element.f_pt1, p_element.f_pt2, p_element.f_pt3, p_element.f_pt4);
    case t_fonction2005::F_ELLIPSE2005:
        return PolyEllipseArc3d(p_element.f_pt1, p_element.f_pt2, p_element.f_pt4, p_element.f_param1,
                                p_element.f_param2, p_element.f_param3);
    case t_fonction2005::F_POINT2005: {
        auto poly = std::make_unique<t_polygone_3d>();
        poly->ajouter(p_element.f_pt1);
        return poly;
    }
    case t_fonction2005::F_POLYLINE2005: {
        auto poly = std::make_unique<t_polygone_3d>();
        if (p_element.f_listePoint != nullptr)
            poly->Edit()->assign(p_element.f_listePoint->Elements().begin(),
                                 p_element.f_listePoint->Elements().end());
        return poly;
    }
    case t_fonction2005::F_TEXT2005:
    case t_fonction2005::F_INSTANCEBLOC2005:
        break;
    }
    return nullptr;
}

} // namespace

t_fichierDxf2005::t_fichierDxf2005() {
    auto instance = std::make_unique<t_instanceBloc>(true);
    instance->f_identificateur = kDxfInstanceDefaultBloc;
    instance->f_bloc = std::make_unique<t_blocDxf2005>();
    instance->f_bloc->f_identificateur = kDxfDefaultBloc;
    f_listeBloc.Ajouter(std::move(instance));
}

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
    const int i = p_layers.IndexOf(p_layer);
    if (i < 0 || i >= p_colours.GetCount())
        return false;
    DXFColorIndexToRGB(p_colours.get_valeur(i), pv_color, byLayer, pv_visible);
    return true;
}

} // namespace

void t_fichierDxf2005::SetCoulElementDXF(int32_t p_colourIndex, t_elementDxf2005& p_element) const {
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
        if (!f_listeBloc.get_instanceBloc(i)->GetRange(a, b))
            continue;
        if (!any) {
            pv_min = a;
            pv_max = b;
            any = true;
            continue;
        }
        for (size_t k = 0; k < 3; ++k) {
            pv_min[k] = std::min(pv_min[k], a[k]);
            pv_max[k] = std::max(pv_max[k], b[k]);
        }
    }
    return any;
}

std::string t_fichierDxf2005::ExtraireListePolyLines3DEtListeFacettes(
    t_liste_polygone_3d& p_polylines, TStringList* p_layerNames, t_liste_CoulRGB* p_polylineColours,
    t_liste_facette* p_facets, t_liste_CoulRGB* p_facetColours, t_liste_Boolean* p_polylineIsMesh) const {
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
    const BudgetScope scope;
    int32_t compteur = 0;
    for (int32_t i = 0; i < f_listeInstanceBloc.GetCount(); ++i)
        AjouterInstance(*f_listeInstanceBloc.get_instanceBloc(i), compteur, p_polylines, p_layerNames,
                        p_polylineColours, p_facetLists, p_facets, p_facetColours, p_polylineIsMesh, nullptr);
    if (f_listeBloc.GetCount() > 0)
        AjouterInstance(*f_listeBloc.get_instanceBloc(0), compteur, p_polylines, p_layerNames,
                        p_polylineColours, p_facetLists, p_facets, p_facetColours, p_polylineIsMesh, nullptr);
    return scope.Coupure();
}

void t_fichierDxf2005::AjouterInstance(const t_instanceBloc& p_instance, int32_t& pv_pointCounter,
                                       t_liste_polygone_3d& p_polylines, TStringList* p_layerNames,
                                       t_liste_CoulRGB* p_polylineColours,
                                       t_liste_liste_facette* p_facetLists, t_liste_facette* p_facets,
                                       t_liste_CoulRGB* p_facetColours, t_liste_Boolean* p_polylineIsMesh,
                                       std::vector<const t_blocDxf2005*>* p_chain) const {
    const t_blocDxf2005* bloc = p_instance.f_bloc.Get();
    if (!p_instance.f_visible || bloc == nullptr)
        return;
    std::vector<const t_blocDxf2005*> chaineLocale;
    std::vector<const t_blocDxf2005*>& chaine = p_chain != nullptr ? *p_chain : chaineLocale;
    if (std::find(chaine.begin(), chaine.end(), bloc) != chaine.end())
        return;
    std::optional<BudgetScope> scope;
    if (t_budgetCourant == nullptr)
        scope.emplace();
    ExtractionBudget& budget = *t_budgetCourant;
    if (static_cast<int32_t>(chaine.size()) >= kDxfMaxNesting) {
        if (!budget.tropProfond)
            Log("DXF: blocks nested deeper than " + std::to_string(kDxfMaxNesting) +
                " levels are not expanded");
        budget.tropProfond = true;
        return;
    }
    if (budget.epuise)
        return;
    if (++budget.placements > kMaxPlacements) {
        Log("DXF: the drawing places more than " + std::to_string(kMaxPlacements) +
            " blocks once nested; the rest is left out");
        budget.epuise = true;
        budget.tropDePlacements = true;
        return;
    }
    chaine.push_back(bloc);

    const int32_t premier = p_polylines.GetCount();
    for (int32_t i = 0; i < bloc->GetCount(); ++i) {
        const t_elementDxf2005& element = *bloc->get_elementDxf2005(i);
        if (!element.f_visible)
            continue;
        if (element.f_fonction == t_fonction2005::F_INSTANCEBLOC2005) {
            if (element.f_instanceBloc != nullptr)
                AjouterInstance(*element.f_instanceBloc, pv_pointCounter, p_polylines, p_layerNames,
                                p_polylineColours, p_facetLists, p_facets, p_facetColours, p_polylineIsMesh,
                                &chaine);
            continue;
        }
        std::unique_ptr<t_polygone_3d> poly = polyline_of(element);
        if (poly == nullptr)
            continue;
        if (budget.epuise || budget.points + poly->GetCount() > kDxfMaxExtractedPoints ||
            budget.polylines + 1 > kDxfMaxExtractedPolylines) {
            if (!budget.epuise)
                Log("DXF: the drawing holds more than " + std::to_string(kDxfMaxExtractedPoints) +
                    " points or " + std::to_string(kDxfMaxExtractedPolylines) +
                    " polylines once its blocks are placed; the rest is left out");
            budget.tropDePoints = budget.tropDePoints || !budget.epuise;
            budget.epuise = true;
            break;
        }
        budget.points += poly->GetCount();
        ++budget.polylines;
        const bool maillage = element.f_fonction == t_fonction2005::F_POLYLINE2005 &&
                              element.f_listeFacette != nullptr && element.f_listeFacette->GetCount() > 0;
        if (p_facetLists != nullptr) {
            auto copie = std::make_unique<t_liste_facette>();
            if (maillage)
                *copie = *element.f_listeFacette;
            p_facetLists->ajouter(std::move(copie));
        } else if (maillage) {
            for (int32_t f = 0; f < element.f_listeFacette->GetCount(); ++f) {
                t_facette fa;
                element.f_listeFacette->get_element(f, fa);
                for (int32_t* id : {&fa.id1, &fa.id2, &fa.id3, &fa.id4})
                    if (*id >= 0)
                        *id += pv_pointCounter;
                if (p_facets != nullptr)
                    p_facets->ajouter(fa);
                if (p_facetColours != nullptr)
                    p_facetColours->ajouter(element.f_color);
            }
        }
        pv_pointCounter += poly->GetCount();
        p_polylines.ajouter(std::move(poly));
        if (p_layerNames != nullptr)
            p_layerNames->Add(element.f_layer);
        if (p_polylineColours != nullptr)
            p_polylineColours->ajouter(element.f_color);
        if (p_polylineIsMesh != nullptr)
            p_polylineIsMesh->ajouter(maillage);
    }

    t_mat44 extrusion{};
    if (p_instance.f_instanceExtrusionDirDefined) {
        t_vect3 ax{};
        t_vect3 ay{};
        ArbitraryAxisFrame(p_instance.f_instanceExtrusionDir, ax, ay);
        extrusion = mat44_from_frame({0, 0, 0}, ax, ay, p_instance.f_instanceExtrusionDir);
    }
    for (int32_t i = premier; i < p_polylines.GetCount(); ++i) {
        t_polygone_3d* poly = p_polylines.get_element(i);
        auto points = poly->Edit();
        for (t_vect3& p : *points) {
            p = p_instance.InstanceTransformPoint(p);
            if (p_instance.f_instanceExtrusionDirDefined)
                p = mat44_transform_point(extrusion, p);
        }
    }
    chaine.pop_back();
}

} // namespace tv
