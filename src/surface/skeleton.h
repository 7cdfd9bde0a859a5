// The definition of one sail's shape: the four corners, the outline, the control sections placed
// by the designer and the induced sections derived from them, the law splines over the height,
// and the settings that the surface construction and the zones read. A skeleton is made by
// reading block 0 of the sail design stream (or assembled from its parts by that reader).
#pragma once

#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "curves/splines.h"
#include "curves/triangle_tools.h"
#include "foundation/listes.h"
#include "platform/string_list.h"
#include "surface/contour.h"
#include "surface/profil.h"
#include "surface/surface_records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class ISailContext;
class TStream;
class t_3dFilaire;
class t_elt3d_complexe;

// The largest outline precision factor a skeleton block may hold. Sails use 1; a hundred times
// that gives an outline of about 60000 points, where a factor as read could ask for 2^31.
inline constexpr float kMaxOutlinePrecisionFactor = 100.0f;

// The laws the designer named, their values and the KSCz value.
struct t_infos_lois {
    TStringList nom_loi;
    t_liste_reels valeur_loi;
    float KSCz = 0.0f;
};

struct t_proprietes_coupes {
    int32_t nombre = 10;
};

// A section line of the section view: two points in the cut plane's frame.
using t_droiteSection = std::array<t_vect2, 2>;
using t_listeDroitesSections = std::vector<t_droiteSection>;

class t_skeleton {
public:
    // The outline laws in their stream order.
    enum LoiContour : int32_t {
        kChuteRond,
        kChuteDevers,
        kCorneRond,
        kCorneDevers,
        kGuindantRond,
        kGuindantDevers,
        kBordureRond,
        kBordureDevers,
        kNbLois
    };
    using LoisContour = std::array<std::unique_ptr<t_courbe>, kNbLois>;

    t_skeleton(const t_skeleton&) = delete;
    t_skeleton& operator=(const t_skeleton&) = delete;
    virtual ~t_skeleton();

    // Reads the skeleton block with the stream's version stamp and leaves a complete skeleton,
    // induced sections included. Invalid corner coordinates are repaired with one message; a
    // damaged block raises EReadError and builds nothing.
    static std::unique_ptr<t_skeleton> loadfromStream(ISailContext* p_parent, TStream& p_stream,
                                                      const t_chaine8& p_version);
    // Writes the block for the version stamp p_version.
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    // The assembling step of the reader: the corners as given, the four edges made from copies of
    // the eight laws (which are freed), the outline, and the control sections sorted by luff
    // height. The settings keep their defaults and no induced section is computed.
    static std::unique_ptr<t_skeleton> Assembler(ISailContext* p_parent, const t_triangle& p_triangle,
                                                 LoisContour p_lois, std::unique_ptr<t_Sections> p_sections);

    // The corners a damaged file falls back to.
    static t_triangle CoinsParDefaut();

    // ---- geometry services -------------------------------------------------------------------
    // The luff point of sections: along luff-then-head when the top section lies on the head.
    t_vect3 Pt_Guindant_Spec(float p_hauteurGu) const;
    // The leech point of sections: along foot-then-leech when the bottom section lies on the foot.
    t_vect3 Pt_Chute_Spec(float p_hauteurCh) const;
    // A direction of length p_norme square to the chord p_point1 -> p_point2, following the luff's
    // tangent at p_hauteurGu and turned by p_angleRad about the chord.
    t_vect3 calculerVectDirCourbe_Orthogonal_DeversGuindant(float p_hauteurGu, t_vect3 p_point1,
                                                            t_vect3 p_point2, float p_norme,
                                                            float p_angleRad) const;
    // The squared distance threshold of surface projections: |tack - clew|^2 / 4, computed once
    // after each invalidation.
    float GetSeuilPointSurfaceCarre() const;
    // The sail's surface of the reference type answers the nearest point along the direction;
    // without it the point is (-1, -1, -1) and pv_out true.
    t_vect3 Point_Surface(int32_t p_SurfaceReferenceType, t_vect3 p_point3D, t_vect3 p_vecteurNorme,
                          bool& pv_out, bool& pv_interOnMould, bool p_UseNearestTriangleIfNoInterFound) const;
    t_vect3 Point_Surface(int32_t p_SurfaceReferenceType, t_vect3 p_point3D, t_vect3 p_vecteurNorme,
                          bool& pv_out, ptr_triangleSurface& pv_ptr_triangleSurface, bool& pv_interOnMould,
                          bool p_UseNearestTriangleIfNoInterFound, bool p_ExcludeSurfaceMargin) const;
    // Projects along p_NormaleIni, then along the normal of the triangle hit; a point landing on
    // the corner or the inner edge of a margin triangle moves to the sail beyond the margin.
    t_vect3 Point3d_To_Surface_WithLocalNormalVect(int32_t p_SurfaceReferenceType, t_vect3 p_Point,
                                                   t_vect3 p_NormaleIni, bool& pv_out,
                                                   ptr_triangleSurface& pv_ptr_triangleSurface) const;
    // Neither a section below the foot nor a section on the foot.
    bool BordureEditable() const;

