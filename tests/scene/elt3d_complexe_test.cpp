/*
 * Exercises the scene graph of composites through small stand-alone tests. Leaf is a stub that
 * counts its destructions and carries settable mass, references and parameters; composites hold
 * such leaves, and Tree builds the nested scene that the search, visibility, settings, mass and
 * reference tests start from. Calls go in at the root and the tests look at what reaches the
 * leaves or comes back from them. Ownership runs from parent to child, so the raw pointers kept
 * beside a tree are valid while that tree, or whoever took the element out of it, is alive.
 */
#include "scene/elt3d_complexe.h"
#include "scene/pelt.h"

#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "foundation/mat44.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "support/string_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>

namespace tv {
namespace {

constexpr float kPiComplexe = std::numbers::pi_v<float>;

// Smallest concrete parameter object. The copy constructor is private, so a copy can be had from
// outside through get_copy alone.
class ComplexeTestParams : public t_pElt {
public:
    ComplexeTestParams() = default;
    std::unique_ptr<t_pElt> get_copy() const override {
        // Plain new is needed here: std::make_unique would call the private copy constructor from
        // outside the class and not compile.
        return std::unique_ptr<t_pElt>(new ComplexeTestParams(*this));
    }

private:
    ComplexeTestParams(const ComplexeTestParams&) = default;
};

// A leaf that counts its destructions, has a mass at its origin, may carry a parameter object
// and may refer to other elements by (name, anchor) pairs.
class Leaf : public t_element3D {
public:
    // The counter is borrowed and must outlive the leaf and its copies, since the destructor
    // writes to it. A null pointer turns counting off.
    explicit Leaf(std::string p_name, float p_mass = 0, int* p_deaths = nullptr)
        : f_mass(p_mass), f_deaths(p_deaths) {
        Setidentificateur(p_name);
    }
    ~Leaf() override {
        if (f_deaths)
            ++*f_deaths;
    }
    std::string_view GetClassName() const override { return "Leaf"; }
    std::unique_ptr<t_element3D> get_copy() const override {
        return std::unique_ptr<t_element3D>(new Leaf(*this));
    }
    t_pElt* GetpElt() const override { return params.get(); }
    // The mass is reported whether or not the leaf is drawn, so leaving out hidden parts is the
    // work of the composite that asks. The centre is the leaf's own origin carried into the frame
    // of the caller.
    void CalculeMasseEtBarycentre(const t_mat44& p_repere, int32_t, t_elt3d_complexe*, float& pv_masse,
                                  t_vect3& pv_barycentre) override {
        pv_masse = f_mass;
        pv_barycentre = mat44_transform_point(GetFrame(p_repere), {0, 0, 0});
    }
    // Adds one line for each reference, empty names included. Position i in this list, in the list
    // of anchors and in refs therefore means the same reference, which the two setters below rely
    // on.
    void GetRefElementDependants(TStringList& pv_noms, bool, bool, TStringList*) override {
        for (const auto& ref : refs)
            pv_noms.Add(ref.first);
    }
    void GetRefInterneElementDependants(TStringList& pv_noms, bool, bool) override {
        for (const auto& ref : refs)
            pv_noms.Add(ref.second);
    }
    // The index is used unchecked, so it must be a position that GetRefElementDependants has just
    // listed.
    void SetNomRefElementDependant(int32_t i, const std::string& name) override {
        refs[static_cast<size_t>(i)].first = name;
    }
    void SetNomRefInterneElementDependant(int32_t i, const std::string& name) override {
        refs[static_cast<size_t>(i)].second = name;
    }
    // Elements named N publish the anchors N.A and N.B.
    void FillNomsAncragesInduitsDependantNomElem(const std::string& p_nom, TStringList& pv_noms) override {
        // The order matters: renaming pairs the old and new anchor lists by position, so N.A must
        // come first under the old name and under the new one.
        pv_noms.Add(p_nom + ".A");
        pv_noms.Add(p_nom + ".B");
    }
    // Overwrites the result instead of combining it with the value passed in. With several leaves
    // the composite has to do the combining, or the last leaf would decide for all.
    void ScaleElemVect3(t_vect3, bool, bool, bool& pv_resultat) override { pv_resultat = scalable; }

