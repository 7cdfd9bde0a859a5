/*
 * Reads and writes production details as a binary stream whose layout depends on a version stamp:
 * entries, the choice lists they can refer to, and the lists that own both. Loading and saving
 * walk the same ladder of date tests in the same order, since the stream holds no field tags and
 * one row read out of step shifts all that follow. Counts precede their items and are read with a
 * minimum item size computed from the same stamp. A row added to the format therefore needs its
 * date, its read, its write and its share in the minimum size changed together.
 */
#include "flat_panels/production_details.h"

#include "foundation/picture_blob.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <utility>
#include <vector>

namespace tv {

namespace {

// The format changes, each the date after which its rows are present.
constexpr VersionDate kTexteUnicodeDate("01112022");
constexpr VersionDate kOptionElemDate("07032016");
constexpr VersionDate kFormulesDate("03052022");
constexpr VersionDate kNomImageDate("10052022");
constexpr VersionDate kImageDate("22052022");
constexpr VersionDate kTailleImpressionDate("23052022");
constexpr VersionDate kIdentifiantDate("22062022");
constexpr VersionDate kSaisieManuelleDate("30032023");
// This date and the next gate rows of the choice lists; those above, apart from the text date,
// gate rows of an entry.
constexpr VersionDate kListePartageeDate("06032016");
constexpr VersionDate kImagesChoixDate("23062022");

// The smallest picture flag, Int32 and Single rows.
constexpr int64_t kOctetsDrapeau = 1;
constexpr int64_t kOctetsEntier = 4;
constexpr int64_t kOctetsReel = 4;
// The smallest counted text: its count.
constexpr int64_t kOctetsTexteCompte = 4;

// A text: counted UTF-16 from the Unicode date on, a short string before.
void ecrire_texte(TStream& p_stream, const VersionStamp& p_v, const std::string& p_texte) {
    // The text date is independent of the row dates, so a stamp can have formula or picture name
    // rows and still store them as short strings. lire_texte and octets_texte must branch on the
    // same date.
    if (p_v.IsAfter(kTexteUnicodeDate))
        write_string_to_stream(p_stream, p_texte);
    else
        write_short_string(p_stream, p_texte);
}

std::string lire_texte(TStream& p_stream, const VersionStamp& p_v) {
    return p_v.IsAfter(kTexteUnicodeDate) ? read_counted_string(p_stream) : read_short_string(p_stream);
}

// Smallest size of one text at the stamp, the unit from which the minimum sizes below are built.
// An empty counted text still takes its 4-byte count.
int64_t octets_texte(const VersionStamp& p_v) {
    return p_v.IsAfter(kTexteUnicodeDate) ? kOctetsTexteCompte : kShortStringBytes;
}

// The picture flag and record of p_picture, when there is one and pictures are saved.
void ecrire_image(TStream& p_stream, const RgbaPicture* p_picture, bool p_savePicture) {
    // When either condition fails, a lone 0 byte is written, so the rows after it stay readable
    // when pictures are left out; lire_image turns that byte back into null.
    const bool avecImage = p_picture != nullptr && p_savePicture;
    p_stream.WriteUInt8(avecImage ? 1 : 0);
    if (avecImage)
        WritePictureBlob(p_stream, *p_picture, std::string(), std::string(), true, true, true);
}

// The picture after its flag; nil when the flag is 0 or the bytes give no picture.
std::unique_ptr<RgbaPicture> lire_image(TStream& p_stream) {
    // Any value other than 1 means no picture, and nothing more is consumed from the stream.
    if (p_stream.ReadUInt8() != 1)
        return nullptr;
    auto image = std::make_unique<RgbaPicture>();
    ReadPictureBlob(p_stream, *image, true);
    // Tested after the read, so the bytes ReadPictureBlob consumed stay consumed and only the
    // empty result is dropped. Callers thus get either null or a picture with content.
    if (image->Empty())
        return nullptr;
    return image;
}

// The fewest bytes an entry takes at the stamp: empty texts and no picture.
int64_t octets_min_entree(const VersionStamp& v) {
    // The base is title, value and combo reference plus the Int32 data type; the tests that follow
    // mirror those of the entry constructor and must change with them.
    const int64_t t = octets_texte(v);
    int64_t n = 3 * t + kOctetsEntier;
    if (v.IsAfter(kOptionElemDate))
        n += kOctetsEntier;
    if (v.IsAfter(kFormulesDate))
        n += 2 * t;
    // The flag size here stands for the visibility boolean stored before the file name, not for a
    // picture; the picture's own flag is added by the next test.
    if (v.IsAfter(kNomImageDate))
        n += kOctetsDrapeau + t;
    if (v.IsAfter(kImageDate))
        n += kOctetsDrapeau;
    if (v.IsAfter(kTailleImpressionDate))
        n += 2 * kOctetsReel;
    if (v.IsAfter(kIdentifiantDate))
        n += t;
    if (v.IsAfter(kSaisieManuelleDate))
        n += kOctetsDrapeau;
    // With a stamp after all the dates, t is 4 and the sum runs 16, 20, 28, 33, 34, 42, 46, 47
    // bytes.
    return n;
}

// The fewest bytes of one choice, and of one choice list without choices.
int64_t octets_min_choix(const VersionStamp& v) {
    // With both dates passed, a choice takes at least 4 + 4 + 1 = 9 bytes: its ID, its picture
    // file name and its picture flag.
    return octets_texte(v) + (v.IsAfter(kImagesChoixDate) ? octets_texte(v) + kOctetsDrapeau : 0);
}
// The trailing Int32 is the count of choices, present even when the list has none; with both dates
// passed the minimum is 4 + 1 + 4 = 9 bytes.
int64_t octets_min_liste_choix(const VersionStamp& v) {
    return octets_texte(v) + (v.IsAfter(kListePartageeDate) ? kOctetsDrapeau : 0) + kOctetsEntier;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------------------------

t_ElemSailProductionDetails::t_ElemSailProductionDetails(TStream& p_stream, const t_chaine8& p_version) {
    // Rows the stamp predates are not read, and their fields keep what member initialisation gave
    // them. The order of the reads is the format itself and must match ESPD_ecrire_sur_stream.
    const VersionStamp v(p_version);
    f_title = lire_texte(p_stream, v);
    f_datatype = p_stream.ReadInt32();
    f_value = lire_texte(p_stream, v);
    f_comboRef = lire_texte(p_stream, v);
    if (v.IsAfter(kOptionElemDate))
        f_optionElem = p_stream.ReadInt32();
    if (v.IsAfter(kFormulesDate)) {
        f_valueFormula = lire_texte(p_stream, v);
        f_conditionFormula = lire_texte(p_stream, v);
    }
    if (v.IsAfter(kNomImageDate)) {
        f_elemVisibleFromFormula = p_stream.ReadBoolean();
        f_pictureFilename = lire_texte(p_stream, v);
    }
    // A stamp between this date and the previous one gives an entry with a picture file name but
    // no picture.
    if (v.IsAfter(kImageDate))
        f_picture = lire_image(p_stream);
    if (v.IsAfter(kTailleImpressionDate)) {
        f_picturePrintWidth = p_stream.ReadSingle();
        f_picturePrintHeight = p_stream.ReadSingle();
    }
    if (v.IsAfter(kIdentifiantDate))
        f_ID = lire_texte(p_stream, v);
    if (v.IsAfter(kSaisieManuelleDate))
        f_ManualOverride = p_stream.ReadBoolean();
}

std::unique_ptr<t_ElemSailProductionDetails>
t_ElemSailProductionDetails::ESPD_LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    return std::make_unique<t_ElemSailProductionDetails>(p_stream, p_version);
}

// Saving at an older stamp silently leaves out the rows that stamp lacks, so those fields do not
// survive a reload. With p_savePicture false the file name is still written and only the picture
// itself is dropped.
void t_ElemSailProductionDetails::ESPD_ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                                         bool p_savePicture) const {
    const VersionStamp v(p_version);
    ecrire_texte(p_stream, v, f_title);
    p_stream.WriteInt32(f_datatype);
    ecrire_texte(p_stream, v, f_value);
    ecrire_texte(p_stream, v, f_comboRef);
    if (v.IsAfter(kOptionElemDate))
        p_stream.WriteInt32(f_optionElem);
    if (v.IsAfter(kFormulesDate)) {
        ecrire_texte(p_stream, v, f_valueFormula);
        ecrire_texte(p_stream, v, f_conditionFormula);
    }
    if (v.IsAfter(kNomImageDate)) {
        p_stream.WriteBoolean(f_elemVisibleFromFormula);
        ecrire_texte(p_stream, v, f_pictureFilename);
    }
    if (v.IsAfter(kImageDate))
        ecrire_image(p_stream, f_picture.get(), p_savePicture);
    if (v.IsAfter(kTailleImpressionDate)) {
        p_stream.WriteSingle(f_picturePrintWidth);
        p_stream.WriteSingle(f_picturePrintHeight);
    }
    if (v.IsAfter(kIdentifiantDate))
        ecrire_texte(p_stream, v, f_ID);
    if (v.IsAfter(kSaisieManuelleDate))
        p_stream.WriteBoolean(f_ManualOverride);
}

// ---------------------------------------------------------------------------------------------
// Choice lists
// ---------------------------------------------------------------------------------------------

t_listeComboElems::t_listeComboElems(TStream& p_stream, const t_chaine8& p_version) {
    LoadFromStream(p_stream, p_version);
}

// Appends the lists read to those already held; a caller wanting a replacement calls vider first.
void t_listeComboElems::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    const VersionStamp v(p_version);
    // Lists are gathered here and moved into f_items only once all are read, so an exception in
    // the middle of the stream leaves the object as it was.
    std::vector<std::unique_ptr<t_comboElems>> lues;
    const int32_t nbListes = p_stream.ReadCount(octets_min_liste_choix(v));
    for (int32_t l = 0; l < nbListes; ++l) {
        auto liste = std::make_unique<t_comboElems>();
        liste->SetComboElemsName(lire_texte(p_stream, v));
        if (v.IsAfter(kListePartageeDate))
            liste->SetSharedList(p_stream.ReadBoolean());
        const int32_t nbChoix = p_stream.ReadCount(octets_min_choix(v));
        for (int32_t k = 0; k < nbChoix; ++k) {
            liste->GetElemIDs().Add(lire_texte(p_stream, v));
            std::string nom;
            std::unique_ptr<RgbaPicture> image;
            if (v.IsAfter(kImagesChoixDate)) {
                nom = lire_texte(p_stream, v);
                image = lire_image(p_stream);
            }
            // Added even when the stamp has no picture rows, as an empty name and a null picture,
            // so that index k means the same choice in the IDs, names and pictures.
            liste->GetPictureFilenames().Add(nom);
            liste->GetPictures().push_back(std::move(image));
        }
        lues.push_back(std::move(liste));
    }
    for (auto& liste : lues)
        f_items.Add(std::move(liste));
}

