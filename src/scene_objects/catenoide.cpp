// The catenoid membrane: the contour records, the profile spline of each side, the parameters
// with their description lines, references, and the mesh of catenary meridians.
#include "scene_objects/catenoide.h"

#include "foundation/intersections.h"
#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "platform/string_list.h"
#include "scene_objects/element_block.h"
#include "scene_objects/surf4p.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace tv {

namespace {

constexpr float kCatDegreesPerRadian = 180 / std::numbers::pi_v<float>;
// The abscissa search of a profile spline: coarse and fine parameter steps, the tolerance within
// which no search is made, and the most steps of each kind (arcs that turn back never pass the
// abscissa sought).
constexpr float kOrdoCoarseStep = 0.01f;
constexpr float kOrdoFineStep = 0.001f;
constexpr float kOrdoTolerance = 0.001f;
// 200 coarse steps span 2 in parameter, twice the whole spline, and 200 fine steps span 0.2, or
// twenty coarse steps.
constexpr int32_t kOrdoMaxSteps = 200;
// Points of each contour side's polyline.
constexpr int32_t kContourSidePoints = 10;
// The colour of the contour sides' splines (red in the low byte).
constexpr int32_t kContourSideColour = 180;

std::string cat_number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

// The arcosh of the foundation: 0 for arguments not above 1.
float cat_arcosh(float x) {
    return x > 1 ? std::log(x + std::sqrt(x * x - 1)) : 0.0f;
}

// The spline in chord units at parameter t: the point and the arc's quadratic form.
t_vect2 prospline_point(const t_proSpline& p_spline, float t) {
    // Psup holds five points as x, y pairs: start, entry control, deepest point, exit control and
    // end. The entry arc uses values 0 to 5 and the exit arc values 4 to 9, so both share the
    // deepest point.
    const std::array<float, 10>& q = p_spline.Psup;
    float u = 0;
    size_t premier = 0;
    if (100 * t < p_spline.po) {
        // A spline whose maximum depth is at its start has no entry arc: its start point.
        if (p_spline.po == 0)
            return {q[0], q[1]};
        // po is a percentage of the chord, and u runs from 0 to 1 within each arc. With po = 40, t
        // = 0.2 gives u = 0.5 on the entry arc and t = 0.7 gives u = 0.5 on the exit arc.
        u = t / p_spline.po * 100;
    } else {
        // One whose maximum depth is at its end has no exit arc: its end point.
        if (p_spline.po >= 100)
            return {q[8], q[9]};
        u = (100 * t - p_spline.po) / (100 - p_spline.po);
        premier = 4;
    }
    // Quadratic Bézier weights, which add up to 1. A u outside 0 to 1 extends the arc beyond its
    // ends, which the search in Ordo can ask for.
    const float ka = (u - 1) * (u - 1);
    const float kb = 2 * u * (1 - u);
    const float kc = u * u;
    return {ka * q[premier] + kb * q[premier + 2] + kc * q[premier + 4],
            ka * q[premier + 1] + kb * q[premier + 3] + kc * q[premier + 5]};
}

// A list line: whether it goes on in the next one, and its values from the first '(' (a line going
// on from the one before may start without its keyword) without the closing '/'.
void list_line(std::string_view& pv_ligne, bool& pv_continuation) {
    // The continuation is tested before the cut below, which removes the mark that announces it.
    pv_continuation = des_line_continues(pv_ligne);
    if (pv_ligne.find('(') != std::string_view::npos)
        skip_to_open_bracket(pv_ligne);
    if (pv_continuation)
        pv_ligne = pv_ligne.substr(0, pv_ligne.find_last_of('/'));
}

// atan keeps the angle within a quarter turn either side of zero, whatever the sign of x. With x
// at 0 the division is avoided, and atan2 gives a quarter turn up or down, or 0 when y is 0 as
// well.
float slope_angle(float y, float x) {
    return x != 0 ? std::atan(y / x) : std::atan2(y, x);
}

} // namespace

// ---- the contour records --------------------------------------------------------------------------

void t_listeCourbeProSpli::supprimerElement(int32_t p_indice) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_elements.erase(f_elements.begin() + p_indice);
}

int32_t t_listeCourbeProSpli::ajouterElement(const t_courbeProSpli& p_elem) {
    f_elements.push_back(p_elem);
    return GetCount() - 1;
}

// Returns a copy: a change to it reaches the list only through set_element.
t_courbeProSpli t_listeCourbeProSpli::get_element(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        throw std::out_of_range("list index out of bounds (" + std::to_string(p_indice) + ")");
    return f_elements[static_cast<size_t>(p_indice)];
}

