/*
 * Reads and writes the block of a sail's properties in the layout that belongs to a given version.
 * LireBloc and ecrire_sur_stream walk the same rows in the same order, each row guarded by a test
 * of the version against a date constant; the small read and write helpers above them come in
 * matching pairs. The block has no row tags, so both sides must change together or what follows is
 * read from the wrong place. Rows an older version lacks keep their defaults or get filler values,
 * so that parallel lists stay equally long.
 */
#include "boat/sail/proprietes_voile.h"

#include "foundation/version_stream.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace tv {

namespace {

// The format changes of the block, each the date after which its rows are present.
constexpr VersionDate kCommentsDate("07122004");
// The order of these constants is not the order of the rows in the stream; that is fixed by
// LireBloc and ecrire_sur_stream.
constexpr VersionDate kOpaqueRowsDate("09102005");
constexpr VersionDate kWideIdsDate("22022012");
constexpr VersionDate kDatedIdsDate("09112020");
constexpr VersionDate kOpaqueInteger2Date("23012013");
constexpr VersionDate kFabSheetDate("11122005");
constexpr VersionDate kEndUserDate("03042013");
constexpr VersionDate kSailTypeDate("25032010");
constexpr VersionDate kNotesDate("14022006");
constexpr VersionDate kNotesAsLinesDate("04102011");
constexpr VersionDate kConfigDate("30032016");
constexpr VersionDate kExportSettingsDate("19082008");
constexpr VersionDate kRotationsDate("27022012");
// Governs two rows: the sail outline, which becomes several lists, and the 2D frame, which becomes
// several polygons.
constexpr VersionDate kOutlineListsDate("10032015");
constexpr VersionDate kBattenSlidesDate("03022020");
constexpr VersionDate kShapeCurvesDate("28042015");
constexpr VersionDate kNoExportDate("20032012");
constexpr VersionDate kAdjustmentsDate("27092010");
constexpr VersionDate kTextureDate("05032012");
// Later than kCompoDate, as is kCompoIdentDate. A block from between has the size and the pictures
// but neither the position nor the identifiers.
constexpr VersionDate kCompoPosDate("15012021");
constexpr VersionDate kCompoDate("14012021");
constexpr VersionDate kCompoIdentDate("15012021");
constexpr VersionDate kProductionDetailsDate("13112014");
constexpr VersionDate kNestingPreviewDate("05042017");
constexpr VersionDate kOrderSystemDate("26102020");
constexpr VersionDate kSpreaderPatchesDate("31052022");

// What entries read from blocks older than their dates get, so that they are written back whole.
constexpr double kOpaqueDateDefault = 37622.0; // 1 January 2003
constexpr int32_t kOpaqueValueDefault = -1;

// Two and three singles of 4 bytes, as the point helpers below read and write them.
constexpr int64_t kVect2Bytes = 8;
constexpr int64_t kVect3Bytes = 12;
// A composed picture without its identifier: length, position, scale, angle and opacity.
constexpr int64_t kCompoPictureBytes = 8 + 2 * kVect2Bytes + 4 + 4;

// Now, as days since 30 December 1899 in local time.
double now_as_date() {
    constexpr double kUnixEpochDays = 25569.0;
    constexpr double kSecondsPerDay = 86400.0;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The zone offset is added to the seconds first, so the fraction is the local time of day.
    // 43200 seconds with an offset of 3600 make 46800 / 86400, about 0.5417, which is 13:00.
    return kUnixEpochDays + static_cast<double>(now + local.tm_gmtoff) / kSecondsPerDay;
}

t_vect2 read_point2(TStream& s) {
    t_vect2 v{};
    for (float& c : v)
        c = s.ReadSingle();
    return v;
}

void write_point2(TStream& s, t_vect2 v) {
    for (float c : v)
        s.WriteSingle(c);
}

t_vect3 read_point3(TStream& s) {
    t_vect3 v{};
    for (float& c : v)
        c = s.ReadSingle();
    return v;
}

void write_point3(TStream& s, t_vect3 v) {
    for (float c : v)
        s.WriteSingle(c);
}

// Int32 k, then k 2D points, appended to p_points.
void read_points2(TStream& s, t_liste_vect2& p_points) {
    // ReadCount is given the fewest bytes one element takes in the stream, here and in the readers
    // below, so the argument must change when an element's layout does.
    const int32_t n = s.ReadCount(kVect2Bytes);
    for (int32_t i = 0; i < n; ++i)
        p_points.Ajouter(read_point2(s));
}

void write_points2(TStream& s, const t_liste_vect2& p_points) {
    s.WriteInt32(p_points.GetCount());
    for (const t_vect2& p : p_points)
        write_point2(s, p);
}

// Int32 m polygons, each as read_points2, appended to p_liste.
void read_polygons(TStream& s, t_liste_polygone_2d& p_liste) {
    // An empty polygon is just its own count, hence 4 bytes.
    const int32_t m = s.ReadCount(4);
    for (int32_t i = 0; i < m; ++i) {
        auto polygone = std::make_unique<t_polygone_2d>();
        // The reference is taken before the move and stays good after it, since the move hands
        // over the object without relocating it. The list owns the polygon before its points are
        // read, so a read error does not leak it.
        t_polygone_2d& points = *polygone;
        p_liste.Ajouter(std::move(polygone));
        read_points2(s, points);
    }
}

void write_polygons(TStream& s, const t_liste_polygone_2d* p_liste) {
    // A null list is written like an empty one, as a count of 0.
    const int32_t m = p_liste != nullptr ? p_liste->GetCount() : 0;
    s.WriteInt32(m);
    for (int32_t i = 0; i < m; ++i) {
        const t_polygone_2d* polygone = p_liste->get_element(i);
        // A null polygon still needs its own count, since m was written with it included and the
        // reader expects that many.
        if (polygone != nullptr)
            write_points2(s, *polygone);
        else
            s.WriteInt32(0);
    }
}

// Int32 n lists, each as read_polygons.
void read_polygon_lists(TStream& s, t_liste_liste_polygone_2d& p_listes) {
    const int32_t n = s.ReadCount(4);
    for (int32_t i = 0; i < n; ++i) {
        // Ownership passes to the outer list before the inner one is filled, as in read_polygons.
        auto liste = std::make_unique<t_liste_polygone_2d>();
        t_liste_polygone_2d& polygones = *liste;
        p_listes.ajouter(std::move(liste));
        read_polygons(s, polygones);
    }
}

void write_polygon_lists(TStream& s, const t_liste_liste_polygone_2d& p_listes) {
    s.WriteInt32(p_listes.GetCount());
    for (int32_t i = 0; i < p_listes.GetCount(); ++i)
        write_polygons(s, p_listes.get_element(i));
}

void read_flags(TStream& s, t_liste_Boolean& p_flags) {
    const int32_t n = s.ReadCount(1);
    for (int32_t i = 0; i < n; ++i)
        p_flags.Add(s.ReadUInt8());
}

void write_flags(TStream& s, const t_liste_Boolean& p_flags) {
    s.WriteInt32(p_flags.GetCount());
    for (uint8_t flag : p_flags)
        s.WriteUInt8(flag);
}

// Int64 L, then L bytes, into a new memory stream.
std::unique_ptr<TMemoryStream> read_picture(TStream& s) {
    const int64_t length = s.ReadInt64();
    // Tested before the length is used for a check or a copy.
    if (length < 0)
        throw EReadError("Stream read error: a picture length is negative.");
    s.CheckCount(length, 1);
    auto picture = std::make_unique<TMemoryStream>();
    // A length of 0 gives an empty stream, not a null pointer, so callers test the size.
    if (length > 0)
        picture->CopyFrom(s, length);
    // The copy leaves the position at the end; the picture is handed out ready to be read from its
    // start.
    picture->SetPosition(0);
    return picture;
}

void write_picture(TStream& s, const TMemoryStream* p_picture) {
    // Null and empty pictures both become a length of 0, so the difference between them is not
    // kept in the stream.
    if (p_picture == nullptr) {
        s.WriteInt64(0);
        return;
    }
    const std::vector<uint8_t> bytes = p_picture->Bytes();
    s.WriteInt64(static_cast<int64_t>(bytes.size()));
    s.WriteBytes(bytes);
}

// The break goes between lines only: "a" and "b" give "a", a line break and "b", with nothing
// after the last line. No lines give an empty text.
std::string lines_to_text(const TStringList& p_lines) {
    std::string text;
    for (int i = 0; i < p_lines.GetCount(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += p_lines[i];
    }
    return text;
}

} // namespace

// A new sheet is dated at its creation. Properties read from a block that has no sheet rows also
// keep this date, as LireBloc does not touch it then.
t_proprietesVoile::t_proprietesVoile() : f_FabSheet_Date(now_as_date()) {}

t_proprietesVoile::~t_proprietesVoile() = default;

// Takes over p_value and frees the list held before; null leaves none.
void t_proprietesVoile::SetSailProductionDetails(std::unique_ptr<t_ListeElemSailProductionDetails> p_value) {
    f_SailProductionDetails = std::move(p_value);
}

void t_proprietesVoile::SetNestingPreviewList(std::unique_ptr<t_NestingPreviewList> p_value) {
    f_NestingPreviewList = std::move(p_value);
}

// The lists are released, not emptied, and NbPicturesTextureCompo takes a missing list as no
// pictures.
void t_proprietesVoile::ViderTextureCompo() {
    f_TextureCompo_Pos = {0, 0};
    f_TextureCompo_Size = {0, 0};
    f_TextureCompo_listeIdent.reset();
    f_TextureCompo_listeLogoBitmapMemoryStream.reset();
    f_TextureCompo_listePosBitmap.reset();
    f_TextureCompo_listeScaleBitmap.reset();
    f_TextureCompo_listeAngleBitmap.reset();
    f_TextureCompo_listeAlphaBitmap.reset();
}

// Makes only the lists that are missing, so the contents of existing ones stay. The six run in
// parallel: index i in each of them belongs to the same picture.
void t_proprietesVoile::CreerTextureCompo() {
    if (!f_TextureCompo_listeIdent)
        f_TextureCompo_listeIdent = std::make_unique<TStringList>();
    if (!f_TextureCompo_listeLogoBitmapMemoryStream)
        f_TextureCompo_listeLogoBitmapMemoryStream = std::make_unique<TOwnedList<TMemoryStream>>();
    if (!f_TextureCompo_listePosBitmap)
        f_TextureCompo_listePosBitmap = std::make_unique<t_liste_vect2>();
    if (!f_TextureCompo_listeScaleBitmap)
        f_TextureCompo_listeScaleBitmap = std::make_unique<t_liste_vect2>();
    if (!f_TextureCompo_listeAngleBitmap)
        f_TextureCompo_listeAngleBitmap = std::make_unique<t_liste_reels>();
    if (!f_TextureCompo_listeAlphaBitmap)
        f_TextureCompo_listeAlphaBitmap = std::make_unique<t_liste_reels>();
}

int32_t t_proprietesVoile::NbPicturesTextureCompo() const {
    // A picture missing one of its values cannot be written; the others still can.
    if (!f_TextureCompo_listeIdent || !f_TextureCompo_listeLogoBitmapMemoryStream ||
        !f_TextureCompo_listePosBitmap || !f_TextureCompo_listeScaleBitmap ||
        !f_TextureCompo_listeAngleBitmap || !f_TextureCompo_listeAlphaBitmap)
        return 0;
    // The shortest list decides. With three entries in five lists and two angles the result is 2,
    // and the third picture is left out.
    return std::min({static_cast<int32_t>(f_TextureCompo_listeIdent->GetCount()),
                     f_TextureCompo_listeLogoBitmapMemoryStream->GetCount(),
                     f_TextureCompo_listePosBitmap->GetCount(), f_TextureCompo_listeScaleBitmap->GetCount(),
                     f_TextureCompo_listeAngleBitmap->GetCount(),
                     f_TextureCompo_listeAlphaBitmap->GetCount()});
}

// The stream must stand at the start of the block. If reading throws, the half-filled object is
// freed with its pointer and nothing is returned.
std::unique_ptr<t_proprietesVoile> t_proprietesVoile::LoadPropFromStream(TStream& p_stream,
                                                                         const t_chaine8& p_version) {
    auto proprietes = std::make_unique<t_proprietesVoile>();
    proprietes->LireBloc(p_stream, p_version);
    return proprietes;
}

// The lists read before the texture rows are appended to and not cleared first, so this expects
// properties that have just been constructed, as LoadPropFromStream supplies them.
void t_proprietesVoile::LireBloc(TStream& s, const t_chaine8& p_version) {
    const VersionStamp v(p_version);
    if (v.IsAfter(kCommentsDate)) {
        f_commentaireDesign = read_short_string(s);
        f_commentairePrivate = read_short_string(s);
    }
    if (v.IsAfter(kOpaqueRowsDate)) {
        const bool wide = v.IsAfter(kWideIdsDate);
        const bool dated = v.IsAfter(kDatedIdsDate);
        // An entry takes 4 bytes in the oldest form and 8 with wide ids; a date of 8 bytes and a
        // value of 4 add the other 12, which makes 20 in the newest.
        const int32_t n = s.ReadCount((wide ? 8 : 4) + (dated ? 12 : 0));
        // The three lists grow together on each turn, with fillers where the block has no date or
        // value, because the writer reads them by one common index.
        for (int32_t i = 0; i < n; ++i) {
            f_opaqueIds.ajouter(wide ? s.ReadInt64() : int64_t{s.ReadInt32()});
            f_opaqueDates.Ajouter(dated ? s.ReadDouble() : kOpaqueDateDefault);
            f_opaqueValues.ajouter(dated ? s.ReadInt32() : kOpaqueValueDefault);
        }
        f_opaqueFlag = s.ReadUInt8();
        f_ReleaseTarvano = s.ReadInt32();
        f_opaqueInteger1 = s.ReadInt32();
    }
    if (v.IsAfter(kOpaqueInteger2Date))
        f_opaqueInteger2 = s.ReadInt32();
    if (v.IsAfter(kFabSheetDate)) {
        f_FabSheet_OrderRef = read_short_string(s);
        f_FabSheet_Customer = read_short_string(s);
    }
    if (v.IsAfter(kEndUserDate))
        f_FabSheet_EndUser = read_short_string(s);
    // The same date is tested a second time because the end user's row, added later, lies between
    // the customer and the sail.
    if (v.IsAfter(kFabSheetDate)) {
        f_FabSheet_Sail = read_short_string(s);
        f_FabSheet_Boat = read_short_string(s);
        f_FabSheet_Date = s.ReadDouble();
    }
    if (v.IsAfter(kSailTypeDate))
        f_FabSheet_SailType = read_short_string(s);
    if (v.IsAfter(kNotesDate)) {
        if (v.IsAfter(kNotesAsLinesDate)) {
            TStringList lignes;
            // The newer form stores the notes as lines, which are joined into the single text the
            // field holds; the older form is one short string.
            read_strings_from_stream(lignes, s);
            f_FabSheet_MeasurementNotes = lines_to_text(lignes);
        } else {
            f_FabSheet_MeasurementNotes = read_short_string(s);
        }
    }
    if (v.IsAfter(kConfigDate))
        f_FabSheet_Config = read_short_string(s);
    if (v.IsAfter(kExportSettingsDate))
        read_points2(s, f_ExportSettings_PanelPos);
    if (v.IsAfter(kRotationsDate)) {
        const int32_t n = s.ReadCount(4);
        for (int32_t i = 0; i < n; ++i)
            f_ExportSettings_PanelRot.Ajouter(s.ReadSingle());
    } else {
        // Blocks without rotations get a zero for each panel position, so that both lists have the
        // same length: 12 positions give 12 zeros.
        for (int32_t i = 0; i < f_ExportSettings_PanelPos.GetCount(); ++i)
            f_ExportSettings_PanelRot.Ajouter(0.0f);
    }
    if (v.IsAfter(kExportSettingsDate)) {
        if (v.IsAfter(kOutlineListsDate)) {
            read_polygon_lists(s, f_ExportSettings_StringSailOutline);
        } else {
            // One list in the older form, and none when it has no polygon.
            auto liste = std::make_unique<t_liste_polygone_2d>();
            read_polygons(s, *liste);
            if (liste->GetCount() > 0)
                f_ExportSettings_StringSailOutline.ajouter(std::move(liste));
        }
    }
    if (v.IsAfter(kBattenSlidesDate))
        read_polygon_lists(s, f_ExportSettings_StringSailBattenSlidesControlPoints);
    if (v.IsAfter(kShapeCurvesDate))
        read_polygon_lists(s, f_ExportSettings_StringSailShapeCurvesControlPoints);
    if (v.IsAfter(kExportSettingsDate))
        read_flags(s, f_ExportSettings_3DString);
    if (v.IsAfter(kNoExportDate))
        read_flags(s, f_ExportSettings_NoExport);
    // The frame follows the flags in the stream, so it cannot be joined with the outline above
    // although both depend on the same two dates.
    if (v.IsAfter(kExportSettingsDate)) {
        if (v.IsAfter(kOutlineListsDate)) {
            read_polygons(s, f_ExportSettings_Frame2DString);
        } else {
            // The older form is a single polygon with no count of polygons before it. An empty one
            // is not added, so it reads the same as no frame.
            auto polygone = std::make_unique<t_polygone_2d>();
            read_points2(s, *polygone);
            if (polygone->GetCount() > 0)
                f_ExportSettings_Frame2DString.Ajouter(std::move(polygone));
        }
    }
    if (v.IsAfter(kAdjustmentsDate)) {
        const int32_t n = s.ReadCount(kShortStringBytes);
        for (int32_t i = 0; i < n; ++i)
            f_defaultMRulesAjustementList.Add(read_short_string(s));
    }

    // Reset outside the test, so that a block too old for these rows leaves the default projection
    // and no picture.
    f_projectionTexture = t_projectionTexture{};
    f_LogoBitmapMemoryStream.reset();
    if (v.IsAfter(kTextureDate)) {
        s.ReadInt32(); // the view's texture handle of the writer: meaningless here
        f_projectionTexture.textureRef = s.ReadInt32();
        f_projectionTexture.texturePos = read_point2(s);
        f_projectionTexture.textureScale = s.ReadSingle();
        f_projectionTexture.textureRotation = s.ReadSingle();
        std::unique_ptr<TMemoryStream> picture = read_picture(s);
        // An empty picture is dropped, so the member is either null or holds data.
        if (picture->GetSize() > 0)
            f_LogoBitmapMemoryStream = std::move(picture);
    }

    // Cleared whatever the version, for the same reason as the projection above. The lists are
    // made again only when the block has at least one picture.
    ViderTextureCompo();
    if (v.IsAfter(kCompoPosDate))
        f_TextureCompo_Pos = read_point2(s);
    if (v.IsAfter(kCompoDate)) {
        f_TextureCompo_Size = read_point2(s);
        const bool ident = v.IsAfter(kCompoIdentDate);
        // The smallest entry is 32 bytes without the identifier: 8 for the picture's length, 16
        // for two points and 8 for angle and opacity. The identifier adds kShortStringBytes.
        const int32_t n = s.ReadCount(kCompoPictureBytes + (ident ? kShortStringBytes : 0));
        if (n > 0) {
            CreerTextureCompo();
            for (int32_t i = 0; i < n; ++i) {
                // An empty identifier stands in where the block has none. Without it this list
                // would be shorter than the others and NbPicturesTextureCompo would give 0.
                f_TextureCompo_listeIdent->Add(ident ? read_short_string(s) : std::string());
                f_TextureCompo_listeLogoBitmapMemoryStream->Add(read_picture(s));
                f_TextureCompo_listePosBitmap->Ajouter(read_point2(s));
                f_TextureCompo_listeScaleBitmap->Ajouter(read_point2(s));
                f_TextureCompo_listeAngleBitmap->Ajouter(s.ReadSingle());
                f_TextureCompo_listeAlphaBitmap->Ajouter(s.ReadSingle());
            }
        }
    }

    // Reading replaces whatever the properties held; a presence byte of 0 leaves none.
    if (v.IsAfter(kProductionDetailsDate))
        f_SailProductionDetails =
            s.ReadBoolean() ? t_ListeElemSailProductionDetails::LSPD_LoadFromStream(s, p_version) : nullptr;
    if (v.IsAfter(kNestingPreviewDate))
        f_NestingPreviewList = s.ReadBoolean() ? t_NestingPreviewList::LoadFromStream(s, p_version) : nullptr;
    if (v.IsAfter(kOrderSystemDate)) {
        f_QES_OrderId = s.ReadInt32();
        f_QES_System = s.ReadInt32();
    }
    if (v.IsAfter(kSpreaderPatchesDate)) {
        f_SpreaderPatchesInfos_MaxHoist = s.ReadSingle();
        // Emptied first, so the measurements read replace those held, unlike the lists that are
        // appended to further up.
        f_SpreaderPatchesMeasurements.vider();
        const int32_t n = s.ReadCount(kVect3Bytes);
        for (int32_t i = 0; i < n; ++i)
            f_SpreaderPatchesMeasurements.ajouter(read_point3(s));
    }
}

// p_version is the layout to produce, not the one the properties came from. Writing for an older
// version leaves out the rows it does not have, and their values are absent when the result is
// read back.
void t_proprietesVoile::ecrire_sur_stream(TStream& s, const t_chaine8& p_version) const {
    const VersionStamp v(p_version);
    if (v.IsAfter(kCommentsDate)) {
        write_short_string(s, f_commentaireDesign);
        write_short_string(s, f_commentairePrivate);
    }
    if (v.IsAfter(kOpaqueRowsDate)) {
        const bool wide = v.IsAfter(kWideIdsDate);
        const bool dated = v.IsAfter(kDatedIdsDate);
        s.WriteInt32(f_opaqueIds.GetCount());
        // The count comes from the ids alone, so the dates and values must have at least as many
        // entries.
        for (int32_t i = 0; i < f_opaqueIds.GetCount(); ++i) {
            // The older layout has room for 32 bits, so an id has to fit in them to come back
            // unchanged.
            if (wide)
                s.WriteInt64(f_opaqueIds.get_valeur(i));
            else
                s.WriteInt32(static_cast<int32_t>(f_opaqueIds.get_valeur(i)));
            if (dated) {
                s.WriteDouble(f_opaqueDates.GET_valeur(i));
                s.WriteInt32(f_opaqueValues.get_valeur(i));
            }
        }
        s.WriteUInt8(f_opaqueFlag);
        s.WriteInt32(f_ReleaseTarvano);
        s.WriteInt32(f_opaqueInteger1);
    }
    if (v.IsAfter(kOpaqueInteger2Date))
        s.WriteInt32(f_opaqueInteger2);
    if (v.IsAfter(kFabSheetDate)) {
        write_short_string(s, f_FabSheet_OrderRef);
        write_short_string(s, f_FabSheet_Customer);
    }
    if (v.IsAfter(kEndUserDate))
        write_short_string(s, f_FabSheet_EndUser);
    if (v.IsAfter(kFabSheetDate)) {
        write_short_string(s, f_FabSheet_Sail);
        write_short_string(s, f_FabSheet_Boat);
        s.WriteDouble(f_FabSheet_Date);
    }
    if (v.IsAfter(kSailTypeDate))
        write_short_string(s, f_FabSheet_SailType);
    if (v.IsAfter(kNotesDate)) {
        if (v.IsAfter(kNotesAsLinesDate)) {
            // The text is split into lines here, and LireBloc joins them again with line breaks.
            TStringList lignes;
            lignes.SetText(f_FabSheet_MeasurementNotes);
            write_strings_to_stream(lignes, s);
        } else {
            write_short_string(s, f_FabSheet_MeasurementNotes);
        }
    }
    if (v.IsAfter(kConfigDate))
        write_short_string(s, f_FabSheet_Config);
    if (v.IsAfter(kExportSettingsDate))
        write_points2(s, f_ExportSettings_PanelPos);
    // Nothing is written for older versions; LireBloc then fills in zero rotations, so turned
    // panels come back unturned.
    if (v.IsAfter(kRotationsDate)) {
        s.WriteInt32(f_ExportSettings_PanelRot.GetCount());
        for (float rotation : f_ExportSettings_PanelRot)
            s.WriteSingle(rotation);
    }
    if (v.IsAfter(kExportSettingsDate)) {
        // The older layout holds one list, so the first is written and the others are left out.
        // With no list a count of 0 is written, which LireBloc turns back into no list.
        if (v.IsAfter(kOutlineListsDate))
            write_polygon_lists(s, f_ExportSettings_StringSailOutline);
        else
            write_polygons(s, f_ExportSettings_StringSailOutline.GetCount() > 0
                                  ? f_ExportSettings_StringSailOutline.get_element(0)
                                  : nullptr);
    }
    if (v.IsAfter(kBattenSlidesDate))
        write_polygon_lists(s, f_ExportSettings_StringSailBattenSlidesControlPoints);
    if (v.IsAfter(kShapeCurvesDate))
        write_polygon_lists(s, f_ExportSettings_StringSailShapeCurvesControlPoints);
    if (v.IsAfter(kExportSettingsDate))
        write_flags(s, f_ExportSettings_3DString);
    if (v.IsAfter(kNoExportDate))
        write_flags(s, f_ExportSettings_NoExport);
    if (v.IsAfter(kExportSettingsDate)) {
        if (v.IsAfter(kOutlineListsDate)) {
            write_polygons(s, &f_ExportSettings_Frame2DString);
        } else {
            const t_polygone_2d* premier = f_ExportSettings_Frame2DString.GetCount() > 0
                                               ? f_ExportSettings_Frame2DString.get_element(0)
                                               : nullptr;
            // As with the outline, only the first polygon fits the older layout. The count of 0
            // must still be written when there is none, because the reader expects a count here.
            if (premier != nullptr)
                write_points2(s, *premier);
            else
                s.WriteInt32(0);
        }
    }
    if (v.IsAfter(kAdjustmentsDate)) {
        s.WriteInt32(f_defaultMRulesAjustementList.GetCount());
        for (int i = 0; i < f_defaultMRulesAjustementList.GetCount(); ++i)
            write_short_string(s, f_defaultMRulesAjustementList[i]);
    }
    if (v.IsAfter(kTextureDate)) {
        // LireBloc skips this value, but it has to be written to keep the rows after it in place.
        s.WriteInt32(f_projectionTexture.idTexture);
        s.WriteInt32(f_projectionTexture.textureRef);
        write_point2(s, f_projectionTexture.texturePos);
        s.WriteSingle(f_projectionTexture.textureScale);
        s.WriteSingle(f_projectionTexture.textureRotation);
        write_picture(s, f_LogoBitmapMemoryStream.get());
    }
    if (v.IsAfter(kCompoPosDate))
        write_point2(s, f_TextureCompo_Pos);
    if (v.IsAfter(kCompoDate)) {
        write_point2(s, f_TextureCompo_Size);
        // Taken once, so that the count written and the number of entries that follow agree, even
        // if the lists differ in length.
        const int32_t n = NbPicturesTextureCompo();
        s.WriteInt32(n);
        for (int32_t i = 0; i < n; ++i) {
            // The identifier comes before the picture and is tested with the same date as in
            // LireBloc; a different place or test would shift the rest of the block.
            if (v.IsAfter(kCompoIdentDate))
                write_short_string(s, (*f_TextureCompo_listeIdent)[i]);
            write_picture(s, f_TextureCompo_listeLogoBitmapMemoryStream->Items(i));
            write_point2(s, f_TextureCompo_listePosBitmap->get_element(i));
            write_point2(s, f_TextureCompo_listeScaleBitmap->get_element(i));
            s.WriteSingle(f_TextureCompo_listeAngleBitmap->GET_valeur(i));
            s.WriteSingle(f_TextureCompo_listeAlphaBitmap->GET_valeur(i));
        }
    }

    if (v.IsAfter(kProductionDetailsDate)) {
        // The presence byte is written even when there is no list, as LireBloc reads it before
        // deciding whether to load one. The nesting previews below work the same way.
        s.WriteBoolean(f_SailProductionDetails != nullptr);
        if (f_SailProductionDetails)
            f_SailProductionDetails->LSPD_ecrire_sur_stream(s, p_version, true);
    }
    if (v.IsAfter(kNestingPreviewDate)) {
        s.WriteBoolean(f_NestingPreviewList != nullptr);
        if (f_NestingPreviewList)
            f_NestingPreviewList->ecrire_sur_stream(s, p_version);
    }
    if (v.IsAfter(kOrderSystemDate)) {
        s.WriteInt32(f_QES_OrderId);
        s.WriteInt32(f_QES_System);
    }
    if (v.IsAfter(kSpreaderPatchesDate)) {
        s.WriteSingle(f_SpreaderPatchesInfos_MaxHoist);
        // The count precedes the points, each three singles, matching the 12 bytes per entry that
        // LireBloc passes to ReadCount.
        s.WriteInt32(f_SpreaderPatchesMeasurements.GetCount());
        for (const t_vect3& p : f_SpreaderPatchesMeasurements)
            write_point3(s, p);
    }
}

} // namespace tv
