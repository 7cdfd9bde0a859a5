#include "zones/script_decoupe.h"

#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/number_text.h"
#include "platform/stream.h"

#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tv {

namespace {

using Bloc = T_BlocScriptDecoupe;

bool is_block_patch(T_TypeDecoupe p_type) {
    return p_type >= T_TypeDecoupe::TD_PatchBlocBG && p_type <= T_TypeDecoupe::TD_PatchBlocHD;
}

bool is_cross_cut(T_TypeDecoupe p_type) {
    return p_type >= T_TypeDecoupe::TD_CrossCut && p_type <= T_TypeDecoupe::TD_QuarnellDkCrossCut;
}

bool is_finger_patch(T_TypeDecoupe p_type) {
    return p_type >= T_TypeDecoupe::TD_PatchDoigtsBG && p_type <= T_TypeDecoupe::TD_PatchDoigtsHD;
}

// ---- the block record ------------------------------------------------------------------------
//
// One table of rows drives both the reader and the writer, so a row is read exactly when it is
// written. Older writers wrote some rows whatever the stamp while their readers waited for a date;
// here both wait for it, which leaves every record written after the last such date unchanged.

// One stored field and how it is laid out: Int32, Single, one byte, a short string, three colour
// bytes, two Singles, the kind (Int32 kept as its low byte), the grain position (Int32 code) and
// the string list (Int32 count and that many short strings).
using Field =
    std::variant<int32_t Bloc::*, float Bloc::*, bool Bloc::*, std::string Bloc::*, t_coulRGB Bloc::*,
                 t_vect2 Bloc::*, T_TypeDecoupe Bloc::*, t_positionDroitFil Bloc::*, TStringList Bloc::*>;

struct Row {
    // Present when the stamp is strictly later than this date; always present without one.
    std::optional<VersionDate> gate;
    std::vector<Field> fields;
    // What an absent row leaves beyond the reset values of a new block.
    void (*when_absent)(Bloc&) = nullptr;
    // Runs after the row, present or not.
    void (*after_row)(Bloc&, const VersionStamp&) = nullptr;
};

Row always(std::vector<Field> p_fields) {
    return Row{std::nullopt, std::move(p_fields)};
}

Row after(VersionDate p_gate, std::vector<Field> p_fields) {
    return Row{p_gate, std::move(p_fields)};
}

constexpr VersionDate kFingerOffsetsDate("30052012");

// Finger patches of older files stored centre offsets that their layouts never used.
void drop_old_finger_offsets(Bloc& p_bloc, const VersionStamp& p_stamp) {
    if (is_finger_patch(p_bloc.f_typeDecoupe) && !p_stamp.IsAfter(kFingerOffsetsDate)) {
        p_bloc.f_CenterVerticalOffset = 0.0f;
        p_bloc.f_CenterHorizontalOffset = 0.0f;
    }
}

const std::vector<Row>& block_rows() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> r;
        r.push_back(always({&Bloc::f_typeDecoupe}));                                       // 1
        r.push_back(always({&Bloc::f_recouvrement}));                                      // 2
        r.push_back(after("22092009", {&Bloc::f_VariableRecouvrement}));                   // 3
        r.push_back(after("24012013", {&Bloc::f_recouADroite}));                           // 4
        r.push_back(after("01102018", {&Bloc::f_recou2Cotes, &Bloc::f_VariablePosRecou})); // 5
        r.push_back(after("23012024", {&Bloc::f_traceRecous}));                            // 6
        r.push_back(always({&Bloc::f_typeSeparationZone}));                                // 7
        r.push_back(always({&Bloc::f_largeurPanneau}));                                    // 8
        r.push_back(after("27072009", {&Bloc::f_panelWidthEvolution}));                    // 9
        r.push_back(after("22092009", {&Bloc::f_VariableLargeurPanneau}));                 // 10
        r.push_back(always({&Bloc::f_nombrePanneauDansZone}));                             // 11
        r.push_back(after("22122010", {&Bloc::f_VariableNPanneau}));                       // 12
        r.push_back(after("23022009",
                          {&Bloc::f_nombreDivisionEdge, &Bloc::f_AddCoutStart, &Bloc::f_AddCoutEnd})); // 13
        r.push_back(after("01112011", {&Bloc::f_VariableDivisionEdge}));                               // 14
        r.push_back(
            after("05022013", {&Bloc::f_distanceDivisionEdge, &Bloc::f_VariableDistanceDivisionEdge})); // 15
        r.push_back(always({&Bloc::f_decallageScript}));                                                // 16
        r.push_back(after("29112011", {&Bloc::f_VariableDecallageScript}));                             // 17
        Row offsets = after("21112007", {&Bloc::f_CenterVerticalOffset, &Bloc::f_CenterHorizontalOffset});
        offsets.after_row = drop_old_finger_offsets;
        r.push_back(std::move(offsets)); // 18
        r.push_back(
            after("18032012", {&Bloc::f_VariableVerticalOffset, &Bloc::f_VariableHorizontalOffset})); // 19
        r.push_back(always({&Bloc::f_DroitFilAvantCouture, &Bloc::f_DroitFilApresCouture}));          // 20
        r.push_back(after("09032003", {&Bloc::f_positionDroitFil}));                                  // 21
        r.push_back(always({&Bloc::f_critereArretLargeurPanneauSuivantUtilise,
                            &Bloc::f_critereArretLargeurPanneauSuivant,
                            &Bloc::f_critereMaxNombrePanneauDansBlocUtilise,
                            &Bloc::f_critereMaxNombrePanneauDansBloc})); // 22
        r.push_back(after(
            "07072003", {&Bloc::f_criterePanelsNumberRatioUtilise, &Bloc::f_criterePanelsNumberRatio})); // 23
        r.push_back(
            after("06042003",
                  {&Bloc::f_indiceCoinDepart1, &Bloc::f_indiceCoinDepart2, &Bloc::f_indiceCoinFin1,
                   &Bloc::f_indiceCoinFin2, &Bloc::f_decallageDepart1, &Bloc::f_decallageDepart2,
                   &Bloc::f_decallageFin1, &Bloc::f_decallageFin2, &Bloc::f_indiceDirectionCrossCut})); // 24
        r.push_back(after("12032003", {&Bloc::f_groupeTissuScript}));                                   // 25
        r.push_back(after("08062022", {&Bloc::f_groupeTissuScriptSecondaire, &Bloc::f_RecutParamsRecouvrement,
                                       &Bloc::f_RecutParamsLargeurPanneau, &Bloc::f_RecutParamsRef})); // 26
        r.push_back(after("10042003", {&Bloc::f_decallageAngulaireEntreCoutures}));                    // 27
        r.push_back(after("29112011", {&Bloc::f_VariableDecallageAngulaireEntreCoutures}));            // 28
        Row patchBloc = after("15042003", {&Bloc::f_ModePatchBloc, &Bloc::f_CoeffProgressionPatchBloc});
        patchBloc.when_absent = [](Bloc& b) {
            b.f_ModePatchBloc = 0;
            b.f_CoeffProgressionPatchBloc = 0.5f;
        };
        r.push_back(std::move(patchBloc)); // 29
        Row repartition = after("19052003", {&Bloc::f_RepartitionLargeurActive,
                                             &Bloc::f_SeuilRepartition_PourcentageLargeurPanneau});
        // Older files knew a lower threshold than the one new blocks start with.
        repartition.when_absent = [](Bloc& b) {
            b.f_RepartitionLargeurActive = false;
            b.f_SeuilRepartition_PourcentageLargeurPanneau = 0.1f;
        };
        r.push_back(std::move(repartition));                                                       // 30
        r.push_back(after("11072023", {&Bloc::f_SymmetricalPatch}));                               // 31
        r.push_back(after("08042010", {&Bloc::f_QtyDecoupe}));                                     // 32
        r.push_back(after("18082010", {&Bloc::f_VariableQtyDecoupe}));                             // 33
        r.push_back(after("06052013", {&Bloc::f_ThreadPatches}));                                  // 34
        r.push_back(after("11042012", {&Bloc::f_PatchDoigtsRatio}));                               // 35
        r.push_back(after("15072013", {&Bloc::f_VariablePatchDoigtsRatio}));                       // 36
        r.push_back(after("17052020", {&Bloc::f_PatchDoigtsOuBlockThicknessOffset}));              // 37
        r.push_back(after("18052020", {&Bloc::f_VariablePatchDoigtsOuBlockThicknessOffset}));      // 38
        r.push_back(after("19012021", {&Bloc::f_PatchDoigtsOuBlockThicknessOffsetPanelCount}));    // 39
        r.push_back(after("24112021", {&Bloc::f_VariablePatchDoigtsOuBlockThicknessOffsetCount})); // 40
        r.push_back(after("24052020", {&Bloc::f_PatchDoigtsOuBlockTracerLignesAlignement}));       // 41
        r.push_back(after("10042012", {&Bloc::f_CouleurMaillageCouture}));                         // 42
        r.push_back(after("28042005", {&Bloc::f_CoeffLargeurAdvancedXcutScript}));                 // 43
        r.push_back(after("09052016", {&Bloc::f_MethodeCalculAdvancedXcutScript}));                // 44
        r.push_back(after("11052017", {&Bloc::f_CoeffPosPremiereCoutureAdvancedXcutScript}));      // 45
        r.push_back(after("14052017", {&Bloc::f_VariableAdvancedXCutPosPremiereCouture}));         // 46
        r.push_back(
            after("11082005", {&Bloc::f_FilmWidth, &Bloc::f_FilmOverlapWidth,
                               &Bloc::f_NumberOfFilmPanelsPerSection, &Bloc::f_SectionOutlineMargin})); // 47
        r.push_back(after("29052008", {&Bloc::f_offsetAngleDroitFil}));                                 // 48
        r.push_back(after("06042009", {&Bloc::f_directionDroitFil}));                                   // 49
        r.push_back(after("09022014", {&Bloc::f_VariableTAOffset}));                                    // 50
        r.push_back(after("28032016", {&Bloc::f_switchDroitFil}));                                      // 51
        r.push_back(after("17042012", {&Bloc::f_flipPanels}));                                          // 52
        r.push_back(after("27012015", {&Bloc::f_VariableFlipPanels}));                                  // 53
        r.push_back(after("18062017", {&Bloc::f_RotatePanels}));                                        // 54
        r.push_back(after("23062022", {&Bloc::f_RotatePanelsAdjustement}));                             // 55
        r.push_back(after("26082019", {&Bloc::f_PreNestingMinY, &Bloc::f_PreNestingMaxY}));             // 56
        r.push_back(
            after("13102019", {&Bloc::f_VariablePreNestingMinY, &Bloc::f_VariablePreNestingMaxY})); // 57
        r.push_back(
            after("04022020", {&Bloc::f_SeamsLinearMassKGpM, &Bloc::f_VariableSeamsLinearMass}));       // 58
        r.push_back(after("03092019", {&Bloc::f_AjustementAngleCouture}));                              // 59
        r.push_back(after("07012013", {&Bloc::f_OneStraightEdge}));                                     // 60
        r.push_back(after("06082009", {&Bloc::f_listeScriptStringSailsUsed}));                          // 61
        r.push_back(after("28012014", {&Bloc::f_oldReferenceDirection, &Bloc::f_oldReferenceDefined})); // 62
        return r;
    }();
    return rows;
}

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

