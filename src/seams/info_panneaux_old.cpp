/*
 * Keeps the old-format panel records in memory and moves them to and from a stream. Reader and
 * writer share one layout, a count followed by name, number and group for each record, so a change
 * to one must be made in the other. Only the reader looks at the version stamp.
 */
#include "seams/info_panneaux_old.h"

#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <memory>
#include <utility>
#include <vector>

namespace tv {

namespace {

// As a number this is 20020231, not a calendar day, and compares as such.
constexpr VersionDate kListDate("31022002");
// A record takes at least its name length, its number and its group.
constexpr int64_t kRecordMinBytes = 12;

} // namespace

void t_liste_InfopanneauxOld::Ajouter_element(int32_t p_num, int32_t p_idGroup, const std::string& p_name) {
    f_records.Add(std::make_unique<t_infoPanneauOld>(t_infoPanneauOld{p_name, p_num, p_idGroup}));
}

t_infoPanneauOld t_liste_InfopanneauxOld::get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return {};
    return *f_records.Items(p_indice);
}

void t_liste_InfopanneauxOld::Lire_stream(TStream& p_stream, const t_chaine8& p_version) {
    if (!VersionStamp(p_version).IsAfter(kListDate))
        return;
    // The minimum record size bounds the count before anything is allocated: with 30 bytes left,
    // at most two records of 12 can follow.
    const int32_t n = p_stream.ReadCount(kRecordMinBytes);
    // Records gather here first, so a read that throws midway frees them and leaves the current
    // list untouched.
    std::vector<std::unique_ptr<t_infoPanneauOld>> lus;
    for (int32_t i = 0; i < n; ++i) {
        auto record = std::make_unique<t_infoPanneauOld>();
        record->name = read_counted_string(p_stream);
        record->numero = p_stream.ReadInt32();
        record->idGroup = p_stream.ReadInt32();
        lus.push_back(std::move(record));
    }
    // Reached only once every record has been read.
    vider();
    for (auto& record : lus)
        f_records.Add(std::move(record));
}

void t_liste_InfopanneauxOld::ecrire_sur_stream(TStream& p_stream, const t_chaine8& /*p_version*/) const {
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_infoPanneauOld& record = *f_records.Items(i);
        write_string_to_stream(p_stream, record.name);
        p_stream.WriteInt32(record.numero);
        p_stream.WriteInt32(record.idGroup);
    }
}

} // namespace tv
