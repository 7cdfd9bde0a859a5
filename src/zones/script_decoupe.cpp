/*
 * Holds the blocks that say how zones are cut into panels, and reads, writes and copies them. One
 * table of rows, block_rows, describes a block's stored record; loading, saving, copying and the
 * minimum record size all go through it. On loading, a block first takes its defaults, then the
 * rows that the file's version stamp covers replace them, so the stamp must be the one the record
 * was written with. A script is a count followed by its blocks, which it owns. The reference of a
 * cut, which owns two polygons, is copied here as well.
 */
#include "zones/script_decoupe.h"

#include "foundation/stream_rows.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/stream.h"

#include <optional>
#include <utility>
#include <vector>

namespace tv {

namespace {

using Bloc = T_BlocScriptDecoupe;

// A range test: it holds as long as the block patch types stay next to each other in the
// enumeration, from TD_PatchBlocBG to TD_PatchBlocHD. A type inserted between them would be taken
// for a block patch and get a constant panel width. The two tests below rest on the same rule.
bool is_block_patch(T_TypeDecoupe p_type) {
    return p_type >= T_TypeDecoupe::TD_PatchBlocBG && p_type <= T_TypeDecoupe::TD_PatchBlocHD;
}

bool is_cross_cut(T_TypeDecoupe p_type) {
    return p_type >= T_TypeDecoupe::TD_CrossCut && p_type <= T_TypeDecoupe::TD_QuarnellDkCrossCut;
}

// Decides two things: whether old centre offsets are dropped on reading, and whether
// GetLargeurEvolutivePanneau counts seams in pairs.
bool is_finger_patch(T_TypeDecoupe p_type) {
    return p_type >= T_TypeDecoupe::TD_PatchDoigtsBG && p_type <= T_TypeDecoupe::TD_PatchDoigtsHD;
}

// ---- the block record ------------------------------------------------------------------------
//
// Older writers wrote some rows whatever the stamp while their readers waited for a date; here
// both wait for it, which leaves every record written after the last such date unchanged.

using Row = StreamRow<Bloc>;

// Shortens the table below: the member pointer gives the field and its type, and the layout says
// how the value is stored. Fields without a named layout use PlainLayout.
template <auto M, class Layout = PlainLayout> StreamField<Bloc> field() {
    return stream_field<M, Layout>();
}

// The grain position as its stored code.
struct GrainCodeLayout {
    // Goes through position_droit_fil_from_code, so an unknown code in a file becomes PDF_DEBUT
    // and never an enumeration value that does not exist. Read, Write and Bytes must agree on four
    // bytes, because Bytes serves for the size of a record.
    static void Read(TStream& s, t_positionDroitFil& v) { v = position_droit_fil_from_code(s.ReadInt32()); }
    static void Write(TStream& s, t_positionDroitFil v) { s.WriteInt32(static_cast<uint8_t>(v)); }
    static int64_t Bytes(const t_positionDroitFil*) { return 4; }
};

constexpr VersionDate kFingerOffsetsDate("30052012");

// Finger patches of older files stored centre offsets that their layouts never used.
void drop_old_finger_offsets(Bloc& p_bloc, const VersionStamp& p_stamp) {
    // Relies on f_typeDecoupe having been read already, which its place as the first row of the
    // table ensures. A stamp equal to the date still counts as old; other types of cut keep their
    // offsets.
    if (is_finger_patch(p_bloc.f_typeDecoupe) && !p_stamp.IsAfter(kFingerOffsetsDate)) {
        p_bloc.f_CenterVerticalOffset = 0.0f;
        p_bloc.f_CenterHorizontalOffset = 0.0f;
    }
}

// The table is built at the first call and shared afterwards. The order of the rows is the order
// of the fields in the record, so moving a row makes existing files unreadable. A new stored field
// needs a row with a new date, and a default in ResetToDefaults for files that lack it.
const std::vector<Row>& block_rows() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> r;
        // Must remain first: drop_old_finger_offsets looks at the type when the offsets row has
        // been handled.
        r.push_back(row_always({field<&Bloc::f_typeDecoupe, Int32LowByte>()}));
        r.push_back(row_always({field<&Bloc::f_recouvrement>()}));
        // A row's date tells whether the row is present, not where it stands. The dates go back
        // and forth down the table, and sorting the rows by date would change the record.
        r.push_back(row_after("22092009", {field<&Bloc::f_VariableRecouvrement>()}));
        r.push_back(row_after("24012013", {field<&Bloc::f_recouADroite>()}));
        r.push_back(
            row_after("01102018", {field<&Bloc::f_recou2Cotes>(), field<&Bloc::f_VariablePosRecou>()}));
        r.push_back(row_after("23012024", {field<&Bloc::f_traceRecous>()}));
        r.push_back(row_always({field<&Bloc::f_typeSeparationZone>()}));
        r.push_back(row_always({field<&Bloc::f_largeurPanneau>()}));
        r.push_back(row_after("27072009", {field<&Bloc::f_panelWidthEvolution>()}));
        r.push_back(row_after("22092009", {field<&Bloc::f_VariableLargeurPanneau>()}));
        r.push_back(row_always({field<&Bloc::f_nombrePanneauDansZone>()}));
        r.push_back(row_after("22122010", {field<&Bloc::f_VariableNPanneau>()}));
        // Fields grouped in one row are present or absent together, which is why fields that came
        // at different dates have separate rows.
        r.push_back(row_after("23022009", {field<&Bloc::f_nombreDivisionEdge>(),
                                           field<&Bloc::f_AddCoutStart>(), field<&Bloc::f_AddCoutEnd>()}));
        r.push_back(row_after("01112011", {field<&Bloc::f_VariableDivisionEdge>()}));
        r.push_back(row_after("05022013", {field<&Bloc::f_distanceDivisionEdge>(),
                                           field<&Bloc::f_VariableDistanceDivisionEdge>()}));
        r.push_back(row_always({field<&Bloc::f_decallageScript>()}));
        r.push_back(row_after("29112011", {field<&Bloc::f_VariableDecallageScript>()}));
        Row offsets = row_after(
            "21112007", {field<&Bloc::f_CenterVerticalOffset>(), field<&Bloc::f_CenterHorizontalOffset>()});
        // Attached to this row because the two offsets must have been read before they can be
        // cleared.
        offsets.after_row = drop_old_finger_offsets;
        r.push_back(std::move(offsets));
        r.push_back(row_after("18032012", {field<&Bloc::f_VariableVerticalOffset>(),
                                           field<&Bloc::f_VariableHorizontalOffset>()}));
        r.push_back(
            row_always({field<&Bloc::f_DroitFilAvantCouture>(), field<&Bloc::f_DroitFilApresCouture>()}));
        // Stored as a code through GrainCodeLayout and not in the plain layout, so that values
        // read from a file are checked against the enumeration.
        r.push_back(row_after("09032003", {field<&Bloc::f_positionDroitFil, GrainCodeLayout>()}));
        // Present under every stamp, like the other row_always rows. Together these make up the
        // minimum block size that T_ScriptDecoupe::LoadFromStream uses, so giving one of them a
        // date would alter that minimum too.
        r.push_back(row_always({field<&Bloc::f_critereArretLargeurPanneauSuivantUtilise>(),
                                field<&Bloc::f_critereArretLargeurPanneauSuivant>(),
                                field<&Bloc::f_critereMaxNombrePanneauDansBlocUtilise>(),
                                field<&Bloc::f_critereMaxNombrePanneauDansBloc>()}));
        r.push_back(row_after("07072003", {field<&Bloc::f_criterePanelsNumberRatioUtilise>(),
                                           field<&Bloc::f_criterePanelsNumberRatio>()}));
        r.push_back(
            row_after("06042003", {field<&Bloc::f_indiceCoinDepart1>(), field<&Bloc::f_indiceCoinDepart2>(),
                                   field<&Bloc::f_indiceCoinFin1>(), field<&Bloc::f_indiceCoinFin2>(),
                                   field<&Bloc::f_decallageDepart1>(), field<&Bloc::f_decallageDepart2>(),
                                   field<&Bloc::f_decallageFin1>(), field<&Bloc::f_decallageFin2>(),
                                   field<&Bloc::f_indiceDirectionCrossCut>()}));
        r.push_back(row_after("12032003", {field<&Bloc::f_groupeTissuScript>()}));
        r.push_back(row_after("08062022", {field<&Bloc::f_groupeTissuScriptSecondaire>(),
                                           field<&Bloc::f_RecutParamsRecouvrement>(),
                                           field<&Bloc::f_RecutParamsLargeurPanneau>(),
                                           field<&Bloc::f_RecutParamsRef>()}));
        r.push_back(row_after("10042003", {field<&Bloc::f_decallageAngulaireEntreCoutures>()}));
        r.push_back(row_after("29112011", {field<&Bloc::f_VariableDecallageAngulaireEntreCoutures>()}));
        Row patchBloc = row_after(
            "15042003", {field<&Bloc::f_ModePatchBloc>(), field<&Bloc::f_CoeffProgressionPatchBloc>()});
        // A record without this row gets mode 0 and a progression of 0.5 from here, so older files
        // do not depend on what a new block holds.
        patchBloc.when_absent = [](Bloc& b) {
            b.f_ModePatchBloc = 0;
            b.f_CoeffProgressionPatchBloc = 0.5f;
        };
        r.push_back(std::move(patchBloc));
        Row repartition =
            row_after("19052003", {field<&Bloc::f_RepartitionLargeurActive>(),
                                   field<&Bloc::f_SeuilRepartition_PourcentageLargeurPanneau>()});
        // Older files knew a lower threshold than the one new blocks start with.
        repartition.when_absent = [](Bloc& b) {
            // Has to act after the constructor, which has already put 0.4 in the threshold: a
            // record without this row ends with 0.1, one with the row keeps the stored value.
            b.f_RepartitionLargeurActive = false;
            b.f_SeuilRepartition_PourcentageLargeurPanneau = 0.1f;
        };
        r.push_back(std::move(repartition));
        r.push_back(row_after("11072023", {field<&Bloc::f_SymmetricalPatch>()}));
        r.push_back(row_after("08042010", {field<&Bloc::f_QtyDecoupe>()}));
        r.push_back(row_after("18082010", {field<&Bloc::f_VariableQtyDecoupe>()}));
        r.push_back(row_after("06052013", {field<&Bloc::f_ThreadPatches>()}));
        r.push_back(row_after("11042012", {field<&Bloc::f_PatchDoigtsRatio>()}));
        r.push_back(row_after("15072013", {field<&Bloc::f_VariablePatchDoigtsRatio>()}));
        // The value and its variable on the next row have different dates. A stamp between the two
        // holds the offset alone, and the variable then stays empty as ResetToDefaults left it.
        r.push_back(row_after("17052020", {field<&Bloc::f_PatchDoigtsOuBlockThicknessOffset>()}));
        r.push_back(row_after("18052020", {field<&Bloc::f_VariablePatchDoigtsOuBlockThicknessOffset>()}));
        r.push_back(row_after("19012021", {field<&Bloc::f_PatchDoigtsOuBlockThicknessOffsetPanelCount>()}));
        r.push_back(
            row_after("24112021", {field<&Bloc::f_VariablePatchDoigtsOuBlockThicknessOffsetCount>()}));
        r.push_back(row_after("24052020", {field<&Bloc::f_PatchDoigtsOuBlockTracerLignesAlignement>()}));
        r.push_back(row_after("10042012", {field<&Bloc::f_CouleurMaillageCouture>()}));
        r.push_back(row_after("28042005", {field<&Bloc::f_CoeffLargeurAdvancedXcutScript>()}));
        r.push_back(row_after("09052016", {field<&Bloc::f_MethodeCalculAdvancedXcutScript>()}));
        r.push_back(row_after("11052017", {field<&Bloc::f_CoeffPosPremiereCoutureAdvancedXcutScript>()}));
        r.push_back(row_after("14052017", {field<&Bloc::f_VariableAdvancedXCutPosPremiereCouture>()}));
        r.push_back(row_after("11082005", {field<&Bloc::f_FilmWidth>(), field<&Bloc::f_FilmOverlapWidth>(),
                                           field<&Bloc::f_NumberOfFilmPanelsPerSection>(),
                                           field<&Bloc::f_SectionOutlineMargin>()}));
        r.push_back(row_after("29052008", {field<&Bloc::f_offsetAngleDroitFil>()}));
        r.push_back(row_after("06042009", {field<&Bloc::f_directionDroitFil>()}));
        r.push_back(row_after("09022014", {field<&Bloc::f_VariableTAOffset>()}));
        r.push_back(row_after("28032016", {field<&Bloc::f_switchDroitFil>()}));
        r.push_back(row_after("17042012", {field<&Bloc::f_flipPanels>()}));
        r.push_back(row_after("27012015", {field<&Bloc::f_VariableFlipPanels>()}));
        r.push_back(row_after("18062017", {field<&Bloc::f_RotatePanels>()}));
        r.push_back(row_after("23062022", {field<&Bloc::f_RotatePanelsAdjustement>()}));
        r.push_back(
            row_after("26082019", {field<&Bloc::f_PreNestingMinY>(), field<&Bloc::f_PreNestingMaxY>()}));
        r.push_back(row_after("13102019", {field<&Bloc::f_VariablePreNestingMinY>(),
                                           field<&Bloc::f_VariablePreNestingMaxY>()}));
        r.push_back(row_after(
            "04022020", {field<&Bloc::f_SeamsLinearMassKGpM>(), field<&Bloc::f_VariableSeamsLinearMass>()}));
        r.push_back(row_after("03092019", {field<&Bloc::f_AjustementAngleCouture>()}));
        r.push_back(row_after("07012013", {field<&Bloc::f_OneStraightEdge>()}));
        r.push_back(row_after("06082009", {field<&Bloc::f_listeScriptStringSailsUsed>()}));
        r.push_back(row_after(
            "28012014", {field<&Bloc::f_oldReferenceDirection>(), field<&Bloc::f_oldReferenceDefined>()}));
        return r;
    }();
    return rows;
}

} // namespace

