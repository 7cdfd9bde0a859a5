// A sail's production details: entries with a title, a value, the choice list it comes from,
// the formulas that give it or decide whether it applies, and an optional picture with its print
// size; the named choice lists; sets of such detail lists. The program reads, keeps, writes back
// and frees them; the formulas are carried, never evaluated.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/rgba_picture.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class TStream;

// One entry of the details.
class t_ElemSailProductionDetails {
public:
    t_ElemSailProductionDetails() = default;
    // A new entry read from p_stream, written at the stamp p_version.
    t_ElemSailProductionDetails(TStream& p_stream, const t_chaine8& p_version);
    t_ElemSailProductionDetails(const t_ElemSailProductionDetails&) = delete;
    t_ElemSailProductionDetails& operator=(const t_ElemSailProductionDetails&) = delete;

    static std::unique_ptr<t_ElemSailProductionDetails> ESPD_LoadFromStream(TStream& p_stream,
                                                                            const t_chaine8& p_version);
    // The picture goes with the entry only when it has one and p_savePicture is set.
    void ESPD_ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, bool p_savePicture) const;
    void ClearPicture() { f_picture.reset(); }

    const std::string& GetTitle() const { return f_title; }
    void SetTitle(const std::string& p_value) { f_title = p_value; }
    const std::string& GetID() const { return f_ID; }
    void SetID(const std::string& p_value) { f_ID = p_value; }
    int32_t GetDatatype() const { return f_datatype; }
    void SetDatatype(int32_t p_value) { f_datatype = p_value; }
    const std::string& GetValue() const { return f_value; }
    void SetValue(const std::string& p_value) { f_value = p_value; }
    const std::string& GetComboRef() const { return f_comboRef; }
    void SetComboRef(const std::string& p_value) { f_comboRef = p_value; }
    int32_t GetOptionElem() const { return f_optionElem; }
    void SetOptionElem(int32_t p_value) { f_optionElem = p_value; }
    bool GetChecked() const { return f_checked; }
    void SetChecked(bool p_value) { f_checked = p_value; }
    bool GetManualOverride() const { return f_ManualOverride; }
    void SetManualOverride(bool p_value) { f_ManualOverride = p_value; }
    const std::string& GetValueFormula() const { return f_valueFormula; }
    void SetValueFormula(const std::string& p_value) { f_valueFormula = p_value; }
    const std::string& GetConditionFormula() const { return f_conditionFormula; }
    void SetConditionFormula(const std::string& p_value) { f_conditionFormula = p_value; }
    const std::string& GetPictureFilename() const { return f_pictureFilename; }
    void SetPictureFilename(const std::string& p_value) { f_pictureFilename = p_value; }
    float GetPicturePrintWidth() const { return f_picturePrintWidth; }
    void SetPicturePrintWidth(float p_value) { f_picturePrintWidth = p_value; }
    float GetPicturePrintHeight() const { return f_picturePrintHeight; }
    void SetPicturePrintHeight(float p_value) { f_picturePrintHeight = p_value; }
    // Nil when the entry has no picture.
    const RgbaPicture* GetPicture() const { return f_picture.get(); }
    void SetPicture(std::unique_ptr<RgbaPicture> p_value) { f_picture = std::move(p_value); }
    bool GetElemVisibleFromFormula() const { return f_elemVisibleFromFormula; }
    void SetElemVisibleFromFormula(bool p_value) { f_elemVisibleFromFormula = p_value; }

private:
    std::string f_title;
    std::string f_ID;
    int32_t f_datatype = 0;
    std::string f_value;
    std::string f_comboRef;
    int32_t f_optionElem = 0;
    bool f_checked = false;
    bool f_ManualOverride = false;
    std::string f_valueFormula;
    std::string f_conditionFormula;
    std::string f_pictureFilename;
    float f_picturePrintWidth = -1.0f;
    float f_picturePrintHeight = -1.0f;
    std::unique_ptr<RgbaPicture> f_picture;
    bool f_elemVisibleFromFormula = true;
};

// One named choice list: the choices, and the picture file name and picture of each (same index).
class t_comboElems {
public:
    t_comboElems() = default;
    t_comboElems(const t_comboElems&) = delete;
    t_comboElems& operator=(const t_comboElems&) = delete;

    // Frees every picture and empties the pictures.
    void ViderPictures() { f_Pictures.clear(); }