    std::vector<std::pair<std::string, std::string>> refs;
    std::unique_ptr<t_pElt> params;
    bool scalable = true;

private:
    // The parameter object is cloned through its own get_copy, because a unique_ptr cannot be
    // copied; a leaf without one gives a copy without one. The counter pointer is shared, so the
    // death of a copy is counted together with that of its source.
    Leaf(const Leaf& p_source)
        : t_element3D(p_source), refs(p_source.refs),
          params(p_source.params ? p_source.params->get_copy() : nullptr), scalable(p_source.scalable),
          f_mass(p_source.f_mass), f_deaths(p_source.f_deaths) {}
    float f_mass;
    // Not owned; shared by the leaf and its copies.
    int* f_deaths = nullptr;
};

// Takes the reference before the move empties the pointer. The parent owns the child afterwards,
// and the result keeps the concrete type so that a test can reach members such as refs or params.
template <class T> T& add_child(t_elt3d_complexe& parent, std::unique_ptr<T> child) {
    T& ref = *child;
    parent.ajouter_element(std::move(child));
    return ref;
}

using test::lines_of;

// Compares with a tolerance, since the points have gone through matrix products.
void expect_near_complexe(t_vect3 a, t_vect3 b) {
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(a[k], b[k], 1e-5f) << "component " << k;
}

// Follows one counter through adding, replacing, removing, copying and emptying. An element dies
// when it is replaced or when its list is emptied, but not when it is handed out.
TEST(ElementListTest, OwnsItsElements) {
    int deaths = 0;
    t_liste_elements_3d list;
    // The raw pointer is kept to check identity later, after the unique_ptr has been moved into
    // the list.
    t_element3D* a = new Leaf("A", 0, &deaths);
    list.ajouter(std::unique_ptr<t_element3D>(a));
    list.set_element(7, std::make_unique<Leaf>("B", 0, &deaths)); // past the end appends
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_element(1)->Getidentificateur(), "B");
    list.set_element(1, std::make_unique<Leaf>("C", 0, &deaths)); // replaces and frees B
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(list.get_element(1)->Getidentificateur(), "C");
    EXPECT_THROW(list.get_element(2), EListError);

    // A position outside the list, or a null element, gives a null result instead of the exception
    // that get_element throws.
    EXPECT_EQ(list.retirer_at_indice(5), nullptr);
    EXPECT_EQ(list.retirer_at_indice(-1), nullptr);
    EXPECT_EQ(list.retirer(nullptr), nullptr);
    std::unique_ptr<t_element3D> removed = list.retirer(a);
    EXPECT_EQ(removed.get(), a);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(deaths, 1);
    // The list holds C alone at this point. Adding A gives C, A, and reversing gives A, C.
    list.ajouter(std::move(removed));
    list.inverser();
    EXPECT_EQ(list.get_element(0), a);

    t_liste_elements_3d copy(list);
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_NE(copy.get_element(0), a);
    EXPECT_EQ(copy.get_element(0)->Getidentificateur(), "A");

    // The elements come out from the last to the first: the list is A, C and the vector is C, A,
    // so A is at position 1. Nothing is destroyed, and the vector is now the owner.
    std::vector<std::unique_ptr<t_element3D>> taken = list.vider_sans_detruire();
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].get(), a);
    EXPECT_EQ(deaths, 1);
    // Frees the two copies, which count on the same counter: 1 for B plus 2 makes 3. The originals
    // are still alive in the vector.
    copy.vider();
    EXPECT_EQ(deaths, 3);
}

TEST(ElementListTest, BorrowedElementsAreNeverFreedNorHandedOut) {
    // The counter and the two borrowed leaves are declared before the containers, so they are
    // destroyed after them and no list is left pointing at a dead leaf.
    int deaths = 0;
    Leaf borrowed("Sail", 0, &deaths);
    Leaf other("Rig", 0, &deaths);
    {
        t_elt3d_complexe composite;
        composite.ajouter_element_emprunte(borrowed);
        composite.ajouter_element(std::make_unique<Leaf>("Own", 0, &deaths));
        composite.ajouter_element_emprunte(other);
        EXPECT_TRUE(composite.Getelements().est_emprunte(&borrowed));
        EXPECT_EQ(composite.trouve_element("Sail", true), &borrowed);
        {
            // A copy owns copies of them all.
            const std::unique_ptr<t_element3D> copy = composite.get_copy();
            const auto& copied = dynamic_cast<t_elt3d_complexe&>(*copy).Getelements();
            ASSERT_EQ(copied.GetCount(), 3);
            EXPECT_NE(copied.get_element(0), &borrowed);
            // The borrowed mark belongs to the slot of the source list and is not carried over,
            // since the copy has made its own leaf.
            EXPECT_FALSE(copied.est_emprunte(copied.get_element(0)));
        }
        EXPECT_EQ(composite.retirer_element(&other), nullptr); // let go, not handed out
        EXPECT_EQ(composite.Getelements().GetCount(), 2);
        // The three leaves of the copy died at the end of the block above and were counted.
        // Starting again from zero leaves just the destruction of the composite to be measured.
        deaths = 0;
    }
    EXPECT_EQ(deaths, 1); // the owned one only
    t_liste_elements_3d list;
    list.ajouter_emprunte(borrowed);
    list.ajouter(std::make_unique<Leaf>("Own", 0, &deaths));
    // Two elements were in the list but one is returned, because the borrowed leaf is merely
    // dropped. The returned vector is a temporary, so the owned leaf dies at the end of this
    // statement and brings the counter to 2.
    EXPECT_EQ(list.vider_sans_detruire().size(), 1u);
    list.ajouter_emprunte(borrowed);
    // Replacing a borrowed element must not delete it, and the slot must lose its borrowed mark,
    // or the new leaf would not be freed with the list.
    list.set_element(0, std::make_unique<Leaf>("New", 0, &deaths));
    EXPECT_FALSE(list.est_emprunte(list.get_element(0)));
    EXPECT_EQ(deaths, 2); // the owned one handed out, not the borrowed one replaced
}

