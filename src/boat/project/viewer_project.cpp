/*
 * Reads and writes the viewer project file, and brings a project that was read into the one in
 * use. Loading deciphers the bytes, checks the stamp, inflates the body where the stamp calls for
 * it and fills a separate project section by section; a second step then moves its fields over, so
 * a file that fails to read leaves the current project as it was. Saving does the reverse. Fields
 * carry no marks of their own: the stamp and a few stored flags decide which are present, so the
 * section reader and writer must keep the same tests in the same order.
 */
#include "boat/project/viewer_project.h"

#include "boat/project/project_loader.h"

#include "boat/sail/lmv_cipher.h"
#include "foundation/class_registry.h"
#include "foundation/version_stream.h"
#include "platform/bmp_codec.h"
#include "platform/exceptions.h"
#include "platform/jpeg_codec.h"
#include "platform/notifier.h"

#include <algorithm>
#include <cstring>

namespace tv {

namespace {

// Eight characters of date text and one closing byte. The body starts right after them, at offset
// 9.
constexpr int64_t kStampBytes = 9;
// The least a resource, a rule file, a sheet and a material list take in a file.
constexpr int64_t kOctetsMinRessource = kShortStringBytes + 8;
constexpr int64_t kOctetsMinFichierRegle = kShortStringBytes + 8;
constexpr int64_t kOctetsMinFeuille = kShortStringBytes;
constexpr int64_t kOctetsMinListe = 8;
constexpr int64_t kOctetsEntete = 14;
constexpr uint8_t kQualiteLogo = 100;
constexpr size_t kSwitchConfigurationStockee = 100;
constexpr size_t kSwitchAncien = 29;
constexpr size_t kSwitchSource = 17;

// Stops at the first zero byte, so a stamp filled only in part gives a shorter text; without a
// zero the whole array is taken.
std::string texte_stamp(const t_chaine8& p_stamp) {
    const auto fin = std::find(p_stamp.begin(), p_stamp.end(), '\0');
    return std::string(p_stamp.begin(), fin);
}

// Keeps at most eight characters and leaves the rest zero, which gives texte_stamp its end: a text
// of ten characters loses the last two.
t_chaine8 stamp_de(std::string_view p_texte) {
    t_chaine8 stamp{};
    std::copy_n(p_texte.begin(), std::min(p_texte.size(), size_t{8}), stamp.begin());
    return stamp;
}

// True when the stamp is later than the date. version_is_after takes the two the other way round,
// the date first.
bool apres(const VersionStamp& p_stamp, VersionDate p_date) {
    return version_is_after(p_date, p_stamp);
}

// A picture in JPEG form: its byte count and bytes, kept in pv_jpeg. A picture that does not
// decode (or none) clears the flag; the reading goes on after its bytes.
void lire_jpeg(TStream& p_stream, uint8_t& pv_flag, RgbaPicture& pv_picture, std::vector<uint8_t>& pv_jpeg) {
    const int64_t taille = p_stream.ReadInt64();
    // Both outputs are emptied before the length is judged, so a missing picture cannot leave an
    // earlier one behind.
    pv_picture = RgbaPicture{};
    pv_jpeg.clear();
    if (taille <= 0) {
        pv_flag = 0;
        return;
    }
    std::vector<uint8_t> octets = p_stream.ReadBytes(taille);
    if (!decode_jpeg(octets.data(), octets.size(), pv_picture))
        pv_flag = 0;
    else
        pv_jpeg = std::move(octets);
}

// A picture as a whole BMP file, whose header gives its length.
void lire_bmp(TStream& p_stream, uint8_t& pv_flag, RgbaPicture& pv_picture, std::vector<uint8_t>& pv_jpeg) {
    pv_picture = RgbaPicture{};
    // Stays empty on success too: BMP bytes are not kept, so ecrire_jpeg finds nothing to reuse
    // and encodes the picture.
    pv_jpeg.clear();
    std::vector<uint8_t> octets = p_stream.ReadBytes(kOctetsEntete);
    uint32_t taille = 0;
    // The length of the whole file stands at bytes 2 to 5 of a BMP header. It is copied out
    // because that offset is not aligned for a 32-bit read.
    std::memcpy(&taille, octets.data() + 2, sizeof(taille));
    // The length includes the 14 header bytes already read: 1014 leaves 1000 to read and 14 leaves
    // none. Anything less would make the next count negative.
    if (taille < kOctetsEntete)
        throw EReadError("A BMP picture of the project gives a length shorter than its header.");
    const std::vector<uint8_t> reste = p_stream.ReadBytes(int64_t{taille} - kOctetsEntete);
    octets.insert(octets.end(), reste.begin(), reste.end());
    if (!decode_bmp(octets.data(), octets.size(), pv_picture))
        pv_flag = 0;
}

// The bytes the picture was read from while it is still what they decode to, else the picture
// encoded.
void ecrire_jpeg(TStream& p_stream, const RgbaPicture& p_picture, uint8_t p_qualite,
                 const std::vector<uint8_t>& p_jpegLu) {
    RgbaPicture lue;
    const bool inchangee =
        !p_jpegLu.empty() && decode_jpeg(p_jpegLu.data(), p_jpegLu.size(), lue) && lue == p_picture;
    // JPEG loses detail each time it is encoded, so a picture nobody changed goes out byte for
    // byte and repeated saves do not wear it down. The quality counts only when the picture is
    // encoded.
    const std::vector<uint8_t> octets = inchangee ? p_jpegLu : encode_jpeg(p_picture, p_qualite);
    p_stream.WriteInt64(static_cast<int64_t>(octets.size()));
    p_stream.WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
}

// The order of the fields is the stored layout, shared with ecrire_viewpoint. A change on one side
// alone would shift everything read after it.
void lire_viewpoint(TStream& p_stream, t_viewPoint& pv_viewPoint) {
    pv_viewPoint.modeProjection = static_cast<t_modeProjection>(p_stream.ReadUInt8());
    for (t_vect3* v : {&pv_viewPoint.posOeil, &pv_viewPoint.posVisee, &pv_viewPoint.posHaut})
        for (float& c : *v)
            c = p_stream.ReadSingle();
    pv_viewPoint.largeurChampOrtho = p_stream.ReadSingle();
    pv_viewPoint.anglePerspectiveY = p_stream.ReadSingle();
}

void ecrire_viewpoint(TStream& p_stream, const t_viewPoint& p_viewPoint) {
    p_stream.WriteUInt8(static_cast<uint8_t>(p_viewPoint.modeProjection));
    for (const t_vect3* v : {&p_viewPoint.posOeil, &p_viewPoint.posVisee, &p_viewPoint.posHaut})
        for (float c : *v)
            p_stream.WriteSingle(c);
    p_stream.WriteSingle(p_viewPoint.largeurChampOrtho);
    p_stream.WriteSingle(p_viewPoint.anglePerspectiveY);
}

// Appends to the list without emptying it, so the caller must pass an empty one, as a newly built
// project does. The 4 is the size of one stored integer.
void lire_entiers(TStream& p_stream, t_liste_indice& pv_liste) {
    const int32_t nombre = p_stream.ReadCount(4);
    for (int32_t i = 0; i < nombre; ++i)
        pv_liste.ajouter(p_stream.ReadInt32());
}

void ecrire_entiers(TStream& p_stream, const t_liste_indice& p_liste) {
    p_stream.WriteInt32(p_liste.GetCount());
    for (int32_t i = 0; i < p_liste.GetCount(); ++i)
        p_stream.WriteInt32(p_liste.get_valeur(i));
}

// An 8-byte length, then the bytes. t_OpaqueSheet::LoadFromStream and the sail data block at the
// end of LireSections read this same form, so it must not change for one of them alone.
void ecrire_octets(TStream& p_stream, const std::vector<uint8_t>& p_octets) {
    p_stream.WriteInt64(static_cast<int64_t>(p_octets.size()));
    p_stream.WriteBuffer(p_octets.data(), static_cast<int64_t>(p_octets.size()));
}

} // namespace

// ---- measurement sheets -------------------------------------------------------------------------

namespace {
// A static inside a function is built on the first call, so a factory may be registered while
// other units are still setting up their own statics.
SailSpecListFactory& factory_slot() {
    static SailSpecListFactory slot;
    return slot;
}
} // namespace

// Gives back the factory it replaces, so that a caller can restore it later. With an empty factory
// the sail data block of a project is kept only as bytes.
SailSpecListFactory set_sail_spec_list_factory(SailSpecListFactory p_factory) {
    SailSpecListFactory previous = std::move(factory_slot());
    factory_slot() = std::move(p_factory);
    return previous;
}

const SailSpecListFactory& sail_spec_list_factory() {
    return factory_slot();
}

// Relies on the stored sheet starting with its own byte count. That is what lets a sheet of an
// unknown class be carried along without understanding it. A negative size is refused before the
// bytes held are replaced.
void t_OpaqueSheet::LoadFromStream(TStream& p_stream) {
    const int64_t taille = p_stream.ReadInt64();
    if (taille < 0)
        throw EReadError("A measurement sheet of a negative size cannot be read.");
    f_bytes = p_stream.ReadBytes(taille);
}

void t_OpaqueSheet::SaveToStream(TStream& p_stream) const {
    ecrire_octets(p_stream, f_bytes);
}

// The class name goes along with the bytes, since they have a meaning only for that class.
std::unique_ptr<IMeasurementSheet> t_OpaqueSheet::GetCopie() const {
    auto copie = std::make_unique<t_OpaqueSheet>(f_className);
    copie->f_bytes = f_bytes;
    copie->f_idVoile = f_idVoile;
    copie->f_identificateur = f_identificateur;
    return copie;
}

// Returns the index of the added sheet, which is 0 for the first one. The list owns the sheet from
// here on.
int32_t t_ListePriseCotesOD::Ajouter(std::unique_ptr<IMeasurementSheet> p_sheet) {
    f_elements.push_back(std::move(p_sheet));
    return GetCount() - 1;
}

// Gives null outside the range. The loops in LireSections and EcrireSections stay within GetCount
// and use the result without a test, so the list must not hold a null sheet.
IMeasurementSheet* t_ListePriseCotesOD::get_PriseCotesOD(int32_t p_indice) const {
    return p_indice >= 0 && p_indice < GetCount() ? f_elements[static_cast<size_t>(p_indice)].get() : nullptr;
}

// Ignores an index out of range. The sheets behind the removed one move down by one place, so an
// index held elsewhere then names another sheet.
void t_ListePriseCotesOD::Supprimer(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_elements.erase(f_elements.begin() + p_indice);
}

// Destroys the sheets one by one from the last, so each goes while those before it still exist;
// clearing the vector in one call would not promise that order.
void t_ListePriseCotesOD::vider() {
    while (!f_elements.empty())
        f_elements.pop_back();
}

// ---- the project file ---------------------------------------------------------------------------

t_TarvanoViewerProject::t_TarvanoViewerProject() {
    // LireSections fills a newly built project, so the state left here is what a field keeps when
    // the file's stamp is too old to hold it.
    Reset(true, false);
}

t_TarvanoViewerProject::~t_TarvanoViewerProject() {
    // Sheets refer to each other; the boats' sails to nothing here.
    f_sheets.vider();
    f_boats.vider();
}

// Returns 0 when the project was taken and -1 when the stamp is too recent; other failures are
// raised. On -1 this project is unchanged, but versionText is set and p_stream has been read to
// its end.
int32_t t_TarvanoViewerProject::LoadFromStream(TStream& p_stream, bool p_AjouterDansNouveauRepere,
                                               bool p_AjouterAuBateauExistant, std::string_view minimumStamp,
                                               const std::string& sourceFileName, std::string& versionText) {
    TMemoryStream fichier;
    // Works on a copy because deciphering rewrites the bytes in place.
    fichier.CopyFrom(p_stream, p_stream.Remaining());
    std::unique_ptr<t_TarvanoViewerProject> lu;
    if (ReadStoredProject(fichier, minimumStamp, sourceFileName, versionText, lu) != 0)
        return -1;
    TakeStoredProject(*lu, p_AjouterDansNouveauRepere, p_AjouterAuBateauExistant, sourceFileName);
    return 0;
}

// Works without touching the fields of this project. pv_read is set only when the result is 0. The
// bytes passed in are deciphered in place, so the same buffer cannot be given to a second call.
int32_t t_TarvanoViewerProject::ReadStoredProject(TMemoryStream& pv_bytes, std::string_view minimumStamp,
                                                  const std::string& sourceFileName, std::string& versionText,
                                                  std::unique_ptr<t_TarvanoViewerProject>& pv_read) {
    TMemoryStream& fichier = pv_bytes;
    fichier.SetPosition(0);
    const LmvCipherKeys cles = viewer_project_cipher_keys();
    // The cipher covers the stamp as well as the body, so nothing can be checked before this step.
    // The position is put back to the start on both sides of it.
    T_LmvCipher(cles.xor_key).DecodeStream(cles.key, fichier);
    fichier.SetPosition(0);
    if (fichier.GetSize() < kStampBytes)
        throw EProjectFileCutShort("The project file is too short to hold its version stamp.");
    t_chaine8 stamp{};
    fichier.ReadBuffer(stamp.data(), kStampBytes);
    // Set before any check on the stamp, so the caller can show the text whether the file is
    // refused by an error or by the result -1.
    versionText = texte_stamp(stamp);
    // Only the first eight characters are judged; the ninth byte takes no part in the date.
    if (!is_version_date_text(std::string_view(stamp.data(), 8)))
        throw EReadError("The project file's version stamp \"" + versionText + "\" is not a date.");
    const VersionStamp version(stamp);
    try {
        if (!date_text_is_after(minimumStamp, std::string_view(stamp.data(), 8)))
            throw EReadError("The project file's version stamp \"" + versionText +
                             "\" is older than any project file.");
        // A file from a later format is reported by the result, not by an error, so the caller can
        // tell it from a damaged one.
        if (apres(version, VersionDate("03052024")))
            return -1;
        // Filled apart from the current project: if a section fails halfway, the part already read
        // is simply dropped with this object.
        auto lu = std::make_unique<t_TarvanoViewerProject>();
        // The body is compressed only in files with a later stamp than this one. SaveToStream
        // makes the same test, and the two must change together.
        if (apres(version, VersionDate("31082011"))) {
            // The body inflates straight from the file's bytes.
            TMemoryStream corps;
            try {
                decompress_bytes_into(fichier.Memory() + kStampBytes, fichier.GetSize() - kStampBytes, corps);
            } catch (const EZDecompressionCutShort& e) {
                // A body that ends too soon keeps its own error type, so that it stays distinct
                // from one whose data is damaged.
                throw EProjectFileCutShort("The project file's body does not inflate: " + e.Message());
            } catch (const EZDecompressionError& e) {
                throw EReadError("The project file's body does not inflate: " + e.Message());
            }
            corps.SetPosition(0);
            lu->LireSections(corps, stamp, false, sourceFileName);
        } else {
            // An older body is not compressed and is read in place: the stream already stands at
            // offset 9, just behind the stamp.
            lu->LireSections(fichier, stamp, false, sourceFileName);
        }
        pv_read = std::move(lu);
    } catch (const EReadError&) {
        // Passed on unchanged, so its message is not wrapped a second time by the handler below.
        throw;
    } catch (const Exception& e) {
        // Other errors of the Exception family take the type that callers expect of an unreadable
        // file, with their message kept.
        throw EReadError("The project file is invalid: " + e.Message());
    }
    return 0;
}

// Uses up p_read: its fields are exchanged with those here, so afterwards it holds the former
// values and should only be freed. Errors are turned into EReadError as in ReadStoredProject.
void t_TarvanoViewerProject::TakeStoredProject(t_TarvanoViewerProject& p_read,
                                               bool p_AjouterDansNouveauRepere,
                                               bool p_AjouterAuBateauExistant,
                                               const std::string& sourceFileName) {
    try {
        Reprendre(p_read, p_AjouterDansNouveauRepere, p_AjouterAuBateauExistant, sourceFileName);
    } catch (const EReadError&) {
        throw;
    } catch (const Exception& e) {
        throw EReadError("The project file is invalid: " + e.Message());
    }
    // Reached only when everything was taken; after an error the flag keeps its value.
    f_nouveauProjet = false;
}

// Expects a newly built project, since the lists are appended to and not emptied first. The tests
// follow the place of each field in the stream, not the order of their dates, and each one has its
// twin in EcrireSections. A new field needs a test on both sides.
void t_TarvanoViewerProject::LireSections(TStream& p_stream, t_chaine8 p_stamp,
                                          bool /*p_AjouterDansNouveauRepere*/,
                                          const std::string& sourceFileName) {
    VersionStamp S(p_stamp);
    if (apres(S, VersionDate("04042016"))) {
        const int32_t nombre = p_stream.ReadCount(kOctetsMinRessource);
        for (int32_t i = 0; i < nombre; ++i) {
            f_resourceNames.Add(read_short_string(p_stream));
            const int64_t taille = p_stream.ReadInt64();
            // Made even when the resource has no bytes, so that name i and stream i always belong
            // together.
            auto ressource = std::make_unique<TMemoryStream>();
            if (taille > 0) {
                const std::vector<uint8_t> octets = p_stream.ReadBytes(taille);
                ressource->WriteBuffer(octets.data(), taille);
                ressource->SetPosition(0);
            }
            f_resourceStreams.push_back(std::move(ressource));
        }
    }
    if (apres(S, VersionDate("01112012")))
        f_reservedText1 = read_short_string(p_stream);
    // Read without a test on the stamp, as are the next four fields: they are in every file.
    f_propertiesSet = p_stream.ReadUInt8();
    f_author = read_short_string(p_stream);
    f_reservedText2 = read_short_string(p_stream);
    f_comment = read_short_string(p_stream);
    f_reservedValue = p_stream.ReadInt32();
    if (apres(S, VersionDate("08122016")))
        f_reservedFlag = p_stream.ReadUInt8();
    if (apres(S, VersionDate("04082011")))
        f_companionMarker = p_stream.ReadInt32();
    if (apres(S, VersionDate("07092009"))) {
        f_materialSelection = p_stream.ReadUInt8();
        // Came later than its neighbours but sits in the middle of their section, so its test is
        // nested. Reading it after the section would shift the lists and the e-mail text that
        // follow.
        if (apres(S, VersionDate("20022017")))
            f_sameMaterialForPatches = p_stream.ReadUInt8();
        if (apres(S, VersionDate("01052011"))) {
            const int32_t nombre = p_stream.ReadCount(kOctetsMinListe);
            for (int32_t i = 0; i < nombre; ++i) {
                TStringList liste;
                read_strings_from_stream(liste, p_stream);
                f_sailMaterialLists.push_back(std::move(liste));
            }
        }
        f_designerEmail = read_short_string(p_stream);
    }
    // Chooses the reader for both the logo and the background: a byte count and JPEG data after
    // this stamp, a whole BMP file up to it. The two readers share one signature so that either
    // can be called in the same way.
    const bool jpeg = apres(S, VersionDate("09072009"));
    if (apres(S, VersionDate("04072006"))) {
        f_passwordProtected = p_stream.ReadUInt8();
        f_password = read_short_string(p_stream);
        f_showLogo = p_stream.ReadUInt8();
        // After a zero flag no picture follows. The reader gets the flag by reference and clears
        // it when the picture cannot be used, so the next save writes zero and no picture.
        if (f_showLogo != 0)
            (jpeg ? lire_jpeg : lire_bmp)(p_stream, f_showLogo, f_logo, f_logoJpegLu);
    }
    if (apres(S, VersionDate("25072006"))) {
        f_showBackground = p_stream.ReadUInt8();
        if (f_showBackground != 0)
            (jpeg ? lire_jpeg : lire_bmp)(p_stream, f_showBackground, f_background, f_backgroundJpegLu);
    }
    if (apres(S, VersionDate("27022012"))) {
        f_backGroundColor = p_stream.ReadInt32();
        f_backGroundShadingOff = p_stream.ReadUInt8();
    }
    if (apres(S, VersionDate("18112021")))
        f_backGroundColorShadingOff = p_stream.ReadInt32();
    if (apres(S, VersionDate("13022018")))
        f_showMeasurementTools = p_stream.ReadUInt8();
    if (apres(S, VersionDate("13052019")))
        f_allowRigEdition = p_stream.ReadUInt8();
    if (apres(S, VersionDate("09072006"))) {
        f_showMeasurementRules = p_stream.ReadUInt8();
        // Each rule file is its name and then its lines, kept in two lists that share an index.
        const int32_t nombre = p_stream.ReadCount(kOctetsMinFichierRegle);
        for (int32_t i = 0; i < nombre; ++i) {
            f_measurementRuleFileNames.Add(read_short_string(p_stream));
            TStringList lignes;
            read_strings_from_stream(lignes, p_stream);
            f_measurementRuleFiles.push_back(std::move(lignes));
        }
    }
    if (apres(S, VersionDate("25062012"))) {
        f_includeShadows = p_stream.ReadUInt8();
        for (std::string* texte : {&f_obsLatitude, &f_obsLongitude, &f_obsDateTime, &f_obsUTCOffset})
            *texte = read_short_string(p_stream);
    }
    // Remembered for Reprendre, which leaves the camera in use alone when the file holds no view.
    f_vueLue = apres(S, VersionDate("03012010"));
    if (f_vueLue) {
        p_stream.ReadBuffer(f_displaySwitches.data(), kProjectDisplaySwitches);
        // In files up to this stamp the byte stored for switch 29 is dropped and replaced by the
        // value of switch 17.
        if (!apres(S, VersionDate("03042012")))
            f_displaySwitches[kSwitchAncien] = f_displaySwitches[kSwitchSource];
        f_applyStoredConfiguration = p_stream.ReadUInt8();
        lire_viewpoint(p_stream, f_viewPoint);
        f_viewPointStored = p_stream.ReadUInt8();
        f_applyViewPoint = p_stream.ReadUInt8();
    }
    // Must come before the boats, whose reader is given this list.
    read_strings_from_stream(f_calibratedBattenLengths, p_stream);
    f_boats.LoadListBoatFromStream(p_stream, p_stamp, &f_calibratedBattenLengths, sourceFileName, false,
                                   false);
    // The flag byte is read only when the stamp passes, because the second half of the test is
    // skipped otherwise. A zero byte means that no chart follows.
    if (apres(S, VersionDate("15102017")) && p_stream.ReadUInt8() != 0) {
        f_sailChart = std::make_unique<t_SailChart>();
        f_sailChart->LoadChartFromStream(p_stream, p_stamp);
        // The chart carries a stamp of its own, which its reader puts into p_stamp, and the
        // sections after it are judged by that one. The writer gives the chart the file's stamp,
        // so the two agree in files it wrote.
        S = VersionStamp(p_stamp);
    }
    if (apres(S, VersionDate("10022019"))) {
        f_showPicture = p_stream.ReadUInt8();
        if (f_showPicture != 0)
            lire_jpeg(p_stream, f_showPicture, f_picture, f_pictureJpegLu);
        f_showHTML = p_stream.ReadUInt8();
        if (f_showHTML != 0)
            read_strings_from_stream(f_html, p_stream);
    }
    if (apres(S, VersionDate("01082011"))) {
        const int32_t nombre = p_stream.ReadCount(kOctetsMinFeuille);
        for (int32_t i = 0; i < nombre; ++i) {
            const std::string classe = read_short_string(p_stream);
            std::unique_ptr<IMeasurementSheet> feuille;
            try {
                // The stored class name selects the sheet type. A name that is not registered is
                // no error: the sheet becomes an opaque one that holds the bytes for the next
                // save.
                feuille = ClassRegistry<IMeasurementSheet>::Instance().FindClass(classe).Create();
            } catch (const EClassNotFound&) {
                feuille = std::make_unique<t_OpaqueSheet>(classe);
            }
            // A reader that gives up may have consumed part of the sheet, so the start is noted to
            // let the opaque sheet read it again from its size onward.
            const int64_t debut = p_stream.GetPosition();
            try {
                feuille->LoadFromStream(p_stream);
            } catch (const EStoredSheetUnreadable& e) {
                // Kept as its bytes, so that the project still opens and loses nothing.
                Log(e.Message() + " It is kept as it was stored.");
                p_stream.SetPosition(debut);
                feuille = std::make_unique<t_OpaqueSheet>(classe);
                feuille->LoadFromStream(p_stream);
            }
            f_sheets.Ajouter(std::move(feuille));
        }
        lire_entiers(p_stream, f_reservedIndexes);
        lire_entiers(p_stream, f_sheetSailIndexes);
    }
    // The boat sheet that takes values its stored form does not hold is written anew.
    const IMeasurementSheet* feuilleCompletee = nullptr;
    if (!apres(S, VersionDate("07112013"))) {
        IMeasurementSheet* bateau = nullptr;
        IMeasurementSheet* grandVoile = nullptr;
        // Stops once both sheets are found. The first boat sheet is kept, while a mainsail sheet
        // replaces an earlier one until then: for mainsail, mainsail, boat the second mainsail
        // serves; for boat, mainsail, mainsail the first.
        for (int32_t i = 0; i < f_sheets.GetCount() && !(bateau && grandVoile); ++i) {
            IMeasurementSheet* feuille = f_sheets.get_PriseCotesOD(i);
            if (feuille->GetKind() == IMeasurementSheet::Kind::Boat && !bateau)
                bateau = feuille;
            else if (feuille->GetKind() == IMeasurementSheet::Kind::Mainsail)
                grandVoile = feuille;
        }
        if (bateau && grandVoile) {
            bateau->f_MainMaxLuffToTopMast = grandVoile->f_B_MAXLUFFTOTOPMAST;
            bateau->f_TackToBackStay = grandVoile->f_B_TACKBACKSTAY;
            bateau->f_CraneLength = grandVoile->f_B_CRANE;
            // Marked so that the last loop of this method passes it over: its stored bytes lack
            // the three values just set.
            feuilleCompletee = bateau;
        }
    }
    // Done for every stamp, once all sheets are in the list and the boat sheet has the values
    // taken from the mainsail.
    LinkBoatSheetToSailSheets(GetBoatSheet(), nullptr);
    if (apres(S, VersionDate("31082011"))) {
        const int64_t taille = p_stream.ReadInt64();
        if (taille < 0)
            throw EReadError("The project's sail data list has a negative size.");
        f_sailSpecBytes = p_stream.ReadBytes(taille);
        // Without a factory, or with an empty block, no list is built; the bytes kept above are
        // then written back as they are.
        if (sail_spec_list_factory() && taille > 0) {
            // The list reads from a stream of its own, so it cannot run past its block, and
            // p_stream already stands behind the block however much the list uses.
            TMemoryStream bloc;
            bloc.WriteBuffer(f_sailSpecBytes.data(), taille);
            bloc.SetPosition(0);
            f_sailSpecs = sail_spec_list_factory()();
            f_sailSpecs->LoadFromStream(bloc);
        }
    }
    if (f_sailSpecs) {
        for (int32_t i = 0; i < f_sheets.GetCount(); ++i)
            f_sheets.get_PriseCotesOD(i)->InitWithListeSailSpec(f_sailSpecs.get(), false);
        // What the list writes of what it read: while it still writes that, the block goes out
        // as it was read (whatever wrote it: an older stamp, bytes after a short string's text).
        f_sailSpecWrittenForm = SailSpecBlock();
    }
    // Comes last, after the steps above that link, complete or initialise the sheets.
    for (int32_t i = 0; i < f_sheets.GetCount(); ++i)
        if (f_sheets.get_PriseCotesOD(i) != feuilleCompletee)
            f_sheets.get_PriseCotesOD(i)->KeepStoredForm();
}

// Needs f_sailSpecs to be set. The block is written with a fixed stamp instead of the file's, so
// the result does not depend on the version being saved and can be compared with the form noted at
// loading.
std::vector<uint8_t> t_TarvanoViewerProject::SailSpecBlock() const {
    TMemoryStream bloc;
    f_sailSpecs->SaveToStream(bloc, stamp_de(kSailSpecStamp), f_reservedValue);
    return bloc.Bytes();
}

// Moves the read project into this one. With both flags false the boats are exchanged whole. With
// p_AjouterAuBateauExistant the boats here stay and receive what was read; with only the other
// flag they are first emptied and built anew.
void t_TarvanoViewerProject::Reprendre(t_TarvanoViewerProject& p_lu, bool p_AjouterDansNouveauRepere,
                                       bool p_AjouterAuBateauExistant, const std::string& sourceFileName) {
    // The boats: taken as read, or the read sails and rigs brought into the boats here.
    const bool bateauxLus = !p_AjouterAuBateauExistant && !p_AjouterDansNouveauRepere;
    if (!bateauxLus) {
        if (!p_AjouterAuBateauExistant)
            f_boats.vider();
        // Boats are matched by index, and one is added where this project has fewer, so
        // get_bateau(i) has a boat to return.
        for (int32_t i = 0; i < p_lu.f_boats.GetCount(); ++i) {
            if (i >= f_boats.GetCount())
                f_boats.ajouter(std::make_unique<t_bateau>());
            f_boats.get_bateau(i)->IntegrerBateauLu(*p_lu.f_boats.get_bateau(i), sourceFileName,
                                                    p_AjouterAuBateauExistant, p_AjouterDansNouveauRepere);
        }
        // The file decides how many boats remain: with three here and two read, the third is
        // removed. Taking the last one each time keeps the other indexes steady.
        while (f_boats.GetCount() > p_lu.f_boats.GetCount())
            f_boats.supprimer(f_boats.GetCount() - 1);
    }
    // Every other field is the file's (or its default); the camera only when the file stores one.
    using std::swap;
    // Exchanging avoids copying pictures and streams, and the former values are freed with p_lu. A
    // field added to LireSections needs a line here too, or its value is lost when the read
    // project goes.
    swap(f_reservedText1, p_lu.f_reservedText1);
    swap(f_propertiesSet, p_lu.f_propertiesSet);
    swap(f_author, p_lu.f_author);
    swap(f_reservedText2, p_lu.f_reservedText2);
    swap(f_comment, p_lu.f_comment);
    swap(f_reservedValue, p_lu.f_reservedValue);
    swap(f_reservedFlag, p_lu.f_reservedFlag);
    swap(f_companionMarker, p_lu.f_companionMarker);
    swap(f_passwordProtected, p_lu.f_passwordProtected);
    swap(f_password, p_lu.f_password);
    swap(f_showLogo, p_lu.f_showLogo);
    swap(f_logo, p_lu.f_logo);
    swap(f_logoJpegLu, p_lu.f_logoJpegLu);
    swap(f_showBackground, p_lu.f_showBackground);
    swap(f_background, p_lu.f_background);
    swap(f_backgroundJpegLu, p_lu.f_backgroundJpegLu);
    swap(f_backGroundColor, p_lu.f_backGroundColor);
    swap(f_backGroundShadingOff, p_lu.f_backGroundShadingOff);
    swap(f_backGroundColorShadingOff, p_lu.f_backGroundColorShadingOff);
    swap(f_showMeasurementRules, p_lu.f_showMeasurementRules);
    swap(f_showMeasurementTools, p_lu.f_showMeasurementTools);
    swap(f_allowRigEdition, p_lu.f_allowRigEdition);
    swap(f_includeShadows, p_lu.f_includeShadows);
    swap(f_obsLatitude, p_lu.f_obsLatitude);
    swap(f_obsLongitude, p_lu.f_obsLongitude);
    swap(f_obsDateTime, p_lu.f_obsDateTime);
    swap(f_obsUTCOffset, p_lu.f_obsUTCOffset);
    swap(f_calibratedBattenLengths, p_lu.f_calibratedBattenLengths);
    swap(f_measurementRuleFileNames, p_lu.f_measurementRuleFileNames);
    swap(f_measurementRuleFiles, p_lu.f_measurementRuleFiles);
    swap(f_jpegQuality, p_lu.f_jpegQuality);
    swap(f_materialSelection, p_lu.f_materialSelection);
    swap(f_sameMaterialForPatches, p_lu.f_sameMaterialForPatches);
    swap(f_sailMaterialLists, p_lu.f_sailMaterialLists);
    swap(f_designerEmail, p_lu.f_designerEmail);
    swap(f_displaySwitches, p_lu.f_displaySwitches);
    swap(f_applyStoredConfiguration, p_lu.f_applyStoredConfiguration);
    swap(f_viewPointStored, p_lu.f_viewPointStored);
    swap(f_applyViewPoint, p_lu.f_applyViewPoint);
    swap(f_sheets, p_lu.f_sheets);
    for (auto [liste, lue] : {std::pair{&f_reservedIndexes, &p_lu.f_reservedIndexes},
                              std::pair{&f_sheetSailIndexes, &p_lu.f_sheetSailIndexes}}) {
        // These lists are copied value by value, so the old content must go first or the indexes
        // of both projects would be mixed.
        liste->vider();
        for (int32_t i = 0; i < lue->GetCount(); ++i)
            liste->ajouter(lue->get_valeur(i));
    }
    // The sheets were given the plain address of this list. Exchanging the owners leaves the
    // object where it is, so that address still holds, but list and sheets must move together.
    swap(f_sailSpecs, p_lu.f_sailSpecs);
    swap(f_sailChart, p_lu.f_sailChart);
    swap(f_showPicture, p_lu.f_showPicture);
    swap(f_picture, p_lu.f_picture);
    swap(f_pictureJpegLu, p_lu.f_pictureJpegLu);
    swap(f_showHTML, p_lu.f_showHTML);
    swap(f_html, p_lu.f_html);
    swap(f_resourceNames, p_lu.f_resourceNames);
    swap(f_resourceStreams, p_lu.f_resourceStreams);
    // The stored bytes and the written form belong to the list moved above; EcrireSections
    // compares the three to choose what to write.
    swap(f_sailSpecBytes, p_lu.f_sailSpecBytes);
    swap(f_sailSpecWrittenForm, p_lu.f_sailSpecWrittenForm);
    if (bateauxLus)
        f_boats.echanger(p_lu.f_boats);
    if (p_lu.f_vueLue)
        f_viewPoint = p_lu.f_viewPoint;
}

// Builds the whole file in memory first, so p_stream receives nothing if a section cannot be
// written or the body is too large.
void t_TarvanoViewerProject::SaveToStream(TStream& p_stream, const t_chaine8& p_stamp,
                                          bool p_includeHiddenMeshes, std::string_view sailFileStamp,
                                          const std::string& destPath) {
    TMemoryStream fichier;
    // Stays outside the compressed body, because the reader needs the stamp to know whether there
    // is anything to inflate.
    fichier.WriteBuffer(p_stamp.data(), kStampBytes);
    if (apres(VersionStamp(p_stamp), VersionDate("31082011"))) {
        TMemoryStream corps;
        EcrireSections(corps, p_stamp, p_includeHiddenMeshes, sailFileStamp, destPath);
        // What the reader would refuse to inflate is not written.
        if (corps.GetSize() > kMaxInflatedSize)
            throw EWriteError("The project cannot be written: its body holds " +
                              std::to_string(corps.GetSize()) + " bytes, more than the " +
                              std::to_string(kMaxInflatedSize) + " bytes a project file may hold.");
        // The size limit is tested before this step, as it applies to the inflated body and not to
        // the compressed one.
        compress_stream_in_place(corps);
        corps.SetPosition(0);
        fichier.CopyFrom(corps, corps.GetSize());
    } else {
        EcrireSections(fichier, p_stamp, p_includeHiddenMeshes, sailFileStamp, destPath);
    }
    fichier.SetPosition(0);
    const LmvCipherKeys cles = viewer_project_cipher_keys();
    // Ciphering comes last and covers the stamp too, since the reader deciphers the whole file
    // before anything else.
    T_LmvCipher(cles.xor_key).EncodeStream(cles.key, fichier);
    fichier.SetPosition(0);
    p_stream.CopyFrom(fichier, fichier.GetSize());
}

// Writes the fields in the exact order in which LireSections reads them, under the same stamp
// tests. An older stamp simply leaves out the fields it does not know.
void t_TarvanoViewerProject::EcrireSections(TStream& p_stream, const t_chaine8& p_stamp,
                                            bool p_includeHiddenMeshes, std::string_view sailFileStamp,
                                            const std::string& destPath) {
    const VersionStamp S(p_stamp);
    if (apres(S, VersionDate("04042016"))) {
        p_stream.WriteInt32(f_resourceNames.GetCount());
        for (int32_t i = 0; i < f_resourceNames.GetCount(); ++i) {
            write_short_string(p_stream, f_resourceNames[i]);
            // The names set the count. A name without a stream is written with length 0: five
            // names and three streams give five entries, the last two empty.
            TMemoryStream* ressource = static_cast<size_t>(i) < f_resourceStreams.size()
                                           ? f_resourceStreams[static_cast<size_t>(i)].get()
                                           : nullptr;
            const int64_t taille = ressource ? ressource->GetSize() : 0;
            p_stream.WriteInt64(taille);
            if (taille > 0)
                p_stream.WriteBuffer(ressource->Memory(), taille);
        }
    }
    if (apres(S, VersionDate("01112012")))
        write_short_string(p_stream, f_reservedText1);
    p_stream.WriteUInt8(f_propertiesSet);
    write_short_string(p_stream, f_author);
    write_short_string(p_stream, f_reservedText2);
    write_short_string(p_stream, f_comment);
    p_stream.WriteInt32(f_reservedValue);
    if (apres(S, VersionDate("08122016")))
        p_stream.WriteUInt8(f_reservedFlag);
    if (apres(S, VersionDate("04082011")))
        p_stream.WriteInt32(f_companionMarker);
    if (apres(S, VersionDate("07092009"))) {
        p_stream.WriteUInt8(f_materialSelection);
        // Nested as in the reader, so that this byte lies between the selection and the lists.
        if (apres(S, VersionDate("20022017")))
            p_stream.WriteUInt8(f_sameMaterialForPatches);
        if (apres(S, VersionDate("01052011"))) {
            p_stream.WriteInt32(static_cast<int32_t>(f_sailMaterialLists.size()));
            for (const TStringList& liste : f_sailMaterialLists)
                write_strings_to_stream(liste, p_stream);
        }
        write_short_string(p_stream, f_designerEmail);
    }
    if (apres(S, VersionDate("04072006"))) {
        p_stream.WriteUInt8(f_passwordProtected);
        write_short_string(p_stream, f_password);
        p_stream.WriteUInt8(f_showLogo);
        // The picture follows only a flag that is not zero, which is how the reader knows whether
        // to expect one. The logo has its fixed quality; the background and the project picture
        // use f_jpegQuality.
        if (f_showLogo != 0)
            ecrire_jpeg(p_stream, f_logo, kQualiteLogo, f_logoJpegLu);
    }
    if (apres(S, VersionDate("25072006"))) {
        p_stream.WriteUInt8(f_showBackground);
        if (f_showBackground != 0)
            ecrire_jpeg(p_stream, f_background, f_jpegQuality, f_backgroundJpegLu);
    }
    if (apres(S, VersionDate("27022012"))) {
        p_stream.WriteInt32(f_backGroundColor);
        p_stream.WriteUInt8(f_backGroundShadingOff);
    }
    if (apres(S, VersionDate("18112021")))
        p_stream.WriteInt32(f_backGroundColorShadingOff);
    if (apres(S, VersionDate("13022018")))
        p_stream.WriteUInt8(f_showMeasurementTools);
    if (apres(S, VersionDate("13052019")))
        p_stream.WriteUInt8(f_allowRigEdition);
    if (apres(S, VersionDate("09072006"))) {
        p_stream.WriteUInt8(f_showMeasurementRules);
        p_stream.WriteInt32(f_measurementRuleFileNames.GetCount());
        for (int32_t i = 0; i < f_measurementRuleFileNames.GetCount(); ++i) {
            write_short_string(p_stream, f_measurementRuleFileNames[i]);
            // The count written above is that of the names, so a name without lines still gets an
            // empty list; leaving it out would put the reader out of step.
            write_strings_to_stream(static_cast<size_t>(i) < f_measurementRuleFiles.size()
                                        ? f_measurementRuleFiles[static_cast<size_t>(i)]
                                        : TStringList{},
                                    p_stream);
        }
    }
    if (apres(S, VersionDate("25062012"))) {
        p_stream.WriteUInt8(f_includeShadows);
        for (const std::string* texte : {&f_obsLatitude, &f_obsLongitude, &f_obsDateTime, &f_obsUTCOffset})
            write_short_string(p_stream, *texte);
    }
    if (apres(S, VersionDate("03012010"))) {
        p_stream.WriteBuffer(f_displaySwitches.data(), kProjectDisplaySwitches);
        p_stream.WriteUInt8(f_applyStoredConfiguration);
        ecrire_viewpoint(p_stream, f_viewPoint);
        p_stream.WriteUInt8(f_viewPointStored);
        p_stream.WriteUInt8(f_applyViewPoint);
    }
    write_strings_to_stream(f_calibratedBattenLengths, p_stream);
    f_boats.WriteToStream(p_stream, p_stamp, destPath, sailFileStamp, p_includeHiddenMeshes);
    if (apres(S, VersionDate("15102017"))) {
        // This byte is written even without a chart, since the reader expects it whenever the
        // stamp passes.
        p_stream.WriteUInt8(f_sailChart ? 1 : 0);
        if (f_sailChart)
            f_sailChart->EcrireChartSurStream(p_stream, p_stamp);
    }
    if (apres(S, VersionDate("10022019"))) {
        p_stream.WriteUInt8(f_showPicture);
        if (f_showPicture != 0)
            ecrire_jpeg(p_stream, f_picture, f_jpegQuality, f_pictureJpegLu);
        p_stream.WriteUInt8(f_showHTML);
        if (f_showHTML != 0)
            write_strings_to_stream(f_html, p_stream);
    }
    if (apres(S, VersionDate("01082011"))) {
        p_stream.WriteInt32(f_sheets.GetCount());
        for (int32_t i = 0; i < f_sheets.GetCount(); ++i) {
            const IMeasurementSheet& feuille = *f_sheets.get_PriseCotesOD(i);
            // Goes ahead of the contents because the reader must create the sheet from its class
            // before it can load it.
            write_short_string(p_stream, feuille.GetClassName());
            feuille.SaveToStream(p_stream);
        }
        ecrire_entiers(p_stream, f_reservedIndexes);
        ecrire_entiers(p_stream, f_sheetSailIndexes);
    }
    if (apres(S, VersionDate("31082011"))) {
        if (f_sailSpecs) {
            const std::vector<uint8_t> bloc = SailSpecBlock();
            // A list nobody changed writes the same block as just after loading, so the bytes
            // first read go out again. Any change makes the blocks differ, and the new one is
            // written. A list that came without stored bytes always takes the new block.
            const bool inchange = !f_sailSpecBytes.empty() && bloc == f_sailSpecWrittenForm;
            ecrire_octets(p_stream, inchange ? f_sailSpecBytes : bloc);
        } else {
            // No list was built, so the block passes through as it was read; if there was none,
            // this writes a length of 0, which the reader accepts.
            ecrire_octets(p_stream, f_sailSpecBytes);
        }
    }
}

// Works as LoadFromStream does, with the same results, but reads the file straight into the buffer
// that is deciphered, and uses its name as the source name.
int32_t t_TarvanoViewerProject::LoadFromFile(const std::string& p_fileName, bool p_AjouterDansNouveauRepere,
                                             bool p_AjouterAuBateauExistant, std::string_view minimumStamp,
                                             std::string& versionText) {
    TMemoryStream fichier;
    read_project_file_bytes(p_fileName, fichier);
    std::unique_ptr<t_TarvanoViewerProject> lu;
    if (ReadStoredProject(fichier, minimumStamp, p_fileName, versionText, lu) != 0)
        return -1;
    TakeStoredProject(*lu, p_AjouterDansNouveauRepere, p_AjouterAuBateauExistant, p_fileName);
    return 0;
}

void t_TarvanoViewerProject::SaveToFile(const std::string& p_fileName, const t_chaine8& p_stamp,
                                        bool p_includeHiddenMeshes, std::string_view sailFileStamp) {
    TMemoryStream fichier;
    SaveToStream(fichier, p_stamp, p_includeHiddenMeshes, sailFileStamp, p_fileName);
    // Reached only when the complete project is in memory, so an error while building it leaves a
    // file already at that path untouched.
    write_file_atomically(p_fileName, fichier.Memory(), static_cast<size_t>(fichier.GetSize()));
}

} // namespace tv
