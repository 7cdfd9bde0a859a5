/*
 * Feeds short line lists and files to ReadDesScene and checks the element tree, the name lists and
 * the warnings that come out. The fixture fills a registry with test kinds, so a bracketed or
 * braced keyword leads to parameter creation, line parsing, hooks and element creation, ending in
 * target or in an open frame. The kinds keep their parameters and the hooks leave marks, which
 * lets a test see what the reader handed over. Round-trip tests write a tree, read it and write it
 * again. Path tests depend on the reference file, whose folder bounds what is accepted.
 */
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "platform/string_list.h"
#include "support/byte_builder.h"
#include "support/recording_notifier.h"
#include "support/string_lists.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numbers>

namespace tv {

// The developed pieces of these tests: the offsets each piece was moved by.
class t_liste_ImageBase {
public:
    // The class stands in tv, outside the unnamed namespace, because ReadDesScene and
    // DevelopedPieces name it in their signatures; a class of the same name in the unnamed
    // namespace would be a different type.
    std::vector<t_vect2> moves;
};

namespace {

using test::lines_of;

constexpr float kPi = std::numbers::pi_v<float>;

// Parameters of every test kind: the common ones, a length, a path, a half-tube flag and the
// description lines.
class KindParams : public t_pElt {
public:
    KindParams() = default;
    std::unique_ptr<t_pElt> get_copy() const override {
        // Plain new is used because the copy constructor is private: std::make_unique could not
        // call it, while this member function can.
        return std::unique_ptr<t_pElt>(new KindParams(*this));
    }
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_cont) override {
        if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_cont))
            return true;
        if (p_param == t_parametre::pa_Longueur) {
            longueur = read_line_float(pv_ligne, true, 0);
            return true;
        }
        return false;
    }
    void DES_InitFromLigneDescription(std::string_view p_ligne) override {
        descriptions.emplace_back(p_ligne);
    }
    float longueur = 0;
    std::string chemin;
    std::string projectFolder;
    bool demiTube = false;
    std::vector<std::string> descriptions;

private:
    KindParams(const KindParams&) = default;
};

KindParams& params_of(const t_element3D& e) {
    return dynamic_cast<KindParams&>(*e.GetpElt());
}

// What an element kind does when created: takes its parameters, names itself and places itself.
template <class Base> class KindElement : public Base {
public:
    explicit KindElement(std::unique_ptr<t_pElt> p_params, std::string p_class, bool p_rig = false)
        : f_params(std::move(p_params)), f_class(std::move(p_class)), f_rig(p_rig) {
        // The values are read from f_params because p_params is already empty after the move in
        // the initialiser list. The this-> prefix is needed since Base is a template parameter, so
        // its members are looked up only when the class is instantiated.
        this->Setidentificateur(f_params->nom);
        this->Setposition(mat44_from_angles_translation(f_params->angles, f_params->posi, true));
    }
    std::string_view GetClassName() const override { return f_class; }
    std::unique_ptr<t_element3D> get_copy() const override { return nullptr; }
    t_pElt* GetpElt() const override { return f_params.get(); }
    bool IsElementRig() const override { return f_rig; }
    bool triangulated = false;

private:
    std::unique_ptr<t_pElt> f_params;
    std::string f_class;
    bool f_rig;
};

using LeafKind = KindElement<t_3dFilaire>;
using CompositeKind = KindElement<t_elt3d_complexe>;
using FrameKind = KindElement<t_repere_cplx>;

ElementKindEntry entry_of(std::function<std::unique_ptr<t_element3D>(std::unique_ptr<t_pElt>)> make) {
    ElementKindEntry entry;
    entry.create_params = [] { return std::make_unique<KindParams>(); };
    entry.create_element = std::move(make);
    return entry;
}

// The lambda copies class_name as a pointer, not its text, so the text must outlive the registry
// entry. The string literals passed here do.
template <class T> ElementKindEntry entry_for(const char* class_name, bool rig = false) {
    return entry_of(
        [=](std::unique_ptr<t_pElt> p) { return std::make_unique<T>(std::move(p), class_name, rig); });
}