// root
//   frame "F" (translation (1,0,0)), holding leaf "Mast" and composite "Boom" (holding leaf "Clew")
//   leaf "Stay"
struct Tree {
    // Each raw pointer is taken before its element moves into the parent. The frame and Boom are
    // filled after they have been attached, which works because attaching moves the owner and not
    // the object.
    Tree() {
        auto f = std::make_unique<t_repere_cplx>();
        f->Setidentificateur("F");
        f->SetTranslation({1, 0, 0});
        // Turns the translation set above into the position matrix, so it has to follow
        // SetTranslation.
        f->ReInitFromParams(false);
        frame = f.get();
        root.ajouter_element(std::move(f));
        mast = &add_child(*frame, std::make_unique<Leaf>("Mast", 2));
        boom = &add_child(*frame, std::make_unique<t_elt3d_complexe>());
        boom->Setidentificateur("Boom");
        clew = &add_child(*boom, std::make_unique<Leaf>("Clew", 2));
        // Clew sits at (2,0,0) in Boom. Boom has no offset of its own and the frame adds (1,0,0),
        // so Clew is at (3,0,0) seen from the root.
        clew->Setposition(mat44_translation({2, 0, 0}));
        stay = &add_child(root, std::make_unique<Leaf>("Stay"));
        // Done last, when the tree is complete. The scene is the address of the member root, so a
        // Tree has to stay where it was built.
        root.reassigne_scene(&root);
    }
    // Owns the whole tree; the pointers below are views into it.
    t_elt3d_complexe root;
    t_repere_cplx* frame;
    Leaf* mast;
    t_elt3d_complexe* boom;
    Leaf* clew;
    Leaf* stay;
};

TEST(CompositeTest, ParentsAndRemoval) {
    Tree t;
    // The root has no parent, and the answer is the same null as for an element that is not in the
    // tree. A caller cannot tell the two cases apart by the result.
    EXPECT_EQ(t.root.parent_element(&t.root), nullptr);
    EXPECT_EQ(t.root.parent_element(t.stay), &t.root);
    EXPECT_EQ(t.root.parent_element(t.clew), t.boom);
    EXPECT_EQ(t.root.parent_element(t.mast), t.frame);
    Leaf outside("X");
    EXPECT_EQ(t.root.parent_element(&outside), nullptr);

    // The removal searches below the direct children: Clew leaves Boom, not the root. The caller
    // becomes the owner, which keeps t.clew valid for the comparison that follows.
    std::unique_ptr<t_element3D> clew = t.root.retirer_element_global(t.clew);
    EXPECT_EQ(clew.get(), t.clew);
    EXPECT_EQ(t.boom->Getelements().GetCount(), 0);
    EXPECT_EQ(t.root.retirer_element_global(&outside), nullptr);
    EXPECT_EQ(t.root.retirer_element_at_indice(9), nullptr);

    t.root.Setidentificateur("Root");
    // The names of the root and of the nested frame are cleared, while the leaf Mast keeps its
    // own.
    t.root.ResetIdentificateurRecurse();
    EXPECT_EQ(t.root.Getidentificateur(), "");
    EXPECT_EQ(t.frame->Getidentificateur(), "");
    EXPECT_EQ(t.mast->Getidentificateur(), "Mast");
}

