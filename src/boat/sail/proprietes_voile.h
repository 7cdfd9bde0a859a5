// What a sail carries besides its geometry and layouts: comments, the fabrication sheet, export
// settings of the flat panels and string-sail outlines, the default measurement-rule adjustments,
// the projected texture with its picture composition, the outside order system's identifiers and
// the spreader-patch measurements. It is stored as the properties block of the sail design file,
// whose layout grew row by row over the years: every row is gated by the date of the format
// change that added it.
#pragma once

#include "curves/listes_polygones.h"
#include "flat_panels/nesting_preview.h"
#include "flat_panels/production_details.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "scene/filaire_3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class t_proprietesVoile {
public:
    // Every field at its default; the sheet date is the time of creation.
    t_proprietesVoile();
    ~t_proprietesVoile();
    t_proprietesVoile(const t_proprietesVoile&) = delete;
    t_proprietesVoile& operator=(const t_proprietesVoile&) = delete;

    // New properties read from the block at the stream's position, in the layout of p_version.
    // A truncated or damaged block raises EReadError before anything it announces is allocated.
    static std::unique_ptr<t_proprietesVoile> LoadPropFromStream(TStream& p_stream,
                                                                 const t_chaine8& p_version);
    // Writes the block at the stream's position in the layout of p_version.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    // Frees the picture composition: position and size back to (0, 0), every list gone.
    void ViderTextureCompo();

    // ---- accessors ----------------------------------------------------------------------------
    const std::string& GetcommentaireDesign() const { return f_commentaireDesign; }
    void SetcommentaireDesign(const std::string& p_value) { f_commentaireDesign = p_value; }
    const std::string& GetcommentairePrivate() const { return f_commentairePrivate; }
    void SetcommentairePrivate(const std::string& p_value) { f_commentairePrivate = p_value; }
    int32_t GetReleaseTarvano() const { return f_ReleaseTarvano; }
    void SetReleaseTarvano(int32_t p_value) { f_ReleaseTarvano = p_value; }
    const std::string& GetFabSheet_OrderRef() const { return f_FabSheet_OrderRef; }
    void SetFabSheet_OrderRef(const std::string& p_value) { f_FabSheet_OrderRef = p_value; }
    const std::string& GetFabSheet_Customer() const { return f_FabSheet_Customer; }
    void SetFabSheet_Customer(const std::string& p_value) { f_FabSheet_Customer = p_value; }
    const std::string& GetFabSheet_EndUser() const { return f_FabSheet_EndUser; }
    void SetFabSheet_EndUser(const std::string& p_value) { f_FabSheet_EndUser = p_value; }
    const std::string& GetFabSheet_Sail() const { return f_FabSheet_Sail; }
    void SetFabSheet_Sail(const std::string& p_value) { f_FabSheet_Sail = p_value; }
    const std::string& GetFabSheet_SailType() const { return f_FabSheet_SailType; }
    void SetFabSheet_SailType(const std::string& p_value) { f_FabSheet_SailType = p_value; }
    const std::string& GetFabSheet_Boat() const { return f_FabSheet_Boat; }
    void SetFabSheet_Boat(const std::string& p_value) { f_FabSheet_Boat = p_value; }
    double GetFabSheet_Date() const { return f_FabSheet_Date; }
    void SetFabSheet_Date(double p_value) { f_FabSheet_Date = p_value; }
    // Lines separated by CR LF.
    const std::string& GetFabSheet_MeasurementNotes() const { return f_FabSheet_MeasurementNotes; }
    void SetFabSheet_MeasurementNotes(const std::string& p_value) { f_FabSheet_MeasurementNotes = p_value; }
    const std::string& GetFabSheet_Config() const { return f_FabSheet_Config; }
    void SetFabSheet_Config(const std::string& p_value) { f_FabSheet_Config = p_value; }

    // The lists stay the properties'; callers change their content in place.
    t_liste_vect2& GetExportSettings_PanelPos() { return f_ExportSettings_PanelPos; }
    t_liste_reels& GetExportSettings_PanelRot() { return f_ExportSettings_PanelRot; }
    t_liste_liste_polygone_2d& GetExportSettings_StringSailOutline() {
        return f_ExportSettings_StringSailOutline;
    }
    t_liste_Boolean& GetExportSettings_3DString() { return f_ExportSettings_3DString; }
    t_liste_Boolean& GetExportSettings_NoExport() { return f_ExportSettings_NoExport; }
    t_liste_polygone_2d& GetExportSettings_Frame2DString() { return f_ExportSettings_Frame2DString; }
    t_liste_liste_polygone_2d& GetExportSettings_StringSailShapeCurvesControlPoints() {
        return f_ExportSettings_StringSailShapeCurvesControlPoints;
    }
    t_liste_liste_polygone_2d& GetExportSettings_StringSailBattenSlidesControlPoints() {
        return f_ExportSettings_StringSailBattenSlidesControlPoints;
    }
    TStringList& GetdefaultMRulesAjustementList() { return f_defaultMRulesAjustementList; }
    const TStringList& GetdefaultMRulesAjustementList() const { return f_defaultMRulesAjustementList; }

    const t_projectionTexture& GetprojectionTexture() const { return f_projectionTexture; }
    void SetprojectionTexture(const t_projectionTexture& p_value) { f_projectionTexture = p_value; }
    // The projected picture's file bytes; nil when there is none.
    TMemoryStream* GetLogoBitmapMemoryStream() const { return f_LogoBitmapMemoryStream.get(); }
    void SetLogoBitmapMemoryStream(std::unique_ptr<TMemoryStream> p_value) {
        f_LogoBitmapMemoryStream = std::move(p_value);
    }

    t_vect2 GetTextureCompo_Pos() const { return f_TextureCompo_Pos; }
    void SetTextureCompo_Pos(t_vect2 p_value) { f_TextureCompo_Pos = p_value; }
    t_vect2 GetTextureCompo_Size() const { return f_TextureCompo_Size; }
    void SetTextureCompo_Size(t_vect2 p_value) { f_TextureCompo_Size = p_value; }
    // The composition lists: nil until a composition is made or read. CreerTextureCompo makes the
    // six of them empty (those missing only).
    void CreerTextureCompo();
    TStringList* GetTextureCompo_listeIdent() const { return f_TextureCompo_listeIdent.get(); }
    TOwnedList<TMemoryStream>* GetTextureCompo_listeLogoBitmapMemoryStream() const {
        return f_TextureCompo_listeLogoBitmapMemoryStream.get();
    }
    t_liste_vect2* GetTextureCompo_listePosBitmap() const { return f_TextureCompo_listePosBitmap.get(); }
    t_liste_vect2* GetTextureCompo_listeScaleBitmap() const { return f_TextureCompo_listeScaleBitmap.get(); }
    t_liste_reels* GetTextureCompo_listeAngleBitmap() const { return f_TextureCompo_listeAngleBitmap.get(); }
    t_liste_reels* GetTextureCompo_listeAlphaBitmap() const { return f_TextureCompo_listeAlphaBitmap.get(); }
    // The number of pictures the composition writes: those with all six values.
    int32_t NbPicturesTextureCompo() const;

    float GetSpreaderPatchesInfos_MaxHoist() const { return f_SpreaderPatchesInfos_MaxHoist; }
    void SetSpreaderPatchesInfos_MaxHoist(float p_value) { f_SpreaderPatchesInfos_MaxHoist = p_value; }
    t_liste_vect3& GetSpreaderPatchesMeasurements() { return f_SpreaderPatchesMeasurements; }
    const t_liste_vect3& GetSpreaderPatchesMeasurements() const { return f_SpreaderPatchesMeasurements; }
    int32_t GetQES_OrderId() const { return f_QES_OrderId; }
    void SetQES_OrderId(int32_t p_value) { f_QES_OrderId = p_value; }
    int32_t GetQES_System() const { return f_QES_System; }
    void SetQES_System(int32_t p_value) { f_QES_System = p_value; }

    // The entries of the outside system that only pass through: three parallel lists.
    const t_liste_int64& GetOpaqueIds() const { return f_opaqueIds; }
    const t_liste_datetimes& GetOpaqueDates() const { return f_opaqueDates; }
    const t_liste_entiers& GetOpaqueValues() const { return f_opaqueValues; }

    // The sail's production details and nesting previews; nil when it has none.
    t_ListeElemSailProductionDetails* GetSailProductionDetails() const {
        return f_SailProductionDetails.get();
    }
    void SetSailProductionDetails(std::unique_ptr<t_ListeElemSailProductionDetails> p_value);
    t_NestingPreviewList* GetNestingPreviewList() const { return f_NestingPreviewList.get(); }
    void SetNestingPreviewList(std::unique_ptr<t_NestingPreviewList> p_value);

