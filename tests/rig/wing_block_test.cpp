// The wing mast's parameters: its sections and their list, and its block written and read back.
#include "foundation/units.h"
#include "platform/string_list.h"
#include "rig/pwing.h"
#include "rig/wing_sections.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using WingLines = std::vector<std::string>;

// Hands the lines to the parameters as the scene reader does, a continued line under the
// parameter of the line before.
void feed_wing(t_pWing& p_params, const WingLines& p_lines) {
    // The parameters set this through the call below when a line ends in a slash. After
    // "sections=(0)(5)/" the next line "(10)" is read as more of the same list.
    bool continuation = false;
    t_parametre parametre = t_parametre::pa_rien;
    for (const std::string& line : p_lines) {
        // A continued line carries no keyword, so parametre has to keep its value from the line
        // before.
        if (!continuation)
            parametre = DesKeywordToParametre(line);
        std::string_view view = line;
        // A line that is not taken ends the continuation, so the next line is looked up by its own
        // keyword again.
        if (!p_params.LireParamValueFromLigneFichierDES(parametre, view, continuation))
            continuation = false;
    }
}

WingLines wing_lines(const t_pWing& p_params) {
    TStringList text;
    write_wing_block(text, p_params, {"nom=W", "visible=1"});
    return test::lines_of(text);
}

// The outline is the same triangle for each section and is written as "3,0,0,1.5,0,1.5,0.25": the
// number of points, then their coordinates.
std::unique_ptr<t_WingSection> wing_section(int32_t p_level, int32_t p_part, const std::string& p_label) {
    auto s = std::make_unique<t_WingSection>();
    s->f_idLevel = p_level;
    s->f_idPart = p_part;
    s->f_RefSection = p_label;
    for (const t_vect2& point : {t_vect2{0, 0}, t_vect2{1.5f, 0}, t_vect2{1.5f, 0.25f}})
        s->f_PolySection.Ajouter(point);
    return s;
}

// Fills the wing with values that can be told apart in the written block. Names with commas and
// brackets are included because those characters separate values in the file.
t_pWing full_wing() {
    t_pWing p;
    p.teinte = {1, 2, 3};
    p.posi = {1, 2, 3};
    p.f_vaCintre = 0.05f;
    p.f_poCintre = 0.4f;
    p.diago = 0.02f;
    p.f_sections.f_LevelHeights.Ajouter(0);
    p.f_sections.f_LevelHeights.Ajouter(12.5f);
    auto mast = wing_section(0, 0, "MastBase");
    mast->f_listeConnexions.Ajouter({0.5f, 0.25f});
    // Connections and their names are two lists matched by index, so each point needs its name
    // added at the same place.
    mast->f_listeConnexionsNames.Add("x,y");
    mast->f_listeConnexions.Ajouter({-1, 0});
    mast->f_listeConnexionsNames.Add("Aft");
    mast->f_Offset = {0.75f, 0.125f};
    mast->f_OrientationAngle = 0.5f;
    p.f_sections.ajouterSection(std::move(mast));
    auto flap = wing_section(1, 1, "a(b,c)");
    flap->f_inclinaison = -0.25f;
    flap->f_ConnectedToPart = 0;
    // Has to match the mast's connection name. Both are written as "x_y", so the link still holds
    // after reading.
    flap->f_ConnectedToConnexion = "x,y";
    flap->f_OrientationMode = 1;
    flap->f_OrientationPart = 0;
    flap->f_OrientationConnexion = "Aft";
    p.f_sections.ajouterSection(std::move(flap));
    // listePoints and listeNoms are also matched by index; together they give "(TOP,1,2,3)" in the
    // block.
    p.listePoints.ajouter({1, 2, 3});
    p.listeNoms.Add("TOP");
    p.f_SpecificLowerConnection = true;
    p.f_LowerConnection = {0.5f, 1, 2};
    p.f_UpperConnection = {3, 4, 5};
    p.f_SpecificLowerConnectionRef = "LOW";
    p.f_SpecificUpperConnectionRef = "UP";
    p.f_RefPt1 = "HULL";
    p.f_RefInternePt1 = "MASTSTEP";
    p.SmoothSections = false;
    p.SectionsSym = false;
    // A new wing already has a frame of four points. Without clearing it first, the points below
    // would make eight.
    p.CadreMappedOnPicture.vider();
    for (const t_vect2& point : {t_vect2{1, 2}, t_vect2{3, 4}, t_vect2{5, 6}, t_vect2{7, 8}})
        p.CadreMappedOnPicture.Ajouter(point);
    // The folder is not written: the block holds "pic.png", and the reader puts its own project
    // folder in front.
    p.PictureFilename = "/somewhere/else/pic.png";
    p.f_ExcludedFromTrimmingPreProcess = true;
    p.f_StructureRotationMode = 2;
    p.f_WingNPtsPerSec = 40;
    p.f_WingNbMeshSections = 12;
    p.infos_dossier.id = "J1";
    return p;
}