TEST(CompositeTest, SearchesPassThroughTheTree) {
    Tree t;
    // Names are compared without letter case, as "clew" finds Clew and "f" finds F.
    EXPECT_EQ(t.root.trouve_element("clew", false), t.clew);
    EXPECT_EQ(t.root.trouve_element("f", true), t.frame);
    EXPECT_EQ(t.root.trouve_element("nothing", false), nullptr);

    t_mat44 frame{};
    // The frame that comes back includes the position of the element itself: (1,0,0) from F plus
    // (2,0,0) from Clew gives (3,0,0). Boom adds nothing, so the search for it below gives
    // (1,0,0).
    ASSERT_TRUE(t.root.trouve_chgt_repere("CLEW", mat44_identity(), frame));
    expect_near_complexe(mat44_get_translation(frame), {3, 0, 0});
    ASSERT_TRUE(t.root.trouve_chgt_repere_elem(t.boom, mat44_identity(), frame));
    expect_near_complexe(mat44_get_translation(frame), {1, 0, 0});
    // A failed search overwrites the output with the identity. The translation found for Boom does
    // not survive, so callers must test the result before they use the frame.
    EXPECT_FALSE(t.root.trouve_chgt_repere("nothing", mat44_identity(), frame));
    EXPECT_EQ(frame, mat44_identity());

    // Genre: a composite compares with letter case, a leaf without.
    t.boom->Setgenre("RIG");
    t.clew->Setgenre("RIG");
    ElementRefs found;
    t.root.trouve_elements_genre("rig", found, false);
    EXPECT_EQ(found, ElementRefs{t.clew});
    found.clear();
    t.root.trouve_elements_genre("RIG", found, false);
    // Boom comes before Clew: a composite is tested before the elements it holds. The class search
    // below likewise returns the leaves in depth-first order.
    EXPECT_EQ(found, (ElementRefs{t.boom, t.clew}));

    found.clear();
    t.root.trouve_elements_classe("LEAF", found, false);
    EXPECT_EQ(found, (ElementRefs{t.mast, t.clew, t.stay}));
    found.clear();
    t.root.trouve_elements_repere_cplx(found, false);
    EXPECT_EQ(found, ElementRefs{t.frame});

    // A hidden composite hides what it holds from searches for visible elements.
    t.frame->SetaDessiner(false);
    found.clear();
    t.root.trouve_elements_classe("Leaf", found, true);
    EXPECT_EQ(found, ElementRefs{t.stay});
    found.clear();
    t.root.trouve_elements_repere_cplx(found, true);
    EXPECT_TRUE(found.empty());
}

// In these calls the fourth argument asks for several finds and the fifth allows entering locked
// composites. Boom is renamed so that it and its child both contain the searched text.
TEST(CompositeTest, NameSearchStopsAtLockedCompositesAndAtTheFirstFind) {
    Tree t;
    t.boom->Setlocked(true);
    t.boom->Setidentificateur("BoomClew");
    ElementRefs found;
    t.root.trouve_elements_identContientString("Clew", found, false, true, false);
    EXPECT_EQ(found, ElementRefs{t.boom}) << "the locked composite's own name is still tested";
    found.clear();
    t.root.trouve_elements_identContientString("Clew", found, false, true, true);
    EXPECT_EQ(found, (ElementRefs{t.boom, t.clew}));
    found.clear();
    t.root.trouve_elements_identContientString("Clew", found, false, false, true);
    EXPECT_EQ(found, ElementRefs{t.boom}) << "one element wanted: no descent once one is found";
    found.clear();
    // Asking for one element can still return two. Mast is found inside F, which prevents going
    // down into Boom, but Stay is tested at its own level and is added as well.
    t.root.trouve_elements_identContientString("a", found, false, false, true);
    EXPECT_EQ(found, (ElementRefs{t.mast, t.stay})) << "later elements still test their own names";
}

// Checks visibility by two routes that must agree: from the root towards a given element, and from
// the element itself through the composites that hold it.
TEST(CompositeTest, VisibilityThroughTheComposites) {
    Tree t;
    EXPECT_TRUE(t.clew->IsVisibleRecurse());
    EXPECT_TRUE(t.root.IsElementVisible(&t.root));
    // Hides Clew, which is below Boom, without touching Mast, which is beside it.
    t.boom->SetaDessiner(false);
    EXPECT_FALSE(t.root.IsElementVisible(t.clew));
    EXPECT_FALSE(t.clew->IsVisibleRecurse());
    EXPECT_TRUE(t.mast->IsVisibleRecurse());
    t.mast->SetaDessiner(false);
    EXPECT_FALSE(t.mast->IsVisibleRecurse());
    // A leaf held by no composite is judged by its own flag, with no parent needed.
    Leaf alone("Alone");
    EXPECT_TRUE(alone.IsVisibleRecurse());
}