// A negative index is ignored, and one past the end appends whatever its value: on three records,
// index 7 stores the new one at index 3.
void t_listeCourbeProSpli::set_element(int32_t p_indice, const t_courbeProSpli& p_valeur) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_elements[static_cast<size_t>(p_indice)] = p_valeur;
    else if (p_indice >= GetCount())
        f_elements.push_back(p_valeur);
}

// ---- the profile spline ---------------------------------------------------------------------------

void t_proSpline::Init(const std::string& p_Name, float p_lc, float p_va, float p_po, float p_Cav,
                       float p_Car, t_vect3 p_p1, t_vect3 p_p2, t_vect3 p_vectDir, int32_t p_color) {
    Name = p_Name;
    lc = p_lc;
    va = p_va;
    po = p_po;
    Cav = p_Cav;
    Car = p_Car;
    P1 = p_p1;
    P2 = p_p2;
    vectdir = p_vectDir;
    ProColor = p_color;
    const float creux = va / 100;
    // All in units of the chord, from percentages: va = 10, po = 50 and Cav = Car = 50 give (0,
    // 0), (0.25, 0.1), (0.5, 0.1), (0.75, 0.1), (1, 0). Both controls lie at the greatest depth,
    // so the two arcs meet with a tangent parallel to the chord.
    Psup = {0, 0, Cav * po / 10000, creux, po / 100, creux, 1 - (100 - po) * Car / 10000, creux, 1, 0};
    // The slopes at the two ends, each taken from the end point to its control point; the second
    // is measured back from x = 1.
    Tav = slope_angle(Psup[3], Psup[2]);
    Tar = slope_angle(Psup[7], 1 - Psup[6]);
}

void t_proSpline::EquaParam(float t, t_vect2& P) const {
    // Psup is in chord units, so the length is applied only here.
    const t_vect2 q = prospline_point(*this, t);
    P = {lc * q[0], lc * q[1]};
}

float t_proSpline::Ordo(float t) const {
    // Evaluated in chord units, so that a spline of no length still has its shape.
    float s = t;
    // t is an abscissa along the chord, while the arcs are driven by a parameter, and the two
    // differ in general. With po = 50 and Cav = 100, parameter 0.25 lies at abscissa 0.375, so the
    // parameter has to be searched for.
    t_vect2 q = prospline_point(*this, s);
    // At the ends, outside them or already within 0.001 of the abscissa, the point just computed
    // is used as it is.
    if (t > 0 && t < 1 && std::abs(q[0] - t) > kOrdoTolerance) {
        const float d = t >= q[0] ? 1.0f : -1.0f;
        for (int32_t pas = 0; pas < kOrdoMaxSteps; ++pas) {
            s += kOrdoCoarseStep * d;
            q = prospline_point(*this, s);
            if (d > 0 ? q[0] > t : q[0] < t)
                break;
        }
        float s2 = s - kOrdoCoarseStep * d;
        const float e = s2 >= q[0] ? 1.0f : -1.0f;
        for (int32_t pas = 0; pas < kOrdoMaxSteps; ++pas) {
            s2 += kOrdoFineStep * e;
            q = prospline_point(*this, s2);
            if (e > 0 ? q[0] > t : q[0] < t)
                break;
        }
    }
    return q[1];
}

void t_proSpline::support(float t, t_vect3& point) const {
    // The depth is in chord units, so vectdir must carry the chord length as well as the
    // direction: a depth of 0.1 on a side 5 long moves the point by 0.5.
    const float y = Ordo(t);
    for (size_t k = 0; k < 3; ++k)
        point[k] = P1[k] + t * (P2[k] - P1[k]) + y * vectdir[k];
}

int32_t SampleProSplinePolyline(const t_proSpline& p_spline, int32_t p_n, t_3dFilaire& p_mesh,
                                int32_t& pv_compteur) {
    // At least two points, since the parameter below divides by n - 1.
    const int32_t n = std::clamp(p_n, 2, kMembraneMaxPoints);
    std::vector<int32_t> indices;
    indices.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        t_vect3 point{};
        p_spline.support(float(i) / float(n - 1), point);
        p_mesh.Allouer_Noeud(point);
        // The counter must equal the index of the node just added, so the caller starts it at the
        // mesh's node count and adds no nodes of its own between calls.
        indices.push_back(pv_compteur++);
    }
    return p_mesh.Allouer_maille(indices);
}

