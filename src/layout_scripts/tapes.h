// The yarn tapes a zone's string-sail tape scripts lay: one straight-edged ribbon piece between two
// points of the sail surface, with its centre line on the surface. The zone owns the tapes laid on
// it; they are laid again from the scripts whenever the zone's layout is rebuilt, so nothing here
// is stored. A tape leaves the layout as a display ribbon and as a marking line on the panels.
#pragma once

#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class ISailContext;
class ISeamZone;
class t_elt3d_complexe;
class t_liste_3dAdevelopper;
class t_polygone_3d;
class t_ScriptStringSail;

class t_tape {
public:
    // Both ends at the origin with upward normals, on the mould, empty centre line, no section,
    // pass or end code.
    t_tape();
    t_tape(const t_tape&) = delete;
    t_tape& operator=(const t_tape&) = delete;
    ~t_tape();

    // Appends the tape's display ribbon to pv_maillage: a pointed band of the script's tape
    // width along the thinned centre line, in the script's fibre colour, moved by
    // (layer number + 1) x p_explodeVect when p_explode. Nothing for a script hidden in 3D.
    // p_type is not used.
    void calculer_Maillage(t_elt3d_complexe& pv_maillage, int32_t p_type, bool p_explode,
                           t_vect3 p_explodeVect) const;
    // For the strings cutting plan (p_type 3) adds the centre line as one marking row to every
    // mesh to develop; any other kind adds nothing. p_calculs2d and p_couleur are not used.
    void Ajouter_points_marquage(t_liste_3dAdevelopper& p_liste_maillage, bool p_calculs2d, int32_t p_type,
                                 const std::string& p_layerIdent, t_coulRGB p_couleur) const;

    // ---- accessors named after the fields ----
    t_ScriptStringSail* GetSourceScript() const { return f_SourceScript; }
    void SetSourceScript(t_ScriptStringSail* p_value) { f_SourceScript = p_value; }
    t_vect3 GetPt1() const { return f_Pt1; }
    void SetPt1(t_vect3 p_value) { f_Pt1 = p_value; }
    t_vect3 GetPt2() const { return f_Pt2; }
    void SetPt2(t_vect3 p_value) { f_Pt2 = p_value; }
    t_vect3 GetNormalePt1() const { return f_NormalePt1; }
    void SetNormalePt1(t_vect3 p_value) { f_NormalePt1 = p_value; }
    t_vect3 GetNormalePt2() const { return f_NormalePt2; }
    void SetNormalePt2(t_vect3 p_value) { f_NormalePt2 = p_value; }
    t_polygone_3d& GetPolyPointsLigneCentrale() const { return *f_polyPointsLigneCentrale; }
    // Takes the polyline in place of the centre line, which is freed.
    void SetPolyPointsLigneCentrale(std::unique_ptr<t_polygone_3d> p_value);
    t_polygone_3d& GetPolyNormalesPointsLigneCentrale() const { return *f_polyNormalesPointsLigneCentrale; }
    void SetPolyNormalesPointsLigneCentrale(std::unique_ptr<t_polygone_3d> p_value);
    int32_t GetidSection() const { return f_idSection; }
    void SetidSection(int32_t p_value) { f_idSection = p_value; }
    int32_t GetidPass() const { return f_idPass; }
    void SetidPass(int32_t p_value) { f_idPass = p_value; }
    int32_t GettapeIsExtreme() const { return f_tapeIsExtreme; }
    void SettapeIsExtreme(int32_t p_value) { f_tapeIsExtreme = p_value; }
    t_vect2 GetProlongationTape() const { return f_prolongationTape; }
    void SetProlongationTape(t_vect2 p_value) { f_prolongationTape = p_value; }
    bool GetPt1IniOnMould() const { return f_Pt1IniOnMould; }
    void SetPt1IniOnMould(bool p_value) { f_Pt1IniOnMould = p_value; }
    bool GetPt2IniOnMould() const { return f_Pt2IniOnMould; }
    void SetPt2IniOnMould(bool p_value) { f_Pt2IniOnMould = p_value; }

