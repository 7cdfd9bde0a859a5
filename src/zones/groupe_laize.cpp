#include "zones/groupe_laize.h"

#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <utility>
#include <vector>

namespace tv {

namespace {

// Files stamped up to this date have no panel group names. As a number it is 20020231, not a
// calendar day, and compares as such.
constexpr VersionDate kListDate("31022002");
// A name takes at least its length.
constexpr int64_t kNameLengthBytes = 4;

} // namespace

std::unique_ptr<t_liste_GroupeLaize> t_liste_GroupeLaize::LoadFromStream(TStream& p_stream,
                                                                         const t_chaine8& p_version) {
    auto liste = std::make_unique<t_liste_GroupeLaize>();
    liste->Lire_stream(p_stream, p_version);
    return liste;
}

void t_liste_GroupeLaize::Lire_stream(TStream& p_stream, const t_chaine8& p_version) {
    if (!VersionStamp(p_version).IsAfter(kListDate))
        return;
    const int32_t n = p_stream.ReadCount(kNameLengthBytes);
    std::vector<std::unique_ptr<t_GroupeLaize>> lus;
    for (int32_t i = 0; i < n; ++i) {
        lus.push_back(std::make_unique<t_GroupeLaize>(t_GroupeLaize{read_counted_string(p_stream)}));
    }
    vider();
    for (auto& groupe : lus)
        f_groupes.Add(std::move(groupe));
}

void t_liste_GroupeLaize::ecrire_sur_stream(TStream& p_stream, const t_chaine8& /*p_version*/) const {
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i)
        write_string_to_stream(p_stream, f_groupes.Items(i)->nom);
}

void t_liste_GroupeLaize::set_element(int32_t p_indice, const t_GroupeLaize& p_valeur) {
    if (p_indice < 0)
        throw EListError::IndexOutOfBounds(p_indice);
    if (p_indice >= GetCount())
        f_groupes.Add(std::make_unique<t_GroupeLaize>(p_valeur));
    else
        f_groupes.Items(p_indice)->nom = p_valeur.nom;
}

} // namespace tv
