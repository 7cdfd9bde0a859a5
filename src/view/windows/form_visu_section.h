// The section view window: the display parameters of the analysis overlays that the 3D view draws
// on the current sail (sections, verticals, principal and Gaussian curvatures). It draws none of
// them itself: it computes the section lines in a small thumbnail of the sail outline, hands lines
// and parameters to the sail's skeleton and surfaces, then asks the 3D view window to rebuild its
// scene through OnRebuildScene.
//
// The window lends the skeleton its section lines and the surfaces its distribution of verticals;
// it takes both back before the current sail or the sail list changes and when it goes, so that
// no sail keeps a pointer into a freed list.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "surface/skeleton.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
class QToolBar;
class QToolButton;

namespace tv {

class TGraphicEditor32;
class t_VoileSk;
class t_liste_voiles;
class t_surface_tarv;

// The mode items of the window's bar, each made once by BuildControls; one is checked at a time.
// Their object names stay the commands' names.
struct VisuSectionCommands {
    QAction* sections = nullptr;
    QAction* verticals = nullptr;
    QAction* curvatures = nullptr;
    QAction* curvaturesGauss = nullptr;
};

class TFormVisuSection : public QWidget {
public:
    explicit TFormVisuSection(QWidget* p_parent = nullptr);
    ~TFormVisuSection() override;
    TFormVisuSection(const TFormVisuSection&) = delete;
    TFormVisuSection& operator=(const TFormVisuSection&) = delete;

    // The current sail (nil for none): the section plane follows its batten plan's outline, else
    // the plane z = 0; both the sections and the verticals count as modified. Nothing is
    // recomputed here. What was lent to the previous sail is taken back first, so the owner hands
    // over another sail (or nil) before it frees this one.
    void SetVoileSk(t_VoileSk* p_voileSk);
    t_VoileSk* GetVoileSk() const { return f_voileSk; }
    // The sails whose surfaces take the verticals and curvature settings; while none is set, the
    // current sail's surface takes them. What was lent to the previous receivers is taken back, so
    // the owner of the list hands over another one (or nil) before it frees the list or its sails.
    void SetlisteVoileSk(t_liste_voiles* p_liste);
    t_liste_voiles* GetlisteVoileSk() const { return f_listeVoileSk; }
    bool Getinvalide() const { return f_invalide; }
    void Setinvalide(bool p_value) { f_invalide = p_value; }
    bool GetRefreshGlobalDemande() const { return f_RefreshGlobalDemande; }
    void SetRefreshGlobalDemande(bool p_value) { f_RefreshGlobalDemande = p_value; }

    // Rebuilds the section lines, then refreshes when "Auto refresh" is checked.
    void MAJ();
    // Hands the modified section count and verticals on, then rebuilds the 3D scene unless the
    // caller rebuilds it itself. Nothing without a current sail.
    void BitBtnRefreshCoupeClick();
    // Shows the parameter panel of the checked mode item and hides the others.
    void TBXItemModeClick();

    // The 3D view window's scene rebuild; while unset, nothing is rebuilt.
    std::function<void()> OnRebuildScene;

    // ---- state ----
    const t_listeDroitesSections& GetlisteDroitesSections() const { return f_listeDroitesSections; }
    const t_polygone_2d& GetpolyContourProjete() const { return f_polyContourProjete; }
    int32_t GetnbSectionsADroite() const { return f_nbSectionsADroite; }
    int32_t GetnbSectionsAGauche() const { return f_nbSectionsAGauche; }
    const t_proprietes_coupes& GetProprietes_Coupes() const { return f_proprietes_coupes; }
    const t_liste_reels& GetrepartitionVerticales() const { return *f_repartitionVerticales; }
    int32_t GetsizeBandVerticales() const { return f_sizeBandVerticales; }
    bool GetsectionsModifiees() const { return f_sectionsModifiees; }
    bool GetverticalesModifiees() const { return f_verticalesModifiees; }
    // The step between two section lines of the last rebuild.
    float GetPasSections() const { return f_pasSections; }
    t_vect3 GetOriginePlan() const { return f_OriginePlan; }
    t_vect3 GetNormPlan() const { return f_NormPlan; }

    // ---- controls, by their names ----
    TGraphicEditor32* GetGraphicEditorSections() const { return f_thumbnail; }
    const VisuSectionCommands& GetCommands() const { return f_commands; }

protected:
    void showEvent(QShowEvent* p_event) override;
    void resizeEvent(QResizeEvent* p_event) override;
    bool eventFilter(QObject* p_watched, QEvent* p_event) override;

private:
    void BuildControls();
    void PlaceWindow();
    void StoreSettings();
    void RestoreSliders();

    void CalculerSections();
    void CalculerVerticales();
    void RafraichissementAutomatique();
    // The 3D view window's rebuild, when "Auto refresh" is checked.
    void RebuildSceneIfAutomatic();
    // The surfaces that take the verticals and curvature settings.
    void ForEachSurface(const std::function<void(t_surface_tarv&)>& p_action) const;
    // Takes the section lines back from the current sail's skeleton and the distribution back from
    // the receiving surfaces.
    void Reprendre();

