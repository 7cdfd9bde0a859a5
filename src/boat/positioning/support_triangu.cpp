/*
 * Builds a simplified mast from a few boat dimensions: a bent line is raked and moved to the
 * mast's foot, elliptical rings are set along it, and their front and aft points become two
 * outlines. The anchors at foot and head and the outlines are made whether or not the mast is
 * shown; the tube and the deck line depend on MatPresent. The outlines live in the element and are
 * refilled by BuildMesh, which their getters trigger. Scaling changes the parameters and then
 * invalidates the mesh.
 */
#include "boat/positioning/support_triangu.h"

#include "boat/positioning/triangulation.h"
#include "curves/courbe_parabolik.h"
#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tv {

namespace {

// The side half size of a ring is this part of its fore-and-aft half size.
constexpr float kSideRatio = 0.55f;
// The tangent of the mast line is taken over this parameter step.
constexpr float kTangentStep = 0.001f;
// The ring points on the front and the aft face.
constexpr int32_t kFrontPoint = 0;
// With 37 points of which the last repeats the first, there are 36 steps of 10 degrees, so point
// 18 lies at 180 degrees, opposite point 0. It has to change together with kSupportRingPoints.
constexpr int32_t kAftPoint = 18;

} // namespace

// ---- parameters -------------------------------------------------------------------------------------

t_pSupportTriangu::t_pSupportTriangu() {
    teinte = {50, 50, 50};
}

std::unique_ptr<t_pElt> t_pSupportTriangu::get_copy() const {
    return std::make_unique<t_pSupportTriangu>(*this);
}

// The readers take values off the front of the text, so the order of these statements is the file
// format and must match GetLigneDescription. Without a bracket the fields are still assigned, from
// an empty text.
void t_pSupportTriangu::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    t_cotesSupport& c = cotes;
    c.quete = des_next_float(ligne);
    c.J = des_next_float(ligne);
    c.BAS = des_next_float(ligne);
    c.MatPresent = des_next_int(ligne, 0) == 1;
    c.diamBasMat = des_next_float(ligne);
    c.diamHautMat = des_next_float(ligne);
    c.P = des_next_float(ligne);
    c.vaCintreMat = des_next_float(ligne);
    c.poCintreMat = des_next_float(ligne);
    c.PToTopMast = des_next_float(ligne);
}

std::string t_pSupportTriangu::GetLigneDescription() const {
    const t_cotesSupport& c = cotes;
    return des_description_line({des_number(c.quete), des_number(c.J), des_number(c.BAS),
                                 c.MatPresent ? "1" : "0", des_number(c.diamBasMat),
                                 des_number(c.diamHautMat), des_number(c.P), des_number(c.vaCintreMat),
                                 des_number(c.poCintreMat), des_number(c.PToTopMast)});
}

// ---- element --------------------------------------------------------------------------------------

t_SupportTriangu::t_SupportTriangu(std::unique_ptr<t_pSupportTriangu> p_pSupportTriangu)
    : f_pSupportTriangu(std::move(p_pSupportTriangu)) {
    if (!f_pSupportTriangu)
        f_pSupportTriangu = std::make_unique<t_pSupportTriangu>();
    t_SupportTriangu::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "GEOCOMBINATION";
}

t_SupportTriangu::t_SupportTriangu(const t_SupportTriangu& p_source)
    : t_ElementRig(p_source),
      f_pSupportTriangu(std::make_unique<t_pSupportTriangu>(*p_source.f_pSupportTriangu)) {}

t_SupportTriangu::~t_SupportTriangu() = default;

std::unique_ptr<t_element3D> t_SupportTriangu::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_SupportTriangu(*this));
}

t_pElt* t_SupportTriangu::GetpElt() const {
    return f_pSupportTriangu.get();
}

// The reference points at a member that the next BuildMesh empties and fills again, so a caller
// that needs the points for longer has to copy them.
const t_polygone_2d& t_SupportTriangu::GetpolygoneAvantMat() {
    Recalculer3D();
    return f_polygoneAvantMat;
}

const t_polygone_2d& t_SupportTriangu::GetpolygoneArriereMat() {
    Recalculer3D();
    return f_polygoneArriereMat;
}

