/*
 * Checks the cutting script, its blocks and the reference used while cutting, mostly through their
 * stored form. Twin lays a record by hand and builds the matching block beside it, so the reader
 * and the writer are each held to known bytes and not merely to each other. Date stamps decide
 * which rows a record holds, and the tests pin lengths, substituted values and special rules on
 * either side of such dates. The rest covers evolving panel widths, what copying keeps, ownership
 * in the script's list, and the read errors raised by damaged streams.
 */
#include "zones/script_decoupe.h"

#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/byte_builder.h"
#include "support/stamps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ByteBuilder;
using test::stamp_of;
using Bloc = T_BlocScriptDecoupe;

std::vector<uint8_t> bytes_of(const Bloc& p_bloc, const char* p_stamp) {
    TMemoryStream s;
    p_bloc.ecrire_sur_stream(s, stamp_of(p_stamp));
    return s.Bytes();
}

// Every setting by name, so that a reader and writer that both swapped two fields are caught.
void expect_same_settings(const Bloc& a, const Bloc& b) {
// The macro prints the field's name on failure, as the comparisons are otherwise alike. Floats are
// compared exactly, because a stored value has to come back bit for bit. A setting added to the
// block needs a line here, or a reader that loses it would go unnoticed.
#define TV_SAME(f) EXPECT_EQ(a.f, b.f) << #f
    TV_SAME(f_typeDecoupe);
    TV_SAME(f_recouvrement);
    TV_SAME(f_recouADroite);
    TV_SAME(f_recou2Cotes);
    TV_SAME(f_traceRecous);
    TV_SAME(f_typeSeparationZone);
    TV_SAME(f_largeurPanneau);
    TV_SAME(f_panelWidthEvolution);
    TV_SAME(f_nombrePanneauDansZone);
    TV_SAME(f_nombreDivisionEdge);
    TV_SAME(f_AddCoutStart);
    TV_SAME(f_AddCoutEnd);
    TV_SAME(f_distanceDivisionEdge);
    TV_SAME(f_DroitFilAvantCouture);
    TV_SAME(f_DroitFilApresCouture);
    TV_SAME(f_positionDroitFil);
    TV_SAME(f_directionDroitFil);
    TV_SAME(f_offsetAngleDroitFil);
    TV_SAME(f_switchDroitFil);
    TV_SAME(f_flipPanels);
    TV_SAME(f_RotatePanels);
    TV_SAME(f_RotatePanelsAdjustement);
    TV_SAME(f_PreNestingMinY);
    TV_SAME(f_PreNestingMaxY);
    TV_SAME(f_SeamsLinearMassKGpM);
    TV_SAME(f_OneStraightEdge);
    TV_SAME(f_decallageScript);
    TV_SAME(f_CenterVerticalOffset);
    TV_SAME(f_CenterHorizontalOffset);
    TV_SAME(f_critereArretLargeurPanneauSuivantUtilise);
    TV_SAME(f_critereArretLargeurPanneauSuivant);
    TV_SAME(f_critereMaxNombrePanneauDansBlocUtilise);
    TV_SAME(f_critereMaxNombrePanneauDansBloc);
    TV_SAME(f_criterePanelsNumberRatioUtilise);
    TV_SAME(f_criterePanelsNumberRatio);
    TV_SAME(f_indiceCoinDepart1);
    TV_SAME(f_indiceCoinDepart2);
    TV_SAME(f_indiceCoinFin1);
    TV_SAME(f_indiceCoinFin2);
    TV_SAME(f_decallageDepart1);
    TV_SAME(f_decallageDepart2);
    TV_SAME(f_decallageFin1);
    TV_SAME(f_decallageFin2);
    TV_SAME(f_indiceDirectionCrossCut);
    TV_SAME(f_groupeTissuScript);
    TV_SAME(f_groupeTissuScriptSecondaire);
    TV_SAME(f_RecutParamsRecouvrement);
    TV_SAME(f_RecutParamsLargeurPanneau);
    TV_SAME(f_RecutParamsRef);
    TV_SAME(f_decallageAngulaireEntreCoutures);
    TV_SAME(f_CoeffLargeurAdvancedXcutScript);
    TV_SAME(f_MethodeCalculAdvancedXcutScript);
    TV_SAME(f_CoeffPosPremiereCoutureAdvancedXcutScript);
    TV_SAME(f_ModePatchBloc);
    TV_SAME(f_CoeffProgressionPatchBloc);
    TV_SAME(f_RepartitionLargeurActive);
    TV_SAME(f_SeuilRepartition_PourcentageLargeurPanneau);
    TV_SAME(f_SymmetricalPatch);
    TV_SAME(f_QtyDecoupe);
    TV_SAME(f_ThreadPatches);
    TV_SAME(f_PatchDoigtsRatio);
    TV_SAME(f_PatchDoigtsOuBlockThicknessOffset);
    TV_SAME(f_PatchDoigtsOuBlockThicknessOffsetPanelCount);
    TV_SAME(f_PatchDoigtsOuBlockTracerLignesAlignement);
    TV_SAME(f_CouleurMaillageCouture);
    TV_SAME(f_FilmWidth);
    TV_SAME(f_FilmOverlapWidth);
    TV_SAME(f_NumberOfFilmPanelsPerSection);
    TV_SAME(f_SectionOutlineMargin);
    // The list of strings is compared through its joined text, so the number and the order of the
    // strings count too.
    TV_SAME(f_listeScriptStringSailsUsed.GetText());
    TV_SAME(f_oldReferenceDirection);
    TV_SAME(f_oldReferenceDefined);
    TV_SAME(f_AjustementAngleCouture);
    TV_SAME(f_VariableRecouvrement);
    TV_SAME(f_VariableLargeurPanneau);
    TV_SAME(f_VariableNPanneau);
    TV_SAME(f_VariableDivisionEdge);
    TV_SAME(f_VariableDistanceDivisionEdge);
    TV_SAME(f_VariableDecallageScript);
    TV_SAME(f_VariableVerticalOffset);
    TV_SAME(f_VariableHorizontalOffset);
    TV_SAME(f_VariableDecallageAngulaireEntreCoutures);
    TV_SAME(f_VariableQtyDecoupe);
    TV_SAME(f_VariablePatchDoigtsRatio);
    TV_SAME(f_VariablePatchDoigtsOuBlockThicknessOffset);
    TV_SAME(f_VariablePatchDoigtsOuBlockThicknessOffsetCount);
    TV_SAME(f_VariableTAOffset);
    TV_SAME(f_VariableFlipPanels);
    TV_SAME(f_VariableAdvancedXCutPosPremiereCouture);
    TV_SAME(f_VariablePosRecou);
    TV_SAME(f_VariablePreNestingMinY);
    TV_SAME(f_VariablePreNestingMaxY);
    TV_SAME(f_VariableSeamsLinearMass);
#undef TV_SAME
}