TEST(CompositeTest, PassesSettingsOnToTheChildren) {
    Tree t;
    t.root.Setcouleur({1, 2, 3});
    t.root.SetLayerEclatement(4);
    t.root.SetuseLighting(false);
    // The last argument decides whether the children follow. With false the root alone changes and
    // Clew keeps {1,2,3}; the same call with true further down reaches Clew.
    t.root.UpdateCouleur({7, 8, 9}, 10, {0, 0, 0, 0}, false);
    EXPECT_EQ(t.clew->Getcouleur(), (t_coulRGB{1, 2, 3}));
    EXPECT_EQ(t.clew->GetLayerEclatement(), 4);
    EXPECT_TRUE(t.clew->GetuseLighting()) << "lighting is not passed on";
    EXPECT_EQ(t.root.Getcouleur(), (t_coulRGB{7, 8, 9}));
    t.root.UpdateCouleur({7, 8, 9}, 10, {0, 0, 0, 0}, true);
    EXPECT_EQ(t.clew->GetcouleurAlpha(), 10);
    t.root.UpdateMatiere(true);
    EXPECT_EQ(t.clew->GetCouleurDiffuse(), t.root.GetCouleurDiffuse());

    bool result = true;
    t.root.ScaleElemVect3({1, 1, 1}, true, true, result);
    EXPECT_TRUE(result) << "composites pass on, leaves here are scalable";
    t.clew->scalable = false;
    // Mast and Stay answer true and Clew answers false, and the composite must report false
    // whichever leaf is asked last.
    t.root.ScaleElemVect3({1, 1, 1}, true, true, result);
    EXPECT_FALSE(result);
    t_elt3d_complexe empty;
    // The result is set again because the previous call left it false. With no child to object it
    // stays true.
    result = true;
    empty.ScaleElemVect3({1, 1, 1}, true, true, result);
    EXPECT_TRUE(result);

    TStringList list;
    t.root.Liste(list, 0, ".");
    // One more dot is put in front at each depth: none for the unnamed root, one for F and Stay,
    // two for Mast and Boom, three for Clew. A parent stands before its children.
    EXPECT_EQ(lines_of(list), (std::vector<std::string>{"", ".F", "..Mast", "..Boom", "...Clew", ".Stay"}));
}

TEST(CompositeTest, WritesItsChildrenBetweenBraces) {
    t_elt3d_complexe composite;
    composite.Setidentificateur("Group");
    composite.Setlocked(true);
    composite.SetDisplayAllChildElems(false);
    add_child(composite, std::make_unique<Leaf>("A"));
    add_child(composite, std::make_unique<Leaf>("B"));
    TStringList list;
    composite.Ecrire_DansStringList(list, "", nullptr, false, false);
    // The composite writes its own lines first and then its children, with an empty line between
    // two children but none after the last. The locked and display lines appear because those
    // settings were changed; an untouched composite writes just its visible line, as in the next
    // test.
    EXPECT_EQ(lines_of(list),
              (std::vector<std::string>{"{", "nom=Group", "visible=1", "locked=1", "DisplayAllChildElems=0",
                                        "nom=A", "visible=1", "", "nom=B", "visible=1", "}"}));

    TMemoryStream file;
    // This format is flat: no braces, no lines for the composite itself and no separators. Lines
    // end in a carriage return and a line feed.
    composite.Ecrire_DansfichierDes(file);
    const std::vector<uint8_t> bytes = file.Bytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "nom=A\r\nvisible=1\r\nnom=B\r\nvisible=1\r\n");
}