private:
    void LireBloc(TStream& p_stream, const t_chaine8& p_version);

    std::string f_commentaireDesign;
    std::string f_commentairePrivate;
    t_liste_int64 f_opaqueIds;
    t_liste_datetimes f_opaqueDates;
    t_liste_entiers f_opaqueValues;
    uint8_t f_opaqueFlag = 0;
    int32_t f_ReleaseTarvano = 0;
    int32_t f_opaqueInteger1 = 0;
    int32_t f_opaqueInteger2 = 0;
    std::string f_FabSheet_OrderRef;
    std::string f_FabSheet_Customer;
    std::string f_FabSheet_EndUser;
    std::string f_FabSheet_Sail;
    std::string f_FabSheet_SailType;
    std::string f_FabSheet_Boat;
    double f_FabSheet_Date = 0;
    std::string f_FabSheet_MeasurementNotes;
    std::string f_FabSheet_Config;
    t_liste_vect2 f_ExportSettings_PanelPos;
    t_liste_reels f_ExportSettings_PanelRot;
    t_liste_liste_polygone_2d f_ExportSettings_StringSailOutline;
    t_liste_Boolean f_ExportSettings_3DString;
    t_liste_Boolean f_ExportSettings_NoExport;
    t_liste_polygone_2d f_ExportSettings_Frame2DString;
    t_liste_liste_polygone_2d f_ExportSettings_StringSailShapeCurvesControlPoints;
    t_liste_liste_polygone_2d f_ExportSettings_StringSailBattenSlidesControlPoints;
    TStringList f_defaultMRulesAjustementList;
    t_projectionTexture f_projectionTexture;
    std::unique_ptr<TMemoryStream> f_LogoBitmapMemoryStream;
    t_vect2 f_TextureCompo_Pos{0, 0};
    t_vect2 f_TextureCompo_Size{0, 0};
    std::unique_ptr<TStringList> f_TextureCompo_listeIdent;
    std::unique_ptr<TOwnedList<TMemoryStream>> f_TextureCompo_listeLogoBitmapMemoryStream;
    std::unique_ptr<t_liste_vect2> f_TextureCompo_listePosBitmap;
    std::unique_ptr<t_liste_vect2> f_TextureCompo_listeScaleBitmap;
    std::unique_ptr<t_liste_reels> f_TextureCompo_listeAngleBitmap;
    std::unique_ptr<t_liste_reels> f_TextureCompo_listeAlphaBitmap;
    float f_SpreaderPatchesInfos_MaxHoist = -1.0f;
    t_liste_vect3 f_SpreaderPatchesMeasurements;
    int32_t f_QES_OrderId = -1;
    int32_t f_QES_System = -1;
    std::unique_ptr<t_ListeElemSailProductionDetails> f_SailProductionDetails;
    std::unique_ptr<t_NestingPreviewList> f_NestingPreviewList;
};

} // namespace tv