// The kinds of these tests, registered for the scope of each test.
class DesReaderTest : public test::TempDirTest {
protected:
    DesReaderTest() : scope(registry) {
        ElementKindEntry cone = entry_for<LeafKind>("t_Cone");
        cone.cone_length = [](const t_pElt& p) { return dynamic_cast<const KindParams&>(p).longueur; };
        registry.Register(1, cone);
        registry.Register(3, entry_for<CompositeKind>("t_Tube"));
        // Kinds 3 and 4 build the same class; demiTube, set by before_create on the parameters, is
        // the mark that tells a DEMITUBE from a TUBE.
        ElementKindEntry demi = entry_for<CompositeKind>("t_Tube");
        demi.before_create = [](t_pElt& p) { dynamic_cast<KindParams&>(p).demiTube = true; };
        registry.Register(4, demi);
        registry.Register(5, entry_for<LeafKind>("t_Ancrage"));
        ElementKindEntry file = entry_for<LeafKind>("t_fichier");
        file.set_chemin = [](t_pElt& p, const std::string& chemin, const std::string& folder) {
            dynamic_cast<KindParams&>(p).chemin = chemin;
            dynamic_cast<KindParams&>(p).projectFolder = folder;
        };
        registry.Register(7, file);
        registry.Register(34, entry_for<LeafKind>("t_tri_gv3"));
        ElementKindEntry attach = entry_for<LeafKind>("t_tri_ancrages");
        attach.after_place = [](t_element3D& e) { dynamic_cast<LeafKind&>(e).triangulated = true; };
        registry.Register(40, attach);
        registry.Register(48, entry_for<LeafKind>("t_Mat", true));
        registry.Register(52, entry_for<FrameKind>("t_repere_mat"));
        registry.Register(54, entry_for<LeafKind>("t_Carre"));
        registry.Register(75, entry_for<FrameKind>("t_DhowRig"));
        ElementKindEntry fsi = entry_for<FrameKind>("t_FSIBatchResultsSet");
        fsi.set_chemin = file.set_chemin;
        registry.Register(79, fsi);
    }

    // An empty file name makes the reader take the lines from the list. Elements go to target and
    // names to the two lists; no list of developed pieces is given, so nothing is developed.
    // Without a reference there is no project folder, and element paths are refused.
    void read(const std::vector<std::string>& lines, const std::string& reference = "") {
        TStringList list;
        for (const std::string& line : lines)
            list.Add(line);
        ReadDesScene("", &list, target, nullptr, &element_names, &anchor_names, reference);
    }

    t_element3D* child(const t_elt3d_complexe& composite, int i) const {
        return composite.Getelements().get_element(i);
    }
    t_repere_cplx& frame(int i) const { return dynamic_cast<t_repere_cplx&>(*child(target, i)); }
    // Lists direct children only, in stored order, so one comparison checks both which elements
    // were added and in what order. Nested frames need a call of their own.
    std::vector<std::string> names_below(const t_elt3d_complexe& composite) const {
        std::vector<std::string> names;
        for (int i = 0; i < composite.Getelements().GetCount(); ++i)
            names.push_back(child(composite, i)->Getidentificateur());
        return names;
    }

    // Must be declared before scope, which is built from it: members are constructed in
    // declaration order and destroyed in reverse, so the registry outlives its scope.
    ElementKindRegistry registry;
    ScopedElementKindRegistry scope;
    test::RecordingNotifier notifier;
    t_elt3d_complexe target;
    TStringList element_names;
    TStringList anchor_names;
};

void expect_near(t_vect3 a, t_vect3 b) {
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], 1e-5f) << "component " << k;
}

TEST(ElementKindRegistryTest, OnlyTheCreationTableAndFrameKindsRegister) {
    ElementKindRegistry registry;
    ElementKindEntry entry = entry_for<LeafKind>("x");
    EXPECT_TRUE(registry.Register(1, entry));
    EXPECT_TRUE(registry.Register(52, entry));
    EXPECT_TRUE(registry.Register(79, entry));
    EXPECT_FALSE(registry.Register(10, entry)); // TORE is recognised, never created
    EXPECT_FALSE(registry.Register(0, entry));
    EXPECT_FALSE(registry.Register(2, ElementKindEntry{}));
    EXPECT_NE(registry.Find(1), nullptr);
    EXPECT_EQ(registry.Find(10), nullptr);
    EXPECT_EQ(registry.Find(2), nullptr);
    // HasPath answers from the kind number alone: 74 was never registered here and still has a
    // path.
    EXPECT_TRUE(ElementKindRegistry::HasPath(74));
    EXPECT_FALSE(ElementKindRegistry::HasPath(5));
}

TEST_F(DesReaderTest, FrameWithAnAnchor) {
    read({"#versionDES=2", "{", "translation=(1,2,3)", "rotation=(0,90,0)", "nom=frame one", "", "[ANCRAGE",
          "nom=A1", "position=(0,0,1)", "]", "}"});
    ASSERT_EQ(target.Getelements().GetCount(), 1);
    t_repere_cplx& f = frame(0);
    EXPECT_EQ(f.GetClassName(), "t_repere_cplx");
    EXPECT_EQ(f.Getidentificateur(), "frame one");
    // The rotation line is in degrees and has the opposite sign to the angles given to the matrix:
    // 90 becomes -pi/2 radians.
    EXPECT_EQ(f.Getposition(), mat44_from_angles_translation({0, -kPi / 2, 0}, {1, 2, 3}, true));
    ASSERT_EQ(f.Getelements().GetCount(), 1);
    t_element3D* anchor = child(f, 0);
    EXPECT_EQ(anchor->GetClassName(), "t_Ancrage");
    EXPECT_EQ(anchor->Getgenre(), "ANCRAGE");
    EXPECT_EQ(anchor->Getscene(), &target);
    EXPECT_EQ(lines_of(anchor_names), std::vector<std::string>{"A1"});
    EXPECT_EQ(lines_of(element_names), std::vector<std::string>{"A1"});
}