// The integer is tested before the cast. Codes run from 0 to PDF_DEBUT_PUIS_FIN, which must
// therefore stay the last value of the enumeration; a value added after it would be read back as
// PDF_DEBUT. For example, -1 gives PDF_DEBUT.
t_positionDroitFil position_droit_fil_from_code(int32_t p_code) {
    if (p_code < 0 || p_code > static_cast<int32_t>(t_positionDroitFil::PDF_DEBUT_PUIS_FIN))
        return t_positionDroitFil::PDF_DEBUT;
    return static_cast<t_positionDroitFil>(p_code);
}

// ---- T_BlocScriptDecoupe ---------------------------------------------------------------------

T_BlocScriptDecoupe::T_BlocScriptDecoupe() {
    // LoadFromStream depends on this: fields whose rows are absent from an older file keep the
    // values set here.
    ResetToDefaults();
}

T_BlocScriptDecoupe::~T_BlocScriptDecoupe() = default;

// Puts the block back to the state of a new one, lists and variable names included. These values
// are also what older files get for rows they do not have, so changing a default can change how
// such files are read, unless the row sets its own value when absent.
void T_BlocScriptDecoupe::ResetToDefaults() {
    f_typeDecoupe = T_TypeDecoupe::TD_RadialBG;
    f_recouvrement = 0.03f;
    f_recouADroite = true;
    f_recou2Cotes = false;
    f_traceRecous = true;
    f_typeSeparationZone = 1;
    f_largeurPanneau = 1.37f;
    f_panelWidthEvolution = 1.0f;
    f_nombrePanneauDansZone = 2;
    f_nombreDivisionEdge = 1;
    f_AddCoutStart = false;
    f_AddCoutEnd = false;
    f_distanceDivisionEdge = 1.0f;
    f_DroitFilAvantCouture = true;
    f_DroitFilApresCouture = true;
    f_positionDroitFil = t_positionDroitFil::PDF_DEBUT;
    f_directionDroitFil = 0;
    f_offsetAngleDroitFil = 0.0f;
    f_switchDroitFil = 0.5f;
    f_flipPanels = false;
    f_RotatePanels = 0.0f;
    f_RotatePanelsAdjustement = 0.0f;
    f_PreNestingMinY = -1.0f;
    f_PreNestingMaxY = -1.0f;
    f_SeamsLinearMassKGpM = 0.0f;
    f_OneStraightEdge = 0;
    f_decallageScript = 0.0f;
    f_CenterVerticalOffset = 0.0f;
    f_CenterHorizontalOffset = 0.0f;
    f_critereArretLargeurPanneauSuivantUtilise = false;
    // Derived from the panel width and so placed after it: 2 * 1.37 = 2.74. It is computed once
    // here and does not follow a later change of f_largeurPanneau.
    f_critereArretLargeurPanneauSuivant = 2.0f * f_largeurPanneau;
    f_critereMaxNombrePanneauDansBlocUtilise = false;
    f_critereMaxNombrePanneauDansBloc = 2;
    f_criterePanelsNumberRatioUtilise = false;
    f_criterePanelsNumberRatio = 0.5f;
    f_indiceCoinDepart1 = 0;
    f_indiceCoinDepart2 = 0;
    f_indiceCoinFin1 = 0;
    f_indiceCoinFin2 = 0;
    f_decallageDepart1 = 0.0f;
    f_decallageDepart2 = 0.0f;
    f_decallageFin1 = 0.0f;
    f_decallageFin2 = 0.0f;
    f_indiceDirectionCrossCut = 0;
    f_groupeTissuScript.clear();
    f_groupeTissuScriptSecondaire.clear();
    f_RecutParamsRecouvrement = 0.0f;
    f_RecutParamsLargeurPanneau = 0.0f;
    f_RecutParamsRef = 0;
    f_decallageAngulaireEntreCoutures = 0.0f;
    f_CoeffLargeurAdvancedXcutScript = -1.0f;
    f_MethodeCalculAdvancedXcutScript = 0;
    f_CoeffPosPremiereCoutureAdvancedXcutScript = 0.5f;
    f_RepartitionLargeurActive = false;
    // Applies to new blocks only; for records without the threshold row, block_rows sets 0.1
    // instead.
    f_SeuilRepartition_PourcentageLargeurPanneau = 0.4f;
    f_SymmetricalPatch = false;
    f_QtyDecoupe = 1;
    f_ThreadPatches = false;
    f_PatchDoigtsRatio = 1.0f;
    f_PatchDoigtsOuBlockThicknessOffset = 0.0f;
    f_PatchDoigtsOuBlockThicknessOffsetPanelCount = -1;
    f_PatchDoigtsOuBlockTracerLignesAlignement = 0;
    f_CouleurMaillageCouture = t_coulRGB{100, 100, 100};
    f_CentreReference = {0.0f, 0.0f, 0.0f};
    f_FilmWidth = 1.37f;
    f_FilmOverlapWidth = 0.015f;
    f_NumberOfFilmPanelsPerSection = 3;
    f_SectionOutlineMargin = 0.05f;
    f_listeScriptStringSailsUsed.Clear();
    f_liste_Ext_Cout_radiales_div_edge1.vider();
    f_liste_Ext_Cout_radiales_div_edge2.vider();
    f_idLastShapeCurve = -1;
    f_oldReferenceDirection = {0.0f, 0.0f};
    f_oldReferenceDefined = false;
    f_PtConvergenceScript = {0.0f, 0.0f};
    f_PtConvergenceScript2 = {0.0f, 0.0f};
    f_listePtsExtremitesScriptDoigts.vider();
    f_AjustementAngleCouture = false;
    // Clears the variable names through pointers to the members. A new variable field has to be
    // added to this list, otherwise a reset block would keep the old name.
    for (std::string* variable : {&f_VariableRecouvrement,
                                  &f_VariableLargeurPanneau,
                                  &f_VariableNPanneau,
                                  &f_VariableDivisionEdge,
                                  &f_VariableDistanceDivisionEdge,
                                  &f_VariableDecallageScript,
                                  &f_VariableVerticalOffset,
                                  &f_VariableHorizontalOffset,
                                  &f_VariableDecallageAngulaireEntreCoutures,
                                  &f_VariableQtyDecoupe,
                                  &f_VariablePatchDoigtsRatio,
                                  &f_VariablePatchDoigtsOuBlockThicknessOffset,
                                  &f_VariablePatchDoigtsOuBlockThicknessOffsetCount,
                                  &f_VariableTAOffset,
                                  &f_VariableFlipPanels,
                                  &f_VariableAdvancedXCutPosPremiereCouture,
                                  &f_VariablePosRecou,
                                  &f_VariablePreNestingMinY,
                                  &f_VariablePreNestingMaxY,
                                  &f_VariableSeamsLinearMass})
        variable->clear();
}

