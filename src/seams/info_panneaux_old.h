// The panel records of the old format that a cutting plan keeps and streams after its zone tree:
// each a panel name, its number and its group.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <string>

namespace tv {

class TStream;

struct t_infoPanneauOld {
    std::string name;
    int32_t numero = -1;
    int32_t idGroup = -1;
    friend bool operator==(const t_infoPanneauOld&, const t_infoPanneauOld&) = default;
};

class t_liste_InfopanneauxOld {
public:
    t_liste_InfopanneauxOld() = default;
    t_liste_InfopanneauxOld(const t_liste_InfopanneauxOld&) = delete;
    t_liste_InfopanneauxOld& operator=(const t_liste_InfopanneauxOld&) = delete;
    ~t_liste_InfopanneauxOld() { vider(); }

    int32_t GetCount() const { return f_records.GetCount(); }
    void Ajouter_element(int32_t p_num, int32_t p_idGroup, const std::string& p_name);
    // A copy of the record; outside the list an empty name with number and group -1.
    t_infoPanneauOld get_element(int32_t p_indice) const;
    // EListError outside the list.
    void supprimer_element(int32_t p_indice) { f_records.Delete(p_indice); }
    // Frees every record, from the last.
    void vider() { f_records.Clear(); }

    // Streams stamped up to 31022002 hold no list: nothing is read and the list stays. Otherwise
    // the list read replaces this one; a list cut short or a count beyond the bytes left raises
    // EReadError, the list unchanged.
    void Lire_stream(TStream& p_stream, const t_chaine8& p_version);
    // The list whatever the stamp.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

private:
    TOwnedList<t_infoPanneauOld> f_records;
};

} // namespace tv