    // ---- invalidation ------------------------------------------------------------------------
    // Drops every derived value and recomputes the induced sections. Every change of the skeleton's
    // shape ends here (its setters call it when a value changes; code that changes its curves or
    // sections in place calls it itself), so it also moves the revision on.
    void invalider();
    // A number that changes whenever the skeleton is invalidated and that no other skeleton of the
    // process ever has: a surface made from revision R still fits while the revision is R.
    uint64_t GetRevision() const { return f_revision; }
    void invaliderCoupes();
    void Set_Proprietes_Coupes(const t_proprietes_coupes& p_proprietes_coupes);
    void Set_ScaleCoupes(float p_scale);
    // The list is borrowed.
    void Set_PointeurListeDroites(const t_listeDroitesSections* p_ptr_liste_droite);
    // Makes the induced sections from the control sections (skeleton_rebuild.cpp).
    void calculerSectionsInduites();

    // ---- parts -------------------------------------------------------------------------------
    ISailContext* Getparent() const { return f_parent; }
    t_Contour& Getcontour() const { return *f_Contour; }
    int32_t GetNbSectionsDeControle() const { return f_SectionsDeControle->GetCount(); }
    int32_t GetNbSectionsInduite() const { return f_SectionsInduites->GetCount(); }
    // The section at the index; nil outside 0 .. count - 1.
    t_Profil* get_sectionDeControle(int32_t p_indice) const;
    t_Profil* get_sectionInduite(int32_t p_indice) const;
    T_Spolaire& GetsplineVa() const { return *f_splineVa; }
    T_Spolaire& GetsplineC1() const { return *f_splineC1; }
    T_Spolaire& GetsplineC2() const { return *f_splineC2; }
    T_Spolaire& GetsplineTav() const { return *f_splineTav; }
    T_Spolaire& GetsplineTar() const { return *f_splineTar; }
    T_Spolaire& GetsplinePotav() const { return *f_splinePotav; }
    T_Spolaire& GetsplinePotar() const { return *f_splinePotar; }
    t_polygone_3d& GetpolySplineCreuxMax() const { return *f_polySplineCreuxMax; }
    const t_infos_lois& Getinfos_lois() const { return *f_infos_lois; }
    // The law information is not replaced through the skeleton.
    virtual void Setinfos_lois(const t_infos_lois& /*p_value*/) {}