    // ---- handlers ----
    void TrackBarAmplificationCoupesChange();
    void TrackBarOffsetVerticalesChange();
    void TrackBarVerticalIntervalChange();
    void CheckBoxConstBandClick();
    void VerticalesChange();
    void TrackBarAmplMaxCurbureChange();
    void TrackBarGaussChange(bool p_minimum);
    void CheckBoxGaussSmallRangeClick();
    void CheckBoxGaussSmoothClick();
    // Ranges the Gaussian sliders for the "Small range" box: minimum 0, maximum one tick.
    void RangerSlidersGauss();
    // The Gaussian scale of the sliders to the surfaces.
    void AppliquerGauss();

    // ---- window state ----
    t_VoileSk* f_voileSk = nullptr;
    t_skeleton* f_skeleton = nullptr;
    t_liste_voiles* f_listeVoileSk = nullptr;
    t_vect3 f_OriginePlan{0.0f, 0.0f, 0.0f};
    t_vect3 f_uPlan{1.0f, 0.0f, 0.0f};
    t_vect3 f_vPlan{0.0f, 1.0f, 0.0f};
    t_vect3 f_NormPlan{0.0f, 0.0f, 1.0f};
    t_polygone_2d f_polyContourProjete;
    t_listeDroitesSections f_listeDroitesSections;
    int32_t f_nbSectionsADroite = 0;
    int32_t f_nbSectionsAGauche = 0;
    float f_pasSections = 0.0f;
    t_proprietes_coupes f_proprietes_coupes;
    // Kept at one address: the surfaces hold a pointer to it.
    std::unique_ptr<t_liste_reels> f_repartitionVerticales;
    int32_t f_sizeBandVerticales = -1;
    bool f_invalide = true;
    bool f_RefreshGlobalDemande = false;
    bool f_sectionsModifiees = true;
    bool f_verticalesModifiees = true;
    bool f_interfaceConnected = false;

    // ---- controls ----
    QToolBar* f_modeBar = nullptr;
    QActionGroup* f_modeGroup = nullptr;
    VisuSectionCommands f_commands;
    QWidget* f_panelSections = nullptr;
    QWidget* f_panelVerticals = nullptr;
    QWidget* f_panelCurvatures = nullptr;
    QWidget* f_panelCurvaturesGauss = nullptr;
    QWidget* f_panelRefresh = nullptr;
    TGraphicEditor32* f_thumbnail = nullptr;
    QSlider* f_trackBarAngle = nullptr;
    QSlider* f_trackBarPas = nullptr;
    QSlider* f_trackBarAmplificationCoupes = nullptr;
    QLabel* f_labelAngle = nullptr;
    QLabel* f_labelPas = nullptr;
    QLabel* f_labelAmplificationCoupes = nullptr;
    QToolButton* f_speedButtonAngle0 = nullptr;
    QToolButton* f_speedButtonAngle90 = nullptr;
    QSlider* f_trackBarOffsetVerticales = nullptr;
    QSlider* f_trackBarVerticalInterval = nullptr;
    QSlider* f_trackBarAmplificationVerticales = nullptr;
    QSlider* f_trackBarNbVert = nullptr;
    QLabel* f_labelIntervalVerticales = nullptr;
    QLabel* f_labelOffsetVerticales = nullptr;
    QLabel* f_labelAmplificationVerticales = nullptr;
    QLabel* f_labelNbVert = nullptr;
    QCheckBox* f_checkBoxConstBand = nullptr;
    QRadioButton* f_radioButtonCurves = nullptr;
    QRadioButton* f_radioButtonVolume = nullptr;
    QRadioButton* f_radioButtonFore = nullptr;
    QRadioButton* f_radioButtonAft = nullptr;
    QSlider* f_trackBarAmplMaxCurbure = nullptr;
    QLabel* f_labelAmplMaxCurbure = nullptr;
    QSlider* f_trackBarGaussRangeOrMin = nullptr;
    QSlider* f_trackBarGaussOffsetOrMax = nullptr;
    QLabel* f_labelGaussRangeOrMin = nullptr;
    QLabel* f_labelGaussOffsetOrMax = nullptr;
    QCheckBox* f_checkBoxGaussSmallRange = nullptr;
    QCheckBox* f_checkBoxGaussSmooth = nullptr;
    QLabel* f_labelCurvaturesAdvancedParams = nullptr;
    QWidget* f_panelGaussSetTo0 = nullptr;
    QWidget* f_shapeGaussSetMin0 = nullptr;
    QWidget* f_shapeGaussSetMax0 = nullptr;
    QCheckBox* f_checkBoxAutoRefresh = nullptr;
    QToolButton* f_bitBtnRefreshCoupe = nullptr;
};

} // namespace tv
