/*
 * Checks the records that hold partner orders and the function that files an order's values under
 * its spec parameters. The lists own what is added to them and tolerate indices outside their
 * range, giving null, an empty string or no change. SetSpecValueByName keeps a list of values
 * parallel to the list of parameters, so that value i belongs to parameter i; the tests therefore
 * read results by the parameter's position.
 */
#include "measurement/sail_order.h"
#include "platform/string_list.h"
#include "shell/partner_orders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// The raw pointer is taken before the move, which empties the unique_ptr. The list owns the record
// afterwards, so the pointer is good only while the record stays in it.
t_infosTN* AddOrderedSail(t_liste_infosTN& p_list, const std::string& p_mould) {
    auto record = std::make_unique<t_infosTN>();
    record->f_FichierMoule = p_mould;
    t_infosTN* raw = record.get();
    p_list.Add(std::move(record));
    return raw;
}

TEST(PartnerOrderRecords, ProductionListIgnoresIndicesOutsideIt) {
    t_liste_infosTN list;
    AddOrderedSail(list, "a.xvk");
    AddOrderedSail(list, "b.xvk");
    AddOrderedSail(list, "c.xvk");

    // With three records, 3 is the first index past the end; -1 and 100 cover both sides further
    // out.
    for (int32_t bad : {-1, 3, 100}) {
        EXPECT_EQ(list.get_element(bad), nullptr) << bad;
        list.supprimer(bad);
        EXPECT_EQ(list.GetCount(), 3) << bad;
    }
    // Removal closes the gap: "c.xvk" moves from index 2 to index 1.
    list.supprimer(1);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.get_element(0)->f_FichierMoule, "a.xvk");
    EXPECT_EQ(list.get_element(1)->f_FichierMoule, "c.xvk");

    list.vider();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.get_element(0), nullptr);
    // Emptying a list that is already empty is allowed.
    list.vider();
}

TEST(PartnerOrderRecords, LayoutFilesByIndex) {
    t_infosTN record;
    for (int32_t i = 0; i < t_infosTN::kLayoutFiles; ++i) {
        record.f_FichierPlanDePatches[static_cast<size_t>(i)] = "patches" + std::to_string(i);
        record.f_FichierPlanDeFibres[static_cast<size_t>(i)] = "threads" + std::to_string(i);
        record.f_FichierPlanDeDetails[static_cast<size_t>(i)] = "details" + std::to_string(i);
    }
    EXPECT_EQ(record.get_FichierPlanDePatches(0), "patches0");
    EXPECT_EQ(record.get_FichierPlanDeFibres(2), "threads2");
    EXPECT_EQ(record.get_FichierPlanDeDetails(4), "details4");
    // Slots run from 0 to 4, so 5 is the first one past the end.
    for (int32_t bad : {-1, 5}) {
        EXPECT_EQ(record.get_FichierPlanDePatches(bad), "") << bad;
        EXPECT_EQ(record.get_FichierPlanDeFibres(bad), "") << bad;
        EXPECT_EQ(record.get_FichierPlanDeDetails(bad), "") << bad;
    }
}

TEST(PartnerOrderRecords, OrdersOwnTheirLines) {
    t_CommandeOvrim ovrim;
    t_CommandeRavn ravn;
    EXPECT_EQ(ovrim.f_nbVoile, 0);
    EXPECT_EQ(ravn.f_LOABateau, "");
    auto line = std::make_unique<PartnerOrderLine>();
    line->f_Fields.Add("Sail=Mainsail");
    // The order takes ownership of the line, which is why it is read back through the order and no
    // longer through the local pointer.
    ovrim.Add(std::move(line));
    ravn.Add(std::make_unique<PartnerOrderLine>());
    EXPECT_EQ(ovrim.Items(0)->f_Fields.GetStrings(0), "Sail=Mainsail");
    EXPECT_EQ(ravn.GetCount(), 1);
}

// The order of the names sets each parameter's index, and with it the position where its value is
// expected.
void AddOrderSpecParams(t_ListeSailSpecParam& params, const std::vector<std::string>& p_names) {
    for (const std::string& name : p_names) {
        auto param = t_SailSpecParam::create();
        param->f_Name = name;
        params.Add(std::move(param));
    }
}

struct SpecValueStoreCase {
    const char* value;
    const char* stored;
};

TEST(PartnerOrderSpecValues, StoresByNameWithoutTheOrderDesignFolder) {
    // The folder is cut only where it opens the value and matches letter for letter. The
    // lower-case path and the one with the folder further in stay whole, while a value that is
    // just the folder becomes empty.
    const SpecValueStoreCase cases[] = {
        {"I:\\BE\\Tarvano\\Base2012\\moulds\\main.xvk", "moulds\\main.xvk"},
        {"i:\\be\\tarvano\\base2012\\main.xvk", "i:\\be\\tarvano\\base2012\\main.xvk"},
        {"D:\\I:\\BE\\Tarvano\\Base2012\\x", "D:\\I:\\BE\\Tarvano\\Base2012\\x"},
        {"I:\\BE\\Tarvano\\Base2012\\", ""},
        {"plain.xvk", "plain.xvk"},
    };
    t_ListeSailSpecParam params(true);
    AddOrderSpecParams(params, {"Mould", "Battens", "Seams"});
    for (const SpecValueStoreCase& c : cases) {
        TStringList values;
        // Passing true resets the values first: "stale" disappears and three empty entries take
        // its place, one for each parameter. The value then goes to index 1, where "Battens"
        // stands.
        values.Add("stale");
        SetSpecValueByName("Battens", c.value, params, true, values);
        ASSERT_EQ(values.GetCount(), 3) << c.value;
        EXPECT_EQ(values.GetStrings(0), "") << c.value;
        EXPECT_EQ(values.GetStrings(1), c.stored) << c.value;
        EXPECT_EQ(values.GetStrings(2), "") << c.value;
    }
}

TEST(PartnerOrderSpecValues, LaterCallsKeepEarlierValuesAndSkipUnknownNames) {
    t_ListeSailSpecParam params(true);
    AddOrderSpecParams(params, {"Mould", "Seams"});
    TStringList values;
    // Only this first call resets the values; the later ones pass false and so leave "m.xvk" in
    // place.
    SetSpecValueByName("Mould", "m.xvk", params, true, values);
    SetSpecValueByName("Seams", "s.xvk", params, false, values);
    // Names are matched with their case, so "mould" does not overwrite the value of "Mould". An
    // unknown name is dropped without adding an entry.
    SetSpecValueByName("mould", "other.xvk", params, false, values);
    SetSpecValueByName("Patches1", "p.xvk", params, false, values);
    ASSERT_EQ(values.GetCount(), 2);
    EXPECT_EQ(values.GetStrings(0), "m.xvk");
    EXPECT_EQ(values.GetStrings(1), "s.xvk");

    // Values never reset fall short of the parameters: the value still finds its place.
    TStringList shortValues;
    // "Seams" has index 1 and the list is empty, so it is first lengthened to two entries.
    SetSpecValueByName("Seams", "s.xvk", params, false, shortValues);
    ASSERT_EQ(shortValues.GetCount(), 2);
    EXPECT_EQ(shortValues.GetStrings(1), "s.xvk");
}

} // namespace
} // namespace tv