    // ---- settings ----------------------------------------------------------------------------
    const t_triangle& Gettriangle() const { return f_triangle; }
    // Invalidates when a corner moves; the same corners again change nothing.
    void Settriangle(const t_triangle& p_value);
    const std::string& GetMRulesFilename() const { return f_MRulesFilename; }
    void SetMRulesFilename(const std::string& p_value) { f_MRulesFilename = p_value; }
    const std::string& Getdossier_loi_courant() const { return f_dossier_loi_courant; }
    void Setdossier_loi_courant(const std::string& p_value) { f_dossier_loi_courant = p_value; }
    bool GetSymetrique() const { return f_symetrique; }
    void SetSymetrique(bool p_value) { f_symetrique = p_value; }
    t_coulRGB Getcouleur_Squelette() const { return f_couleur_Squelette; }
    void Setcouleur_Squelette(t_coulRGB p_value);
    float GetdefaultSailOrientation() const { return f_defaultSailOrientation; }
    void SetdefaultSailOrientation(float p_value);
    int32_t GetMethodForNormaleMoyenneZone() const { return f_MethodForNormaleMoyenneZone; }
    void SetMethodForNormaleMoyenneZone(int32_t p_value);
    int32_t GetmodeCalculChute() const { return f_modeCalculChute; }
    void SetmodeCalculChute(int32_t p_value);
    bool GetMode_Profil_Sur_Corne() const { return f_mode_Profil_Sur_Corne; }
    void SetMode_Profil_Sur_Corne(bool p_value);
    bool GetMode_Profil_Sur_Bordure() const { return f_mode_Profil_Sur_Bordure; }
    void SetMode_Profil_Sur_Bordure(bool p_value);
    bool GetInterpolationSectionsInduitesSurValeursReelles() const {
        return f_interpolationSectionsInduitesSurValeursReelles;
    }
    void SetInterpolationSectionsInduitesSurValeursReelles(bool p_value);
    bool GetAjouteProfilesInduits() const { return f_AjouteProfilesInduits; }
    void SetAjouteProfilesInduits(bool p_value);
    float GetHeadPennantLength() const { return f_HeadPennantLength; }
    void SetHeadPennantLength(float p_value);
    float GetRecouvrementMaillageBordure() const { return f_recouvrementMaillageBordure; }
    void SetRecouvrementMaillageBordure(float p_value);
    float GetRecouvrementMaillageTetiere() const { return f_recouvrementMaillageTetiere; }
    void SetRecouvrementMaillageTetiere(float p_value);
    float GetRecouvrementMaillageGuindant() const { return f_recouvrementMaillageGuindant; }
    void SetRecouvrementMaillageGuindant(float p_value);
    float GetLuffTapeOffset() const { return f_luffTapeOffset; }
    void SetLuffTapeOffset(float p_value);
    // The outline's precision factors multiply the 149 intervals of each edge of the 3D outline.
    // A block whose factor lies above kMaxOutlinePrecisionFactor (or is not a number) is not read.
    float GetFacteurPrecisionPolyBordure() const { return f_FacteurPrecisionPolyBordure; }
    void SetFacteurPrecisionPolyBordure(float p_value);
    float GetFacteurPrecisionPolyChute() const { return f_FacteurPrecisionPolyChute; }
    void SetFacteurPrecisionPolyChute(float p_value);
    float GetFacteurPrecisionPolyCorne() const { return f_FacteurPrecisionPolyCorne; }
    void SetFacteurPrecisionPolyCorne(float p_value);
    float GetFacteurPrecisionPolyGuindant() const { return f_FacteurPrecisionPolyGuindant; }
    void SetFacteurPrecisionPolyGuindant(float p_value);
    float Getfacteur_raideur_surface() const { return f_facteur_raideur_surface; }
    void Setfacteur_raideur_surface(float p_value);
    const t_proprietes_coupes& GetProprietes_Coupes() const { return f_proprietes_coupes; }
    float GetScaleCoupes() const { return f_ScaleCoupes; }

    // The symmetry frame of the corners, built on first request after an invalidation: valid for
    // a parallelogram, its origin the middle of tack and clew, x towards the clew, y towards the
    // middle of the head corners, z = x × y.
    t_vect3 GetSymRef() const;
    t_vect3 GetSymX() const;
    t_vect3 GetSymY() const;
    t_vect3 GetSymZ() const;
    bool GetSymRefValid() const;

    // A control section lies below the foot (the first one's luff height below -1e-10, or not a
    // number) / above the head (the last one's leech height above 1.0000000001).
    bool GetProfileBasEnDessousBordure() const;
    bool GetProfileHautAuDessusCorne() const;

    // ---- displays, cuts and the luff-tape line (skeleton_displays.cpp) ------------------------
    // Each is built when out of date (the previous one freed) and stays the skeleton's.
    // The triangle of the corners with the chord of every control section.
    t_3dFilaire* GetMaillage_triangle();
    // The outline display with every control section.
    t_elt3d_complexe* GetMaillage_Squelette();
    // Cube markers at the maximum-depth points (none while no marker factory is installed).
    t_elt3d_complexe* GetMaillage_SqueletteCMax();
    // The curve through the maximum-depth points, on the mould where it reaches it.
    t_elt3d_complexe* GetMaillage_SqueletteCMaxCurve();
    // The same through the points halfway before and after the maximum depth.
    t_elt3d_complexe* GetMaillage_SqueletteFrontBackCurve();
    // The induced sections, each with the mark of its maximum depth.
    t_elt3d_complexe* Getmaillage_SqueletteProfilsInduits();
    // The cuts as displayed, their first and second derivatives as displayed.
    t_elt3d_complexe* GetMaillage_Coupes();
    t_elt3d_complexe* GetMaillage_Coupes_derivee1();
    t_elt3d_complexe* GetMaillage_Coupes_derivee2();
    // The slices of the mould along the section lines, and their derivatives: per point the
    // point's projection on the cut plane with, across it, the difference of the plane distances
    // five points before and after.
    const t_liste_polygone_3d& GetCoupes();
    const t_liste_polygone_3d& GetCoupes_derivee1();
    const t_liste_polygone_3d& GetCoupes_derivee2();
    // The cuts with their depth exaggerated by ScaleCoupes, the derivatives offset by it.
    const t_liste_polygone_3d& GetCoupesAffichees();
    const t_liste_polygone_3d& GetCoupesAffichees_derivee1();
    const t_liste_polygone_3d& GetCoupesAffichees_derivee2();
    // The frame of the cut plane, set when the cuts are built.
    t_vect3 GetOriginePlanCoupes() const { return f_OriginePlanCoupes; }
    t_vect3 GetuPlanCoupes() const { return f_uPlanCoupes; }
    t_vect3 GetvPlanCoupes() const { return f_vPlanCoupes; }
    t_vect3 GetNormPlanCoupes() const { return f_NormPlanCoupes; }
    // The luff moved ahead of itself by the luff tape, on the mould, trimmed at the foot and the
    // head.
    const t_polygone_3d& GetPolygone_guindant_iLt();

