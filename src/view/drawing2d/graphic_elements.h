// The records of the 2D chart control: the graphic element (what one thing on the chart looks like
// and how it may be picked), the dimension record, the selection record that hit-testing returns,
// and their lists.
//
// An element refers to the client's objects (curve, spline, point lists, picture) without owning
// them: copying a record copies the references. The element list keeps each record in a cell of
// its own, so a reference to a record held in the list (the selection's ptrGraphicElement) stays
// valid until that record is removed. A point list that a client hands over to the element list
// (the ajouter overload taking a std::unique_ptr) is owned by its cell and goes with it; a list the
// client keeps is never freed by the element list.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>

class QImage;

namespace tv {

class t_courbe;
class t_Spline;

// A colour as the settings and the elements hold it: red in the low byte, then green, then blue
// ($00BBGGRR). A high byte of $FF makes it a system colour whose index is the low byte.
using TColor = int32_t;

// The line styles a pen can have; any style other than solid draws dashed lines.
enum TPenStyle : uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
    psUserStyle,
    psAlternate,
};

enum t_centrageTitreHoriz : uint8_t { CTH_Left, CTH_Center, CTH_Right };
enum t_centrageTitreVerti : uint8_t { CTV_Top, CTV_Center, CTV_Bottom };
enum t_typeAffichageCotation : uint8_t { COTATION_PERPENDICULAIRE, COTATION_HORIZONTALE, COTATION_VERTICALE };
enum t_typeCentrageTextCotation : uint8_t { COTATION_CENTREE, COTATION_DROITE, COTATION_GAUCHE };
enum t_FormePoint : uint8_t { FP_Croix, FP_Rond, FP_Diamond };

// One thing on the chart. The member initialisers are the defaults of GraphicElementParDefaut.
struct t_GraphicElement {
    bool DessinerDebut = true;
    bool DessinerFin = true;
    bool DessinerPointControleIntermediaire = true;
    bool DessinerCourbe = true;
    bool DessinerCourbeEdges = false;
    bool Dessiner = true;
    bool DessinerPointControle = true;
    bool DessinerTitre = false;
    bool Editer = true;
    bool EditerSeulementLimites = false;
    bool Valide = true;
    bool RelierPoints = true;
    bool Remplir = false;
    TColor CouleurCourbe = 0xFFFFFF;
    TColor CouleurPoints = 0x000000;
    TColor CouleurRemplissage = 0xFFFFFF;
    TColor CouleurElementsInternes = 0x808000;
    TColor CouleurDebut = 0xFF0000;
    TColor CouleurFin = 0x0000FF;
    int32_t TransparenceRemplissage = 255;
    int32_t TransparenceContour = 255;
    float TaillePoint = 2.0f;
    float TailleCourbe = 1.0f;
    TPenStyle PenStyleCourbe = psSolid;
    bool CourbeAntialiase = true;
    int32_t QuickDraw = -1;
    std::string Titre;
    t_vect2 PosTitre{0.0f, 0.0f};
    t_centrageTitreHoriz CentrageTitreHoriz = CTH_Left;
    t_centrageTitreVerti CentrageTitreVerti = CTV_Top;
    int32_t DecTitreHoriz = 0;
    int32_t DecTitreVerti = 0;
    bool TitreCouleurCourbe = true;
    TColor CouleurTitre = 0x000000;
    float TailleTitre = 8.0f;
    bool TailleTitreReel = false;
    float AngleTitreDeg = 0.0f;
    bool FillFondTitre = false;
    int32_t AntiAliasingLevel = 2;
    bool DessinerCentre = false;
    t_vect2 Centre{0.0f, 0.0f};
    t_FormePoint FormePoint = FP_Rond;
    bool CourbeAdim = true;
    bool UtilisePourCadrage = true;
    bool ForcerDessinVerticales = false;
    const t_courbe* Courbe = nullptr;
    const t_Spline* Spline = nullptr;
    const t_liste_vect2* ListePoints = nullptr;
    const t_liste_vect3* ListePoints3d = nullptr;
    int32_t Tag1 = -1;
    int32_t Tag2 = -1;
    bool UseCanvasCoordinates = false;
    bool TailleCourbeReel = false;
    const QImage* Bitmap32 = nullptr;
    float BitmapScaleX = 1.0f;
    float BitmapScaleY = 1.0f;
    float BitmapRotation = 0.0f;
    float BitmapPosX = 0.0f;
    float BitmapPosY = 0.0f;
    bool Bitmap32Puce = false;
    bool CentrePointCouleurCourbe = false;
    uint8_t TransparenceRemplissageCentrePoint = 100;
    bool Selected = false;
    bool SelectionnerEnPriorite = false;
    const t_liste_Boolean* ListePointsADessiner = nullptr;
};

// The element every client starts from: every reference null, every text empty.
inline const t_GraphicElement GraphicElementParDefaut{};

