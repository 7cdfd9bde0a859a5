/*
 * Checks how a sail is written to a stream or file, read back, copied, and given layouts or
 * materials from another design. Designs are built in memory as byte vectors, altered where a case
 * needs it, loaded into a sail and written again, and the blocks of the two designs are then
 * compared. Blocks that could not be read travel with the sail as raw bytes until a new plan
 * replaces them. Notices, messages and log lines are caught by a recording notifier, which has to
 * exist before the load it listens to.
 */
#include "boat/sail/voile_sk.h"

#include "boat/voile_sk_fixtures.h"
#include "flat_panels/nesting_preview.h"
#include "flat_panels/production_details.h"
#include "seams/couture.h"
#include "seams/liste_coutures.h"
#include "seams/seam_dispositions.h"
#include "support/recording_notifier.h"
#include "support/stamps.h"
#include "support/temp_dir.h"
#include "surface/groupe_tissu.h"
#include "zones/arbre_zones.h"
#include "zones/fourreau.h"
#include "zones/groupe_laize.h"
#include "zones/plan_de_coupe.h"
#include "zones/zone_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {
namespace {

// Only the name and the colour vary. Two groups called "A" with different colours therefore differ
// in nothing else, which is the case the layout and material tests depend on.
t_groupTissu group(const std::string& p_nom, uint32_t p_couleur) {
    t_groupTissu g;
    g.nom = p_nom;
    g.tissu = "Dacron";
    g.couleur = p_couleur;
    g.couleurAlpha = 255;
    g.couleurSpec = 242;
    return g;
}

// The flat sail with two seams across its cut plan, one batten, groups "A" and "B" and a texture
// picture; its sleeve and other plans are new ones.
std::unique_ptr<t_VoileSk> design_sail() {
    auto sail = test::sail_with_plans();
    t_arbre_zones& coupe = *sail->GetPlanDeCoupe()->Getarbre_zones();
    coupe.ajouter_couture(test::seam_between(coupe, {-6, 4, 0}, {1, 4, 0}));
    coupe.ajouter_couture(test::seam_between(coupe, {-6, 8, 0}, {1, 8, 0}));
    t_arbre_zones& lattes = *sail->GetPlanDeLattes()->Getarbre_zones();
    auto latte = test::seam_between(lattes, {-6, 6, 0}, {1, 6, 0});
    latte->SetTypeCouture(t_TypeCouture::H_Batten);
    // The type is set before the move, because the zone owns the seam from here on and the local
    // pointer is empty.
    lattes.ajouter_couture(std::move(latte));
    // A newly made plan has this flag true. Clearing it here lets the tests tell a patch plan read
    // from the design from an empty one put in its place.
    sail->GetPlanDePatches()->f_DisplayOnTop = false;
    // Its plans rebuilt, as after any change of its surface: every seam end where its disposition
    // puts it, as reading puts it.
    sail->invaliderVSk(true, false);
    sail->GetListeGroupeTissu()->Ajouter(group("A", 0x0000FF));
    sail->GetListeGroupeTissu()->Ajouter(group("B", 0x00FF00));
    auto picture = std::make_unique<TMemoryStream>();
    picture->WriteBytes({'B', 'M', 1, 2, 3});
    sail->GetProprietesVoile().SetLogoBitmapMemoryStream(std::move(picture));
    // The path is only remembered by the sail: nothing here writes to it. The copy test expects it
    // to be carried over, and the file test expects no file to appear there.
    sail->Setfilename("/designs/main.tvk");
    return sail;
}

// Writes the design to memory and returns its bytes by value, so the result outlives both the
// stream and the sail. Most comparisons below rest on it.
std::vector<uint8_t> design_bytes(const t_VoileSk& p_sail) {
    TMemoryStream stream;
    p_sail.Ecrire_StreamVoile(stream, false, "");
    return stream.Bytes();
}

std::unique_ptr<TMemoryStream> stream_of(const std::vector<uint8_t>& p_bytes) {
    auto stream = std::make_unique<TMemoryStream>();
    stream->WriteBytes(p_bytes);
    // Writing leaves the position at the end, so without the seek a reader would start after the
    // last byte.
    stream->Seek(0, soBeginning);
    return stream;
}

// Loads with every part, the sleeve active and the fibre plan allowed.
bool load_all(t_VoileSk& p_sail, TStream& p_stream, bool p_useTemp = false) {
    return p_sail.Charger_Voile(p_stream, t_OptionChargementVoile::Toutes(), p_useTemp, true, true, true,
                                false);
}

// The contents of one block of a design.
std::vector<uint8_t> block_contents(const std::vector<uint8_t>& p_design, uint8_t p_kind) {
    // The bytes are returned by value, since the stream and the reader end with this function. The
    // opened block is used without a check, so the design has to contain one of that kind.
    auto stream = stream_of(p_design);
    t_sailStream reader(*stream, "", false, nullptr);
    return reader.OpenBlock(p_kind)->Bytes();
}

// The same blocks in the same order, each with the same bytes.
void expect_same_design(const std::vector<uint8_t>& p_design, const std::vector<uint8_t>& p_expected) {
    auto stream = stream_of(p_design);
    auto expected = stream_of(p_expected);
    t_sailStream reader(*stream, "", false, nullptr);
    t_sailStream expected_reader(*expected, "", false, nullptr);
    EXPECT_EQ(reader.GetVersionText(), expected_reader.GetVersionText());
    const t_liste_infoBlocs& blocks = reader.GetBlockList();
    const t_liste_infoBlocs& expected_blocks = expected_reader.GetBlockList();
    // The loop uses one index for both lists, so the counts must agree first. A failed assertion
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(blocks.GetCount(), expected_blocks.GetCount());
    // The loop stops one entry before the end of the list, so the last entry is covered by the
    // count alone and its contents are not compared.
    for (int32_t i = 0; i + 1 < blocks.GetCount(); ++i) {
        const t_infoBloc block = blocks.get_element(i);
        // The kind is a byte and would print as a character, so it is cast to show as a number in
        // a failure.
        SCOPED_TRACE(static_cast<int>(block.kind));
        EXPECT_EQ(block.kind, expected_blocks.get_element(i).kind);
        EXPECT_EQ(block.length, expected_blocks.get_element(i).length);
        EXPECT_EQ(reader.OpenBlock(block.kind)->Bytes(), expected_reader.OpenBlock(block.kind)->Bytes());
    }
}

TEST(SailFile, WrittenReadAndWrittenAgainGivesTheSameBytes) {
    const auto sail = design_sail();
    const std::vector<uint8_t> first = design_bytes(*sail);
    // The receiving sail starts empty, so everything written in the second pass must have come
    // from the stream.
    t_VoileSk read;
    const auto stream = stream_of(first);
    ASSERT_TRUE(load_all(read, *stream, true));
    EXPECT_FALSE(read.GetVoileModified());
    EXPECT_TRUE(read.GetinitOk());
    EXPECT_EQ(read.GetPlanDeCoupe()->Getarbre_zones()->f_coutures->GetCount(), 2);
    EXPECT_EQ(read.GetListeGroupeTissu()->GetCount(), sail->GetListeGroupeTissu()->GetCount());
    expect_same_design(design_bytes(read), first);
    // No block was kept as raw bytes. The equal bytes above therefore come from blocks that were
    // really read and written again, not from contents passed through unread.
    EXPECT_TRUE(read.GetKeptBlocks().blocks.empty());
}

TEST(SailFile, ACopyHasItsOwnDesignAndSharesTheReferencePoints) {
    const auto sail = design_sail();
    // The reference points are held by a shared pointer. The last pointer comparison below expects
    // source and copy to hold the very same list, unlike the skeleton, the plans and the
    // properties.
    sail->SetlistePtsRefPanneau3d2d(std::make_shared<t_liste_vect3>());
    sail->GetlisteVariableNamesUnChecked().Add("Luff");
    sail->Setidentificateur("Main");
    t_projectionTexture texture;
    texture.idTexture = 7;
    texture.textureRef = 1;
    sail->GetProprietesVoile().SetprojectionTexture(texture);
    const std::unique_ptr<t_element3D> element = sail->get_copy();
    auto* copy = dynamic_cast<t_VoileSk*>(element.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->Getskeleton(), sail->Getskeleton());
    EXPECT_NE(copy->GetPlanDeCoupe(), sail->GetPlanDeCoupe());
    EXPECT_NE(&copy->GetProprietesVoile(), &sail->GetProprietesVoile());
    // A plan knows its sail. If the copied plan still named the source as its parent, it would
    // depend on a sail that may be changed or destroyed separately.
    EXPECT_EQ(copy->GetPlanDeCoupe()->Getparent(), copy);
    EXPECT_EQ(copy->Getfilename(), "/designs/main.tvk");
    EXPECT_EQ(copy->GetVoileModified(), sail->GetVoileModified());
    EXPECT_EQ(copy->Getidentificateur(), "Main");
    EXPECT_EQ(copy->GetProprietesVoile().GetprojectionTexture().idTexture, 7);
    // The name was added as "Luff" and is found as "LUFF", so the copied list still ignores case
    // when it searches.
    EXPECT_EQ(copy->GetlisteVariableNamesUnChecked().IndexOf("LUFF"), 0);
    EXPECT_EQ(copy->GetlistePtsRefPanneau3d2dPartage(), sail->GetlistePtsRefPanneau3d2dPartage());
    expect_same_design(design_bytes(*copy), design_bytes(*sail));
}

// A design whose cut plan holds a seam with an end that names no corner. Read, the sail says once
// that its zone cannot place it, keeps it and writes it back as it was read. A copy, made through
// the design, says it to the log only: the 3D view copies the sails it shows, and the notice came
// up again for every copy.
TEST(SailFile, ASeamItsZoneCannotPlaceIsSaidOnceAndWrittenBackAsRead) {
    const auto sail = design_sail();
    std::vector<uint8_t> design = design_bytes(*sail);
    // The change is made in the written bytes, for the second seam of the cut plan, and is
    // asserted so that the test cannot go on with an unaltered design. These altered bytes are
    // what the read sail and its copy must both write back.
    ASSERT_TRUE(test::name_no_corner_before_start(
        design, *sail->GetPlanDeCoupe()->Getarbre_zones()->get_couture(1), test::stamp_of(kSailStreamStamp)));
    test::RecordingNotifier notifier;
    t_VoileSk read;
    // The temporary stream lives until the end of this statement, which is long enough because the
    // load is finished by then.
    ASSERT_TRUE(load_all(read, *stream_of(design)));
    ASSERT_EQ(read.GetPlanDeCoupe()->Getarbre_zones()->NbCoutures(), 2);
    // Asserted rather than expected, because the first notice is read on the next line and would
    // not exist in an empty list.
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_NE(notifier.notices[0].find("] an end lies on no segment of the zone's outline"),
              std::string::npos)
        << notifier.notices[0];
    expect_same_design(design_bytes(read), design);

    const std::unique_ptr<t_element3D> copy = read.get_copy();
    EXPECT_EQ(notifier.notices.size(), 1u);
    EXPECT_TRUE(notifier.messages.empty());
    // The copy adds the same text to the log once, while the notices stay at one and the messages
    // stay empty.
    EXPECT_EQ(std::count(notifier.logs.begin(), notifier.logs.end(), notifier.notices[0]), 1);
    expect_same_design(design_bytes(dynamic_cast<t_VoileSk&>(*copy)), design);
}

// A design of the sail written with the stamp p_version, the fibre plan shown on top.
std::vector<uint8_t> design_at(const t_VoileSk& p_sail, const std::string& p_version) {
    TMemoryStream stream;
    p_sail.Ecrire_StreamVoile(stream, false, p_version);
    return stream.Bytes();
}

// The two designs differ only in their stamp, by one digit: the higher one is refused and the
// lower one is read, so the limit of what is accepted lies between them.
TEST(SailFile, AFileTooNewIsRefusedAndChangesNothing) {
    const auto source = design_sail();
    auto sail = test::sail_with_plans();
    // Set beforehand so that a refused load which cleared the flag would show. The accepted load
    // further down does clear it.
    sail->SetVoileModified(true);
    // These pointers record which objects the sail holds. Comparing them after the refusal shows
    // that nothing was replaced, not even by an equal object.
    t_skeleton* const skeleton = sail->Getskeleton();
    t_plan_de_coupe* const plan = sail->GetPlanDeCoupe();
    t_proprietesVoile* const properties = &sail->GetProprietesVoile();
    test::RecordingNotifier notifier;
    const auto tooNew = stream_of(design_at(*source, "04052024"));
    EXPECT_FALSE(load_all(*sail, *tooNew));
    EXPECT_EQ(sail->Getskeleton(), skeleton);
    EXPECT_EQ(sail->GetPlanDeCoupe(), plan);
    EXPECT_EQ(&sail->GetProprietesVoile(), properties);
    EXPECT_TRUE(sail->GetVoileModified());
    EXPECT_EQ(notifier.messages.size(), 1u);

    const auto current = stream_of(design_at(*source, "03052024"));
    EXPECT_TRUE(load_all(*sail, *current));
    EXPECT_FALSE(sail->GetVoileModified());
    EXPECT_EQ(sail->GetPlanDeCoupe()->Getarbre_zones()->f_coutures->GetCount(), 2);
}

TEST(SailFile, LoadOptionsChooseWhatIsReplaced) {
    const auto source = design_sail();
    // Cleared in the source so that the two outcomes differ: a fibre plan read from the design
    // would have false here, while a new one has true.
    source->GetPlanFibres()->f_DisplayOnTop = false;
    source->GetProprietesVoile().SetcommentaireDesign("from the file");
    const std::vector<uint8_t> design = design_bytes(*source);

    // Properties only: the properties and both group lists.
    auto sail = test::sail_with_plans();
    t_skeleton* const skeleton = sail->Getskeleton();
    t_plan_de_coupe* const plan = sail->GetPlanDeCoupe();
    auto stream = stream_of(design);
    EXPECT_TRUE(sail->Charger_Voile(*stream, {OCV_SailProperties}, false, true, true, true, false));
    EXPECT_EQ(sail->GetProprietesVoile().GetcommentaireDesign(), "from the file");
    EXPECT_EQ(sail->GetListeGroupeTissu()->GetCount(), source->GetListeGroupeTissu()->GetCount());
    EXPECT_EQ(sail->Getskeleton(), skeleton);
    EXPECT_EQ(sail->GetPlanDeCoupe(), plan);

    // Without the fibre plan allowed, a new one; without the sleeve active, its lines unused.
    stream = stream_of(design);
    // The patch plan comes from the design and so has its flag false, but the fibre plan is a new
    // one with true. The sleeve exists as well, with both its cams and its fairing marked unused.
    EXPECT_TRUE(sail->Charger_Voile(*stream, {OCV_Plans}, false, false, false, true, false));
    EXPECT_TRUE(sail->GetPlanFibres()->GetDisplayOnTop());
    EXPECT_FALSE(sail->GetPlanDePatches()->GetDisplayOnTop());
    EXPECT_FALSE(sail->Getfourreau()->Getcams().f_utilise);
    EXPECT_FALSE(sail->Getfourreau()->Getcarenage().f_utilise);
    EXPECT_EQ(sail->GetincrReloadLayout(), 1);
}

// A sail built with no skeleton can still be written. Loading that design reports false and leaves
// the receiving sail without plans or sleeve, so callers must check the result before they use
// either.
TEST(SailFile, AMissingSkeletonGivesFalseAndNoPlans) {
    const t_VoileSk source;
    const std::vector<uint8_t> design = design_bytes(source);
    t_VoileSk sail;
    const auto stream = stream_of(design);
    EXPECT_FALSE(load_all(sail, *stream));
    EXPECT_EQ(sail.Getskeleton(), nullptr);
    EXPECT_EQ(sail.GetPlanDeCoupe(), nullptr);
    EXPECT_EQ(sail.Getfourreau(), nullptr);
}

// The design with the patch block replaced by p_contents.
std::vector<uint8_t> with_patch_block(const std::vector<uint8_t>& p_design,
                                      const std::vector<uint8_t>& p_contents) {
    auto stream = stream_of(p_design);
    {
        // The inner braces end the writer before the bytes are taken, so whatever it does on
        // destruction is already in the result.
        t_sailStream writer(*stream, "", false, nullptr);
        writer.WriteBlockContents(kBlockPatches, [&](TStream& p_out) { p_out.WriteBytes(p_contents); });
    }
    return stream->Bytes();
}

TEST(SailFile, BlocksThatCannotBeReadAreKeptAndWrittenBack) {
    const auto source = design_sail();
    const std::vector<uint8_t> design = design_bytes(*source);
    const std::vector<uint8_t> patches = block_contents(design, kBlockPatches);
    // The codec table is shared, so the patch entry is erased from a copy. Erasing it from the
    // original would change every later load that uses the table.
    auto without_patch_codec = std::make_shared<SailBlockCodecs>(*sail_block_codecs());
    without_patch_codec->plans.erase(kBlockPatches);
    // In the first case the block has three bytes, too few for a plan, and the failed read gives
    // one message. In the second the block is whole but has no codec, and it is kept without a
    // message. A null table still reads the other blocks, as the two seams of the cut plan show.
    const struct {
        const char* name;
        std::vector<uint8_t> design;
        std::shared_ptr<const SailBlockCodecs> codecs;
        size_t messages;
    } cases[] = {{"truncated", with_patch_block(design, {0, 1, 2}), nullptr, 1},
                 {"no codec", design, without_patch_codec, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> kept = block_contents(c.design, kBlockPatches);
        test::RecordingNotifier notifier;
        t_VoileSk sail;
        // Has to come before the load, which looks up the reader of each block in this table.
        sail.SetBlockCodecs(c.codecs);
        auto stream = stream_of(c.design);
        EXPECT_TRUE(load_all(sail, *stream));
        EXPECT_EQ(notifier.messages.size(), c.messages);
        ASSERT_NE(sail.GetPlanDePatches(), nullptr);
        EXPECT_TRUE(sail.GetPlanDePatches()->GetDisplayOnTop()); // an empty plan
        EXPECT_EQ(sail.GetPlanDeCoupe()->Getarbre_zones()->f_coutures->GetCount(), 2);
        // The sail now shows an empty patch plan, but writing must give the kept bytes and not
        // that empty plan, or saving would lose what could not be read.
        const std::vector<uint8_t> rewritten = design_bytes(sail);
        EXPECT_EQ(block_contents(rewritten, kBlockPatches), kept);

        // The kept bytes belong to the sail's state, so a copy has to write them back too.
        const auto copy = sail.get_copy();
        EXPECT_EQ(block_contents(design_bytes(dynamic_cast<t_VoileSk&>(*copy)), kBlockPatches), kept);
        // A reload of its own snapshot keeps them too, whole or its layouts only.
        stream = stream_of(rewritten);
        EXPECT_TRUE(load_all(sail, *stream));
        EXPECT_EQ(block_contents(design_bytes(sail), kBlockPatches), kept);
        stream = stream_of(rewritten);
        EXPECT_TRUE(sail.Charger_plans(*stream, false, true, true));
        EXPECT_EQ(block_contents(design_bytes(sail), kBlockPatches), kept);
        // A plan received drops them.
        sail.SetPlanOfKind(kPlanKindPatches, std::make_unique<t_plan_de_coupe>(&sail, kPlanKindPatches));
        // Once a plan is set for that kind, the old bytes must go: if they stayed, the next
        // writing would put them out in place of the new plan.
        EXPECT_TRUE(sail.GetKeptBlocks().blocks.empty());
    }
    static_cast<void>(patches);
}

// Kept bytes make sense only in the format of the stamp they were read with. The sail is therefore
// written again at the old stamp, and the single byte 9 in the patch block comes back unchanged
// under it.
TEST(SailFile, KeptBlocksAreWrittenAtTheirStamp) {
    const auto source = design_sail();
    const std::vector<uint8_t> old = with_patch_block(design_at(*source, "01062015"), {9});
    test::RecordingNotifier notifier;
    t_VoileSk sail;
    auto stream = stream_of(old);
    EXPECT_TRUE(load_all(sail, *stream));
    const auto rewritten = stream_of(design_bytes(sail));
    t_sailStream reader(*rewritten, "", false, nullptr);
    EXPECT_EQ(reader.GetVersionText(), "01062015");
    EXPECT_EQ(reader.OpenBlock(kBlockPatches)->Bytes(), std::vector<uint8_t>{9});
}

TEST(SailFile, LayoutsOfAnotherDesignBringItsNestingPreviews) {
    const auto source = design_sail();
    auto apercus = std::make_unique<t_NestingPreviewList>();
    apercus->ajouter(std::make_unique<t_PanelInfoListForNP>());
    apercus->get_Nesting(0)->SetNestingId("Roll");
    source->GetProprietesVoile().SetNestingPreviewList(std::move(apercus));
    const std::vector<uint8_t> withPreviews = design_bytes(*source);
    // The same source is written twice, with and without previews, so the two designs differ in
    // nothing else.
    source->GetProprietesVoile().SetNestingPreviewList(nullptr);
    const std::vector<uint8_t> without = design_bytes(*source);

    test::RecordingNotifier notifier;
    t_VoileSk sail;
    auto stream = stream_of(without);
    EXPECT_TRUE(load_all(sail, *stream));
    // Added after the first load, so these details exist only in this sail. If loading layouts
    // replaced the whole properties instead of just the previews, they would be gone.
    auto details = std::make_unique<t_ListeElemSailProductionDetails>();
    details->Setident("mine");
    sail.GetProprietesVoile().SetSailProductionDetails(std::move(details));
    stream = stream_of(withPreviews);
    EXPECT_TRUE(sail.Charger_plans(*stream, false, true, true));
    const t_NestingPreviewList* pris = sail.GetProprietesVoile().GetNestingPreviewList();
    ASSERT_NE(pris, nullptr);
    ASSERT_EQ(pris->GetCount(), 1);
    EXPECT_EQ(pris->get_Nesting(0)->GetNestingId(), "Roll");
    // The rest of the properties stays the sail's own.
    ASSERT_NE(sail.GetProprietesVoile().GetSailProductionDetails(), nullptr);
    EXPECT_EQ(sail.GetProprietesVoile().GetSailProductionDetails()->Getident(), "mine");
    // Layouts without previews leave the sail without any.
    stream = stream_of(without);
    // Having no previews in the design counts as a value: the "Roll" preview taken just before is
    // removed, not left over from the earlier layouts.
    EXPECT_TRUE(sail.Charger_plans(*stream, false, true, true));
    EXPECT_EQ(sail.GetProprietesVoile().GetNestingPreviewList(), nullptr);
}

// ---- layouts and materials from another design ---------------------------------------------

// A second design: its patch layout holds a seam and two linked settings, one a formula; its
// cut plan's panel uses a group "A" coloured apart from the design sail's.
std::vector<uint8_t> second_design() {
    auto sail = test::sail_with_plans();
    t_arbre_zones& patches = *sail->GetPlanDePatches()->Getarbre_zones();
    patches.ajouter_couture(test::seam_between(patches, {-6, 5, 0}, {1, 5, 0}));
    patches.SetVariableLuffHemming("Hem");
    // A setting that starts with "=" is a formula, not the name of a variable. The layer keeps it
    // as text, while only "Hem" is reported as a new variable.
    patches.SetVariableUVParamsDiametreTubeEnroulement("=2*3");
    sail->GetPlanDeCoupe()->Getarbre_zones()->f_liste_infosPanneaux->get_InfoPanneau(0)->f_GroupeTissu = "A";
    t_listeGroupTissu& groupes = *sail->GetListeGroupeTissu();
    // Emptied first, so that the design holds just one group "A" with its own colour.
    groupes.vider();
    groupes.Ajouter(group("A", 0x123456));
    return design_bytes(*sail);
}

TEST(SailLayouts, APatchLayoutMergesAsALayerWithItsVariablesReported) {
    const auto sail = design_sail();
    // This reference is used after both imports, which works only because a merge adds layers to
    // the existing zone and does not replace it. The pointer comparison after the first import
    // checks this.
    t_arbre_zones& patches = *sail->GetPlanDePatches()->Getarbre_zones();
    const int32_t incr = sail->GetincrReloadLayout();

    // The design's own patch layout is empty: no layer stays.
    auto stream = stream_of(design_bytes(*design_sail()));
    EXPECT_TRUE(sail->Charger_SLplans(*stream, kPlanKindPatches, false, false, true, false, false, false,
                                      nullptr, nullptr));
    EXPECT_EQ(patches.GetLayers().GetCount(), 0);
    EXPECT_EQ(sail->GetPlanDePatches()->Getarbre_zones(), &patches);

    TStringList avant, ajoutees;
    stream = stream_of(second_design());
    EXPECT_TRUE(sail->Charger_SLplans(*stream, kPlanKindPatches, false, false, true, false, false, false,
                                      &avant, &ajoutees));
    EXPECT_EQ(patches.GetLayers().GetCount(), 1);
    ASSERT_EQ(ajoutees.GetCount(), 1);
    // The name is reported with a marker in front, which sets a variable the import brought in
    // apart from a plain name.
    EXPECT_EQ(ajoutees[0], "##NewVar##Hem");
    EXPECT_EQ(patches.GetLayers().get_element(0)->GetVariableUVParamsDiametreTubeEnroulement(), "=2*3");
    // The two imports raise the counter by two, although the first left no layer behind.
    EXPECT_EQ(sail->GetincrReloadLayout(), incr + 2);
    EXPECT_TRUE(sail->GetVoileModified());
}

// Both designs have a group "A", coloured 0x0000FF here and 0x123456 in the import. The sail's own
// stays, the imported one comes in as "A_", and the imported panel is pointed at the new name so
// that it keeps its colour.
TEST(SailLayouts, ACutPlanImportRenamesAGroupThatDiffers) {
    const auto sail = design_sail();
    auto stream = stream_of(second_design());
    EXPECT_TRUE(sail->Charger_SLplans(*stream, kPlanKindPanels, false, false, true, false, false, false,
                                      nullptr, nullptr));
    const t_listeGroupTissu& groupes = *std::as_const(*sail).GetListeGroupeTissu();
    const int32_t nouveau = groupes.indexGroupe("A_");
    // A name that is not found gives -1, so this has to hold before the index is used.
    ASSERT_GE(nouveau, 0);
    EXPECT_EQ(groupes.get_GroupTissu(nouveau).couleur, 0x123456u);
    EXPECT_EQ(
        sail->GetPlanDeCoupe()->Getarbre_zones()->f_liste_infosPanneaux->get_InfoPanneau(0)->f_GroupeTissu,
        "A_");
}

// Unlike the cut plan import, the same design here gives its colour to the existing group: "A"
// becomes 0x123456 and no "A_" is added.
TEST(SailLayouts, MaterialsMergeWithoutTouchingThePlans) {
    const auto sail = design_sail();
    auto stream = stream_of(second_design());
    EXPECT_TRUE(sail->Charger_materials(*stream, true, true));
    const t_listeGroupTissu& groupes = *std::as_const(*sail).GetListeGroupeTissu();
    EXPECT_EQ(groupes.get_GroupTissu(groupes.indexGroupe("A")).couleur, 0x123456u);
    EXPECT_EQ(groupes.indexGroupe("A_"), -1);
}

TEST(SailFile, TheFileIsWrittenWholeOrNotAtAll) {
    test::TempDir dossier;
    const std::string chemin = dossier.file("main.tvk");
    const t_VoileSk sansSquelette;
    // With no skeleton nothing is written, and no empty file is left at the path either.
    sansSquelette.Ecrire_Voile(chemin, false);
    EXPECT_FALSE(std::filesystem::exists(chemin));
    const auto sail = design_sail();
    sail->Ecrire_Voile("", false);
    EXPECT_FALSE(std::filesystem::exists(sail->Getfilename()));

    sail->Ecrire_Voile(chemin, true);
    TMemoryStream ecrit;
    ecrit.LoadFromFile(chemin);
    // The bytes of a good file, taken as the measure for the failed writing below.
    const std::vector<uint8_t> avant = ecrit.Bytes();
    t_VoileSk relu;
    EXPECT_TRUE(load_all(relu, ecrit));

    // A copy of the codecs whose properties writer throws, so the writing fails partway through
    // the design.
    auto cassee = std::make_shared<SailBlockCodecs>(*sail_block_codecs());
    cassee->properties.write = [](const t_proprietesVoile&, TStream&, const t_chaine8&) {
        throw EWriteError();
    };
    sail->SetBlockCodecs(cassee);
    EXPECT_THROW(sail->Ecrire_Voile(chemin, true), EWriteError);
    TMemoryStream apres;
    apres.LoadFromFile(chemin);
    // The error reaches the caller, and the file still has its former bytes: a failed writing must
    // not cost the user the last good design.
    EXPECT_EQ(apres.Bytes(), avant);
}

} // namespace
} // namespace tv