// The picture's name after a folder part is trimmed as a whole name is: kept with a control
// character, it was written so and read back as another name.
TEST(WingBlock, APictureNameAfterAFolderIsTrimmed) {
    WingLines lines = wing_lines(full_wing());
    const size_t at = lines[14].find("pic.png");
    ASSERT_NE(at, std::string::npos);
    // The escape ends after 01 because p is no hexadecimal digit, so the name starts with one
    // control character right after the folder.
    lines[14].replace(at, 7, std::string("dir/\x01pic.png"));
    t_pWing lu;
    feed_wing(lu, lines);
    // Both the folder and the control character are gone. No project folder was set on lu, so
    // nothing is put in front of the name.
    EXPECT_EQ(lu.PictureFilename, "pic.png");
}

TEST(WingBlock, WrittenAndReadBack) {
    const t_pWing source = full_wing();
    const WingLines lines = wing_lines(source);
    // An assertion that stops the test, because the checks below index lines up to 14.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[11], "longueur=" + float_to_text(double(0.02f)));
    // The two values are kept as fractions and written as percentages: 0.05 and 0.4 become 5 and
    // 40.
    EXPECT_EQ(lines[6], "cintre=(5,40)");
    // Carries diago as well, so that one field appears in both this line and "longueur".
    EXPECT_EQ(lines[7], "tailleancragesinduits=" + float_to_text(double(0.02f)));
    EXPECT_EQ(lines[8], "sections=(0)(12.5)");
    // In each bracket the outline is followed by the number of connections with their names and
    // points, the inclination, level and part, then the link to another part, the orientation and
    // the offset. An unset link is written as -1 and an empty name.
    EXPECT_EQ(lines[9],
              "sectionscustom=(3,0,0,1.5,0,1.5,0.25,2,x_y,0.5,0.25,Aft,-1,0,0,0,0,-1,,0,0.5,-1,,0.75,0.125)"
              "(3,0,0,1.5,0,1.5,0.25,0,-0.25,1,1,0,x_y,1,0,0,Aft,0,0)");
    // Labels have a line of their own and belong to the sections by order. The label "a(b,c)"
    // loses its brackets and comma to underscores.
    EXPECT_EQ(lines[10], "sectionsref=(MastBase)(a_b_c_)");
    EXPECT_EQ(lines[12], "ancragesinduits=(TOP,1,2,3)");
    EXPECT_EQ(lines[14],
              "description=(1,0.5,1,2,0,3,4,5,LOW,UP,HULL,MASTSTEP,0,4,1,2,3,4,5,6,7,8,pic.png,1,2,0,40,12)");

    t_pWing lu;
    // Must be set before the block is read, since the picture's path is put together while reading
    // the description.
    lu.chemin = "/project";
    feed_wing(lu, lines);
    EXPECT_EQ(lu.PictureFilename, "/project/pic.png");
    ASSERT_EQ(lu.f_sections.GetCount(), 2);
    const t_WingSection& flap = *lu.f_sections.get_element(1);
    EXPECT_EQ(flap.f_RefSection, "a_b_c_");
    EXPECT_EQ(flap.f_ConnectedToConnexion, "x_y");
    // Connection names are found regardless of case, and under the name as written, with the
    // underscore.
    EXPECT_EQ(lu.f_sections.get_element(0)->FindConnection("X_Y"), (t_vect2{0.5f, 0.25f}));
    EXPECT_FLOAT_EQ(lu.f_vaCintre, 0.05f);
    EXPECT_FLOAT_EQ(lu.f_poCintre, 0.4f);
    EXPECT_TRUE(lu.GetExcludedFromTrimmingPreProcess());
    // Written again, the same block: every other value came back.
    EXPECT_EQ(wing_lines(lu), lines);

    // The references come back upper-cased.
    t_pWing minuscules;
    // The line ends after the twelfth value, the last of the four references, so a short
    // description must still yield what it contains.
    minuscules.DES_InitFromLigneDescription("description=(0,0,0,0,0,0,0,0,low,up,hull,step)");
    EXPECT_EQ(minuscules.f_SpecificLowerConnectionRef, "LOW");
    EXPECT_EQ(minuscules.f_RefInternePt1, "STEP");

    // A copy is deep.
    auto copie = std::unique_ptr<t_pWing>(static_cast<t_pWing*>(lu.get_copy().release()));
    // Empties an outline in the source of the copy. Had the copy shared its sections, the count
    // below would be 0.
    lu.f_sections.get_element(0)->f_PolySection.vider();
    EXPECT_EQ(copie->f_sections.get_element(0)->f_PolySection.GetCount(), 3);
    EXPECT_EQ(wing_lines(*copie), lines);
}