TEST_F(DesReaderTest, NamedConePlacesItsAnchorsFirst) {
    read({"{", "[CONE", "nom=C", "longueur=4", "position=(1,0,0)", "]", "}"});
    t_repere_cplx& f = frame(0);
    // The end anchors take the cone's name plus BASE and EXT and are added before the cone, so its
    // own name comes last. With position (1,0,0), length 4 and no angles, the base anchor stands
    // at (1,0,0) and the far one at (1,0,4).
    EXPECT_EQ(names_below(f), (std::vector<std::string>{"CBASE", "CEXT", "C"}));
    EXPECT_EQ(child(f, 0)->Getgenre(), "CONE");
    EXPECT_EQ(child(f, 2)->Getgenre(), "CONE");
    expect_near(mat44_get_translation(child(f, 0)->Getposition()), {1, 0, 0});
    expect_near(mat44_get_translation(child(f, 1)->Getposition()), {1, 0, 4});
    EXPECT_EQ(lines_of(anchor_names), (std::vector<std::string>{"CBASE", "CEXT"}));
    EXPECT_EQ(lines_of(element_names), (std::vector<std::string>{"CBASE", "CEXT", "C"}));

    // Unnamed, a cone has no anchors.
    t_elt3d_complexe other;
    TStringList lines;
    lines.Add("[CONE");
    lines.Add("]");
    ReadDesScene("", &lines, other, nullptr, nullptr, nullptr, "");
    EXPECT_EQ(other.Getelements().GetCount(), 1);
}

TEST_F(DesReaderTest, SymmetricConeAddsAMirrorBeforeTheCone) {
    read({"{", "[CONE", "nom=C", "longueur=2", "position=(0,0,3)", "angles=(10,0,20)", "visible=0",
          "code=Symetrique", "]", "}"});
    t_repere_cplx& f = frame(0);
    // Indices used below: the cone's anchors are 0 and 1, the mirror is 2, the mirror's anchors
    // with a final S are 3 and 4, and the written cone is 5. Mirror and cone share the name C, so
    // only the place in the list tells them apart.
    EXPECT_EQ(names_below(f), (std::vector<std::string>{"CBASE", "CEXT", "C", "CBASES", "CEXTS", "C"}));
    EXPECT_EQ(lines_of(anchor_names), (std::vector<std::string>{"CBASE", "CEXT", "CBASES", "CEXTS"}));
    EXPECT_EQ(lines_of(element_names),
              (std::vector<std::string>{"CBASE", "CEXT", "C", "CBASES", "CEXTS", "C"}));
    const KindParams& mirror = params_of(*child(f, 2));
    // Mirroring turns the first angle a into pi - a and negates the third, and z changes sign: 10
    // degrees becomes 170, 20 becomes -20, and height 3 becomes -3. Angles are stored in radians,
    // hence the conversion.
    EXPECT_FLOAT_EQ(mirror.angles[0], kPi - 10 * kPi / 180);
    EXPECT_FLOAT_EQ(mirror.angles[2], -20 * kPi / 180);
    EXPECT_FLOAT_EQ(mirror.posi[2], -3);
    EXPECT_EQ(params_of(*child(f, 5)).posi[2], 3.0f);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(child(f, i)->GetaDessiner()) << i;
        EXPECT_EQ(child(f, i)->Getgenre(), "CONE") << i;
    }
    // The mirror's far anchor stands at its length along the mirror's own z.
    const t_mat44 expected = mat44_multiply(child(f, 2)->Getposition(), mat44_translation({0, 0, 2}));
    EXPECT_EQ(child(f, 4)->Getposition(), expected);

    // Without a name the mirror still has its anchors, named by their suffixes alone.
    t_elt3d_complexe other;
    TStringList lines;
    for (const char* line : {"[CONE", "code=symetrique", "]"})
        lines.Add(line);
    TStringList anchors;
    ReadDesScene("", &lines, other, nullptr, nullptr, &anchors, "");
    EXPECT_EQ(names_below(other), (std::vector<std::string>{"", "BASES", "EXTS", ""}));
    EXPECT_EQ(lines_of(anchors), (std::vector<std::string>{"BASES", "EXTS"}));
}

TEST_F(DesReaderTest, GenreIsTheWrittenKeyword) {
    read({"[TRIGV3", "]", "[geomain", "]", "[CARRE", "nom=Q", "]", "[DEMITUBE", "]", "[GEOATTACH", "]"});
    ASSERT_EQ(target.Getelements().GetCount(), 5);
    // TRIGV3 and geomain lead to the same kind and both report GEOMAIN, so TRIGV3 acts as an alias
    // and a keyword written in lower case is accepted.
    EXPECT_EQ(child(target, 0)->Getgenre(), "GEOMAIN");
    EXPECT_EQ(child(target, 0)->GetClassName(), "t_tri_gv3");
    EXPECT_EQ(child(target, 1)->Getgenre(), "GEOMAIN");
    EXPECT_EQ(child(target, 2)->Getgenre(), "CARRE");
    EXPECT_EQ(lines_of(anchor_names), std::vector<std::string>{"Q"});
    EXPECT_TRUE(params_of(*child(target, 3)).demiTube);
    EXPECT_EQ(child(target, 3)->Getgenre(), "DEMITUBE");
    EXPECT_TRUE(dynamic_cast<LeafKind&>(*child(target, 4)).triangulated);
}