// These fields are not part of the stored record. A block just built or just read must hold these
// starting values, whatever the written block held in them.
void expect_working_fields_reset(const Bloc& b) {
    EXPECT_EQ(b.f_liste_Ext_Cout_radiales_div_edge1.GetCount(), 0);
    EXPECT_EQ(b.f_liste_Ext_Cout_radiales_div_edge2.GetCount(), 0);
    EXPECT_EQ(b.f_listePtsExtremitesScriptDoigts.GetCount(), 0);
    EXPECT_EQ(b.f_idLastShapeCurve, -1);
    EXPECT_EQ(b.f_PtConvergenceScript, (t_vect2{0, 0}));
    EXPECT_EQ(b.f_PtConvergenceScript2, (t_vect2{0, 0}));
    EXPECT_EQ(b.f_CentreReference, (t_vect3{0, 0, 0}));
}

// A record laid out by hand, row by row in stream order, beside the block it must read as. Every
// value differs from every other and from its default.
class Twin {
public:
    // Each helper sets one field of the expected block through a member pointer and appends the
    // same value to the bytes. The order of the calls is therefore the order of the stream, and a
    // swapped pair of rows shows up as two wrong fields.
    void i32(int32_t Bloc::*m) {
        const int32_t v = 1000 + next();
        expected.*m = v;
        bytes.i32(v);
    }
    void f32(float Bloc::*m) {
        // A small whole number plus 0.25 is exact in single precision, so the value can be
        // compared with plain equality after the trip through the stream. The first one laid is
        // 1.25.
        const float v = 0.25f + static_cast<float>(next());
        expected.*m = v;
        bytes.single(v);
    }
    void flag(bool Bloc::*m) {
        // A flag has just two values, so it takes the opposite of the block's default: a reader
        // that leaves the field alone is caught. The counter does not move here.
        const bool v = !(expected.*m);
        expected.*m = v;
        bytes.boolean(v);
    }
    void text(std::string Bloc::*m) {
        const std::string v = "texte " + std::to_string(next());
        expected.*m = v;
        // A short string takes 256 bytes in the record whatever its length, as the length check
        // with three added texts shows.
        bytes.short_string(v);
    }

    // Starts with the defaults of a new block, which is what flag reads before turning a value
    // over. A field that no helper touches keeps its default and is expected to read as such.
    Bloc expected;
    ByteBuilder bytes;

private:
    // Incremented before use, so the first number is 1. The helpers for integers, floats and texts
    // share it, which keeps their numbers from repeating.
    int next() { return ++f_counter; }
    int f_counter = 0;
};

