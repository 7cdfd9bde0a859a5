// A flat panel whose geometry is Bezier paths: an outline, internal cuts and internal traces
// (drawn lines, point marks, overlap and take-up traces), with all the panel data of t_ImageBase.
//
// A Bezier panel is made in two steps: copied from a flat panel with its typed points, then
// LireFromTypePoint turns the points into paths and deletes them. From then on the six seam
// corners, the four grain points and the four marking references are control-point ids of the
// outline (0 the start, 10n node n), which the outline changes carry along through the followed
// points. Most operations answer the protocol of a plain panel through its virtual operations.
//
// Stream block:
//   9     the writer's version stamp
//         the plain panel block, under that stamp (the reader takes the stamp read here)
//   4+4   type_select, num_interne_select     Int32
//   7x4   the first seven colours             UInt32
//   1+1+1 outline, cuts, traces present       Booleans, each followed by its record when set
//         (a path or a path list, under the caller's stamp)
//   1+60  first marking: valid, position, direction, end point   Boolean, 6 extended
//   1+60  second marking, the same
// The last two colours are not stored.
#pragma once

#include "curves/bezier.h"
#include "flat_panels/image_base.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace tv {

// Display colours of a Bezier panel, 32-bit colour values.
struct TCouleurs {
    uint32_t LaizeNonSelect = 0;
    uint32_t DecoupeInterneSelect = 0;
    uint32_t TraceSelect = 0;
    uint32_t PointNonSelect = 0;
    uint32_t ContourSelect = 0;
    uint32_t PointSelect = 0;
    uint32_t Fond = 0;
    uint32_t PointSecondaireNonSelect = 0;
    uint32_t FondVueGlobale = 0;
    friend bool operator==(const TCouleurs&, const TCouleurs&) = default;
};

// The followed points hold this marker for a reference naming no point.
inline constexpr float kFollowedPointMarker = 1e10f;
// Followed points with |x| at or beyond this are markers.
inline constexpr float kFollowedPointMarkerTest = 9e9f;
// The number of followed points: six seam corners, four grain points, four marking references.
inline constexpr int32_t kFollowedPointCount = 14;

class t_ImageBase_canvas : public t_ImageBase {
public:
    // Empty: no outline, cuts or traces, colours 0, selection kind 1 and no selected path.
    t_ImageBase_canvas();
    // The copy of a panel: from a Bezier panel its colours, copies of its outline, cuts and traces
    // (those it has; selections as asked) and its markings; then what the plain copy takes. From
    // a plain panel no paths: LireFromTypePoint builds them from the copied points.
    t_ImageBase_canvas(const t_ImageBase& p_source, bool p_copieSelection);
    static std::unique_ptr<t_ImageBase_canvas> copie(const t_ImageBase& p_source, bool p_copieSelection);
    ~t_ImageBase_canvas() override;

    // ---- building from typed points ----------------------------------------------------------

    // Replaces the paths by those the typed points describe: the outline from its corner, straight
    // and arc points (closed back to the first point), traces from Tipe 3 and 6, point marks from
    // Tipe 4, cuts from Tipe 8 and 9; Tipe 7 is left out. Consecutive touching paths merge when
    // asked; without outline points the outline is the enclosing closed cut, else the rectangle
    // round every path; degenerate elements go when asked. The marking positions are read from
    // their points, every reference (seam corners, grain, marking) becomes the id of the outline
    // node nearest its point (-1 for one naming no point), and the points are deleted. A single
    // point gives a zero-length outline and stays.
    void LireFromTypePoint(bool p_supDoublons, bool p_fusionneElementsConsecutifs);

    // ---- lettering ----------------------------------------------------------------------------

    // Lays p_simbol out as strokes of the font from p_pt1 towards p_pt2: each stroke one straight
    // element of a new internal cut (the font's Outil not 0) or trace, the strokes of one
    // character in one path when the font is at full density (but "+" and "^"). The base line
    // lies DecY to the left of the direction (sens) or 2T + DecY to its right, the text starts
    // DecX along it. With p_affinepos the text is first moved by whole sizes along (up to 40) and
    // fifths of a size across (up to 20) until its box crosses no side of the outline and its
    // centre lies inside. With p_isTextEntity a text mark 2T high is added instead of strokes.
    void AjoutNumero(const std::string& p_simbol, t_Numeros& p_Numeros, t_vect2 p_pt1, t_vect2 p_pt2,
                     bool sens, bool p_affinepos, bool p_isTextEntity) override;
    // The length of the text: (characters - 0.7 x each "." and ",") x 2 x Taille; sens has no
    // effect.
    static float TailleMarquage(const std::string& simbol, const t_Numeros& p_Numeros, bool sens);
    // Draws the text marks (all of them for a negative p_idEcriture, else that one) as strokes of a
    // font of half the mark's height, cut with p_outil, along the mark's base line; then removes
    // the marks drawn when asked. A mark number beyond the list changes nothing. With a budget,
    // each stroke is an element spent from it, and the drawing stops where it passes.
    void VectoriserEcritures(int32_t p_outil, bool p_deleteEcritures, bool p_AutoAdjustPos,
                             int32_t p_idEcriture, DxfPanelBudget* pv_budget = nullptr);

