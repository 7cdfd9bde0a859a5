/*
 * Checks the text form of a scene, from single lines up to stored parameters and back. A line is
 * classified by its opening and closing characters, and its keyword is turned into an element
 * kind, a frame kind or a t_parametre. The parameter tests pass that t_parametre and the whole
 * line to LireParamValueFromLigneFichierDES, which fills a TestParams and returns whether it took
 * the line. A continuation flag carries state between lines: after a trailing slash the next line
 * belongs to the same parameter. Written lines are compared as text or read in again.
 */
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include "platform/stream.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace tv {
namespace {

constexpr float kPiDesVocabulary = std::numbers::pi_v<float>;

// A parameter class of no kind of its own, as the tests need a concrete one.
class TestParams : public t_pElt {
public:
    // Declaring the copy constructor below suppresses the implicit default constructor, so it has
    // to be asked for.
    TestParams() = default;
    std::unique_ptr<t_pElt> get_copy() const override {
        // std::make_unique could not reach the private copy constructor, so the copy is built with
        // new inside the class.
        return std::unique_ptr<t_pElt>(new TestParams(*this));
    }
    std::vector<std::string> descriptions;
    // Keeps the whole line, keyword and trailing slash included, so a test can see exactly what
    // the base reader hands over. The text is copied into a string because a view would dangle
    // once the caller's buffer is gone.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override {
        descriptions.emplace_back(p_ligne);
    }

private:
    // Private, so that a parameter object is duplicated through get_copy, which keeps the concrete
    // type even when the caller holds a plain t_pElt.
    TestParams(const TestParams&) = default;
};

// Reads one line as the scene reader does: keyword, then the parameter object's reader.
bool read_line(t_pElt& params, std::string_view line, bool& continuation) {
    // Here line is this function's own copy of the view, so the caller's view stays put whatever
    // the reader does with it.
    return params.LireParamValueFromLigneFichierDES(DesKeywordToParametre(line), line, continuation);
}

// For single lines: the continuation result is dropped, so tests of lists that end in a slash use
// the three-argument form.
bool read_line(t_pElt& params, const std::string& line) {
    bool continuation = false;
    return read_line(params, line, continuation);
}

TEST(DesLineTest, ClassifiesLinesByTheirFirstAndLastNonBlankCharacters) {
    EXPECT_TRUE(des_line_is_ignored(""));
    EXPECT_TRUE(des_line_is_ignored("    "));
    // A # as the first non-blank character is enough to skip the line, even though it also holds
    // an equals sign.
    EXPECT_TRUE(des_line_is_ignored("  #versionDES=3"));
    EXPECT_FALSE(des_line_is_ignored("\t")); // a tab is not a blank
    EXPECT_FALSE(des_line_is_ignored("nom=A"));

    const DesLineFlags one_line = classify_des_line("  [ANCRAGE nom=A]  ");
    EXPECT_TRUE(one_line.opens_element);
    EXPECT_TRUE(one_line.closes_element);
    // The equals sign makes the parameter, so one line can open an element, carry a parameter and
    // close it again. position(1,2,3) below has no equals sign and carries none.
    EXPECT_TRUE(one_line.has_parameter);
    EXPECT_FALSE(one_line.opens_frame);

    const DesLineFlags frame = classify_des_line("{REPEREMAT");
    EXPECT_TRUE(frame.opens_frame);
    EXPECT_FALSE(frame.closes_frame);
    EXPECT_TRUE(classify_des_line("visible=1 }").closes_frame);
    // Here the brace is both the first and the last non-blank character. In the next check a tab
    // stands before it and an x after it, so it is neither and closes nothing.
    EXPECT_TRUE(classify_des_line(" }").closes_frame);
    EXPECT_FALSE(classify_des_line("\t}x").closes_frame);
    EXPECT_FALSE(classify_des_line("position(1,2,3)").has_parameter);
}