void t_listeComboElems::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                          bool p_savePicture) const {
    const VersionStamp v(p_version);
    p_stream.WriteInt32(GetCount());
    for (const auto& liste : f_items) {
        ecrire_texte(p_stream, v, liste->GetComboElemsName());
        if (v.IsAfter(kListePartageeDate))
            p_stream.WriteBoolean(liste->GetSharedList());
        const TStringList& choix = liste->GetElemIDs();
        const TStringList& noms = liste->GetPictureFilenames();
        const auto& images = liste->GetPictures();
        // The IDs decide how many choices are written. Names or pictures beyond that count are
        // ignored, and missing ones are written as an empty text and a 0 flag.
        p_stream.WriteInt32(choix.GetCount());
        for (int32_t k = 0; k < choix.GetCount(); ++k) {
            ecrire_texte(p_stream, v, choix[k]);
            if (!v.IsAfter(kImagesChoixDate))
                continue;
            ecrire_texte(p_stream, v, k < noms.GetCount() ? noms[k] : std::string());
            ecrire_image(p_stream,
                         k < static_cast<int32_t>(images.size()) ? images[static_cast<size_t>(k)].get()
                                                                 : nullptr,
                         p_savePicture);
        }
    }
}

t_comboElems* t_listeComboElems::get_comboElems(int32_t p_indice) const {
    return f_items.Items(p_indice);
}

