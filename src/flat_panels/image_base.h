// The flat shape of one sail panel as it is cut: an ordered list of typed points, the outline
// first and the internal elements (traces, cuts, single marks) after it, with the panel's data
// (seam corners, placement in the sail, names, straight grain, marking, nesting quantities,
// double overlaps, take-ups and text marks). The flattening makes these shapes, panel
// development moves and measures them, cutting plans keep them in panel lists.
//
// Points are numbered from 0. Operations that take a point index require one that names a point;
// nothing here reports an error.
//
// Order of the points: the outline is the leading run of outline kinds (Tipe 1, 2 and 5), closed
// from its last point back to its first without a repeated point. Traces follow as runs of Tipe 3
// and 6 and cuts as runs of Tipe 8 and 9, each ending on a Mode 5 point; single marks are Tipe 4.
// A curve starts on a Mode 4 point and runs through the curve kinds (5, 6 or 9) after it, one
// circular arc per point triple.
//
// The cached area and developed length are dropped by every change of the points, by the copies
// and by reading the stream block.
//
// Stream block (the point list is not part of it), under the container's version stamp; a group
// dated D is present when the stamp is strictly later than D, else it reads as the value given:
//   1   placee               Boolean
//   4   nplacee              Int32
//   4   nplaceeSym           Int32, after 23022017 (0)
//   4   ftype                Int32
//   1+1 aff_num, aff_pts     Booleans
//   4+4n selection           Int32 count, then the indices
//   24  seam corners         6 x Int32
//   30  origine X, Y, angle  3 x extended
//   512 identificateur, alias short strings
//   4   numero               Int32
//   16  IdDroitFil1..4       4 x Int32
//   10  OffsetAngleDroitFil  extended
//   768 prefixe, suffixe, racine short strings
//   4   quantiteAPlacer      Int32
//   4   quantiteSymAPlacer   Int32, after 23022017 (0)
//   512 matiere, LargeurTissu short strings
//   306 marking              text short string, position X, Y, width, text and character rotations
//   8+1 marking indices      position and direction Int32, validity Boolean
//   8+1 second marking       the same
//   1+1 IsPatch, PanneauZoneRefendue Booleans
//   20  double overlap       length and width, extended
//   20  second double overlap length and width, extended, after 29012017 (-1 and 0)
//   40  take-ups at the starts lower value, distance, upper value, distance, after 02082017 (0)
//   40  take-ups at the ends  the same, after 30072017 (0)
//   20  initial overlaps     lower and upper, extended, after 14032019 (0)
//   12  unite, NpointsContour, NpointsInterne Int32
//   text marks               as t_liste_ecriture stores them, under the same stamp
// Extended reals are 10-byte x87 values, rounded to float on reading. RefTissu, the editor, the
// layer display flag, the caches and the split zone are not stored.
#pragma once

#include "curves/lettering.h"
#include "curves/polygone_2d.h"
#include "flat_panels/dxf_entities.h"
#include "flat_panels/records/dxf_text.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class TDXFwriter;
class TStream;
class t_Numeros;
template <class T> struct StreamRow;

// ---- point kinds (Tipe) ------------------------------------------------------------------------

// Outline corner, or end of a straight stretch; the only outline kind that starts an arc.
inline constexpr int32_t kTipeOutline = 1;
// Outline point joining straight stretches only.
inline constexpr int32_t kTipeOutlineStraight = 2;
// Point of an internal trace: a line drawn on the panel, not cut.
inline constexpr int32_t kTipeTrace = 3;
// A single mark point.
inline constexpr int32_t kTipeMark = 4;
// Outline point on an arc.
inline constexpr int32_t kTipeOutlineArc = 5;
// Trace point on an arc.
inline constexpr int32_t kTipeTraceArc = 6;
// Internal point kept apart: counted as internal, written in a block of its own by the cutter
// files.
inline constexpr int32_t kTipeInternalOther = 7;
// Point of an internal cut.
inline constexpr int32_t kTipeCut = 8;
// Cut point on an arc.
inline constexpr int32_t kTipeCutArc = 9;

// ---- point roles (Mode) ------------------------------------------------------------------------

inline constexpr int32_t kModeOrdinary = 1;
// The next point lies on the arc this point starts.
inline constexpr int32_t kModeArcStart = 4;
// Last point of an open internal element (trace, cut or single mark).
inline constexpr int32_t kModeElementEnd = 5;

// Tipe 1, 2 and 5.
bool is_outline_tipe(int32_t p_tipe);
// Tipe 1 and 2: the points counted as outline points.
bool is_counted_outline_tipe(int32_t p_tipe);
// Tipe 3, 4, 7 and 8: the points counted as internal points.
bool is_counted_internal_tipe(int32_t p_tipe);

// The colour of points made without one.
inline constexpr t_coulRGB kDefaultPointColour{100, 100, 100};

// One typed point. Texts are at most 255 characters, as the files hold them.
struct t_pointQuorsel {
    float X = 0.0f;
    float Y = 0.0f;
    int32_t Tipe = 0;
    int32_t Mode = 0;
    std::string LayerIdent;
    std::string ElemIdent;
    float Width = 0.0f;
    float DensiteAv = 0.0f;
    float DensiteAp = 0.0f;
    t_coulRGB Couleur = kDefaultPointColour;
};