TEST_F(DesReaderTest, ElementsThatCreateNothingLeaveTheFrameAlone) {
    // The lines inside a TORE must be consumed with it. If they fell through to the open frame, F
    // would be renamed and locked. The MAT that follows shows that reading goes on normally
    // afterwards.
    read({"[TORE", "nom=T", "]", "{", "nom=F", "[TORE", "nom=renamed", "locked=1", "]", "[MAT", "nom=M", "]",
          "}"});
    ASSERT_EQ(target.Getelements().GetCount(), 1);
    EXPECT_EQ(frame(0).Getidentificateur(), "F");
    EXPECT_FALSE(frame(0).Getlocked());
    EXPECT_EQ(names_below(frame(0)), std::vector<std::string>{"M"});
    EXPECT_EQ(lines_of(element_names), std::vector<std::string>{"M"});

    // A kind of the creation table that nobody registered creates nothing either.
    t_elt3d_complexe other;
    TStringList lines;
    for (const char* line : {"[CABLE", "nom=x", "]"})
        lines.Add(line);
    ReadDesScene("", &lines, other, nullptr, nullptr, nullptr, "");
    EXPECT_EQ(other.Getelements().GetCount(), 0);
}

TEST_F(DesReaderTest, LockedAndDisplayFlags) {
    // Several strings share a row, but the reader sees one line after another: a plain frame with
    // two tubes, a DHOWRIG frame, and a REPEREMAT frame whose locked=1 follows its tube. The last
    // locked=1 belongs to no open frame.
    read({"{",     "locked=1",   "DisplayAllChildElems=0",
          "[TUBE", "locked=1",   "DisplayAllChildElems=0",
          "]",     "[TUBE",      "]",
          "}",     "{DHOWRIG",   "locked=1",
          "}",     "{REPEREMAT", "nom=inside",
          "[TUBE", "]",          "locked=1",
          "}",     "locked=1"});
    ASSERT_EQ(target.Getelements().GetCount(), 3);
    t_repere_cplx& plain = frame(0);
    EXPECT_TRUE(plain.Getlocked());
    EXPECT_FALSE(plain.GetDisplayAllChildElems());
    auto& first_tube = dynamic_cast<t_elt3d_complexe&>(*child(plain, 0));
    auto& second_tube = dynamic_cast<t_elt3d_complexe&>(*child(plain, 1));
    EXPECT_TRUE(first_tube.Getlocked());
    EXPECT_FALSE(first_tube.GetDisplayAllChildElems());
    EXPECT_FALSE(second_tube.Getlocked()) << "the pending flags reset after every closing bracket";
    EXPECT_TRUE(second_tube.GetDisplayAllChildElems());

    t_repere_cplx& dhow = frame(1);
    EXPECT_EQ(dhow.GetClassName(), "t_DhowRig");
    EXPECT_TRUE(dhow.Getlocked()) << "a frame with parameters takes its flags at once";

    t_repere_cplx& mast_frame = frame(2);
    EXPECT_EQ(mast_frame.GetClassName(), "t_repere_mat");
    EXPECT_EQ(params_of(mast_frame).nom, "inside");
    EXPECT_EQ(mast_frame.Getidentificateur(), "inside") << "placed from its parameters when closed";
    EXPECT_TRUE(mast_frame.Getlocked()) << "after an element, the frame's own lines set it at once";
    EXPECT_FALSE(dynamic_cast<t_elt3d_complexe&>(*child(mast_frame, 0)).Getlocked());
}

TEST_F(DesReaderTest, OneLineElementsAndContinuationsAcrossComments) {
    // A final slash means the list continues on the next line that is neither a comment nor blank.
    // Three points are gathered this way, and since (3,0,0,3) has no slash, nom=B is read as a
    // parameter again.
    read({"[ANCRAGE nom=A]", "[ANCRAGE", "deplaPoints=(1,0,0,1)/", "# a comment keeps the list going", "",
          "(2,0,0,2)/", "(3,0,0,3)", "nom=B", "]"});
    ASSERT_EQ(target.Getelements().GetCount(), 2);
    EXPECT_EQ(child(target, 0)->Getidentificateur(), "") << "parameters must stand on their own lines";
    const KindParams& b = params_of(*child(target, 1));
    ASSERT_EQ(b.deplaPoints.size(), 3u);
    EXPECT_EQ(b.deplaPoints[2].indice, 3);
    EXPECT_EQ(b.nom, "B");
}