// The whole record at the newest stamp, with a cross-cut kind so that no rule changes a value.
void lay_full_record(Twin& t) {
    Bloc& e = t.expected;
    ByteBuilder& b = t.bytes;
    // The kind and the other values that are neither plain numbers, flags nor texts are set in the
    // expected block and laid in the bytes separately. The two have to be kept in step by hand.
    e.f_typeDecoupe = T_TypeDecoupe::TD_AdvancedCrossCut;
    // The kind comes first and takes four bytes, although the block keeps just its low byte on
    // reading.
    b.i32(30);                                                              // 1
    t.f32(&Bloc::f_recouvrement);                                           // 2
    t.text(&Bloc::f_VariableRecouvrement);                                  // 3
    t.flag(&Bloc::f_recouADroite);                                          // 4
    t.flag(&Bloc::f_recou2Cotes);                                           // 5
    t.text(&Bloc::f_VariablePosRecou);                                      //
    t.flag(&Bloc::f_traceRecous);                                           // 6
    t.i32(&Bloc::f_typeSeparationZone);                                     // 7
    t.f32(&Bloc::f_largeurPanneau);                                         // 8
    t.f32(&Bloc::f_panelWidthEvolution);                                    // 9
    t.text(&Bloc::f_VariableLargeurPanneau);                                // 10
    t.i32(&Bloc::f_nombrePanneauDansZone);                                  // 11
    t.text(&Bloc::f_VariableNPanneau);                                      // 12
    t.i32(&Bloc::f_nombreDivisionEdge);                                     // 13
    t.flag(&Bloc::f_AddCoutStart);                                          //
    t.flag(&Bloc::f_AddCoutEnd);                                            //
    t.text(&Bloc::f_VariableDivisionEdge);                                  // 14
    t.f32(&Bloc::f_distanceDivisionEdge);                                   // 15
    t.text(&Bloc::f_VariableDistanceDivisionEdge);                          //
    t.f32(&Bloc::f_decallageScript);                                        // 16
    t.text(&Bloc::f_VariableDecallageScript);                               // 17
    t.f32(&Bloc::f_CenterVerticalOffset);                                   // 18
    t.f32(&Bloc::f_CenterHorizontalOffset);                                 //
    t.text(&Bloc::f_VariableVerticalOffset);                                // 19
    t.text(&Bloc::f_VariableHorizontalOffset);                              //
    t.flag(&Bloc::f_DroitFilAvantCouture);                                  // 20
    t.flag(&Bloc::f_DroitFilApresCouture);                                  //
    // The grain position is an enumeration in the block and a 32-bit code in the stream;
    // PDF_DIRECTION is code 7.
    e.f_positionDroitFil = t_positionDroitFil::PDF_DIRECTION;               // 21
    b.i32(7);                                                               //
    t.flag(&Bloc::f_critereArretLargeurPanneauSuivantUtilise);              // 22
    t.f32(&Bloc::f_critereArretLargeurPanneauSuivant);                      //
    t.flag(&Bloc::f_critereMaxNombrePanneauDansBlocUtilise);                //
    t.i32(&Bloc::f_critereMaxNombrePanneauDansBloc);                        //
    t.flag(&Bloc::f_criterePanelsNumberRatioUtilise);                       // 23
    t.f32(&Bloc::f_criterePanelsNumberRatio);                               //
    t.i32(&Bloc::f_indiceCoinDepart1);                                      // 24
    t.i32(&Bloc::f_indiceCoinDepart2);                                      //
    t.i32(&Bloc::f_indiceCoinFin1);                                         //
    t.i32(&Bloc::f_indiceCoinFin2);                                         //
    t.f32(&Bloc::f_decallageDepart1);                                       //
    t.f32(&Bloc::f_decallageDepart2);                                       //
    t.f32(&Bloc::f_decallageFin1);                                          //
    t.f32(&Bloc::f_decallageFin2);                                          //
    t.i32(&Bloc::f_indiceDirectionCrossCut);                                //
    t.text(&Bloc::f_groupeTissuScript);                                     // 25
    t.text(&Bloc::f_groupeTissuScriptSecondaire);                           // 26
    t.f32(&Bloc::f_RecutParamsRecouvrement);                                //
    t.f32(&Bloc::f_RecutParamsLargeurPanneau);                              //
    t.i32(&Bloc::f_RecutParamsRef);                                         //
    t.f32(&Bloc::f_decallageAngulaireEntreCoutures);                        // 27
    t.text(&Bloc::f_VariableDecallageAngulaireEntreCoutures);               // 28
    t.i32(&Bloc::f_ModePatchBloc);                                          // 29
    t.f32(&Bloc::f_CoeffProgressionPatchBloc);                              //
    t.flag(&Bloc::f_RepartitionLargeurActive);                              // 30
    t.f32(&Bloc::f_SeuilRepartition_PourcentageLargeurPanneau);             //
    t.flag(&Bloc::f_SymmetricalPatch);                                      // 31
    t.i32(&Bloc::f_QtyDecoupe);                                             // 32
    t.text(&Bloc::f_VariableQtyDecoupe);                                    // 33
    t.flag(&Bloc::f_ThreadPatches);                                         // 34
    t.f32(&Bloc::f_PatchDoigtsRatio);                                       // 35
    t.text(&Bloc::f_VariablePatchDoigtsRatio);                              // 36
    t.f32(&Bloc::f_PatchDoigtsOuBlockThicknessOffset);                      // 37
    t.text(&Bloc::f_VariablePatchDoigtsOuBlockThicknessOffset);             // 38
    t.i32(&Bloc::f_PatchDoigtsOuBlockThicknessOffsetPanelCount);            // 39
    t.text(&Bloc::f_VariablePatchDoigtsOuBlockThicknessOffsetCount);        // 40
    t.i32(&Bloc::f_PatchDoigtsOuBlockTracerLignesAlignement);               // 41
    e.f_CouleurMaillageCouture = t_coulRGB{11, 22, 33};                     // 42
    // The colour takes three single bytes, with no padding before the next row.
    b.u8(11).u8(22).u8(33);                                                 //
    t.f32(&Bloc::f_CoeffLargeurAdvancedXcutScript);                         // 43
    t.i32(&Bloc::f_MethodeCalculAdvancedXcutScript);                        // 44
    t.f32(&Bloc::f_CoeffPosPremiereCoutureAdvancedXcutScript);              // 45
    t.text(&Bloc::f_VariableAdvancedXCutPosPremiereCouture);                // 46
    t.f32(&Bloc::f_FilmWidth);                                              // 47
    t.f32(&Bloc::f_FilmOverlapWidth);                                       //
    t.i32(&Bloc::f_NumberOfFilmPanelsPerSection);                           //
    t.f32(&Bloc::f_SectionOutlineMargin);                                   //
    t.f32(&Bloc::f_offsetAngleDroitFil);                                    // 48
    t.i32(&Bloc::f_directionDroitFil);                                      // 49
    t.text(&Bloc::f_VariableTAOffset);                                      // 50
    t.f32(&Bloc::f_switchDroitFil);                                         // 51
    t.flag(&Bloc::f_flipPanels);                                            // 52
    t.text(&Bloc::f_VariableFlipPanels);                                    // 53
    t.f32(&Bloc::f_RotatePanels);                                           // 54
    t.f32(&Bloc::f_RotatePanelsAdjustement);                                // 55
    t.f32(&Bloc::f_PreNestingMinY);                                         // 56
    t.f32(&Bloc::f_PreNestingMaxY);                                         //
    t.text(&Bloc::f_VariablePreNestingMinY);                                // 57
    t.text(&Bloc::f_VariablePreNestingMaxY);                                //
    t.f32(&Bloc::f_SeamsLinearMassKGpM);                                    // 58
    t.text(&Bloc::f_VariableSeamsLinearMass);                               //
    t.flag(&Bloc::f_AjustementAngleCouture);                                // 59
    t.i32(&Bloc::f_OneStraightEdge);                                        // 60
    // The list of strings is a 32-bit count followed by that many short strings, so this row alone
    // makes the record's length vary: 4 bytes when empty, 256 more for each text.
    b.i32(3).short_string("un").short_string("deux").short_string("trois"); // 61
    e.f_listeScriptStringSailsUsed.Add("un");
    e.f_listeScriptStringSailsUsed.Add("deux");
    e.f_listeScriptStringSailsUsed.Add("trois");
    e.f_oldReferenceDirection = {0.5f, -0.75f}; // 62
    e.f_oldReferenceDefined = true;
    // Two singles and a flag, nine bytes, end the record. The damaged-stream test counts back from
    // the end over these nine bytes to find the list's count.
    b.single(0.5f).single(-0.75f).boolean(true);
}