TEST(DesLineTest, FreeTextEndingInAClosingCharacterIsEscapedAndReadBack) {
    // Each row goes both ways: text is formatted into line, and line is read into read_back. The
    // two texts differ where the reader trims outer blanks or where line breaks were replaced.
    struct Case {
        const char* text;
        const char* line;
        const char* read_back;
    };
    // A backslash is put before a closing character that ends the text, looking past trailing
    // blanks: " Mast] " becomes "nom= Mast\] ". The reader takes off just that one, so a text that
    // already ends in "\}" gets a second backslash and comes back whole. A final backslash with no
    // closing character after it, as in the path, is left as it is.
    const Case cases[] = {
        {"RIG}", "nom=RIG\\}", "RIG}"},
        {"Mast ]", "nom=Mast \\]", "Mast ]"},
        {" Mast] ", "nom= Mast\\] ", "Mast]"},
        {"A\\}", "nom=A\\\\}", "A\\}"},
        {"}", "nom=\\}", "}"},
        {"C:\\rig\\", "nom=C:\\rig\\", "C:\\rig\\"},
        {"plain", "nom=plain", "plain"},
        // A line cannot hold line breaks: they become blanks.
        {"two\r\nlines", "nom=two  lines", "two  lines"},
    };
    for (const Case& c : cases) {
        const std::string line = FormatDesText("nom", c.text);
        EXPECT_EQ(line, c.line) << c.text;
        const DesLineFlags flags = classify_des_line(line);
        // This is the reason for the escape: unescaped, a name such as "RIG}" would end the frame
        // that holds it.
        EXPECT_FALSE(flags.closes_frame || flags.closes_element) << line;
        // The reader gets the line with its keyword and steps over "nom=" itself. The view points
        // into line, which must outlive it.
        std::string_view rest = line;
        EXPECT_EQ(read_des_text(rest, false), c.read_back) << line;
    }
    // The escape only holds on a parameter line that opens nothing; elsewhere the line closes as
    // it always did.
    EXPECT_TRUE(classify_des_line("nom=A}").closes_frame);
    // Three lines where the backslash does not count: the first has no parameter, the second opens
    // an element, and the third starts with a closing brace, which is enough by itself to close
    // the frame.
    EXPECT_TRUE(classify_des_line("\\}").closes_frame);
    EXPECT_TRUE(classify_des_line("[ANCRAGE nom=A\\]").closes_element);
    EXPECT_TRUE(classify_des_line("}nom=A\\}").closes_frame);
    std::string_view upper = "nom= spar\\] ";
    // With true the text comes back in upper case, and trimming and unescaping still apply.
    EXPECT_EQ(read_des_text(upper, true), "SPAR]");
}

// Reading is many to one and writing picks one form: GEOMAIN and TRIGV3 both read as 34, and 34 is
// written GEOMAIN. Kind 0 stands for no known element.
TEST(DesKindTest, ElementKeywordsReadWithoutRegardToCaseAndWriteTheirWrittenForm) {
    struct Case {
        const char* line;
        DesElementKind kind;
    };
    // The keyword needs its bracket and must match in full: "[TRIGV3X" gives 0 rather than 34, and
    // a bare "ANCRAGE" gives 0. A blank or a semicolon ends it, and blanks around the bracket are
    // skipped.
    const Case cases[] = {
        {"[cone", 1},
        {"[Cone", 1},
        {"  [  CONE", 1},
        {"[GEOMAIN", 34},
        {"[TRIGV3", 34},
        {"[ANCRAGE nom=A]", 5},
        {"[ANCRAGE;x", 5},
        {"[FSIBATCH", 79},
        {"[ELTVIDE", 0},
        {"[TRIGV3X", 0},
        {"[", 0},
        {"ANCRAGE", 0},
        {"[TRIASY2", 86},
        {"[GeoChordAsy", 76},
        {"[SUPPORTTRIANGU", 55},
        {"[PIHARICOT_2", 63},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesKeywordToElementKind(c.line), c.kind) << c.line;

    EXPECT_EQ(ElementKindToDesKeyword(34), "GEOMAIN");
    EXPECT_EQ(ElementKindToDesKeyword(40), "GEOATTACH");
    EXPECT_EQ(ElementKindToDesKeyword(55), "GEOCOMBINATION");
    EXPECT_EQ(ElementKindToDesKeyword(1), "CONE");
    // 52 and 75 are known to the frame keywords in the next test but have no element keyword, so
    // they are written like the codes outside the table.
    for (int unwritten : {0, 52, 75, 87, 255})
        EXPECT_EQ(ElementKindToDesKeyword(static_cast<DesElementKind>(unwritten)), "ELTVIDE") << unwritten;
    // Every written keyword reads back as its own kind.
    for (int code = 1; code <= 86; ++code) {
        const std::string keyword = ElementKindToDesKeyword(static_cast<DesElementKind>(code));
        // Codes without a keyword must be skipped, since "[ELTVIDE" reads as 0 and would not match
        // the code.
        if (keyword != "ELTVIDE") {
            EXPECT_EQ(DesKeywordToElementKind("[" + keyword), code) << keyword;
        }
    }
}

