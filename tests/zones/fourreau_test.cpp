/*
 * Checks the sleeve object from its default state through its setters, panel numbering and
 * material group, then its binary form and its mast mesh. The stream tests lay a block by hand for
 * a given stamp, load it and compare field by field, with gates_of telling both the writer and the
 * checks which fields that stamp holds. Panel counts, lines and meshes derive from the
 * constraints, the flags and the parent sail, so the tests change those first and query
 * afterwards. A sleeve can stand without a sail; its luff length then counts as 0.
 */
#include "zones/fourreau.h"

#include "fourreau_fixtures.h"

#include "curves/polygone_3d.h"
#include "foundation/vect_math.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "scene/filaire_3d.h"
#include "support/byte_builder.h"
#include "support/stamps.h"
#include "support/string_lists.h"
#include "surface/groupe_tissu.h"
#include "zones/info_panneau.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tv {
namespace {

using test::ByteBuilder;
using test::stamp_of;

const t_chaine8 kCurrent = stamp_of("03052024");

// ---------------------------------------------------------------------------------------------
// Data model
// ---------------------------------------------------------------------------------------------

TEST(Fourreau, NewSleeveHasItsDefaults) {
    test::VerticalLuffSail sail;
    t_fourreau f(&sail);
    EXPECT_FLOAT_EQ(f.GetLongueurGuindant(), 5.0f);
    const t_mast& m = f.Getmast();
    EXPECT_EQ(m.f_sectionBase, 0.05f);
    EXPECT_EQ(m.f_sectionTete, 0.03f);
    ASSERT_EQ(m.f_listeSections.GetCount(), 2);
    EXPECT_EQ(m.f_listeSections.Items(0), (t_vect2{0.0f, 0.05f}));
    EXPECT_EQ(m.f_listeSections.Items(1), (t_vect2{1.0f, 0.03f}));
    for (const t_cams* c : {&f.Getcams(), &f.Getcarenage()}) {
        ASSERT_EQ(c->f_contraintes.GetCount(), 2);
        EXPECT_EQ(c->f_contraintes.Items(0), (t_vect3{0.0f, 0.001f, 0.0f}));
        // The fixture's luff is 5 long, so the upper default constraint lies 0.01 below its top.
        EXPECT_EQ(c->f_contraintes.Items(1), (t_vect3{4.99f, 0.001f, 0.0f}));
        ASSERT_EQ(c->f_CamAuto.GetCount(), 2);
        EXPECT_EQ(c->f_CamAuto.get_element(1), t_CamContraintes{});
        EXPECT_TRUE(c->f_utilise);
        EXPECT_FALSE(c->f_RafBattu || c->f_carenageIsMastDiameter || c->f_Polygone3d_ok);
        EXPECT_EQ(c->f_polygone3d, nullptr);
        EXPECT_FALSE(c->Getest_utilise()) << "0.001 from the luff is not in use";
        EXPECT_FLOAT_EQ(c->maxHauteurContraintes(), 4.99f);
    }
    // The list holds one panel record even while the sleeve makes no panel, so its count can't
    // stand in for NbPanneauxFourreau.
    EXPECT_EQ(f.Getliste_infosPanneaux().GetCount(), 1);
    EXPECT_EQ(f.NbPanneauxFourreau(), 0);
    EXPECT_FALSE(f.GetUseCamLine());

    // Both counters go in by reference and are shared with whatever is numbered next. A sleeve
    // without a panel must leave them untouched, or the numbering would get a gap.
    int32_t panneau = 7;
    int32_t zone = 3;
    f.Raffraichir_identification_globale(panneau, zone);
    EXPECT_EQ(f.GetidentificateurZoneGlobal(), "-");
    EXPECT_EQ(panneau, 7);
    EXPECT_EQ(zone, 3);
}

TEST(Fourreau, AFairingInUseIsAPanelOfItsOwn) {
    test::VerticalLuffSail sail;
    t_fourreau f(&sail);
    // Just past the default 0.001, which does not count as in use. One constraint beyond that is
    // enough, and no flag has to be set, since the answer comes from the constraint values as well
    // as from f_utilise.
    f.Getcarenage().f_contraintes.set_element(1, {4.0f, 0.0011f, 0.0f});
    ASSERT_TRUE(f.Getcarenage().Getest_utilise());
    EXPECT_FALSE(f.GetUseCamLine());
    EXPECT_EQ(f.NbPanneauxFourreau(), 1);
    int32_t panneau = 7;
    int32_t zone = 3;
    // The sleeve takes the incoming numbers, panel 7 and zone 3, and then moves each counter on by
    // one for the next user.
    f.Raffraichir_identification_globale(panneau, zone);
    EXPECT_EQ(f.GetidentificateurZoneGlobal(), "Z3");
    EXPECT_EQ(f.f_indicePanneau0DansVoile, 7);
    EXPECT_EQ(panneau, 8);
    EXPECT_EQ(zone, 4);

    // On the mast diameter, or not in use: no panel, and the number goes.
    f.Getcarenage().SetCarenageIsMastDiameter(true);
    EXPECT_EQ(f.NbPanneauxFourreau(), 0);
    // The identifier Z3 from the first pass must be wiped here. A stale one would name a zone that
    // no longer exists.
    f.Raffraichir_identification_globale(panneau, zone);
    EXPECT_EQ(f.GetidentificateurZoneGlobal(), "-");
    f.Getcarenage().SetCarenageIsMastDiameter(false);
    // The mast diameter flag is cleared first, so the zero count below can only come from the
    // in-use flag; the constraint still stands at 0.0011.
    f.Getcarenage().Setest_utilise(false);
    EXPECT_EQ(f.NbPanneauxFourreau(), 0);
}

TEST(Fourreau, SettersInvalidateTheLinesButUseDoesNot) {
    t_fourreau f(nullptr);
    t_cams& c = f.Getcams();
    // Fills the cached results by hand, so that clearing them can be observed on a sleeve without
    // a sail, where no real line could be computed.
    const auto cache = [&c] {
        c.f_polygone3d = std::make_unique<t_polygone_3d>();
        c.f_Polygone3d_ok = c.f_panneau_calcule = c.f_maillage_LigneCams_ok = true;
        c.f_visu_contraintes.ajouter({1, 2, 3});
    };
    const auto cached = [&c] {
        return c.f_Polygone3d_ok && c.f_polygone3d && c.f_visu_contraintes.GetCount() == 1;
    };
    cache();
    // Switching use off keeps the computed line, its validity flag and the displayed constraints,
    // so switching it on again needs no new calculation.
    c.Setest_utilise(false);
    EXPECT_TRUE(cached());
    // The cache is refilled before each call, so each setter has to clear it by itself. Setparent
    // receives the null parent the sleeve already has and must still invalidate: there is no
    // shortcut for an unchanged value.
    for (const auto& set : std::vector<std::function<void()>>{
             [&] { c.SetCarenageIsMastDiameter(true); }, [&] { c.SetRafBattu(true); },
             [&] { c.SetSleeveMarginForFrontSeamWidth(0.02f); }, [&] { f.invalider(); },
             [&] { f.Setparent(nullptr); }}) {
        cache();
        set();
        EXPECT_FALSE(cached());
        EXPECT_FALSE(c.f_panneau_calcule || c.f_maillage_LigneCams_ok);
    }
    // The later invalidations drop only derived data; the settings made earlier in the loop
    // survive them.
    EXPECT_TRUE(c.f_carenageIsMastDiameter && c.f_RafBattu);
    EXPECT_EQ(c.f_SleeveMarginForFrontSeamWidth, 0.02f);
}

TEST(Fourreau, MaterialGroupOfTheSleevePanel) {
    t_fourreau f(nullptr);
    // The name ends in a lower-case e acute in UTF-8 (C3 A9), while the lists below use the
    // capital (C3 89). Matching therefore has to fold case beyond ASCII.
    f.Getliste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu = "tiss\xC3\xA9";
    EXPECT_EQ(f.RechercheInfoPanneauOuPatchInterne("anything"),
              f.Getliste_infosPanneaux().get_InfoPanneau(0));

    TStringList noms;
    noms.Add("TISS\xC3\x89");
    // The group is already listed apart from its case, so nothing is added. On the empty list
    // below it is added, in capitals.
    f.RemplirListeMaterialGroups(&noms);
    EXPECT_EQ(test::lines_of(noms), std::vector<std::string>{"TISS\xC3\x89"});
    TStringList vide;
    f.RemplirListeMaterialGroups(&vide);
    EXPECT_EQ(test::lines_of(vide), std::vector<std::string>{"TISS\xC3\x89"});
    // A null list is accepted and ignored.
    f.RemplirListeMaterialGroups(nullptr);

    t_listeGroupTissu groupes;
    groupes.Ajouter({"Cloth", "", "", 0x00336699, 204, 242});
    // No group of that name exists yet, so the fallback colour comes back. A null group list gives
    // the same fallback.
    EXPECT_EQ(f.couleurGroupeTissu(&groupes), (t_coulRGB{89, 89, 127}));
    groupes.Ajouter({"TISS\xC3\x89", "", "", 0x00112233, 204, 242});
    // The stored colour has red in its low byte: 0x00112233 gives red 0x33, green 0x22 and blue
    // 0x11.
    EXPECT_EQ(f.couleurGroupeTissu(&groupes), (t_coulRGB{0x33, 0x22, 0x11}));
    EXPECT_EQ(f.couleurGroupeTissu(nullptr), (t_coulRGB{89, 89, 127}));
}

// ---------------------------------------------------------------------------------------------
// Sleeve block
// ---------------------------------------------------------------------------------------------

// What one constraint holds in a hand-laid block.
struct Contrainte {
    // The constraint itself, as f_contraintes holds it. The record beside it goes into f_CamAuto
    // at the same index, and the two lists must stay equally long.
    float x, y, z;
    t_CamContraintes record;
};

struct CamsFields {
    bool utilise;
    bool mastDiameter;
    float frontSeam;
    std::vector<Contrainte> contraintes;
};

// The ratios agree with a luff of 5. The second constraint has height mode 2, stored as 5 - 4.5 =
// 0.5, and value mode 0, stored as 0.1 / 5 = 0.02. Mode 1 stores the plain number, as in the first
// constraint.
const CamsFields kCamLine{
    true,
    false,
    0.015f,
    {{1.0f, 0.2f, 0.03f, {1, 1, 1.0f, 0.2f, 0.03f}}, {4.5f, 0.1f, 0.04f, {2, 0, 0.5f, 0.02f, 0.04f}}}};
// Stored as not in use yet on the mast diameter, the combination for which the loader overrides
// the stored flag in a range of stamps. Height mode 0 is a share of the luff: 2.5 / 5 = 0.5.
const CamsFields kFairing{false, true, 0.0f, {{2.5f, 0.05f, 0.01f, {0, 1, 0.5f, 0.05f, 0.01f}}}};

// The sleeve block as a file of that stamp holds it. The sleeve's one panel record goes through
// the panel record writer.
struct Gates {
    // One flag per optional part of the block, true when that stamp's files contain it. The order
    // matters, because gates_of fills them by position.
    bool sections, utilise, mastDiameter, frontSeam, marge, record, panels;
};

Gates gates_of(const char* p_stamp) {
    // Stamps read day, month, year, so they can't be compared as plain strings or numbers. The
    // results below must follow the field order of Gates; two swapped ones would still compile.
    const VersionStamp s(stamp_of(p_stamp));
    return {s.IsAfter("29122020"), s.IsAfter("06062007"), s.IsAfter("23122020"), s.IsAfter("28122020"),
            s.IsAfter("02042007"), s.IsAfter("31032002"), s.IsAfter("01042007")};
}

void lay_cams(ByteBuilder& b, const CamsFields& c, const Gates& g) {
    if (g.utilise)
        b.boolean(c.utilise);
    if (g.mastDiameter)
        b.boolean(c.mastDiameter);
    if (g.frontSeam)
        b.single(c.frontSeam);
    // The count and the x, y pairs are present for all stamps; everything around them is optional.
    // A flag that is absent takes no byte at all, so one wrong gate shifts all that follows.
    b.i32(static_cast<int32_t>(c.contraintes.size()));
    for (const Contrainte& k : c.contraintes) {
        b.single(k.x).single(k.y);
        if (g.marge)
            b.single(k.z);
        if (g.record) {
            b.i32(k.record.modeHauteur).i32(k.record.modeValeur).single(k.record.ratioHauteur);
            b.single(k.record.ratioValeur);
            // The margin in the record needs both gates. Stamps between the two dates hold records
            // of four values, later ones of five.
            if (g.marge)
                b.single(k.record.MargeLargeur);
        }
    }
}

// Builds a complete block for that stamp. More than one panel record can be asked for, which gives
// a file whose list is longer than the sleeve's own.
ByteBuilder sleeve_block(const char* p_stamp, int32_t p_nbInfos = 1) {
    const Gates g = gates_of(p_stamp);
    ByteBuilder b;
    for (int i = 0; i < 10; ++i)
        b.i32(0x5A5A5A5A); // reserved: whatever it holds is skipped
    b.single(0.06f).single(0.02f);
    // The entry at 0.4 can't be derived from the two diameters, so finding it after loading proves
    // that the section list itself was read.
    if (g.sections)
        b.i32(3).single(0).single(0.06f).single(0.4f).single(0.05f).single(1).single(0.02f);
    lay_cams(b, kCamLine, g);
    lay_cams(b, kFairing, g);
    if (g.panels) {
        t_listeInfoPanneau infos;
        for (int32_t i = 0; i < p_nbInfos; ++i) {
            auto info = std::make_unique<t_infoPanneau>();
            info->f_GroupeTissu = "Dacron" + std::to_string(i);
            info->f_positionDroitFil = t_positionDroitFil::PDF_FIN;
            infos.set_InfoPanneau(i, std::move(info));
        }
        TMemoryStream s;
        // Written with the block's own stamp, because the length of a panel record also depends on
        // it.
        infos.EcrireSurStream(s, stamp_of(p_stamp));
        const std::vector<uint8_t> bytes = s.Bytes();
        b.raw(std::string(bytes.begin(), bytes.end()));
    }
    return b;
}

// The expected in-use flag is passed in rather than taken from the fields, since the loader may
// derive it from the stamp and the mast diameter flag.
void expect_cams(const t_cams& c, const CamsFields& expected, const Gates& g, bool p_utilise) {
    EXPECT_EQ(c.f_utilise, p_utilise);
    // Parts missing from the file read as false and 0, whatever the fields say.
    EXPECT_EQ(c.f_carenageIsMastDiameter, g.mastDiameter && expected.mastDiameter);
    EXPECT_EQ(c.f_SleeveMarginForFrontSeamWidth, g.frontSeam ? expected.frontSeam : 0.0f);
    ASSERT_EQ(c.f_contraintes.GetCount(), static_cast<int32_t>(expected.contraintes.size()));
    ASSERT_EQ(c.f_CamAuto.GetCount(), c.f_contraintes.GetCount());
    for (int32_t i = 0; i < c.f_contraintes.GetCount(); ++i) {
        const Contrainte& k = expected.contraintes[static_cast<size_t>(i)];
        EXPECT_EQ(c.f_contraintes.Items(i), (t_vect3{k.x, k.y, g.marge ? k.z : 0.0f}));
        t_CamContraintes r = k.record;
        if (!g.record)
            r = {1, 1, k.x, k.y, 0.0f};
        else if (!g.marge)
            r.MargeLargeur = 0.0f;
        EXPECT_EQ(c.f_CamAuto.get_element(i), r);
    }
}

TEST(FourreauStream, StampsDecideWhatTheBlockHolds) {
    const struct {
        const char* stamp;
        // Stored as not in use: older files have no flag (in use), and up to 10 January 2021
        // a fairing on the mast diameter is taken as in use.
        bool fairingUsed;
    } cases[] = {
        {"31032002", true}, {"01042007", true},  {"02042007", true},  {"07062007", false},
        {"05012021", true}, {"15012021", false}, {"03052024", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp);
        const Gates g = gates_of(c.stamp);
        const ByteBuilder b = sleeve_block(c.stamp);
        auto s = b.stream();
        auto f = t_fourreau::LoadFromStream(nullptr, *s, stamp_of(c.stamp));
        // The loader must stop exactly at the end of the block. Anything stored after the sleeve
        // would otherwise be read from the wrong place.
        EXPECT_EQ(s->GetPosition(), static_cast<int64_t>(b.size()));

        const t_mast& m = f->Getmast();
        EXPECT_EQ(m.f_sectionBase, 0.06f);
        EXPECT_EQ(m.f_sectionTete, 0.02f);
        // Older files hold only the foot and head diameters, which become the entries at heights 0
        // and 1.
        const std::vector<t_vect2> sections =
            g.sections ? std::vector<t_vect2>{{0, 0.06f}, {0.4f, 0.05f}, {1, 0.02f}}
                       : std::vector<t_vect2>{{0, 0.06f}, {1, 0.02f}};
        EXPECT_EQ(m.f_listeSections.Elements(), sections);
        // The cam line is in use for all the cases: its stored flag is true, and a missing flag
        // also means in use.
        expect_cams(f->Getcams(), kCamLine, g, true);
        expect_cams(f->Getcarenage(), kFairing, g, c.fairingUsed);

        ASSERT_EQ(f->Getliste_infosPanneaux().GetCount(), 1);
        const t_infoPanneau& info = *f->Getliste_infosPanneaux().get_InfoPanneau(0);
        // Without stored panel records the sleeve keeps its own single record at the starting
        // values.
        EXPECT_EQ(info.f_GroupeTissu, g.panels ? "Dacron0" : "");
        EXPECT_EQ(info.f_positionDroitFil,
                  g.panels ? t_positionDroitFil::PDF_FIN : t_infoPanneau().f_positionDroitFil);
    }
}

TEST(FourreauStream, StoredPanelRecordsLendTheirGroupByPosition) {
    const ByteBuilder b = sleeve_block("03052024", 2);
    auto s = b.stream();
    auto f = t_fourreau::LoadFromStream(nullptr, *s, kCurrent);
    // The file has two records but the sleeve keeps its list of one. Record 0 gives its group to
    // panel 0, while the grain position is taken only when both lists are equally long.
    ASSERT_EQ(f->Getliste_infosPanneaux().GetCount(), 1);
    const t_infoPanneau& info = *f->Getliste_infosPanneaux().get_InfoPanneau(0);
    EXPECT_EQ(info.f_GroupeTissu, "Dacron0");
    EXPECT_EQ(info.f_positionDroitFil, t_infoPanneau().f_positionDroitFil) << "the lengths differ";
}

std::vector<uint8_t> written(const t_fourreau& f, const t_chaine8& p_stamp = kCurrent) {
    TMemoryStream s;
    f.ecrire_sur_stream(s, p_stamp);
    return s.Bytes();
}

TEST(FourreauStream, WrittenSleeveReadsBackAndWritesTheSameBytes) {
    test::VerticalLuffSail sail;
    t_fourreau f(&sail);
    // Beyond the head at height 1, so the round trip also shows that entries are not clamped or
    // dropped.
    f.Getmast().f_listeSections.Ajouter({1.2f, 0.01f});
    f.Getcams().f_contraintes.ajouter({3.0f, 0.3f, 0.05f});
    // Index 2 is one past the two default records and appends. The ratio has to be 5 - 3 = 2 for
    // height mode 2, because the writer computes it anew and the check below expects it back.
    f.Getcams().f_CamAuto.set_element(2, {2, 1, 2.0f, 0.3f, 0.05f});
    f.Getcarenage().SetRafBattu(true); // not stored
    f.Getcarenage().f_carenageIsMastDiameter = true;
    f.Getcarenage().f_SleeveMarginForFrontSeamWidth = 0.012f;
    f.Getliste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu = "Mylar";
    const std::vector<uint8_t> bytes = written(f);

    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    // Back to the start, since writing left the position at the end.
    s.SetPosition(0);
    auto relu = t_fourreau::LoadFromStream(&sail, s, kCurrent);
    EXPECT_EQ(s.GetPosition(), s.GetSize());
    EXPECT_EQ(relu->Getmast().f_listeSections.Elements(), f.Getmast().f_listeSections.Elements());
    EXPECT_EQ(relu->Getcams().f_contraintes.Elements(), f.Getcams().f_contraintes.Elements());
    EXPECT_EQ(relu->Getcams().f_CamAuto.get_element(2), (t_CamContraintes{2, 1, 2.0f, 0.3f, 0.05f}));
    EXPECT_TRUE(relu->Getcarenage().f_carenageIsMastDiameter);
    EXPECT_EQ(relu->Getcarenage().f_SleeveMarginForFrontSeamWidth, 0.012f);
    EXPECT_EQ(relu->Getliste_infosPanneaux().get_InfoPanneau(0)->f_GroupeTissu, "Mylar");
    // Comparing the second writing covers the stored fields not checked one by one above, such as
    // the two diameters.
    EXPECT_EQ(written(*relu), bytes);
}

TEST(FourreauStream, WriterGivesTheRatiosFromTheConstraintsAndTheLuff) {
    // x = 2, y = 0.1 on a luff of 5, and on a sail without skeleton (length 0).
    const struct {
        // Height mode 1 writes x, mode 2 the luff minus x (5 - 2 = 3), mode 0 x over the luff (2 /
        // 5 = 0.4). Value mode 1 writes y; 0 and the unknown 5 write y over the luff (0.1 / 5 =
        // 0.02). With a luff of 0 the shares become 0 instead of dividing by zero, and mode 2
        // gives 0 - 2 = -2.
        int32_t modeHauteur, modeValeur;
        bool luff;
        float ratioHauteur, ratioValeur;
    } cases[] = {
        {1, 1, true, 2.0f, 0.1f},  {2, 0, true, 3.0f, 0.02f},  {0, 5, true, 0.4f, 0.02f},
        {0, 0, false, 0.0f, 0.0f}, {2, 1, false, -2.0f, 0.1f},
    };
    test::VerticalLuffSail sail;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modeHauteur << " " << c.modeValeur << " " << c.luff);
        t_fourreau f(c.luff ? &sail : nullptr);
        t_cams& cams = f.Getcams();
        cams.f_contraintes.vider();
        cams.f_contraintes.ajouter({2.0f, 0.1f, 0.07f});
        cams.f_CamAuto.vider();
        // The 99s must not reach the stream, as the writer replaces both ratios. The record's
        // margin of 0.25 is kept apart from the constraint's 0.07, and both are written.
        cams.f_CamAuto.set_element(0, {c.modeHauteur, c.modeValeur, 99.0f, 99.0f, 0.25f});
        TMemoryStream s;
        cams.ecrire_sur_stream(s, kCurrent, f.GetLongueurGuindant());
        ByteBuilder expected;
        expected.boolean(true).boolean(false).single(0).i32(1).single(2.0f).single(0.1f).single(0.07f);
        expected.i32(c.modeHauteur)
            .i32(c.modeValeur)
            .single(c.ratioHauteur)
            .single(c.ratioValeur)
            .single(0.25f);
        EXPECT_EQ(s.Bytes(), expected.data());
    }
}