// Point indices of the seam corners: the ends of the lower and upper seams, and a point inside
// each seam, which tells which way round the outline the seam runs.
struct t_indice_points_coutures {
    int32_t point1_bas = 0;
    int32_t point2_bas = 0;
    int32_t point1_haut = 0;
    int32_t point2_haut = 0;
    int32_t pointmid_bas = 0;
    int32_t pointmid_haut = 0;
    friend bool operator==(const t_indice_points_coutures&, const t_indice_points_coutures&) = default;
};

// The panel's marking text and where it is written.
struct t_marquage {
    std::string texte;
    t_vect2 posiTexte{0.0f, 0.0f};
    float widthTexte = 0.0f;
    float textrot = 0.0f;  // rotation of the text line
    float car_rota = 0.0f; // rotation of the characters
};

// The 2D editor that could show a panel. No window of the program edits panels, so nothing
// implements or sets one; a panel with an editor hands it the frame to show.
class t_editeur_2d {
public:
    t_editeur_2d() = default;
    t_editeur_2d(const t_editeur_2d&) = delete;
    t_editeur_2d& operator=(const t_editeur_2d&) = delete;
    virtual ~t_editeur_2d() = default;
    // Shows the frame and keeps it as the view.
    virtual void ShowFrame(float p_minX, float p_maxX, float p_minY, float p_maxY) = 0;
};

// The lines of a text the caller opened, read one after the other: a byte-order mark selects
// UTF-8 or UTF-16, else Windows-1252; lines end at CR LF, CR or LF.
class t_lignes_texte {
public:
    explicit t_lignes_texte(std::string_view p_bytes);
    bool Eof() const { return f_suivante >= f_lignes.size(); }
    int32_t LinesLeft() const { return static_cast<int32_t>(f_lignes.size() - f_suivante); }
    // The next line; past the last one EReadError.
    std::string ReadLn();
    // The '(' of the lines not read yet.
    int64_t ParenthesesAfter() const;

private:
    std::vector<std::string> f_lignes;
    std::vector<int64_t> f_parentheses;
    size_t f_suivante = 0;
};

class t_ImageBase : protected TOwnedList<t_pointQuorsel> {
public:
    // Empty, with the defaults of every field.
    t_ImageBase();
    // The copy of a panel: its points and most of its data (see copie). The copy's selection is
    // empty whatever p_copieSelection says.
    t_ImageBase(const t_ImageBase& p_source, bool p_copieSelection);
    t_ImageBase(const t_ImageBase&) = delete;
    t_ImageBase& operator=(const t_ImageBase&) = delete;
    // A new shape with the defaults, then from the source: the split-zone fields, copies of the
    // points, unite and both counts, the placement in the sail, the seam corners, identificateur,
    // alias, numero, prefixe, suffixe, both quantities, matiere, LargeurTissu, RefTissu, the
    // grain, both marking index pairs with their flags, a copy of the text marks, IsPatch, the
    // double overlaps and the take-ups; the developed length as the source measures it, marked
    // invalid. Not copied: the nesting state, ftype, the editor, the display flags, racine,
    // marquage and the selection.
    static std::unique_ptr<t_ImageBase> copie(const t_ImageBase& p_source, bool p_copieSelection);
    ~t_ImageBase() override;

    // Number of points.
    using TOwnedList<t_pointQuorsel>::GetCount;

    // ---- point access ------------------------------------------------------------------------

    t_pointQuorsel get_element(int32_t p_indice) const;
    t_vect2 get_pointXY(int32_t p_indice) const;
    // Overwrites the point at an index below the count with a copy; any larger index appends.
    void set_element(int32_t p_indice, const t_pointQuorsel& p_element);
    void set_X(int32_t p_indice, float p_x);
    void set_Y(int32_t p_indice, float p_y);
    void set_XY(int32_t p_indice, t_vect2 p_xy);
    void set_tipe(int32_t p_indice, int32_t p_tipe);
    void set_mode(int32_t p_indice, int32_t p_mode);
    // Inserts the point before index i (0 to the count); the shape takes it.
    void Insere(int32_t i, std::unique_ptr<t_pointQuorsel> point);
    void Supprime(int32_t i);
    // Appends a point with every field given; texts are cut to 255 characters.
    void AjouteDetaille(int32_t p_tipe, int32_t p_mode, float p_x, float p_y, const std::string& p_layerIdent,
                        const std::string& p_ElemIdent, float p_width, float p_densiteAv, float p_densiteAp,
                        t_coulRGB p_couleur);
    // Appends a point of the default colour on the layer, without element, width or densities.
    void AjouteAvecLayer(int32_t p_tipe, int32_t p_mode, float p_x, float p_y,
                         const std::string& p_layerIdent);
    // The same on no layer.
    void Ajoute(int32_t p_tipe, int32_t p_mode, float p_x, float p_y);

    // ---- outline and measures ----------------------------------------------------------------

