// The 2D chart control without its widget: the elements and dimensions it shows, its settings, its
// framing (the visible range in drawing units and the scales to canvas pixels), the conversions
// between drawing units, canvas pixels and polar form, zoom and pan, and what lies under a canvas
// point. TGraphicEditor32 is this model and a widget; the model alone serves exports and tests.
//
// Drawing units have y up, canvas pixels y down (the widget's logical pixels). Polar form is
// (angle in degrees, radius) in the x and y of a t_vect2.
//
// The control never redraws by itself after a change of elements or settings: its host calls
// Retracer. A framing record belongs to one pixel size; the control keeps its own, and an export
// to a picture of another size passes its own record. User-interface thread only.
#pragma once

#include "foundation/types.h"
#include "view/drawing2d/graphic_elements.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <string>
#include <vector>

class QPainter;

namespace tv {

class ChartPainter;

// A framing: the visible range in drawing units, the scales (pixels per drawing unit) and the
// pixel offsets of the plot area, valid for one pixel size while cadreOk is set.
struct t_cadrage {
    float CadreMinX = 0.0f;
    float CadreMinY = 0.0f;
    float CadreMaxX = 0.0f;
    float CadreMaxY = 0.0f;
    float echX = 0.0f;
    float echY = 0.0f;
    float decX = 0.0f;
    float decY = 0.0f;
    bool cadreOk = false;
};

// The lines of an element's title as they are placed against its anchor, before any rotation:
// the font, the line height (the height of "8p") and, per line, its text, its width and the
// pixel offset of its top-left corner from the anchor.
struct t_lignesTitre {
    struct Ligne {
        QString texte;
        int32_t largeur = 0;
        int32_t decX = 0;
        int32_t decY = 0;
    };
    QFont police;
    int32_t hauteurLigne = 0;
    std::vector<Ligne> lignes;
};

// The margin in pixels on every side of the plot area of a new control.
inline constexpr int32_t kDefaultMarge = 10;
// The fraction of the content's extent added on each side by automatic framing.
inline constexpr float kMargeCadrage = 0.05f;

class GraphicEditorModel {
public:
    GraphicEditorModel();
    GraphicEditorModel(const GraphicEditorModel&) = delete;
    GraphicEditorModel& operator=(const GraphicEditorModel&) = delete;
    virtual ~GraphicEditorModel();

    // ---- size and bitmap -------------------------------------------------------------------
    // The control's size in pixels: the widget's own, or what SetControlSize gave a model alone.
    virtual int32_t ControlWidth() const { return f_width; }
    virtual int32_t ControlHeight() const { return f_height; }
    // Sets the size of a model without a widget and of its bitmap, and invalidates the framing.
    void SetControlSize(int32_t p_width, int32_t p_height);
    // The picture the chart is drawn into and that the widget shows (32-bit ARGB).
    const QImage& GetBitmap() const { return f_Bitmap; }

    // ---- framing -----------------------------------------------------------------------------
    // Computes the range and scales of p_cadrage for a canvas of that size; nothing when it is
    // already valid.
    void CalculerCadre(int32_t p_width, int32_t p_height, t_cadrage& p_cadrage);
    // The placement of an element's picture in drawing units, from its pixels (scale, rotation
    // about the scaled picture's centre unless a pin, translation).
    static QTransform PlacementBitmap(const t_GraphicElement& p_element);
    // A drawing-unit point mapped back into the picture's pixels.
    static QPointF PlacementBitmapInverse(const t_GraphicElement& p_element, QPointF p_point);
    // A picture element's pixels to canvas pixels: flipped within the picture (its top row at
    // the largest y), for a pin centred and kept at its pixel size, placed, then into pixels with
    // the framing; the whole chain in pixels without the flips with UseCanvasCoordinates. A
    // picture's pixel covers the unit square from its corner, so no half-pixel shifts are needed.
    static QTransform TransformationBitmap(const t_GraphicElement& p_element, const t_cadrage& p_cadrage,
                                           int32_t p_height);
    // The title's lines in the chart font ("MS Sans Serif" at TailleTitre rounded, times p_echX
    // first when TailleTitreReel) with their offsets by CentrageTitreHoriz, CentrageTitreVerti,
    // DecTitreHoriz and DecTitreVerti. Lines are split at CR LF, LF or CR.
    static t_lignesTitre LignesTitre(const t_GraphicElement& p_element, float p_echX);

