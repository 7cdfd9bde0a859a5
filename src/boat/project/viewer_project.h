// The viewer project document: everything a project file carries besides its boats (texts,
// password, pictures, colours, measurement rules, shadows, stored view switches and camera, sail
// materials, the sail chart, the measurement sheets paired with sails, the sail data list and
// the files the rig refers to), its reader and writer, and the operations that keep each sheet
// paired with its sail.
//
// The file is enciphered whole; after the 9-byte stamp, files later than 31082011 hold one zlib
// stream; inside, sections follow one another, each present when the stamp is later than the
// section's date.
#pragma once

#include "boat/bateau.h"
#include "boat/project/measurement_sheet.h"
#include "boat/project/sail_chart.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/exceptions.h"
#include "platform/rgba_picture.h"
#include "platform/stream.h"
#include "platform/string_list.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The newest stamp read, and the stamp written.
inline constexpr std::string_view kViewerProjectStamp = "03052024";
// The stamp the sail data list is written with.
inline constexpr std::string_view kSailSpecStamp = "25042024";
// The display switches stored in the file: 0..100.
inline constexpr int32_t kProjectDisplaySwitches = 101;
// The switch held in memory only: the project is new (not read from a file).
inline constexpr int32_t kNewProjectSwitch = 101;

// A project file that ends before its project does (a copy or a download that did not finish).
class EProjectFileCutShort : public EReadError {
public:
    using EReadError::EReadError;
};

class t_TarvanoViewerProject {
public:
    // Every list made, the defaults set, no boat.
    t_TarvanoViewerProject();
    ~t_TarvanoViewerProject();
    t_TarvanoViewerProject(const t_TarvanoViewerProject&) = delete;
    t_TarvanoViewerProject& operator=(const t_TarvanoViewerProject&) = delete;

    // Reads a whole file from a stream at its first byte. Returns 0 when it was read, -1 when it
    // is newer than this program reads (nothing read). An invalid file raises EReadError with what
    // failed, and the project stays exactly as it was: the file is read into a new project first.
    int32_t LoadFromStream(TStream& p_stream, bool p_AjouterDansNouveauRepere, bool p_AjouterAuBateauExistant,
                           std::string_view minimumStamp, const std::string& sourceFileName,
                           std::string& versionText);
    // Writes the whole project into the stream in the newest form. A project whose body is larger
    // than the reader inflates raises EWriteError with the reason, and nothing is written.
    void SaveToStream(TStream& p_stream, const t_chaine8& p_stamp, bool p_includeHiddenMeshes,
                      std::string_view sailFileStamp, const std::string& destPath);
    // The same from a file, whose bytes are read once.
    int32_t LoadFromFile(const std::string& p_fileName, bool p_AjouterDansNouveauRepere,
                         bool p_AjouterAuBateauExistant, std::string_view minimumStamp,
                         std::string& versionText);
    // The two halves of LoadFromStream, for a reader that holds the file's bytes itself. The first
    // reads the whole file held in pv_bytes (deciphered in place) into a new project as stored,
    // pv_read, and returns 0, or -1 when the file is newer than this program reads (nothing read);
    // an invalid file raises EReadError.
    static int32_t ReadStoredProject(TMemoryStream& pv_bytes, std::string_view minimumStamp,
                                     const std::string& sourceFileName, std::string& versionText,
                                     std::unique_ptr<t_TarvanoViewerProject>& pv_read);
    // The second takes a project so read into this one, whose content it empties; a read project
    // whose boats cannot be taken raises EReadError.
    void TakeStoredProject(t_TarvanoViewerProject& p_read, bool p_AjouterDansNouveauRepere,
                           bool p_AjouterAuBateauExistant, const std::string& sourceFileName);
    // Written atomically.
    void SaveToFile(const std::string& p_fileName, const t_chaine8& p_stamp, bool p_includeHiddenMeshes,
                    std::string_view sailFileStamp);

