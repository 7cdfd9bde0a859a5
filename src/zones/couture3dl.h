// Paired seams of a zone laid in the 3DL style: two bounding seams and the number of intervals the
// zone lays between them (that many plus one seams from the first to the second, both included).
// A pair is only ever made by reading it; the zone owns its list, rebuilds the pairs with itself
// and, when it has pairs, replaces its seams by those interpolated between each pair.
#pragma once

#include "foundation/listes.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace tv {

class t_contour_zone;
class t_couture;

class t_couture3DL {
public:
    t_couture3DL(const t_couture3DL&) = delete;
    t_couture3DL& operator=(const t_couture3DL&) = delete;
    // Frees both seams.
    virtual ~t_couture3DL();

    // Places seam 1, then seam 2, again on the zone's outline.
    virtual void reconstruire(t_contour_zone* p_zone);

    t_couture& GetCouture1() const { return *f_couture1; }
    t_couture& GetCouture2() const { return *f_couture2; }
    int32_t GetNbCouturesEntre() const { return f_NbCouturesEntre; }
    void SetNbCouturesEntre(int32_t p_value) { f_NbCouturesEntre = p_value; }

private:
    // Both seams are required.
    t_couture3DL(std::unique_ptr<t_couture> p_couture1, std::unique_ptr<t_couture> p_couture2,
                 int32_t p_NbCouturesEntre);

    std::unique_ptr<t_couture> f_couture1;
    std::unique_ptr<t_couture> f_couture2;
    int32_t f_NbCouturesEntre = 0;
};

// The paired seams of a zone, owned, in order.
class t_liste_coutures3DL {
public:
    t_liste_coutures3DL() = default;
    t_liste_coutures3DL(const t_liste_coutures3DL&) = delete;
    t_liste_coutures3DL& operator=(const t_liste_coutures3DL&) = delete;
    ~t_liste_coutures3DL() { vider(); }

    int32_t GetCount() const { return f_paires.GetCount(); }
    // The pair at the index, still owned by the list; EListError outside the list.
    t_couture3DL* get_element(int32_t p_index) const { return f_paires.Items(p_index); }
    // Appends the pair and owns it; returns its index.
    int32_t Add(std::unique_ptr<t_couture3DL> p_paire) { return f_paires.Add(std::move(p_paire)); }
    // Frees the pair at the index, its two seams with it, and removes it; EListError outside the
    // list.
    void Supprimer(int32_t p_index) { f_paires.Delete(p_index); }
    // Frees the pairs from the last to the first.
    void vider() { f_paires.Clear(); }
    // reconstruire on every pair, in list order.
    void reconstruire(t_contour_zone* p_zone);

private:
    TOwnedList<t_couture3DL> f_paires;
};

} // namespace tv