bool row_present(const Row& p_row, const VersionStamp& p_stamp) {
    return !p_row.gate || p_stamp.IsAfter(*p_row.gate);
}

void read_field(TStream& s, Bloc& b, const Field& p_field) {
    std::visit(Overloaded{
                   [&](int32_t Bloc::*m) { b.*m = s.ReadInt32(); },
                   [&](float Bloc::*m) { b.*m = s.ReadSingle(); },
                   [&](bool Bloc::*m) { b.*m = s.ReadBoolean(); },
                   [&](std::string Bloc::*m) { b.*m = read_short_string(s); },
                   [&](t_coulRGB Bloc::*m) {
                       t_coulRGB c;
                       c.R = s.ReadUInt8();
                       c.G = s.ReadUInt8();
                       c.B = s.ReadUInt8();
                       b.*m = c;
                   },
                   [&](t_vect2 Bloc::*m) {
                       t_vect2 v;
                       v[0] = s.ReadSingle();
                       v[1] = s.ReadSingle();
                       b.*m = v;
                   },
                   [&](T_TypeDecoupe Bloc::*m) {
                       b.*m = static_cast<T_TypeDecoupe>(static_cast<uint32_t>(s.ReadInt32()) & 0xFFu);
                   },
                   [&](t_positionDroitFil Bloc::*m) { b.*m = position_droit_fil_from_code(s.ReadInt32()); },
                   [&](TStringList Bloc::*m) {
                       const int32_t n = s.ReadCount(kShortStringBytes);
                       TStringList list;
                       for (int32_t i = 0; i < n; ++i)
                           list.Add(read_short_string(s));
                       b.*m = std::move(list);
                   },
               },
               p_field);
}

