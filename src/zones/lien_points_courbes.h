// Point-curve links of a zone: each ties a control point of one of the zone's shape curves (a
// seam) to a control point of a reference curve, so that moving the reference moves the linked
// point. The curve identifiers are kept only for the stream; the zone resolves the curve
// references itself after reading.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStream;
class t_couture;

class t_LienPointsCourbes {
public:
    t_LienPointsCourbes() = default;
    // All six fields, the curve references included.
    t_LienPointsCourbes(const t_LienPointsCourbes& p_source) = default;
    t_LienPointsCourbes& operator=(const t_LienPointsCourbes&) = delete;
    ~t_LienPointsCourbes() = default;

    // Copies all six fields, the curve references included.
    void CopierValeursFrom(const t_LienPointsCourbes& p_source);
    // Identifiers empty, point identifiers -1, no curve references.
    void RAZ();

    // The 520 bytes of a link: the two identifiers as short strings, then the two point
    // identifiers. Loading clears both curve references; the stamp is not looked at.
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);

    std::string f_CurveIdToMove_NOTUSEDANYMORE;
    std::string f_CurveIdRef_NOTUSEDANYMORE;
    int32_t f_PointIdToMove = -1;
    int32_t f_PointIdRef = -1;
    // Not owned, not stored.
    t_couture* f_CurveToMove = nullptr;
    t_couture* f_CurveRef = nullptr;
};

// The links of a zone, owned, in order.
class t_ListeLienPointsCourbes {
public:
    t_ListeLienPointsCourbes() = default;
    t_ListeLienPointsCourbes(const t_ListeLienPointsCourbes&) = delete;
    t_ListeLienPointsCourbes& operator=(const t_ListeLienPointsCourbes&) = delete;
    ~t_ListeLienPointsCourbes() { vider(); }

    int32_t GetCount() const { return f_liens.GetCount(); }
    // The link at the index, still owned by the list; nullptr outside the list.
    t_LienPointsCourbes* get_element(int32_t p_indice) const;
    int32_t ajouter(std::unique_ptr<t_LienPointsCourbes> p_lien) { return f_liens.Add(std::move(p_lien)); }
    // Frees the link at the index and removes it; an index outside the list does nothing.
    void supprimer(int32_t Index);
    // Frees the links from the last to the first.
    void vider() { f_liens.Clear(); }

    // A count, then the links.
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;
    // Replaces the links by those of the stream. A damaged list raises EReadError and leaves the
    // list as it was.
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);

private:
    TOwnedList<t_LienPointsCourbes> f_liens;
};

} // namespace tv
