// The cutting script of a zone: an ordered list of blocks, each telling the layout engine how to
// lay one run of seams across the zone (radial, parallel strips, patches, cross-cuts, custom,
// shape-curve and webbing layouts) with its widths, overlaps, stop criteria, grain settings and
// production values. Also the two small records the engine passes around while it runs a script.
//
// The zone owns one script and reads and writes it inside its own record; the engine only reads
// the settings of the blocks and fills their working fields.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStream;

// The layout kind of a block. The letters give directions: B bottom, H top, G left, D right; two
// letters name a corner (BG bottom-left) or a direction of travel (GD left to right). Stored files
// may hold a kind outside this list; it is kept as read.
enum class T_TypeDecoupe : uint8_t {
    TD_RadialBG = 0,
    TD_RadialBD = 1,
    TD_RadialHG = 2,
    TD_RadialHD = 3,
    TD_VerticalGD = 4,
    TD_HorizontalHB = 5,
    TD_VerticalDG = 6,
    TD_HorizontalBH = 7,
    TD_PatchRadialBG = 8,
    TD_PatchRadialBD = 9,
    TD_PatchRadialHG = 10,
    TD_PatchRadialHD = 11,
    TD_PatchEtoileBG = 12,
    TD_PatchEtoileBD = 13,
    TD_PatchEtoileHG = 14,
    TD_PatchEtoileHD = 15,
    TD_PatchBlocBG = 16,
    TD_PatchBlocBD = 17,
    TD_PatchBlocHG = 18,
    TD_PatchBlocHD = 19,
    TD_RepartiB = 20,
    TD_RepartiH = 21,
    TD_RepartiG = 22,
    TD_RepartiD = 23,
    TD_PatchDoigtsBG = 24,
    TD_PatchDoigtsBD = 25,
    TD_PatchDoigtsHG = 26,
    TD_PatchDoigtsHD = 27,
    TD_Custom = 28,
    TD_CrossCut = 29,
    TD_AdvancedCrossCut = 30,
    TD_QuarnellDkCrossCut = 31,
    TD_PatchVerticalGD = 32,
    TD_PatchHorizontalHB = 33,
    TD_PatchVerticalDG = 34,
    TD_PatchHorizontalBH = 35,
    TD_PatchRepartiB = 36,
    TD_PatchRepartiH = 37,
    TD_PatchRepartiG = 38,
    TD_PatchRepartiD = 39,
    TD_ShapeCurveScript = 40,
    TD_SanglesBG = 41,
    TD_SanglesBD = 42,
    TD_SanglesHG = 43,
    TD_SanglesHD = 44,
};

// Where the grain of a panel lies. Stored as a 32-bit number 0..8.
enum class t_positionDroitFil : uint8_t {
    PDF_DEBUT = 0,
    PDF_MILIEU = 1,
    PDF_FIN = 2,
    PDF_DEBUT_OU_EXTREMITE = 3,
    PDF_FIN_OU_EXTREMITE = 4,
    PDF_DEBUT_OU_NOEXTREMITE = 5,
    PDF_FIN_OU_NOEXTREMITE = 6,
    PDF_DIRECTION = 7,
    PDF_DEBUT_PUIS_FIN = 8,
};

// The stored code of a grain position; any code outside 0..8 gives PDF_DEBUT.
t_positionDroitFil position_droit_fil_from_code(int32_t p_code);

// One block of a cutting script. The settings are plain fields that the layout engine reads;
// each text field named f_Variable... names the formula variable that drives the setting named
// after it (empty: none). The fields marked "working" are filled by the engine while it runs
// and are not stored.
class T_BlocScriptDecoupe {
public:
    // A block with every setting at its default.
    T_BlocScriptDecoupe();
    T_BlocScriptDecoupe(const T_BlocScriptDecoupe&) = delete;
    T_BlocScriptDecoupe& operator=(const T_BlocScriptDecoupe&) = delete;
    ~T_BlocScriptDecoupe();

    // A block with the source's values (CopierValeurFrom); f_idLastShapeCurve starts at 0, as the
    // copy is not reset first.
    static std::unique_ptr<T_BlocScriptDecoupe> copie(const T_BlocScriptDecoupe& p_source);
    // Copies every field from the source but f_idLastShapeCurve: the point lists by value, the
    // string list by assignment, the convergence points and the previous reference.
    void CopierValeurFrom(const T_BlocScriptDecoupe& p_source);

    // Reads one block record written with the stamp p_version. A damaged record raises
    // EReadError and builds nothing.
    static std::unique_ptr<T_BlocScriptDecoupe> LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    // The width of the next panel once p_NbCouturesDansBloc seams of the block are laid: the panel
    // width grown by the evolution ratio once per seam (finger patches count their seams in
    // pairs), never less than a tenth of the panel width. Block patches and cross-cuts keep the
    // panel width.
    float GetLargeurEvolutivePanneau(int32_t p_NbCouturesDansBloc) const;