// ---- t_pCatenoide --------------------------------------------------------------------------------

std::unique_ptr<t_pElt> t_pCatenoide::get_copy() const {
    return std::make_unique<t_pCatenoide>(*this);
}

void t_pCatenoide::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // Without a bracket the line is emptied and the fallbacks apply. The values are read in the
    // order Ecrire_DansStringList writes them, with the angle in degrees in the file and in
    // radians in memory.
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    a = read_line_float(p_ligne, false, 0.0f);
    angleU = read_line_float(p_ligne, false, 0.0f) / kCatDegreesPerRadian;
    debV = read_line_float(p_ligne, false, 0.0f);
    Rsommet = read_line_float(p_ligne, false, 0.0f);
    nLong = read_line_int_opt(p_ligne, true, 0, false);
    NLarg = read_line_int_opt(p_ligne, true, 0, false);
    SommetRef = read_line_token(p_ligne, true, true, false);
    SommetRefInterne = read_line_token(p_ligne, true, true, false);
}

bool t_pCatenoide::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                     bool& pv_continuation) {
    // The base class gets the first try; only the parameters it does not take reach the switch,
    // and false tells the caller that neither knew it.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    switch (p_param) {
    case t_parametre::pa_sections:
        // Values are added to what the list already holds, so a list spread over several lines
        // builds up one call at a time.
        list_line(pv_ligne, pv_continuation);
        while (!pv_ligne.empty()) {
            const size_t avant = pv_ligne.size();
            const float angle = read_line_float(pv_ligne, false, 0.0f);
            // A separator that starts no value (a ';') reads nothing: it is passed over and adds no
            // angle, where the walk would have stayed on it for ever.
            if (pv_ligne.size() == avant) {
                pv_ligne.remove_prefix(1);
                continue;
            }
            if (!pv_ligne.empty())
                LstAnglesCout.Ajouter(angle / kCatDegreesPerRadian);
        }
        return true;
    case t_parametre::pa_contour:
        list_line(pv_ligne, pv_continuation);
        for (;;) {
            // Seven values make one side: its first corner's element and anchor, then depth,
            // position of the depth, angle and the two end settings. An empty element name ends
            // the line, which also stops the loop once the text runs out.
            t_courbeProSpli record;
            record.NomAncra = read_line_token(pv_ligne, true, true, false);
            if (record.NomAncra.empty())
                break;
            record.NomAncraInterne = read_line_token(pv_ligne, true, true, false);
            record.va = read_line_float(pv_ligne, false, 0.0f);
            record.po = read_line_float(pv_ligne, false, 0.0f);
            record.angle = read_line_float(pv_ligne, false, 0.0f) / kCatDegreesPerRadian;
            record.tav = read_line_float(pv_ligne, false, 0.0f);
            record.tar = read_line_float(pv_ligne, false, 0.0f);
            LstInputContour.ajouterElement(record);
        }
        return true;
    case t_parametre::pa_chargement:
        // A line without a bracket gives a load of zero on the three axes.
        if (!skip_to_open_bracket(pv_ligne))
            pv_ligne = {};
        for (float& c : Chargement)
            c = read_line_float(pv_ligne, false, 0.0f);
        return true;
    default:
        return false;
    }
}

// ---- t_Catenoide: life cycle ---------------------------------------------------------------------

t_Catenoide::t_Catenoide(std::unique_ptr<t_pCatenoide> p_pCatenoide) : f_pCatenoide(std::move(p_pCatenoide)) {
    // The other methods dereference f_pCatenoide without a test, so a null argument is replaced by
    // default parameters.
    if (!f_pCatenoide)
        f_pCatenoide = std::make_unique<t_pCatenoide>();
    f_positionnementGlobal = true;
    t_Catenoide::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "CATENOIDE";
    t_pCatenoide& p = *f_pCatenoide;
    // BuildMesh reads translav, nPtsU and nPtsV rather than Rsommet, nLong and NLarg, so a later
    // change to those, to a or to debV needs these values set again. With debV = 0 the shift makes
    // the meridians start at radius Rsommet: a = 2 and Rsommet = 3 give translav = 1 and a start
    // at 2 + 1 = 3.
    p.translav = p.Rsommet - (1 - p.debV) * p.a;
    p.nPtsU = p.nLong;
    p.nPtsV = p.NLarg;
    p.SurfaceDev = 0;
    p.SurfaceExpo = 0;
    p.ResultChar = 0;
}