TEST(DesKindTest, FrameKeywords) {
    struct Case {
        const char* line;
        DesElementKind kind;
    };
    // An equals sign or an opening parenthesis may end a frame keyword and trailing blanks are
    // allowed, but a further word is not: "{REPEREMAT X" gives 0, where an element line accepts
    // text after its keyword.
    const Case cases[] = {
        {"{REPEREMAT", 52},
        {"  {  reperemat  ", 52},
        {"{REPEREMAT=", 52},
        {"{DHOWRIG=", 75},
        {"{DhowRig", 75},
        {"{FSIBATCH", 79},
        {"{", 0},
        {"{REPEREMAT X", 0},
        {"{OTHER", 0},
        {"{REPEREMAT(1)", 52},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesFrameKeywordToKind(c.line), c.kind) << c.line;
}

TEST(DesKindTest, ParameterKeywords) {
    struct Case {
        const char* line;
        t_parametre param;
    };
    // A parameter needs both a word and an equals sign: "nom" alone and "=1" both give pa_rien.
    // When several words stand before the sign the first decides, so "nom A=B" is read as nom.
    const Case cases[] = {
        {"position=(1,2,3)", t_parametre::pa_position},
        {"  Angles = (1,2,3)", t_parametre::pa_angles},
        {"nom=A", t_parametre::pa_nom},
        {"(nom=A", t_parametre::pa_nom}, // one leading separator is skipped
        {"DisplayAllChildElems=0", t_parametre::pa_DisplayAllChildElems},
        {"sectionsRef=x", t_parametre::pa_sectionsRef},
        {"sectionsCustomInternalPoly=x", t_parametre::pa_sectionsCustomInternalPoly},
        {"deplaPoints=(1,2,3,4)", t_parametre::pa_deplaPoints},
        {"nom A=B", t_parametre::pa_nom}, // the first word counts
        {"unknown=1", t_parametre::pa_rien},
        {"nom", t_parametre::pa_rien},
        {"=1", t_parametre::pa_rien},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesKeywordToParametre(c.line), c.param) << c.line;
}

TEST(DesAnglesTest, ReadsDegreesWithTheYSignReversedAndWritesThemBack) {
    TestParams params;
    ASSERT_TRUE(read_line(params, "angles=(90,30,0)"));
    // The file holds degrees and the object radians: 90 becomes pi/2, and 30 in second place
    // becomes -pi/6 because y changes sign.
    EXPECT_FLOAT_EQ(params.angles[0], kPiDesVocabulary / 2);
    EXPECT_FLOAT_EQ(params.angles[1], -kPiDesVocabulary / 6);
    EXPECT_FLOAT_EQ(params.angles[2], 0.0f);

    const std::string written = FormatDesAngles(params.angles);
    ASSERT_THAT(written, testing::StartsWith("angles=("));
    TestParams again;
    ASSERT_TRUE(read_line(again, written));
    // Reading the written line applies the sign change a second time, so the angles match only if
    // the writer reverses y too. The comparison allows for float rounding.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(again.angles[i], params.angles[i]) << written;

    // Reversing the sign of a zero y must not show up in the text as "-0".
    EXPECT_EQ(FormatDesRotation({0, 0, 0}), "rotation=(0,0,0)");
    // Only the start is compared, because pi/2 held as a float is not exactly 90 degrees and the
    // later digits depend on rounding.
    EXPECT_THAT(FormatDesRotation({0, kPiDesVocabulary / 2, 0}), testing::StartsWith("rotation=(0,-90.0000"));
}