TEST(FourreauStream, DamagedBlocksAreReadErrors) {
    const ByteBuilder whole = sleeve_block("03052024");
    // Cuts the block after each possible number of bytes, so the end of data falls inside every
    // field in turn, including flags and counts.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        TMemoryStream s;
        s.WriteBuffer(whole.data().data(), static_cast<int64_t>(cut));
        s.SetPosition(0);
        EXPECT_THROW(t_fourreau::LoadFromStream(nullptr, s, kCurrent), EReadError) << "cut at " << cut;
    }
    // The section count sits after the reserved bytes and the two diameters; the cam line's
    // constraint count after its two flags and its margin.
    const size_t sectionCount = 40 + 8;
    // That is 48 for the section count, then 48 + 4 + 24 + 2 + 4 = 82: the count, three entries of
    // two singles, two flags and one margin. A change to the block's layout has to be repeated
    // here.
    const size_t camCount = sectionCount + 4 + 3 * 8 + 2 + 4;
    for (size_t at : {sectionCount, camCount})
        for (int32_t count : {-1, INT32_MAX}) {
            SCOPED_TRACE(testing::Message() << at << " " << count);
            std::vector<uint8_t> bytes = whole.data();
            // Overwrites the count in place, low byte first as the stream stores it. The rest of
            // the block stays valid, so the error can only come from the count.
            for (size_t k = 0; k < 4; ++k)
                bytes[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * k));
            TMemoryStream s;
            s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
            s.SetPosition(0);
            EXPECT_THROW(t_fourreau::LoadFromStream(nullptr, s, kCurrent), EReadError);
        }
}