void write_field(TStream& s, const Bloc& b, const Field& p_field) {
    std::visit(Overloaded{
                   [&](int32_t Bloc::*m) { s.WriteInt32(b.*m); },
                   [&](float Bloc::*m) { s.WriteSingle(b.*m); },
                   [&](bool Bloc::*m) { s.WriteBoolean(b.*m); },
                   [&](std::string Bloc::*m) { write_short_string(s, b.*m); },
                   [&](t_coulRGB Bloc::*m) {
                       s.WriteUInt8((b.*m).R);
                       s.WriteUInt8((b.*m).G);
                       s.WriteUInt8((b.*m).B);
                   },
                   [&](t_vect2 Bloc::*m) {
                       s.WriteSingle((b.*m)[0]);
                       s.WriteSingle((b.*m)[1]);
                   },
                   [&](T_TypeDecoupe Bloc::*m) { s.WriteInt32(static_cast<uint8_t>(b.*m)); },
                   [&](t_positionDroitFil Bloc::*m) { s.WriteInt32(static_cast<uint8_t>(b.*m)); },
                   [&](TStringList Bloc::*m) {
                       const TStringList& list = b.*m;
                       s.WriteInt32(list.GetCount());
                       for (int i = 0; i < list.GetCount(); ++i)
                           write_short_string(s, list[i]);
                   },
               },
               p_field);
}

