// The track and the sliding link in the structural model.
#include "cst_tree_lines.h"
#include "foundation/mat44.h"
#include "listing.h"
#include "platform/string_list.h"
#include "rig/repere_mat.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "rig_test_elements.h"
#include "scene_objects/glissement.h"
#include "scene_objects/rail.h"
#include "support/recording_notifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using Lines = std::vector<std::string>;
using test::add;

using test::listing;

// A track "TR" of one segment from (0, 0, 0) to (0, 2, 0) with the travellers given, in a frame
// or in the scene, and the sliding links that use them.
class TrackExport : public ::testing::Test {
protected:
    // Builds one segment definition. Its start is left at the default, and p_fin, which the
    // definition stores in PtRail2, is the other end. The returned reference points into the scene
    // tree, so it dies with the element.
    t_Rail& Track(int32_t p_nb, const std::vector<std::pair<std::string, float>>& p_voyageurs,
                  t_vect3 p_fin = {0, 2, 0}, t_elt3d_complexe* p_parent = nullptr) {
        auto p = std::make_unique<t_pRail>();
        p->nom = "TR";
        auto d = std::make_unique<t_param_ancrage_induit>();
        d->modeAncrageInduit = 1;
        d->nb = p_nb;
        d->PtRail2 = p_fin;
        // A new definition already holds one traveller position and one name. Both lists are
        // emptied so that they hold just the pairs given here, with the position and the name of a
        // traveller at the same index.
        d->GetListeTravelerPosition().vider();
        d->GetListeTravelerNames().Clear();
        for (const auto& [nom, position] : p_voyageurs) {
            d->GetListeTravelerPosition().Ajouter(position);
            d->GetListeTravelerNames().Add(nom);
        }
        p->listeParamsAncragesInduits.ajouter(std::move(d));
        t_Rail& rail = add(p_parent != nullptr ? *p_parent : scene, std::make_unique<t_Rail>(std::move(p)));
        // The pass starts from the root, even when the track was added to a frame, so that the
        // whole tree is tied to the scene again before an export.
        scene.reassigne_scene(&scene);
        return rail;
    }
    // p_track is only the link's own track reference. The points refer to "TR" whatever p_track
    // says, and the two point lists grow together so that index i names one point.
    t_Glissement& Link(const std::string& p_nom, const std::string& p_track, const Lines& p_points) {
        auto p = std::make_unique<t_pGlissement>();
        p->nom = p_nom;
        p->f_RefTrack = p_track;
        p->f_listeRefPt.Clear();
        p->f_listeRefInternePt.Clear();
        for (const std::string& point : p_points) {
            p->f_listeRefPt.Add("TR");
            p->f_listeRefInternePt.Add(point);
        }
        t_Glissement& link = add(scene, std::make_unique<t_Glissement>(std::move(p)));
        scene.reassigne_scene(&scene);
        return link;
    }
    bool Export(t_element3D& p_element, t_modelType p_type) {
        // Successive exports of one type add to the same model. A change of type, or a reset
        // model, starts a new one, and the list of what was exported must be emptied with it or
        // the elements would count as already done.
        if (!suivi || suivi->f_modelType != p_type) {
            suivi = std::make_unique<t_SuiviModelFile>(p_type, 1, false);
            exportes.Clear();
        }
        return p_element.CompleterListeElementCSTFile(mat44_identity(), mat44_identity(), suivi.get(),
                                                      &suivi->GetListeObjRoot(), true, nullptr, false, false,
                                                      &exportes, &scene, nullptr, nullptr, false);
    }
    Lines Tree() { return test::cst_tree_lines(suivi->GetListeObjRoot()); }
    // Looks only at the direct children of the root and keeps their order. The pointers belong to
    // the model and must not be used once Export has replaced it.
    template <class T> std::vector<T*> All() {
        std::vector<T*> found;
        const t_liste_elements_3d& children = suivi->GetListeObjRoot().Getelements();
        for (int32_t i = 0; i < children.GetCount(); ++i)
            if (auto* o = dynamic_cast<T*>(children.get_element(i)))
                found.push_back(o);
        return found;
    }
    // Gives null when the model has no such node, which the tests use to show that a traveller was
    // left out.
    t_CST_PT* Node(const std::string& p_nom) {
        return suivi->GetListeObjRoot().RecherchePTDPTSByIdent(p_nom, true, false, true);
    }