    // The last index of the leading outline run: the first index that is the last one, or whose
    // point is of an outline kind while the next is not. 0 for an empty shape.
    int32_t DerPtContour() const;
    // Mean of the outline-kind points among 0..DerPtContour; (0, 0) when there is none.
    virtual t_vect2 Getcentre() const;
    // Area-weighted centroid of the outline, by the triangle fan from point 0 over the outline
    // points 1..DerPtContour; Getcentre with fewer than three points or no area.
    t_vect2 Barycentre() const;
    // Bounding frame of every point; an empty shape gives minima 1e10 and maxima -1e10.
    virtual t_cadre Getcadre() const;
    // Getcadre here; shapes with other internal geometry widen it.
    virtual t_cadre GetcadreAvecElemsInternes() const;
    // The extremes of Getcadre through the four parameters.
    virtual void InitCadre(float& MinX, float& MaxX, float& MinY, float& MaxY) const;
    // The outline's area, measured by CalcSurface once and kept until the points change.
    virtual float GetSurface() const;
    // The developed length; a plain shape has none (0).
    virtual float GetLdev() const;
    // The area of the leading run of outline kinds (1, 2, 5) by the sum of the cross products of
    // consecutive points, without a closing pair (a closed outline repeats its first point); also
    // kept as the cached one.
    virtual float CalcSurface() const;

    // Width across the straight grain through point p_i1 (the grain direction from
    // GetVecDroitFil_WithIndices): the spread of the other points' signed distances from that
    // line, the line itself included.
    float LargeurDroitFil_WithIndices(int32_t p_i1, int32_t p_i2) const;
    // The same with the grain points IdDroitFil1 and IdDroitFil2.
    float LargeurDroitFil() const;
    // The unit direction from point p_i1 to point p_i2 (left as it is when it has no length),
    // turned counter-clockwise by OffsetAngleDroitFil.
    t_vect2 GetVecDroitFil_WithIndices(int32_t p_i1, int32_t p_i2) const;
    // Largest distance between two points of any kind; 1e-5 for fewer than two.
    float MaxLargeur() const;
    // The width radial layouts use: the swept area-like sum of the consecutive pairs seen from
    // grain point IdDroitFil1; 0 with fewer than two points.
    float LargeurPourRadial() const;
    // The unit of the FLI cutter file: every coordinate / unite x 10000 fits a 16-bit word.
    void Calcul_Unite();
    // A point of the panel frame in the sail's flat frame: turned counter-clockwise by
    // angle_RepVoile, then moved by origine_RepVoile.
    t_vect2 RepereLaizeToRepereVoile(t_vect2 p_point) const;

    // ---- outline operations and traces --------------------------------------------------------
    // The outline here is the leading run of Tipe 1 / Mode 1 points.

    // A new closed polygon of the outline (its first point repeated at the end); point i of the
    // polygon is point i of the panel, and with p_liste_indice_corresp each polygon point's panel
    // index is appended to it. An empty outline gives an empty polygon.
    std::unique_ptr<t_polygone_2d> GetPolyContourType1Mode1(t_liste_indice* p_liste_indice_corresp) const;
    // The nearest Tipe 1 / Mode 1 point before (after) the point, going round all the points;
    // p_idPt itself when there is no other.
    int32_t GetIdPtContourPrecedent(int32_t p_idPt) const;
    int32_t GetIdPtContourSuivant(int32_t p_idPt) const;
    // The offset of vertex k of the closed outline polygon O by the signed distance d: with
    // p_side true for a clockwise outline and false for a counter-clockwise one, d > 0 moves
    // outward. A stretch's start (p_debut) or end (p_fin) vertex moves along the side outside
    // the stretch, unless it turns by less than p_angleSeuil or more than pi - p_angleSeuil, or
    // p_forcer is set, where it moves square to the stretch; other vertices take the mitred
    // corner. A vertex where the outline turns back stays.
    static t_vect2 PointDecaleContour(const t_polygone_2d& O, int32_t k, float p_angleSeuil, bool p_forcer,
                                      bool p_side, float d, bool p_debut, bool p_fin);
    // Adds a trace (or a cut) to the panel: optionally straightened as a tape, extended up to
    // the contour, smoothed, then clipped to the contour and appended as runs after every
    // existing point, each point with the layer, element, width, colour and its densities (0
    // without a list). A polyline carrying a text becomes a text mark instead. p_contourLaize
    // defaults to the panel's outline, p_contourLaizeAugmente (clipping and extension) to that.
    // p_CheckAngleDebutEtFin, p_indexForDebug and p_debug have no effect.
    void PoseTraceInterne(const t_polygone_2d& p_poly, const t_liste_reels* p_densiteAv,
                          const t_liste_reels* p_densiteAp, float p_factProlongation,
                          const std::string& p_layerIdent, const std::string& p_ElemIdent, bool p_lissage,
                          float p_coeffLissage1, float p_coeffLissage2, const std::string& p_AssociatedText,
                          bool p_cut, bool p_prolongeDebut, bool p_prolongeFin, float p_width,
                          t_coulRGB p_couleur, const t_polygone_2d* p_contourLaize,
                          const t_polygone_2d* p_contourLaizeAugmente, bool p_noPolyModification,
                          bool p_LissageHautePrecision, float p_MaxNodeSpacingOnPasses,
                          bool p_CheckAngleDebutEtFin, bool p_specialCorrectionForYarnTapes,
                          const std::string& p_indexForDebug, bool p_debug);
    // A trace p_distanceContour inside the outline along the stretch from p_i1 to p_i2 through
    // p_idMid, its ends snapped to nearby corners. p_suivi_indices is not changed.
    void PoserTraceContour(float p_distanceContour, int32_t p_i1, int32_t p_i2, int32_t p_idMid,
                           const t_liste_indice* p_suivi_indices, const std::string& p_ElemIdent);