// ---------------------------------------------------------------------------------------------
// Mast
// ---------------------------------------------------------------------------------------------

TEST(Mast, DiameterAlongTheLuff) {
    // The line through the nearest entry and its neighbour on the side of h is used, and it is
    // extended past both ends: at 1.5 it gives 0.05 - 1.5 * 0.02 = 0.02. At 0.3 the segment from 0
    // to 0.5 gives 0.05 - 0.3 * 0.02 = 0.044; at 0.6 the next one gives 0.04 - 0.1 * 0.06 = 0.034.
    // Entries at equal height have no slope, so the first one's diameter is returned.
    const struct {
        const char* name;
        std::vector<t_vect2> law;
        float h;
        float d;
    } cases[] = {
        {"half height", {{0, 0.05f}, {1, 0.03f}}, 0.5f, 0.04f},
        {"above the head", {{0, 0.05f}, {1, 0.03f}}, 1.5f, 0.02f},
        {"below the tack", {{0, 0.05f}, {1, 0.03f}}, -0.5f, 0.06f},
        {"below the nearest entry", {{0, 0.05f}, {0.5f, 0.04f}, {1, 0.01f}}, 0.3f, 0.044f},
        {"above the nearest entry", {{0, 0.05f}, {0.5f, 0.04f}, {1, 0.01f}}, 0.6f, 0.034f},
        {"one entry", {{0.5f, 0.045f}}, 0.9f, 0.045f},
        {"no entry: the foot diameter", {}, 0.9f, 0.05f},
        {"two entries at one height", {{0.5f, 0.045f}, {0.5f, 0.02f}}, 0.9f, 0.045f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t_mast m(nullptr);
        m.f_listeSections.vider();
        for (const t_vect2& s : c.law)
            m.f_listeSections.Ajouter(s);
        EXPECT_NEAR(m.Diametre_a(c.h), c.d, 1e-6f);
    }
}

TEST(Mast, RingsAroundAStraightLuffTouchIt) {
    test::VerticalLuffSail sail;
    t_fourreau f(&sail);
    t_3dFilaire& mesh = f.GetMaillage_mast();
    EXPECT_EQ(mesh.Getidentificateur(), "MaillageMast");
    t_ensemble_a_dessiner facets;
    facets.Include(DrawPart::DFACETTE);
    EXPECT_EQ(mesh.Getensemble_a_dessiner(), facets);
    // 25 rings of 13 points, the last repeating the first to close the ring. That leaves 12 sides
    // over 24 gaps, two triangles each, or 576 facets.
    ASSERT_EQ(mesh.GetNoeuds().GetCount(), 25 * 13);
    EXPECT_EQ(mesh.GetMailles().GetCount(), 25 + 13);
    EXPECT_EQ(mesh.Getfacettes().GetCount(), 12 * 24 * 2);
    for (int32_t i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        const float h = static_cast<float>(i) / 24.0f;
        const t_vect3 luff{0, 5 * h, 0};
        // The diameter runs from 0.05 at the foot to 0.03 at the head, so the radius goes from
        // 0.025 to 0.015. The centre lies one radius from the luff along z, which makes the ring
        // touch the luff instead of surrounding it.
        const float r = f.Getmast().Diametre_a(h) / 2;
        const t_vect3 centre = vect3_add(luff, {0, 0, r});
        for (int32_t k = 0; k < 13; ++k) {
            const t_vect3 p = mesh.GetNoeuds().Items(i * 13 + k);
            EXPECT_NEAR(p[1], luff[1], 1e-5f) << "the ring is square to the luff";
            EXPECT_NEAR(vect3_distance(p, centre), r, 1e-6f);
        }
        // Point 6 is halfway round the 12 steps and is the one that touches the luff.
        EXPECT_NEAR(vect3_distance(mesh.GetNoeuds().Items(i * 13 + 6), luff), 0.0f, 1e-6f);
        EXPECT_NEAR(vect3_distance(mesh.GetNoeuds().Items(i * 13), mesh.GetNoeuds().Items(i * 13 + 12)), 0.0f,
                    1e-6f);
    }
    // Built once until invalidated; without a skeleton there is nothing to show.
    EXPECT_EQ(&f.GetMaillage_mast(), &mesh);
    // Changing the parent invalidates the mesh, and the getter rebuilds it on the next call, here
    // as an empty one.
    f.Setparent(nullptr);
    EXPECT_EQ(f.GetMaillage_mast().GetNoeuds().GetCount(), 0);
}

} // namespace
} // namespace tv