// Makes an independent block owned by the caller. Its contents come from CopierValeurFrom, so a
// field named neither in the row table nor in that method does not reach the copy.
std::unique_ptr<T_BlocScriptDecoupe> T_BlocScriptDecoupe::copie(const T_BlocScriptDecoupe& p_source) {
    std::unique_ptr<T_BlocScriptDecoupe> bloc(new T_BlocScriptDecoupe(SansReset{}));
    bloc->CopierValeurFrom(p_source);
    return bloc;
}

// Copies in two parts, first the stored fields through the table, then the fields named one by
// one. No version stamp is involved, so the dates of the rows do not limit what is copied. A new
// field that is not stored must be added to the second part by hand.
void T_BlocScriptDecoupe::CopierValeurFrom(const T_BlocScriptDecoupe& p_source) {
    // Copying a block onto itself would fill its lists from themselves, so it stops here.
    if (&p_source == this)
        return;
    // Every stored field through the record's own table, so that no stored setting can be missed.
    copy_rows(*this, p_source, block_rows());
    // The fields the record does not store.
    f_CentreReference = p_source.f_CentreReference;
    f_liste_Ext_Cout_radiales_div_edge1.transfererFrom(p_source.f_liste_Ext_Cout_radiales_div_edge1);
    f_liste_Ext_Cout_radiales_div_edge2.transfererFrom(p_source.f_liste_Ext_Cout_radiales_div_edge2);
    f_PtConvergenceScript = p_source.f_PtConvergenceScript;
    f_PtConvergenceScript2 = p_source.f_PtConvergenceScript2;
    f_listePtsExtremitesScriptDoigts.transfererFrom(p_source.f_listePtsExtremitesScriptDoigts);
}