    T_TypeDecoupe f_typeDecoupe = T_TypeDecoupe::TD_RadialBG;
    float f_recouvrement = 0.0f;
    bool f_recouADroite = false;
    bool f_recou2Cotes = false;
    bool f_traceRecous = false;
    int32_t f_typeSeparationZone = 0;
    float f_largeurPanneau = 0.0f;
    float f_panelWidthEvolution = 0.0f;
    int32_t f_nombrePanneauDansZone = 0;
    int32_t f_nombreDivisionEdge = 0;
    bool f_AddCoutStart = false;
    bool f_AddCoutEnd = false;
    float f_distanceDivisionEdge = 0.0f;
    bool f_DroitFilAvantCouture = false;
    bool f_DroitFilApresCouture = false;
    t_positionDroitFil f_positionDroitFil = t_positionDroitFil::PDF_DEBUT;
    int32_t f_directionDroitFil = 0;
    float f_offsetAngleDroitFil = 0.0f;
    float f_switchDroitFil = 0.0f;
    bool f_flipPanels = false;
    float f_RotatePanels = 0.0f;
    float f_RotatePanelsAdjustement = 0.0f;
    float f_PreNestingMinY = 0.0f;
    float f_PreNestingMaxY = 0.0f;
    float f_SeamsLinearMassKGpM = 0.0f;
    int32_t f_OneStraightEdge = 0;
    float f_decallageScript = 0.0f;
    float f_CenterVerticalOffset = 0.0f;
    float f_CenterHorizontalOffset = 0.0f;
    bool f_critereArretLargeurPanneauSuivantUtilise = false;
    float f_critereArretLargeurPanneauSuivant = 0.0f;
    bool f_critereMaxNombrePanneauDansBlocUtilise = false;
    int32_t f_critereMaxNombrePanneauDansBloc = 0;
    bool f_criterePanelsNumberRatioUtilise = false;
    float f_criterePanelsNumberRatio = 0.0f;
    int32_t f_indiceCoinDepart1 = 0;
    int32_t f_indiceCoinDepart2 = 0;
    int32_t f_indiceCoinFin1 = 0;
    int32_t f_indiceCoinFin2 = 0;
    float f_decallageDepart1 = 0.0f;
    float f_decallageDepart2 = 0.0f;
    float f_decallageFin1 = 0.0f;
    float f_decallageFin2 = 0.0f;
    int32_t f_indiceDirectionCrossCut = 0;
    std::string f_groupeTissuScript;
    std::string f_groupeTissuScriptSecondaire;
    float f_RecutParamsRecouvrement = 0.0f;
    float f_RecutParamsLargeurPanneau = 0.0f;
    int32_t f_RecutParamsRef = 0;
    float f_decallageAngulaireEntreCoutures = 0.0f;
    float f_CoeffLargeurAdvancedXcutScript = 0.0f;
    int32_t f_MethodeCalculAdvancedXcutScript = 0;
    float f_CoeffPosPremiereCoutureAdvancedXcutScript = 0.0f;
    // Left alone by the reset to defaults.
    int32_t f_ModePatchBloc = 0;
    float f_CoeffProgressionPatchBloc = 0.0f;
    bool f_RepartitionLargeurActive = false;
    float f_SeuilRepartition_PourcentageLargeurPanneau = 0.0f;
    bool f_SymmetricalPatch = false;
    int32_t f_QtyDecoupe = 0;
    bool f_ThreadPatches = false;
    float f_PatchDoigtsRatio = 0.0f;
    float f_PatchDoigtsOuBlockThicknessOffset = 0.0f;
    int32_t f_PatchDoigtsOuBlockThicknessOffsetPanelCount = 0;
    int32_t f_PatchDoigtsOuBlockTracerLignesAlignement = 0;
    t_coulRGB f_CouleurMaillageCouture;
    t_vect3 f_CentreReference{};
    float f_FilmWidth = 0.0f;
    float f_FilmOverlapWidth = 0.0f;
    int32_t f_NumberOfFilmPanelsPerSection = 0;
    float f_SectionOutlineMargin = 0.0f;
    TStringList f_listeScriptStringSailsUsed;
    // Working: the ends of the radial seams on the two divided edges.
    t_liste_vect2 f_liste_Ext_Cout_radiales_div_edge1;
    t_liste_vect2 f_liste_Ext_Cout_radiales_div_edge2;
    // Working: the last shape curve used.
    int32_t f_idLastShapeCurve = 0;
    t_vect2 f_oldReferenceDirection{};
    bool f_oldReferenceDefined = false;
    // Working: the convergence points.
    t_vect2 f_PtConvergenceScript{};
    t_vect2 f_PtConvergenceScript2{};
    // Working: the end points of the finger seams.
    t_liste_vect2 f_listePtsExtremitesScriptDoigts;
    bool f_AjustementAngleCouture = false;
    std::string f_VariableRecouvrement;
    std::string f_VariableLargeurPanneau;
    std::string f_VariableNPanneau;
    std::string f_VariableDivisionEdge;
    std::string f_VariableDistanceDivisionEdge;
    std::string f_VariableDecallageScript;
    std::string f_VariableVerticalOffset;
    std::string f_VariableHorizontalOffset;
    std::string f_VariableDecallageAngulaireEntreCoutures;
    std::string f_VariableQtyDecoupe;
    std::string f_VariablePatchDoigtsRatio;
    std::string f_VariablePatchDoigtsOuBlockThicknessOffset;
    std::string f_VariablePatchDoigtsOuBlockThicknessOffsetCount;
    std::string f_VariableTAOffset;
    std::string f_VariableFlipPanels;
    std::string f_VariableAdvancedXCutPosPremiereCouture;
    std::string f_VariablePosRecou;
    std::string f_VariablePreNestingMinY;
    std::string f_VariablePreNestingMaxY;
    std::string f_VariableSeamsLinearMass;

private:
    struct SansReset {};
    explicit T_BlocScriptDecoupe(SansReset) {}
    // Every setting and working field to its default, but f_ModePatchBloc and
    // f_CoeffProgressionPatchBloc.
    void ResetToDefaults();
};