    // ---- conversions -------------------------------------------------------------------------
    // With the control's size and framing, computed first when not valid.
    t_vect2 ReelToCanvas(t_vect2 p_point);
    t_vect2 CanvasToReel(t_vect2 p_point);
    // With any framing and size, computed first when not valid.
    t_vect2 ReelToCanvasCadrage(t_vect2 p_point, int32_t p_width, int32_t p_height, t_cadrage& pv_cadrage);
    t_vect2 CanvasToReelCadrage(t_vect2 p_point, int32_t p_width, int32_t p_height, t_cadrage& pv_cadrage);
    // p_dist times echX of the control's framing.
    float DistReelToCanvas(float p_dist);
    // (angle in degrees, radius) to cartesian and back.
    t_vect2 PolaireToReel(t_vect2 p_point) const;
    t_vect2 ReelToPolaire(t_vect2 p_point) const;
    // The drawing-unit distance between the points under pixels (0, 0) and (3, 3).
    float GetEpsilon();

    // ---- redrawing, zoom and pan -------------------------------------------------------------
    // Invalidates the framing when asked, redraws and ends a return to automatic framing.
    void Retracer(bool p_updateCadrage);
    // Invalidates the framing and asks for a repaint.
    void invalider();
    // The next frame replaces the accumulated frame.
    void ResetCadrageHistorique();
    // Back to automatic framing with the accumulated frame on; does not redraw.
    void Recadrer();
    // Zoom about the canvas point (in: factor 1/1.2, out: 1.2).
    void ZoomIn(int32_t p_X, int32_t p_Y, bool p_ZoomLimits, float p_FactZoomMax);
    void ZoomOut(int32_t p_X, int32_t p_Y, bool p_ZoomLimits, float p_FactZoomMax);
    // Pans by the drawing-unit vector of the pixel vector (p_X, p_Y).
    void DeplacerVue(int32_t p_X, int32_t p_Y);
    // Clears the bitmap with CouleurFond, draws the chart into it and repaints at once.
    void Redessiner();
    // Draws the whole chart into a picture of that size with that framing, computed first when
    // not valid.
    void DessinerSurCanvasOuBitmap32(QImage& p_Bitmap32Dest, int32_t p_width, int32_t p_height,
                                     t_cadrage& pv_cadrage);

    // ---- layers of the painting, each into a target of that size with that framing ----------
    // The cartesian grid with its labels, the axes and the frames.
    void DessinerAxesEtGrille(QPainter& p_painter, t_cadrage& pv_cadrage, int32_t p_width, int32_t p_height);
    // The polar grid: radial lines, circles, their labels, the axes and the frame.
    void DessinerGrillePolaire(QPainter& p_painter, t_cadrage& pv_cadrage, int32_t p_width, int32_t p_height);
    // The dimensions of ListeCotations.
    void DessinerCotations(QPainter& p_painter, t_cadrage& pv_cadrage, int32_t p_width, int32_t p_height);

    // ---- hit-testing -------------------------------------------------------------------------
    // Empties p_selection and fills it with what lies within p_seuil pixels of (p_X, p_Y): the
    // best hit only, or every hit thinned to one entry per run of one element.
    void SelectionEn(int32_t p_X, int32_t p_Y, int32_t p_seuil, bool p_TestCourbeEntiere,
                     bool p_pointEstPrioritaireSurSegment, t_liste_selectionGraphicEditor& p_selection,
                     bool p_selectionUnique);
    // The best hit (p_IdElemSelected < 0), else the hit on element p_IdElemSelected when there
    // is one, else the first hit; the empty result when nothing is hit.
    t_selectionGraphicEditor PointEn(int32_t p_X, int32_t p_Y, int32_t p_seuil, bool p_TestCourbeEntiere,
                                     bool p_pointEstPrioritaireSurSegment, int32_t p_IdElemSelected);