TEST(PEltTest, DefaultsAndCopyKeepEveryCommonParameter) {
    TestParams params;
    EXPECT_EQ(params.teinte, (t_coulRGB{255, 0, 0}));
    EXPECT_EQ(params.alpha, 255);
    EXPECT_EQ(params.coulSpec, (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));
    EXPECT_EQ(params.distorsion, (t_vect3{1, 1, 1}));
    EXPECT_TRUE(params.visible);
    EXPECT_FALSE(params.Developpement || params.intersections || params.Ecrire3DP || params.Symetrique);

    read_line(params, "nom= Mast top ");
    read_line(params, "PansCoupes=(3,0.1,0.2,0.3,0.05,6)");
    read_line(params, "deplaPoints=(1,1,2,3)");
    read_line(params, "dossier=(A,B,C,D,E,F)");
    // Taken before the blank names are read, so the copy is compared with what the four lines
    // above stored.
    const std::unique_ptr<t_pElt> copy = params.get_copy();
    EXPECT_EQ(copy->nom, "Mast top");
    // A blank name is never written: read, it leaves the name held, as the next reading would.
    for (const char* blank : {"nom=", "nom=   ", "ref= "}) {
        // ref is a second keyword for the same name field, so a blank value must leave it
        // untouched there too.
        read_line(params, blank);
        EXPECT_EQ(params.nom, "Mast top") << blank;
    }
    EXPECT_EQ(copy->deplaPoints, params.deplaPoints);
    // Without the size check two empty lists would compare equal and the test would pass on a line
    // that was not read.
    ASSERT_EQ(copy->PansCoupes.size(), 1u);
    EXPECT_EQ(copy->PansCoupes, params.PansCoupes);
    EXPECT_EQ(copy->infos_dossier, params.infos_dossier);
}

TEST(PEltTest, ColourLines) {
    TestParams three;
    ASSERT_TRUE(read_line(three, "couleur=(10,20,30)"));
    EXPECT_EQ(three.teinte, (t_coulRGB{10, 20, 30}));
    // Three values set the colour alone. Alpha and the specular colour keep their defaults, while
    // the eight-value form below fills them from the fourth value and the last four.
    EXPECT_EQ(three.alpha, 255);
    EXPECT_EQ(three.coulSpec, (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));

    TestParams eight;
    ASSERT_TRUE(read_line(eight, "couleur=(1,2,3,4,0.5,0.25,0.125,0.75)"));
    EXPECT_EQ(eight.teinte, (t_coulRGB{1, 2, 3}));
    EXPECT_EQ(eight.alpha, 4);
    EXPECT_EQ(eight.coulSpec, (t_coul4{0.5f, 0.25f, 0.125f, 0.75f}));
}

TEST(PEltTest, ValueListsTakeDefaultsForMissingOrBadNumbers) {
    TestParams params;
    ASSERT_TRUE(read_line(params, "position=(1,abc,3)"));
    EXPECT_EQ(params.posi, (t_vect3{1, 0, 3}));
    // A missing number takes the default, not the value already held: z was 3 after the line above
    // and is now 0.
    ASSERT_TRUE(read_line(params, "position=(4.5)"));
    EXPECT_EQ(params.posi, (t_vect3{4.5f, 0, 0}));
    ASSERT_TRUE(read_line(params, "distorsion=(2, -1.5 ,0.5)"));
    EXPECT_EQ(params.distorsion, (t_vect3{2, -1.5f, 0.5f}));
}

