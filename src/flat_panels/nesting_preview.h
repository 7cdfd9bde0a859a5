// Nesting previews: placements of a sail's panels on a roll of cloth, each panel with its
// position, rotation, flip, compaction direction and limits, and the preview's alignment
// targets. The program reads, keeps, copies, writes back and frees them and maps panel points
// into a preview; it computes no placement.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStream;
class t_ImageBase_canvas;
class T_BlocScriptDecoupe;

// The direction a panel is pushed in when the preview is compacted.
enum class t_modeTassement : int32_t { MT_UNDEF = 0, MT_Haut = 1, MT_Horiz = 2, MT_Bas = 3 };

// One panel placed in a preview.
class t_PanelInfoForNP {
public:
    t_PanelInfoForNP();
    // A new panel info read from p_stream, written at the stamp p_version.
    t_PanelInfoForNP(TStream& p_stream, const t_chaine8& p_version);
    ~t_PanelInfoForNP();
    t_PanelInfoForNP(const t_PanelInfoForNP&) = delete;
    t_PanelInfoForNP& operator=(const t_PanelInfoForNP&) = delete;

    static std::unique_ptr<t_PanelInfoForNP> LoadFromStream(TStream& p_stream, const t_chaine8& p_version);
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    // Every field back to its initial value, the shape freed.
    void Reinitialiser();
    // Empties the four outlines and forgets both centres.
    void InvaliderPolysEtCentres();
    // The placement values of p_source; with p_onlyEssentialValues no shape, outline or centre.
    void CopierValeursFrom(const t_PanelInfoForNP& p_source, bool p_onlyEssentialValues);

    t_vect2 GetCentreAvantPlacement() const { return f_centreAvantPlacement; }
    // The centre the nesting program places by: the shape's contour centre, else the outline's
    // before placement; worked out once until the outlines are invalidated.
    t_vect2 GetCentreQuorselAvantPlacement();
    // p_p of the panel's own frame mapped into the preview: turned about the centre before
    // placement, mirrored when the panel is, moved to its position with p_withTranslation.
    t_vect2 image(t_vect2 p_p, bool p_withTranslation) const;
    void Setangle(float p_value);
    void Setposition(t_vect2 p_value);
    void MajPositionPlacementQuorsel();