    // ---- operations -----------------------------------------------------------------------------
    // Every field to its default but the camera; boats freed with p_emptyBoats, else emptied of
    // sails and rig with p_resetBoats.
    void Reset(bool p_emptyBoats, bool p_resetBoats);
    IMeasurementSheet* GetBoatSheet() const { return PremiereFeuille(IMeasurementSheet::Kind::Boat); }
    IMeasurementSheet* GetMainsailSheet() const { return PremiereFeuille(IMeasurementSheet::Kind::Mainsail); }
    IMeasurementSheet* GetGenoaSheet() const { return PremiereFeuille(IMeasurementSheet::Kind::Genoa); }
    IMeasurementSheet* GetGaffSheet() const { return PremiereFeuille(IMeasurementSheet::Kind::Gaff); }
    void LinkBoatSheetToSailSheets(IMeasurementSheet* p_boatSheet, IMeasurementSheet* p_extraSheet);
    int32_t AddMeasurementSheet(std::unique_ptr<IMeasurementSheet> p_sheet, int32_t p_sailIndex);
    int32_t GetSailIndexOfSheet(int32_t p_sheet) const;
    void SetSailIndexOfSheet(int32_t p_sheet, int32_t p_sailIndex);
    // The last sheet paired with that sail; -1 when none.
    int32_t IndexOfSheetForSail(int32_t p_sailIndex) const;
    void DeleteSheetAndSail(int32_t p_sheet);
    void DeleteSailAndSheet(int32_t p_sailIndex);
    // The new sail and sheet indexes (-1, -1 when nothing was duplicated).
    std::pair<int32_t, int32_t> DuplicateSailOfSheet(int32_t p_sheet);
    void DeleteSailAndSheetPair(int32_t p_sailIndex, int32_t p_sheet);
    std::pair<int32_t, int32_t> DuplicateSailAndSheetPair(int32_t p_sailIndex, int32_t p_sheet);
    void ClearSailMaterialSelections() { f_sailMaterialLists.clear(); }
    void ClearResources() { f_resourceStreams.clear(); }
    void ClearMeasurementRuleFiles();
    // Switches 0..100 as stored; 101 is true for a project not read from a file. Others read false
    // and are not stored.
    bool GetDisplayFlag(int32_t p_index) const;
    void SetDisplayFlag(int32_t p_index, bool p_value);
    // Boat 0; nil when the project has no boat.
    t_bateau* GetBoat0() const { return f_boats.GetCount() > 0 ? f_boats.get_bateau(0) : nullptr; }
    // The sail order form block as read (kept unread while no factory of the list is
    // installed); written again unchanged while the list writes what it wrote when it was read.
    const std::vector<uint8_t>& GetSailSpecBytes() const { return f_sailSpecBytes; }

    std::string f_reservedText1;
    uint8_t f_propertiesSet = 1;
    std::string f_author;
    std::string f_reservedText2;
    std::string f_comment;
    int32_t f_reservedValue = 0;
    uint8_t f_reservedFlag = 0;
    int32_t f_companionMarker = -1;
    uint8_t f_passwordProtected = 0;
    // Stored only: never logged or shown.
    std::string f_password;
    uint8_t f_showLogo = 0;
    RgbaPicture f_logo;
    uint8_t f_showBackground = 0;
    RgbaPicture f_background;
    int32_t f_backGroundColor = 12290133;
    uint8_t f_backGroundShadingOff = 0;
    int32_t f_backGroundColorShadingOff = 0;
    uint8_t f_showMeasurementRules = 0;
    uint8_t f_showMeasurementTools = 1;
    uint8_t f_allowRigEdition = 0;
    uint8_t f_includeShadows = 0;
    std::string f_obsLatitude;
    std::string f_obsLongitude;
    std::string f_obsDateTime;
    std::string f_obsUTCOffset;
    TStringList f_calibratedBattenLengths;
    t_liste_bateaux f_boats;
    TStringList f_measurementRuleFileNames;
    std::vector<TStringList> f_measurementRuleFiles;
    uint8_t f_jpegQuality = 80;
    uint8_t f_materialSelection = 0;
    uint8_t f_sameMaterialForPatches = 1;
    std::vector<TStringList> f_sailMaterialLists;
    std::string f_designerEmail;
    std::array<uint8_t, kProjectDisplaySwitches> f_displaySwitches{};
    uint8_t f_applyStoredConfiguration = 1;
    t_viewPoint f_viewPoint;
    uint8_t f_viewPointStored = 0;
    uint8_t f_applyViewPoint = 1;
    t_ListePriseCotesOD f_sheets;
    t_liste_indice f_reservedIndexes;
    t_liste_indice f_sheetSailIndexes;
    std::unique_ptr<ISailSpecList> f_sailSpecs;
    std::unique_ptr<t_SailChart> f_sailChart;
    uint8_t f_showPicture = 0;
    RgbaPicture f_picture;
    uint8_t f_showHTML = 0;
    TStringList f_html;
    TStringList f_resourceNames;
    std::vector<std::unique_ptr<TMemoryStream>> f_resourceStreams;

private:
    IMeasurementSheet* PremiereFeuille(IMeasurementSheet::Kind p_kind) const;
    // The list's block as the project writes it.
    std::vector<uint8_t> SailSpecBlock() const;
    // The sections after the stamp, gated by p_stamp (which the chart's own stamp replaces).
    void LireSections(TStream& p_stream, t_chaine8 p_stamp, bool p_AjouterDansNouveauRepere,
                      const std::string& sourceFileName);
    void EcrireSections(TStream& p_stream, const t_chaine8& p_stamp, bool p_includeHiddenMeshes,
                        std::string_view sailFileStamp, const std::string& destPath);
    // Takes over what was read into p_lu.
    void Reprendre(t_TarvanoViewerProject& p_lu, bool p_AjouterDansNouveauRepere,
                   bool p_AjouterAuBateauExistant, const std::string& sourceFileName);

    bool f_nouveauProjet = true;
    // The file read held the stored view and camera.
    bool f_vueLue = false;
    std::vector<uint8_t> f_sailSpecBytes;
    // What the list wrote right after it was read and its sheets bound.
    std::vector<uint8_t> f_sailSpecWrittenForm;
    // The JPEG bytes each picture was read from: written again while the picture is the one they
    // decode to, since encoding a decoded JPEG anew changes its bytes at every save.
    std::vector<uint8_t> f_logoJpegLu;
    std::vector<uint8_t> f_backgroundJpegLu;
    std::vector<uint8_t> f_pictureJpegLu;
};

} // namespace tv