TEST(WingBlock, DescriptionDefaults) {
    t_pWing p;
    EXPECT_EQ(p.f_WingNPtsPerSec, 72);
    EXPECT_EQ(p.f_WingNbMeshSections, 30);
    EXPECT_TRUE(p.SectionsSym);
    EXPECT_TRUE(p.SmoothSections);
    EXPECT_TRUE(p.PictureChanged);
    EXPECT_EQ(p.CadreMappedOnPicture.GetCount(), 4);
    // Frames of 3 and 5 points give the default; a description ending after position 17 keeps
    // symmetric sections, 72 points and 30 rings.
    for (const char* line : {"description=(0,0,0,0,0,0,0,0,,,,,1,3,1,1,2,2,3,3,,0,1)",
                             "description=(0,0,0,0,0,0,0,0,,,,,1,5,1,1,2,2,3,3,4,4,5,5,,0,1)"}) {
        t_pWing q;
        // Set to the opposite of the expected value, so the check below shows that reading the
        // line sets it and not the constructor.
        q.SectionsSym = false;
        q.DES_InitFromLigneDescription(line);
        // The fourth corner of the default frame, proof that the points in the line were not used.
        EXPECT_EQ(q.CadreMappedOnPicture.Items(3), (t_vect2{640, 480})) << line;
        // This is the last value in both lines. Reading it correctly means that the 3 or 5
        // rejected points were still stepped over.
        EXPECT_EQ(q.f_StructureRotationMode, 1) << line;
        EXPECT_TRUE(q.SectionsSym) << line;
        EXPECT_EQ(q.f_WingNPtsPerSec, 72) << line;
        EXPECT_EQ(q.f_WingNbMeshSections, 30) << line;
        EXPECT_TRUE(q.SmoothSections) << line;
    }
}