    // ---- properties --------------------------------------------------------------------------
    t_liste_GraphicElement& GetListeElements() { return f_ListeElements; }
    const t_liste_GraphicElement& GetListeElements() const { return f_ListeElements; }
    t_liste_GraphicCotation& GetListeCotations() { return f_ListeCotations; }
    const t_liste_GraphicCotation& GetListeCotations() const { return f_ListeCotations; }
    const t_cadrage& GetCadrage() const { return f_cadrage; }
    t_vect2 GetminXminY() const { return f_minXminY; }
    void SetminXminY(t_vect2 p_value) { f_minXminY = p_value; }
    t_vect2 GetmaxXmaxY() const { return f_maxXmaxY; }
    void SetmaxXmaxY(t_vect2 p_value) { f_maxXmaxY = p_value; }
    t_vect2 GetScaleMin() const { return f_scaleMin; }
    void SetScaleMin(t_vect2 p_value) { f_scaleMin = p_value; }
    t_vect2 GetScaleMax() const { return f_scaleMax; }
    void SetScaleMax(t_vect2 p_value) { f_scaleMax = p_value; }
    bool GetCadrageHistorique() const { return FCadrageHistorique; }
    void SetCadrageHistorique(bool p_value);
    bool GetOrthonorme() const { return FOrthonorme; }
    void SetOrthonorme(bool p_value);
    bool GetDessinerLaGrille() const { return f_dessinerLaGrille; }
    void SetDessinerLaGrille(bool p_value);
    bool GetDessinerLesAxes() const { return f_dessinerLesAxes; }
    void SetDessinerLesAxes(bool p_value);
    bool GetDessinerLesOrdonnees() const { return f_dessinerLesOrdonnees; }
    void SetDessinerLesOrdonnees(bool p_value);
    bool GetDessinerLesAbscisses() const { return f_dessinerLesAbscisses; }
    void SetDessinerLesAbscisses(bool p_value);
    bool GetRepereRelatif() const { return FRepereRelatif; }
    void SetRepereRelatif(bool p_value);
    bool GetAbsoluEnRelatif() const { return FAbsoluEnRelatif; }
    void SetAbsoluEnRelatif(bool p_value);
    bool GetInverseXEnRelatif() const { return FInverseXEnRelatif; }
    void SetInverseXEnRelatif(bool p_value);
    bool GetFixedRanges() const { return f_FixedRanges; }
    void SetFixedRanges(bool p_value);
    bool GetPolaire() const { return FPolaire; }
    void SetPolaire(bool p_value) { FPolaire = p_value; }
    bool GetAxeOriginePolaireVert() const { return FAxeOriginePolaireVert; }
    void SetAxeOriginePolaireVert(bool p_value) { FAxeOriginePolaireVert = p_value; }
    bool GetSensPolaireInverse() const { return FSensPolaireInverse; }
    void SetSensPolaireInverse(bool p_value) { FSensPolaireInverse = p_value; }
    int32_t GetMarge() const { return FMarge; }
    void SetMarge(int32_t p_value);
    uint32_t GetCouleurFond() const { return f_couleurFond; }
    void SetCouleurFond(uint32_t p_value);
    bool GetDessinerUnCadre() const { return f_dessinerUnCadre; }
    void SetDessinerUnCadre(bool p_value);
    QImage& GetBitmapFond() { return f_BitmapFond; }
    QImage& GetBitmapFondHD() { return f_BitmapFondHD; }
    QImage& GetBitmapFondHD2() { return f_BitmapFondHD2; }
    QImage& GetBitmapFondHD3() { return f_BitmapFondHD3; }
    float GetSeuilZoomFactor() const { return f_SeuilZoomFactor; }
    void SetSeuilZoomFactor(float p_value) { f_SeuilZoomFactor = p_value; }
    float GetSeuilZoomFactor2() const { return f_SeuilZoomFactor2; }
    void SetSeuilZoomFactor2(float p_value) { f_SeuilZoomFactor2 = p_value; }
    float GetSeuilZoomFactor3() const { return f_SeuilZoomFactor3; }
    void SetSeuilZoomFactor3(float p_value) { f_SeuilZoomFactor3 = p_value; }
    bool GetUseBitmapFond() const { return f_UseBitmapFond; }
    void SetUseBitmapFond(bool p_value) { f_UseBitmapFond = p_value; }
    float GetBitmapFond_decX() const { return f_BitmapFond_decX; }
    void SetBitmapFond_decX(float p_value) { f_BitmapFond_decX = p_value; }
    float GetBitmapFond_decY() const { return f_BitmapFond_decY; }
    void SetBitmapFond_decY(float p_value) { f_BitmapFond_decY = p_value; }
    float GetBitmapFond_scaleX() const { return f_BitmapFond_scaleX; }
    void SetBitmapFond_scaleX(float p_value) { f_BitmapFond_scaleX = p_value; }
    float GetBitmapFond_scaleY() const { return f_BitmapFond_scaleY; }
    void SetBitmapFond_scaleY(float p_value) { f_BitmapFond_scaleY = p_value; }
    float GetBitmapFond_angleDeg() const { return f_BitmapFond_angleDeg; }
    void SetBitmapFond_angleDeg(float p_value) { f_BitmapFond_angleDeg = p_value; }
    QImage& GetLogoFond() { return f_LogoFond; }
    bool GetUseLogoFond() const { return f_UseLogoFond; }
    void SetUseLogoFond(bool p_value) { f_UseLogoFond = p_value; }
    int32_t GetTypeTraitGrille() const { return f_typeTraitGrille; }
    void SetTypeTraitGrille(int32_t p_value) { f_typeTraitGrille = p_value; }
    bool GetQuickDraw() const { return f_QuickDraw; }
    void SetQuickDraw(bool p_value) { f_QuickDraw = p_value; }
    float GetOrientationSceneRad() const { return f_orientationSceneRad; }
    void SetOrientationSceneRad(float p_value) { f_orientationSceneRad = p_value; }
    const std::string& GetUnitAbscisses() const { return f_UnitAbscisses; }
    void SetUnitAbscisses(const std::string& p_value) { f_UnitAbscisses = p_value; }
    const std::string& GetUnitOrdonnees() const { return f_UnitOrdonnees; }
    void SetUnitOrdonnees(const std::string& p_value) { f_UnitOrdonnees = p_value; }

protected:
    // Asks the host to show the bitmap again: at once, or at its next paint. Nothing here; the
    // widget repaints or schedules an update.
    virtual void RequestRepaint(bool /*p_now*/) {}
    // Gives the bitmap the control's size, keeping what it shows where both sizes overlap.
    void ResizeBitmap(int32_t p_width, int32_t p_height);
    // Marks the control's framing invalid without asking for a repaint.
    void InvalidateCadrage() { f_cadrage.cadreOk = false; }

private:
    friend class ChartPainter;

