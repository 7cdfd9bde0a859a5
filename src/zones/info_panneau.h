// The production record of one panel or internal patch of a zone: where its grain is taken, its
// material group, the film settings of the film cross-cut layout, flip, rotation and quantity.
// The cutting script fills the records when it lays seams, the user edits them, the panel
// development reads them; the zone stores them with its own record.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"
#include "zones/script_decoupe.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace tv {

class TStream;
class t_arbre_zones;

class t_infoPanneau {
public:
    t_infoPanneau() = default;
    // The source's values, its two source references included.
    t_infoPanneau(const t_infoPanneau& p_source) = default;
    ~t_infoPanneau() = default;

    // CopyFromPartiel without symmetry, then the two source references.
    void CopyFrom(const t_infoPanneau& p_Source);
    // Every field but the two source references; with symmetry the grain offset angle and the
    // rotation change sign.
    void CopyFromPartiel(const t_infoPanneau& p_Source, bool p_withSymmetry);
    // Not a panel of the film cross-cut layout: its film settings are unset (-1).
    void Set_NotInQuarnellScript();

    // Reads one record written with the stamp p_version; a damaged record raises EReadError.
    static std::unique_ptr<t_infoPanneau> LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;

    t_positionDroitFil f_positionDroitFil = t_positionDroitFil::PDF_DEBUT_OU_EXTREMITE;
    int32_t f_directionDroitFil = 0;
    float f_offsetAngleDroitFil = 0.0f;
    std::string f_GroupeTissu;
    bool f_GroupeTissuFromScript = false;
    bool f_InQuarnellXCutScript = false;
    float f_FilmWidth = -1.0f;
    float f_FilmOverlapWidth = -1.0f;
    int32_t f_NumberOfFilmPanelsPerSection = -1;
    float f_SectionOutlineMargin = -1.0f;
    bool f_FlipPanel = false;
    float f_RotatePanel = 0.0f;
    bool f_ThreadPatch = false;
    int32_t f_QtyPanel = 1;
    // The script block that made the panel; not owned.
    T_BlocScriptDecoupe* f_scriptSource = nullptr;
    // The zone the record was last found in; not owned.
    t_arbre_zones* f_zoneSource = nullptr;

private:
    t_infoPanneau& operator=(const t_infoPanneau&) = default;
};

// The panel records of a zone, owned, in panel order.
class t_listeInfoPanneau {
public:
    t_listeInfoPanneau() = default;
    // Copies of the source's records, in order.
    t_listeInfoPanneau(const t_listeInfoPanneau& p_source);
    t_listeInfoPanneau& operator=(const t_listeInfoPanneau&) = delete;
    ~t_listeInfoPanneau() { vider(); }

    int32_t GetCount() const { return f_records.GetCount(); }
    // The record at the index, still owned by the list; EListError outside the list.
    t_infoPanneau* get_InfoPanneau(int32_t p_indice) const { return f_records.Items(p_indice); }
    // At an existing index frees the record there and puts the new one in its place; at the
    // count or beyond appends it.
    void set_InfoPanneau(int32_t p_indice, std::unique_ptr<t_infoPanneau> p_Value);
    // Puts the record before the index (0..count); EListError outside.
    void inserer(int32_t p_indice, std::unique_ptr<t_infoPanneau> p_Value) {
        f_records.Insert(p_indice, std::move(p_Value));
    }
    // Frees the record at the index and removes it; EListError outside the list.
    void supprimer(int32_t p_indice) { f_records.Delete(p_indice); }
    // Frees the records from the last to the first.
    void vider() { f_records.Clear(); }

    // Appends the records read from the stream: nothing for a stamp up to 17032003, else a count
    // and the records. A damaged list raises EReadError and leaves the list as it was.
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const;

private:
    TOwnedList<t_infoPanneau> f_records;
};

} // namespace tv