// Takes ownership of the list; get_comboElems hands out a plain pointer that the caller must not
// delete.
int32_t t_listeComboElems::ajouter(std::unique_ptr<t_comboElems> p_comboElems) {
    return f_items.Add(std::move(p_comboElems));
}

void t_listeComboElems::supprimer(int32_t p_index) {
    f_items.Delete(p_index);
}

void t_listeComboElems::vider() {
    f_items.Clear();
}

// ---------------------------------------------------------------------------------------------
// Detail lists
// ---------------------------------------------------------------------------------------------

t_ListeElemSailProductionDetails::t_ListeElemSailProductionDetails()
    : f_listeComboElems(std::make_unique<t_listeComboElems>()) {}

std::unique_ptr<t_ListeElemSailProductionDetails>
t_ListeElemSailProductionDetails::LSPD_LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    const VersionStamp v(p_version);
    // The constructor has already created an empty set of choice lists, so the appending load
    // below fills it from nothing.
    auto liste = std::make_unique<t_ListeElemSailProductionDetails>();
    liste->f_ident = lire_texte(p_stream, v);
    const int32_t nbEntrees = p_stream.ReadCount(octets_min_entree(v));
    for (int32_t i = 0; i < nbEntrees; ++i)
        liste->ajouter(t_ElemSailProductionDetails::ESPD_LoadFromStream(p_stream, p_version));
    // Read even when there are no entries, because the writer puts the choice lists after them
    // unconditionally.
    liste->f_listeComboElems->LoadFromStream(p_stream, p_version);
    return liste;
}