void copy_field(Bloc& p_target, const Bloc& p_source, const Field& p_field) {
    std::visit([&](auto m) { p_target.*m = p_source.*m; }, p_field);
}

int64_t field_bytes(const Field& p_field) {
    return std::visit(Overloaded{
                          [](std::string Bloc::*) { return kShortStringBytes; },
                          [](bool Bloc::*) { return int64_t{1}; },
                          [](t_coulRGB Bloc::*) { return int64_t{3}; },
                          [](t_vect2 Bloc::*) { return int64_t{8}; },
                          // A string list takes at least its count.
                          [](auto) { return int64_t{4}; },
                      },
                      p_field);
}

// The bytes of the rows every stamp holds: the least a block record takes.
int64_t min_block_bytes() {
    static const int64_t bytes = [] {
        int64_t total = 0;
        for (const Row& row : block_rows())
            if (!row.gate)
                for (const Field& f : row.fields)
                    total += field_bytes(f);
        return total;
    }();
    return bytes;
}

} // namespace

t_positionDroitFil position_droit_fil_from_code(int32_t p_code) {
    if (p_code < 0 || p_code > static_cast<int32_t>(t_positionDroitFil::PDF_DEBUT_PUIS_FIN))
        return t_positionDroitFil::PDF_DEBUT;
    return static_cast<t_positionDroitFil>(p_code);
}

// ---- T_BlocScriptDecoupe ---------------------------------------------------------------------

T_BlocScriptDecoupe::T_BlocScriptDecoupe() {
    ResetToDefaults();
}

T_BlocScriptDecoupe::~T_BlocScriptDecoupe() = default;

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

std::unique_ptr<T_BlocScriptDecoupe> T_BlocScriptDecoupe::copie(const T_BlocScriptDecoupe& p_source) {
    std::unique_ptr<T_BlocScriptDecoupe> bloc(new T_BlocScriptDecoupe(SansReset{}));
    bloc->CopierValeurFrom(p_source);
    return bloc;
}