// A measured distance between two drawing points, with extension lines, arrows and a text. A new
// record is all zero, false and empty: the client sets what it draws.
struct t_GraphicCotation {
    t_vect2 Point1{0.0f, 0.0f};
    t_vect2 Point2{0.0f, 0.0f};
    bool Automatique = false;
    bool AfficherUnite = false;
    float H1 = 0.0f;
    float H2 = 0.0f;
    bool HauteurEstRelativeDistance = false;
    t_typeAffichageCotation TypeAffichage = COTATION_PERPENDICULAIRE;
    t_typeCentrageTextCotation TypeCentrageTextCotation = COTATION_CENTREE;
    bool AffichierADroiteP1P2 = false;
    bool TexteToujoursHorizontal = false;
    bool TexteToujoursVertical = false;
    float TailleTrait = 0.0f;
    std::string Text;
    std::string UniteStr;
    TColor CouleurTrait = 0;
    TColor CouleurTexte = 0;
    int32_t TailleText = 0;
    std::string PoliceName;
    int32_t DistancePixelTextTrait = 0;
    float LongeurFleche = 0.0f;
    float OuvertureFleche = 0.0f;
    bool FlechePleine = false;
};

// What lies under a canvas point: the element's index (-1 for none), the picked point of that
// element (-1 when it was picked as a whole), a copy of the element as it was when picked, and
// the record held in the list, through which the client changes the element in place.
struct t_selectionGraphicEditor {
    int32_t idElement = -1;
    int32_t idPoint = -1;
    t_GraphicElement GraphicElement;
    t_GraphicElement* ptrGraphicElement = nullptr;
};

// The elements of a chart, in drawing order.
class t_liste_GraphicElement {
public:
    t_liste_GraphicElement() = default;
    t_liste_GraphicElement(const t_liste_GraphicElement&) = delete;
    t_liste_GraphicElement& operator=(const t_liste_GraphicElement&) = delete;
    // Frees the records from the last to the first.
    ~t_liste_GraphicElement() = default;

    int32_t GetCount() const { return f_cells.GetCount(); }
    // A copy of the record at the index; outside the list raises EListError.
    t_GraphicElement get_element(int32_t p_indice) const;
    // The record held in the list at the index; outside the list raises EListError.
    t_GraphicElement* GetElementPtr(int32_t p_indice) const;
    // 0..count-1 overwrites the record with a copy of Value; any other index appends a copy. A
    // point list the cell owns is freed when the new record no longer refers to it.
    void set_element(int32_t p_indice, const t_GraphicElement& Value);
    // Appends a copy.
    void ajouter(const t_GraphicElement& p_GraphicElement);
    // Appends a copy that refers to p_ListePoints, which the list then owns.
    void ajouter(const t_GraphicElement& p_GraphicElement, std::unique_ptr<t_liste_vect2> p_ListePoints);
    // Removes the record (and the point list its cell owns); outside the list raises EListError.
    void supprimer(int32_t p_indice);
    // Frees the point list handed over with the element, then removes it. A point list the client
    // keeps is left alone, so nothing is freed twice.
    void supprimerEtDesallouer(int32_t p_indice);
    // supprimer, then supprimerEtDesallouer, from the last entry to the first.
    void vider();
    void viderEtDessalouer();

private:
    struct Cell {
        t_GraphicElement element;
        std::unique_ptr<t_liste_vect2> ownedPoints;
    };
    TOwnedList<Cell> f_cells;
};

// The dimensions of a chart, in drawing order.
class t_liste_GraphicCotation {
public:
    t_liste_GraphicCotation() = default;
    t_liste_GraphicCotation(const t_liste_GraphicCotation&) = delete;
    t_liste_GraphicCotation& operator=(const t_liste_GraphicCotation&) = delete;
    // Frees the records from the last to the first.
    ~t_liste_GraphicCotation() = default;

    int32_t GetCount() const { return f_cells.GetCount(); }
    // Appends a copy and returns its index.
    int32_t Add(const t_GraphicCotation& p_cotation);
    // A copy of the record at the index; outside the list raises EListError.
    t_GraphicCotation get_element(int32_t p_indice) const;
    void supprimer(int32_t p_indice);
    // From the last entry to the first.
    void vider();

private:
    TOwnedList<t_GraphicCotation> f_cells;
};

// The hits of one hit-test.
class t_liste_selectionGraphicEditor {
public:
    t_liste_selectionGraphicEditor() = default;
    t_liste_selectionGraphicEditor(const t_liste_selectionGraphicEditor&) = delete;
    t_liste_selectionGraphicEditor& operator=(const t_liste_selectionGraphicEditor&) = delete;
    // Frees the records from the last to the first.
    ~t_liste_selectionGraphicEditor() = default;

    int32_t GetCount() const { return f_cells.GetCount(); }
    // A copy of the record at the index; outside the list raises EListError.
    t_selectionGraphicEditor get_element(int32_t p_indice) const;
    // Appends a copy.
    void ajouter(const t_selectionGraphicEditor& p_selectionGraphicEditor);
    void supprimer(int32_t p_indice);
    // From the last entry to the first.
    void vider();

private:
    TOwnedList<t_selectionGraphicEditor> f_cells;
};

// The 32-bit ARGB colour of a colour at an opacity (limited to 0..255). A system colour takes the
// application palette's colour of its role (window, text, button, highlight, grey text, shadow,
// light, tooltip); an index without a role gives black.
uint32_t color_to_argb(TColor p_color, int32_t p_opacity);

} // namespace tv