    const std::string& GetComboElemsName() const { return f_ComboElemsName; }
    void SetComboElemsName(const std::string& p_value) { f_ComboElemsName = p_value; }
    TStringList& GetElemIDs() { return f_ElemIDs; }
    const TStringList& GetElemIDs() const { return f_ElemIDs; }
    TStringList& GetPictureFilenames() { return f_PictureFilenames; }
    const TStringList& GetPictureFilenames() const { return f_PictureFilenames; }
    // Entries may be nil.
    std::vector<std::unique_ptr<RgbaPicture>>& GetPictures() { return f_Pictures; }
    const std::vector<std::unique_ptr<RgbaPicture>>& GetPictures() const { return f_Pictures; }
    bool GetSharedList() const { return f_SharedList; }
    void SetSharedList(bool p_value) { f_SharedList = p_value; }

private:
    std::string f_ComboElemsName;
    TStringList f_ElemIDs;
    TStringList f_PictureFilenames;
    std::vector<std::unique_ptr<RgbaPicture>> f_Pictures;
    bool f_SharedList = false;
};

// The choice lists of a detail list, in order.
class t_listeComboElems {
public:
    t_listeComboElems() = default;
    // A new list read from p_stream.
    t_listeComboElems(TStream& p_stream, const t_chaine8& p_version);
    t_listeComboElems(const t_listeComboElems&) = delete;
    t_listeComboElems& operator=(const t_listeComboElems&) = delete;

    // Appends the lists read from p_stream (on an empty list: fills it).
    void LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, bool p_savePicture) const;

    int32_t GetCount() const { return f_items.GetCount(); }
    // Nil outside the list.
    t_comboElems* get_comboElems(int32_t p_indice) const;
    int32_t ajouter(std::unique_ptr<t_comboElems> p_comboElems);
    void supprimer(int32_t p_index);
    void vider();

private:
    TOwnedList<t_comboElems, OutOfRange::Ignore> f_items;
};

// A sail's production details: the entries, the list's identifier and its choice lists.
class t_ListeElemSailProductionDetails {
public:
    t_ListeElemSailProductionDetails();
    t_ListeElemSailProductionDetails(const t_ListeElemSailProductionDetails&) = delete;
    t_ListeElemSailProductionDetails& operator=(const t_ListeElemSailProductionDetails&) = delete;

    // A new list read from p_stream; nothing of it is kept when the stream fails.
    static std::unique_ptr<t_ListeElemSailProductionDetails> LSPD_LoadFromStream(TStream& p_stream,
                                                                                 const t_chaine8& p_version);
    void LSPD_ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, bool p_savePictures) const;

    const std::string& Getident() const { return f_ident; }
    void Setident(const std::string& p_value) { f_ident = p_value; }
    t_listeComboElems& GetListeComboElems() const { return *f_listeComboElems; }

    int32_t GetCount() const { return f_items.GetCount(); }
    // Nil outside the list.
    t_ElemSailProductionDetails* get_ElemSailProductionDetails(int32_t p_indice) const;
    int32_t ajouter(std::unique_ptr<t_ElemSailProductionDetails> p_ElemSailProductionDetails);
    void supprimer(int32_t p_index);
    // Frees every entry; with p_viderTout also the identifier and the choice lists.
    void vider(bool p_viderTout);

private:
    std::string f_ident;
    std::unique_ptr<t_listeComboElems> f_listeComboElems;
    TOwnedList<t_ElemSailProductionDetails, OutOfRange::Ignore> f_items;
};

// A set of detail lists.
class t_ListeListeElemSailProductionDetails {
public:
    t_ListeListeElemSailProductionDetails() = default;
    t_ListeListeElemSailProductionDetails(const t_ListeListeElemSailProductionDetails&) = delete;
    t_ListeListeElemSailProductionDetails& operator=(const t_ListeListeElemSailProductionDetails&) = delete;

    int32_t GetGroupID() const { return f_GroupID; }
    void SetGroupID(int32_t p_value) { f_GroupID = p_value; }
    int32_t GetCount() const { return f_items.GetCount(); }
    // Nil outside the set.
    t_ListeElemSailProductionDetails* get_liste(int32_t p_indice) const;
    int32_t ajouter(std::unique_ptr<t_ListeElemSailProductionDetails> p_liste);
    void supprimer(int32_t p_index);
    // Frees every list and unsets the group.
    void vider();

private:
    int32_t f_GroupID = -1;
    TOwnedList<t_ListeElemSailProductionDetails, OutOfRange::Ignore> f_items;
};

} // namespace tv