    // ---- hems, overlaps and seam allowances ---------------------------------------------------
    // An outline of fewer than three points is left as it is by all four operations; the stretch
    // indices name outline points.

    // Adds a hem of p_taille along the outline stretch from p_i1 to p_i2 through p_idMid: the
    // stretch moves outward, two points close it against the neighbouring sides, and every
    // followed index (selection, seam corners, grain, marking, p_suivi_indices) keeps naming its
    // point; one naming an internal point becomes 0. With p_avecTrace the stretch as it was is
    // added as a fold line. A degenerate stretch, or an end whose loop cannot be removed, leaves
    // the panel as it is.
    void PoserOurlet(float p_taille, int32_t p_i1, int32_t p_i2, int32_t p_idMid,
                     t_liste_indice* p_suivi_indices, const std::string& p_ElemIdent, bool p_avecTrace,
                     float p_seuilAnglePourCalculExtremiteRecou);
    // Adds a seam-allowance line Recou inside the outline stretch (p_param inside it tells the
    // way), extended to the outline where it ends straight; p_adjustCornerPosition moves ends
    // given near a corner onto it. p_coinsRecou has no effect.
    virtual void PoserTraceRecouSpeciale(float Recou, int32_t p_i1, int32_t p_i2, bool p_coinsRecou,
                                         int32_t p_param, const std::string& p_ElemIdent,
                                         bool p_adjustCornerPosition);
    // Moves the outline points from min(p_i1, p_i2) to max(p_i1, p_i2) by Recou to the left of the
    // running direction (to the right when p_i2 < p_i1), after appending them as a trace; with
    // p_coinsRecou the unmoved ends are inserted as corners and the followed indices shift with
    // them. The other arguments serve shapes with curves.
    virtual void PoserRecou(float Recou, int32_t p_i1, int32_t p_i2, bool p_coinsRecou, int32_t p_param,
                            bool p_ajoutTrace, bool p_conserveAlignementCoteAdjacent,
                            bool p_seuilConserveAlignementCoteAdjacentAugmente,
                            const std::string& p_layerTraceRecou, bool p_retirerBoucleAuxExtremites);
    // Moves the outline stretch between the vertices nearest the two seam ends onto the model,
    // laid from one end to the other; the reference points tell which way round the stretch
    // runs. The stretch before and after is appended to the two lists. A model of fewer than
    // three points changes nothing.
    void AjustementContourSeamToSeamPlus(t_vect2 p_PtMaille0Ext, t_vect2 p_PtMaille1Ext,
                                         t_vect2 p_PtMaille0Ref, t_vect2 p_PtMaille1Ref,
                                         const t_polygone_2d& p_polyModele,
                                         t_liste_vect2& p_listePtsAvantAjustement,
                                         t_liste_vect2& p_listePtsApresAjustement);
    // Take-ups, numbers and followed points belong to shapes with curves; nothing here.
    virtual void PoserTakeUp(float /*Valeur*/, int32_t /*p_i1*/, int32_t /*p_i2*/, int32_t /*p_param*/) {}
    virtual void AjoutNumero(const std::string& /*p_simbol*/, t_Numeros& /*p_Numeros*/, t_vect2 /*p_pt1*/,
                             t_vect2 /*p_pt2*/, bool /*sens*/, bool /*p_affinepos*/,
                             bool /*p_isTextEntity*/) {}
    virtual void remplirListePointsASuivre(t_liste_vect2& /*p_liste*/) {}
    virtual void recupererListePointsASuivre(const t_liste_vect2& /*p_liste*/) {}

    // ---- panel files (image_base_cutter_files.cpp, image_base_dxf_files.cpp, ...) ---------------
    // Writers write the whole file under a temporary name in the target folder and give it its
    // name once complete: a failure leaves no file and raises. Readers read the whole file before
    // they append anything: a file that cannot be opened, ends early or holds a count beyond what
    // it holds raises and leaves the shape as it was. Each reader appends typed points, then
    // removes consecutive duplicates (1e-5) and normalises (Verifi).

    // The Lectra FLI layout: header, index ring of the outline and internal points, the point
    // groups in units of f_unite / 10000 (f_unite chosen here by Calcul_Unite). The layout holds
    // at most 200 index entries and 801 data words: a larger panel raises EWriteError, no file.
    virtual void EcrireLectraFLI(const std::string& p_nomFic);
    // The Lectra FOR layout: the panel centred on its frame (in the file only), the outline block,
    // and with internal points the mark block, one block per element end and the block of Tipe 7.
    virtual void EcrireLectraFOR(const std::string& p_nomFic);
    // A 2D DXF drawing: marks as POINTs, trace arc chains and straight trace runs as polylines,
    // the outline's straight runs as one last polyline; cuts and Tipe 7 are left out.
    virtual void EcrireDXF_(const std::string& p_nomFic);
    // Opens the writer on the file with the extents and refreshes the view frame.
    void OpenDXF(const std::string& p_FileName, float p_ExtXMin, float p_ExtYMin, float p_ExtXMax,
                 float p_ExtYMax, std::unique_ptr<TDXFwriter>& pv_DXFWriter);
    void WriteDXF(TDXFwriter& pv_DXFWriter) const;
    // Ends the file and frees the writer; raises the write error (no file) on failure.
    void CloseDXF(std::unique_ptr<TDXFwriter>& pv_DXFWriter);
    // The ISO layout is not available: says so and writes nothing.
    virtual void EcrireISO(const std::string& p_nomFic);