// p_version decides which rows are expected in the stream and must match the stamp used for
// writing. With another stamp the reader would look for rows that are not there or pass over some
// that are, and the following fields would be read from the wrong place.
std::unique_ptr<T_BlocScriptDecoupe> T_BlocScriptDecoupe::LoadFromStream(TStream& p_stream,
                                                                         const t_chaine8& p_version) {
    const VersionStamp stamp(p_version);
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    read_rows(p_stream, *bloc, block_rows(), stamp);
    return bloc;
}

// Writing with an older stamp leaves out the rows dated later. Their values are lost in that file
// and come back as defaults when it is read.
void T_BlocScriptDecoupe::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    write_rows(p_stream, *this, block_rows(), stamp);
}

// Gives the width of a panel after a number of seams by multiplying the base width by the
// evolution factor once per seam. With a width of 1.37, a factor of 0.9 and two seams, a radial
// cut gives 1.37 * 0.81, about 1.11. With zero or a negative count the loop does not run and the
// base width is returned.
float T_BlocScriptDecoupe::GetLargeurEvolutivePanneau(int32_t p_NbCouturesDansBloc) const {
    // Block patches and cross cuts ignore the evolution factor and keep one width throughout.
    if (is_block_patch(f_typeDecoupe) || is_cross_cut(f_typeDecoupe))
        return f_largeurPanneau;
    // For finger patches the count becomes a number of pairs: one seam gives Round(1.0) = 1, three
    // give Round(2.0) = 2, five give Round(3.0) = 3. An even count lands on a half, such as 2.5
    // for four seams, so its result depends on how Round treats halves.
    int64_t n = p_NbCouturesDansBloc;
    // Finger patches lay their seams in pairs, one on each side.
    if (is_finger_patch(f_typeDecoupe) && n > 0)
        n = Round(static_cast<double>(n) / 2.0 + 0.5);
    double w = f_largeurPanneau;
    for (int64_t i = 0; i < n; ++i)
        w *= f_panelWidthEvolution;
    // Keeps a shrinking width from going towards zero: the result is at least a tenth of the base
    // width. With 1.37, a factor of 0.5 and four seams, the product is about 0.086 and 0.137 is
    // returned.
    const double minimum = static_cast<double>(f_largeurPanneau) / 10.0;
    return static_cast<float>(w < minimum ? minimum : w);
}