    // The box of what counts for framing, in drawing units.
    struct Boite {
        float minX;
        float minY;
        float maxX;
        float maxY;
    };

    // Content box over the elements that count for framing: their geometry, and the pixel boxes
    // of their titles turned into drawing units with p_cadrageTitres; starting from p_depart's
    // range without its framing margin when given. True when nothing was merged.
    bool CadreContenu(Boite& pv_boite, bool p_geometrie, bool p_titres, const t_cadrage* p_depart,
                      t_cadrage p_cadrageTitres, int32_t p_width, int32_t p_height);
    // The same for a polar chart: every point turned into cartesian form, the pole always in.
    bool CadreContenuPolaire(Boite& pv_boite) const;
    // The automatic range; the second pass starts from pv_cadrage's range and adds the titles.
    void CalculerPlage(t_cadrage& pv_cadrage, bool p_secondPass, int32_t p_width, int32_t p_height);
    // The chord-normalised range of section profiles.
    void CalculerPlageRelative(t_cadrage& pv_cadrage);
    // Scales and offsets of the range for that size.
    void CalculerEchelles(t_cadrage& pv_cadrage, int32_t p_width, int32_t p_height) const;
    // Unions the range with the accumulated frame when that is on, and stores the result in it.
    void AppliquerCadrageHistorique(Boite& pv_boite);
    // Merges the boxes of the element's title lines.
    void AjouterBoitesTitre(Boite& pv_boite, const t_GraphicElement& p_element, t_cadrage& pv_cadrage,
                            int32_t p_width, int32_t p_height);