    // The Vostrel layout (lengths in inches of 0.025399): outline, internal and mark sections and
    // the outline-only section; a negative mode reads only the last. Gives back the reference
    // point and the angle (degrees) of its second line; a full reading then turns the shape
    // clockwise by that angle.
    virtual void LireLaizeVostrel(t_lignes_texte& F, int32_t mode, float& angle, float& refX, float& refY);
    // The NTV layout (inches): the header (identifier, origin, angle; "0" first marks an empty
    // panel, pv_vide, and nothing more is read), then outline, trace and cut records, marks (as
    // crosses with p_vectorMarks) and the marking text, up to a line starting with "0". Neither
    // duplicates nor the check.
    virtual void lire_Laizes_ntv(t_lignes_texte& F, int32_t p_inutilise, bool p_vectorMarks, bool& pv_vide,
                                 int32_t p_inutilise2);
    // The Lectra file: the FLI layout when the extension is ".FLI" (any case), else FOR.
    virtual void LireLectra(const std::string& p_nomFic, const std::string& p_Ext);
    // One outline point per line from the first two of three numbers.
    virtual void LireFic3DP(const std::string& p_nomFic);
    // The LINE, POLYLINE, CIRCLE and ARC entities of a DXF file: colour "11" outline, "7" traces;
    // circles as ten trace points, arcs as five outline points at their ends and quarters (a whole
    // turn when their angles make one); each entity's last point Mode 5.
    // The last three arguments serve shapes with curves.
    virtual void LireFicDXF(const std::string& p_nomFic, bool p_vectoriseTexte, int32_t p_loadingMode,
                            bool p_IgnoreElementsLayer7);
    // Why the last LireFicDXF refused its drawing (no text DXF) or left part of it out (past what
    // a panel drawing holds, an entity cut, the kinds it does not read), for the caller to tell;
    // empty when it read it whole.
    const DxfLeftOut& GetDxfLeftOut() const { return f_dxfLeftOut; }
    // What LireFicDXF lets a drawing build (DxfPanelLimits). A fuzz program gives less, so that
    // the small drawings that reach the bounds still read many times a second.
    const DxfPanelLimits& GetDxfLimits() const { return f_dxfLimits; }
    void SetDxfLimits(const DxfPanelLimits& p_limits) { f_dxfLimits = p_limits; }

    // ---- normalisation -----------------------------------------------------------------------

    // Makes the Tipe and Mode values of a point list read from a file consistent (arc starts,
    // element ends) and recounts the outline and internal points.
    virtual void Verifi();
    // Merges each point into the one before it while both coordinates differ by less than
    // p_seuil and both have the same Tipe; followed indices (seam corners, marking, grain and the
    // values of p_listeIndicesASuivre when given) keep naming the same points.
    void SuppDoublons(t_liste_indice* p_listeIndicesASuivre, float p_seuil);
    // Appends the default triangle (0, 1), (1, -0.5), (-1, -0.5) as outline points.
    virtual void initialiseLaize();

    // ---- transforms (every point, outline and internal) --------------------------------------

    // Brings (X, Y) to the origin, text marks with it.
    virtual void Translation(float X, float Y);
    // Turns about p1 so that p1 -> p2 points along +x. Text marks stay.
    virtual void RotationHoriz(t_vect2 p1, t_vect2 p2);
    // Turns about p1 by the signed angle from p1 -> p2 to p1 -> p3. Text marks stay.
    virtual void Rotation3pts(t_vect2 p1, t_vect2 p2, t_vect2 p3);
    // Turns about the origin so that the direction from point i1 to point i2 becomes +x, text
    // marks with it. Nothing when the two points coincide.
    void Rotation2pts(int32_t i1, int32_t i2);
    // Turns clockwise by the angle about the origin; text marks turn by -angle.
    void RotationAngle(float p_Angle);
    // Mirrors about y = p_y. Text marks stay, as for every mirror.
    virtual void SymetrieAxeX2(float p_y);
    // Mirrors about x = p_x.
    virtual void SymetrieAxeY2(float p_x);
    // Y becomes -Y.
    void SymetrieX();
    // X becomes -X.
    void SymetrieY();
    // 'X' scales every X, any other character every Y. Text marks stay.
    virtual void ChangeEchelle(char p_Axe, float p_Coeff);
    virtual void ChangeEchelleXY(float p_Coeff);

    // Replaces the points by copies of the source's and takes its unite, counts, placement, seam
    // corners, names, ftype, display flags, numero, quantities, material, grain, marking indices
    // and flags and a copy of its text marks. The nesting state, editor, selection, marquage,
    // IsPatch, split zone, double overlaps and take-ups stay.
    virtual void Transferer(const t_ImageBase& p_source);

    // ---- selection and view ------------------------------------------------------------------

    // Deletes the selected points, unless fewer than three would remain, and empties the
    // selection. Selected indices that name no point are passed over.
    virtual void Supprimer_Pt_Select();
    // Curve editing of the selected point belongs to shapes with curves; nothing here.
    virtual void UtiliserPtSelectedCommePtDeDepartDeCourbe() {}
    virtual void UtiliserPtSelectedPourCouperCourbe() {}
    // The frame of InitCadre enlarged 1.1 times about its centre, handed to the editor when the
    // shape has one.
    void InitCadreVue();
    void InitDessin();