t_Catenoide::t_Catenoide(const t_Catenoide& p_source)
    : t_3dFilaire(p_source), f_pCatenoide(std::make_unique<t_pCatenoide>(*p_source.f_pCatenoide)) {
    f_positionnementGlobal = true;
}

t_Catenoide::~t_Catenoide() = default;

std::unique_ptr<t_element3D> t_Catenoide::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_Catenoide(*this));
}

t_pElt* t_Catenoide::GetpElt() const {
    return f_pCatenoide.get();
}

void t_Catenoide::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                        const TStringList* /*p_genresNonSauves*/,
                                        bool /*p_sauverSeulementVisibles*/,
                                        bool /*p_inclureMaillagesCaches*/) {
    const t_pCatenoide& p = *f_pCatenoide;
    std::vector<std::string> lignes;
    // The counts written are nLong and NLarg as they were read, not the working nPtsU and nPtsV.
    // Angles go back to degrees here and in the two lists below.
    lignes.push_back("description=(" + cat_number(p.a) + ", " + cat_number(p.angleU * kCatDegreesPerRadian) +
                     ", " + cat_number(p.debV) + ", " + cat_number(p.Rsommet) + ", " +
                     std::to_string(p.nLong) + ", " + std::to_string(p.NLarg) + ", " + p.SommetRef + ", " +
                     p.SommetRefInterne + ")");
    lignes.push_back("chargement=(" + cat_number(p.Chargement[0]) + ", " + cat_number(p.Chargement[1]) +
                     ", " + cat_number(p.Chargement[2]) + ")");
    // An empty list writes no line at all, here and for the contour.
    if (p.LstAnglesCout.GetCount() > 0) {
        std::string ligne = "sections=(";
        for (int32_t i = 0; i < p.LstAnglesCout.GetCount(); ++i)
            ligne += (i > 0 ? ", " : "") + cat_number(p.LstAnglesCout.GET_valeur(i) * kCatDegreesPerRadian);
        lignes.push_back(ligne + ")");
    }
    if (p.LstInputContour.GetCount() > 0) {
        std::string ligne = "Contour=(";
        for (int32_t i = 0; i < p.LstInputContour.GetCount(); ++i) {
            const t_courbeProSpli r = p.LstInputContour.get_element(i);
            ligne += (i > 0 ? ", " : "") + r.NomAncra + ", " + r.NomAncraInterne + ", " + cat_number(r.va) +
                     ", " + cat_number(r.po) + ", " + cat_number(r.angle * kCatDegreesPerRadian) + ", " +
                     cat_number(r.tav) + ", " + cat_number(r.tar);
        }
        lignes.push_back(ligne + ")");
    }
    write_element_block(p_liste, kDesKindCatenoide, DesBaseLines(), p, {}, lignes);
}

// ---- t_Catenoide: references ---------------------------------------------------------------------

void t_Catenoide::GetRefElementDependants(TStringList& pv_noms, bool /*p_recurse*/, bool p_seulementSiVisible,
                                          TStringList* pv_nomsElementsCorrespondants) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    const t_pCatenoide& p = *f_pCatenoide;
    const auto ajouter = [&](const std::string& p_nom) {
        pv_noms.Add(p_nom);
        if (pv_nomsElementsCorrespondants != nullptr)
            pv_nomsElementsCorrespondants->Add(p.nom);
    };
    // The summit is entry 0 and contour record i is entry i + 1. The renaming methods and
    // BuildMesh count the same way, and empty names keep their place.
    ajouter(p.SommetRef);
    for (int32_t i = 0; i < p.LstInputContour.GetCount(); ++i)
        ajouter(p.LstInputContour.get_element(i).NomAncra);
}

void t_Catenoide::GetRefInterneElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                                 bool p_seulementSiVisible) {
    if (p_seulementSiVisible && !f_aDessiner)
        return;
    const t_pCatenoide& p = *f_pCatenoide;
    // Anchors are listed in the order of the element names, so that one index gives both halves of
    // a reference.
    pv_noms.Add(p.SommetRefInterne);
    for (int32_t i = 0; i < p.LstInputContour.GetCount(); ++i)
        pv_noms.Add(p.LstInputContour.get_element(i).NomAncraInterne);
}

void t_Catenoide::SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    t_pCatenoide& p = *f_pCatenoide;
    if (p_indice == 0) {
        p.SommetRef = p_nouveauNom;
    } else if (p_indice >= 1 && p_indice <= p.LstInputContour.GetCount()) {
        // get_element hands out a copy, so the changed record has to be put back.
        t_courbeProSpli r = p.LstInputContour.get_element(p_indice - 1);
        r.NomAncra = p_nouveauNom;
        p.LstInputContour.set_element(p_indice - 1, r);
    }
}