    t_elt3d_complexe scene;
    // Null until the first Export, unless a test puts its own model here beforehand.
    std::unique_ptr<t_SuiviModelFile> suivi;
    TStringList exportes;
    test::RecordingNotifier notifier;
};

TEST_F(TrackExport, TrackAndSlidingLinkInAnEfModel) {
    t_Rail& rail = Track(2, {{"A", 0.5f}, {"B", 1}});
    t_Glissement& link = Link("GL", "tr", {"TR_TRAVELERA"});
    EXPECT_TRUE(Export(rail, t_modelType::MT_EF));
    EXPECT_TRUE(Export(link, t_modelType::MT_EF));
    EXPECT_EQ(Tree(), listing("track_export_ef.txt"));

    const t_CST_LSQ& lock = *All<t_CST_LSQ>().at(0);
    EXPECT_EQ(lock.typeBlocage, 3);
    // The coefficient used when the track's rotation coefficient is left at its default of -1:
    // 28e10 / 30, about 9.33e9. Travellers sets 7 and gets 7 back.
    EXPECT_FLOAT_EQ(lock.Kpenalisation, static_cast<float>(28.0 * 1e10 / 30));
    EXPECT_EQ(lock.VecteurLiaison, (t_vect3{0, 0, 0}));
    const t_CST_SCM& section = *All<t_CST_SCM>().at(0);
    EXPECT_EQ(section.EIy, 10000);
    EXPECT_EQ(section.GJ, 10000);
    EXPECT_EQ(section.Ml, 0);
    EXPECT_EQ(section.NbFaces, 2);
    ASSERT_EQ(section.liste.GetCount(), 2);
    EXPECT_EQ(section.liste.Items(0), (t_vect2{-0.01f, 0}));
    const t_CST_PhysicalBeam& beam = *All<t_CST_PhysicalBeam>().at(0);
    ASSERT_EQ(beam.listeLongueursNaturelles.GetCount(), 1);
    // Two nodes make one span, so there is one natural length, that of the whole segment.
    EXPECT_FLOAT_EQ(beam.listeLongueursNaturelles.GET_valeur(0), 2);
    // The same value as the track's default position linking coefficient.
    EXPECT_FLOAT_EQ(All<t_CST_GLD>().at(0)->kgli, 1000000);

    // Done once per model.
    EXPECT_FALSE(Export(rail, t_modelType::MT_EF));
}

TEST_F(TrackExport, Travellers) {
    t_Rail& rail = Track(2, {{"A", 0}, {"B", 5}, {"C", 1}});
    rail.GetpRail().f_RotationLinkingCoeff = 7;
    // A is asked for in lower case and is still found. NOPE matches no traveller. C exists on the
    // track, but no link asks for it.
    Link("GL", "TR", {"tr_travelera", "TR_TRAVELERB", "NOPE"});
    EXPECT_TRUE(Export(rail, t_modelType::MT_EF));
    // At 0.001 rather than on the first node, at the end rather than beyond it; C is not used.
    EXPECT_VECT(GetCSTPointAbsolutePos(Node("TR - TR_TRAVELERA")), {0, 0, 0.001f});
    EXPECT_VECT(GetCSTPointAbsolutePos(Node("TR - TR_TRAVELERB")), {0, 0, 2});
    EXPECT_EQ(Node("TR - TR_TRAVELERC"), nullptr);
    EXPECT_EQ(All<t_CST_GLD>().at(0)->listePtsGlissants.size(), 2u);
    EXPECT_FLOAT_EQ(All<t_CST_LSQ>().at(0)->Kpenalisation, 7);
    // The link skips the point that has no node.
    t_Glissement& link = *dynamic_cast<t_Glissement*>(scene.trouve_element("GL", false));
    EXPECT_TRUE(Export(link, t_modelType::MT_EF));
    EXPECT_EQ(All<t_CST_GLD>().at(1)->listePtsGlissants.size(), 2u);
}