    // The flags of the derived values, for the displays and cuts built elsewhere.
    struct DerivedFlags {
        bool maillage_triangle_ok = false;
        bool maillage_Squelette_ok = false;
        bool maillage_SqueletteCMax_ok = false;
        bool maillage_SqueletteCMaxCurve_ok = false;
        bool maillage_SqueletteFrontBackCurve_ok = false;
        bool maillage_SqueletteProfilsInduits_ok = false;
        bool maillage_Coupes_ok = false;
        bool maillage_Coupes_derivee1_ok = false;
        bool maillage_Coupes_derivee2_ok = false;
        bool coupes_ok = false;
        bool coupes_derivee1_ok = false;
        bool coupes_derivee2_ok = false;
        bool coupesAffichees_ok = false;
        bool coupesAffichees_derivee1_ok = false;
        bool coupesAffichees_derivee2_ok = false;
        bool polygone_guindant_iLt_ok = false;
    };
    DerivedFlags& GetDerivedFlags() { return f_flags; }
    const t_listeDroitesSections* GetPointeurListeDroites() const { return f_ptr_listeDroitesSections; }

private:
    t_skeleton();
    void CalculerPlanSym() const;
    // The cut plane frame, and the 2D outline in it when there is one.
    void CalculerRepereCoupes(t_polygone_2d& pv_contour2d, t_polygone_3d& pv_contour3d);
    void CalculerCoupes();
    t_liste_polygone_3d& ListeCoupes(int32_t p_index) { return *f_Coupes[static_cast<size_t>(p_index)]; }
    // The maximum-depth point of a curve at its position p_po.
    t_vect3 PointCreuxMax(const t_courbe& p_courbe, float p_po) const;
    // The maximum-depth points from foot to head: at the maximum depth (p_cote 0), halfway before
    // it (-1) or halfway after it (1); with p_pourCourbe the head-profile mode ends at the head's
    // far end, which the markers leave out.
    std::vector<t_vect3> PointsCreuxMax(int32_t p_cote, bool p_pourCourbe) const;
    std::unique_ptr<t_elt3d_complexe> MaillageCoupes(const t_liste_polygone_3d& p_coupes) const;
    void ClearDisplayFlags();
    // The steps of calculerSectionsInduites, in order (skeleton_rebuild.cpp), which hand their
    // working state on explicitly.
    struct ReconstructionSections;
    // The chord frames of the outline laws.
    void PlacerLoisContour(ReconstructionSections& pv_r);
    // The first control section stands above the foot corner.
    void ReleverPremiereSection();
    // The extended edges cover every section height.
    void ProlongerBordsAuxSections();
    // The chord frames of the control sections.
    void PlacerSectionsDeControle();
    // The induced list: the intermediates of each gap, then a copy of the control section closing it.
    void CreerSectionsInduites(ReconstructionSections& pv_r);
    // The line of maximum depth through the control sections and the ends.
    void CalculerLigneCreuxMax(const ReconstructionSections& p_r);
    // Where each induced section meets the line of maximum depth; an intermediate that misses it
    // is dropped.
    void PlacerCreuxMaxDesSectionsInduites(ReconstructionSections& pv_r);
    // The depth lines and the positions of the sections along them.
    void PlacerLignesDeCreux(const ReconstructionSections& p_r);
    // The curve settings of the induced sections.
    void ReglerCourbesInduites(const ReconstructionSections& p_r);
    // The seven law splines over the height, their abscissae rescaled until each is a function.
    void AjusterLoisSurHauteur(ReconstructionSections& pv_r);
    // The parameters of the induced sections read from the laws.
    void AppliquerLoisAuxSectionsInduites(const ReconstructionSections& p_r);
    // The control copies keep their control section's shape.
    void RecopierFormesDeControle(const ReconstructionSections& p_r);
    // Stores the value and invalidates when p_changed(old, new) holds.
    template <class T, class Changed> void SetAndInvalidate(T& pv_field, T p_value, Changed p_changed);

