/*
 * Resets and copies the records of stored files and of their search tags. A record owns its
 * contents stream, its tags and its attached files, which are records of the same type, so copying
 * one walks down the whole tree through the list copies. The date bounds of a tag start from the
 * current local day, counted in whole days.
 */
#include "boat/project/stored_file.h"

#include "platform/stream.h"

#include <chrono>
#include <ctime>

namespace tv {

double today_date_value() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // The C library counts years from 1900 and months from 0, so both are shifted: 124 and 0
    // become 2024 and January.
    const year_month_day today{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                               day{static_cast<unsigned>(local.tm_mday)}};
    const year_month_day origin{year{1899}, December, day{30}};
    // A difference of calendar days, which clock changes cannot disturb: 31 December 1899 gives 1.
    return static_cast<double>((sys_days(today) - sys_days(origin)).count());
}

// ---- tags -------------------------------------------------------------------------------------

T_Tag::T_Tag() {
    Raz();
}

T_Tag::T_Tag(const std::string& NomTypeTag, int32_t p_idCategorie, const std::string& Categorie,
             int32_t p_TypeTag, const std::string& Valeur) {
    Raz();
    f_NomTypeTag = NomTypeTag;
    f_Valeur = Valeur;
    f_TypeTag = p_TypeTag;
    f_idCategorie = p_idCategorie;
    f_NomCategorie = Categorie;
}

void T_Tag::Raz() {
    f_NomTypeTag.clear();
    f_Valeur.clear();
    f_valeurMin = 0;
    f_valeurMax = 0;
    f_valeurMinOK = false;
    f_valeurMaxOK = false;
    f_valeurExact = true;
    f_dateMin = today_date_value();
    // Copied instead of asked for again, so the bounds stay equal even when midnight passes in
    // between.
    f_dateMax = f_dateMin;
    f_dateMinOK = false;
    f_dateMaxOK = false;
    f_idTypeTag = -1;
    f_TypeTag = -1;
    f_SQL.clear();
    f_unite.clear();
    f_hidden = false;
    f_idCategorie = -1;
    f_NomCategorie.clear();
    f_isPersonal = false;
}

void T_Tag::CopyFrom(const T_Tag& p_source) {
    if (&p_source != this)
        *this = p_source;
}

void T_ListeTag::CopyFrom(const T_ListeTag& p_source) {
    CopyItemsFrom(p_source, [](T_Tag& copy, const T_Tag& item) { copy.CopyFrom(item); });
}

// ---- file sets --------------------------------------------------------------------------------

int32_t t_liste_TNFileSet::ajouter(std::unique_ptr<t_TNFileSet> p_fileSet) {
    return Add(std::move(p_fileSet));
}
t_TNFileSet* t_liste_TNFileSet::get_element(int32_t p_index) const {
    return Items(p_index);
}
void t_liste_TNFileSet::supprimer(int32_t p_index) {
    Delete(p_index);
}
void t_liste_TNFileSet::vider() {
    Clear();
}

void t_liste_TNFileSet::CopyFrom(const t_liste_TNFileSet& p_source) {
    CopyItemsFrom(p_source, [](t_TNFileSet& copy, const t_TNFileSet& item) { copy.CopyFrom(item); });
}

// The stream exists from the start because CopyFrom uses it on both sides without a null test.
t_TNFileSet::t_TNFileSet() : f_MemoryStream(std::make_unique<TMemoryStream>()) {}

// Defined here, where TMemoryStream is a complete type; the header only declares it, and the
// owning pointer must be able to delete it.
t_TNFileSet::~t_TNFileSet() = default;

void t_TNFileSet::CopyFrom(const t_TNFileSet& p_source) {
    if (&p_source == this)
        return;
    f_identificateur = p_source.f_identificateur;
    f_size = p_source.f_size;
    f_Version = p_source.f_Version;
    f_filePath = p_source.f_filePath;
    f_idfichierRacine = p_source.f_idfichierRacine;
    f_tagCharge = p_source.f_tagCharge;
    f_dateFichier = p_source.f_dateFichier;
    f_Comment = p_source.f_Comment;
    f_MemoryStream->Clear();
    f_MemoryStream->WriteBytes(p_source.f_MemoryStream->Bytes());
    // Writing leaves the position at the end; the copy is handed over ready to be read from its
    // first byte.
    f_MemoryStream->Seek(0, soBeginning);
    f_idFichier = p_source.f_idFichier;
    f_listeTag.CopyFrom(p_source.f_listeTag);
    f_onFillMemoryStream = p_source.f_onFillMemoryStream;
    // Last: the source may be one of the attached files that this copy replaces.
    f_listeFichierJoint.CopyFrom(p_source.f_listeFichierJoint);
}

} // namespace tv