TEST_F(DesReaderTest, UnclosedElementsAndFramesStayOut) {
    // Opening a second ANCRAGE drops the first, which never closed. The frame and the anchor in it
    // are still open when the lines end, so neither is added, and the name lost is not recorded.
    read({"[ANCRAGE", "nom=first", "[ANCRAGE", "nom=second", "]", "{", "[ANCRAGE", "nom=lost"});
    EXPECT_EQ(names_below(target), std::vector<std::string>{"second"});
    EXPECT_EQ(lines_of(element_names), std::vector<std::string>{"second"});

    t_elt3d_complexe other;
    TStringList lines;
    // Closing braces with no open frame, before and after the real one, are skipped, as is a flag
    // line outside a frame; none of them raises a warning.
    for (const char* line : {"}", "{", "nom=kept", "}", "}", "locked=1"})
        lines.Add(line);
    ReadDesScene("", &lines, other, nullptr, nullptr, nullptr, "");
    ASSERT_EQ(other.Getelements().GetCount(), 1);
    EXPECT_EQ(other.Getelements().get_element(0)->Getidentificateur(), "kept");
    EXPECT_TRUE(notifier.messages.empty());
}

// Frames named in code, nested, with their placements.
std::unique_ptr<t_repere_cplx> named_frame(const std::string& p_name, t_vect3 p_translation) {
    auto frame = std::make_unique<t_repere_cplx>();
    frame->Setidentificateur(p_name);
    frame->SetTranslation(p_translation);
    return frame;
}

// The lines of a frame, read into p_back and written again from what was read.
std::vector<std::string> written_read_and_written(t_element3D& p_frame, t_elt3d_complexe& p_back,
                                                  std::vector<std::string>& p_first) {
    TStringList written;
    p_frame.Ecrire_DansStringList(written, "", nullptr, false, false);
    p_first = lines_of(written);
    ReadDesScene("", &written, p_back, nullptr, nullptr, nullptr, "");
    TStringList rewritten;
    // If the read gave anything but one element, rewritten stays empty, so the caller's comparison
    // fails without touching a missing element.
    if (p_back.Getelements().GetCount() == 1)
        p_back.Getelements().get_element(0)->Ecrire_DansStringList(rewritten, "", nullptr, false, false);
    return lines_of(rewritten);
}

TEST_F(DesReaderTest, NamesEndingInABraceOrBracketReadBackAsWritten) {
    // The text { / {} / nom=} read by itself: a parameter line ending in a brace closes the frame.
    read({"{", "{}", "nom=}"});
    ASSERT_EQ(target.Getelements().GetCount(), 1);
    EXPECT_EQ(frame(0).Getidentificateur(), "}");
    EXPECT_EQ(frame(0).Getelements().GetCount(), 1);

    // A tree holding such names writes, reads and writes to the same text, and reads as it was.
    std::unique_ptr<t_repere_cplx> mast = named_frame("MAST]", {0, 5, 0});
    mast->ajouter_element(named_frame("SPREADER \\}", {0.5f, 0, 0}));
    std::unique_ptr<t_repere_cplx> brace = named_frame("}", {0, 0, -1});
    brace->ajouter_element(named_frame("", {0, 0, 0}));
    std::unique_ptr<t_repere_cplx> rig = named_frame("RIG}", {1, 2, 3});
    // Children are added before their parents are moved, because mast and brace are empty pointers
    // afterwards.
    rig->ajouter_element(std::move(mast));
    rig->ajouter_element(std::move(brace));
    t_elt3d_complexe back;
    std::vector<std::string> written;
    // The call fills written, which is also the expected value. EXPECT_EQ takes it by reference,
    // so the comparison sees the filled vector whatever the order of evaluation.
    EXPECT_EQ(written_read_and_written(*rig, back, written), written);
    ASSERT_EQ(back.Getelements().GetCount(), 1);

    const auto& read_rig = dynamic_cast<const t_repere_cplx&>(*back.Getelements().get_element(0));
    EXPECT_EQ(read_rig.Getidentificateur(), "RIG}");
    EXPECT_EQ(read_rig.GetTranslation(), (t_vect3{1, 2, 3}));
    EXPECT_EQ(names_below(read_rig), (std::vector<std::string>{"MAST]", "}"}));
    const auto& read_mast = dynamic_cast<const t_repere_cplx&>(*read_rig.Getelements().get_element(0));
    EXPECT_EQ(names_below(read_mast), std::vector<std::string>{"SPREADER \\}"});
    EXPECT_EQ(read_mast.GetTranslation(), (t_vect3{0, 5, 0}));
}