// ---- T_ScriptDecoupe -------------------------------------------------------------------------

T_BlocScriptDecoupe* T_ScriptDecoupe::get_element(int32_t p_indice) const {
    // An index outside the script gives null, so callers must test the result. The block returned
    // still belongs to the script.
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_blocs.Items(p_indice);
}

// Takes over the block: the caller's pointer is empty afterwards, and the block is reached through
// the index or get_element.
int32_t T_ScriptDecoupe::Ajouter(std::unique_ptr<T_BlocScriptDecoupe> p_bloc) {
    return f_blocs.Add(std::move(p_bloc));
}

// An index outside the script is ignored without a message.
void T_ScriptDecoupe::Supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_blocs.Delete(p_indice);
}

// Reads the count and then that many blocks, in the order they were written, all under the same
// version. The script is returned only when each block has been read; an exception on the way
// destroys the partial script.
std::unique_ptr<T_ScriptDecoupe> T_ScriptDecoupe::LoadFromStream(TStream& p_stream,
                                                                 const t_chaine8& p_version) {
    auto script = std::make_unique<T_ScriptDecoupe>();
    // Each block takes at least the rows that every stamp holds.
    static const int64_t minBlockBytes = record_bytes(block_rows(), std::nullopt);
    // The count is read with the smallest size a block can have. That size is worked out once,
    // without a stamp, so it covers the rows present in every version and holds for old and new
    // files alike.
    const int32_t n = p_stream.ReadCount(minBlockBytes);
    for (int32_t i = 0; i < n; ++i)
        script->Ajouter(T_BlocScriptDecoupe::LoadFromStream(p_stream, p_version));
    return script;
}