// A record of the oldest stamps: the rows every stamp holds, with the given kind, and the grain
// position code after the grain flags when the stamp holds it.
ByteBuilder oldest_record(int32_t p_kind, std::optional<int32_t> p_grainCode = std::nullopt) {
    // The rows add up to 36 bytes: 8 for kind and overlap, 16 for the four numbers after them, 2
    // for the grain flags and 10 for the stop criteria. The grain code brings it to 40.
    ByteBuilder b;
    b.i32(p_kind).single(0.04f);               // kind, overlap
    b.i32(2).single(1.2f).i32(5).single(0.1f); // separation, width, panel count, offset
    b.boolean(false).boolean(true);            // grain before and after the seam
    // The code sits in the middle of the record. A stamp that does not match its presence would
    // shift the stop criteria by four bytes.
    if (p_grainCode)
        b.i32(*p_grainCode);
    b.boolean(true).single(3.0f).boolean(false).i32(4); // stop criteria
    return b;
}

TEST(BlocScriptDecoupe, NewBlockHasTheDefaults) {
    const Bloc b;
    EXPECT_EQ(b.f_typeDecoupe, T_TypeDecoupe::TD_RadialBG);
    EXPECT_FLOAT_EQ(b.f_recouvrement, 0.03f);
    EXPECT_FLOAT_EQ(b.f_largeurPanneau, 1.37f);
    // Twice the default panel width of 1.37.
    EXPECT_FLOAT_EQ(b.f_critereArretLargeurPanneauSuivant, 2.74f);
    EXPECT_FLOAT_EQ(b.f_SeuilRepartition_PourcentageLargeurPanneau, 0.4f);
    EXPECT_EQ(b.f_CouleurMaillageCouture, (t_coulRGB{100, 100, 100}));
    EXPECT_FLOAT_EQ(b.f_PreNestingMinY, -1.0f);
    EXPECT_FLOAT_EQ(b.f_PreNestingMaxY, -1.0f);
    EXPECT_EQ(b.f_PatchDoigtsOuBlockThicknessOffsetPanelCount, -1);
    // The patch mode and its progression start at zero in a new block. A record too old to hold
    // the progression gives 0.5 instead, as the oldest-record test checks.
    EXPECT_EQ(b.f_ModePatchBloc, 0);
    EXPECT_EQ(b.f_CoeffProgressionPatchBloc, 0.0f);
    expect_working_fields_reset(b);
}

// Bytes of a default block with an empty string list, each read back consuming exactly them.
TEST(BlocScriptDecoupe, RecordLengthByStamp) {
    const struct {
        const char* stamp;
        // The lengths grow with the stamp because rows were added to the record over time. The
        // step from 36 to 40 is the 32-bit grain code, and the last step, 5870 to 5871, is a
        // single byte.
        size_t bytes;
    } cases[] = {{"01012003", 36},  {"10032003", 40},   {"01012004", 354},  {"01012006", 374},
                 {"01012010", 916}, {"01012014", 3242}, {"23012024", 5870}, {"03052024", 5871}};
    const Bloc def;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        const std::vector<uint8_t> bytes = bytes_of(def, c.stamp);
        EXPECT_EQ(bytes.size(), c.bytes);
        TMemoryStream s;
        s.WriteBytes(bytes);
        s.WriteInt32(0x7A7A7A7A); // what follows the record stays unread
        s.SetPosition(0);
        // The reader is given no length, so it must work out from the stamp alone where the record
        // ends. If it took one row too many it would eat into the marker and the position would be
        // off.
        const auto read = Bloc::LoadFromStream(s, stamp_of(c.stamp));
        EXPECT_EQ(s.GetPosition(), static_cast<int64_t>(c.bytes));
    }
}