TEST_F(DesReaderTest, NumbersNoFloatHoldsAreRefusedAndNeverWritten) {
    // The largest float is about 3.4028e38, so 1e39 and -3.5E38 do not fit, and 1e400 exceeds even
    // a double. Only the refused component becomes 0: (0,1e39,2) is read as (0,0,2).
    read({"{", "translation=(0,1e39,2)", "rotation=(1e400,0,0)", "}", "{", "translation=(-3.5E38,1,1)", "}"});
    ASSERT_EQ(target.Getelements().GetCount(), 2);
    EXPECT_EQ(frame(0).GetTranslation(), (t_vect3{0, 0, 2}));
    EXPECT_EQ(frame(0).GetRotation(), (t_vect3{0, 0, 0}));
    EXPECT_EQ(frame(1).GetTranslation(), (t_vect3{0, 1, 1}));
    // One warning names every line that lost a number.
    ASSERT_EQ(notifier.messages.size(), 1u);
    const std::string& message = notifier.messages[0];
    EXPECT_NE(message.find("line 2: translation=(0,1e39,2)"), std::string::npos) << message;
    EXPECT_NE(message.find("line 3: rotation=(1e400,0,0)"), std::string::npos) << message;
    EXPECT_NE(message.find("line 6: translation=(-3.5E38,1,1)"), std::string::npos) << message;

    // What a computation left infinite or undefined is written as a number that reads back and
    // writes the same again.
    std::unique_ptr<t_repere_cplx> odd =
        named_frame("ODD", {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::infinity()});
    t_elt3d_complexe back;
    std::vector<std::string> written;
    EXPECT_EQ(written_read_and_written(*odd, back, written), written);
    // Infinity is written as the largest float with its sign and NaN as 0. The 15 digits are
    // rounded slightly upwards, yet they still read back as that same float, so the second writing
    // matches and no new warning appears.
    EXPECT_THAT(written, ::testing::Contains("translation=(3.40282346638529E38,0,-3.40282346638529E38)"));
    EXPECT_EQ(notifier.messages.size(), 1u);
}

TEST_F(DesReaderTest, FramesNestedTooDeepStopTheRead) {
    std::vector<std::string> lines;
    lines.push_back("[ANCRAGE");
    lines.push_back("]");
    for (int i = 0; i <= kMaxDesFrameDepth; ++i)
        lines.push_back("{");
    lines.push_back("[ANCRAGE");
    lines.push_back("]");
    read(lines);
    // The loop opened one frame more than kMaxDesFrameDepth. Only the anchor read before the
    // braces remains, since no frame was ever closed and so none was added.
    EXPECT_EQ(target.Getelements().GetCount(), 1);
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_THAT(notifier.messages[0], testing::HasSubstr("256"));
}

TEST_F(DesReaderTest, ResultsSetFrameAsItsWriterWritesIt) {
    const std::string reference = temp.file("project.xvk");
    read({"{FSIBATCH", "nom=Run 1", "visible=1", "translation=(0,0,1)", "rotation=(0,0,0)", "chemin=",
          "description=(batch.fsi)", "{", "nom=inner", "}", "}", "[FSIBATCH", "chemin=../elsewhere", "]"},
         reference);
    ASSERT_EQ(target.Getelements().GetCount(), 2);
    t_repere_cplx& set = frame(0);
    EXPECT_EQ(set.GetClassName(), "t_FSIBatchResultsSet");
    const KindParams& params = params_of(set);
    // An empty chemin stands for the folder of the reference file, which is temp.path() because
    // project.xvk lies directly in it.
    EXPECT_EQ(params.chemin, temp.path());
    EXPECT_THAT(params.descriptions, testing::ElementsAre("description=(batch.fsi)"));
    EXPECT_EQ(set.Getidentificateur(), "Run 1");
    expect_near(mat44_get_translation(set.Getposition()), {0, 0, 1});
    EXPECT_EQ(names_below(set), std::vector<std::string>{"inner"});
    EXPECT_EQ(params_of(*child(target, 1)).chemin, "../elsewhere") << "a batch file name is kept as read";
    EXPECT_TRUE(notifier.messages.empty()) << "nothing is opened there";
}

