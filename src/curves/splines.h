// Planar splines behind one interface: T_Spolaire, a smoothing curve over the chord between a
// start and an end point (radial kernel s ln s of the squared distance along the chord, plus a
// constant and a linear term), and T_NaturalSpline2d, a parametric cubic spline through points
// with free, clamped or closed ends.
//
// A system that cannot be solved gives a defined shape (a flat T_Spolaire, the closed polyline
// through the points for a closed natural spline) and one notice "Spline error" per spline
// object, however often it is evaluated.
#pragma once

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

// The text of the notice given once per object whose system could not be solved.
inline constexpr const char* kSplineErrorText = "Spline error";

class t_Spline {
public:
    t_Spline() = default;
    t_Spline(const t_Spline&) = delete;
    t_Spline& operator=(const t_Spline&) = delete;
    virtual ~t_Spline() = default;

    // Distance from the first defining point to the last; 0 without points.
    virtual float GetLc() const;
    virtual bool EstOk() const = 0;
    virtual void RemplirAvec(const t_liste_vect2& p_listePoints) = 0;
    virtual t_vect2 SplinePoint_a(float p_t) const = 0;
    virtual void vider() = 0;
    virtual t_vect2 ListePoints(int32_t idPoint) const = 0;
    // Number of defining points; -1 when there is no point list.
    virtual int32_t nbPoles() const = 0;
    virtual std::unique_ptr<t_Spline> GetCopie() const = 0;
    // Depth at t relative to the chord length.
    virtual float SplineCreux_a_t(float p_t) const = 0;
    // Copies a spline of the same class; a spline of another class changes nothing.
    virtual void TransfererFrom(const t_Spline& p_source) = 0;

    // Sum of the 30 chords from the first defining point through SplinePoint_a(i / 30); 0 when
    // the spline cannot be evaluated.
    float GetLDev() const;
    // The points SplinePoint_a(k / (n - 1)), k = 0 .. n - 1; one point gives the point at 0 and
    // fewer none.
    std::unique_ptr<t_polygone_2d> PolyCourbe(int32_t p_nbPoints) const;
    // Empties p_poly and appends the same points.
    void FillPolyCourbe(int32_t p_nbPoints, t_liste_vect2& p_poly) const;
    // Profile values of p_precisionSpline + 1 samples (100 intervals when p_precisionSpline is 0
    // or less), measured as a section profile. Always true.
    bool SortirValeur(float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back, float& pv_EntryDeg,
                      float& pv_ExitDeg, float& pv_camber50, int32_t p_precisionSpline) const;
    // PolyCourbe(100) as one polyline of a 3D DXF file, as the curves write theirs.
    void EcrireDansFichierDXF(const std::string& p_nomFichier) const;
};

// The coefficients of the chord spline through p_poles (chord coordinates) with smoothing
// p_rho on the diagonal: p_coefs receives n + 2 values (the n kernel weights, the constant,
// the linear term). False when the system could not be solved; the coefficients are then all 0.
bool polar_spline_coefficients(const t_liste_vect2& p_poles, float p_rho, t_liste_reels& p_coefs);
// The depth of that spline at t: c(n+1) t + c(n) + sum c(i) phi((x(i) - t)^2).
float polar_spline_value(const t_liste_vect2& p_poles, const t_liste_reels& p_coefs, float t);

class T_Spolaire : public t_Spline {
public:
    // Both ends at the origin, no poles, RhoSpline 0, Fact0ffsetPoint_a (1, 0).
    T_Spolaire() = default;
    // copie
    T_Spolaire(const T_Spolaire& p_source);
    ~T_Spolaire() override = default;

    float GetLc() const override;
    bool EstOk() const override;
    // The first and last points become the chord ends; the poles are (0, 0), the chord
    // coordinates of every inner point, then (1, 0) when there are at least two points. An empty
    // list empties the spline.
    void RemplirAvec(const t_liste_vect2& p_listePoints) override;
    // PDebut + t (PFin - PDebut) + f(t) vectDir, then y scaled and offset by Fact0ffsetPoint_a.
    // Not clamped: outside 0..1 the curve extrapolates.
    t_vect2 SplinePoint_a(float p_t) const override;
    void vider() override;
    // The pole in the plane (without the scale and offset); (0, 0) without poles.
    t_vect2 ListePoints(int32_t idPoint) const override;
    int32_t nbPoles() const override;
    std::unique_ptr<t_Spline> GetCopie() const override;
    float SplineCreux_a_t(float p_t) const override;
    void TransfererFrom(const t_Spline& p_source) override;
    // The depth function f(t); 0 without poles.
    float SplineCreux_a(float p_t) const;