TEST(BlocScriptDecoupe, HandLaidRecordReadsAndWritesBack) {
    Twin t;
    lay_full_record(t);
    // Fixes the length of the hand-laid bytes before reading: 5871 for a record with an empty list
    // and 768 for its three texts, 6639 in all. A row forgotten in the layout stops the test here.
    ASSERT_EQ(t.bytes.size(), 5871u + 3 * 256); // three texts in the list
    auto s = t.bytes.stream();
    const auto read = Bloc::LoadFromStream(*s, stamp_of("03052024"));
    EXPECT_EQ(s->GetPosition(), static_cast<int64_t>(t.bytes.size()));
    // The reader is checked against values laid by hand, the writer against the same bytes further
    // down. A plain round trip would still pass if both had the same two rows swapped.
    expect_same_settings(*read, t.expected);
    expect_working_fields_reset(*read);
    EXPECT_EQ(bytes_of(*read, "03052024"), t.bytes.data());
}

TEST(BlocScriptDecoupe, RoundTripKeepsSettingsAndCutsLongTexts) {
    Twin t;
    lay_full_record(t);
    Bloc& b = t.expected;
    // A short string keeps its length in one byte, so 255 characters is the most it can hold. This
    // text is stored without its last 45.
    b.f_listeScriptStringSailsUsed.Add(std::string(300, 'x'));
    // Gives the working fields values of their own, so that finding the starting values after the
    // read proves they were not stored.
    b.f_idLastShapeCurve = 7;
    b.f_PtConvergenceScript = {1, 2};
    b.f_CentreReference = {1, 2, 3};
    b.f_listePtsExtremitesScriptDoigts.Ajouter({4, 5});
    TMemoryStream s;
    b.ecrire_sur_stream(s, stamp_of("03052024"));
    s.SetPosition(0);
    const auto read = Bloc::LoadFromStream(s, stamp_of("03052024"));
    EXPECT_EQ(s.GetPosition(), s.GetSize());
    ASSERT_EQ(read->f_listeScriptStringSailsUsed.GetCount(), 4);
    EXPECT_EQ(read->f_listeScriptStringSailsUsed[3], std::string(255, 'x'));
    // The expected block is cut the same way before the comparison, as the source still holds 300
    // characters.
    b.f_listeScriptStringSailsUsed.SetStrings(3, std::string(255, 'x'));
    expect_same_settings(*read, b);
    expect_working_fields_reset(*read);
}

// A record of the oldest form takes the values older files stood for, some unlike a new block's.
TEST(BlocScriptDecoupe, OldestRecordGivesTheAbsentValues) {
    auto s = oldest_record(4).stream();
    // The day before the grain code enters the record, so the reader has to go straight from the
    // grain flags to the stop criteria.
    const auto b = Bloc::LoadFromStream(*s, stamp_of("09032003"));
    EXPECT_EQ(s->GetPosition(), 36);
    EXPECT_EQ(b->f_typeDecoupe, T_TypeDecoupe::TD_VerticalGD);
    EXPECT_FLOAT_EQ(b->f_recouvrement, 0.04f);
    EXPECT_EQ(b->f_typeSeparationZone, 2);
    EXPECT_FLOAT_EQ(b->f_largeurPanneau, 1.2f);
    EXPECT_EQ(b->f_nombrePanneauDansZone, 5);
    EXPECT_FLOAT_EQ(b->f_decallageScript, 0.1f);
    EXPECT_FALSE(b->f_DroitFilAvantCouture);
    EXPECT_TRUE(b->f_critereArretLargeurPanneauSuivantUtilise);
    EXPECT_FLOAT_EQ(b->f_critereArretLargeurPanneauSuivant, 3.0f);
    EXPECT_EQ(b->f_critereMaxNombrePanneauDansBloc, 4);

    // From here on the values are not in the stream: the reader supplies them. They are not simply
    // a new block's defaults, so a row added to the record needs its own value for older files.
    EXPECT_EQ(b->f_positionDroitFil, t_positionDroitFil::PDF_DEBUT);
    EXPECT_FLOAT_EQ(b->f_panelWidthEvolution, 1.0f);
    EXPECT_EQ(b->f_nombreDivisionEdge, 1);
    EXPECT_FLOAT_EQ(b->f_criterePanelsNumberRatio, 0.5f);
    // A new block has 0.4 here. An old file gets 0.1, and likewise a patch progression of 0.5 in
    // place of 0.
    EXPECT_FLOAT_EQ(b->f_SeuilRepartition_PourcentageLargeurPanneau, 0.1f);
    EXPECT_FLOAT_EQ(b->f_CoeffProgressionPatchBloc, 0.5f);
    EXPECT_TRUE(b->f_traceRecous);
    EXPECT_FLOAT_EQ(b->f_CoeffLargeurAdvancedXcutScript, -1.0f);
    // Stays at 1.37 although the record gives a panel width of 1.2, so the film width is not
    // derived from the width that was read.
    EXPECT_FLOAT_EQ(b->f_FilmWidth, 1.37f);
}

