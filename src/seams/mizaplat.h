// A development job: one mesh to develop unrolled strip by strip into flat shapes, one shape per
// strip (the part of a panel between two consecutive seam rows), and the flat position of points
// inside a strip.
#pragma once

#include "curves/listes_polygones.h"
#include "flat_panels/image_base.h"
#include "foundation/types.h"
#include "seams/a_developper.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class t_ListeImageBaseCanvas;
class t_liste_vect2;
class t_liste_vect3;
class t_polygone_2d;
class t_polygone_3d;
struct t_bandeDeveloppement;
struct t_traceInterne;

// The flat position of Q in the frame (O, U, V) of the plane through O with unit normal N:
// Q projected on the plane, then its coordinates along U and V.
t_vect2 ProjeterDansRepere(t_vect3 p_Q, t_vect3 p_O, t_vect3 p_N, t_vect3 p_V, t_vect3 p_U);
// The local frame of a surface normal: N' = unit(n), V' = unit(N' x X), U' = V' x N'. A normal
// along X gives null V' and U'.
void RepereDepuisNormale(t_vect3 p_n, t_vect3& pv_N, t_vect3& pv_U, t_vect3& pv_V);
// Whether the way from index p1 to index p2 of a closed list through pm runs by increasing
// indices.
bool SensCroissant(int32_t p1, int32_t p2, int32_t pm);

class t_mizaplat {
public:
    // The job owns the mesh from here on.
    explicit t_mizaplat(std::unique_ptr<t_3dAdevelopper> p_maillage);
    t_mizaplat(const t_mizaplat&) = delete;
    t_mizaplat& operator=(const t_mizaplat&) = delete;
    ~t_mizaplat();

    // The shape itself, still owned by the job; nullptr outside the shapes.
    t_ImageBase* get_element(int32_t p_indice) const { return f_Laizes.get_element(p_indice); }
    t_ImageBase* GetLaize(int32_t p_indice) const { return get_element(p_indice); }
    int32_t GetNb_laizes() const { return f_Laizes.GetCount(); }
    // The development polylines of a strip, flat and in 3D; EListError outside them.
    t_polygone_2d* Get_PolyDev(int32_t p_indice) const {
        return f_ListPolyDeveloppement.get_element(p_indice);
    }
    t_polygone_3d* Get_PolyDev3D(int32_t p_indice) const {
        return f_ListPolyDeveloppement3D.get_element(p_indice);
    }
    bool GetCreePolyDev() const { return f_creePolyDev; }
    void SetCreePolyDev(bool p_value) { f_creePolyDev = p_value; }
    t_3dAdevelopper& Getmaillage() const { return *f_maillage; }

    // Unrolls every strip of the mesh and appends one shape per strip. The development
    // polylines are emptied first; a second call appends a second set of shapes.
    // p_useRepereLocalProjection projects the internal elements in a frame fitted to the strip,
    // p_seuilAngleRechercheExtCoutures is the corner angle (radians) the seam ends move onto and
    // p_forceDoubleMarquage sets both panel markings of a single-panel mesh.
    void Developpe(bool p_useRepereLocalProjection, float p_seuilAngleRechercheExtCoutures,
                   bool p_forceDoubleMarquage);

    // The flat position of the 3D point p_point lying in the strip between seam rows p_iMaille
    // and p_iMaille + 1, whose nodes lie flat at p_pinceHaut and p_pinceBas. The point is
    // looked at along p_refNorm in the frame (p_orig, p_refU, p_refV), where it lies at
    // p_Pproj; p_tailleMoyennePanneau sets the tolerances. The point is laid off from the
    // triangle of the strip holding it, or from the nearest one: from the whole triangle with
    // p_CheckSensDevTriangle, else from its edge across the strip on the side p_sensDevTriangle
    // (true: left). p_seamToSeamPlus keeps to triangles whose points all lie along seams.
    t_vect2 trouve_coord_point_interne(t_vect3 p_point, t_vect2 p_Pproj, int32_t p_iMaille,
                                       const t_liste_vect2& p_pinceHaut, const t_liste_vect2& p_pinceBas,
                                       t_vect3 p_orig, t_vect3 p_refNorm, t_vect3 p_refU, t_vect3 p_refV,
                                       float p_tailleMoyennePanneau, bool p_CheckSensDevTriangle,
                                       bool p_sensDevTriangle, bool p_seamToSeamPlus) const;

