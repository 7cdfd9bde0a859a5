// A wing mast (element keyword "[WING"): a spar bent along a parabola whose drawn sections, one
// outline per part at each level, are normalised into rings of the same point count and
// interpolated between the levels (linearly, smoothly or, between very different sizes close
// together, by a size morph) into a surface of rings. The spar runs along the element's +Y from
// its foot at the origin; the bend goes toward +X; section outlines lie in the X-Z plane.
//
// The wing publishes its foot "Anc_0", its head "Anc_1" and its named points, lays its picture on
// its outlines projected along Y, and joins the structural model as one membrane per part spanned
// across the chord of every ring.
#pragma once

#include "curves/courbe_parabolik.h"
#include "curves/listes_polygones.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/stream.h"
#include "rig/element_rig_sur_reference.h"
#include "rig/pwing.h"
#include "rig/wing_sections.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// Points of the rings: indexed by ring, then by part, then by ring point.
using t_sectionPointsArrays = std::vector<std::vector<std::vector<t_vect3>>>;

// The parameter step of the tangents and section frames.
inline constexpr float kWingDelta = 0.001f;
// The walk from a height to a curve parameter.
inline constexpr float kWingParamStep = 0.005f;
inline constexpr int32_t kWingParamMaxSteps = 200;
// Chord nodes per ring in the structural model.
inline constexpr int32_t kWingChordNodes = 21;

// The quadratic through (x0, y0), (x1, y1), (x2, y2) at x, in the Lagrange form; the straight line
// through the first two when two abscissas coincide.
float LagrangeQuadratic(float p_x0, float p_y0, float p_x1, float p_y1, float p_x2, float p_y2, float p_x);

// The mean line of an outline from its edge point E along its chord D: E, the midpoints of the two
// crossings at eight stations across the chord (stations without two crossings are skipped),
// E + D, through a free natural spline sampled at 100 points.
void SectionCamberLine(const t_polygone_2d& p_outline, t_vect2 p_E, t_vect2 p_D, t_polygone_2d& pv_line);
// The distance between the two crossings of the outline with the line through p_point along
// p_normal; 0 without two crossings.
float SectionThicknessAtCamber(const t_polygone_2d& p_outline, t_vect2 p_point, t_vect2 p_normal);
// The ring between two normalised outlines of very different sizes at t (0 at p_Sa's level, 1 at
// p_Sb's): the larger one thinned and shortened about its mean line toward the smaller one,
// united with it and resampled as the part's outlines are. Beyond t = 0.999, p_Sb itself.
void MorphSections(const t_polygone_2d& p_Sa, const t_polygone_2d& p_Sb, float p_t,
                   const t_liste_reels& p_law, bool p_edge, float p_Lref, bool p_mastPart,
                   t_polygone_2d& pv_ring);

class t_Wing : public t_ElementRigSurReference<t_pWing> {
public:
    // Takes the parameters (empty ones when nil) and applies them; genre "WING".
    explicit t_Wing(std::unique_ptr<t_pWing> p_pWing);
    ~t_Wing() override;
    t_Wing& operator=(const t_Wing&) = delete;

    std::string_view GetClassName() const override { return "t_Wing"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pWing& GetpWing() const { return *f_pWing; }
    const t_courbe_parabolik& GetCintre() const { return *f_cintre; }
    t_vect3 GetPLowerCon() const { return f_PLowerCon; }
    t_vect3 GetPUpperCon() const { return f_PUpperCon; }
    float GetOrientation() const { return f_Orientation; }
    int32_t GetNbSecGlob() const { return f_NbSecGlob; }
    const t_liste_polygone_2d& GetlistePolySectionProjete() const { return f_listePolySectionProjete; }

    // "[WING", the base lines, the wing's block, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The framework's re-initialisation, then, in a scene, the placement on the reference; the
    // placement from angles and posi; the bend rebuilt so that its developed length is the top
    // level's height.
    void ReInitFromParams(bool p_recurse) override;
    // The mesh, then the sections, diago, the named points, the specific connection points and
    // (unless this is the fixed element) posi times the factor; re-initialised.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    bool GetExcludedFromTrimmingPreProcess() const override;
    // A picture name is set (the file may be missing).
    bool HasTexture() const override;
    TStream* GetStreamTexture() override;

    // Publishes the anchor where the deformed rig has it, when it has it; else as given.
    t_vect3 AjouterAncrageInduit(const std::string& p_nom, t_vect3 p_ancrage,
                                 const t_mat44& p_rotAncrage) override;

    // Anchors, rings, mesh, anchor markers, projected outlines, picture and its projection.
    void BuildMesh() override;

    // posi on the reference's anchor (position only), in the frame of the composite holding the
    // wing. False without a reference, when it is not found or its frame is not given.
    bool PlaceOnReferencePoint();
    // The curve parameter at a developed height along the spar; below the foot along the start
    // tangent (negative).
    float ParamAtHeight(float p_h) const;
    // The curve point at a parameter (beyond 1 by the same formula); below 0 on the downward start
    // tangent line.
    t_vect3 PointAtParam(float p_u) const;
    // The section frame at a parameter: its point, A, B and q (down the spar).
    void SectionFrame(float p_u, float p_delta, t_vect3& pv_P, t_vect3& pv_A, t_vect3& pv_B,
                      t_vect3& pv_q) const;
    // A named point (x, y in the section plane, z a developed height): its position and frame.
    void PlacePointOnWing(t_vect3 p_point, bool p_extend, t_vect3& pv_position, t_mat44& pv_frame,
                          float p_delta, float p_length) const;
    // The mesh rings a wing of p_nbParts parts is built with: its own count, at most
    // kWingMaxMeshSections, and at most what kWingMaxRingPoints leaves each part (2 at least).
    int32_t MeshRings(int32_t p_nbParts) const;
    // The rings of every part; pv_nbSecGlob the ring count per part. p_levelHeights, when given,
    // receives the curve parameter of each level.
    void CalculerPointsSections(t_sectionPointsArrays& pv_points, int32_t& pv_nbSecGlob,
                                t_liste_reels* p_levelHeights, float p_delta) const;

protected:
    // Writes one membrane per part into the structural model, hung on the wing's reference node
    // (directly, or through a spring in rotation modes 1 and 2), and a node for each anchor. False
    // when already exported or left out by the framework's walk.
    bool RefusesCSTExport(const CSTExportContext& p_export) const override;
    bool ExportCSTObjects(const CSTExportContext& p_export) override;

    // copie: the parameters, the bend, the whole picture stream, the projected outlines, the
    // deformed rig's matrix and model type but not its lists.
    t_Wing(const t_Wing& p_source);

private:
    void LoadPicture();
    void UpdateTextureProjection();

    std::unique_ptr<t_pWing> f_pWing;
    std::unique_ptr<t_courbe_parabolik> f_cintre;
    t_vect3 f_PLowerCon{0, 0, 0};
    t_vect3 f_PUpperCon{0, 0, 0};
    float f_Orientation = 0;
    std::unique_ptr<TMemoryStream> f_TextureMemoryStream;
    t_liste_polygone_2d f_listePolySectionProjete;
    int32_t f_NbSecGlob = 0;
};

} // namespace tv
