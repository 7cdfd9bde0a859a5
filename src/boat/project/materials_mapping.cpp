/*
 * Keeps lists of panel and material name pairs, one list per sail, and stores all of them as a
 * single enciphered block. Saving builds the plain block in memory (stamp, count, then each
 * mapping in turn), enciphers it there and copies the result out. Loading runs the same path
 * backwards on a memory copy of the source. Both loaders fill local variables first and touch the
 * members last, so a read that throws leaves the old content in place.
 */
#include "boat/project/materials_mapping.h"

#include "boat/sail/lmv_cipher.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

namespace tv {

namespace {

// The smallest mapping: its sail name and its pair count.
constexpr int64_t kMinMappingBytes = kShortStringBytes + 4;
// Must stay exactly eight characters long: SaveToStream copies eight, and LoadFromStream steps
// over as many before the count.
constexpr const char* kMappingStamp = "08092009";

} // namespace

// Both lists grow together, because GetNbMapping measures only the panel list and its result
// indexes both. A panel name already present is appended as a further pair.
void t_MaterialMapping::ajouterMapping(const std::string& p_nomPanneau, const std::string& p_nomTissu) {
    f_listeNomPanneau.push_back(p_nomPanneau);
    f_listeNomTissu.push_back(p_nomTissu);
}

void t_MaterialMapping::getMappingInfo(int32_t p_index, std::string& p_nomPanneau,
                                       std::string& p_nomTissu) const {
    // With three pairs, index 2 is the last accepted; 3 throws before either output string is
    // written.
    if (p_index < 0 || p_index >= GetNbMapping())
        throw EListError::IndexOutOfBounds(p_index);
    p_nomPanneau = f_listeNomPanneau[static_cast<size_t>(p_index)];
    p_nomTissu = f_listeNomTissu[static_cast<size_t>(p_index)];
}

void t_MaterialMapping::LoadFromStream(TStream& p_stream) {
    std::string name = read_short_string(p_stream);
    // Each pair takes two short strings, hence the size the count is checked against.
    const int32_t count = p_stream.ReadCount(2 * kShortStringBytes);
    std::vector<std::string> panels;
    std::vector<std::string> materials;
    for (int32_t i = 0; i < count; ++i) {
        panels.push_back(read_short_string(p_stream));
        materials.push_back(read_short_string(p_stream));
    }
    f_nomVoile = std::move(name);
    f_listeNomPanneau = std::move(panels);
    f_listeNomTissu = std::move(materials);
}

void t_MaterialMapping::SaveToStream(TStream& p_stream) const {
    write_short_string(p_stream, f_nomVoile);
    p_stream.WriteInt32(GetNbMapping());
    for (int32_t i = 0; i < GetNbMapping(); ++i) {
        write_short_string(p_stream, f_listeNomPanneau[static_cast<size_t>(i)]);
        write_short_string(p_stream, f_listeNomTissu[static_cast<size_t>(i)]);
    }
}

int32_t t_MaterialsMappingList::ajouter(std::unique_ptr<t_MaterialMapping> p_mapping) {
    f_items.push_back(std::move(p_mapping));
    return GetCount() - 1;
}

// The list keeps ownership: the pointer is good only until supprimer, vider or a successful load
// frees the mapping.
t_MaterialMapping* t_MaterialsMappingList::get_MaterialMapping(int32_t p_index) const {
    if (p_index < 0 || p_index >= GetCount())
        throw EListError::IndexOutOfBounds(p_index);
    return f_items[static_cast<size_t>(p_index)].get();
}

void t_MaterialsMappingList::supprimer(int32_t Index) {
    if (Index < 0 || Index >= GetCount())
        throw EListError::IndexOutOfBounds(Index);
    // Later mappings move down one place, so indexes held above this one change.
    f_items.erase(f_items.begin() + Index);
}

void t_MaterialsMappingList::vider() {
    while (!f_items.empty())
        f_items.pop_back();
}

void t_MaterialsMappingList::LoadFromStream(TStream& p_stream) {
    TMemoryStream plain;
    p_stream.Seek(0, soBeginning);
    const int64_t size = p_stream.GetSize();
    if (size > 0)
        plain.CopyFrom(p_stream, size);
    const LmvCipherKeys keys = material_mapping_cipher_keys();
    plain.Seek(0, soBeginning);
    // Works in place on the copy, from its start; the source's bytes are not altered.
    T_LmvCipher(keys.xor_key).DecodeStream(keys.key, plain);
    plain.Seek(0, soBeginning);
    t_chaine8 stamp{};
    plain.ReadBuffer(stamp.data(), static_cast<int64_t>(stamp.size()));
    const int32_t count = plain.ReadCount(kMinMappingBytes);
    std::vector<std::unique_ptr<t_MaterialMapping>> mappings;
    for (int32_t i = 0; i < count; ++i) {
        auto mapping = std::make_unique<t_MaterialMapping>();
        mapping->LoadFromStream(plain);
        mappings.push_back(std::move(mapping));
    }
    vider();
    f_items = std::move(mappings);
}

void t_MaterialsMappingList::SaveToStream(TStream& p_stream) const {
    TMemoryStream plain;
    t_chaine8 stamp{};
    std::copy_n(kMappingStamp, 8, stamp.begin());
    plain.WriteBuffer(stamp.data(), static_cast<int64_t>(stamp.size()));
    plain.WriteInt32(GetCount());
    for (const auto& mapping : f_items)
        mapping->SaveToStream(plain);
    const LmvCipherKeys keys = material_mapping_cipher_keys();
    plain.Seek(0, soBeginning);
    T_LmvCipher(keys.xor_key).EncodeStream(keys.key, plain);
    plain.Seek(0, soBeginning);
    p_stream.CopyFrom(plain, plain.GetSize());
}

} // namespace tv