TEST_F(DesReaderTest, ElementPathsAreCheckedAgainstTheProjectFolderAndOnlyAcceptedOnesStored) {
    namespace fs = std::filesystem;
    const std::string project = temp.file("project");
    fs::create_directories(project + "/sub");
    fs::create_directories(temp.file("outside"));
    // The link has a name inside the project but leads outside, so a check of the written text
    // alone would accept it.
    fs::create_directory_symlink(temp.file("outside"), project + "/link");
    const std::string reference = project + "/boat.xvk";

    // The elements by index: 0 empty, 1 with spaces around it, 2 with backslashes, 3 climbing out,
    // 4 and 5 absolute inside and outside the project, 6 through the link, 7 with a drive letter.
    // Indices 3, 5, 6 and 7 are expected to be refused.
    read({"[FICHIER",
          "chemin=",
          "]",
          "[FICHIER",
          "chemin= Sub ",
          "]",
          "[FICHIER",
          "chemin=sub\\..\\sub",
          "]",
          "[FICHIER",
          "chemin=../outside",
          "]",
          "[FICHIER",
          "chemin=" + project + "/sub",
          "]",
          "[FICHIER",
          "chemin=" + temp.file("outside"),
          "]",
          "[FICHIER",
          "chemin=link",
          "]",
          "[FICHIER",
          "chemin=C:\\boats",
          "]"},
         reference);
    ASSERT_EQ(target.Getelements().GetCount(), 8);
    EXPECT_EQ(params_of(*child(target, 0)).chemin, project);
    EXPECT_EQ(params_of(*child(target, 0)).projectFolder, project);
    EXPECT_EQ(params_of(*child(target, 1)).chemin, "Sub") << "the case is kept";
    EXPECT_EQ(params_of(*child(target, 2)).chemin, "sub\\..\\sub");
    EXPECT_EQ(params_of(*child(target, 4)).chemin, project + "/sub");
    // A refused folder never reaches the element: it keeps no path.
    for (int refused : {3, 5, 6, 7}) {
        EXPECT_EQ(params_of(*child(target, refused)).chemin, "") << refused;
        EXPECT_EQ(params_of(*child(target, refused)).projectFolder, "") << refused;
    }
    ASSERT_EQ(notifier.messages.size(), 1u) << "one message names every refused path";
    const std::string& message = notifier.messages[0];
    for (const std::string& refused :
         {std::string("../outside"), temp.file("outside"), std::string("link"), std::string("C:\\boats")})
        EXPECT_THAT(message, testing::HasSubstr("\n" + refused)) << refused;
    EXPECT_THAT(message, testing::Not(testing::HasSubstr("sub\\..\\sub")));

    std::string resolved;
    EXPECT_TRUE(check_element_path("sub\\..\\sub", project, resolved));
    EXPECT_EQ(resolved, fs::weakly_canonical(project + "/sub").string());
    EXPECT_TRUE(check_element_path(project, project, resolved));
    // No file.dxf exists, so the check must resolve the existing link in front of it to see that
    // the path leads outside.
    EXPECT_FALSE(check_element_path("link/file.dxf", project, resolved));
    EXPECT_FALSE(check_element_path("//server/share", project, resolved));
    // The name project2 starts with the same letters as project, so comparing the paths as string
    // prefixes would take it as inside. Folder names must be compared whole.
    EXPECT_FALSE(check_element_path("../project2", project, resolved));
    EXPECT_FALSE(check_element_path("sub", "", resolved)) << "no project folder: nothing is accepted";
    // A refusal must also leave resolved empty, although an earlier accepted call had filled it.
    EXPECT_EQ(resolved, "");
}

TEST_F(DesReaderTest, WithoutAReferenceFileEveryPathIsRefused) {
    read({"[FICHIER", "chemin=", "]", "[FICHIER", "chemin=models", "]"});
    EXPECT_EQ(params_of(*child(target, 0)).chemin, "");
    EXPECT_EQ(params_of(*child(target, 1)).chemin, "");
    ASSERT_EQ(notifier.messages.size(), 1u);
    EXPECT_THAT(notifier.messages[0], testing::HasSubstr("\nmodels"));
}

TEST_F(DesReaderTest, ReadsAWindows1252File) {
    const std::string file = temp.file("scene.des");
    TStringList ignored;
    ignored.Add("[CARRE");
    ignored.Add("]");
    // Windows-1252 with any line ends, or UTF-8 after its mark.
    for (const std::string& bytes : {std::string("{\r\n[ANCRAGE\r\nnom=M\xE2t\r\n]\r\n}\r\n"),
                                     std::string("{\r[ANCRAGE\nnom=M\xE2t\r]\r\n}"),
                                     std::string("\xEF\xBB\xBF{\n[ANCRAGE\nnom=M\xC3\xA2t\n]\n}\n")}) {
        // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end
        // of the statement, so the bytes are written out before ReadDesScene opens the file.
        std::ofstream(file, std::ios::binary) << bytes;
        t_elt3d_complexe read;
        ReadDesScene(file, &ignored, read, nullptr, nullptr, nullptr, "");
        ASSERT_EQ(read.Getelements().GetCount(), 1);
        const auto& frame = dynamic_cast<const t_elt3d_complexe&>(*read.Getelements().get_element(0));
        ASSERT_EQ(frame.Getelements().GetCount(), 1);
        // Byte E2 in Windows-1252 and bytes C3 A2 in UTF-8 are the same letter, so all three
        // inputs must give one and the same name.
        EXPECT_EQ(frame.Getelements().get_element(0)->Getidentificateur(), "M\u00e2t");
    }

    // A missing file reads nothing, even with lines given.
    t_elt3d_complexe other;
    ReadDesScene(temp.file("missing.des"), &ignored, other, nullptr, nullptr, nullptr, "");
    EXPECT_EQ(other.Getelements().GetCount(), 0);
}