    // Drawing belongs to the editor; a shape draws nothing itself.
    virtual void Dessiner() {}
    virtual void Dessiner_contour() {}
    virtual void Dessiner_marquages_internes() {}
    virtual void Dessiner_decoupes_internes() {}
    virtual void Dessiner_traces_internes() {}
    virtual void Dessiner_ecritures() {}
    virtual void Dessiner_numeros() {}
    virtual void Dessiner_Points() {}

    // ---- stream block ------------------------------------------------------------------------

    virtual void ecrireLaizeTostream(TStream& p_stream, const t_chaine8& p_version) const;
    // Reads the whole block, then takes its values: a block that ends early raises EReadError and
    // changes nothing. Drops both caches and the split zone reference; the points stay.
    virtual void LireLaizeFromStream(TStream& p_stream, const t_chaine8& p_version);

    // ---- panel data --------------------------------------------------------------------------

    int32_t Getunite() const { return f_unite; }
    int32_t GetNpointsContour() const { return f_NpointsContour; }
    int32_t GetNpointsInterne() const { return f_NpointsInterne; }
    t_vect2 Getorigine_RepVoile() const { return f_origine_RepVoile; }
    void Setorigine_RepVoile(t_vect2 v) { f_origine_RepVoile = v; }
    float Getangle_RepVoile() const { return f_angle_RepVoile; }
    void Setangle_RepVoile(float v) { f_angle_RepVoile = v; }
    const std::string& Getidentificateur() const { return f_identificateur; }
    void Setidentificateur(const std::string& v) { f_identificateur = v; }
    const std::string& Getalias() const { return f_alias; }
    void Setalias(const std::string& v) { f_alias = v; }
    t_editeur_2d* Getediteur() const { return f_editeur; }
    void Setediteur(t_editeur_2d* v) { f_editeur = v; }
    bool Getaff_num() const { return f_aff_num; }
    void Setaff_num(bool v) { f_aff_num = v; }
    bool Getaff_pts() const { return f_aff_pts; }
    void Setaff_pts(bool v) { f_aff_pts = v; }
    bool GetaffLayersIDs() const { return f_affLayersIDs; }
    void SetaffLayersIDs(bool v) { f_affLayersIDs = v; }
    int32_t Getftype() const { return f_ftype; }
    void Setftype(int32_t v) { f_ftype = v; }
    bool Getplacee() const { return f_placee; }
    void Setplacee(bool v) { f_placee = v; }
    int32_t Getnplacee() const { return f_nplacee; }
    void Setnplacee(int32_t v) { f_nplacee = v; }
    int32_t GetnplaceeSym() const { return f_nplaceeSym; }
    void SetnplaceeSym(int32_t v) { f_nplaceeSym = v; }
    const t_marquage& Getmarquage() const { return f_marquage; }
    int32_t Getnumero() const { return f_numero; }
    void Setnumero(int32_t v) { f_numero = v; }
    const std::string& Getprefixe() const { return f_prefixe; }
    void Setprefixe(const std::string& v) { f_prefixe = v; }
    const std::string& Getsuffixe() const { return f_suffixe; }
    void Setsuffixe(const std::string& v) { f_suffixe = v; }
    const std::string& Getracine() const { return f_racine; }
    void Setracine(const std::string& v) { f_racine = v; }
    int32_t GetquantiteAPlacer() const { return f_quantiteAPlacer; }
    void SetquantiteAPlacer(int32_t v) { f_quantiteAPlacer = v; }
    int32_t GetquantiteSymAPlacer() const { return f_quantiteSymAPlacer; }
    void SetquantiteSymAPlacer(int32_t v) { f_quantiteSymAPlacer = v; }
    const std::string& Getmatiere() const { return f_matiere; }
    void Setmatiere(const std::string& v) { f_matiere = v; }
    const std::string& GetLargeurTissu() const { return f_LargeurTissu; }
    void SetLargeurTissu(const std::string& v) { f_LargeurTissu = v; }
    const std::string& GetRefTissu() const { return f_RefTissu; }
    void SetRefTissu(const std::string& v) { f_RefTissu = v; }
    int32_t GetIdDroitFil1() const { return f_idDroitFil1; }
    void SetIdDroitFil1(int32_t v) { f_idDroitFil1 = v; }
    int32_t GetIdDroitFil2() const { return f_idDroitFil2; }
    void SetIdDroitFil2(int32_t v) { f_idDroitFil2 = v; }
    int32_t GetIdDroitFil3() const { return f_idDroitFil3; }
    void SetIdDroitFil3(int32_t v) { f_idDroitFil3 = v; }
    int32_t GetIdDroitFil4() const { return f_idDroitFil4; }
    void SetIdDroitFil4(int32_t v) { f_idDroitFil4 = v; }
    float GetOffsetAngleDroitFil() const { return f_OffsetAngleDroitFil; }
    void SetOffsetAngleDroitFil(float v) { f_OffsetAngleDroitFil = v; }
    int32_t GetindicePosMarquage() const { return f_indicePosMarquage; }
    void SetindicePosMarquage(int32_t v) { f_indicePosMarquage = v; }
    int32_t GetindiceDirMarquage() const { return f_indiceDirMarquage; }
    void SetindiceDirMarquage(int32_t v) { f_indiceDirMarquage = v; }
    bool GetMarquageOk() const { return f_MarquageOk; }
    void SetMarquageOk(bool v) { f_MarquageOk = v; }
    int32_t GetindicePosMarquage2() const { return f_indicePosMarquage2; }
    void SetindicePosMarquage2(int32_t v) { f_indicePosMarquage2 = v; }
    int32_t GetindiceDirMarquage2() const { return f_indiceDirMarquage2; }
    void SetindiceDirMarquage2(int32_t v) { f_indiceDirMarquage2 = v; }
    bool GetMarquage2Ok() const { return f_Marquage2Ok; }
    void SetMarquage2Ok(bool v) { f_Marquage2Ok = v; }
    // The text marks, owned by the shape.
    t_liste_ecriture& Getliste_ecriture() { return f_liste_ecriture; }
    const t_liste_ecriture& Getliste_ecriture() const { return f_liste_ecriture; }
    bool GetIsPatch() const { return f_IsPatch; }
    void SetIsPatch(bool v) { f_IsPatch = v; }
    bool GetPanneauZoneRefendue() const { return f_PanneauZoneRefendue; }
    void SetPanneauZoneRefendue(bool v) { f_PanneauZoneRefendue = v; }
    // The split zone the panel belongs to; not owned.
    void* GetRefZoneRefendue() const { return f_RefZoneRefendue; }
    void SetRefZoneRefendue(void* v) { f_RefZoneRefendue = v; }
    float GetDoubleRecouLongueur() const { return f_DoubleRecouLongueur; }
    void SetDoubleRecouLongueur(float v) { f_DoubleRecouLongueur = v; }
    float GetDoubleRecouLargeur() const { return f_DoubleRecouLargeur; }
    void SetDoubleRecouLargeur(float v) { f_DoubleRecouLargeur = v; }
    float GetDoubleRecou2Longueur() const { return f_DoubleRecou2Longueur; }
    void SetDoubleRecou2Longueur(float v) { f_DoubleRecou2Longueur = v; }
    float GetDoubleRecou2Largeur() const { return f_DoubleRecou2Largeur; }
    void SetDoubleRecou2Largeur(float v) { f_DoubleRecou2Largeur = v; }
    float GetTakeUpValue_Bas_StartPt() const { return f_TakeUpValue_Bas_StartPt; }
    void SetTakeUpValue_Bas_StartPt(float v) { f_TakeUpValue_Bas_StartPt = v; }
    float GetTakeUpDistance_Bas_StartPt() const { return f_TakeUpDistance_Bas_StartPt; }
    void SetTakeUpDistance_Bas_StartPt(float v) { f_TakeUpDistance_Bas_StartPt = v; }
    float GetTakeUpValue_Haut_StartPt() const { return f_TakeUpValue_Haut_StartPt; }
    void SetTakeUpValue_Haut_StartPt(float v) { f_TakeUpValue_Haut_StartPt = v; }
    float GetTakeUpDistance_Haut_StartPt() const { return f_TakeUpDistance_Haut_StartPt; }
    void SetTakeUpDistance_Haut_StartPt(float v) { f_TakeUpDistance_Haut_StartPt = v; }
    float GetTakeUpValue_Bas_EndPt() const { return f_TakeUpValue_Bas_EndPt; }
    void SetTakeUpValue_Bas_EndPt(float v) { f_TakeUpValue_Bas_EndPt = v; }
    float GetTakeUpDistance_Bas_EndPt() const { return f_TakeUpDistance_Bas_EndPt; }
    void SetTakeUpDistance_Bas_EndPt(float v) { f_TakeUpDistance_Bas_EndPt = v; }
    float GetTakeUpValue_Haut_EndPt() const { return f_TakeUpValue_Haut_EndPt; }
    void SetTakeUpValue_Haut_EndPt(float v) { f_TakeUpValue_Haut_EndPt = v; }
    float GetTakeUpDistance_Haut_EndPt() const { return f_TakeUpDistance_Haut_EndPt; }
    void SetTakeUpDistance_Haut_EndPt(float v) { f_TakeUpDistance_Haut_EndPt = v; }
    float GetTakeUpRecouIni_Bas() const { return f_TakeUpRecouIni_Bas; }
    void SetTakeUpRecouIni_Bas(float v) { f_TakeUpRecouIni_Bas = v; }
    float GetTakeUpRecouIni_Haut() const { return f_TakeUpRecouIni_Haut; }
    void SetTakeUpRecouIni_Haut(float v) { f_TakeUpRecouIni_Haut = v; }
    const t_indice_points_coutures& Getpoints_coutures() const { return f_points_coutures; }
    void Setpoints_coutures(const t_indice_points_coutures& Value) { f_points_coutures = Value; }

protected:
    // The followed indices in one list: the selection, the six seam corners, IdDroitFil1 to 4,
    // the four marking indices, then the caller's list when given.
    t_liste_indice SauverIndicesASuivre(const t_liste_indice* p_suivi_indices) const;
    // Writes them back in the same order, the caller's list value by value.
    void RestaurerIndicesASuivre(const t_liste_indice& p_sauvegarde, t_liste_indice* p_suivi_indices);
    // Shifts the saved indices at or above p_indice by one, for a point inserted there.
    static void follow_insertion(t_liste_indice& p_sauvegarde, int32_t p_indice);
    // The two halves of LireLaizeFromStream, for blocks that hold this one: the block read into
    // a fresh shape (raising EReadError when it ends early), and its values taken from there.
    static void read_block_into(TStream& p_stream, const t_chaine8& p_version, t_ImageBase& p_fresh);
    void take_block_from(t_ImageBase& p_read);
    // Drops the cached area and developed length (their values stay until measured again).
    void invalider();
    // The point at the index, which must name one.
    t_pointQuorsel& point(int32_t p_indice);
    const t_pointQuorsel& point(int32_t p_indice) const;
    // Moves every point through the function and drops the caches.
    template <class F> void transform_points(F p_apply) {
        for (const std::unique_ptr<t_pointQuorsel>& p : f_items)
            p_apply(*p);
        invalider();
    }

