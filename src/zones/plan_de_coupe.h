// A cutting plan of a sail: one layout layer (panels, battens, patches, fibres or details) that
// owns the zone tree dividing the sail outline for that layout. The sail owns its plans; further
// plans are made for temporary work.
#pragma once

#include "foundation/listes.h"

#include <cstdint>
#include <memory>

namespace tv {

class ISailContext;
class t_arbre_zones;
class t_polygone_3d;

// The kinds of cutting plans (t_plan_de_coupe::f_type, a zone's Type_Plan).
inline constexpr int32_t kPlanKindPanels = 0;
inline constexpr int32_t kPlanKindBattens = 1;
inline constexpr int32_t kPlanKindPatches = 2;
inline constexpr int32_t kPlanKindFibres = 3;
inline constexpr int32_t kPlanKindDetails = 7;

class t_plan_de_coupe {
public:
    // A plan of kind p_type on the sail p_parent (none for a plan of its own), without a root
    // zone yet.
    t_plan_de_coupe(ISailContext* p_parent, int32_t p_type);
    t_plan_de_coupe(const t_plan_de_coupe&) = delete;
    t_plan_de_coupe& operator=(const t_plan_de_coupe&) = delete;
    ~t_plan_de_coupe();

    ISailContext* Getparent() const { return f_parent; }
    int32_t GetType_Plan() const { return f_type; }
    // The root zone; nil while the plan has none.
    t_arbre_zones* Getarbre_zones() const { return f_arbre_zones.get(); }
    bool GetuseOutlineWithNegatives() const { return f_useOutlineWithNegatives; }
    bool GetuseOutlineWithMastSleeve() const { return f_useOutlineWithMastSleeve; }

    // The three outlines of the sail the plan can lay its root zone on, with their corner
    // indices: with the batten negatives, without them, and with the mast sleeve (without the
    // negatives). Each is the root zone's own outline for now; nil without a root zone. They stay
    // the plan's.
    const t_polygone_3d* GetPolygoneContourAvecNegatifLatte() const { return PolygoneRacine(); }
    const t_liste_indice* GetIndicesCoinsContourAvecNegatifLatte() const { return IndicesCoinsRacine(); }
    const t_polygone_3d* GetPolygoneContourSansNegatifLatte() const { return PolygoneRacine(); }
    const t_liste_indice* GetIndicesCoinsContourSansNegatifLatte() const { return IndicesCoinsRacine(); }
    const t_polygone_3d* GetPolygoneContourAvecFourreauSansNegatifLatte() const { return PolygoneRacine(); }
    const t_liste_indice* GetIndicesCoinsContourAvecFourreauSansNegatifLatte() const {
        return IndicesCoinsRacine();
    }

    // Drops the plan's display objects; the plan keeps none yet.
    void invaliderRepresentation3d() {}

    // The sail that owns the plan; not owned.
    ISailContext* f_parent = nullptr;
    // The root zone, owned.
    std::unique_ptr<t_arbre_zones> f_arbre_zones;
    int32_t f_type = 0;
    // The root outline includes the batten negatives, the mast sleeve.
    bool f_useOutlineWithNegatives = true;
    bool f_useOutlineWithMastSleeve = false;

private:
    const t_polygone_3d* PolygoneRacine() const;
    const t_liste_indice* IndicesCoinsRacine() const;
};

} // namespace tv