TEST(BlocScriptDecoupe, KindKeepsItsLowByteAndUnknownGrainCodesGiveStart) {
    // Kind 300 is 256 + 44 and reads as 44, the kind TD_SanglesHD. Kind 200 fits in a byte and is
    // kept although no name matches it. Code 8 is the highest grain code accepted here: 9 and -1
    // both fall back to PDF_DEBUT.
    const struct {
        int32_t kind;
        int32_t code;
        T_TypeDecoupe expectedKind;
        t_positionDroitFil expectedPosition;
    } cases[] = {
        {29, 8, T_TypeDecoupe::TD_CrossCut, t_positionDroitFil::PDF_DEBUT_PUIS_FIN},
        {2, 9, T_TypeDecoupe::TD_RadialHG, t_positionDroitFil::PDF_DEBUT},
        {2, -1, T_TypeDecoupe::TD_RadialHG, t_positionDroitFil::PDF_DEBUT},
        {300, 1, T_TypeDecoupe::TD_SanglesHD, t_positionDroitFil::PDF_MILIEU},
        {200, 1, static_cast<T_TypeDecoupe>(200), t_positionDroitFil::PDF_MILIEU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto s = oldest_record(c.kind, c.code).stream();
        // The first stamp whose record holds the grain code, hence 40 bytes instead of 36.
        const auto b = Bloc::LoadFromStream(*s, stamp_of("10032003"));
        EXPECT_EQ(s->GetPosition(), 40);
        EXPECT_EQ(b->f_typeDecoupe, c.expectedKind);
        EXPECT_EQ(b->f_positionDroitFil, c.expectedPosition);
    }
    // A kind outside the list writes back as it was read.
    Bloc odd;
    odd.f_typeDecoupe = static_cast<T_TypeDecoupe>(200);
    const std::vector<uint8_t> bytes = bytes_of(odd, "01012003");
    // The kind is written as a 32-bit number, low byte first, with the upper three bytes zero.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{200, 0, 0, 0}));
}

// Finger patches of files up to 30052012 lose their centre offsets; other kinds keep them from
// the stamp that stores them.
TEST(BlocScriptDecoupe, FingerPatchCentreOffsetsByStamp) {
    // Two dates matter. Before 21112008 neither kind gets its offsets back. From then to 30052012
    // a radial block keeps them while a finger patch has them set to zero, and from 31052012 both
    // keep them.
    const struct {
        T_TypeDecoupe kind;
        const char* stamp;
        bool kept;
    } cases[] = {
        {T_TypeDecoupe::TD_PatchDoigtsBG, "21112007", false}, {T_TypeDecoupe::TD_RadialBG, "21112007", false},
        {T_TypeDecoupe::TD_PatchDoigtsBG, "21112008", false}, {T_TypeDecoupe::TD_RadialBG, "21112008", true},
        {T_TypeDecoupe::TD_PatchDoigtsBG, "30052012", false}, {T_TypeDecoupe::TD_RadialBG, "30052012", true},
        {T_TypeDecoupe::TD_PatchDoigtsBG, "31052012", true},  {T_TypeDecoupe::TD_RadialBG, "31052012", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stamp) + " kind " + std::to_string(static_cast<int>(c.kind)));
        Bloc b;
        b.f_typeDecoupe = c.kind;
        b.f_CenterVerticalOffset = 1.5f;
        b.f_CenterHorizontalOffset = 2.5f;
        TMemoryStream s;
        b.ecrire_sur_stream(s, stamp_of(c.stamp));
        s.SetPosition(0);
        const auto read = Bloc::LoadFromStream(s, stamp_of(c.stamp));
        // Whether or not the offsets survive, reading must end exactly where the record does, or
        // the rows after them would be taken from the wrong place.
        EXPECT_EQ(s.GetPosition(), s.GetSize());
        // 1.5 and 2.5 are exact in single precision, so exact equality is right here, and the zero
        // is expected to be a true zero.
        EXPECT_EQ(read->f_CenterVerticalOffset, c.kept ? 1.5f : 0.0f);
        EXPECT_EQ(read->f_CenterHorizontalOffset, c.kept ? 2.5f : 0.0f);
    }
}

TEST(BlocScriptDecoupe, EvolvingPanelWidth) {
    const struct {
        T_TypeDecoupe kind;
        float width;
        float ratio;
        // In general the width is multiplied by the ratio n times: 1.1 three times gives 1.331.
        // Cross cuts and block patches keep their width whatever n is. For finger patches the rows
        // agree with an exponent of (n + 1) / 2 rounded to the nearest whole number, halves going
        // to the even one: n = 2 gives 1.5, so 2, and n = 6 gives 3.5, so 4, a width of 16.
        int32_t n;
        float expected;
    } cases[] = {
        {T_TypeDecoupe::TD_RadialBG, 1.0f, 0.5f, 5, 0.1f}, // 0.03125 is raised to a tenth of the width
        {T_TypeDecoupe::TD_RadialBG, 1.0f, 0.5f, 0, 1.0f},
        {T_TypeDecoupe::TD_VerticalGD, 1.0f, 1.1f, 3, 1.331f},
        {T_TypeDecoupe::TD_CrossCut, 1.2f, 0.5f, 5, 1.2f},
        {T_TypeDecoupe::TD_CrossCut, 1.2f, 2.0f, 40, 1.2f},
        {T_TypeDecoupe::TD_QuarnellDkCrossCut, 1.2f, 2.0f, 3, 1.2f},
        {T_TypeDecoupe::TD_PatchBlocHD, 1.2f, 2.0f, 3, 1.2f},
        {T_TypeDecoupe::TD_PatchDoigtsHD, 1.0f, 2.0f, 0, 1.0f},
        {T_TypeDecoupe::TD_PatchDoigtsBG, 1.0f, 2.0f, 1, 2.0f},
        {T_TypeDecoupe::TD_PatchDoigtsBG, 1.0f, 2.0f, 2, 4.0f},
        {T_TypeDecoupe::TD_PatchDoigtsBG, 1.0f, 2.0f, 3, 4.0f},
        {T_TypeDecoupe::TD_PatchDoigtsBG, 1.0f, 2.0f, 4, 4.0f}, // 2.5 goes to the even 2
        {T_TypeDecoupe::TD_PatchDoigtsBG, 1.0f, 2.0f, 6, 16.0f},
        {static_cast<T_TypeDecoupe>(200), 1.0f, 2.0f, 3, 8.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " n " + std::to_string(c.n));
        // The three inputs are set on a fresh block, so nothing carries over from one row to the
        // next. Kind 200 follows the general rule, 2 to the power 3.
        Bloc b;
        b.f_typeDecoupe = c.kind;
        b.f_largeurPanneau = c.width;
        b.f_panelWidthEvolution = c.ratio;
        EXPECT_FLOAT_EQ(b.GetLargeurEvolutivePanneau(c.n), c.expected);
    }
}

