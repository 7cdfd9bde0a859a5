// Curves of the sail outline: the edge defined by a round law and a tilt law, a curve read
// beyond its ends, and two curves walked as one. Only Point_a (and what these classes name) is
// provided; the other curve operations raise the curve base's error.
#pragma once

#include "curves/courbe.h"

#include <cstdint>
#include <memory>

namespace tv {

class t_Contour;

// Which edge of the outline a two-law curve is; BICOURBE_DEFAUT is a free two-law curve.
enum class t_type_bicourbe : uint8_t {
    BICOURBE_CHUTE,
    BICOURBE_CORNE,
    BICOURBE_GUINDANT,
    BICOURBE_BORDURE,
    BICOURBE_DEFAUT
};

// How a section profile's plane is oriented.
enum class t_type_orientation_profil : uint8_t {
    PERPENTO_PLAN_PRINCIPAL,
    PERPENTO_DEVERS_GUINDANT,
    PERPENTO_VERTICAL
};

class t_bicourbe : public t_courbe {
public:
    // Placed as the round law; keeps copies of both laws (the caller keeps its own).
    t_bicourbe(t_Contour* p_parent, t_type_bicourbe p_typeBiCourbe, const t_courbe& p_rond,
               const t_courbe& p_devers);
    ~t_bicourbe() override;

    t_Contour* Getparent() const { return f_parent; }
    void Setparent(t_Contour* p_parent) { f_parent = p_parent; }
    t_type_bicourbe GettypeCourbe() const { return f_type; }
    t_courbe& Getrond() const { return *f_rond; }
    t_courbe& Getdevers() const { return *f_devers; }
    // The writers only put the new law in place, invalidating nothing; the previous law is
    // handed back to the caller.
    std::unique_ptr<t_courbe> Setrond(std::unique_ptr<t_courbe> p_rond);
    std::unique_ptr<t_courbe> Setdevers(std::unique_ptr<t_courbe> p_devers);

    // The outline's point of this edge; the round law's point moved along the tilt law's depth
    // for a free curve. An outline edge without its outline raises std::logic_error.
    t_vect3 Point_a(float t) const override;
    std::unique_ptr<t_courbe> get_copy() const override;
    void recopierValeurs(const t_courbe& p_courbe) override;

private:
    t_Contour* f_parent = nullptr;
    t_type_bicourbe f_type = t_type_bicourbe::BICOURBE_DEFAUT;
    std::unique_ptr<t_courbe> f_rond;
    std::unique_ptr<t_courbe> f_devers;
};

// A support curve evaluated beyond its ends: t = 0 lies FacteurProlongationDebut chord
// fractions before the support's start, t = 1 FacteurProlongationFin after its end.
class t_courbeProlongee : public t_courbe {
public:
    // The support is borrowed.
    t_courbeProlongee(t_courbe* p_parent, t_courbe* p_CourbeAppui);

    t_courbe* GetCourbeAppui() const { return f_courbeAppui; }
    void SetCourbeAppui(t_courbe* p_courbe);
    float GetFacteurProlongationDebut() const { return f_FacteurProlongationDebut; }
    void SetFacteurProlongationDebut(float p_value);
    float GetFacteurProlongationFin() const { return f_FacteurProlongationFin; }
    void SetFacteurProlongationFin(float p_value);

    t_vect3 Point_a(float t) const override;

private:
    t_courbe* f_courbeAppui = nullptr;
    float f_FacteurProlongationDebut = 0.0f;
    float f_FacteurProlongationFin = 0.0f;
};

// Two borrowed curves walked one after the other, each over its share of the developed length.
class t_courbe_jointe : public t_courbe {
public:
    t_courbe_jointe(t_courbe* p_parent, t_courbe* p_Courbe1, t_courbe* p_Courbe2);

    t_courbe* GetCourbe1() const { return f_courbe1; }
    void SetCourbe1(t_courbe* p_courbe);
    t_courbe* GetCourbe2() const { return f_courbe2; }
    void SetCourbe2(t_courbe* p_courbe);

    // With r the first curve's share of the length: the first curve at t / r below r (or when
    // the comparison is unordered), else the second at (t - r) / (1 - r); t = r is the second
    // curve's start.
    t_vect3 Point_a(float t) const override;

private:
    t_courbe* f_courbe1 = nullptr;
    t_courbe* f_courbe2 = nullptr;
};

} // namespace tv