TEST_F(TrackExport, NoTravellerUsedMakesNoSlidingLink) {
    t_Rail& rail = Track(3, {{"A", 1}});
    EXPECT_TRUE(Export(rail, t_modelType::MT_EF));
    EXPECT_TRUE(All<t_CST_GLD>().empty());
    EXPECT_EQ(Node("TR - TR_TRAVELERA"), nullptr);
    // One node for each of the three spread points.
    EXPECT_EQ(All<t_CST_PhysicalBeam>().at(0)->listeNodes.size(), 3u);
}

// The blocks share one scene and build on each other: the later ones look up the track made in the
// first, and each new type makes Export start another model.
TEST_F(TrackExport, ModelTypes) {
    {
        t_Rail& rail = Track(3, {{"A", 1}});
        Link("GL", "TR", {"TR_TRAVELERA"});
        EXPECT_TRUE(Export(rail, t_modelType::MT_ZIZURODU));
        // Three points over a length of 2 stand 1 apart, which gives two beams of natural length
        // 1. beams[1] starts at the middle point, TR1.
        const std::vector<t_CST_PRL*> beams = All<t_CST_PRL>();
        ASSERT_EQ(beams.size(), 2u);
        EXPECT_EQ(beams[1]->nomCST, "TR_1");
        EXPECT_TRUE(beams[1]->exporter);
        EXPECT_EQ(test::cst_name(beams[1]->lienP1), "TR - TR1");
        EXPECT_EQ(test::cst_name(beams[1]->lienPR2), "TR - QUAT");
        EXPECT_FLOAT_EQ(beams[1]->longueurNaturelle, 1);
        EXPECT_EQ(All<t_CST_RLS>().at(0)->listePRL, beams);
        // The traveller takes the attachment's rotation node; no lock.
        EXPECT_EQ(test::cst_name(dynamic_cast<t_CST_PTS*>(Node("TR - TR_TRAVELERA"))->lienPAssoc),
                  "TR - QUAT");
        EXPECT_TRUE(All<t_CST_LSQ>().empty());
        EXPECT_NE(Node("TR - TRACKEND"), nullptr);
    }
    {
        EXPECT_TRUE(Export(*scene.trouve_element("TR", false), t_modelType::MT_NASTRAN));
        EXPECT_TRUE(All<t_CST_RLS>().empty());
        ASSERT_EQ(All<t_CST_GLD>().size(), 1u);
        // The sliding link is still made for this type, but with no RLS to refer to.
        EXPECT_EQ(All<t_CST_GLD>().at(0)->RailRef, nullptr);
    }
    {
        t_Rail& rail = *dynamic_cast<t_Rail*>(scene.trouve_element("TR", false));
        EXPECT_TRUE(Export(rail, t_modelType::MT_IQ));
        // No end node; the fixed attachment gives fixed point nodes.
        EXPECT_EQ(Node("TR|TrackEnd"), nullptr);
        auto* point = dynamic_cast<t_CST_PTS*>(Node("TR|TR1"));
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->Liberte, 0);
        for (const t_CST_PRL* beam : All<t_CST_PRL>())
            EXPECT_FALSE(beam->exporter);
        EXPECT_TRUE(notifier.notices.empty());

        rail.GetpRail().f_IQ_System = "Undefined";
        // The type stays the same, so without this reset Export would keep the earlier model and
        // its list of exported elements, and the false result would prove nothing.
        suivi.reset();
        EXPECT_FALSE(Export(rail, t_modelType::MT_IQ));
        EXPECT_EQ(suivi->GetListeObjRoot().Getelements().GetCount(), 0);
    }
}