void t_SupportTriangu::BuildMesh() {
    invalider3D();
    ViderAncragesInduits();
    f_polygoneAvantMat.vider();
    f_polygoneArriereMat.vider();
    const t_cotesSupport& c = f_pSupportTriangu->cotes;
    const t_mat44 identite = mat44_identity();
    // The centre of the mast's foot: half a diameter behind the front face. With the default sizes
    // it is at -3.05, between the front face at -3.0 and the aft face at -3.1.
    const float pied = -c.J - c.diamBasMat / 2;
    AjouterAncrageInduit("GenoaTack", {0, 0, 0}, identite);
    AjouterAncrageInduit("MastFoot", {pied, 0, 0}, identite);
    AjouterAncrageInduit("MastFootFront", {-c.J, 0, 0}, identite);
    AjouterAncrageInduit("MastFootBack", {-c.J - c.diamBasMat, 0, 0}, identite);

    // The mast line, bent towards +x, then raked about z and moved back to the mast's foot.
    const float h = c.P + c.BAS + c.PToTopMast;
    const t_vect3 profondeur{h, 0, 0};
    t_courbe_parabolik ligne({0, 0, 0}, {0, h, 0}, profondeur);
    ligne.set_vapo(c.vaCintreMat, c.poCintreMat);
    const t_vect3 axeZ{0, 0, 1};
    const auto placer = [&](t_vect3 p_point) {
        // The rake turns about the origin, where the line's foot still is, so the turn comes
        // before the shift; the other way round it would lift the foot off the deck. A rake of
        // 0.017453 moves the top of an 11.1 m line about 0.19 m.
        t_vect3 q = vect3_rotate_axis({0, 0, 0}, axeZ, p_point, c.quete);
        q[0] += pied;
        return q;
    };

    std::vector<t_vect3> anneaux;
    anneaux.reserve(static_cast<size_t>(kSupportSections * kSupportRingPoints));
    const int32_t dernier = kSupportSections - 1;
    for (int32_t m = 0; m < kSupportSections; ++m) {
        const float s = float(m) / float(dernier);
        const t_vect3 centre = ligne.Point_a(s);
        // For the first section this asks for the curve at -0.001, so Point_a has to accept a
        // parameter just below 0.
        const t_vect3 tangente = vect3_sub(ligne.Point_a(s - kTangentStep), centre);
        // For an upright mast e2 lies across the boat and e1 along x. The tangent enters e1 twice,
        // so its sign cancels out and e1 points forward, which puts ring point 0 on the front
        // face.
        t_vect3 e2 = vect3_cross(profondeur, tangente);
        vect3_normalize(e2);
        t_vect3 e1 = vect3_cross(tangente, e2);
        vect3_normalize(e1);
        const float a = c.diamBasMat / 2 + (c.diamHautMat / 2 - c.diamBasMat / 2) * float(m) / float(dernier);
        const float b = kSideRatio * a;
        for (int32_t k = 0; k < kSupportRingPoints; ++k) {
            const double angle = double(k) * 2 * std::numbers::pi / double(kSupportRingPoints - 1);
            const float cosA = static_cast<float>(std::cos(angle));
            const float sinA = static_cast<float>(std::sin(angle));
            // The ellipse in polar form: r is a at 0 degrees and b at 90 degrees, for example 0.05
            // and 0.0275 with the default diameters. The diameters must be above zero, since a = 0
            // would give 0 / 0.
            const float r = a * b / std::sqrt((a * sinA) * (a * sinA) + (b * cosA) * (b * cosA));
            const t_vect3 point =
                placer(vect3_add(centre, vect3_add(vect3_scale(e1, r * cosA), vect3_scale(e2, r * sinA))));
            anneaux.push_back(point);
            if (k == kFrontPoint)
                f_polygoneAvantMat.Ajouter({point[0], point[1]});
            else if (k == kAftPoint)
                f_polygoneArriereMat.Ajouter({point[0], point[1]});
        }
    }

    // The outlines were filled from foot to head, so their last points belong to the mast head.
    const t_vect2 tete = f_polygoneAvantMat.dernier();
    const t_vect2 teteArriere = f_polygoneArriereMat.dernier();
    AjouterAncrageInduit("MastHead", {(tete[0] + teteArriere[0]) / 2, (tete[1] + teteArriere[1]) / 2, 0},
                         identite);
    AjouterAncrageInduit("MastHeadFront", {tete[0], tete[1], 0}, identite);
    AjouterAncrageInduit("MastHeadBack", {teteArriere[0], teteArriere[1], 0}, identite);

    if (c.MatPresent) {
        std::array<int32_t, kSupportRingPoints> anneau{};
        for (int32_t m = 0; m < kSupportSections; ++m) {
            for (int32_t k = 0; k < kSupportRingPoints; ++k)
                anneau[static_cast<size_t>(k)] =
                    Allouer_Noeud(anneaux[static_cast<size_t>(m * kSupportRingPoints + k)]);
            Allouer_maille(anneau);
        }
        std::array<int32_t, kSupportSections> longitudinale{};
        int32_t precedente = -1;
        for (int32_t k = 0; k < kSupportRingPoints; ++k) {
            // These are node numbers worked out, not taken from Allouer_Noeud: they hold because
            // the ring nodes are the first ones allocated, ring after ring. Point 5 of ring 2 is
            // node 2 * 37 + 5 = 79.
            for (int32_t m = 0; m < kSupportSections; ++m)
                longitudinale[static_cast<size_t>(m)] = m * kSupportRingPoints + k;
            const int32_t maille = Allouer_maille(longitudinale);
            // Facets join each lengthwise line to the one before it. The 37 lines give 36 strips,
            // and the tube closes because the last line lies on the first.
            if (precedente >= 0)
                faireFacettes_entreMailles(precedente, maille, false, false, false, false, -1);
            precedente = maille;
        }
        // The deck line runs from the tack to twice J behind it. Its nodes come after the 1110
        // ring nodes, so they do not disturb the numbering used above.
        const std::array<int32_t, 2> pont{Allouer_Noeud({0, 0, 0}), Allouer_Noeud({-2 * c.J, 0, 0})};
        Allouer_maille(pont);
    }
    f_maillage_Ok = true;
}

void t_SupportTriangu::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                             const TStringList* /*p_genresNonSauves*/,
                                             bool /*p_sauverSeulementVisibles*/,
                                             bool /*p_inclureMaillagesCaches*/) {
    write_positioning_block(p_liste, kDesKindSupportTriangu, DesBaseLines(), *f_pSupportTriangu,
                            f_pSupportTriangu->GetLigneDescription());
}

void t_SupportTriangu::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    t_pSupportTriangu& p = *f_pSupportTriangu;
    // The rake is an angle and poCintreMat a position between 0 and 1, so neither follows the
    // size. With a factor of 2, J goes from 3 to 6 and P from 10 to 20.
    for (float* longueur : {&p.cotes.J, &p.cotes.BAS, &p.cotes.diamBasMat, &p.cotes.diamHautMat, &p.cotes.P,
                            &p.cotes.PToTopMast})
        *longueur *= p_facteur;
    if (p_elementFixe != this)
        p.posi = vect3_scale(p.posi, p_facteur);
    ReInitFromParams(true);
    invalider3D();
}

} // namespace tv