    int32_t GetTypePlan() const { return f_TypePlan; }
    void SetTypePlan(int32_t p_value) { f_TypePlan = p_value; }
    const std::string& GetZoneId() const { return f_ZoneId; }
    void SetZoneId(const std::string& p_value) { f_ZoneId = p_value; }
    int32_t GetPanelIdInZone() const { return f_PanelIdInZone; }
    void SetPanelIdInZone(int32_t p_value) { f_PanelIdInZone = p_value; }
    int32_t GetPanelIdInVoile() const { return f_PanelIdInVoile; }
    void SetPanelIdInVoile(int32_t p_value) { f_PanelIdInVoile = p_value; }
    bool GetIsPatchInterne() const { return f_IsPatchInterne; }
    void SetIsPatchInterne(bool p_value) { f_IsPatchInterne = p_value; }
    float Getangle() const { return f_angle; }
    t_vect2 Getposition() const { return f_position; }
    t_vect2 GetPositionPlacementQuorsel() const { return f_positionPlacementQuorsel; }
    bool GetFlipPanelInfo() const { return f_flipPanelInfo; }
    float GetAngleIniPanelInfo() const { return f_angleIniPanelInfo; }
    // Nil when the panel has no shape.
    t_ImageBase_canvas* GetLaize() const { return f_laize.get(); }
    void SetLaize(std::unique_ptr<t_ImageBase_canvas> p_value);
    const std::string& GetTitle() const { return f_title; }
    void SetTitle(const std::string& p_value) { f_title = p_value; }
    t_modeTassement GetModeTassement() const { return f_modeTassement; }
    void SetModeTassement(t_modeTassement p_value) { f_modeTassement = p_value; }
    bool GetModeTassementOpti() const { return f_modeTassementOpti; }
    void SetModeTassementOpti(bool p_value) { f_modeTassementOpti = p_value; }
    float GetPreNestingMinY() const { return f_preNestingMinY; }
    void SetPreNestingMinY(float p_value) { f_preNestingMinY = p_value; }
    float GetPreNestingMaxY() const { return f_preNestingMaxY; }
    void SetPreNestingMaxY(float p_value) { f_preNestingMaxY = p_value; }
    int32_t GetPreNestingLimitsMode() const { return f_preNestingLimitsMode; }
    void SetPreNestingLimitsMode(int32_t p_value) { f_preNestingLimitsMode = p_value; }
    t_polygone_2d& GetPolygoneAvantPlacementSansMarge() const { return *f_polygoneAvantPlacementSansMarge; }
    t_polygone_2d& GetPolygoneAvantPlacementAvecMarge() const { return *f_polygoneAvantPlacementAvecMarge; }
    t_polygone_2d& GetPolygoneApresPlacementSansMarge() const { return *f_polygoneApresPlacementSansMarge; }
    t_polygone_2d& GetPolygoneApresPlacementAvecMarge() const { return *f_polygoneApresPlacementAvecMarge; }
    const std::string& GetGroupTissu() const { return f_groupTissu; }
    void SetGroupTissu(const std::string& p_value) { f_groupTissu = p_value; }
    // The block the panel comes from; not owned, may be nil.
    T_BlocScriptDecoupe* GetScriptSource() const { return f_ScriptSource; }
    void SetScriptSource(T_BlocScriptDecoupe* p_value) { f_ScriptSource = p_value; }

private:
    int32_t f_TypePlan = -1;
    std::string f_ZoneId;
    int32_t f_PanelIdInZone = -1;
    int32_t f_PanelIdInVoile = -1;
    bool f_IsPatchInterne = false;
    float f_angle = 0.0f;
    t_vect2 f_position{-1.0f, -1.0f};
    t_vect2 f_positionPlacementQuorsel{-1.0f, -1.0f};
    bool f_flipPanelInfo = false;
    float f_angleIniPanelInfo = 0.0f;
    std::unique_ptr<t_ImageBase_canvas> f_laize;
    std::string f_title;
    t_modeTassement f_modeTassement = t_modeTassement::MT_UNDEF;
    bool f_modeTassementOpti = true;
    float f_preNestingMinY = -1.0f;
    float f_preNestingMaxY = -1.0f;
    int32_t f_preNestingLimitsMode = 0;
    std::unique_ptr<t_polygone_2d> f_polygoneAvantPlacementSansMarge;
    std::unique_ptr<t_polygone_2d> f_polygoneAvantPlacementAvecMarge;
    std::unique_ptr<t_polygone_2d> f_polygoneApresPlacementSansMarge;
    std::unique_ptr<t_polygone_2d> f_polygoneApresPlacementAvecMarge;
    t_vect2 f_centreAvantPlacement{0.0f, 0.0f};
    t_vect2 f_centreQuorselAvantPlacement{0.0f, 0.0f};
    bool f_centreQuorselAvantPlacementOk = false;
    std::string f_groupTissu;
    T_BlocScriptDecoupe* f_ScriptSource = nullptr;
};

// One preview: its panels in order, the cloth and its margins, the alignment targets.
class t_PanelInfoListForNP {
public:
    t_PanelInfoListForNP();
    // A new preview read from p_stream.
    t_PanelInfoListForNP(TStream& p_stream, const t_chaine8& p_version);
    ~t_PanelInfoListForNP();
    t_PanelInfoListForNP(const t_PanelInfoListForNP&) = delete;
    t_PanelInfoListForNP& operator=(const t_PanelInfoListForNP&) = delete;