    void ZoomEn(int32_t p_X, int32_t p_Y, bool p_ZoomLimits, float p_FactZoomMax, float p_facteur);
    // Fixed ranges on, accumulated frame off, the fixed range set to the visible range.
    void FixerPlageVisible();

    // An element point in pixels: polar to cartesian when the chart is polar, then pixels,
    // neither with UseCanvasCoordinates.
    t_vect2 PointElementCanvas(const t_GraphicElement& p_element, t_vect2 p_point);

    int32_t f_width = 0;
    int32_t f_height = 0;
    QImage f_Bitmap;

    t_liste_GraphicElement f_ListeElements;
    t_liste_GraphicCotation f_ListeCotations;
    t_cadrage f_cadrage;
    float f_cadreHistoriqueMinX = 1e10f;
    float f_cadreHistoriqueMinY = 1e10f;
    float f_cadreHistoriqueMaxX = -1e10f;
    float f_cadreHistoriqueMaxY = -1e10f;
    t_vect2 f_minXminY{-1.0f, -1.0f};
    t_vect2 f_maxXmaxY{1.0f, 1.0f};
    t_vect2 f_scaleMin{-1.0f, -1.0f};
    t_vect2 f_scaleMax{-1.0f, -1.0f};
    bool FCadrageHistorique = false;
    bool FOrthonorme = false;
    bool f_dessinerLaGrille = true;
    bool f_dessinerLesAxes = true;
    bool f_dessinerLesOrdonnees = true;
    bool f_dessinerLesAbscisses = true;
    bool FRepereRelatif = true;
    bool FAbsoluEnRelatif = true;
    bool FInverseXEnRelatif = false;
    bool f_FixedRanges = false;
    bool FPolaire = false;
    bool FAxeOriginePolaireVert = false;
    bool FSensPolaireInverse = false;
    int32_t FMarge = kDefaultMarge;
    uint32_t f_couleurFond = 0xFF555555u;
    bool f_dessinerUnCadre = true;
    QImage f_BitmapFond;
    QImage f_BitmapFondHD;
    QImage f_BitmapFondHD2;
    QImage f_BitmapFondHD3;
    float f_SeuilZoomFactor = 3.0f;
    float f_SeuilZoomFactor2 = 6.0f;
    float f_SeuilZoomFactor3 = 12.0f;
    bool f_UseBitmapFond = false;
    float f_BitmapFond_decX = 0.0f;
    float f_BitmapFond_decY = 0.0f;
    float f_BitmapFond_scaleX = 1.0f;
    float f_BitmapFond_scaleY = 1.0f;
    float f_BitmapFond_angleDeg = 0.0f;
    QImage f_LogoFond;
    bool f_UseLogoFond = false;
    int32_t f_typeTraitGrille = 0;
    bool f_QuickDraw = false;
    bool f_IsReCadre = false;
    float f_orientationSceneRad = 0.0f;
    std::string f_UnitAbscisses;
    std::string f_UnitOrdonnees;
};

} // namespace tv