TEST_F(TrackExport, IqTrackOnAFreeNodeOfAFrame) {
    auto params = std::make_unique<t_pRepere_Mat>();
    params->nom = "FRAME";
    params->f_RefPt1 = "MAST";
    params->f_RefInternePt1 = "HOUNDS";
    t_repere_mat& frame = add(scene, std::make_unique<t_repere_mat>(std::move(params)));
    t_Rail& rail = Track(2, {{"A", 1}}, {0, 2, 0}, &frame);
    // Made by hand with the type that Export is given below, so that Export keeps it along with
    // the node added here. That node has to be in the model before the track is exported.
    suivi = std::make_unique<t_SuiviModelFile>(t_modelType::MT_IQ, 1, false);
    auto hounds = std::make_unique<t_CST_PTD>();
    hounds->SetNomCST("MAST|HOUNDS");
    // A rotation left free on the node that carries the frame leads to the notice and to points
    // that are not fixed, unlike in ModelTypes.
    hounds->nbDegresLiberteRotation = 1;
    suivi->GetListeObjRoot().ajouter_element(std::move(hounds));
    EXPECT_TRUE(Export(rail, t_modelType::MT_IQ));
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(notifier.notices[0], "Please contact support [Track-RefPt-Check]");
    // Not fixed: the points hang on the frame's node.
    auto* point = dynamic_cast<t_CST_PTD*>(Node("TR|TR1"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(test::cst_name(point->lienP), "MAST|HOUNDS");
}

TEST_F(TrackExport, ShortAndStraightTracks) {
    // One point leaves no span, so there is neither section nor beam, and the RLS stands without
    // one.
    t_Rail& single = Track(1, {{"A", 1}});
    EXPECT_TRUE(Export(single, t_modelType::MT_EF));
    EXPECT_TRUE(All<t_CST_SCM>().empty());
    EXPECT_TRUE(All<t_CST_PhysicalBeam>().empty());
    ASSERT_EQ(All<t_CST_RLS>().size(), 1u);
    EXPECT_EQ(All<t_CST_RLS>().at(0)->PhysicalBeam, nullptr);

    // Along x the sections take y as their reference: a sound frame, the beam's own.
    scene.vider_elements();
    // The next track has the same name and model type, so it needs a new model and an empty list
    // of exported elements.
    suivi.reset();
    t_Rail& along = Track(2, {}, {3, 0, 0});
    EXPECT_TRUE(Export(along, t_modelType::MT_EF));
    const t_vect4 q = All<t_CST_PhysicalBeam>().at(0)->listeQuaternions.Items(0);
    // A reference direction parallel to the track would give a zero cross product, and normalising
    // that would give values that are not finite.
    for (float c : q)
        EXPECT_TRUE(std::isfinite(c));
    // A quaternion and its negative are the same rotation, hence the absolute value. With 1 in
    // this component, a unit quaternion has nothing left for the other three.
    EXPECT_NEAR(std::fabs(q[0]), 1, 1e-5f);
}

// True does not mean that anything was made: a link whose track is missing or unnamed adds nothing
// and still counts as exported, so the repeated call at the end gives false.
TEST_F(TrackExport, SlidingLinkWithoutItsTrack) {
    t_Glissement& orphan = Link("GL", "NOWHERE", {"X"});
    EXPECT_TRUE(Export(orphan, t_modelType::MT_EF));
    EXPECT_EQ(suivi->GetListeObjRoot().Getelements().GetCount(), 0);
    t_Glissement& unnamed = Link("GL2", "", {"X"});
    EXPECT_TRUE(Export(unnamed, t_modelType::MT_EF));
    EXPECT_EQ(suivi->GetListeObjRoot().Getelements().GetCount(), 0);
    EXPECT_FALSE(Export(unnamed, t_modelType::MT_EF));
}

} // namespace
} // namespace tv