TEST(BlocScriptDecoupe, CopieCopiesAllButTheLastShapeCurve) {
    Twin t;
    lay_full_record(t);
    Bloc& source = t.expected;
    // The working fields are filled as well: unlike the stream, copie is expected to carry them
    // over, this one excepted.
    source.f_idLastShapeCurve = 9;
    source.f_liste_Ext_Cout_radiales_div_edge1.Ajouter({1, 2});
    source.f_liste_Ext_Cout_radiales_div_edge2.Ajouter({3, 4});
    source.f_listePtsExtremitesScriptDoigts.Ajouter({5, 6});
    source.f_PtConvergenceScript = {7, 8};
    source.f_PtConvergenceScript2 = {9, 10};
    source.f_CentreReference = {1, 2, 3};

    const auto copy = Bloc::copie(source);
    expect_same_settings(*copy, source);
    // Neither the source's 9 nor the -1 of a new block: a copy made by copie starts at 0.
    EXPECT_EQ(copy->f_idLastShapeCurve, 0);
    EXPECT_EQ(copy->f_liste_Ext_Cout_radiales_div_edge1.Elements(),
              source.f_liste_Ext_Cout_radiales_div_edge1.Elements());
    EXPECT_EQ(copy->f_liste_Ext_Cout_radiales_div_edge2.Elements(),
              source.f_liste_Ext_Cout_radiales_div_edge2.Elements());
    EXPECT_EQ(copy->f_listePtsExtremitesScriptDoigts.Elements(),
              source.f_listePtsExtremitesScriptDoigts.Elements());
    EXPECT_EQ(copy->f_PtConvergenceScript, source.f_PtConvergenceScript);
    EXPECT_EQ(copy->f_PtConvergenceScript2, source.f_PtConvergenceScript2);
    EXPECT_EQ(copy->f_CentreReference, source.f_CentreReference);

    Bloc target;
    target.f_idLastShapeCurve = 4;
    // Copies into a block that already exists. Its last shape curve is left alone, so the target
    // keeps the 4 it had, where copie would give 0.
    target.CopierValeurFrom(source);
    expect_same_settings(target, source);
    EXPECT_EQ(target.f_idLastShapeCurve, 4);
    EXPECT_EQ(Bloc().f_idLastShapeCurve, -1);
}

TEST(ScriptDecoupe, ListOwnsItsBlocksInOrder) {
    T_ScriptDecoupe script;
    for (T_TypeDecoupe k :
         {T_TypeDecoupe::TD_RadialBD, T_TypeDecoupe::TD_Custom, T_TypeDecoupe::TD_SanglesHG}) {
        auto b = std::make_unique<Bloc>();
        b->f_typeDecoupe = k;
        // The script takes ownership of the block; b is empty after the move and must not be used
        // again.
        script.Ajouter(std::move(b));
    }
    // An index outside the list gives null on either side, so callers can probe without checking
    // the count first.
    EXPECT_EQ(script.get_element(-1), nullptr);
    EXPECT_EQ(script.get_element(3), nullptr);
    // Removing at an index that does not exist does nothing. The count of three just below
    // confirms it.
    script.Supprimer(3);
    script.Supprimer(-1);
    ASSERT_EQ(script.GetCount(), 3);
    // The pointer is kept across the removal: the block that was at index 2 must be the same
    // object at index 1, moved down but neither copied nor made anew.
    Bloc* last = script.get_element(2);
    script.Supprimer(1);
    ASSERT_EQ(script.GetCount(), 2);
    EXPECT_EQ(script.get_element(0)->f_typeDecoupe, T_TypeDecoupe::TD_RadialBD);
    EXPECT_EQ(script.get_element(1), last);

    TMemoryStream s;
    // With false the blocks themselves are written after their count. With true nothing but a zero
    // count goes out, as the next test shows.
    script.ecrire_sur_stream(s, stamp_of("03052024"), false);
    s.SetPosition(0);
    const auto read = T_ScriptDecoupe::LoadFromStream(s, stamp_of("03052024"));
    EXPECT_EQ(s.GetPosition(), s.GetSize());
    ASSERT_EQ(read->GetCount(), 2);
    // The blocks come back in the order in which they were written, so the former third block is
    // now the second.
    EXPECT_EQ(read->get_element(1)->f_typeDecoupe, T_TypeDecoupe::TD_SanglesHG);

    script.Vider();
    EXPECT_EQ(script.GetCount(), 0);
}

