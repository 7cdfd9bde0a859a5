/*
 * Keeps a mast's diameters along the luff, stores them in a stream and draws the mast as a tube
 * against the luff. The diameters are pairs of relative height, 0 at the foot and 1 at the head,
 * and diameter; a base and a head value are held beside them for stamps that lack the list.
 * Diametre_a interpolates the pairs, and the mesh builder asks it for the size of every ring. The
 * mesh is built on the first request and kept while its flag stays set, so a change of the
 * sections has to invalidate it, as reading does.
 */
#include "zones/fourreau.h"

#include "curves/courbe.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"
#include "scene/filaire_3d.h"
#include "surface/bicourbe.h"
#include "surface/contour.h"
#include "surface/skeleton.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

constexpr VersionDate kSectionsDate("29122020");
// Two singles, height and diameter, make one section in the stream.
constexpr int64_t kSectionBytes = 8;

// The display: rings at every 24th of the luff, each of 12 points and the first again.
constexpr int32_t kNbNiveaux = 25;
constexpr int32_t kNbPointsAnneau = 13;
// The count must stay even: the contact point is half of it, and lies exactly opposite point 0
// only then.
constexpr int32_t kNbSegmentsAnneau = kNbPointsAnneau - 1;
// The point of a ring that touches the luff.
constexpr int32_t kPointContact = kNbSegmentsAnneau / 2;
// The relative luff step over which the luff's direction is taken.
constexpr float kPasDirection = 0.001f;

constexpr t_coul4 kCouleurMast{0.25f, 0.25f, 0.25f, 0.8f};
constexpr t_coul4 kSpeculaireMast{0.25f, 0.15f, 0.25f, 0.8f};
constexpr t_coul4 kEmissionMast{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace

t_mast::t_mast(t_fourreau* p_parent) : f_parent(p_parent) {
    f_listeSections.Ajouter({0.0f, f_sectionBase});
    f_listeSections.Ajouter({1.0f, f_sectionTete});
}

t_mast::~t_mast() = default;

void t_mast::lire_stream(TStream& p_stream, const t_chaine8& p_version) {
    f_sectionBase = p_stream.ReadSingle();
    f_sectionTete = p_stream.ReadSingle();
    // The sections are gathered aside and replace the list after the last one is read, so an
    // exception in the loop leaves the former list in place.
    t_liste_vect2 sections;
    if (VersionStamp(p_version).IsAfter(kSectionsDate)) {
        const int32_t n = p_stream.ReadCount(kSectionBytes);
        for (int32_t i = 0; i < n; ++i) {
            t_vect2 s{};
            s[0] = p_stream.ReadSingle();
            s[1] = p_stream.ReadSingle();
            sections.Ajouter(s);
        }
    } else {
        // At an older stamp the two end values become sections at 0 and 1, which gives a straight
        // taper.
        sections.Ajouter({0.0f, f_sectionBase});
        sections.Ajouter({1.0f, f_sectionTete});
    }
    f_listeSections.transfererFrom(sections);
    invalider();
}

void t_mast::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    p_stream.WriteSingle(f_sectionBase);
    p_stream.WriteSingle(f_sectionTete);
    // The layout must mirror lire_stream. At an older stamp just the two end values are written,
    // and sections in between are left out.
    if (!VersionStamp(p_version).IsAfter(kSectionsDate))
        return;
    p_stream.WriteInt32(f_listeSections.GetCount());
    for (int32_t i = 0; i < f_listeSections.GetCount(); ++i) {
        p_stream.WriteSingle(f_listeSections.Items(i)[0]);
        p_stream.WriteSingle(f_listeSections.Items(i)[1]);
    }
}

// Interpolates on the segment next to the nearest section, which relies on the sections being in
// ascending height. With (0, 0.05) and (1, 0.03), a height of 0.25 gives 0.05 - 0.02 * 0.25 =
// 0.045. Heights outside the list follow the slope of the end segment.
float t_mast::Diametre_a(float p_hauteur) const {
    const int32_t n = f_listeSections.GetCount();
    if (n == 0)
        return f_sectionBase;
    int32_t proche = 0;
    for (int32_t i = 1; i < n; ++i)
        if (std::fabs(f_listeSections.Items(i)[0] - p_hauteur) <
            std::fabs(f_listeSections.Items(proche)[0] - p_hauteur))
            proche = i;
    if (n == 1)
        return f_listeSections.Items(0)[1];
    // With sections at 0, 0.5 and 1 the nearest to both 0.4 and 0.6 is entry 1; 0.4 takes the
    // segment starting at 0, and 0.6 the one starting at 1. The limits below cover the ends, where
    // this gives -1 or n - 1.
    int32_t i0 = p_hauteur > f_listeSections.Items(proche)[0] ? proche : proche - 1;
    if (i0 < 0)
        i0 = 0;
    if (i0 > n - 2)
        i0 = n - 2;
    const t_vect2 a = f_listeSections.Items(i0);
    const t_vect2 b = f_listeSections.Items(i0 + 1);
    // Two entries at one height give no slope.
    if (b[0] == a[0])
        return f_listeSections.Items(proche)[1];
    const double pente = (static_cast<double>(b[1]) - a[1]) / (static_cast<double>(b[0]) - a[0]);
    return static_cast<float>(a[1] + pente * (static_cast<double>(p_hauteur) - a[0]));
}