    // ---- DXF drawing -------------------------------------------------------------------------

    // Replaces the outline, cuts, traces and text marks by those a 2D DXF drawing holds (entries
    // of layer "7" left out when asked), the texts then drawn as strokes when asked. A file that
    // cannot be read raises the file error and changes nothing.
    void LireFicDXF(const std::string& p_nomFic, bool p_vectoriseTexte, int32_t p_loadingMode,
                    bool p_IgnoreElementsLayer7) override;

    // The plain readings, then the paths from their points.
    void LireLectra(const std::string& p_nomFic, const std::string& p_Ext) override;
    void LireFic3DP(const std::string& p_nomFic) override;
    // The plain reading; an empty panel gets the default outline, any other its paths from the
    // points (duplicates removed, touching paths merged); with p_vectorMarks the text marks are
    // then drawn as strokes and removed.
    void lire_Laizes_ntv(t_lignes_texte& F, int32_t p_inutilise, bool p_vectorMarks, bool& pv_vide,
                         int32_t p_inutilise2) override;
    void LireLaizeVostrel(t_lignes_texte& F, int32_t mode, float& angle, float& refX, float& refY) override;
    // Not available: a notice, no file.
    void EcrireISO(const std::string& p_nomFic) override;

    // ---- measures -----------------------------------------------------------------------------

    // The frame of the outline's polygon; without outline the start values (minima 1e10, maxima
    // -1e10).
    t_cadre Getcadre() const override;
    // That frame widened by every trace, then every cut.
    t_cadre GetcadreAvecElemsInternes() const override;
    // The outline's area and developed length; 0 without outline.
    float GetSurface() const override;
    float GetLdev() const override;
    float CalcSurface() const override;
    // The outline's centre; (0, 0) without outline.
    t_vect2 Getcentre() const override;
    // The frame of the outline widened by cuts and traces; (-1, 1, -1, 1) without outline
    // elements to start from.
    void InitCadre(float& MinX, float& MaxX, float& MinY, float& MaxY) const override;

    // New empty paths, the outline a default curve of two elements; the view frame is refreshed.
    void initialiseLaize() override;

    // ---- transforms: paths, text marks and the marking points ----------------------------------

    // (X, Y) goes to the origin; the marking directions stay.
    void Translation(float X, float Y) override;
    void RotationHoriz(t_vect2 p1, t_vect2 p2) override;
    void Rotation3pts(t_vect2 p1, t_vect2 p2, t_vect2 p3) override;
    // About the origin, counter-clockwise, radians.
    void Pivote(float p_Angle);
    void SymetrieAxeX2(float p_y) override;
    void SymetrieAxeY2(float p_x) override;
    // 'X' scales x, any other character y; the marking directions too.
    void ChangeEchelle(char p_Axe, float p_Coeff) override;
    void ChangeEchelleXY(float p_Coeff) override;

    // The plain transfer, then from a Bezier panel its colours, copies of its paths without
    // selection (a part it lacks becomes absent) and its markings.
    void Transferer(const t_ImageBase& p_source) override;

    // ---- selection ---------------------------------------------------------------------------

    // Deletes the selected nodes of every path, following the later selected ids of the path; a
    // cut or trace that loses an end and keeps one element goes. Every selection is cleared.
    void Supprimer_Pt_Select() override;
    // A closed path with one selected node is closed explicitly and restarts at that node.
    void UtiliserPtSelectedCommePtDeDepartDeCourbe() override;
    // A cut or trace with one selected inner node is split there, the tail appended to its list.
    void UtiliserPtSelectedPourCouperCourbe() override;
    void vider_pt_select();
    // The kind of the selection, recomputed: 1 the outline alone, 2 one cut, 3 one trace, 0 a mix,
    // -1 nothing (or several cuts, or several traces).
    int32_t Gettype_select();
    // The selected cut's or trace's index for kinds 2 and 3, else -1; recomputed.
    int32_t Getnum_interne_select();

    // ---- clipping ----------------------------------------------------------------------------

    // Keeps of every trace and cut the parts inside the outline taken p_marge inwards; with
    // p_ExcludeYarnLayers paths on a "yarn" layer stay whole. Without outline, or when the
    // outline cannot hold the margin, nothing changes.
    void LimiterTracesEtDecoupesAuContourFin(float p_marge, bool p_ExcludeYarnLayers);