TEST(PEltTest, CodeLinesAddFlagsAndNeverClearOne) {
    TestParams params;
    ASSERT_TRUE(read_line(params, "code=developpement"));
    EXPECT_TRUE(params.Developpement);
    EXPECT_FALSE(params.Symetrique || params.intersections || params.Ecrire3DP);
    ASSERT_TRUE(read_line(params, "code=Symetrique"));
    EXPECT_TRUE(params.Developpement);
    EXPECT_TRUE(params.Symetrique);
    // An unknown code is accepted and changes nothing, so the flags set earlier still hold at the
    // end.
    ASSERT_TRUE(read_line(params, "code=whatever"));
    ASSERT_TRUE(read_line(params, "code= Ecrire3DP"));
    ASSERT_TRUE(read_line(params, "code=INTERSECTIONS"));
    EXPECT_TRUE(params.Developpement && params.Symetrique && params.Ecrire3DP && params.intersections);
}

TEST(PEltTest, NamesAndJobInformationKeepBlanks) {
    TestParams params;
    ASSERT_TRUE(read_line(params, "ref=  Forestay (port)  "));
    EXPECT_EQ(params.nom, "Forestay (port)");
    // Commas split the fields and the outer parentheses are removed, while inner ones stay, as the
    // nested pair in the notes shows. Leading blanks of a field go but trailing ones stay ("Client
    // X "), unlike a name, which loses both.
    ASSERT_TRUE(read_line(params, "dossier=(J 12,OF (a) 7, Client X ,desc,2024-01-02,notes (x (y)))"));
    EXPECT_EQ(params.infos_dossier.id, "J 12");
    EXPECT_EQ(params.infos_dossier.id_OF, "OF (a) 7");
    EXPECT_EQ(params.infos_dossier.id_client, "Client X ");
    EXPECT_EQ(params.infos_dossier.description_client, "desc");
    EXPECT_EQ(params.infos_dossier.date, "2024-01-02");
    EXPECT_EQ(params.infos_dossier.notes, "notes (x (y))");
}