    static std::unique_ptr<t_PanelInfoListForNP> LoadFromStream(TStream& p_stream,
                                                                const t_chaine8& p_version);
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;
    void CopierValeursFrom(const t_PanelInfoListForNP& p_source, bool p_onlyEssentialValues);

    int32_t GetCount() const { return f_items.GetCount(); }
    // Nil outside the preview.
    t_PanelInfoForNP* get_PanelInfo(int32_t p_indice) const;
    int32_t ajouter(std::unique_ptr<t_PanelInfoForNP> p_PanelInfo);
    void supprimer(int32_t p_id);
    // Frees every panel from the last and empties the targets; the yarn directions stay.
    void vider();

    const std::string& GetNestingId() const { return f_NestingId; }
    void SetNestingId(const std::string& p_value) { f_NestingId = p_value; }
    float GetMaterialWidth() const { return f_materialWidth; }
    void SetMaterialWidth(float p_value) { f_materialWidth = p_value; }
    float GetPanelsMargin() const { return f_panelsMargin; }
    void SetPanelsMargin(float p_value) { f_panelsMargin = p_value; }
    float GetMaterialMargin() const { return f_materialMargin; }
    void SetMaterialMargin(float p_value) { f_materialMargin = p_value; }
    t_liste_reels& GetListeYarnDirectionsDeg() const { return *f_ListeYarnDirectionsDeg; }
    bool GetUseCustomPanelOrder() const { return f_UseCustomPanelOrder; }
    void SetUseCustomPanelOrder(bool p_value) { f_UseCustomPanelOrder = p_value; }
    t_polygone_2d& GetAligmentTargets() const { return *f_aligmentTargets; }
    int32_t GetAligmentTargetsType() const { return f_aligmentTargetsType; }
    void SetAligmentTargetsType(int32_t p_value) { f_aligmentTargetsType = p_value; }
    float GetAligmentTargetsSize() const { return f_aligmentTargetsSize; }
    void SetAligmentTargetsSize(float p_value) { f_aligmentTargetsSize = p_value; }

private:
    TOwnedList<t_PanelInfoForNP, OutOfRange::Ignore> f_items;
    std::string f_NestingId = "Nesting";
    float f_materialWidth = 1.0f;
    float f_panelsMargin = 0.01f;
    float f_materialMargin = 0.01f;
    std::unique_ptr<t_liste_reels> f_ListeYarnDirectionsDeg;
    bool f_UseCustomPanelOrder = false;
    std::unique_ptr<t_polygone_2d> f_aligmentTargets;
    int32_t f_aligmentTargetsType = 0;
    float f_aligmentTargetsSize = 0.01f;
};

// A sail's previews.
class t_NestingPreviewList {
public:
    t_NestingPreviewList() = default;
    // A new list read from p_stream.
    t_NestingPreviewList(TStream& p_stream, const t_chaine8& p_version);
    t_NestingPreviewList(const t_NestingPreviewList&) = delete;
    t_NestingPreviewList& operator=(const t_NestingPreviewList&) = delete;

    // A new list holding copies of p_source's previews.
    static std::unique_ptr<t_NestingPreviewList> copie(const t_NestingPreviewList& p_source);
    static std::unique_ptr<t_NestingPreviewList> LoadFromStream(TStream& p_stream,
                                                                const t_chaine8& p_version);
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;
    // Empties the list, then appends copies of p_source's previews (none when p_source is nil).
    void CopierValeursFrom(const t_NestingPreviewList* p_source, bool p_onlyEssentialValues);

    int32_t GetCount() const { return f_items.GetCount(); }
    // Nil outside the list.
    t_PanelInfoListForNP* get_Nesting(int32_t p_indice) const;
    int32_t ajouter(std::unique_ptr<t_PanelInfoListForNP> p_Nesting);
    void supprimer(int32_t p_id);
    void vider();

private:
    TOwnedList<t_PanelInfoListForNP, OutOfRange::Ignore> f_items;
};

} // namespace tv