void T_ScriptDecoupe::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                        bool p_allManual) const {
    // Writes a count of zero and no block, which reads back as an empty script. The blocks in
    // memory are not changed.
    if (p_allManual) {
        p_stream.WriteInt32(0);
        return;
    }
    // The count must come first, because LoadFromStream uses it to know how many blocks to read.
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i)
        f_blocs.Items(i)->ecrire_sur_stream(p_stream, p_version);
}

// ---- t_reference_decoupe ---------------------------------------------------------------------

t_reference_decoupe::t_reference_decoupe()
    : f_polygone(std::make_unique<t_polygone_2d>()), f_PolygoneFanProjete(std::make_unique<t_polygone_2d>()) {
}

// Each reference owns its two polygons, so they are duplicated and a change to one reference does
// not show in the other. Both pointers are followed without a test, which requires that they are
// never null; the default constructor creates both for this reason. The remaining members,
// f_blocScriptCorresp among them, are copied as they stand.
t_reference_decoupe::t_reference_decoupe(const t_reference_decoupe& p_source)
    : f_polygone(t_polygone_2d::copie(*p_source.f_polygone)), f_point(p_source.f_point),
      f_direction(p_source.f_direction), f_initialisee(p_source.f_initialisee),
      f_nouveauBloc(p_source.f_nouveauBloc),
      f_PolygoneFanProjete(t_polygone_2d::copie(*p_source.f_PolygoneFanProjete)),
      f_blocScriptCorresp(p_source.f_blocScriptCorresp) {}

t_reference_decoupe::~t_reference_decoupe() = default;

} // namespace tv