// The cutting script of a zone: its blocks, owned, run in list order.
class T_ScriptDecoupe {
public:
    T_ScriptDecoupe() = default;
    T_ScriptDecoupe(const T_ScriptDecoupe&) = delete;
    T_ScriptDecoupe& operator=(const T_ScriptDecoupe&) = delete;
    ~T_ScriptDecoupe() { Vider(); }

    int32_t GetCount() const { return f_blocs.GetCount(); }
    // The block at the index, still owned by the script; nullptr outside 0..count-1.
    T_BlocScriptDecoupe* get_element(int32_t p_indice) const;
    // Appends the block itself and returns its index.
    int32_t Ajouter(std::unique_ptr<T_BlocScriptDecoupe> p_bloc);
    // Frees the block at the index; an index outside the list does nothing.
    void Supprimer(int32_t p_indice);
    // Frees the blocks from the last to the first.
    void Vider() { f_blocs.Clear(); }

    // Reads a 32-bit count and the blocks. A damaged script raises EReadError and builds nothing.
    static std::unique_ptr<T_ScriptDecoupe> LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    // Writes the count and the blocks; with p_allManual, the count 0 and no block whatever the
    // script holds.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, bool p_allManual) const;

private:
    TOwnedList<T_BlocScriptDecoupe> f_blocs;
};

// The reference from which the engine lays the seams of a block.
class t_reference_decoupe {
public:
    // Two empty polygons, point and direction at the origin, not initialised, a new block.
    t_reference_decoupe();
    // Deep copies of both polygons; the same corresponding block.
    t_reference_decoupe(const t_reference_decoupe& p_source);
    t_reference_decoupe& operator=(const t_reference_decoupe&) = delete;
    ~t_reference_decoupe();

    t_polygone_2d& GetPolygone() const { return *f_polygone; }
    t_vect2 GetPoint() const { return f_point; }
    void SetPoint(t_vect2 p_point) { f_point = p_point; }
    t_vect2 GetDirection() const { return f_direction; }
    void SetDirection(t_vect2 p_direction) { f_direction = p_direction; }
    bool GetInitialisee() const { return f_initialisee; }
    void SetInitialisee(bool p_initialisee) { f_initialisee = p_initialisee; }
    bool GetNouveauBloc() const { return f_nouveauBloc; }
    void SetNouveauBloc(bool p_nouveauBloc) { f_nouveauBloc = p_nouveauBloc; }
    t_polygone_2d& GetPolygoneFanProjete() const { return *f_PolygoneFanProjete; }
    // The block this reference was made for; not owned.
    T_BlocScriptDecoupe* GetBlocScriptCorresp() const { return f_blocScriptCorresp; }
    void SetBlocScriptCorresp(T_BlocScriptDecoupe* p_bloc) { f_blocScriptCorresp = p_bloc; }

private:
    std::unique_ptr<t_polygone_2d> f_polygone;
    t_vect2 f_point{};
    t_vect2 f_direction{};
    bool f_initialisee = false;
    bool f_nouveauBloc = true;
    std::unique_ptr<t_polygone_2d> f_PolygoneFanProjete;
    T_BlocScriptDecoupe* f_blocScriptCorresp = nullptr;
};

// The correction offset the engine applies to a panel.
class t_correction_decoupe {
public:
    t_correction_decoupe() = default;
    t_correction_decoupe(const t_correction_decoupe& p_source) = default;
    t_correction_decoupe& operator=(const t_correction_decoupe&) = delete;

    void TransfererFrom(const t_correction_decoupe& p_source) {
        f_decallageCorrection = p_source.f_decallageCorrection;
    }
    float GetDecallageCorrection() const { return f_decallageCorrection; }
    void SetDecallageCorrection(float p_decallage) { f_decallageCorrection = p_decallage; }

private:
    float f_decallageCorrection = 0.0f;
};

} // namespace tv