    ISailContext* f_parent = nullptr;
    std::unique_ptr<t_Contour> f_Contour;
    std::unique_ptr<t_Sections> f_SectionsDeControle;
    std::unique_ptr<t_Sections> f_SectionsInduites;
    std::string f_MRulesFilename;
    std::unique_ptr<T_Spolaire> f_splineVa;
    std::unique_ptr<T_Spolaire> f_splineC1;
    std::unique_ptr<T_Spolaire> f_splineC2;
    std::unique_ptr<T_Spolaire> f_splineTav;
    std::unique_ptr<T_Spolaire> f_splineTar;
    std::unique_ptr<T_Spolaire> f_splinePotav;
    std::unique_ptr<T_Spolaire> f_splinePotar;
    t_triangle f_triangle;
    std::unique_ptr<t_infos_lois> f_infos_lois;
    std::string f_dossier_loi_courant;
    std::unique_ptr<t_3dFilaire> f_maillage_triangle;
    std::unique_ptr<t_elt3d_complexe> f_maillage_Squelette;
    std::unique_ptr<t_elt3d_complexe> f_maillage_SqueletteCMax;
    std::unique_ptr<t_elt3d_complexe> f_maillage_SqueletteCMaxCurve;
    std::unique_ptr<t_elt3d_complexe> f_maillage_SqueletteFrontBackCurve;
    std::unique_ptr<t_elt3d_complexe> f_maillage_SqueletteProfilsInduits;
    t_coulRGB f_couleur_Squelette{};
    float f_defaultSailOrientation = 0.0f;
    std::unique_ptr<t_elt3d_complexe> f_maillage_Coupes;
    std::unique_ptr<t_elt3d_complexe> f_maillage_Coupes_derivee1;
    std::unique_ptr<t_elt3d_complexe> f_maillage_Coupes_derivee2;
    t_vect3 f_OriginePlanCoupes{};
    t_vect3 f_uPlanCoupes{};
    t_vect3 f_vPlanCoupes{};
    t_vect3 f_NormPlanCoupes{};
    std::array<std::unique_ptr<t_liste_polygone_3d>, 6> f_Coupes;
    const t_listeDroitesSections* f_ptr_listeDroitesSections = nullptr;
    std::unique_ptr<t_polygone_3d> f_polygone_guindant_iLt;
    float f_ScaleCoupes = 0.0f;
    t_proprietes_coupes f_proprietes_coupes;
    bool f_symetrique = false;
    mutable float f_seuilPointSurfaceCarre = -1.0f;
    std::unique_ptr<t_polygone_3d> f_polySplineCreuxMax;
    bool f_mode_Profil_Sur_Corne = false;
    bool f_mode_Profil_Sur_Bordure = false;
    float f_FacteurPrecisionPolyChute = 1.0f;
    float f_FacteurPrecisionPolyGuindant = 1.0f;
    float f_FacteurPrecisionPolyBordure = 1.0f;
    float f_FacteurPrecisionPolyCorne = 1.0f;
    bool f_interpolationSectionsInduitesSurValeursReelles = true;
    bool f_AjouteProfilesInduits = true;
    int32_t f_MethodForNormaleMoyenneZone = 1;
    float f_facteur_raideur_surface = 1.0f;
    int32_t f_modeCalculChute = 0;
    float f_HeadPennantLength = 0.0f;
    float f_recouvrementMaillageBordure = -1.0f;
    float f_recouvrementMaillageTetiere = -1.0f;
    float f_recouvrementMaillageGuindant = -1.0f;
    float f_luffTapeOffset = 0.0f;
    mutable bool f_planSym_ok = false;
    mutable t_vect3 f_SymRef{};
    mutable t_vect3 f_SymX{};
    mutable t_vect3 f_SymY{};
    mutable t_vect3 f_SymZ{};
    mutable bool f_SymRefValid = false;
    DerivedFlags f_flags;
    uint64_t f_revision = 0;
};

} // namespace tv
