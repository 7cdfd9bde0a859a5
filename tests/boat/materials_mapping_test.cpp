/*
 * Checks how a list of sail materials is saved to a stream and loaded back: the exact bytes of an
 * empty list, a full round trip, and streams that end too early. The helper builds one sail with
 * its panel and material pairs, and the list takes it over through the unique_ptr. Loading into a
 * second list that already holds a sail shows what is replaced and what survives.
 */
#include "boat/project/materials_mapping.h"

#include "platform/exceptions.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

std::unique_ptr<t_MaterialMapping> mapping(const std::string& sail,
                                           std::vector<std::pair<std::string, std::string>> pairs) {
    auto m = std::make_unique<t_MaterialMapping>();
    m->f_nomVoile = sail;
    for (const auto& [panel, material] : pairs)
        m->ajouterMapping(panel, material);
    return m;
}

TEST(MaterialsMapping, AnEmptyListIsThirteenEncipheredBytes) {
    t_MaterialsMappingList list;
    TMemoryStream stream;
    stream.WriteUInt8(0xAA); // written at the position, after what is there
    list.SaveToStream(stream);
    EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{0xAA, 0xE5, 0xC3, 0xD7, 0xDD, 0xF4, 0xFE, 0xE3, 0xF7,
                                                    0x17, 0x18, 0x16, 0x17, 0x0A}));
}

TEST(MaterialsMapping, RoundTripKeepsSailsPanelsAndMaterialsInOrder) {
    t_MaterialsMappingList list;
    // 300 characters are more than a 256-byte field can hold: this material comes back cut to 255.
    list.ajouter(mapping("Main", {{"P1", "Dacron 8"}, {"P2", std::string(300, 'm')}}));
    list.ajouter(mapping("Genoa", {}));
    TMemoryStream stream;
    list.SaveToStream(stream);
    // The 13 bytes of an empty list come first; each sail adds 256 + 4 and each pair two fields of
    // 256. Main has two pairs, so 13 + 1284 + 260 = 1557.
    EXPECT_EQ(stream.GetSize(), 9 + 4 + (256 + 4 + 2 * 2 * 256) + (256 + 4));

    t_MaterialsMappingList back;
    // A successful load replaces what the list held: Old is gone and the count is 2, not 3.
    back.ajouter(mapping("Old", {}));
    stream.Seek(5, soBeginning); // the reader starts from the beginning whatever the position
    back.LoadFromStream(stream);
    ASSERT_EQ(back.GetCount(), 2);
    const t_MaterialMapping& main = *back.get_MaterialMapping(0);
    EXPECT_EQ(main.f_nomVoile, "Main");
    ASSERT_EQ(main.GetNbMapping(), 2);
    std::string panel, material;
    main.getMappingInfo(1, panel, material);
    EXPECT_EQ(panel, "P2");
    EXPECT_EQ(material, std::string(255, 'm'));
    main.getMappingInfo(0, panel, material);
    EXPECT_EQ(material, "Dacron 8");
    EXPECT_EQ(back.get_MaterialMapping(1)->f_nomVoile, "Genoa");
    EXPECT_EQ(back.get_MaterialMapping(1)->GetNbMapping(), 0);
    EXPECT_THROW(main.getMappingInfo(2, panel, material), EListError);
    EXPECT_THROW(back.get_MaterialMapping(2), EListError);
}

TEST(MaterialsMapping, ShortOrDamagedFilesRaiseAndKeepTheList) {
    t_MaterialsMappingList list;
    list.ajouter(mapping("Main", {{"P1", "D"}}));
    TMemoryStream good;
    list.SaveToStream(good);
    const std::vector<uint8_t> bytes = good.Bytes();
    // The cuts leave nothing, part of the first nine bytes, part of the four after them, and all
    // but the last byte.
    for (size_t cut : {size_t{0}, size_t{5}, size_t{12}, bytes.size() - 1}) {
        TMemoryStream s;
        if (cut > 0)
            s.WriteBuffer(bytes.data(), static_cast<int64_t>(cut));
        t_MaterialsMappingList target;
        target.ajouter(mapping("Kept", {}));
        EXPECT_THROW(target.LoadFromStream(s), EReadError) << cut;
        ASSERT_EQ(target.GetCount(), 1);
        EXPECT_EQ(target.get_MaterialMapping(0)->f_nomVoile, "Kept");
    }
}

} // namespace
} // namespace tv
