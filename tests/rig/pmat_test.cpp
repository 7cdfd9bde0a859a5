/*
 * Reads and writes the mast's parameter block and compares whole blocks of lines, then the fields
 * behind them. One helper feeds lines to LireParamValueFromLigneFichierDES as the description
 * reader would, another returns what write_mat_block makes of the parameters. The same mast is
 * held twice, as given and as written back, since reading and writing change some texts. The rest
 * covers defaults, deep copies, the records kept per section, lines cut short and counts that do
 * not match their data.
 */
#include "rig/pmat.h"

#include "scene/des_vocabulary.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include <string>
#include <vector>

namespace tv {
namespace {

// One line of text written in pieces.
std::string join(std::initializer_list<const char*> p_pieces) {
    // The pieces become one entry of the vector. Left as separate entries, the second piece would
    // be handed to the reader as a line of its own.
    std::string line;
    for (const char* piece : p_pieces)
        line += piece;
    return line;
}

// Reads the parameter lines of a block as the description reader hands them over: a line after
// one that ended with '/' goes to the same keyword.
void read_lines(t_pMat& p, const std::vector<std::string>& p_lignes) {
    // The reader sets this flag when a line ends with a slash and gets it back with the next line,
    // so it has to live outside the loop, together with the keyword it refers to.
    bool suite = false;
    t_parametre param = t_parametre::pa_rien;
    for (const std::string& ligne : p_lignes) {
        // The frame lines hold no parameter and are not passed on.
        if (ligne == "[MAT" || ligne == "]")
            continue;
        // A continued line starts with values, not a keyword, so the keyword of the line before
        // must be kept.
        if (!suite)
            param = DesKeywordToParametre(ligne);
        // The reader gets a view of its own for each line, so the strings of the vector stay as
        // they are and can be compared afterwards.
        std::string_view copie = ligne;
        p.LireParamValueFromLigneFichierDES(param, copie, suite);
    }
}

std::vector<std::string> write(const t_pMat& p) {
    // The name and visibility lines are supplied here and do not come from p, so they appear in
    // the output even when the block read had none.
    TStringList liste;
    write_mat_block(p, {"nom=Mast A", "visible=1"}, liste);
    return test::lines_of(liste);
}

// Three sections, at heights 0, 6 and 12, with one group each in the section lines; (0) is a
// polygon without points. The internal polygons have one more group than there are sections: the
// leading (0) belongs to none of them, so the group (1,3,...) is section 0's.
const std::vector<std::string> kFullBlock = {
    "[MAT",
    "nom=Mast A",
    "visible=1",
    "couleur=(200,10,20,128)",
    "position=(1,2,0.5)",
    "angles=(0,0,0)",
    "code=Ecrire3DP",
    "cintre=(12.5,25)",
    "tailleancragesinduits=0.25",
    "sections=(0.125,0.0625,0,0,0)(0.125,0.0625,6,0.25,0)(0.0625,0.03125,12,0,-0.5)",
    join({"sectionscustom=(5,0.125,0,0,0.0625,-0.125,0,0,-0.0625,0.125,0)(0)(4,0.0625,0,0,0.03125,",
          "-0.0625,0,0.0625,0)"}),
    "propsectionscustom=(1,0,0)(0,0,0)(0,0,0)",
    "sectionsref=(P1)(P2)(P3)",
    "sectionscustominternalpoly=(0)(1,3,0.0625,0,0,0.03125,-0.0625,0)(0)(2,2,0,0,0.5,0.5,1,0.25,0.25)",
    "longueur=7",
    "ancragesinduits=(hounds,0,0,10)( Spreader 1 ,0.125,0,6,0,255,0,0,255)(x,0,0,1,1,9,9,9,9)",
    "dossier=(J1,OF2,C3,Client,2024-01-02,note)",
    join({"description=(1,0,0,0.5,1,0,0,11.5,2,1,3,0.75,hounds ,lowercon,deck,Base,1,3,0,250000,",
          "125000,62500,31250,15625,6,125000,62500,31250,15625,7812.5,12,62500,31250,15625,7812.5,",
          "3906.25,72,27,0.5,2800,2,7000000000,1000000,2000000,3000000,1.5,0.25,0.75,6000000000,",
          "1,2,3,1.25,0.5,0.5,5000000000,4,5,6,1,0.5,0.5,1,1,40,1,2500,3,0.125,0,10000000000,10000000000,",
          "-0.25,0.5,1.25,1,2.5,3,10,0.5,4,0.75,IqSys,Free,Pinned,7,1.75,0.5,2,0.25,-1,0.5,AL6061,",
          "Tube,69,26,0.25,2700,3,1,1,2,1,0.125)"}),
    "listepts=(0,0,0)(0.25,0,6)(0,0,12)",
    "]",
};

// The full block as our writer gives it back: names upper-cased, the profile name and the material
// texts with their separators replaced, the marker size under both keys, named points with a
// colour part only where the default colour is off (the last one takes the element colour).
const std::vector<std::string> kFullBlockWritten = {
    "[MAT",
    "nom=Mast A",
    "visible=1",
    "couleur=(200,10,20,128)",
    "position=(1,2,0.5)",
    "angles=(0,0,0)",
    "code=Ecrire3DP",
    "cintre=(12.5,25)",
    "tailleancragesinduits=0.25",
    "sections=(0.125,0.0625,0,0,0)(0.125,0.0625,6,0.25,0)(0.0625,0.03125,12,0,-0.5)",
    join({"sectionscustom=(5,0.125,0,0,0.0625,-0.125,0,0,-0.0625,0.125,0)(0)(4,0.0625,0,0,0.03125,",
          "-0.0625,0,0.0625,0)"}),
    "propsectionscustom=(1,0,0)(0,0,0)(0,0,0)",
    "sectionsref=(PROFILE_A__1)(P2)(P3)",
    "sectionscustominternalpoly=(0)(1,3,0.0625,0,0,0.03125,-0.0625,0)(0)(2,2,0,0,0.5,0.5,1,0.25,0.25)",
    "longueur=0.25",
    "ancragesinduits=(HOUNDS,0,0,10)(SPREADER 1,0.125,0,6,0,255,0,0,255)(X,0,0,1)(LOW,0,0,2,0,200,10,20,128)",
    "dossier=(J1,OF2,C3,Client,2024-01-02,note)",
    join({"description=(1,0,0,0.5,1,0,0,11.5,2,1,3,0.75,HOUNDS,LOWERCON,DECK,BASE,1,3,0,250000,",
          "125000,62500,31250,15625,6,125000,62500,31250,15625,7812.5,12,62500,31250,15625,7812.5,",
          "3906.25,72,27,0.5,2800,2,7000000000,1000000,2000000,3000000,1.5,0.25,0.75,6000000000,",
          "1,2,3,1.25,0.5,0.5,5000000000,4,5,6,1,0.5,0.5,1,1,40,1,2500,3,0.125,0,10000000000,10000000000,",
          "-0.25,0.5,1.25,1,2.5,3,10,0.5,4,0.75,IqSys,Free,Pinned,7,1.75,0.5,2,0.25,-1,0.5,AL_6061_T6,",
          "tube {drawn} {x},69,26,0.25,2700,3,1,1,2,1,0.125)"}),
    "listepts=(0,0,0)(0.25,0,6)(0,0,12)",
    "]",
};

t_pMat full_params() {
    t_pMat p;
    read_lines(p, kFullBlock);
    // What the text cannot carry as it stands.
    p.f_listeRefSections.SetStrings(0, "PROFILE(A),1");
    // Separators in this reference are written as underscores, giving AL_6061_T6, while the
    // description below keeps its shape with curly brackets: tube {drawn} {x}.
    p.f_Structure_MaterialRef = "AL=6061;T6";
    p.f_Structure_Material_Description = "tube (drawn) [x]";
    // Points, names and default flags are parallel lists and each gets a fourth entry. No colour
    // is added, so with the flag off the writer has to fall back on the element's 200,10,20,128.
    p.listePoints.ajouter({0, 0, 2});
    p.listeNoms.Add("LOW");
    p.listeCouleursDefault.ajouter(false);
    return p;
}

// A fresh object differs from one that has read a cut description line: the planar mesh definition
// is 2 here and 21 there, and Young's modulus is 70 here and 0 there.
TEST(MastParams, Defaults) {
    const t_pMat p;
    EXPECT_EQ(p.teinte, (t_coulRGB{50, 50, 50}));
    EXPECT_EQ(p.f_poCintre, 0.5f);
    EXPECT_EQ(p.diago, 0.01f);
    EXPECT_EQ(p.f_StructureTrackCustomGenID, -1);
    EXPECT_EQ(p.f_StructureYoungCoeff, 1.0f);
    EXPECT_EQ(p.f_StructureYoungModulusGPa, 70.0f);
    EXPECT_EQ(p.f_StructureShearModulusGPa, 25.5f);
    EXPECT_EQ(p.f_StructurePoissonRatio, 0.34f);
    EXPECT_EQ(p.f_StructureMassDensity, 2700.0f);
    EXPECT_EQ(p.f_StructureSubElemsNumber, 50);
    EXPECT_EQ(p.f_StructurePlanarMeshForAeroLoadHorizontalDefinition, 2);
    EXPECT_EQ(p.f_StructureNbPtsToDescribeHalfSection, 19);
    EXPECT_EQ(p.f_StructureEFBeamModel, -1);
    EXPECT_EQ(p.f_StructureAeroMode, -1);
    EXPECT_EQ(p.f_StructureFluidMeshWidthFactor, 1.0f);
    EXPECT_EQ(p.f_StructureFluidMeshYoungModulus, 2.0f);
    EXPECT_EQ(p.f_StructureCalculateDragNGauss, 5);
    EXPECT_EQ(p.f_StructureSailLinkMeshStretchCoef, 1.5f);
    EXPECT_EQ(p.f_StructureFluidMeshChordRatio, 1.0f);
    EXPECT_TRUE(p.f_ShowSkin);
    EXPECT_FALSE(p.GetExcludedFromTrimmingPreProcess());
    EXPECT_EQ(p.f_sectionsTube.GetCount(), 0);
}

// A kind whose exclusion comes from elsewhere than the field.
class AlwaysExcluded : public t_pMat {
public:
    // The field itself stays false in this class; only the virtual getter answers true.
    bool GetExcludedFromTrimmingPreProcess() const override { return true; }
};

TEST(MastParams, CopyIsDeep) {
    const t_pMat source = full_params();
    const std::unique_ptr<t_pElt> copy = source.get_copy();
    auto& c = dynamic_cast<t_pMat&>(*copy);
    EXPECT_EQ(write(c), write(source));

    // Each change goes through a different depth: a polygon in a list, a polygon in a list of
    // lists, a flat point list, a record reached by pointer and a name. A copy sharing one of
    // these with its source would alter the source's text checked below.
    c.f_listePolySections.get_element(0)->set_element(0, {9, 9});
    c.f_listePolySectionsInternes.get_element(2)->get_element(0)->set_element(0, {9, 9});
    c.f_polylineCintre3d.set_element(0, {9, 9, 9});
    c.f_sectionsProperties.Items(0)->Sec_Area = 9;
    c.listeNoms.SetStrings(0, "OTHER");
    EXPECT_EQ(write(source), kFullBlockWritten);

    AlwaysExcluded excluded;
    // Copying into a plain t_pMat loses the override, so the copy constructor must take the
    // getter's answer into the field for the exclusion to survive.
    EXPECT_TRUE(t_pMat(excluded).f_ExcludedFromTrimmingPreProcess);
}

TEST(MastParams, SectionPropertiesFollowTheSections) {
    t_pMat p;
    read_lines(p, {"sections=(0.1,0.1,0)(0.1,0.1,4)(0.1,0.1,9)"});
    t_sectionProperties given;
    // The height is wrong on purpose, to show that the section's height replaces it while the area
    // stays.
    given.Sec_Height = 123;
    given.Sec_Area = 5;
    p.f_sectionsProperties.ajouter(given);
    // One record faces three sections at heights 0, 4 and 9. The first takes height 0 and keeps
    // its area of 5; two more are added with their section's height and default values.
    p.SynchroniserSectionsProperties();
    ASSERT_EQ(p.f_sectionsProperties.GetCount(), 3);
    EXPECT_EQ(p.f_sectionsProperties.get_element(0).Sec_Height, 0.0f);
    EXPECT_EQ(p.f_sectionsProperties.get_element(0).Sec_Area, 5.0f);
    const t_sectionProperties added = p.f_sectionsProperties.get_element(2);
    EXPECT_EQ(added.Sec_Height, 9.0f);
    EXPECT_EQ(added.Sec_Area, 0.0f);
    EXPECT_EQ(added.Sec_kCisy, 0.5f);
    EXPECT_EQ(added.Sec_kCisz, 0.5f);
    EXPECT_EQ(added.Sec_BarySection, (t_vect2{1e10f, 1e10f}));
    EXPECT_EQ(added.Sec_Thickness, -1.0f);

    // Records beyond the sections stay.
    p.f_sectionsProperties.ajouter(given);
    p.SynchroniserSectionsProperties();
    ASSERT_EQ(p.f_sectionsProperties.GetCount(), 4);
    EXPECT_EQ(p.f_sectionsProperties.get_element(3).Sec_Height, 123.0f);
}

TEST(MastParams, SquareSections) {
    t_pMat p = full_params();
    // The full mast has internal polygons in sections 0 and 2 and the flag set for section 0, so
    // the checks on both show that the call clears them.
    p.setSquareSections();
    for (int32_t i = 0; i < 3; ++i) {
        const float a = p.f_sectionsTube.Items(i)[0];
        const float b = p.f_sectionsTube.Items(i)[1];
        // The outline is a closed rectangle with half sides a and b, seven points starting and
        // ending at (a,0). Section 0, with 0.125 and 0.0625, gets corners at plus or minus 0.125
        // and 0.0625.
        const std::vector<t_vect2> expected = {{a, 0}, {a, b}, {-a, b}, {-a, 0}, {-a, -b}, {a, -b}, {a, 0}};
        EXPECT_EQ(p.f_listePolySections.get_element(i)->Elements(), expected) << i;
        EXPECT_EQ(p.f_listePolySectionsInternes.get_element(i)->GetCount(), 0) << i;
        EXPECT_FALSE(p.f_listeRediscretiseSections.GET_valeur(i)) << i;
    }
}

TEST(MastBlock, MinimalTube) {
    t_pMat p;
    // With sections alone given, the remaining values written are defaults. A float such as 0.01
    // shows as 0.00999999977648258 because it is written with 15 significant digits, and the bend
    // position 0.5 is written as 50 percent.
    read_lines(p, {"[MAT", "sections=(0.125,0.0625,0,0,0)(0.0625,0.03125,12,0.5,0)", "]"});
    const std::vector<std::string> expected = {
        "[MAT",
        "nom=Mast A",
        "visible=1",
        "couleur=(50,50,50,255)",
        "position=(0,0,0)",
        "angles=(0,0,0)",
        "cintre=(0,50)",
        "tailleancragesinduits=0.00999999977648258",
        "sections=(0.125,0.0625,0,0,0)(0.0625,0.03125,12,0.5,0)",
        "sectionscustom=(0)(0)",
        "propsectionscustom=(1,0,0)(1,0,0)",
        "sectionsref=()()",
        "sectionscustominternalpoly=(0)(0)(0)",
        "longueur=0.00999999977648258",
        "dossier=(,,,,,)",
        join({"description=(0,0,0,0,0,0,0,0,0,0,0,1,,,,,0,0,70,25.5,0.340000003576279,2700,0,0,0,50,",
              "0,0,-1,1,0,2,2,19,0,0,1,,,,-1,1.5,0,0,,,0,0,0,0,5,0,0,-1,0,0)"}),
        "listepts=",
        "]",
    };
    EXPECT_EQ(write(p), expected);
    t_pMat again;
    // Reads the writer's own output. Empty texts and polygons without points must survive this as
    // well, or the second writing would differ.
    read_lines(again, write(p));
    EXPECT_EQ(write(again), expected);
    // Without sections the five section lines are left out.
    const std::vector<std::string> empty = write(t_pMat());
    EXPECT_EQ(std::count_if(empty.begin(), empty.end(),
                            [](const std::string& l) { return l.find("section") == 0; }),
              0);
}

TEST(MastBlock, FullBlockWritesAndReadsBack) {
    const t_pMat p = full_params();
    EXPECT_EQ(write(p), kFullBlockWritten);
    t_pMat again;
    // The first reading may change texts, such as capitals, but from then on the block must stay
    // the same however often it is read and written.
    read_lines(again, write(p));
    EXPECT_EQ(write(again), kFullBlockWritten);

    // What the reader made of it.
    EXPECT_EQ(again.f_vaCintre, 0.125f);
    EXPECT_EQ(again.f_listePolySections.get_element(0)->GetCount(), 5);
    EXPECT_EQ(again.f_listePolySections.get_element(1)->GetCount(), 0);
    // The group (2,2,0,0,0.5,0.5,1,0.25,0.25) holds two polygons, the first with two points and
    // the second with one, (0.25,0.25). It is the fourth group but belongs to section 2, because
    // of the leading (0).
    EXPECT_EQ(again.f_listePolySectionsInternes.get_element(2)->get_element(1)->Elements(),
              (std::vector<t_vect2>{{0.25f, 0.25f}}));
    EXPECT_EQ(again.f_OffsetSectionsTube.Items(2), (t_vect2{0, -0.5f}));
    EXPECT_EQ(again.f_listeRefSections[0], "PROFILE_A__1");
    // Given as " Spreader 1 ", the name is trimmed and put in capitals.
    EXPECT_EQ(again.listeNoms[1], "SPREADER 1");
    EXPECT_EQ(again.listeCouleurs.get_element(1), (t_coul4Byte{255, 0, 0, 255}));
    // The fifth value of a named point is the default colour flag. It is 0 here, so 255,0,0,255
    // counts; for the point X it is 1, and its four 9s are not written back.
    EXPECT_FALSE(again.listeCouleursDefault.GET_valeur(1));
    EXPECT_TRUE(again.listeCouleursDefault.GET_valeur(2));
    EXPECT_EQ(again.f_SpecificLowerConnectionRef, "HOUNDS");
    EXPECT_EQ(again.f_RefInternePt1, "BASE");
    EXPECT_TRUE(again.GetExcludedFromTrimmingPreProcess());
    EXPECT_EQ(again.f_IQ_BeamReleaseStart, "Free");
    ASSERT_EQ(again.f_sectionsProperties.GetCount(), 3);
    // Record 1 is gathered from two places in the line. Its first group, 6,125000,..., gives the
    // height and the area, 125000 divided by 1e6 = 0.125; the second of the later groups,
    // 6000000000,1,2,3,..., gives the stiffness values.
    const t_sectionProperties r1 = again.f_sectionsProperties.get_element(1);
    EXPECT_EQ(r1.Sec_Height, 6.0f);
    EXPECT_FLOAT_EQ(r1.Sec_Area, 0.125f);
    EXPECT_EQ(r1.Sec_ES, 6e9);
    EXPECT_EQ(r1.Sec_kCisy, 0.5f);
    EXPECT_EQ(r1.Sec_BarySection, (t_vect2{1e10f, 1e10f}));
    EXPECT_EQ(r1.Sec_Thickness, -1.0f);
    EXPECT_EQ(again.f_Structure_Material_Description, "tube {drawn} {x}");
    EXPECT_EQ(again.f_polylineCintre3d.GetCount(), 3);
}

TEST(MastBlock, FreeTextsWithListSeparatorsComeBack) {
    t_pMat p = full_params();
    // The six texts cover a semicolon, both brackets, a comma, a tab, a leading blank and a line
    // break. The line break matters most, since a block is stored line by line.
    p.infos_dossier = {"J;1", "OF(2", "C3)", "Smith, Jones\tand Co", " lead", "two\r\nlines (urgent)"};
    p.f_IQ_System = "Sys, A)";
    p.f_IQ_BeamReleaseEnd = "x;2Cy";
    p.f_SpecificLowerConnectionRef = "HOUNDS,1";
    p.f_RefPt1 = "DECK)";
    p.listeNoms.SetStrings(0, "SPREADER;1");
    p.listeNoms.SetStrings(1, "#TIP\t(2");
    p.f_listeRefSections.SetStrings(0, "[P0");
    p.f_listeRefSections.SetStrings(1, "P;2\t");
    const std::vector<std::string> written = write(p);
    t_pMat again;
    read_lines(again, written);
    // Equal text alone could hide a loss made in the first writing, so the fields are compared
    // with the source too.
    EXPECT_EQ(write(again), written);
    EXPECT_EQ(again.infos_dossier, p.infos_dossier);
    EXPECT_EQ(again.f_IQ_System, p.f_IQ_System);
    EXPECT_EQ(again.f_IQ_BeamReleaseEnd, p.f_IQ_BeamReleaseEnd);
    EXPECT_EQ(again.f_SpecificLowerConnectionRef, p.f_SpecificLowerConnectionRef);
    EXPECT_EQ(again.f_RefPt1, p.f_RefPt1);
    EXPECT_EQ(again.listeNoms[0], "SPREADER;1");
    EXPECT_EQ(again.listeNoms[1], "#TIP\t(2");
    // Profile names are treated in two ways: the round brackets and the comma of PROFILE(A),1
    // became underscores in the full block, but a square bracket, a semicolon or a tab comes back
    // as it was.
    EXPECT_EQ(again.f_listeRefSections[0], "[P0");
    EXPECT_EQ(again.listeNoms[2], "X");
    EXPECT_EQ(again.f_listeRefSections[1], "P;2\t");
    // The values after the texts are still in their places.
    EXPECT_EQ(again.f_StructureTrackCustomGenID, p.f_StructureTrackCustomGenID);
    // The material reference does not come back as it was: its equals sign and semicolon stay
    // underscores.
    EXPECT_EQ(again.f_Structure_MaterialRef, "AL_6061_T6");
    EXPECT_EQ(again.listePoints.Items(1), p.listePoints.Items(1));
}

TEST(MastBlock, ShortDescriptionTakesTheListDefaults) {
    struct Case {
        const char* ligne;
        int32_t records;
    };
    // Cut after the exclusion flag, and inside the first group of records.
    for (const Case& c :
         {Case{"description=(1,0,0,0,0,0,0,0,2,0,0,1.5,,,,,0", 0},
          Case{"description=(0,0,0,0,0,0,0,0,0,0,0,1, ref ,, , , 0, 2, 0,1,2,3,4,5, 6,1", 2}}) {
        t_pMat p;
        // The record and the modulus below are set beforehand to show that reading replaces them:
        // the old record is gone, and the missing modulus becomes 0 instead of keeping 3 or the
        // constructor's 70.
        p.f_sectionsProperties.ajouter({});
        p.f_StructureYoungModulusGPa = 3;
        std::string_view ligne = c.ligne;
        bool suite = false;
        ASSERT_TRUE(p.LireParamValueFromLigneFichierDES(t_parametre::pa_description, ligne, suite));
        EXPECT_EQ(p.f_StructurePlanarMeshForAeroLoadHorizontalDefinition, 21) << c.ligne;
        EXPECT_EQ(p.f_StructureYoungModulusGPa, 0.0f);
        EXPECT_EQ(p.f_StructureAeroMode, -1);
        EXPECT_EQ(p.f_StructureEFBeamModel, -1);
        EXPECT_EQ(p.f_StructureCalculateDragNGauss, 5);
        EXPECT_EQ(p.f_StructureSubElemsNumber, 50);
        EXPECT_EQ(p.f_StructureTrackCustomGenID, -1);
        EXPECT_EQ(p.f_StructureFluidMeshYoungModulus, 2.0f);
        // A record takes six values in this first group. The second line announces two records and
        // gives 0,1,2,3,4,5 and then only 6,1, so the second is still made, with its missing
        // values at their defaults.
        ASSERT_EQ(p.f_sectionsProperties.GetCount(), c.records);
        for (int32_t r = 0; r < c.records; ++r) {
            const t_sectionProperties record = p.f_sectionsProperties.get_element(r);
            EXPECT_EQ(record.Sec_kCisy, 0.5f);
            EXPECT_EQ(record.Sec_kCisz, 0.5f);
            EXPECT_EQ(record.Sec_BarySection, (t_vect2{1e10f, 1e10f}));
            EXPECT_EQ(record.Sec_Thickness, -1.0f);
            EXPECT_EQ(record.Sec_ES, 0.0);
        }
    }
    t_pMat p;
    std::string_view ligne = "description=(0,0,0,0,0,0,0,0,0,0,0,1, MastHead "
                             ",,,,0,0,1,2,3,4,0,0,0,50,0,0,-1,,,,,,,,, Sys A,Free,,-1";
    bool suite = false;
    p.LireParamValueFromLigneFichierDES(t_parametre::pa_description, ligne, suite);
    // References are trimmed and upper-cased, while the system name below is trimmed but keeps its
    // case.
    EXPECT_EQ(p.f_SpecificLowerConnectionRef, "MASTHEAD");
    EXPECT_EQ(p.f_IQ_System, "Sys A");
    EXPECT_EQ(p.f_IQ_BeamReleaseStart, "Free");
}

TEST(MastBlock, LengthKeyIsNotTheMasts) {
    t_pMat p;
    std::string_view ligne = "longueur=7";
    bool suite = false;
    // The false return says that the key was not taken. The writer puts the marker size under this
    // key too, so taking it here would let longueur=7 in the full block replace the 0.25 read
    // earlier.
    EXPECT_FALSE(p.LireParamValueFromLigneFichierDES(t_parametre::pa_Longueur, ligne, suite));
    EXPECT_EQ(p.diago, 0.01f);
}

TEST(MastBlock, HostileCountsAndGroups) {
    t_pMat p;
    // Only two sections exist, so each following line may fill two entries at most, whatever its
    // counts or number of groups.
    read_lines(p, {
                      "sections=(0.5,0.25,0)/",
                      "(0.5,0.25,6,1,2)",
                      // A count far beyond the group, a negative count, and groups for sections
                      // that do not exist.
                      "sectionscustom=(2147483647,1,2,3,4)/",
                      "(-4,5,6)(3,1,1,1,1,1,1)(3,1,1,1,1,1,1)(3,1,1,1,1,1,1)(3,1,1,1,1,1,1)",
                      "sectionscustominternalpoly=(0)(2147483647,2147483647,1,1)(-4)(1,1,2,2)",
                      "propsectionscustom=(0,0,0)(0,0,0)(0,0,0)(0,0,0)",
                      "sectionsref=(A)(B)(C)",
                  });
    ASSERT_EQ(p.f_sectionsTube.GetCount(), 2);
    EXPECT_EQ(p.f_OffsetSectionsTube.Items(1), (t_vect2{1, 2}));
    EXPECT_EQ(p.f_listePolySections.GetCount(), 2);
    // The count of 2147483647 ends with the group: four values make the points (1,2) and (3,4).
    // The next group, with count -4, gives section 1 no point, and the four groups after it have
    // no section to go to.
    EXPECT_EQ(p.f_listePolySections.get_element(0)->Elements(), (std::vector<t_vect2>{{1, 2}, {3, 4}}));
    EXPECT_EQ(p.f_listePolySections.get_element(1)->GetCount(), 0);
    // After the leading (0), section 0 gets a group whose two huge counts end with its values,
    // leaving one polygon with the point (1,1). Section 1 gets the count -4 and stays empty, and
    // the last group is left out.
    EXPECT_EQ(p.f_listePolySectionsInternes.get_element(0)->GetCount(), 1);
    EXPECT_EQ(p.f_listePolySectionsInternes.get_element(0)->get_element(0)->Elements(),
              (std::vector<t_vect2>{{1, 1}}));
    EXPECT_EQ(p.f_listePolySectionsInternes.get_element(1)->GetCount(), 0);
    EXPECT_EQ(p.f_listeRediscretiseSections.GetCount(), 2);
    EXPECT_EQ(p.f_listeRefSections.GetCount(), 2);
    EXPECT_EQ(p.f_listeRefSections[1], "B");

    for (const char* n : {"2147483647", "-4"}) {
        t_pMat q;
        // The count is followed by eight values. At six values a record, they fill the first and
        // begin the second, so the huge count yields 2 records and the negative one none.
        const std::string texte =
            std::string("description=(0,0,0,0,0,0,0,0,0,0,0,1,,,,,0,") + n + ",1,2,3,4,5,6,7,8)";
        // The view points into texte, so the string has to be a named variable that lives through
        // the call.
        std::string_view ligne = texte;
        bool suite = false;
        q.LireParamValueFromLigneFichierDES(t_parametre::pa_description, ligne, suite);
        EXPECT_EQ(q.f_sectionsProperties.GetCount(), n[0] == '-' ? 0 : 2) << n;
    }
}

TEST(MastBlock, ContinuedLinesCarryOnTheSections) {
    t_pMat p;
    // Each keyword is split after its first section. The second line must carry on with section 1;
    // starting again at section 0 would overwrite the first polygon or flag and leave the second
    // one unset.
    read_lines(p, {"sections=(0.5,0.25,0)/", "(0.5,0.25,6)", "sectionscustom=(3,1,0,0,1,-1,0)/",
                   "(3,2,0,0,2,-2,0)", "propsectionscustom=(1,0,0)/", "(0,0,0)"});
    ASSERT_EQ(p.f_sectionsTube.GetCount(), 2);
    EXPECT_EQ(p.f_listePolySections.get_element(0)->GetCount(), 3);
    // The first point of the continued polygon, (2,0), tells it from the polygon of section 0,
    // which starts at (1,0).
    EXPECT_EQ(p.f_listePolySections.get_element(1)->Items(0), (t_vect2{2, 0}));
    EXPECT_TRUE(p.f_listeRediscretiseSections.GET_valeur(0));
    EXPECT_FALSE(p.f_listeRediscretiseSections.GET_valeur(1));
}

} // namespace
} // namespace tv