TEST(CompositeTest, WriterFilters) {
    t_elt3d_complexe composite;
    Leaf& a = add_child(composite, std::make_unique<Leaf>("A"));
    Leaf& b = add_child(composite, std::make_unique<Leaf>("B"));
    Leaf& c = add_child(composite, std::make_unique<Leaf>("C"));
    a.Setgenre("CABLE");
    b.SetaDessiner(false);
    // C is drawable itself while its parameter object says invisible. B is the opposite case,
    // hidden itself and without parameters, so the two kinds of hiding can be told apart below.
    c.params = std::make_unique<ComplexeTestParams>();
    c.params->nom = "C";
    c.params->visible = false;
    TStringList skipped;
    skipped.Add("cable");
    TStringList list;
    // A goes because its genre is in the list, compared without letter case. B goes because the
    // fourth argument asks for drawn elements. C stays although its parameters say invisible.
    // Skipped children leave no empty line behind.
    composite.Ecrire_DansStringList(list, "", &skipped, true, false);
    EXPECT_EQ(lines_of(list), (std::vector<std::string>{"{", "visible=1", "nom=C", "visible=1", "}"}));

    // Now C is dropped on account of its parameters, while B is written with visible=0. The empty
    // line after B is still there because B is not the last child, even though C then writes
    // nothing.
    composite.SetSaveAlsoHiddenChildElems(false);
    list.Clear();
    composite.Ecrire_DansStringList(list, "", nullptr, false, false);
    EXPECT_EQ(lines_of(list), (std::vector<std::string>{"{", "visible=1", "nom=A", "visible=1", "", "nom=B",
                                                        "visible=0", "", "}"}));

    composite.Setgenre("RIG");
    skipped.Add("rig");
    list.Clear();
    // The composite's own genre is now in the list, so nothing is written, not even the braces. A
    // hidden composite gives the same when drawn elements are asked for.
    composite.Ecrire_DansStringList(list, "", &skipped, false, false);
    EXPECT_EQ(list.GetCount(), 0);
    composite.SetaDessiner(false);
    composite.Ecrire_DansStringList(list, "", nullptr, true, false);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(CompositeTest, MassAndBarycentre) {
    Tree t;
    t.mast->Setposition(mat44_translation({0, 0, 0})); // at (1, 0, 0) through the frame
    float mass = 0;
    t_vect3 centre{};
    t.frame->CalculeMasseEtBarycentre(mat44_identity(), 0, &t.root, mass, centre);
    EXPECT_FLOAT_EQ(mass, 4.0f);
    // The centre is weighted by mass: (2 x 1 + 2 x 3) / 4 = 2 along x.
    expect_near_complexe(centre, {2, 0, 0}); // 2 kg at (1,0,0) and 2 kg at (3,0,0)

    t.boom->SetaDessiner(false);
    // Reuses the output variables on purpose: they still hold 4 and (2,0,0), so a result of 2
    // shows that they are overwritten and not added to.
    t.frame->CalculeMasseEtBarycentre(mat44_identity(), 0, &t.root, mass, centre);
    EXPECT_FLOAT_EQ(mass, 2.0f);
    expect_near_complexe(centre, {1, 0, 0});
    t.frame->SetaDessiner(false);
    // With nothing visible the total mass is zero, and the centre has to be the origin instead of
    // the outcome of a division by zero.
    t.frame->CalculeMasseEtBarycentre(mat44_identity(), 0, &t.root, mass, centre);
    EXPECT_EQ(mass, 0.0f);
    expect_near_complexe(centre, {0, 0, 0});
}

TEST(CompositeTest, MeshesBelowAComposite) {
    t_elt3d_complexe root;
    root.Setposition(mat44_translation({0, 0, 1}));
    auto mesh = std::make_unique<t_3dFilaire>();
    mesh->Allouer_Noeud({1, 0, 0});
    const int32_t line[] = {0, 0};
    mesh->Allouer_maille(line);
    t_3dFilaire& m = add_child(root, std::move(mesh));
    auto& inner = add_child(root, std::make_unique<t_elt3d_complexe>());
    auto inner_mesh = std::make_unique<t_3dFilaire>();
    inner_mesh->Allouer_Noeud({0, 1, 0});
    add_child(inner, std::move(inner_mesh));
    add_child(root, std::make_unique<Leaf>("L"));

    t_liste_vect3 points;
    // Each mesh is reached through the positions above it: node (0,1,0) of the nested mesh becomes
    // (0,1,1) by the root's shift. The leaf L has no points and is passed over.
    root.FillListePoints(points, mat44_identity(), true);
    ASSERT_EQ(points.GetCount(), 2);
    expect_near_complexe(points.get_element(1), {0, 1, 1});

    t_3dFilaire dest;
    root.FusionnerDans3DFilaire(mat44_identity(), dest, true);
    EXPECT_EQ(dest.GetNoeuds().GetCount(), 2);
    t_ensemble_a_dessiner parts = t_ensemble_a_dessiner::All();
    // Taking the mesh part out of the root's drawing set stops the merge for all that the root
    // holds. The count stays at 2, where a second merge would have made it 4.
    parts.Exclude(DrawPart::DMAILLAGE);
    root.Setensemble_a_dessiner(parts);
    root.FusionnerDans3DFilaire(mat44_identity(), dest, true);
    EXPECT_EQ(dest.GetNoeuds().GetCount(), 2);

    root.SetZOffset(3);
    EXPECT_EQ(m.GetZOffset(), 3.0f);
    t_projectionTexture projection;
    projection.textureIdent = "deck";
    // The setting goes down through the nested composite as well, so it is checked on the inner
    // mesh.
    root.SetProjectionTexture(projection);
    EXPECT_EQ(
        dynamic_cast<t_3dFilaire*>(inner.Getelements().get_element(0))->GetprojectionTexture().textureIdent,
        "deck");
    ElementRefs textured;
    // Naming a texture in the projection is not enough for a mesh to be listed as textured.
    root.FillListeElemsWithTexture(textured);
    EXPECT_TRUE(textured.empty());

    std::unique_ptr<t_element3D> copy = root.get_copy();
    auto& copied = dynamic_cast<t_elt3d_complexe&>(*copy);
    ASSERT_EQ(copied.Getelements().GetCount(), 3);
    EXPECT_NE(copied.Getelements().get_element(0), &m);
}

TEST(CompositeTest, PolygonsOfTheMeshesBelow) {
    t_elt3d_complexe root;
    root.Setposition(mat44_translation({0, 0, 1}));
    auto mesh = std::make_unique<t_3dFilaire>();
    mesh->Setcouleur({1, 2, 3});
    mesh->Allouer_Noeud({1, 0, 0});
    mesh->Allouer_Noeud({2, 0, 0});
    // The mesh has two nodes, so index 9 names none. The polyline is kept with its two good
    // points.
    const int32_t line[] = {0, 1, 9};
    const int32_t back[] = {1, 0};
    mesh->Allouer_maille(line);
    mesh->Allouer_maille(back);
    mesh->GetMailles_a_dessiner().ajouter(false); // undrawn polylines are listed too
    add_child(root, std::move(mesh));
    auto& inner = add_child(root, std::make_unique<t_elt3d_complexe>());
    auto hidden = std::make_unique<t_3dFilaire>();
    hidden->Allouer_Noeud({0, 0, 0});
    const int32_t single[] = {0};
    hidden->Allouer_maille(single);
    hidden->SetaDessiner(false);
    add_child(inner, std::move(hidden));
    add_child(root, std::make_unique<Leaf>("L"));

    t_liste_polygone_3d polys;
    t_liste_Color colours;
    // Gives one polygon and one colour for each polyline of the drawn mesh. The hidden mesh is
    // left out because the last argument asks for visible elements.
    root.FillListePoly(polys, &colours, mat44_identity(), true);
    ASSERT_EQ(polys.GetCount(), 2);
    ASSERT_EQ(polys.get_element(0)->GetCount(), 2) << "an index naming no node is left out";
    expect_near_complexe(polys.get_element(0)->get_element(1), {2, 0, 1});
    EXPECT_EQ(colours.GetCount(), 2);
    // Red is in the lowest byte, then green, then blue: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(colours.Items(0), 1u + 256u * 2u + 65536u * 3u);
    // The polygons are appended: 2 from before, 2 again, and 1 from the hidden mesh make 5. The
    // colour list may be null.
    root.FillListePoly(polys, nullptr, mat44_identity(), false);
    EXPECT_EQ(polys.GetCount(), 5);
    root.SetaDessiner(false);
    root.FillListePoly(polys, nullptr, mat44_identity(), true);
    EXPECT_EQ(polys.GetCount(), 5);
}

TEST(FrameTest, ReadsItsOwnLinesAndPlacesItself) {
    t_repere_cplx frame;
    bool continuation = false;
    // Hands the frame one line as a file reader would and returns whether the frame recognised it
    // as its own.
    auto read = [&](std::string_view line) {
        return frame.LireParamValueFromLigneFichierDES(DesKeywordToParametre(line), line, continuation);
    };
    EXPECT_TRUE(read("translation=(1,2,3)"));
    EXPECT_TRUE(read("rotation=(0,90,0)"));
    EXPECT_TRUE(read("nom= port spreader "));
    EXPECT_TRUE(read("visible=0"));
    // A false result means that the frame does not take the line. That holds for colour and for
    // the locked flag, although other composites do write a locked line.
    EXPECT_FALSE(read("couleur=(1,2,3)"));
    EXPECT_FALSE(read("locked=1"));
    EXPECT_EQ(frame.GetTranslation(), (t_vect3{1, 2, 3}));
    // Angles are given in degrees and kept in radians with the sign turned round, so 90 becomes
    // minus half pi.
    EXPECT_FLOAT_EQ(frame.GetRotation()[1], -kPiComplexe / 2);
    EXPECT_EQ(frame.Getidentificateur(), "port spreader");
    EXPECT_FALSE(frame.GetaDessiner());

    // The lines read above filled the parameters; this call builds the position matrix from them.
    frame.ReInitFromParams(false);
    EXPECT_EQ(frame.Getposition(), mat44_from_angles_translation(frame.GetRotation(), {1, 2, 3}, true));

    frame.ScaleElem(2, nullptr);
    EXPECT_EQ(frame.GetTranslation(), (t_vect3{2, 4, 6}));

    TStringList list;
    // With zero angles the expected text does not depend on the conversion between radians and
    // degrees.
    frame.SetRotation({0, 0, 0});
    frame.Ecrire_DansStringList(list, "", nullptr, false, false);
    EXPECT_EQ(lines_of(list), (std::vector<std::string>{"{", "nom=port spreader", "visible=0",
                                                        "translation=(2,4,6)", "rotation=(0,0,0)", "}"}));

    std::unique_ptr<t_element3D> copy = frame.get_copy();
    EXPECT_EQ(dynamic_cast<t_repere_cplx&>(*copy).GetTranslation(), (t_vect3{2, 4, 6}));
}

// References: the scene holds "Mast" twice deep and an annex root holds "Deck".
TEST(ReferenceTest, DependantsResolveInOrderAndKeepNilForUnknownNames) {
    Tree t;
    t_elt3d_complexe annexes;
    Leaf& deck = add_child(annexes, std::make_unique<Leaf>("Deck"));
    t.root.reassigne_elementsAnnexes(&annexes);
    // Covers a name in another letter case, an unknown name, an empty name, a name found in the
    // annex root alone, and a composite.
    t.stay->refs = {{"mast", "TOP"}, {"nothing", ""}, {"", ""}, {"DECK", "X"}, {"Boom", ""}};

    ElementRefs elements;
    TStringList refs;
    TStringList internal;
    t.stay->GetElementDependants(elements, refs, internal);
    // Names that resolve to nothing keep a null entry, so elements[i], refs[i] and internal[i] go
    // on describing the same reference.
    EXPECT_EQ(elements, (ElementRefs{t.mast, nullptr, nullptr, &deck, t.boom}));
    EXPECT_EQ(refs.GetCount(), 5);
    EXPECT_EQ(internal[0], "TOP");
    EXPECT_EQ(t.stay->GetPremierElementDependant(), t.mast);
    Leaf none("None");
    EXPECT_EQ(none.GetPremierElementDependant(), nullptr);
}

TEST(ReferenceTest, Renaming) {
    Tree t;
    t.stay->refs = {{"Mast", "Mast.A"}, {"Boom", "Mast.B"}, {"MAST", "other"}};
    t.clew->refs = {{"mast", "Mast.B"}};
    // The two lists are paired by position: an anchor equal to initial[i] becomes changed[i].
    TStringList initial;
    initial.Add("Mast.A");
    initial.Add("Mast.B");
    TStringList changed;
    changed.Add("Spar.A");
    changed.Add("Spar.B");

    // By element: every reference that resolves to the mast, but none inside a locked composite.
    t.boom->Setlocked(true);
    // The first and third references of Stay resolve to Mast whatever their letter case. "other"
    // is not in the initial list and stays. The second names Boom, so its anchor is kept although
    // "Mast.B" is in the list.
    t.root.MAJElementDependant("Spar", t.mast, &initial, &changed);
    EXPECT_EQ(t.stay->refs[0], (std::pair<std::string, std::string>{"Spar", "Spar.A"}));
    EXPECT_EQ(t.stay->refs[1], (std::pair<std::string, std::string>{"Boom", "Mast.B"}));
    EXPECT_EQ(t.stay->refs[2], (std::pair<std::string, std::string>{"Spar", "other"}));
    EXPECT_EQ(t.clew->refs[0].first, "mast");

    // By name: through locked composites too.
    t.root.RemplacerNomElementDependant("MAST", "Pole", &initial, &changed);
    EXPECT_EQ(t.clew->refs[0], (std::pair<std::string, std::string>{"Pole", "Spar.B"}));
    // Without anchor lists the element name changes and the anchor is left alone.
    t.root.RemplacerNomElementDependant("Boom", "Gaff", nullptr, nullptr);
    EXPECT_EQ(t.stay->refs[1], (std::pair<std::string, std::string>{"Gaff", "Mast.B"}));

    // By pair.
    t.root.RemplacerRefElementDependant("spar", "OTHER", "Keel", "K1");
    EXPECT_EQ(t.stay->refs[2], (std::pair<std::string, std::string>{"Keel", "K1"}));
    EXPECT_EQ(t.stay->refs[0], (std::pair<std::string, std::string>{"Spar", "Spar.A"}));
}

TEST(ReferenceTest, CheckNomsEnDoubleMakesNamesUniqueAndRenamesReferences) {
    t_elt3d_complexe target;
    add_child(target, std::make_unique<Leaf>("N"));
    t_elt3d_complexe source;
    Leaf& n = add_child(source, std::make_unique<Leaf>("N"));
    n.params = std::make_unique<ComplexeTestParams>();
    n.params->nom = "N";
    add_child(source, std::make_unique<Leaf>("Nx"));
    Leaf& user = add_child(source, std::make_unique<Leaf>("User"));
    user.refs = {{"N", "N.B"}, {"Other", "N.A"}};
    Leaf& unique = add_child(source, std::make_unique<Leaf>("Unique"));

    // N is taken in the target, and adding an x gives Nx, which is taken in the source, so a
    // second x is added. The parameter name follows, and so do references to N: N.B is the second
    // anchor of the old name and becomes Nxx.B. A reference to another element keeps N.A.
    source.CheckNomsEnDouble(&source, &target);
    EXPECT_EQ(n.Getidentificateur(), "Nxx");
    EXPECT_EQ(n.params->nom, "Nxx");
    EXPECT_EQ(user.refs[0], (std::pair<std::string, std::string>{"Nxx", "Nxx.B"}));
    EXPECT_EQ(user.refs[1], (std::pair<std::string, std::string>{"Other", "N.A"}));
    EXPECT_EQ(unique.Getidentificateur(), "Unique");
    EXPECT_EQ(source.Getidentificateur(), "") << "an unnamed composite has nothing to make unique";
}

} // namespace
} // namespace tv
