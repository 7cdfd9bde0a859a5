// What a seam shows in the 3D view: one composite element per seam, whose children depend on the
// kind of cutting plan and on the seam's kind (batten tubes, slide, eyelet, telltale and patch
// cubes, stripes, windows, printed texts, straps, yarns clipped to their zone, double overlaps).
// The element is built once per invalidation; the plans receive copies.
#include "seams/couture.h"

#include "curves/crossings2d.h"
#include "curves/listes_polygones.h"
#include "flat_panels/text_strokes.h"
#include "foundation/colours.h"
#include "foundation/date_text.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "scene/cube_marker.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire_3d.h"
#include "seams/infos_latte.h"
#include "seams/script_string_sail.h"
#include "seams/seam_zone.h"
#include "surface/contour_zone.h"
#include "surface/groupe_tissu.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "surface/surface_tarv.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace tv {

namespace {

constexpr t_coulRGB kNoir{0, 0, 0};
// The two greys colour a strap's outline: the light one on a dark fabric, the dark one on a light
// fabric, chosen in AppliquerCouleursMaillage.
constexpr t_coulRGB kGrisClair{191, 191, 191};
constexpr t_coulRGB kGrisFonce{63, 63, 63};
// Goes with the display colour alone; the material set by AppliquerMatiere keeps a black specular.
constexpr t_coul4 kSpeculaireMaillage{0.95f, 0.95f, 0.95f, 0.99f};

// A batten tube has at most this many rings of this many points (the last repeats the first).
constexpr int32_t kNbStationsLatte = 25;
// Seven points make six distinct corners 60 degrees apart. The repeated point gives the tube a
// seventh lengthwise line lying on the first, which closes it without a wrap-around case.
constexpr int32_t kNbPointsAnneauLatte = 7;
// The tube is flattened along the surface normal by this factor.
constexpr float kAplatissementLatte = 4.0f;
// Window shapes: the points of each edge of the filled rectangle, of the ellipse, and the smallest
// half-axis that counts.
constexpr int32_t kNbPointsBordFenetre = 11;
// 101 points give 100 equal angle steps, the last point falling back on the first so that the
// curve closes.
constexpr int32_t kNbPointsEllipseFenetre = 101;
constexpr float kDemiAxeMinFenetre = 1e-6f;
// The most points a mapped shape or a mesh line is given.
constexpr int32_t kMaxPointsForme = 100000;
// Recovery patch rays.
constexpr int32_t kNbRayonsRecoveryPatch = 64;
// The neighbours a strap's tangent is taken between lie farther than this.
constexpr float kSeuilTangenteSangle = 0.001f;
// Yarn lines: the tangent's neighbour distance and the ends' extension as fractions of the line's
// length, the Douglas-Peucker tolerance as a fraction of the sail triangle's size, the corners
// kept, the shortest chord of a piece drawn.
constexpr float kFractionTangenteFibre = 0.01f;
// Relative to the line's length: a 10 m line has its tangents taken with a neighbour distance of
// 0.1 and its ends extended by 2 m.
constexpr float kFractionProlongementFibre = 0.2f;
constexpr float kFractionToleranceFibre = 1e-4f;
// In radians, 20 degrees.
constexpr float kAngleCoinFibre = 0.3490658f;
constexpr float kCordeMinMorceauFibre = 1e-8f;
// Double overlaps: the shortest drawn, the taper as widths, the taper's points, the search radius
// (squared) of projections on the surface, the lift of each line off the surface in overlaps.
constexpr float kLongueurMinDoubleRecou = 1e-4f;
constexpr float kFacteurBiseauDoubleRecou = 3.0f;
constexpr int32_t kNbPointsBiseauDoubleRecou = 4;
// Being squared, 0.5 stands for a reach of about 0.71 in model units.
constexpr float kSeuilDistanceCarreDoubleRecou = 0.5f;
constexpr float kFractionEpaisseurDoubleRecou = 0.125f;

// Brings 0..255 channels to 0..1, alpha included: 255 becomes 1.0 and 51 becomes 0.2.
t_coul4 Coul4(t_coulRGB p_couleur, uint8_t p_alpha) {
    return {p_couleur.R / 255.0f, p_couleur.G / 255.0f, p_couleur.B / 255.0f, p_alpha / 255.0f};
}

// The element takes the colour as its ambient and diffuse colour, black specular and no emission,
// then as its display colour; a composite passes both on to its children.
void AppliquerMatiere(t_element3D& pv_element, t_coulRGB p_couleur, uint8_t p_alpha) {
    const t_coul4 c = Coul4(p_couleur, p_alpha);
    pv_element.SetMatiere(c, c, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
    pv_element.UpdateCouleur(p_couleur, p_alpha, kSpeculaireMaillage, true);
}

// A wire element through the points in order: the mesh line only from p_minPointsMaille points.
t_3dFilaire& AjouterPolyligne(t_elt3d_complexe& pv_E, const t_liste_vect3& p_points,
                              int32_t p_minPointsMaille) {
    auto element = std::make_unique<t_3dFilaire>();
    std::vector<int32_t> indices;
    indices.reserve(static_cast<size_t>(p_points.GetCount()));
    for (const t_vect3& P : p_points.Elements())
        indices.push_back(element->Allouer_Noeud(P));
    // Below the minimum the nodes remain but no line joins them. Callers passing 1 accept a mesh
    // line of a single node; those passing 2 leave a lone point as a bare node.
    if (static_cast<int32_t>(indices.size()) >= p_minPointsMaille)
        element->Allouer_maille(indices);
    // The reference is taken before the move. It stays valid because moving the unique_ptr hands
    // over ownership without relocating the element, so callers can still colour or name it while
    // the composite owns it.
    t_3dFilaire& ref = *element;
    pv_E.ajouter_element(std::move(element));
    return ref;
}

// A band between A and B: the nodes A0, B0, A1, B1, ..., a mesh line through each side and, with
// p_facettes, the facets between them.
t_3dFilaire& AjouterBande(t_elt3d_complexe& pv_E, const t_liste_vect3& p_A, const t_liste_vect3& p_B,
                          bool p_facettes) {
    auto element = std::make_unique<t_3dFilaire>();
    // The sides are paired index by index, so the surplus points of the longer one are left out.
    // With 5 points in A and 3 in B, three pairs are made.
    const int32_t n = std::min(p_A.GetCount(), p_B.GetCount());
    std::vector<int32_t> ligneA;
    std::vector<int32_t> ligneB;
    for (int32_t i = 0; i < n; ++i) {
        ligneA.push_back(element->Allouer_Noeud(p_A.Items(i)));
        ligneB.push_back(element->Allouer_Noeud(p_B.Items(i)));
    }
    // Both lines must exist before the facets, which are requested through the two mesh line
    // numbers.
    const int32_t mA = element->Allouer_maille(ligneA);
    const int32_t mB = element->Allouer_maille(ligneB);
    if (p_facettes)
        element->faireFacettes_entreMailles(mA, mB, false, false, false, false, 0.0f);
    t_3dFilaire& ref = *element;
    pv_E.ajouter_element(std::move(element));
    return ref;
}

// Adds nothing when the factory gives no marker. The black passed here is a starting colour:
// AppliquerCouleursMaillage recolours the whole composite once the battens or dressing plan's
// children are in place.
void AjouterCube(t_elt3d_complexe& pv_E, t_vect3 p_centre, const std::string& p_genre, float p_arete,
                 const std::string& p_nom) {
    if (auto cube = CreateCubeMarker(p_centre, p_genre, false, p_arete, kNoir, p_nom))
        pv_E.ajouter_element(std::move(cube));
}

// The rank of the seam's record among the zone's records of its kind; -1 without zone or record.
int32_t RangInfo(ISeamZone* p_zone, const t_couture* p_couture, bool p_penons) {
    // Callers add 1 to the rank to build names, so a seam without a record is numbered 0 and the
    // first record 1.
    if (p_zone == nullptr)
        return -1;
    const t_liste_infosLatte& infos = p_penons ? p_zone->ListeInfosPenons() : p_zone->ListeInfosSlides();
    return infos.RetourneIndiceInfoPanneauFromIndiceElem(p_zone->GetIndiceCouture(p_couture));
}

// Today as a date-time value (days since 30 December 1899), by the local calendar.
double Aujourdhui() {
    const std::time_t maintenant = std::time(nullptr);
    std::tm local{};
    // The reentrant form fills the local structure instead of a buffer shared with other threads.
    localtime_r(&maintenant, &local);
    // The C structure counts years from 1900 and months from 0, hence the two corrections.
    const std::chrono::year_month_day jour{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    constexpr std::chrono::sys_days kOrigine{std::chrono::year{1899} / std::chrono::December / 30};
    // A whole number of days with no time of day: 31 December 1899 gives 1 and 1 January 1900
    // gives 2.
    return static_cast<double>((std::chrono::sys_days{jour} - kOrigine).count());
}

// The file name without its folder (either separator).
std::string NomSansDossier(const std::string& p_chemin) {
    const size_t separateur = p_chemin.find_last_of("/\\");
    // A name without a separator is returned whole, and a path ending in a separator gives an
    // empty string.
    return separateur == std::string::npos ? p_chemin : p_chemin.substr(separateur + 1);
}

// The pieces of a yarn line cut by the zone's outline: the line in the reference plane, its
// crossings with the outline, and each piece's points in the plane.
std::vector<t_polygone_2d> MorceauxEntreCroisements(const t_polygone_2d& p_ligne,
                                                    const t_liste_indice& p_segments,
                                                    const t_liste_vect2& p_croisements) {
    // Needs the crossings sorted along the line, with p_segments holding for each one the index of
    // the line point that starts its segment. m crossings give m + 1 pieces, and neighbouring
    // pieces share their crossing point. For 5 points crossed at X on segment 1 and Y on segment
    // 3, the pieces are 0 1 X, then X 2 3 Y, then Y 4.
    std::vector<t_polygone_2d> morceaux;
    const int32_t m = p_croisements.GetCount();
    int32_t suivant = 0; // the first line point of the piece being built
    for (int32_t k = 0; k <= m; ++k) {
        t_polygone_2d morceau;
        if (k > 0)
            morceau.Ajouter(p_croisements.Items(k - 1));
        // The last piece has no closing crossing and runs to the end of the line.
        const int32_t dernier = k < m ? p_segments.Items(k) : p_ligne.GetCount() - 1;
        for (int32_t i = suivant; i <= dernier; ++i)
            morceau.Ajouter(p_ligne.Items(i));
        // Two crossings on one segment leave no line point between them: the loop above adds
        // nothing and the piece is just the two crossings. The maximum keeps the index from going
        // back, so no line point is used twice.
        suivant = std::max(suivant, dernier + 1);
        if (k < m)
            morceau.Ajouter(p_croisements.Items(k));
        morceaux.push_back(std::move(morceau));
    }
    return morceaux;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The cached element
// ---------------------------------------------------------------------------------------------

void t_couture::calculer_Maillage_couture(t_elt3d_complexe& pv_maillage, int32_t p_type) {
    // A step the user cancelled places no more lines: the seam is drawn by the next one.
    if (!f_maillage_3d_ok && progress_cancelled())
        return;
    // p_type counts only on the call that builds. While the flag stays set, later calls copy the
    // element already made, whatever type they pass, so the flag must be cleared before the seam
    // is wanted for another kind of plan.
    if (!f_maillage_3d_ok) {
        f_maillage_3d = ConstruireMaillage3d(p_type);
        f_maillage_3d_ok = true;
    }
    // The plan owns its copy, so what it does to the composite it received leaves the cached
    // pointer in place for the next call.
    pv_maillage.ajouter_element(f_maillage_3d->get_copy());
}

// Chooses the children from the plan first and the seam kind second, then colours the result. It
// returns a composite even when nothing was added, as for a seam that is neither batten nor slide
// in the battens plan, so the caller can copy it without a null test.
std::unique_ptr<t_elt3d_complexe> t_couture::ConstruireMaillage3d(int32_t p_type) {
    auto E = std::make_unique<t_elt3d_complexe>();
    const t_TypeCouture k = f_TypeCouture;
    using enum t_TypeCouture;
    if (p_type == kTypePlanLattes) {
        if (k == H_Batten || k == H_FullBatten)
            AjouterMaillageLatte(*E);
        else if (k == H_Slide)
            AjouterMaillageSlide(*E);
    } else if (p_type == kTypePlanHabillage ||
               (p_type == kTypePlanPatches && (k == H_BandeVisu || k == H_Fenetre))) {
        // Stripes and windows come here from the patches plan too and look the same in both. The
        // other kinds in the patches plan take the last branch and show their plain line.
        switch (k) {
        case H_Null:
            break;
        case H_Ris:
            AjouterMaillageOeillets(*E);
            break;
        case H_BandeVisu:
            AjouterMaillageBande(*E, "ShapeStripe");
            break;
        case H_KosmetikSeam:
            AjouterMaillageBande(*E, "KosmetikSeam");
            break;
        case H_Fenetre:
            AjouterMaillageFenetre(*E);
            break;
        case H_PrintedText:
            AjouterMaillageTexte(*E);
            break;
        case H_Penon:
            AjouterMaillagePenons(*E);
            break;
        case H_RecoveryPatch:
            AjouterMaillageRecoveryPatch(*E);
            break;
        // Kinds with no drawing of their own show the seam's 3D line.
        default:
            AjouterPolyligne(*E, Getpolygone3d(), 1);
            break;
        }
    } else if (p_type == kTypePlanFibres) {
        if (k == H_Sangle)
            AjouterMaillageSangle(*E);
        else
            AjouterMaillageFibres(*E);
    } else {
        // The line goes in first, then the overlap lines that H_Null seams alone can have. Each of
        // the two calls checks its own switch and adds nothing when it is off.
        AppliquerMatiere(AjouterPolyligne(*E, Getpolygone3d(), 1), f_couleurMaillage, 255);
        if (k == H_Null) {
            AjouterMaillageDoubleRecou(*E, false);
            AjouterMaillageDoubleRecou(*E, true);
        }
    }
    // Must come after the children are added, since the colour is handed down to the children
    // present at that moment.
    AppliquerCouleursMaillage(*E, p_type);
    return E;
}

// Gives slide and eyelet cubes an edge tied to the size of the whole plan, not of the seam's own
// zone: 1/400 of the larger side of the root zone's projected outline. An outline framed by 8 by
// 20 gives 0.05. On false, pv_taille is left as it was.
bool t_couture::TailleMarqueurs(float& pv_taille) const {
    ISeamZone* racine = f_parent != nullptr ? f_parent->GetZoneRacinePlan() : nullptr;
    t_contour_zone* contour = racine != nullptr ? racine->Getcontour() : nullptr;
    if (contour == nullptr)
        return false;
    const t_cadre cadre = contour->Getpolygone_projete().cadre(true);
    pv_taille = std::max(cadre.largeur, cadre.hauteur) / 400.0f;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Battens plan
// ---------------------------------------------------------------------------------------------

void t_couture::AjouterMaillageLatte(t_elt3d_complexe& pv_E) {
    // The name is the batten's place, counted from 1, among the zone's full and ordinary battens
    // taken together. Without a zone, or when the seam is not in that list, the tube stays
    // unnamed.
    std::string identificateur;
    if (f_parent != nullptr) {
        std::vector<t_couture*> lattes;
        f_parent->RemplirListePolysCoutures({t_TypeCouture::H_FullBatten, t_TypeCouture::H_Batten}, lattes);
        const auto it = std::find(lattes.begin(), lattes.end(), this);
        if (it != lattes.end())
            identificateur = "Batten_" + std::to_string(it - lattes.begin() + 1);
    }
    t_polygone_3d P;
    t_polygone_3d N;
    FillPolyLatteOrElemLongueurReelle(P, &N, 0.0f, 0.0f);
    // Points and normals are read with the same index, so the shorter list sets the limit.
    const int32_t n = std::min(P.GetCount(), N.GetCount());

    // The stations fill the slots in order; once the last slot is reached it takes every further
    // station, so the batten's end always has a ring.
    struct Station {
        t_vect3 point;
        t_vect3 normale;
    };
    std::vector<Station> slots;
    // The step grows with the point count so that the multiples of it fit in the slots. For 60
    // points the step is 3, giving 20 stations plus the last point. For 74 points the multiples 0
    // to 72 already fill all 25 slots, and the final point 73 then replaces 72.
    const int32_t pas = n / kNbStationsLatte + 1;
    for (int32_t i = 0; i < n; ++i) {
        if (i % pas != 0 && i != n - 1)
            continue;
        const Station s{P.Items(i), vect3_unit(N.Items(i))};
        if (static_cast<int32_t>(slots.size()) < kNbStationsLatte)
            slots.push_back(s);
        else
            slots.back() = s;
    }

    const float r = f_rayonLatte;
    auto tube = std::make_unique<t_3dFilaire>();
    tube->Setgenre("Batten");
    if (!identificateur.empty())
        tube->Setidentificateur(identificateur);
    std::vector<std::array<int32_t, kNbPointsAnneauLatte>> anneaux;
    const int32_t nbSlots = static_cast<int32_t>(slots.size());
    for (int32_t j = 0; j < nbSlots; ++j) {
        const int32_t a = std::max(j - 1, 0);
        const int32_t b = std::min(j + 1, nbSlots - 1);
        // Happens when there is a single station: it has no neighbour to give a direction, so no
        // ring is made and the tube is not added.
        if (a == b)
            continue;
        // Direction along the batten, taken between the two neighbouring stations, or between the
        // station and its one neighbour at either end.
        const t_vect3 T = vect3_sub(slots[static_cast<size_t>(a)].point, slots[static_cast<size_t>(b)].point);
        const Station& s = slots[static_cast<size_t>(j)];
        // U lies across the batten in the surface and V is the normal with its part along the
        // batten removed. The three directions are then perpendicular even where the stored normal
        // leans.
        const t_vect3 U = vect3_unit(vect3_cross(s.normale, T));
        const t_vect3 V = vect3_unit(vect3_cross(T, U));
        std::array<int32_t, kNbPointsAnneauLatte> anneau{};
        for (int32_t k = 0; k < kNbPointsAnneauLatte; ++k) {
            const double t = k * 2.0 * std::numbers::pi / (kNbPointsAnneauLatte - 1);
            t_vect3 Q = vect3_add_scaled(s.point, U, static_cast<float>(std::cos(t)) * r);
            // The radius is full along U and a quarter of it along V, so the section is a flat
            // ellipse lying on the sail.
            Q = vect3_add_scaled(Q, V, static_cast<float>(std::sin(t)) * r / kAplatissementLatte);
            anneau[static_cast<size_t>(k)] = tube->Allouer_Noeud(Q);
        }
        anneaux.push_back(anneau);
    }
    // The rings are meshed first, then one lengthwise line per ring point, and the facets join
    // neighbouring lengthwise lines. Six strips cover the tube, the last one ending on the line
    // that repeats the first.
    if (!anneaux.empty()) {
        for (const auto& anneau : anneaux)
            tube->Allouer_maille(anneau);
        std::array<int32_t, kNbPointsAnneauLatte> longueurs{};
        for (int32_t k = 0; k < kNbPointsAnneauLatte; ++k) {
            std::vector<int32_t> ligne;
            for (const auto& anneau : anneaux)
                ligne.push_back(anneau[static_cast<size_t>(k)]);
            longueurs[static_cast<size_t>(k)] = tube->Allouer_maille(ligne);
        }
        for (int32_t k = 1; k < kNbPointsAnneauLatte; ++k)
            tube->faireFacettes_entreMailles(longueurs[static_cast<size_t>(k)],
                                             longueurs[static_cast<size_t>(k - 1)], false, false, false,
                                             false, 0.0f);
        pv_E.ajouter_element(std::move(tube));
    }

    // Independent of the tube: one point of the batten is enough for its anchors to be placed. The
    // positions come from the full lists P and N, not from the thinned stations, so thinning does
    // not shift them.
    if (f_ListeBattenInternalPoints != nullptr && n > 0) {
        for (int32_t i = 0; i < f_ListeBattenInternalPoints->GetCount(); ++i) {
            const t_BattenInternalPoint& point = *f_ListeBattenInternalPoints->get_element(i);
            t_vect3 position{};
            bool surLatte = false;
            BattenInternalPointPosition(P, N, point, position, surLatte);
            AjouterCube(pv_E, position, "BattenAnc", 2.0f * r, point.f_PointName);
        }
    }
}

void t_couture::AjouterMaillageSlide(t_elt3d_complexe& pv_E) {
    float taille = 0.0f;
    t_polygone_3d P;
    FillPolyLatteOrElemLongueurReelle(P, nullptr, 0.0f, 0.0f);
    // An empty polyline has to be refused here, because the search below uses GetCount() - 1 as
    // its last index.
    if (P.GetCount() == 0 || !TailleMarqueurs(taille))
        return;
    int32_t avant = 0;
    // The slide sits at the position f_LongueurLatte along the polyline.
    const t_vect3 position = P.TrouvePointAPos(f_LongueurLatte, 0, P.GetCount() - 1, avant, true);
    const int32_t g = RangInfo(f_parent, this, false);
    AjouterCube(pv_E, position, "Slide", taille, "Slide_" + std::to_string(g + 1));
}

// ---------------------------------------------------------------------------------------------
// Dressing plan
// ---------------------------------------------------------------------------------------------

void t_couture::AjouterMaillageOeillets(t_elt3d_complexe& pv_E) {
    float taille = 0.0f;
    // Without an outline to scale from there is no cube size, so no eyelet is shown.
    if (!TailleMarqueurs(taille))
        return;
    t_liste_vect3 oeillets;
    FillReefEyeletsList(oeillets);
    for (const t_vect3& P : oeillets.Elements())
        AjouterCube(pv_E, P, "Eyelet", taille, "");
}

void t_couture::AjouterMaillageBande(t_elt3d_complexe& pv_E, const std::string& p_identificateur) {
    // A stripe needs at least two points to have a direction to be offset from.
    if (Getpolygone3d().GetCount() <= 1)
        return;
    t_polygone_3d P;
    t_polygone_3d N;
    FillPolyLatteOrElemLongueurReelle(P, &N, 0.0f, 0.0f);
    // Stays empty when the seam has no zone or the zone has no 3D outline; the offset lines are
    // still computed.
    t_polygone_3d contour;
    if (t_contour_zone* zone = f_parent != nullptr ? f_parent->Getcontour() : nullptr)
        if (const t_polygone_3d* poly = zone->Getpolygone())
            contour.transfererFrom(*poly);
    t_polygone_3d A;
    t_polygone_3d B;
    CalculerPolyDecales(P, N, contour, A, B, f_recouvrement);
    AjouterBande(pv_E, A, B, true).Setidentificateur(p_identificateur);
}

// Appends the closed curve, centred on the local origin, to pv_ellipse. A half-axis that is too
// small takes the other's value, so a window given only a width becomes a circle. Returns false,
// adding nothing, when both are too small.
bool t_couture::EllipseFenetre(float p_a, float p_b, t_liste_vect2& pv_ellipse) {
    float a = p_a;
    float b = p_b;
    if (a < kDemiAxeMinFenetre)
        a = b;
    if (b < kDemiAxeMinFenetre)
        b = a;
    // Both half-axes null: nothing to draw (the radius would be 0 / 0).
    if (a < kDemiAxeMinFenetre)
        return false;
    for (int32_t k = 0; k < kNbPointsEllipseFenetre; ++k) {
        const double t = 2.0 * std::numbers::pi * k / (kNbPointsEllipseFenetre - 1);
        const double c = std::cos(t);
        const double s = std::sin(t);
        // The polar form of the ellipse, so the points are evenly spaced in angle and not in
        // length. With a = 2 and b = 1 the radius is 2 at angle 0 and 1 at a quarter turn.
        const double rayon = double(a) * b / std::sqrt((b * c) * (b * c) + (a * s) * (a * s));
        pv_ellipse.Ajouter({static_cast<float>(rayon * c), static_cast<float>(rayon * s)});
    }
    return true;
}

// Draws the window's own polygons when the first of them has points; otherwise f_NbPenons selects
// the shape: filled rectangle up to 1, ellipse for 2, cross for 3, nothing above. The shapes are
// made in a flat local frame and then laid on the surface.
void t_couture::AjouterMaillageFenetre(t_elt3d_complexe& pv_E) {
    RepereLocal R;
    if (!GetPositionEtOrientationFenetre(R.pos3d, R.dir3d, R.norm3d, R.dirPerp3d, R.pos2d, R.dir2d,
                                         R.dirPerp2d, R.methode))
        return;
    // Carries a flat shape into 3D through the frame R found above. The second argument is the
    // point limit handed to the projection: 0 for the rectangle's edges, kMaxPointsForme for the
    // other shapes.
    const auto placer = [&](const t_liste_vect2& p_forme, int32_t p_max) {
        t_liste_vect3 points;
        ProjectLocalPolygonOnSurface(f_parent, f_ContourNonFlatZone, p_forme, R.dirPerp2d, R.dir2d, R.pos2d,
                                     R.dirPerp3d, R.norm3d, R.dir3d, R.pos3d, p_max, R.methode, nullptr,
                                     points);
        return points;
    };
    const t_liste_polygone_2d& polygones = *f_listePolygoneFenetre;
    if (polygones.GetCount() > 0 && polygones.get_element(0) != nullptr &&
        polygones.get_element(0)->GetCount() > 0) {
        for (int32_t i = 0; i < polygones.GetCount(); ++i) {
            const t_polygone_2d* forme = polygones.get_element(i);
            if (forme == nullptr)
                continue;
            const t_liste_vect3 points = placer(*forme, kMaxPointsForme);
            if (points.GetCount() >= 1)
                AjouterPolyligne(pv_E, points, 2);
        }
        // The window's own polygons replace the standard shape and are not added to it.
        return;
    }
    const float w = f_LargeurFenetre;
    const float h = f_HauteurFenetre;
    if (f_NbPenons <= 1) {
        t_liste_vect2 bas;
        t_liste_vect2 haut;
        for (int32_t i = 0; i < kNbPointsBordFenetre; ++i) {
            // The edge is cut into 10 equal parts, so both corners are included. The rectangle
            // starts at the local origin and extends to w and h, while the ellipse and the cross
            // are centred on it.
            const float x = static_cast<float>(i) * w / static_cast<float>(kNbPointsBordFenetre - 1);
            bas.Ajouter({x, 0.0f});
            haut.Ajouter({x, h});
        }
        t_liste_vect3 L = placer(bas, 0);
        t_liste_vect3 H = placer(haut, 0);
        if (L.GetCount() == 0 && H.GetCount() == 0)
            return;
        // An edge that gave no point collapses onto the last point of the other one. At least one
        // of the two has points here, so dernier() has something to return.
        if (L.GetCount() == 0)
            L.ajouter(H.dernier());
        if (H.GetCount() == 0)
            H.ajouter(L.dernier());
        // The projection may return edges of different lengths. Repeating the last point of the
        // shorter one evens them out, so that the facets join lines with the same number of nodes.
        while (L.GetCount() < H.GetCount())
            L.ajouter(L.dernier());
        while (H.GetCount() < L.GetCount())
            H.ajouter(H.dernier());
        auto element = std::make_unique<t_3dFilaire>();
        std::vector<int32_t> ligneL;
        std::vector<int32_t> ligneH;
        for (const t_vect3& P : L.Elements())
            ligneL.push_back(element->Allouer_Noeud(P));
        for (const t_vect3& P : H.Elements())
            ligneH.push_back(element->Allouer_Noeud(P));
        const int32_t mL = element->Allouer_maille(ligneL);
        const int32_t mH = element->Allouer_maille(ligneH);
        element->faireFacettes_entreMailles(mL, mH, false, false, false, false, 0.0f);
        pv_E.ajouter_element(std::move(element));
    } else if (f_NbPenons == 2) {
        t_liste_vect2 ellipse;
        if (!EllipseFenetre(w / 2.0f, h / 2.0f, ellipse))
            return;
        AjouterPolyligne(pv_E, placer(ellipse, kMaxPointsForme), 1);
    } else if (f_NbPenons == 3) {
        t_liste_vect2 horizontal;
        horizontal.Ajouter({-w / 2.0f, 0.0f});
        horizontal.Ajouter({w / 2.0f, 0.0f});
        t_liste_vect2 vertical;
        vertical.Ajouter({0.0f, -h / 2.0f});
        vertical.Ajouter({0.0f, h / 2.0f});
        AjouterPolyligne(pv_E, placer(horizontal, kMaxPointsForme), 1);
        AjouterPolyligne(pv_E, placer(vertical, kMaxPointsForme), 1);
    }
}

// The content type selects the custom text (0), the sail's file name without its folder (1) or
// today's date (2). Any other type, or a missing sail for the file name, gives an empty string.
// The date is read when the text is built, so a cached element keeps the date of its construction.
std::string t_couture::TexteImprime() const {
    switch (f_PrintedTextContentType) {
    case 0:
        return f_PrintedTextCustom;
    case 1: {
        const ISailContext* voile = f_parent != nullptr ? f_parent->GetVoile() : nullptr;
        return voile != nullptr ? NomSansDossier(voile->Getfilename()) : std::string();
    }
    case 2:
        return date_to_text(Aujourdhui());
    default:
        return {};
    }
}

// Fills the local frame and the text's strokes, which are flat and expressed in that frame; the
// caller projects them. When no frame is found it returns false before any stroke is made.
bool t_couture::PlacerTexteImprime(bool p_miroir, RepereLocal& pv_repere, t_liste_polygone_2d& pv_traits) {
    if (!RepereLocalADistance(f_PrintedTextPosition, f_PrintedTextAngle, 1, pv_repere))
        return false;
    TextToPolylines(pv_traits, TexteImprime(), f_PrintedTextAlign, f_PrintedTextHeight, p_miroir ? 2 : 0);
    return true;
}

void t_couture::AjouterMaillageTexte(t_elt3d_complexe& pv_E) {
    RepereLocal R;
    t_liste_polygone_2d traits;
    if (!PlacerTexteImprime(false, R, traits))
        return;
    for (int32_t i = 0; i < traits.GetCount(); ++i) {
        const t_polygone_2d* trait = traits.get_element(i);
        if (trait == nullptr)
            continue;
        t_liste_vect3 points;
        // Each stroke is projected on its own with the same frame, so the letters keep their
        // relative places and no line joins one stroke to the next.
        ProjectLocalPolygonOnSurface(f_parent, f_ContourNonFlatZone, *trait, R.dirPerp2d, R.dir2d, R.pos2d,
                                     R.dirPerp3d, R.norm3d, R.dir3d, R.pos3d, kMaxPointsForme, R.methode,
                                     nullptr, points);
        if (points.GetCount() >= 1)
            AjouterPolyligne(pv_E, points, 2);
    }
}

void t_couture::AjouterMaillagePenons(t_elt3d_complexe& pv_E) {
    t_polygone_3d positions;
    FillPolyPosPenons(positions, false, nullptr);
    // Names combine the seam's rank and the telltale's place, both counted from 1: the second
    // telltale of the third record is TellTale_3_2.
    const std::string prefixe = "TellTale_" + std::to_string(RangInfo(f_parent, this, true) + 1) + "_";
    for (int32_t k = 0; k < positions.GetCount(); ++k)
        AjouterCube(pv_E, positions.Items(k), "TellTale", 2.0f * f_rayonLatte,
                    prefixe + std::to_string(k + 1));
}

void t_couture::AjouterMaillageRecoveryPatch(t_elt3d_complexe& pv_E) {
    t_polygone_3d positions;
    FillPolyPosPenons(positions, true, nullptr);
    PlacerPenonsSurAttache(positions);
    // The patch has one centre. Any other number of positions draws nothing at all, not even the
    // cube.
    if (positions.GetCount() != 1)
        return;
    const t_vect3 centre = positions.Items(0);
    AjouterCube(pv_E, centre, "RecoveryPatch", 2.0f * f_rayonLatte, "");
    // f_NbPenons sets the level of detail: up to 1 the cube alone, 2 adds the contour through the
    // ray ends, 3 and above also draw the rays. Above 3 a further option is passed on to the ray
    // tracing.
    if (f_NbPenons <= 1)
        return;
    t_liste_polygone_3d rayons;
    TracerRayonsGeodesiques(centre, rayons, f_NbPenons > 3, kNbRayonsRecoveryPatch, f_espacementPenons);
    auto element = std::make_unique<t_3dFilaire>();
    std::vector<int32_t> bouts;
    for (int32_t i = 0; i < rayons.GetCount(); ++i) {
        const t_polygone_3d* rayon = rayons.get_element(i);
        // Empty rays are skipped, which also makes ligne.back() and dernier() below valid.
        if (rayon == nullptr || rayon->GetCount() == 0)
            continue;
        if (f_NbPenons > 2) {
            std::vector<int32_t> ligne;
            for (const t_vect3& P : rayon->Elements())
                ligne.push_back(element->Allouer_Noeud(P));
            element->Allouer_maille(ligne);
            bouts.push_back(ligne.back());
        } else {
            bouts.push_back(element->Allouer_Noeud(rayon->dernier()));
        }
    }
    // A contour needs three ends or more. The first node number is repeated to close the loop, so
    // no second node is created at the same place.
    if (bouts.size() > 2) {
        bouts.push_back(bouts.front());
        element->Allouer_maille(bouts);
    }
    pv_E.ajouter_element(std::move(element));
}

// ---------------------------------------------------------------------------------------------
// Fibres plan
// ---------------------------------------------------------------------------------------------

void t_couture::AjouterMaillageSangle(t_elt3d_complexe& pv_E) {
    if (Getpolygone3d().GetCount() <= 1)
        return;
    t_polygone_3d P;
    t_polygone_3d N;
    FillPolyLatteOrElemLongueurReelle(P, &N, 0.0f, 0.0f);
    t_liste_vect3 A;
    t_liste_vect3 B;
    const int32_t n = std::min(P.GetCount(), N.GetCount());
    for (int32_t i = 0; i < n; ++i) {
        // The direction across the strap is perpendicular to both the line and the surface normal.
        // Half the width goes to each side, so the strap is centred on the seam.
        const t_vect3 D = vect3_unit(vect3_cross(P.TrouveTgteAtIndice(i, kSeuilTangenteSangle), N.Items(i)));
        A.ajouter(vect3_add_scaled(P.Items(i), D, f_recouvrement / 2.0f));
        B.ajouter(vect3_add_scaled(P.Items(i), D, -f_recouvrement / 2.0f));
    }
    // The filled band must be added before the outline: AppliquerCouleursMaillage recognises the
    // outline as the second of exactly two children.
    AjouterBande(pv_E, A, B, true);
    if (A.GetCount() == 0 || B.GetCount() == 0)
        return;
    // Both sides are given the same middle point at each end, so the two outline lines meet there
    // and close the strap. These points must be computed before the insertions, which change
    // premier() and dernier().
    const t_vect3 debut = vect3_middle(A.premier(), B.premier());
    const t_vect3 fin = vect3_middle(A.dernier(), B.dernier());
    A.inserer(debut, 0);
    B.inserer(debut, 0);
    A.ajouter(fin);
    B.ajouter(fin);
    AjouterBande(pv_E, A, B, false);
}

// Draws the seam line or, in the per-fibre mode, one line for each fibre of the head, clipped to
// the zone. Clipping is done in the reference plane, where the outline is a polygon; the pieces
// kept are then brought back to the surface.
void t_couture::AjouterMaillageFibres(t_elt3d_complexe& pv_E) {
    // The cast is unchecked, so f_ScriptSource must be null or point to a t_ScriptStringSail. A
    // seam with no script is still drawn, as a single line.
    const auto* script = static_cast<const t_ScriptStringSail*>(f_ScriptSource);
    if (script != nullptr && !script->GetscriptVisible3D())
        return;
    ISailContext* voile = f_parent != nullptr ? f_parent->GetVoile() : nullptr;
    t_contour_zone* contour = f_parent != nullptr ? f_parent->Getcontour() : nullptr;
    // Also covers a missing parent, so f_parent can be used without a test further down.
    if (contour == nullptr)
        return;
    const t_coulRGB couleur =
        voile != nullptr && voile->Getvisu_maillage_yarnsAllBlack() ? kNoir : f_couleurMaillage;
    // Separate fibres need both the sail's mode 1 and a script, which supplies their number and
    // positions.
    const bool parFibre = voile != nullptr && voile->Getvisu_maillage_yarnsMode() == 1 && script != nullptr;

    const t_polygone_3d& poly = Getpolygone3d();
    std::vector<t_polygone_3d> lignes;
    if (parFibre) {
        const float L = poly.longueur_dev();
        const int32_t F = script->GetNbFibreOnHead();
        // A negative count would turn into a huge size once converted, so it is raised to 0 and
        // then no line is drawn.
        lignes.resize(static_cast<size_t>(std::max(F, 0)));
        for (int32_t i = 0; i < poly.GetCount(); ++i) {
            const t_vect3 tangente = vect3_unit(poly.TrouveTgteAtIndice(i, L * kFractionTangenteFibre));
            // Each fibre is the seam line moved sideways within the surface by its position on the
            // head, point by point, so it follows the seam's curves.
            const t_vect3 S = vect3_unit(vect3_cross(GetNormalePt(i), tangente));
            for (int32_t k = 0; k < F; ++k)
                lignes[static_cast<size_t>(k)].ajouter(
                    vect3_add_scaled(poly.Items(i), S, script->GetPosFibreOnHead(k)));
        }
        // A shifted line may stop short of the outline. Lengthening it lets it reach the outline,
        // and the clipping below removes the excess.
        for (t_polygone_3d& ligne : lignes)
            ligne.prolongerDe(L * kFractionProlongementFibre, true, true, false);
    } else {
        lignes.push_back(poly);
    }

    // Remains 0 without a sail or a skeleton. Otherwise it follows the size of the sail: sides of
    // 12 and 5 from amure give 13, hence a tolerance of 0.0013.
    float tolerance = 0.0f;
    if (const t_skeleton* skeleton = voile != nullptr ? voile->Getskeleton() : nullptr) {
        const t_triangle& t = skeleton->Gettriangle();
        tolerance = std::sqrt(vect3_distance_sq(t.amure, t.drisse) + vect3_distance_sq(t.amure, t.ecoute)) *
                    kFractionToleranceFibre;
    }
    const auto simplifier = [&](const t_polygone_3d& p_source) {
        t_polygone_3d simplifie;
        DouglasPeucker3d(p_source, simplifie, nullptr, tolerance, kAngleCoinFibre, true);
        return simplifie;
    };
    const t_polygone_2d& outline = contour->Getpolygone_projete();
    // The colour is set on each line here because AppliquerCouleursMaillage leaves the fibres plan
    // alone, which is what lets the all-black option last.
    const auto dessiner = [&](const t_liste_vect3& p_points) {
        AppliquerMatiere(AjouterPolyligne(pv_E, p_points, 1), couleur, 255);
    };

    for (const t_polygone_3d& ligne : lignes) {
        const t_polygone_3d simplifiee = simplifier(ligne);
        std::unique_ptr<t_polygone_2d> plan = contour->Projeter_Poly3d_Sur_PlanRef(simplifiee);
        plan->racourcirLegerement(0.0f);
        t_liste_indice segmentsContour;
        t_liste_indice segments;
        t_liste_vect2 croisements;
        PolylineCrossingsWithPolygon(outline, *plan, segmentsContour, segments, croisements);
        // With no crossing the line is wholly inside or wholly outside, so testing its middle
        // settles it. The seam's own line is drawn without this test; an extended fibre line must
        // pass it.
        if (croisements.GetCount() == 0) {
            if (!parFibre || outline.est_interieur(plan->PointIndiceMilieu()))
                dessiner(simplifiee);
            continue;
        }
        for (const t_polygone_2d& morceau : MorceauxEntreCroisements(*plan, segments, croisements)) {
            // Drops lone points, pieces whose ends nearly coincide, and pieces outside the zone.
            // No piece crosses the outline between its ends, so its middle point speaks for the
            // whole piece.
            if (morceau.GetCount() <= 1 ||
                vect2_distance(morceau.premier(), morceau.dernier()) <= kCordeMinMorceauFibre ||
                !outline.est_interieur(morceau.PointIndiceMilieu()))
                continue;
            t_polygone_3d surSurface;
            for (const t_vect2& Q : morceau.Elements()) {
                bool dehors = false;
                bool surMoule = false;
                ptr_triangleSurface triangle = nullptr;
                const t_vect3 P =
                    f_parent->Point_PlanRef_To_Surface(Q, dehors, triangle, surMoule, true, false, false);
                // Plane points with no counterpart on the surface are left out, and the piece
                // joins the points that remain.
                if (!dehors)
                    surSurface.ajouter(P);
            }
            // Simplified a second time because the points have just been placed anew on the
            // surface; a piece reduced to one point is not drawn.
            const t_polygone_3d piece = simplifier(surSurface);
            if (piece.GetCount() > 1)
                dessiner(piece);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Panels and patches plans
// ---------------------------------------------------------------------------------------------

void t_couture::AjouterMaillageDoubleRecou(t_elt3d_complexe& pv_E, bool p_second) {
    const bool actif = p_second ? f_doubleRecou2 : f_doubleRecou;
    const float longueurDonnee = p_second ? f_doubleRecou2Longueur : f_doubleRecouLongueur;
    // The test applies to the length as entered, before its unit is taken into account.
    if (!actif || longueurDonnee <= kLongueurMinDoubleRecou)
        return;
    t_surface_tarv* surface = GetSurfaceReference();
    const t_polygone_3d& poly = Getpolygone3d();
    const float Ld = poly.longueur_dev();
    // A positive length also guarantees the divisions by Ld below and a seam of at least two
    // points.
    if (surface == nullptr || Ld <= 0.0f)
        return;
    const float largeurDonnee = p_second ? f_doubleRecou2Largeur : f_doubleRecouLargeur;
    const int8_t uniteLargeur = p_second ? f_doubleRecou2LargeurUnit : f_doubleRecouLargeurUnit;
    const int8_t uniteLongueur = p_second ? f_doubleRecou2LongueurUnit : f_doubleRecouLongueurUnit;
    // Width unit 1 means a multiple of the overlap, and a non-zero length unit means a fraction of
    // the seam. With an overlap of 0.02, a width of 1.5 becomes 0.03 and its taper 0.09; a length
    // of 0.1 on a seam of 10 becomes 1.
    const float largeur = uniteLargeur == 1 ? largeurDonnee * f_recouvrement : largeurDonnee;
    const float biseau = kFacteurBiseauDoubleRecou * largeur;
    const float longueur = uniteLongueur != 0 ? longueurDonnee * Ld : longueurDonnee;

    // The first double overlap covers the start of the seam and the second its end: for a length
    // of 1 on a seam of 10, the fractions 0 to 0.1 and 0.9 to 1.
    std::unique_ptr<t_polygone_3d> morceau = p_second
                                                 ? poly.fragmentPourcentage(1.0f - longueur / Ld, 1.0f, Ld)
                                                 : poly.fragmentPourcentage(0.0f, longueur / Ld, Ld);
    // Reversed so that in both cases the piece begins at its inner end, the one facing the rest of
    // the seam.
    if (!p_second)
        morceau->inverser();

    // Points off the surface by less than the search radius are laid on it along the normal given.
    const auto projeter = [&](t_vect3 p_point, t_vect3 p_normale, t_vect3& pv_resultat) {
        bool dehors = true;
        bool surMoule = false;
        pv_resultat = surface->Point_SurfaceLePlusProche(p_point, p_normale, dehors, surMoule,
                                                         kSeuilDistanceCarreDoubleRecou, false);
        return !dehors;
    };

    t_liste_vect3 O;
    t_liste_vect3 normales;
    for (int32_t j = 0; j < morceau->GetCount(); ++j) {
        const t_vect3 Q = morceau->Items(j);
        const t_vect3 n = surface->CalculNormaleLocaleApprox(Q);
        const t_vect3 t = vect3_unit(morceau->calculTangente(j));
        t_vect3 cote = vect3_cross(t, n);
        // Reversing the first piece also turned its tangents round. Changing the sign here puts
        // both double overlaps on the same side of the seam.
        if (!p_second)
            cote = vect3_scale(cote, -1.0f);
        t_vect3 projete{};
        // The line lies beyond the overlap's edge, at half the overlap plus the extra width. A
        // point that misses the surface is dropped along with its normal, so O and normales keep
        // matching indices.
        if (projeter(vect3_add_scaled(Q, cote, f_recouvrement / 2.0f + largeur), n, projete)) {
            O.ajouter(projete);
            normales.ajouter(n);
        }
    }
    if (O.GetCount() == 0)
        return;

    // The taper starts on the overlap's edge beyond the piece and reaches the offset line.
    const float distance = p_second ? Ld - (longueur + biseau) : longueur + biseau;
    int32_t avant = 0;
    t_vect3 R = poly.PointaDev(distance, avant, false, true);
    // The point found generally falls between two vertices, while the tangent is computed at a
    // vertex, so the nearest vertex lends its own.
    int32_t proche = 0;
    for (int32_t j = 1; j < poly.GetCount(); ++j)
        if (vect3_distance_sq(poly.Items(j), R) < vect3_distance_sq(poly.Items(proche), R))
            proche = j;
    const t_vect3 tR = vect3_unit(poly.calculTangente(proche));
    const t_vect3 nR = surface->CalculNormaleLocaleApprox(R);
    R = vect3_add_scaled(R, vect3_cross(tR, nR), f_recouvrement / 2.0f);
    const t_vect3 delta = vect3_scale(vect3_sub(O.premier(), R), 1.0f / kNbPointsBiseauDoubleRecou);
    for (int32_t k = 0; k < kNbPointsBiseauDoubleRecou; ++k) {
        const t_vect3 suivant = vect3_add(O.premier(), delta);
        const t_vect3 n = surface->CalculNormaleLocaleApprox(suivant);
        t_vect3 projete{};
        // A point that misses the surface keeps its place.
        if (!projeter(suivant, n, projete))
            projete = suivant;
        O.inserer(projete, 0);
        // The normal goes in at the front like its point, which keeps the two lists aligned for
        // the lift below.
        normales.inserer(n, 0);
    }

    const float epaisseur = f_recouvrement * kFractionEpaisseurDoubleRecou;
    // Two lines are drawn, one on each side of the surface, each an eighth of the overlap away
    // from it along the local normals.
    for (const float sens : {1.0f, -1.0f}) {
        t_liste_vect3 decale;
        for (int32_t j = 0; j < O.GetCount(); ++j)
            decale.ajouter(vect3_add_scaled(O.Items(j), normales.Items(j), sens * epaisseur));
        AppliquerMatiere(AjouterPolyligne(pv_E, decale, 1), f_couleurMaillage, 255);
    }
}

// ---------------------------------------------------------------------------------------------
// Colours of the whole element
// ---------------------------------------------------------------------------------------------

void t_couture::AppliquerCouleursMaillage(t_elt3d_complexe& pv_E, int32_t p_type) {
    // A strap takes the colour and alpha of its fabric group in whichever plan it is drawn. If its
    // zone, index, group list or group cannot be found, the function returns and leaves the
    // element's colours as they are.
    if (f_TypeCouture == t_TypeCouture::H_Sangle) {
        if (f_parent == nullptr)
            return;
        const int32_t indice = f_parent->GetIndiceCouture(this);
        const ISailContext* voile = f_parent->GetVoile();
        const t_listeGroupTissu* groupes = voile != nullptr ? voile->GetListeGroupeTissu() : nullptr;
        // The seam's index in its zone is used as a panel index to look up the group, so it must
        // also lie within the panel count.
        if (indice < 0 || indice >= f_parent->GetNbPanneaux() || groupes == nullptr)
            return;
        const int32_t g = groupes->indexGroupe(f_parent->GetGroupeTissuPanneau(indice));
        if (g < 0)
            return;
        const t_groupTissu groupe = groupes->get_GroupTissu(g);
        const t_coulRGB couleur = color_to_coulRGB(groupe.couleur);
        AppliquerMatiere(pv_E, couleur, groupe.couleurAlpha);
        const t_liste_elements_3d& enfants = pv_E.Getelements();
        // Two children mean the band and outline made by AjouterMaillageSangle; in other plans a
        // strap has a single line. The outline is recoloured after the composite, which had just
        // given it the fabric's colour.
        if (enfants.GetCount() == 2)
            if (auto* contour = dynamic_cast<t_3dFilaire*>(enfants.get_element(1))) {
                // The plain mean of the channels decides the contrast: pure red gives 85, so its
                // outline is light grey, while white gives 255 and a dark grey one.
                const int moyenne = (couleur.R + couleur.G + couleur.B) / 3;
                AppliquerMatiere(*contour, moyenne < 128 ? kGrisClair : kGrisFonce, 255);
            }
        return;
    }
    // Overrides whatever colours the children were given while being built, cubes included. Fibres
    // are left out because their lines already carry their own colour.
    if (p_type != kTypePlanFibres)
        AppliquerMatiere(pv_E, f_couleurMaillage, 255);
}

} // namespace tv