    // ---- seam-end take-ups ----------------------------------------------------------------------

    // The four take-ups in the order bottom start, top start, bottom end, top end: a positive one
    // (any one with p_forcePositive) pulls the seam's corner back along the adjacent side, a
    // negative one adds a tapered trace along the seam side. pv_takeUpMax becomes the largest of
    // itself and the positive take-ups applied; with p_limiterAuContour the traces and cuts are then
    // kept inside the changed contour.
    void ApplyTakeUps(bool p_limiterAuContour, float& pv_takeUpMax, bool p_forcePositive);
    // One positive take-up at the start or end (p_end) corner of the bottom or top (p_bottom) seam:
    // the corner moves p_value back along the adjacent side, the seam side bends after it over
    // p_distance, and the contour becomes straight elements. False (nothing done) for a value or a
    // distance within 1e-6 of 0.
    bool ApplyPositiveTakeUp(bool p_end, bool p_bottom, float p_value, float p_distance);
    // One negative take-up: a trace along the seam side from the corner over p_distance, offset
    // outwards from p_initialOverlap + |p_value| at the corner down to p_initialOverlap, appended to
    // the internal traces; the contour is kept. Always false.
    bool AddTakeUpTrace(bool p_end, bool p_bottom, float p_value, float p_distance, float p_initialOverlap);

    // ---- double overlaps and overlaps ----------------------------------------------------------

    // The double overlaps of the top seam: at its start, then at its end.
    void PlaceDoubleOverlaps();
    // An overlap p_width wide along p_length of the top seam side from its start or end corner,
    // with the former line kept as a trace and a straight run-out back to the seam three widths
    // further on. Nothing for a width below 0.001 or a length below 0.01.
    void PlaceDoubleOverlap(bool p_end, float p_width, float p_length);
    // The overlap of the contour stretch between the control points p_i1 and p_i2 (the path end, 1,
    // after every node; both 0 or both 1: the whole contour): the stretch moves Recou to its left
    // (p_param 1, 2) or right (3, 4; 2 and 4 take the ends the other way), its end nodes joined to
    // where they were by new straight elements and, with p_conserveAlignementCoteAdjacent, slid
    // along an adjacent side within 60 degrees (81 with the wider threshold) of the offset; inner
    // nodes go where the offset tangents meet. With p_ajoutTrace the former line is kept as a
    // trace on layer p_layerTraceRecou. p_coinsRecou has no effect. p_param must be 1 to 4.
    void PoserRecou(float Recou, int32_t p_i1, int32_t p_i2, bool p_coinsRecou, int32_t p_param,
                    bool p_ajoutTrace, bool p_conserveAlignementCoteAdjacent,
                    bool p_seuilConserveAlignementCoteAdjacentAugmente, const std::string& p_layerTraceRecou,
                    bool p_retirerBoucleAuxExtremites) override;

    // ---- followed points ---------------------------------------------------------------------

    // Appends the 14 points the references name on the outline (seam corners, grain, marking),
    // the marker (1e10, 1e10) for a negative reference.
    void remplirListePointsASuivre(t_liste_vect2& p_liste) override;
    // Reads the 14 points from the start of the list back into references: the id of the nearest
    // outline node, -1 for a marker. Without outline nothing changes.
    void recupererListePointsASuivre(const t_liste_vect2& p_liste) override;

    // ---- stream block ------------------------------------------------------------------------

    void ecrireLaizeTostream(TStream& p_stream, const t_chaine8& p_version) const override;
    // Reads the whole block before taking any of it: a block that ends early or holds a bad count
    // raises EReadError and changes nothing.
    void LireLaizeFromStream(TStream& p_stream, const t_chaine8& p_version) override;

    // ---- data --------------------------------------------------------------------------------