void t_ListeElemSailProductionDetails::LSPD_ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                                              bool p_savePictures) const {
    const VersionStamp v(p_version);
    ecrire_texte(p_stream, v, f_ident);
    p_stream.WriteInt32(GetCount());
    for (const auto& entree : f_items)
        entree->ESPD_ecrire_sur_stream(p_stream, p_version, p_savePictures);
    f_listeComboElems->ecrire_sur_stream(p_stream, p_version, p_savePictures);
}

t_ElemSailProductionDetails*
t_ListeElemSailProductionDetails::get_ElemSailProductionDetails(int32_t p_indice) const {
    return f_items.Items(p_indice);
}

int32_t t_ListeElemSailProductionDetails::ajouter(
    std::unique_ptr<t_ElemSailProductionDetails> p_ElemSailProductionDetails) {
    return f_items.Add(std::move(p_ElemSailProductionDetails));
}

void t_ListeElemSailProductionDetails::supprimer(int32_t p_index) {
    f_items.Delete(p_index);
}

// With p_viderTout false only the entries go; the identifier and the choice lists stay, ready for
// new entries that refer to them.
void t_ListeElemSailProductionDetails::vider(bool p_viderTout) {
    f_items.Clear();
    if (p_viderTout) {
        f_ident.clear();
        f_listeComboElems->vider();
    }
}

// ---------------------------------------------------------------------------------------------
// Sets of detail lists
// ---------------------------------------------------------------------------------------------

t_ListeElemSailProductionDetails* t_ListeListeElemSailProductionDetails::get_liste(int32_t p_indice) const {
    return f_items.Items(p_indice);
}

int32_t
t_ListeListeElemSailProductionDetails::ajouter(std::unique_ptr<t_ListeElemSailProductionDetails> p_liste) {
    return f_items.Add(std::move(p_liste));
}

void t_ListeListeElemSailProductionDetails::supprimer(int32_t p_index) {
    f_items.Delete(p_index);
}

// Also puts the group back to -1, which supprimer does not do even when it removes the last list.
void t_ListeListeElemSailProductionDetails::vider() {
    f_GroupID = -1;
    f_items.Clear();
}

} // namespace tv
