// Contour modifications of a battens-plan zone: for each interval of the zone outline between two
// consecutive modification nodes (battens, or the ends of zone seams), the shape curve that bends
// the outline there, whether it applies and in which mode. Only the shape of the curve carries
// information: it lies on the unit chord and the panel contour code stretches it onto the
// interval.
#pragma once

#include "curves/courbe.h"
#include "foundation/types.h"
#include "surface/zone_enums.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tv {

class TStream;
class t_arbre_zones;

class t_modifContour {
public:
    // A curve of kind 1 cubik, 2 bezier, 3 spolaire, any other parabolik, on the unit chord;
    // inactive, between zone seams.
    t_modifContour(t_arbre_zones* p_parent, int32_t p_type_courbe);
    // The same parent, flag and mode, and a copy of the curve.
    t_modifContour(const t_modifContour& p_modifContour);
    t_modifContour& operator=(const t_modifContour&) = delete;
    virtual ~t_modifContour();

    virtual std::unique_ptr<t_modifContour> get_copie() const;
    // Drops the curve's cached polygons.
    virtual void invalider();

    // Reads one record: the curve kind, the curve, and from 23062003 on the mode and the flag. A
    // kind other than the four shape kinds, or a damaged record, raises EReadError.
    static std::unique_ptr<t_modifContour> loadfromStream(t_arbre_zones* p_parent, TStream& p_stream,
                                                          const t_chaine8& p_version);
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    t_courbe& Getcourbe() const { return *f_courbe; }
    // The zone that owns the record; not owned, not used by the record itself.
    t_arbre_zones* GetParent() const { return f_parent; }
    bool GetActive() const { return f_active; }
    void SetActive(bool p_active);
    int32_t GetModeModifContour() const { return f_modeModifContour; }
    void SetModeModifContour(int32_t p_mode);

private:
    t_modifContour(t_arbre_zones* p_parent, std::unique_ptr<t_courbe> p_courbe, bool p_active,
                   int32_t p_mode);

    t_arbre_zones* f_parent = nullptr;
    // Never null.
    std::unique_ptr<t_courbe> f_courbe;
    bool f_active = false;
    int32_t f_modeModifContour = MODIF_CONTOUR_ENTRE_COUTURES_ZONE;
};

// The contour modifications of a zone, owned, in outline order.
class t_liste_modifContour {
public:
    t_liste_modifContour() = default;
    t_liste_modifContour(const t_liste_modifContour&) = delete;
    t_liste_modifContour& operator=(const t_liste_modifContour&) = delete;
    // Frees the records in order, from the first.
    ~t_liste_modifContour();

    int32_t GetCount() const { return static_cast<int32_t>(f_records.size()); }
    // The record at the index, still owned by the list; EListError outside the list.
    t_modifContour* get_element(int32_t p_index) const;
    // Appends the record and owns it; returns its index.
    int32_t Add(std::unique_ptr<t_modifContour> p_record);
    // Inserts the record before the index (0..count) and owns it.
    void Insert(int32_t p_index, std::unique_ptr<t_modifContour> p_record);
    // invalider on every record, in order.
    void invalider();
    // Removes the record at the index, then frees it; EListError outside the list.
    void supprimer(int32_t p_index);
    // Frees the records from the last to the first.
    void vider();

private:
    std::vector<std::unique_ptr<t_modifContour>> f_records;
};

} // namespace tv