t_3dFilaire& t_mast::Getmaillage_mast() {
    if (f_maillage_mast && f_maillage_mast_ok)
        return *f_maillage_mast;
    auto maillage = std::make_unique<t_3dFilaire>();
    maillage->Setidentificateur("MaillageMast");
    maillage->SetCouleurAmbiante(kCouleurMast);
    maillage->SetCouleurDiffuse(kCouleurMast);
    maillage->SetCouleurSpeculaire(kSpeculaireMast);
    maillage->SetCouleurEmission(kEmissionMast);
    t_ensemble_a_dessiner parties;
    parties.Include(DrawPart::DFACETTE);
    maillage->Setensemble_a_dessiner(parties);
    construire_maillage(*maillage);
    f_maillage_mast = std::move(maillage);
    f_maillage_mast_ok = true;
    return *f_maillage_mast;
}

// The mesh must arrive empty, because the node and cell numbers used below are counted from 0.
// Without a skeleton it stays empty.
void t_mast::construire_maillage(t_3dFilaire& p_maillage) const {
    const t_skeleton* skeleton = f_parent != nullptr ? f_parent->GetSkeleton() : nullptr;
    if (skeleton == nullptr)
        return;
    const t_Contour& contour = skeleton->Getcontour();
    const t_vect3 vectdir = contour.Getguindant().Getrond().Getvectdir();
    std::vector<int32_t> anneau(kNbPointsAnneau);
    for (int32_t i = 0; i < kNbNiveaux; ++i) {
        const float h = static_cast<float>(i) / static_cast<float>(kNbNiveaux - 1);
        const t_vect3 P = contour.Pt_Guindant_a(h);
        // Down the luff.
        const t_vect3 p = i == 0 ? point3d_sub(P, contour.Pt_Guindant_a(kPasDirection))
                                 : point3d_sub(contour.Pt_Guindant_a(h - kPasDirection), P);
        const double r = Diametre_a(h) / 2.0;
        // u is square to the luff and to vectdir, and v to the luff and u, so the ring lies in the
        // plane across the luff.
        const t_vect3 u = vect3_unit(vect3_cross(vectdir, p));
        const t_vect3 v = vect3_unit(vect3_cross(p, u));
        std::vector<t_vect3> points(kNbPointsAnneau);
        for (int32_t k = 0; k < kNbPointsAnneau; ++k) {
            // Point 12 has the angle of a full turn and repeats point 0, which closes the ring.
            const double a = 2.0 * std::numbers::pi * k / kNbSegmentsAnneau;
            const double cu = r * std::cos(a);
            const double sv = r * std::sin(a);
            for (int32_t c = 0; c < 3; ++c)
                points[static_cast<size_t>(k)][c] = static_cast<float>(P[c] + cu * u[c] + sv * v[c]);
        }
        // The ring moves so that it touches the luff point and lies on the u side of it.
        const t_vect3 decalage = point3d_sub(P, points[kPointContact]);
        // The contact point, number 6, was at P - r * u, so the shift is r * u: for a diameter of
        // 0.04 the ring's centre ends 0.02 from the luff.
        for (int32_t k = 0; k < kNbPointsAnneau; ++k)
            anneau[static_cast<size_t>(k)] =
                p_maillage.Allouer_Noeud(vect3_add(points[static_cast<size_t>(k)], decalage));
        p_maillage.Allouer_maille(anneau);
    }
    std::vector<int32_t> ligne(kNbNiveaux);
    for (int32_t k = 0; k < kNbPointsAnneau; ++k) {
        // Nodes were allocated ring by ring, 13 each: point 3 of level 2 is node 2 * 13 + 3 = 29.
        for (int32_t i = 0; i < kNbNiveaux; ++i)
            ligne[static_cast<size_t>(i)] = i * kNbPointsAnneau + k;
        p_maillage.Allouer_maille(ligne);
    }
    // Cells 0 to 24 are the rings and 25 to 37 the lengthwise lines. Facets join neighbouring
    // lines, from 25 with 26 up to 36 with 37, and so go once around the tube.
    for (int32_t k = 0; k < kNbSegmentsAnneau; ++k)
        p_maillage.faireFacettes_entreMailles(kNbNiveaux + k, kNbNiveaux + k + 1, true, false, false, false,
                                              0.0f);
}

} // namespace tv
