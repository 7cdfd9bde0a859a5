// The panel group names of a sail, an ordered list kept in its own block of the design file.
// Names are stored as UTF-16, so any character survives the file.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStream;

struct t_GroupeLaize {
    std::string nom;
};

class t_liste_GroupeLaize {
public:
    t_liste_GroupeLaize() = default;
    t_liste_GroupeLaize(const t_liste_GroupeLaize&) = delete;
    t_liste_GroupeLaize& operator=(const t_liste_GroupeLaize&) = delete;
    ~t_liste_GroupeLaize() { vider(); }

    // A new list read with Lire_stream.
    static std::unique_ptr<t_liste_GroupeLaize> LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    // Replaces the names by those the stream holds. Files stamped up to 31022002 have no names:
    // then nothing is read and the list keeps what it has. A damaged list raises EReadError and
    // leaves the list as it was.
    void Lire_stream(TStream& p_stream, const t_chaine8& p_version);
    // The count and the names; the same bytes at every stamp.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    int32_t GetCount() const { return f_groupes.GetCount(); }
    // A copy of the record at the index; EListError outside the list.
    t_GroupeLaize get_element(int32_t p_indice) const { return *f_groupes.Items(p_indice); }
    // Sets the name of the record at the index, or appends a record at the count or beyond;
    // EListError for a negative index.
    void set_element(int32_t p_indice, const t_GroupeLaize& p_valeur);
    // Frees the record at the index; EListError outside the list.
    void supprimer_element(int32_t p_indice) { f_groupes.Delete(p_indice); }
    // Frees every record, from the last.
    void vider() { f_groupes.Clear(); }

private:
    TOwnedList<t_GroupeLaize> f_groupes;
};

} // namespace tv
