#include "surface/profil.h"

#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {
constexpr VersionDate kVersionHauteurCh("19012003");
constexpr VersionDate kVersionInclinaison("24012011");
// The short form 020598 of the type byte's date reads as 2 May 1998.
constexpr VersionDate kVersionTypeByte("02051998");
} // namespace

t_Profil::t_Profil(t_vect3 p_pt1, t_vect3 p_pt2, t_vect3 p_vecDir) : t_courbe_cubik(p_pt1, p_pt2, p_vecDir) {}

t_Profil::t_Profil(const t_Profil& p_source)
    : t_courbe_cubik(p_source), f_hauteurGu(p_source.f_hauteurGu), f_hauteurCh(p_source.f_hauteurCh),
      f_inclinaison(p_source.f_inclinaison), f_posVa(p_source.f_posVa), f_posC1(p_source.f_posC1),
      f_posC2(p_source.f_posC2) {}

t_Profil::t_Profil(const t_courbe_cubik& p_courbe) : t_courbe_cubik(p_courbe) {}

t_Profil::~t_Profil() = default;

std::unique_ptr<t_Profil> t_Profil::loadfromStream_pse(TStream& p_stream, t_vect3 p_p1, t_vect3 p_p2,
                                                       const t_chaine8& p_version) {
    const VersionStamp stamp(p_version);
    const float hauteurGu = p_stream.ReadSingle();
    const float hauteurCh = stamp.IsAfter(kVersionHauteurCh) ? p_stream.ReadSingle() : hauteurGu;
    const float inclinaison = stamp.IsAfter(kVersionInclinaison) ? p_stream.ReadSingle() : 0.0f;
    if (stamp.IsAfter(kVersionTypeByte))
        (void)p_stream.ReadUInt8();
    const std::unique_ptr<t_courbe_cubik> cubic =
        t_courbe_cubik::loadfromStream_pse(p_stream, p_p1, p_p2, p_version);
    std::unique_ptr<t_Profil> profil(new t_Profil(*cubic));
    profil->f_hauteurGu = hauteurGu;
    profil->f_hauteurCh = hauteurCh;
    profil->f_inclinaison = inclinaison;
    return profil;
}

void t_Profil::ecrire_profil_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    // Each field only where the reader of that stamp looks for it.
    p_stream.WriteSingle(f_hauteurGu);
    if (stamp.IsAfter(kVersionHauteurCh))
        p_stream.WriteSingle(f_hauteurCh);
    if (stamp.IsAfter(kVersionInclinaison))
        p_stream.WriteSingle(f_inclinaison);
    if (stamp.IsAfter(kVersionTypeByte))
        p_stream.WriteUInt8(static_cast<uint8_t>(GetType_courbe()));
    ecrire_sur_stream(p_stream, p_version);
}

void t_Profil::SamplePlan(t_vect2 p_p1, t_vect2 p_p2, t_liste_vect2& pv_dest) const {
    const t_vect2 c = vect2_sub(p_p1, p_p2);
    // Not normalised: the depth is a fraction of the chord.
    const t_vect2 N{c[1], -c[0]};
    const int32_t n = GetprecisionCourbe();
    for (int32_t k = 0; k <= n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        pv_dest.Ajouter(vect2_add_scaled(vect2_add_scaled(p_p1, c, t), N, Creux_a(t)));
    }
}

const t_liste_vect2& t_Profil::GetPolygone_vuePlan() const {
    if (!f_Polygone_vuePlan_ok || !f_Polygone_vuePlan) {
        f_Polygone_vuePlan = std::make_unique<t_liste_vect2>();
        const t_vect3 p1 = GetPoint1();
        const t_vect3 p2 = GetPoint2();
        t_vect2 a{p1[0], p1[1]};
        t_vect2 b{p2[0], p2[1]};
        t_vect2 across{b[1] - a[1], a[0] - b[0]};
        vect2_normalize(across);
        a = vect2_add_scaled(a, across, p1[2]);
        b = vect2_add_scaled(b, across, p2[2]);
        SamplePlan(a, b, *f_Polygone_vuePlan);
        f_Polygone_vuePlan_ok = true;
    }
    return *f_Polygone_vuePlan;
}

const t_polygone_2d& t_Profil::GetPolygone_vuePlanNonEclate() const {
    if (!f_Polygone_vuePlanNonEclate_ok || !f_polygone_vuePlanNonEclate) {
        f_polygone_vuePlanNonEclate = std::make_unique<t_polygone_2d>();
        const t_vect3 p1 = GetPoint1();
        const t_vect3 p2 = GetPoint2();
        SamplePlan({p1[0], p1[1]}, {p2[0], p2[1]}, *f_polygone_vuePlanNonEclate);
        f_Polygone_vuePlanNonEclate_ok = true;
    }
    return *f_polygone_vuePlanNonEclate;
}

void t_Profil::invalider_courbe() {
    f_Polygone_vuePlan.reset();
    f_Polygone_vuePlan_ok = false;
    f_polygone_vuePlanNonEclate.reset();
    f_Polygone_vuePlanNonEclate_ok = false;
    t_courbe_cubik::invalider_courbe();
}

std::unique_ptr<t_courbe> t_Profil::get_copy() const {
    return std::make_unique<t_Profil>(*this);
}

// ---------------------------------------------------------------------------------------------

void t_Sections::InsererProfil(int32_t i_profil, std::unique_ptr<t_Profil> p_profil) {
    Insert(i_profil, std::move(p_profil));
}

void t_Sections::Supprimer(int32_t i_profil) {
    if (i_profil >= 0 && i_profil < GetCount())
        Delete(i_profil);
}

void t_Sections::TrierParHauteurGu() {
    // The rebuild raises the first section to kFirstSectionMinHeight when its height is closer to
    // the foot than that or is not a number, so both sort as at that height: the section raised
    // keeps its place, first among those there, and the next reading sorts the list as it was.
    // A height that is not a number sorted before the others would leave, once raised, sections
    // below it (another such height, or one below the foot) that the next reading put first.
    auto key = [](const std::unique_ptr<t_Profil>& p) {
        const float h = p->GethauteurGu();
        return !(std::fabs(h) >= kFirstSectionMinHeight) ? kFirstSectionMinHeight : h;
    };
    std::stable_sort(f_items.begin(), f_items.end(),
                     [&](const std::unique_ptr<t_Profil>& a, const std::unique_ptr<t_Profil>& b) {
                         return key(a) < key(b);
                     });
}

} // namespace tv