TEST(PEltTest, GroupListsContinueAfterASlash) {
    TestParams params;
    bool continuation = false;
    ASSERT_TRUE(read_line(params, "deplaPoints=(1,0.1,0.2,0.3)(2,1,2,3)/", continuation));
    EXPECT_TRUE(continuation);
    // The reader hands the next line to the same parameter, whatever it holds.
    std::string_view next = "(7,-1,abc,4)";
    // The continued line has no keyword to look up, so the parameter of the previous line is
    // passed directly. Its groups are appended, and without a final slash it resets the flag.
    ASSERT_TRUE(params.LireParamValueFromLigneFichierDES(t_parametre::pa_deplaPoints, next, continuation));
    EXPECT_FALSE(continuation);
    ASSERT_EQ(params.deplaPoints.size(), 3u);
    EXPECT_EQ(params.deplaPoints[0], (t_deplaPoint{1, 0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(params.deplaPoints[1], (t_deplaPoint{2, 1, 2, 3}));
    // The -1 is kept because only the leading index is limited to non-negative values. The
    // unreadable abc becomes 0 and does not shift the 4 after it.
    EXPECT_EQ(params.deplaPoints[2], (t_deplaPoint{7, -1, 0, 4}));

    ASSERT_TRUE(read_line(params, "PansCoupes=(3,0.1,0.2,0.3,0.05,6)/", continuation));
    EXPECT_TRUE(continuation);
    std::string_view last = "(4,1,2,3,4,5)";
    ASSERT_TRUE(params.LireParamValueFromLigneFichierDES(t_parametre::pa_PansCoupes, last, continuation));
    EXPECT_FALSE(continuation);
    ASSERT_EQ(params.PansCoupes.size(), 2u);
    // The node index comes first in a group and the face count last, with the four float values
    // between them.
    EXPECT_EQ(params.PansCoupes[0], (t_panCoupe{3, 0.1f, 0.2f, 0.3f, 0.05f, 6}));
    EXPECT_EQ(params.PansCoupes[1], (t_panCoupe{4, 1, 2, 3, 4, 5}));
}

TEST(PEltTest, NodeIndicesAndFaceCountsOutOfRangeTakeTheirDefault) {
    struct Case {
        const char* line;
        int32_t node, faces;
    };
    // A value out of range becomes 0 and is not clamped: 1000 faces are kept, 1001 give 0. The
    // group itself stays in the list, and its valid values are unaffected. The rows with the int32
    // limits check that extreme values parse without wrapping into the valid range.
    for (const Case& c : std::vector<Case>{{"PansCoupes=(-3,0,0,0,1,6)", 0, 6},
                                           {"PansCoupes=(5,0,0,0,1,-6)", 5, 0},
                                           {"PansCoupes=(5,0,0,0,1,1000)", 5, kMaxPansCoupes},
                                           {"PansCoupes=(5,0,0,0,1,1001)", 5, 0},
                                           {"PansCoupes=(2147483647,0,0,0,1,2147483647)", 2147483647, 0},
                                           {"PansCoupes=(-2147483648,0,0,0,1,0)", 0, 0}}) {
        // A fresh object for each row, so the list holds that row's group alone.
        TestParams params;
        ASSERT_TRUE(read_line(params, c.line));
        ASSERT_EQ(params.PansCoupes.size(), 1u) << c.line;
        EXPECT_EQ(params.PansCoupes[0].indiceNoeud, c.node) << c.line;
        EXPECT_EQ(params.PansCoupes[0].nb_Pans, c.faces) << c.line;
    }
    TestParams params;
    ASSERT_TRUE(read_line(params, "deplaPoints=(-1,1,2,3)(4,1,2,3)"));
    ASSERT_EQ(params.deplaPoints.size(), 2u);
    EXPECT_EQ(params.deplaPoints[0], (t_deplaPoint{0, 1, 2, 3}));
    EXPECT_EQ(params.deplaPoints[1].indice, 4);
}

TEST(PEltTest, DescriptionLinesGoToTheKindAndMayContinue) {
    TestParams params;
    bool continuation = false;
    ASSERT_TRUE(read_line(params, "description=first/", continuation));
    EXPECT_TRUE(continuation);
    ASSERT_TRUE(read_line(params, "description=last", continuation));
    EXPECT_FALSE(continuation);
    // The base reader detects the slash and sets the flag, since the override does not touch it,
    // yet the slash is still part of the text passed on.
    EXPECT_THAT(params.descriptions, testing::ElementsAre("description=first/", "description=last"));
}

TEST(PEltTest, VisibleIsTrueOnlyForOne) {
    struct Case {
        const char* line;
        bool visible;
    };
    const Case cases[] = {{"visible=1", true}, {"visible= 1 ", true},  {"visible=0", false},
                          {"visible=", false}, {"visible=yes", false}, {"visible=11", false}};
    for (const Case& c : cases) {
        // A new object starts visible, so the rows expecting false prove that the value was
        // written. "11" shows that the whole value is compared, not its first character.
        TestParams params;
        ASSERT_TRUE(read_line(params, c.line));
        EXPECT_EQ(params.visible, c.visible) << c.line;
    }
}

TEST(PEltTest, OtherParametersAreLeftToTheKind) {
    TestParams params;
    // False tells the caller that the line was not taken, so a derived kind can still handle it.
    EXPECT_FALSE(read_line(params, "longueur=3"));
    EXPECT_FALSE(read_line(params, "translation=(1,2,3)"));
    EXPECT_FALSE(read_line(params, "locked=1"));
    EXPECT_FALSE(read_line(params, "no parameter here"));
    EXPECT_TRUE(read_line(params, "ronds=(1,2)")); // accepted and ignored
    // The refused translation line must not have been stored as a position.
    EXPECT_EQ(params.posi, (t_vect3{0, 0, 0}));
}

TEST(DesWriteTest, LinesAreWindows1252WithCrLf) {
    TMemoryStream file;
    write_des_line(file, "nom=Mât");
    write_des_line(file, "visible=1");
    const std::vector<uint8_t> bytes = file.Bytes();
    const std::string text(bytes.begin(), bytes.end());
    // The name is two bytes for its accented letter in UTF-8 but one, E2, in Windows-1252. The hex
    // escape ends before the t because t is not a hex digit.
    EXPECT_EQ(text, "nom=M\xE2t\r\nvisible=1\r\n");
}

} // namespace
} // namespace tv