    // The paths, owned by the panel; nullptr when absent.
    t_bezier* Getcontour() const { return f_contour.get(); }
    t_liste_bezier* Getdecoupes_internes() const { return f_decoupes_internes.get(); }
    t_liste_bezier* Gettraces_internes() const { return f_traces_internes.get(); }
    void Setcontour(std::unique_ptr<t_bezier> v) { f_contour = std::move(v); }
    void Setdecoupes_internes(std::unique_ptr<t_liste_bezier> v) { f_decoupes_internes = std::move(v); }
    void Settraces_internes(std::unique_ptr<t_liste_bezier> v) { f_traces_internes = std::move(v); }
    const TCouleurs& Getcouleurs() const { return f_couleurs; }
    void Setcouleurs(const TCouleurs& v) { f_couleurs = v; }
    bool GetposdirMarquageOk() const { return f_posdirMarquageOk; }
    void SetposdirMarquageOk(bool v) { f_posdirMarquageOk = v; }
    t_vect2 GetposMarquage() const { return f_posMarquage; }
    void SetposMarquage(t_vect2 v) { f_posMarquage = v; }
    t_vect2 GetdirMarquage() const { return f_dirMarquage; }
    void SetdirMarquage(t_vect2 v) { f_dirMarquage = v; }
    t_vect2 GetposFinMarquage() const { return f_posFinMarquage; }
    void SetposFinMarquage(t_vect2 v) { f_posFinMarquage = v; }
    bool GetposdirMarquage2Ok() const { return f_posdirMarquage2Ok; }
    void SetposdirMarquage2Ok(bool v) { f_posdirMarquage2Ok = v; }
    t_vect2 GetposMarquage2() const { return f_posMarquage2; }
    void SetposMarquage2(t_vect2 v) { f_posMarquage2 = v; }
    t_vect2 GetdirMarquage2() const { return f_dirMarquage2; }
    void SetdirMarquage2(t_vect2 v) { f_dirMarquage2 = v; }
    t_vect2 GetposFinMarquage2() const { return f_posFinMarquage2; }
    void SetposFinMarquage2(t_vect2 v) { f_posFinMarquage2 = v; }

private:
    // Every path of the panel in turn: the outline, the cuts, the traces.
    template <class F> void for_each_path(F p_apply) {
        if (f_contour)
            p_apply(*f_contour);
        for (const t_liste_bezier* list : {f_decoupes_internes.get(), f_traces_internes.get()})
            if (list != nullptr)
                for (int32_t i = 0; i < list->GetCount(); ++i)
                    p_apply(*list->get_element(i));
    }
    // Moves the four marking points through the first function and turns the two directions
    // through the second.
    template <class P, class D> void transform_markings(P p_point, D p_direction);
    // Takes the colours, the markings and (copies of) the paths of a Bezier panel.
    void take_canvas_data(const t_ImageBase_canvas& p_source, bool p_copieSelection);
    void recompute_selection_kind();
    // The builders of LireFromTypePoint.
    void build_outline();
    void close_outline();
    void build_paths(int32_t p_start, int32_t p_arc, t_liste_bezier& p_list) const;
    void add_point_marks();
    void outline_from_cuts();
    void outline_round_paths();
    void convert_references();
    // AjoutNumero, each stroke spent from pv_budget when one is given; false once it is passed,
    // the strokes drawn so far staying.
    bool add_number(const std::string& p_simbol, t_Numeros& p_Numeros, t_vect2 p_pt1, t_vect2 p_pt2,
                    bool sens, bool p_affinepos, bool p_isTextEntity, DxfPanelBudget* pv_budget);

    int32_t f_type_select = 1;
    int32_t f_num_interne_select = -1;
    TCouleurs f_couleurs;
    std::unique_ptr<t_bezier> f_contour;
    std::unique_ptr<t_liste_bezier> f_decoupes_internes;
    std::unique_ptr<t_liste_bezier> f_traces_internes;
    bool f_posdirMarquageOk = false;
    t_vect2 f_posMarquage{0.0f, 0.0f};
    t_vect2 f_dirMarquage{0.0f, 0.0f};
    t_vect2 f_posFinMarquage{0.0f, 0.0f};
    bool f_posdirMarquage2Ok = false;
    t_vect2 f_posMarquage2{0.0f, 0.0f};
    t_vect2 f_dirMarquage2{0.0f, 0.0f};
    t_vect2 f_posFinMarquage2{0.0f, 0.0f};
};

// Bezier panels owned by the list, in order, with the indices of the selected panels.
class t_ListeImageBaseCanvas : private TOwnedList<t_ImageBase_canvas> {
public:
    // Empty; the selected-panel indices hold 0.
    t_ListeImageBaseCanvas();
    // Frees the selected-panel indices, then the panels from the first to the last.
    ~t_ListeImageBaseCanvas() override;

    using TOwnedList<t_ImageBase_canvas>::GetCount;

    // Appends the panel; the list owns it.
    void ajoute(std::unique_ptr<t_ImageBase_canvas> p_laize);
    // The panel at the index, still owned by the list; nullptr outside the list.
    t_ImageBase_canvas* get_element(int32_t p_indice) const;
    // Sums of the panels' areas and developed lengths; 0 for an empty list.
    float GetSurface() const;
    float GetLdev() const;
    const t_liste_indice& Getind_lz_select() const { return *f_ind_lz_select; }

private:
    std::unique_ptr<t_liste_indice> f_ind_lz_select;
};

} // namespace tv
