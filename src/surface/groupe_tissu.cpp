/*
 * Reads, writes and edits an ordered list of groups whose record layout depends on the date stamp
 * of the stream. The loader and the writer test the same dates for the opacity and specular bytes,
 * so their field order and conditions must change together or the stream goes out of step.
 * Searches by name run from index 0 and ignore case; blanks around a name count in indexGroupe but
 * not in IsEqual.
 */
#include "surface/groupe_tissu.h"

#include "foundation/version_stream.h"
#include "platform/codecs.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "platform/text_utils.h"

namespace tv {

namespace {

// Files stamped up to this date have no material groups.
constexpr VersionDate kListDate("13032003");
// The colour name is read from every record but holds something only after this date.
constexpr VersionDate kNomCouleurDate("10102011");
constexpr VersionDate kAlphaDate("19092013");
constexpr VersionDate kSpecDate("18012018");

// The size of one record as LoadFromStream reads it, handed to ReadCount: a stamp after 18012018
// gives 3 * kShortStringBytes + 6. A field added to the record must be added here too.
int64_t record_bytes(const VersionStamp& p_stamp) {
    int64_t bytes = 3 * kShortStringBytes + 4;
    if (p_stamp.IsAfter(kAlphaDate))
        ++bytes;
    if (p_stamp.IsAfter(kSpecDate))
        ++bytes;
    return bytes;
}

bool same_trimmed_text(std::string_view p_a, std::string_view p_b) {
    return compare_text_ignore_case(trim_view(p_a), trim_view(p_b)) == 0;
}

} // namespace

std::unique_ptr<t_listeGroupTissu> t_listeGroupTissu::LoadFromStream(TStream& p_stream,
                                                                     const t_chaine8& p_version) {
    auto liste = std::make_unique<t_listeGroupTissu>();
    const VersionStamp stamp(p_version);
    if (!stamp.IsAfter(kListDate))
        return liste;
    const int32_t n = p_stream.ReadCount(record_bytes(stamp));
    const bool avecNomCouleur = stamp.IsAfter(kNomCouleurDate);
    const bool avecAlpha = stamp.IsAfter(kAlphaDate);
    const bool avecSpec = stamp.IsAfter(kSpecDate);
    for (int32_t i = 0; i < n; ++i) {
        auto groupe = std::make_unique<t_groupTissu>();
        groupe->nom = read_short_string(p_stream);
        groupe->tissu = read_short_string(p_stream);
        // The text is taken off the stream whatever the stamp, since skipping it would shift the
        // colour and all that follows; an older stamp just leaves nomCouleur empty.
        std::string nomCouleur = read_short_string(p_stream);
        if (avecNomCouleur)
            groupe->nomCouleur = std::move(nomCouleur);
        groupe->couleur = p_stream.ReadUInt32();
        groupe->couleurAlpha = avecAlpha ? p_stream.ReadUInt8() : kGroupTissuAlphaDefaut;
        groupe->couleurSpec = avecSpec ? p_stream.ReadUInt8() : kGroupTissuSpecDefaut;
        liste->f_groupes.Add(std::move(groupe));
    }
    return liste;
}

void t_listeGroupTissu::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_groupTissu& groupe = *f_groupes.Items(i);
        write_short_string(p_stream, groupe.nom);
        write_short_string(p_stream, groupe.tissu);
        write_short_string(p_stream, groupe.nomCouleur);
        p_stream.WriteUInt32(groupe.couleur);
        if (stamp.IsAfter(kAlphaDate))
            p_stream.WriteUInt8(groupe.couleurAlpha);
        if (stamp.IsAfter(kSpecDate))
            p_stream.WriteUInt8(groupe.couleurSpec);
    }
}

// Index 7 in a list of three appends at 3, so the record need not end up at the index asked for.
void t_listeGroupTissu::set_GroupTissu(int32_t p_indice, const t_groupTissu& Value) {
    if (p_indice < 0)
        throw EListError::IndexOutOfBounds(p_indice);
    if (p_indice >= GetCount())
        Ajouter(Value);
    else
        *f_groupes.Items(p_indice) = Value;
}

int32_t t_listeGroupTissu::indexGroupe(std::string_view p_nomGroup) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (compare_text_ignore_case(f_groupes.Items(i)->nom, p_nomGroup) == 0)
            return i;
    return -1;
}

bool t_listeGroupTissu::IsEqual(int32_t p_index, const t_groupTissu& p_group) const {
    const t_groupTissu& groupe = *f_groupes.Items(p_index);
    return same_trimmed_text(groupe.nom, p_group.nom) && same_trimmed_text(groupe.tissu, p_group.tissu) &&
           same_trimmed_text(groupe.nomCouleur, p_group.nomCouleur) && groupe.couleur == p_group.couleur &&
           groupe.couleurAlpha == p_group.couleurAlpha && groupe.couleurSpec == p_group.couleurSpec;
}

// Each round makes the name longer, so a finite list runs out of matches. With "A_" and "a__"
// present, the root "A" tries both and returns "A___".
std::string t_listeGroupTissu::TrouveNomGroupUnique(std::string_view p_root) const {
    std::string nom(p_root);
    nom += '_';
    while (indexGroupe(nom) >= 0)
        nom += '_';
    return nom;
}

} // namespace tv