    t_ScriptStringSail* f_SourceScript = nullptr; // the script that laid the tape, not owned
    t_vect3 f_Pt1{0, 0, 0};
    t_vect3 f_Pt2{0, 0, 0};
    t_vect3 f_NormalePt1{0, 0, 1};
    t_vect3 f_NormalePt2{0, 0, 1};
    std::unique_ptr<t_polygone_3d> f_polyPointsLigneCentrale;
    // One unit surface normal per centre-line point.
    std::unique_ptr<t_polygone_3d> f_polyNormalesPointsLigneCentrale;
    int32_t f_idSection = -1; // scarf section when laid for flat panels
    int32_t f_idPass = -1;
    t_vect2 f_prolongationTape{0, 0}; // past the start, past the end
    bool f_Pt1IniOnMould = true;
    bool f_Pt2IniOnMould = true;
    // 0 starts on the first density edge, 1 ends on the last, 2 both, -1 neither.
    int32_t f_tapeIsExtreme = -1;
};

// The tapes of a zone, in order. The zone's list owns its tapes; a gathering list (a group of
// tapes the layout collects for a while) only points at tapes another list owns and never frees
// them.
class t_liste_tape {
public:
    enum class Ownership { Owns, Gathers };

    explicit t_liste_tape(Ownership p_ownership = Ownership::Owns) : f_ownership(p_ownership) {}
    t_liste_tape(const t_liste_tape&) = delete;
    t_liste_tape& operator=(const t_liste_tape&) = delete;
    ~t_liste_tape();

    bool GetOwnsTapes() const { return f_ownership == Ownership::Owns; }
    int32_t GetCount() const { return static_cast<int32_t>(f_tapes.size()); }
    // Tape i, still the list's; EListError outside the list.
    t_tape* get_tape(int32_t p_indice) const;
    // The index of the tape in the list, -1 when it is not there.
    int32_t IndexOf(const t_tape* p_tape) const;

    // Appends to an owning list, which takes the tape.
    void ajouter(std::unique_ptr<t_tape> p_tape);
    // Appends to a gathering list, which leaves the tape to its owner.
    void ajouter(t_tape* p_tape);
    // Removes tape i, freeing it when the list owns it; EListError outside the list.
    void SupprimerTape(int32_t p_indice);
    // Removes tape i without freeing it: an owning list hands it to the caller, a gathering list
    // gives nothing. EListError outside the list.
    std::unique_ptr<t_tape> SupprimerTapeSansDetuire(int32_t p_indice);
    // Removes every tape, last first, freeing them when the list owns them.
    void vider();
    // Removes every tape, last first, freeing none: an owning list hands them over.
    std::vector<std::unique_ptr<t_tape>> viderSansDetruire();

    // The display ribbon of every tape, in list order.
    void calculer_Maillage(t_elt3d_complexe& pv_maillage, int32_t p_type, bool p_explode,
                           t_vect3 p_explodeVect) const;

private:
    struct Entry {
        t_tape* tape;
        std::unique_ptr<t_tape> owned; // null in a gathering list
    };
    Ownership f_ownership;
    std::vector<Entry> f_tapes;
};

// Gives every tape of the list its centre line on the surface of the zone's reference kind, with
// one surface normal per point: a geodesic when both ends were found on the mould, a surface
// slice from the end that was, else (and on a flat sail, or without a surface) the straight
// segment between the ends. Short kinks next to the ends are cleaned away.
void compute_tape_centre_lines(t_liste_tape& p_tapes, bool p_flatVoileSk, ISailContext* p_voile,
                               ISeamZone& p_zone);

// Removes from the tape's centre line, with their normals, the points next to either end (within
// a fiftieth of the end-to-end distance) where the line turns by more than ten degrees, as long as
// more than two points remain.
void clean_tape_centre_line_ends(t_tape& p_tape);

// Staggers the ends of the script's tapes that converge on p_pointConvergence on one side (the
// start when p_startSide, else the end): the tapes whose end lies within the script's tape width
// of the point are cut back along their centre lines by lengths spread from 0 to the script's
// degression radius, and all of them join pv_groupe (a gathering list) once.
void cut_back_converging_tape_ends(const t_ScriptStringSail& p_script, const t_liste_tape& p_tapes,
                                   bool p_startSide, t_liste_tape& pv_groupe, t_vect3 p_pointConvergence);

} // namespace tv
