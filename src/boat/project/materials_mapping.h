// The material mapping file (.xvm): for each sail, the material the customer chose for each of
// its panels. The whole file is scrambled with the material mapping cipher.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class TStream;

class t_MaterialMapping {
public:
    t_MaterialMapping() = default;

    // Appends a pair: panel name, material name.
    void ajouterMapping(const std::string& p_nomPanneau, const std::string& p_nomTissu);
    int32_t GetNbMapping() const { return static_cast<int32_t>(f_listeNomPanneau.size()); }
    // Pair p_index; an index out of range raises EListError.
    void getMappingInfo(int32_t p_index, std::string& p_nomPanneau, std::string& p_nomTissu) const;

    // One mapping: its sail name, the pair count and the pairs, names as short strings. The
    // reader checks the count against the bytes left (EReadError) and replaces the content only
    // once the whole mapping has been read.
    void LoadFromStream(TStream& p_stream);
    void SaveToStream(TStream& p_stream) const;

    std::string f_nomVoile;
    // Entry i of the materials is the material of panel i.
    std::vector<std::string> f_listeNomPanneau;
    std::vector<std::string> f_listeNomTissu;
};

class t_MaterialsMappingList {
public:
    t_MaterialsMappingList() = default;
    t_MaterialsMappingList(const t_MaterialsMappingList&) = delete;
    t_MaterialsMappingList& operator=(const t_MaterialsMappingList&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(f_items.size()); }
    int32_t ajouter(std::unique_ptr<t_MaterialMapping> p_mapping);
    // Range-checked (EListError).
    t_MaterialMapping* get_MaterialMapping(int32_t p_index) const;
    // Frees the mapping; range-checked.
    void supprimer(int32_t Index);
    // Frees every mapping, last first.
    void vider();

    // Reads the whole source stream from its start. A damaged or short file raises EReadError
    // and leaves the list as it was; the list is replaced only after a whole read.
    void LoadFromStream(TStream& p_stream);
    // Appends the enciphered file at the destination's position.
    void SaveToStream(TStream& p_stream) const;

private:
    std::vector<std::unique_ptr<t_MaterialMapping>> f_items;
};

} // namespace tv
