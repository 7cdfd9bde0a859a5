// One horizontal section of the sail, a cubic profile from the luff to the leech placed by its
// heights on both edges, with its plan views; and the owning list of sections.
#pragma once

#include "curves/courbe_cubik.h"
#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"

#include <cstdint>
#include <memory>

namespace tv {

class TStream;

class t_Profil : public t_courbe_cubik {
public:
    // Heights, inclination and positions 0, no plan view.
    t_Profil(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir);
    // The cubic curve's copy with the heights, inclination and positions; no plan view.
    t_Profil(const t_Profil& p_source);
    ~t_Profil() override;

    // The section record: hauteurGu, hauteurCh (after 19012003, else hauteurGu), inclinaison
    // (after 24012011, else 0), a curve type byte (after 020598, read and ignored), then the
    // cubic curve's record placed between p_p1 and p_p2.
    static std::unique_ptr<t_Profil> loadfromStream_pse(TStream& p_stream, t_vect3 p_p1, t_vect3 p_p2,
                                                        const t_chaine8& p_version);
    // The same record for the stamp p_version, each field gated as the reader gates it; the type
    // byte is the curve's kind.
    void ecrire_profil_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    float GethauteurGu() const { return f_hauteurGu; }
    void SethauteurGu(float p_value) { f_hauteurGu = p_value; }
    float GethauteurCh() const { return f_hauteurCh; }
    void SethauteurCh(float p_value) { f_hauteurCh = p_value; }
    float Getinclinaison() const { return f_inclinaison; }
    void Setinclinaison(float p_value) { f_inclinaison = p_value; }
    float GetposVa() const { return f_posVa; }
    void SetposVa(float p_value) { f_posVa = p_value; }
    float GetposC1() const { return f_posC1; }
    void SetposC1(float p_value) { f_posC1 = p_value; }
    float GetposC2() const { return f_posC2; }
    void SetposC2(float p_value) { f_posC2 = p_value; }

    // The plan view with each end moved across the chord by its own z (an exploded view).
    const t_liste_vect2& GetPolygone_vuePlan() const;
    // The plan view of the (x, y) of the profile: precisionCourbe + 1 points.
    const t_polygone_2d& GetPolygone_vuePlanNonEclate() const;

    // Drops both plan views, then the cubic curve's caches.
    void invalider_courbe() override;
    std::unique_ptr<t_courbe> get_copy() const override;

private:
    // Constructs from a cubic curve read from a stream.
    explicit t_Profil(const t_courbe_cubik& p_courbe);
    void SamplePlan(t_vect2 p_p1, t_vect2 p_p2, t_liste_vect2& pv_dest) const;

    float f_hauteurGu = 0.0f;
    float f_hauteurCh = 0.0f;
    float f_inclinaison = 0.0f;
    mutable std::unique_ptr<t_liste_vect2> f_Polygone_vuePlan;
    mutable bool f_Polygone_vuePlan_ok = false;
    mutable std::unique_ptr<t_polygone_2d> f_polygone_vuePlanNonEclate;
    mutable bool f_Polygone_vuePlanNonEclate_ok = false;
    float f_posVa = 0.0f;
    float f_posC1 = 0.0f;
    float f_posC2 = 0.0f;
};

// An ordered list of sections that owns them.
class t_Sections : public TOwnedList<t_Profil> {
public:
    t_Sections() = default;
    // Inserts before index (0 .. count).
    void InsererProfil(int32_t i_profil, std::unique_ptr<t_Profil> p_profil);
    // Removes and frees the section at the index; an index outside the list does nothing.
    void Supprimer(int32_t i_profil);
    // The section at the index (the list's range error outside it).
    t_Profil* get_Section(int32_t p_indice) const { return Items(p_indice); }
    // Sorted by hauteurGu ascending (keeping the order of equal heights). Heights closer to the
    // foot than kFirstSectionMinHeight, and heights that are not numbers, count as equal to it: the
    // first section raised to that height then keeps its place before the others there, and a save
    // and a load leave the order as it was.
    void TrierParHauteurGu();
};

} // namespace tv