TEST(WingBlock, ListLinesAndTheirContinuation) {
    t_pWing p;
    // Each list is split over two lines by a closing slash. The second bracket of "sectionscustom"
    // has one point, (7,8), and both level and part 1.
    feed_wing(p,
              {"cintre=(5,40)", "sections=(0)(5)/", "(10)",
               "sectionscustom=(3,1,2,abc,4,5,6,0,0,0,0,-1,,0,0,-1,,0,0)/", "(1,7,8,0,0,1,1,0,,0,0,0,,0,0)",
               "sectionsref=(first)/", "(second)(third)", "ancragesinduits=( top ,1,2,3)/", "(b,4,5,6)"});
    EXPECT_FLOAT_EQ(p.f_vaCintre, 0.05f);
    EXPECT_FLOAT_EQ(p.f_poCintre, 0.4f);
    // The levels 0 and 5 from the first line and 10 from the continued one.
    EXPECT_EQ(p.f_sections.f_LevelHeights.GetCount(), 3);
    // "sectionsref" has three labels for two sections; the surplus "third" must not create a
    // section.
    ASSERT_EQ(p.f_sections.GetCount(), 2);
    // The word reads 0 and the values after it keep their places.
    const t_polygone_2d& outline = p.f_sections.get_element(0)->f_PolySection;
    ASSERT_EQ(outline.GetCount(), 3);
    // The coordinates 1,2,abc,4,5,6 give (1,2), (0,4) and (5,6). Dropping the word instead would
    // have shifted the later values by one.
    EXPECT_EQ(outline.Items(1), (t_vect2{0, 4}));
    EXPECT_EQ(outline.Items(2), (t_vect2{5, 6}));
    EXPECT_EQ(p.f_sections.get_element(1)->f_idLevel, 1);
    EXPECT_EQ(p.f_sections.get_element(0)->f_RefSection, "first");
    EXPECT_EQ(p.f_sections.get_element(1)->f_RefSection, "second");
    // Names of induced anchors are trimmed and upper-cased on reading: " top " becomes "TOP".
    EXPECT_EQ(test::lines_of(p.listeNoms), (WingLines{"TOP", "B"}));

    // A new first line starts the lists again.
    feed_wing(p, {"sections=(1)", "sectionscustom=(0,0,0,0,0,0,,0,0,0,,0,0)"});
    // One level and one section, not four and three: a line with a keyword clears its list,
    // whereas a continued line adds to it.
    EXPECT_EQ(p.f_sections.f_LevelHeights.GetCount(), 1);
    EXPECT_EQ(p.f_sections.GetCount(), 1);

    // Without sections or levels, no list lines.
    const WingLines empty = wing_lines(t_pWing());
    for (const std::string& line : empty) {
        // A search limited to position 0 returns 0 just when the line starts with the word, so
        // this also covers "sectionscustom" and "sectionsref".
        EXPECT_NE(line.rfind("sections", 0), 0u) << line;
        EXPECT_NE(line.rfind("ancragesinduits", 0), 0u) << line;
    }
}

// A part index read as a large number builds no more than the parts a wing takes, and says so; the
// section is kept and written back.
TEST(WingSections, PartIndexAboveTheBoundBuildsNoMoreParts) {
    // Created before the wing is read and queried, so that it is in place when the notice is
    // given.
    test::RecordingNotifier notifier;
    t_pWing p;
    p.nom = "W";
    // The fifth value of a bracket without points or connections is the part index, here 0 and
    // 40640.
    feed_wing(p, {"sectionscustom=(0,0,0,0,0,0,,0,0,0,,0,0)(0,0,0,0,40640,0,,0,0,0,,0,0)"});
    ASSERT_EQ(p.f_sections.GetCount(), 2);
    EXPECT_EQ(p.f_sections.get_element(1)->f_idPart, 40640);
    // The highest index would ask for 40641 parts. The count is cut to the bound, while the
    // section itself keeps its index.
    EXPECT_EQ(p.f_sections.FindNbPart(), kWingMaxParts);
    // Reading and counting together give one notice, not one for each step.
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(
        notifier.notices[0],
        "The wing \"W\" has a section of part 40640; only parts 0 to 7 are built, the most a wing takes.");
}