TEST(ScriptDecoupe, AllManualAndEmptyScriptsAreTheCountZero) {
    // The whole stored form of a script without blocks is one 32-bit count.
    const std::vector<uint8_t> zero{0, 0, 0, 0};
    T_ScriptDecoupe script;
    script.Ajouter(std::make_unique<Bloc>());
    TMemoryStream manual;
    // The script holds a block, but with true it is not written. Reading this stream back would
    // give an empty script, so the flag loses the blocks in the stored form.
    script.ecrire_sur_stream(manual, stamp_of("03052024"), true);
    EXPECT_EQ(manual.Bytes(), zero);

    const T_ScriptDecoupe empty;
    TMemoryStream s;
    empty.ecrire_sur_stream(s, stamp_of("03052024"), false);
    EXPECT_EQ(s.Bytes(), zero);
    s.SetPosition(0);
    EXPECT_EQ(T_ScriptDecoupe::LoadFromStream(s, stamp_of("03052024"))->GetCount(), 0);
    // Just the count is consumed, so data stored after an empty script would still be read from
    // its proper place.
    EXPECT_EQ(s.GetPosition(), 4);
}

TEST(ScriptDecoupe, HostileStreamsRaiseReadErrors) {
    Twin t;
    lay_full_record(t);
    // A complete, valid block. The damaged streams below are cut or altered copies of it, so each
    // fails for the damage alone. In the list of cuts, 0 leaves nothing after the count, 3 splits
    // the kind, 4 ends just after it, and 36 and 300 fall inside texts.
    const std::vector<uint8_t> block = t.bytes.data();
    std::vector<ByteBuilder> hostile;
    // The largest 32-bit count with a hundred bytes behind it. The reader must end in a read error
    // and not in an attempt to hold that many blocks.
    hostile.push_back(ByteBuilder().i32(std::numeric_limits<int32_t>::max()).raw(std::string(100, '\0')));
    // A negative count must be refused as well, not taken for an empty script.
    hostile.push_back(ByteBuilder().i32(-1).raw(std::string(100, '\0')));
    // A second block announced but missing: the first, read whole, is freed.
    hostile.push_back(ByteBuilder().i32(2).raw(std::string(block.begin(), block.end())));
    // Truncated at row boundaries and inside rows.
    for (size_t cut :
         {size_t{0}, size_t{3}, size_t{4}, size_t{36}, size_t{300}, size_t{2000}, block.size() - 1})
        hostile.push_back(
            ByteBuilder().i32(1).raw(std::string(block.begin(), block.begin() + static_cast<long>(cut))));
    // A string-list count beyond the bytes that follow it.
    std::vector<uint8_t> big = block;
    // Counts back from the end of the block: nine bytes for the reference direction and its flag,
    // three texts of 256, and the four bytes of the count. That is 6639 - 9 - 768 - 4 = 5858, the
    // count's low byte.
    const size_t listCount = big.size() - 9 - 3 * 256 - 4;
    ASSERT_EQ(big[listCount], 3);
    // Announces a fourth text where nine bytes remain, far fewer than the 256 it needs.
    big[listCount] = 4;
    hostile.push_back(ByteBuilder().i32(1).raw(std::string(big.begin(), big.end())));
    // Sets the count's high byte as well, making it 0x7F000004, which would claim over two
    // thousand million texts.
    big[listCount + 3] = 0x7F;
    hostile.push_back(ByteBuilder().i32(1).raw(std::string(big.begin(), big.end())));

    for (size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(i);
        auto s = hostile[i].stream();
        // Each stream is read at the newest stamp, the one the block was laid for. Every kind of
        // damage has to surface as the same error type, since callers catch that one.
        EXPECT_THROW(T_ScriptDecoupe::LoadFromStream(*s, stamp_of("03052024")), EReadError);
    }
}

TEST(ReferenceDecoupe, CopyIsDeepButSharesTheBlock) {
    const t_reference_decoupe fresh;
    // A fresh reference has empty polygons, a zero point and direction, and no block. It is not
    // initialised, and it is already marked as being on a new block.
    EXPECT_EQ(fresh.GetPolygone().GetCount(), 0);
    EXPECT_EQ(fresh.GetPolygoneFanProjete().GetCount(), 0);
    EXPECT_EQ(fresh.GetPoint(), (t_vect2{0, 0}));
    EXPECT_EQ(fresh.GetDirection(), (t_vect2{0, 0}));
    EXPECT_FALSE(fresh.GetInitialisee());
    EXPECT_TRUE(fresh.GetNouveauBloc());
    EXPECT_EQ(fresh.GetBlocScriptCorresp(), nullptr);

    // The block is declared before the references that point to it, so it outlives them. Being a
    // local variable, it must not be deleted by either reference.
    Bloc bloc;
    t_reference_decoupe source;
    source.GetPolygone().Ajouter({1, 2});
    source.GetPolygoneFanProjete().Ajouter({3, 4});
    source.SetPoint({5, 6});
    source.SetInitialisee(true);
    source.SetBlocScriptCorresp(&bloc);
    // Copied before the source is changed below. One polygon is then extended and the other
    // emptied, and the copy must show neither change.
    const t_reference_decoupe copy(source);
    source.GetPolygone().Ajouter({7, 8});
    source.GetPolygoneFanProjete().vider();
    EXPECT_EQ(copy.GetPolygone().GetCount(), 1);
    EXPECT_EQ(copy.GetPolygoneFanProjete().get_element(0), (t_vect2{3, 4}));
    EXPECT_EQ(copy.GetPoint(), (t_vect2{5, 6}));
    EXPECT_TRUE(copy.GetInitialisee());
    // The block is held by address: the copy points to the same object, so a change made to the
    // block is seen through both references.
    EXPECT_EQ(copy.GetBlocScriptCorresp(), &bloc);
}

} // namespace
} // namespace tv
