// The material groups of a sail: named classes of panels sharing one fabric and one display
// colour. Panel records and cutting-script blocks name their group; the display looks a panel's
// colour up here by that name. Names are compared without regard to case, with the program's one
// locale-free folding, so a file gives the same groups on every machine.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

class TStream;

// The opacity and specular strength of a group read from a file older than those fields.
inline constexpr uint8_t kGroupTissuAlphaDefaut = 204;
inline constexpr uint8_t kGroupTissuSpecDefaut = 242;

struct t_groupTissu {
    std::string nom;
    std::string tissu;
    std::string nomCouleur;
    // 0x00BBGGRR, kept as read.
    uint32_t couleur = 0;
    uint8_t couleurAlpha = 0;
    uint8_t couleurSpec = 0;
};

// The groups of a sail, in order; the list owns one copy of each record.
class t_listeGroupTissu {
public:
    t_listeGroupTissu() = default;
    t_listeGroupTissu(const t_listeGroupTissu&) = delete;
    t_listeGroupTissu& operator=(const t_listeGroupTissu&) = delete;
    ~t_listeGroupTissu() { vider(); }

    // The list stored with the stamp p_version: nothing for a stamp up to 13032003 (no groups
    // then), else a count and the records. A damaged list raises EReadError.
    static std::unique_ptr<t_listeGroupTissu> LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    // The count and the records at any stamp; opacity and specular only where the stamp has them.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    int32_t GetCount() const { return f_groupes.GetCount(); }
    // A copy of the record at the index; EListError outside the list.
    t_groupTissu get_GroupTissu(int32_t p_indice) const { return *f_groupes.Items(p_indice); }
    // Overwrites the record at the index with a copy of Value, or appends a copy at the count or
    // beyond; EListError for a negative index.
    void set_GroupTissu(int32_t p_indice, const t_groupTissu& Value);
    // Appends a copy; returns its index.
    int32_t Ajouter(const t_groupTissu& p_group) {
        return f_groupes.Add(std::make_unique<t_groupTissu>(p_group));
    }
    // Frees the record at the index; EListError outside the list.
    void supprimer(int32_t p_indice) { f_groupes.Delete(p_indice); }
    // Frees every record, from the last.
    void vider() { f_groupes.Clear(); }

    // The index of the first group named p_nomGroup ignoring case; -1 when none.
    int32_t indexGroupe(std::string_view p_nomGroup) const;
    // Same name, fabric and colour name (blanks around them and letter case aside) and the same
    // colour, opacity and specular bytes as the record at p_index; EListError outside the list.
    bool IsEqual(int32_t p_index, const t_groupTissu& p_group) const;
    // p_root followed by as many "_" as it takes, one at least, to name no group of the list.
    std::string TrouveNomGroupUnique(std::string_view p_root) const;

private:
    TOwnedList<t_groupTissu> f_groupes;
};

} // namespace tv
