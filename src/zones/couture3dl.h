// Paired seams of a zone laid in the 3DL style: two bounding seams and the number of intervals the
// zone lays between them (that many plus one seams from the first to the second, both included).
// A pair is only ever made by reading it; the zone owns its list, reads and writes it in its
// record, rebuilds the pairs with itself and, when it has pairs, replaces its seams by those
// interpolated between each pair.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace tv {

class ISeamZone;
class TStream;
class t_contour_zone;
class t_couture;

// Pairs lay at most this many seam intervals: a count from a file beyond it is a read error.
inline constexpr int32_t kMaxCouturesEntre3DL = 10000;

class t_couture3DL {
public:
    t_couture3DL(const t_couture3DL&) = delete;
    t_couture3DL& operator=(const t_couture3DL&) = delete;
    // Frees both seams.
    virtual ~t_couture3DL();

    // Reads a pair on the zone p_parent: two seam blocks of the stamp p_version, then the
    // interval count (0 to kMaxCouturesEntre3DL). Both seams are plain seams placed from the
    // file's corners, without anchoring beyond the outline; a seam that had to be brought onto
    // its side is kept as placed. A block that cannot be read raises the stream read error.
    static std::unique_ptr<t_couture3DL> loadfromStream(ISeamZone* p_parent, TStream& p_stream,
                                                        const t_chaine8& p_version,
                                                        bool p_ContourNonFlatZone);
    // Writes both seam blocks for the stamp p_version (the ends measured where they lie), then
    // the count.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version);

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

    // The list as the zone record holds it: an Int32 count, then the pairs in order.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version);
    // Reads that form on the zone p_parent and replaces the list by the pairs read; the list stays
    // as it was when the stream cannot be read.
    void loadfromStream(ISeamZone* p_parent, TStream& p_stream, const t_chaine8& p_version,
                        bool p_ContourNonFlatZone);

private:
    TOwnedList<t_couture3DL> f_paires;
};

} // namespace tv