void t_Catenoide::SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    t_pCatenoide& p = *f_pCatenoide;
    if (p_indice == 0) {
        p.SommetRefInterne = p_nouveauNom;
    } else if (p_indice >= 1 && p_indice <= p.LstInputContour.GetCount()) {
        t_courbeProSpli r = p.LstInputContour.get_element(p_indice - 1);
        r.NomAncraInterne = p_nouveauNom;
        p.LstInputContour.set_element(p_indice - 1, r);
    }
}

// ---- t_Catenoide: the mesh -----------------------------------------------------------------------

void t_Catenoide::BuildMesh() {
    // A call that arrives while this element is already being built returns before it can clear
    // the mesh in progress.
    if (MembraneBuildGuard::EnCours(this))
        return;
    invalider3D();
    const t_pCatenoide& p = *f_pCatenoide;
    const MembraneBuildGuard guard(this);
    ElementRefs elements;
    TStringList refs;
    TStringList internes;
    GetElementDependants(elements, refs, internes);
    // Gives null for an entry beyond the resolved list, so that a short list is dealt with by
    // ResolveReferencePoint and not by a read out of bounds.
    const auto element = [&](int32_t p_entree) {
        return p_entree < static_cast<int32_t>(elements.size()) ? elements[static_cast<size_t>(p_entree)]
                                                                : nullptr;
    };
    t_vect3 S{0, 0, 0};
    // Everything is placed relative to the summit, so without it the build stops on an empty mesh.
    if (!ResolveReferencePoint(Getscene(), element(0), p.SommetRefInterne, S))
        return;

    // The contour, side by side, as polylines and as one polygon.
    int32_t compteur = 0;
    t_liste_vect3 contour;
    const int32_t nRecords = p.LstInputContour.GetCount();
    for (int32_t j = 0; j < nRecords; ++j) {
        const t_courbeProSpli r = p.LstInputContour.get_element(j);
        // The last side ends at the first record's corner, which closes the contour. A single
        // record gives two equal corners and so no side.
        const int32_t jSuivant = j + 1 < nRecords ? j + 1 : 0;
        t_vect3 A{0, 0, 0};
        t_vect3 B{0, 0, 0};
        if (!ResolveReferencePoint(Getscene(), element(j + 1), r.NomAncraInterne, A) ||
            !ResolveReferencePoint(Getscene(), element(jSuivant + 1),
                                   p.LstInputContour.get_element(jSuivant).NomAncraInterne, B))
            return;
        const t_vect3 c = point3d_sub(B, A);
        const float lc = vect3_length(c);
        // Corners that coincide make no side: the contour passes through the corner.
        if (lc <= 0) {
            contour.ajouter(A);
            continue;
        }
        // A horizontal vector at right angles to the side: for a side from (0, 0, 0) to (4, 0, 0)
        // it is (0, 0, -1).
        t_vect3 across = vect3_cross({0, 1, 0}, c);
        vect3_normalize(across);
        // The record's angle tilts the sag from that horizontal vector towards the vertical. The
        // length is included because the spline's depth is in chord units: on the side 4 long,
        // angle 0 gives (0, 0, -4), and a va of 10 then sags by 0.4.
        const t_vect3 D = vect3_scale(
            vect3_add(vect3_scale(across, std::cos(r.angle)), vect3_scale({0, 1, 0}, std::sin(r.angle))), lc);
        t_proSpline spline;
        spline.Init("ProSpline", lc, r.va, r.po, r.tav, r.tar, A, B, D, kContourSideColour);
        // Kept before sampling because the call moves the counter on; the side's nodes are read
        // back from this index.
        const int32_t premier = compteur;
        SampleProSplinePolyline(spline, kContourSidePoints, *this, compteur);
        // The tenth point is the next side's first.
        for (int32_t i = 0; i + 1 < kContourSidePoints; ++i)
            contour.ajouter(f_Noeuds.Items(premier + i));
    }

    // The contour in the summit's catenary frame: two horizontal coordinates, then the height.
    if (contour.GetCount() > 0)
        contour.ajouter(contour.Items(0));
    for (int32_t i = 0; i < contour.GetCount(); ++i) {
        const t_vect3 P = contour.Items(i);
        // Taken from the summit, (x, y, z) becomes (x, -z, y). The nodes allocated below undo this
        // with S[2] - M[1], so a change of sign or order must be made in both places.
        contour.set_element(i, {P[0] - S[0], S[2] - P[2], P[1] - S[1]});
    }

    // Taken once the sides are in place: coinciding corners add neither nodes nor polyline, so
    // where the meridians start cannot be worked out from the number of records.
    const int32_t base = f_Noeuds.GetCount();
    const int32_t m0 = f_Mailles.GetCount();
    // nU counts intervals, so there are nU + 1 meridians, which is why the limit is one lower.
    // Without a count the listed angles serve: five angles give four intervals, and an empty list
    // gives -1, so that no meridian is made.
    const int32_t nU =
        std::min(p.nPtsU != 0 ? p.nPtsU : p.LstAnglesCout.GetCount() - 1, kMembraneMaxPoints - 1);
    // At least two nodes per meridian, since the step along it divides by nV - 1.
    const int32_t nV = std::clamp(p.nPtsV, 2, kMembraneMaxPoints);
    const float a = p.a;
    // The height of the catenary at a distance from the axis. With a = 2, translav = 1 and debV =
    // 0, a distance of 3 gives 0 and a distance of 5 gives 2 * arcosh(2), about 2.63.
    const auto g = [&](float p_rho) {
        // A catenary of no parameter is flat.
        return a != 0 ? a * cat_arcosh((p_rho - p.translav) / a) - p.debV : -p.debV;
    };
    const float R0 = a * std::cosh(p.debV) + p.translav;
    std::vector<int32_t> meridien(static_cast<size_t>(nV));
    for (int32_t i = 0; i <= nU; ++i) {
        // A count spreads the meridians evenly from 0 to angleU inclusive: 360 degrees in 8
        // intervals puts them 45 degrees apart, with the last on the direction of the first. nU is
        // not zero in that case, so the division holds.
        const float theta = p.nPtsU != 0 ? float(i) * p.angleU / float(nU) : p.LstAnglesCout.GET_valeur(i);
        const t_vect2 d{std::cos(theta), std::sin(theta)};
        const t_vect2 P0{R0 * d[0], R0 * d[1]};
        // Infinity marks a crossing that was not found; the finite test on X2 below relies on it.
        constexpr float kPasDeCroisement = std::numeric_limits<float>::infinity();
        t_vect3 X1{kPasDeCroisement, 0, 0};
        t_vect3 X2{kPasDeCroisement, 0, 0};
        if (contour.GetCount() > 1)
            poly3d_two_crossings(contour, d, P0, X1, X2);
        // Without two crossings the meridian stays on its start point.
        t_vect2 Yxy = P0;
        float f = 0;
        if (std::isfinite(X2[0])) {
            Yxy = {X2[0], X2[1]};
            // The heights are scaled so that the meridian ends on the contour: with a catenary
            // height of 2.63 there and a contour 1.315 below the summit, f is -0.5. Where the
            // catenary height is zero or not finite, f stays 0 and the meridian lies flat at the
            // summit's height.
            const float gY = g(std::hypot(Yxy[0], Yxy[1]));
            f = gY != 0 && std::isfinite(gY) ? X2[2] / gY : 0;
        }
        // nV nodes are made even when the meridian has no length, because the ring and the facets
        // count on the same number for each.
        for (int32_t j = 0; j < nV; ++j) {
            const float k = float(j) / float(nV - 1);
            // The nodes are evenly spaced in plan, not along the curve.
            const t_vect2 M{P0[0] + k * (Yxy[0] - P0[0]), P0[1] + k * (Yxy[1] - P0[1])};
            const float h = g(std::hypot(M[0], M[1])) * f;
            meridien[static_cast<size_t>(j)] = Allouer_Noeud({S[0] + M[0], S[1] + h, S[2] - M[1]});
        }
        Allouer_maille(meridien);
    }
    std::vector<int32_t> anneau;
    // The first node of meridian i is at base + nV * i, so the ring joins the inner ends.
    for (int32_t i = 0; i <= nU; ++i)
        anneau.push_back(base + nV * i);
    Allouer_maille(anneau);
    // Facets join neighbouring meridians node by node. The meridians are polylines m0 to m0 + nU;
    // the ring is added after them so that it does not shift these indices.
    for (int32_t i = 1; i <= nU; ++i)
        faireFacettes_entreMailles(m0 + i - 1, m0 + i, false, false, false, false, -1);
}

} // namespace tv