    bool f_placee = false;
    int32_t f_nplacee = 0;
    int32_t f_nplaceeSym = 0;
    int32_t f_ftype = 5;
    t_editeur_2d* f_editeur = nullptr; // not owned
    bool f_aff_num = false;
    bool f_aff_pts = true;
    bool f_affLayersIDs = false;
    t_liste_indice f_ind_pt_select;
    mutable float f_Surface = 0.0f;
    mutable bool f_surface_ok = false;
    mutable float f_Ldev = 0.0f;
    mutable bool f_Ldev_ok = false;
    t_indice_points_coutures f_points_coutures;
    t_vect2 f_origine_RepVoile{0.0f, 0.0f};
    float f_angle_RepVoile = 0.0f;
    std::string f_identificateur;
    std::string f_alias;
    DxfLeftOut f_dxfLeftOut;
    DxfPanelLimits f_dxfLimits;
    int32_t f_numero = -1;
    int32_t f_idDroitFil1 = 0;
    int32_t f_idDroitFil2 = 1;
    int32_t f_idDroitFil3 = -1;
    int32_t f_idDroitFil4 = -1;
    float f_OffsetAngleDroitFil = 0.0f;
    std::string f_prefixe;
    std::string f_suffixe;
    std::string f_racine;
    int32_t f_quantiteAPlacer = 1;
    int32_t f_quantiteSymAPlacer = 0;
    std::string f_matiere;
    std::string f_LargeurTissu;
    std::string f_RefTissu;
    t_marquage f_marquage;
    int32_t f_indicePosMarquage = -1;
    int32_t f_indiceDirMarquage = -1;
    bool f_MarquageOk = true;
    int32_t f_indicePosMarquage2 = -1;
    int32_t f_indiceDirMarquage2 = -1;
    bool f_Marquage2Ok = true;
    bool f_IsPatch = false;
    bool f_PanneauZoneRefendue = false;
    void* f_RefZoneRefendue = nullptr; // not owned
    float f_DoubleRecouLongueur = -1.0f;
    float f_DoubleRecouLargeur = 0.0f;
    float f_DoubleRecou2Longueur = -1.0f;
    float f_DoubleRecou2Largeur = 0.0f;
    float f_TakeUpValue_Bas_StartPt = 0.0f;
    float f_TakeUpDistance_Bas_StartPt = 0.0f;
    float f_TakeUpValue_Haut_StartPt = 0.0f;
    float f_TakeUpDistance_Haut_StartPt = 0.0f;
    float f_TakeUpValue_Bas_EndPt = 0.0f;
    float f_TakeUpDistance_Bas_EndPt = 0.0f;
    float f_TakeUpValue_Haut_EndPt = 0.0f;
    float f_TakeUpDistance_Haut_EndPt = 0.0f;
    float f_TakeUpRecouIni_Bas = 0.0f;
    float f_TakeUpRecouIni_Haut = 0.0f;
    int32_t f_unite = 10;
    int32_t f_NpointsContour = 0;
    int32_t f_NpointsInterne = 0;
    t_liste_ecriture f_liste_ecriture;

private:
    // What copie and Transferer both take from the source: copies of its points and text marks,
    // unite, counts, placement, seam corners, names but racine, numero, quantities, material,
    // grain and marking indices; the caches become invalid.
    void take_shared_data(const t_ImageBase& p_source);
    // The rows of the stream block before the text marks.
    static const std::vector<StreamRow<t_ImageBase>>& block_rows();
};

// The three words of the Lectra name code of the first nine characters of a name: digits c - 18,
// other characters c mod 32 (0 above 26), three to a word (x 1600, x 40, +), 65536 off above
// 32767; past the end of the name code 0.
std::array<uint16_t, 3> LectraNameWords(const std::string& p_name);

// Panels owned by the list, in order.
class t_liste_ImageBase : private TOwnedList<t_ImageBase> {
public:
    t_liste_ImageBase() = default;
    // Frees the panels from the first to the last.
    ~t_liste_ImageBase() override;

    using TOwnedList<t_ImageBase>::GetCount;

    // The panel at the index, still owned by the list; nullptr outside the list.
    t_ImageBase* get_element(int32_t i) const;
    // Puts a copy of the shape (copie, without selection) at the index: replacing the panel there
    // when the index is inside the list, appended past it. The caller keeps its shape.
    void set_element(int32_t i, const t_ImageBase& p_shape);
    // Appends the shape itself; the list owns it from here on.
    void ajouter(std::unique_ptr<t_ImageBase> p_shape);
};

} // namespace tv