    // Takes the yarn-tape traces (Tipe 3 runs of an element whose name holds "yarntape") out of
    // the shape, drops those of fewer than two points or whose band, the width they are drawn
    // with, misses the outline, and appends the others back at the end of the shape.
    static void NettoyageTapesPosesEn3D(t_ImageBase& p_ima_Base,
                                        const t_polygone_2d& p_polyContourLaizeCourante);
    // Whether a point of the trace lies inside the polygon.
    static bool TraceTouchePolygone(const t_polygone_2d& p_trace, const t_polygone_2d& p_polygone);

private:
    // ---- unrolling
    void PreparerBande(t_bandeDeveloppement& p_bande);
    void DeroulerBande(t_bandeDeveloppement& p_bande) const;
    void ContourBande(t_bandeDeveloppement& p_bande) const;
    void ExtremitesBande(t_bandeDeveloppement& p_bande) const;
    void AjusterSeamToSeamPlus(t_bandeDeveloppement& p_bande) const;
    void OrienterEtPlacer(t_bandeDeveloppement& p_bande) const;
    // Stores the flat position of node (p_numero, p_type) into every record of the strip that
    // names it.
    void NoterPositionAPlat(t_bandeDeveloppement& p_bande, int32_t p_numero, int32_t p_type,
                            t_vect2 p_aPlat) const;

    // ---- finishing stages, in the order the unrolling runs them
    void TrouverIdsDroitFil(t_bandeDeveloppement& p_bande) const;
    void CorrigerBroadseams(t_bandeDeveloppement& p_bande, bool p_lissage);
    void RedresserBroadseams(t_bandeDeveloppement& p_bande);
    void PoserRecouvrements(t_bandeDeveloppement& p_bande);
    void PlacerPointsCoutures(t_bandeDeveloppement& p_bande);
    void SensParcoursCoutures(t_bandeDeveloppement& p_bande);
    void PoserElementsInternes(t_bandeDeveloppement& p_bande);
    void AppliquerPostModifications(t_bandeDeveloppement& p_bande);
    void PoserNoeudsIsoles(t_bandeDeveloppement& p_bande);
    void TransfererTakeUp(t_bandeDeveloppement& p_bande);
    // The widest margin the panel's post-modifications ask for; 0 without one.
    float MargeMaxPostModifications(const t_bandeDeveloppement& p_bande) const;
    // Lays the margins of the panel's post-modifications as hems on p_copie, a copy of the shape.
    void ContourAugmente(const t_bandeDeveloppement& p_bande, t_ImageBase& p_copie);
    // Writes the current trace of an internal row into the shape and starts a new one.
    void PoserTraceCourante(t_bandeDeveloppement& p_bande, t_traceInterne& p_trace);
    // Kept until the end of Developpe, then shown together.
    void Signaler(const std::string& p_message) { f_messages.push_back(p_message); }

    std::unique_ptr<t_3dAdevelopper> f_maillage;
    t_liste_ImageBase f_Laizes;
    t_liste_polygone_2d f_ListPolyDeveloppement;
    t_liste_polygone_3d f_ListPolyDeveloppement3D;
    bool f_creePolyDev = false;
    // What the stages of the running development have to tell, in the order raised.
    std::vector<std::string> f_messages;
};

// Development jobs, one per mesh of a list, each on its own copy of the mesh; the list owns them.
class t_liste_mizaplat {
public:
    explicit t_liste_mizaplat(const t_liste_3dAdevelopper& p_liste_3dAdevelopper);
    t_liste_mizaplat(const t_liste_mizaplat&) = delete;
    t_liste_mizaplat& operator=(const t_liste_mizaplat&) = delete;
    ~t_liste_mizaplat() { vider(); }

    // Develops every job in order with these options.
    void developpe(bool p_useRepereLocalProjection, float p_seuilAngleRechercheExtCoutures,
                   bool p_forceDoubleMarquage);
    int32_t GetCount() const { return static_cast<int32_t>(f_elements.size()); }
    // The job; EListError outside the list.
    t_mizaplat* get_valeur(int32_t p_indice) const;
    void supprimerElement(int32_t p_indice);
    // Frees every job, from the last.
    void vider();

private:
    std::vector<std::unique_ptr<t_mizaplat>> f_elements;
};

// Unrolls the strip between a lower and an upper polyline and appends to p_aPlat its upper edge,
// from the upper polyline's first point back to its last; mirrored across x with p_miroir (only
// the points appended here). Nothing when the upper polyline is empty or the strip gives no shape.
void DevelopStripBetweenPolylines(const t_liste_vect3& p_haut, const t_polygone_3d& p_bas,
                                  t_polygone_2d& p_aPlat, bool p_miroir);

// Drawable copies of the developed panels, in order, their paths built from the typed points
// without duplicate removal or merging. The caller owns the list.
std::unique_ptr<t_ListeImageBaseCanvas> ImageListToCanvasList(const t_liste_ImageBase& p_liste);

// Makes the scene-description reader develop its marked wire elements with development jobs.
// Called once at start-up.
void InstallerDeveloppeurPieces();

} // namespace tv