TEST(WingSections, ListQueries) {
    t_WingSectionList list;
    list.ajouterSection(wing_section(0, 0, "mast"));
    list.ajouterSection(wing_section(0, 2, "flap"));
    // The count is the highest part index plus one, so parts 0 and 2 make three although part 1
    // has no section.
    EXPECT_EQ(list.FindNbPart(), 3);
    EXPECT_EQ(t_WingSectionList().FindNbPart(), 0);
    // A level of -1 matches any level, so the part alone decides. In the next call the part is
    // left open, but no section lies at level 1.
    EXPECT_EQ(list.FindWingSection(-1, 2), list.get_element(1));
    EXPECT_EQ(list.FindWingSection(1, -1), nullptr);

    int32_t av = 0;
    int32_t ap = 0;
    // Without level heights there is nothing to point at, and both indexes come back as -1.
    list.FindSectionLevelsAtHeight(3, av, ap);
    EXPECT_EQ(av, -1);
    EXPECT_EQ(ap, -1);
    for (const float h : {0.0f, 5.0f, 10.0f})
        list.f_LevelHeights.Ajouter(h);
    const struct {
        float height;
        int32_t below;
        // Height 7 lies between the levels at 5 and 10, giving 1 and 2. A height exactly on a
        // level gives that level twice, and one outside the range gives the nearest end twice.
        int32_t above;
    } levelCases[] = {{7, 1, 2}, {5, 1, 1}, {12, 2, 2}, {-1, 0, 0}, {0, 0, 0}};
    for (const auto& c : levelCases) {
        list.FindSectionLevelsAtHeight(c.height, av, ap);
        EXPECT_EQ(av, c.below) << c.height;
        EXPECT_EQ(ap, c.above) << c.height;
    }

    t_WingSection& mast = *list.get_element(0);
    mast.f_listeConnexions.Ajouter({1, 2});
    mast.f_listeConnexionsNames.Add("Luff");
    mast.f_listeConnexions.Ajouter({3, 4});
    // Differs from the first name in case alone. The search ignores case, so the first of the two
    // is the one found.
    mast.f_listeConnexionsNames.Add("LUFF");
    EXPECT_EQ(mast.FindConnection("luff"), (t_vect2{1, 2}));
    EXPECT_EQ(mast.FindConnection("none"), (t_vect2{0, 0}));
    // The calculated 3D points are a separate list, still empty here; a name without such a point
    // gives zero.
    EXPECT_EQ(mast.FindConnection3D("luff"), (t_vect3{0, 0, 0}));
    mast.f_listeConnexions3DCalculated.ajouter({5, 6, 7});

    t_WingSection& flap = *list.get_element(1);
    // The flap refers to no part yet, so the caller's fallback point comes back unchanged.
    EXPECT_EQ(list.FindConnection3DFromRef(flap, {9, 9, 9}), (t_vect3{9, 9, 9}));
    flap.f_ConnectedToPart = 0;
    flap.f_ConnectedToConnexion = "LUFF";
    EXPECT_EQ(list.FindSectionRef(flap), &mast);
    // "LUFF" resolves to the first connection, at index 0, and the calculated point at that same
    // index is returned.
    EXPECT_EQ(list.FindConnection3DFromRef(flap, {9, 9, 9}), (t_vect3{5, 6, 7}));

    // Doubles the level heights, the connection points and the calculated 3D points alike, so they
    // still fit together afterwards.
    list.Scale(2);
    EXPECT_FLOAT_EQ(list.f_LevelHeights.GET_valeur(2), 20.0f);
    EXPECT_EQ(mast.FindConnection("Luff"), (t_vect2{2, 4}));
    EXPECT_EQ(mast.FindConnection3D("Luff"), (t_vect3{10, 12, 14}));
    EXPECT_TRUE(mast.IsMastPart());
    EXPECT_FALSE(flap.IsMastPart());

    // Taken before the list is emptied, so the counts below show that the copy holds its own
    // sections and levels.
    const t_WingSectionList copy(list);
    // mast and flap refer to elements of this list and are not used after this call.
    list.Vider(true);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.f_LevelHeights.GetCount(), 3);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.f_LevelHeights.GetCount(), 0);
}

} // namespace
} // namespace tv
