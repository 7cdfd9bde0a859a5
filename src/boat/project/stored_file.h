// The record of a file kept in a design file store: identity, version, path, date, comment,
// contents, search tags, attached files and access rights. A sail carries one only as the copy
// of another sail's record, so the record is copied whole and otherwise left as it is.
#pragma once

#include "foundation/listes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tv {

class TMemoryStream;

// A search tag of a stored file.
class T_Tag {
public:
    // The defaults of Raz.
    T_Tag();
    // Raz, then the type name, value, type, category id and category name.
    T_Tag(const std::string& NomTypeTag, int32_t p_idCategorie, const std::string& Categorie,
          int32_t p_TypeTag, const std::string& Valeur);
    // Every field to its default; both date bounds today.
    void Raz();
    void CopyFrom(const T_Tag& p_source);

    std::string f_NomTypeTag;
    std::string f_Valeur;
    double f_valeurMin = 0;
    double f_valeurMax = 0;
    bool f_valeurMinOK = false;
    bool f_valeurMaxOK = false;
    bool f_valeurExact = true;
    // Date-time values: days since 30 December 1899.
    double f_dateMin = 0;
    double f_dateMax = 0;
    bool f_dateMinOK = false;
    bool f_dateMaxOK = false;
    int32_t f_idTypeTag = -1;
    int32_t f_TypeTag = -1;
    std::string f_SQL;
    std::string f_unite;
    bool f_hidden = false;
    int32_t f_idCategorie = -1;
    std::string f_NomCategorie;
    bool f_isPersonal = false;
};

// One access right: which right, held by which user.
struct T_DroitFichier {
    int32_t f_idDroit = 0;
    int32_t f_idUser = 0;
};

// Today's date (local time, midnight) as a date-time value.
double today_date_value();

class T_ListeTag : protected TOwnedList<T_Tag, OutOfRange::Ignore> {
public:
    using TOwnedList<T_Tag, OutOfRange::Ignore>::GetCount;
    int32_t ajouter(std::unique_ptr<T_Tag> p_tag) { return Add(std::move(p_tag)); }
    T_Tag* get_element(int32_t p_index) const { return Items(p_index); }
    void supprimer(int32_t p_index) { Delete(p_index); }
    void vider() { Clear(); }
    void CopyFrom(const T_ListeTag& p_source);
};

class T_ListDroitsFichier : protected TOwnedList<T_DroitFichier, OutOfRange::Ignore> {
public:
    using TOwnedList<T_DroitFichier, OutOfRange::Ignore>::GetCount;
    int32_t ajouter(std::unique_ptr<T_DroitFichier> p_droit) { return Add(std::move(p_droit)); }
    T_DroitFichier* get_element(int32_t p_index) const { return Items(p_index); }
    void supprimer(int32_t p_index) { Delete(p_index); }
    void vider() { Clear(); }
};

class t_TNFileSet;

class t_liste_TNFileSet : protected TOwnedList<t_TNFileSet, OutOfRange::Ignore> {
public:
    using TOwnedList<t_TNFileSet, OutOfRange::Ignore>::GetCount;
    int32_t ajouter(std::unique_ptr<t_TNFileSet> p_fileSet);
    t_TNFileSet* get_element(int32_t p_index) const;
    void supprimer(int32_t p_index);
    void vider();
    void CopyFrom(const t_liste_TNFileSet& p_source);
};

class t_TNFileSet {
public:
    using FillHook = std::function<void(t_TNFileSet& p_fileSet)>;

    t_TNFileSet();
    ~t_TNFileSet();
    t_TNFileSet(const t_TNFileSet&) = delete;
    t_TNFileSet& operator=(const t_TNFileSet&) = delete;

    // Copies every field but the access rights (which keep their own items): the contents byte
    // by byte, the tags and the attached files deeply. A record copied from itself stays as it is.
    void CopyFrom(const t_TNFileSet& p_source);
    void SetonFillMemoryStream(FillHook p_hook) { f_onFillMemoryStream = std::move(p_hook); }

    std::string f_identificateur;
    int32_t f_idfichierRacine = -1;
    std::string f_filePath;
    std::unique_ptr<TMemoryStream> f_MemoryStream;
    int32_t f_idFichier = -1;
    int32_t f_Version = -1;
    T_ListeTag f_listeTag;
    bool f_tagCharge = false;
    std::string f_dateFichier;
    std::string f_Comment;
    std::string f_size;
    t_liste_TNFileSet f_listeFichierJoint;
    T_ListDroitsFichier f_listDroitsFichier;
    FillHook f_onFillMemoryStream;
};

} // namespace tv