    float GetRhoSpline() const { return f_RhoSpline; }
    void SetRhoSpline(float p_value);
    // (y scale, y offset) applied to evaluated points; needs no recomputation.
    t_vect2 GetFact0ffsetPoint_a() const { return f_Fact0ffsetPoint_a; }
    void SetFact0ffsetPoint_a(t_vect2 p_value) { f_Fact0ffsetPoint_a = p_value; }
    bool GetModeAutoScale() const { return f_modeAutoScale; }
    void SetModeAutoScale(bool p_value);

private:
    void CalculerCoefs() const;

    t_vect2 f_PDebut{};
    t_vect2 f_PFin{};
    t_vect2 f_vectDir{};
    mutable bool f_equation_calcule = false;
    mutable std::unique_ptr<t_liste_reels> f_ListeCoefs;
    std::unique_ptr<t_liste_vect2> f_listePoles;
    float f_RhoSpline = 0.0f;
    t_vect2 f_Fact0ffsetPoint_a{1.0f, 0.0f};
    bool f_modeAutoScale = false;
    float f_modeAutoScaleValue = 1.0f;
    mutable bool f_errorReported = false;
};

enum BoundaryNaturalSplineType2 : uint8_t { BT2_FREE = 0, BT2_CLAMPED = 1, BT2_CLOSED = 2 };

class T_NaturalSpline2d : public t_Spline {
public:
    explicit T_NaturalSpline2d(BoundaryNaturalSplineType2 eType);
    ~T_NaturalSpline2d() override = default;

    bool EstOk() const override { return f_isOk; }
    // Parameters i / (N - 1); the coefficients of the boundary type are computed at once. One
    // point is kept with parameter 0 and no segment; an empty list only empties the spline.
    void RemplirAvec(const t_liste_vect2& p_listePoints) override;
    // Holds the end points outside the parameter range; (0, 0) without points.
    t_vect2 SplinePoint_a(float p_t) const override;
    // Empties the lists that exist (they stay); the ok flag is kept.
    void vider() override;
    t_vect2 ListePoints(int32_t idPoint) const override;
    int32_t nbPoles() const override;
    std::unique_ptr<t_Spline> GetCopie() const override;
    // Signed depth relative to the chord from the first to the last point, positive on the left;
    // 0 below two points or when the first and last points coincide.
    float SplineCreux_a_t(float p_t) const override;
    void TransfererFrom(const t_Spline& p_source) override;

    BoundaryNaturalSplineType2 GetboundaryType() const { return f_boundaryType; }
    // Coefficients by segment (c has one entry more than there are segments).
    const t_liste_vect2* GetakB() const { return m_akB.get(); }
    const t_liste_vect2* GetakC() const { return m_akC.get(); }
    const t_liste_vect2* GetakD() const { return m_akD.get(); }

private:
    void CalculerCoefs();
    // Segment of t and the offset inside it.
    int32_t Segment(float p_t, float& pv_offset) const;

    BoundaryNaturalSplineType2 f_boundaryType;
    bool f_isOk = false;
    std::unique_ptr<t_liste_vect2> m_akA;
    std::unique_ptr<t_liste_vect2> m_akB;
    std::unique_ptr<t_liste_vect2> m_akC;
    std::unique_ptr<t_liste_vect2> m_akD;
    int32_t m_iSegments = 0;
    std::unique_ptr<t_liste_reels> m_afTime;
    std::unique_ptr<t_liste_reels> m_afLength;
    std::unique_ptr<t_liste_reels> m_afAccumLength;
    float m_fTMin = 0.0f;
    float m_fTMax = 0.0f;
    bool f_errorReported = false;
};

// Splines owned by the list.
class T_ListeSpline : private TOwnedList<t_Spline> {
public:
    T_ListeSpline() = default;
    ~T_ListeSpline() override = default;

    using TOwnedList<t_Spline>::GetCount;
    // Appends, taking ownership.
    void Ajouter(std::unique_ptr<t_Spline> p_spline);
    // The index must be valid.
    t_Spline* get_element(int32_t p_indice) const;
    // Appends when the index is beyond the last; otherwise frees the spline there and puts the
    // new one in its place.
    void set_element(int32_t p_indice, std::unique_ptr<t_Spline> p_valeur);
    // Frees and removes the spline; an index out of range is ignored.
    void SupprimeElement(int32_t p_indice);
};

} // namespace tv