// Pieces of the heights given, each centred on the origin.
class StackedPieces : public DevelopedPieces {
public:
    explicit StackedPieces(std::vector<float> p_heights)
        : heights(std::move(p_heights)), moves(heights.size()) {}
    int32_t GetCount() const override { return static_cast<int32_t>(heights.size()); }
    float GetHeight(int32_t i) const override { return heights[static_cast<size_t>(i)]; }
    // Records the offset and overwrites any earlier one. A piece must be moved before AppendCopy,
    // which stores the offset current at that time.
    void MoveBy(int32_t i, float dx, float dy) override { moves[static_cast<size_t>(i)] = {dx, dy}; }
    void AppendCopy(int32_t i, t_liste_ImageBase& list) override {
        list.moves.push_back(moves[static_cast<size_t>(i)]);
    }
    // Declared before moves, because the constructor sizes moves from heights and members are
    // initialised in declaration order.
    std::vector<float> heights;
    std::vector<t_vect2> moves;
};

class TestDeveloper : public IPieceDeveloper {
public:
    // Ignores the mesh's shape: the name is noted and three pieces of heights 1, 2 and 1 are
    // returned, so the expected offsets can be worked out by hand.
    std::unique_ptr<DevelopedPieces> Develop(t_3dFilaire& mesh, const t_infosZones&) override {
        developed.push_back(mesh.Getidentificateur());
        return std::make_unique<StackedPieces>(std::vector<float>{1, 2, 1});
    }
    std::vector<std::string> developed;
};

TEST_F(DesReaderTest, DevelopedElementsArePiecesStackedDownwards) {
    TestDeveloper developer;
    // The developer is installed globally and lives on this test's stack, so the previous one must
    // be restored before the function returns. No ASSERT, which could return early, stands between
    // the two calls.
    IPieceDeveloper* previous = set_piece_developer(&developer);
    t_liste_ImageBase pieces;
    TStringList lines;
    for (const char* line : {"[ANCRAGE", "nom=D", "code=developpement", "]", "[ANCRAGE", "nom=K", "]"})
        lines.Add(line);
    ReadDesScene("", &lines, target, &pieces, nullptr, nullptr, "");
    set_piece_developer(previous);
    EXPECT_EQ(developer.developed, std::vector<std::string>{"D"});
    ASSERT_EQ(pieces.moves.size(), 3u);
    // Heights 1, 2, 1: bottoms and tops 0.1 apart.
    EXPECT_FLOAT_EQ(pieces.moves[0][1], -0.6f);
    // Pieces are centred on the origin, so an offset is the top minus half the height. The first
    // runs from -0.1 to -1.1, centre -0.6; the second from -1.2 to -3.2, centre -2.2; the third
    // from -3.3 to -4.3, centre -3.8.
    EXPECT_FLOAT_EQ(pieces.moves[1][1], -2.2f);
    EXPECT_FLOAT_EQ(pieces.moves[2][1], -3.8f);
    EXPECT_EQ(pieces.moves[0][0], 0.0f);

    // Without a developer, or without a list, nothing is developed.
    t_3dFilaire mesh;
    DevelopElementToPieces(mesh, {}, &pieces);
    EXPECT_EQ(pieces.moves.size(), 3u);
}

TEST_F(DesReaderTest, AnchorNamesOfABuiltScene) {
    read({"[MAT",     "nom=Mast",     "]",        "{", "nom=locked", "locked=1",
          "[ANCRAGE", "nom=Hidden",   "]",        "}", "{",          "visible=0",
          "[ANCRAGE", "nom=InHidden", "]",        "}", "[CONE",      "nom=C",
          "]",        "[ANCRAGE",     "nom=mast", "]"});
    TStringList names;
    t_liste_Boolean visible;
    CollectAnchorNames(target, names, "", false, &visible, nullptr);
    // The cone C and its end anchors are left out, although those anchors are in target. The mast
    // counts, and names differing only by case are both kept.
    EXPECT_EQ(lines_of(names), (std::vector<std::string>{"Mast", "Hidden", "InHidden", "mast"}));
    ASSERT_EQ(visible.GetCount(), 4);
    EXPECT_TRUE(visible.GET_valeur(0));
    EXPECT_FALSE(visible.GET_valeur(2)) << "visibility runs through every composite";

    names.Clear();
    // The name given is left out whatever its case, which removes Mast and mast, and true skips
    // the locked frame and so Hidden.
    CollectAnchorNames(target, names, "MAST", true, nullptr, nullptr);
    EXPECT_EQ(lines_of(names), std::vector<std::string>{"InHidden"});

    auto& locked = dynamic_cast<t_elt3d_complexe&>(*child(target, 1));
    locked.SetenableSelectIfLocked(true);
    names.Clear();
    // With selection enabled, the locked frame contributes Hidden again even though true is
    // passed. The last argument names a composite to leave out, here the frame holding InHidden.
    CollectAnchorNames(target, names, "", true, nullptr, &dynamic_cast<t_elt3d_complexe&>(*child(target, 2)));
    EXPECT_EQ(lines_of(names), (std::vector<std::string>{"Mast", "Hidden", "mast"}));
}

} // namespace
} // namespace tv