void T_BlocScriptDecoupe::CopierValeurFrom(const T_BlocScriptDecoupe& p_source) {
    if (&p_source == this)
        return;
    // Every stored field through the record's own table, so that no stored setting can be missed.
    for (const Row& row : block_rows())
        for (const Field& f : row.fields)
            copy_field(*this, p_source, f);
    // The fields the record does not store.
    f_CentreReference = p_source.f_CentreReference;
    f_liste_Ext_Cout_radiales_div_edge1.transfererFrom(p_source.f_liste_Ext_Cout_radiales_div_edge1);
    f_liste_Ext_Cout_radiales_div_edge2.transfererFrom(p_source.f_liste_Ext_Cout_radiales_div_edge2);
    f_PtConvergenceScript = p_source.f_PtConvergenceScript;
    f_PtConvergenceScript2 = p_source.f_PtConvergenceScript2;
    f_listePtsExtremitesScriptDoigts.transfererFrom(p_source.f_listePtsExtremitesScriptDoigts);
}

std::unique_ptr<T_BlocScriptDecoupe> T_BlocScriptDecoupe::LoadFromStream(TStream& p_stream,
                                                                         const t_chaine8& p_version) {
    const VersionStamp stamp(p_version);
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    for (const Row& row : block_rows()) {
        if (row_present(row, stamp)) {
            for (const Field& f : row.fields)
                read_field(p_stream, *bloc, f);
        } else if (row.when_absent) {
            row.when_absent(*bloc);
        }
        if (row.after_row)
            row.after_row(*bloc, stamp);
    }
    return bloc;
}

void T_BlocScriptDecoupe::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    for (const Row& row : block_rows())
        if (row_present(row, stamp))
            for (const Field& f : row.fields)
                write_field(p_stream, *this, f);
}

float T_BlocScriptDecoupe::GetLargeurEvolutivePanneau(int32_t p_NbCouturesDansBloc) const {
    if (is_block_patch(f_typeDecoupe) || is_cross_cut(f_typeDecoupe))
        return f_largeurPanneau;
    int64_t n = p_NbCouturesDansBloc;
    // Finger patches lay their seams in pairs, one on each side.
    if (is_finger_patch(f_typeDecoupe) && n > 0)
        n = Round(static_cast<double>(n) / 2.0 + 0.5);
    double w = f_largeurPanneau;
    for (int64_t i = 0; i < n; ++i)
        w *= f_panelWidthEvolution;
    const double minimum = static_cast<double>(f_largeurPanneau) / 10.0;
    return static_cast<float>(w < minimum ? minimum : w);
}

// ---- T_ScriptDecoupe -------------------------------------------------------------------------

T_BlocScriptDecoupe* T_ScriptDecoupe::get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_blocs.Items(p_indice);
}

int32_t T_ScriptDecoupe::Ajouter(std::unique_ptr<T_BlocScriptDecoupe> p_bloc) {
    return f_blocs.Add(std::move(p_bloc));
}

void T_ScriptDecoupe::Supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_blocs.Delete(p_indice);
}

std::unique_ptr<T_ScriptDecoupe> T_ScriptDecoupe::LoadFromStream(TStream& p_stream,
                                                                 const t_chaine8& p_version) {
    auto script = std::make_unique<T_ScriptDecoupe>();
    const int32_t n = p_stream.ReadCount(min_block_bytes());
    for (int32_t i = 0; i < n; ++i)
        script->Ajouter(T_BlocScriptDecoupe::LoadFromStream(p_stream, p_version));
    return script;
}

void T_ScriptDecoupe::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                        bool p_allManual) const {
    if (p_allManual) {
        p_stream.WriteInt32(0);
        return;
    }
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i)
        f_blocs.Items(i)->ecrire_sur_stream(p_stream, p_version);
}

// ---- t_reference_decoupe ---------------------------------------------------------------------

t_reference_decoupe::t_reference_decoupe()
    : f_polygone(std::make_unique<t_polygone_2d>()), f_PolygoneFanProjete(std::make_unique<t_polygone_2d>()) {
}

t_reference_decoupe::t_reference_decoupe(const t_reference_decoupe& p_source)
    : f_polygone(t_polygone_2d::copie(*p_source.f_polygone)), f_point(p_source.f_point),
      f_direction(p_source.f_direction), f_initialisee(p_source.f_initialisee),
      f_nouveauBloc(p_source.f_nouveauBloc),
      f_PolygoneFanProjete(t_polygone_2d::copie(*p_source.f_PolygoneFanProjete)),
      f_blocScriptCorresp(p_source.f_blocScriptCorresp) {}

t_reference_decoupe::~t_reference_decoupe() = default;

} // namespace tv
