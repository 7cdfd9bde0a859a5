/*
 * Builds, empties and searches the meshes that panels are flattened from. Nodes sit in separate
 * lists and rows refer to them by index, so a row's numbers only make sense with the node set it
 * was written for. Internal nodes and internal rows each carry companion lists that must grow and
 * empty together. The searches resolve a row's numbers into positions and compare squared
 * distances or planar outlines, leaving the mesh unchanged.
 */
#include "seams/a_developper.h"

#include "curves/polygone_2d.h"
#include "foundation/vect_math.h"
#include "scene/filaire_3d.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <utility>

namespace tv {

namespace {

// Must stay in lower case: AssociatedTextFromMarkIdent lowers only the identifier's letters before
// comparing.
constexpr std::string_view kMarkPrefix = "mark_";
// Squared distance the nearest-node search starts from: farther than any node of a sail.
constexpr float kRechercheDistanceInitialeSq = 1e20f;

} // namespace

// ---- rows ---------------------------------------------------------------------------------------

t_infoPoint t_liste_Infopoint::get_element(int32_t p_indice) const {
    // The default point carries node number 0, which is also a valid index, so the number alone
    // does not tell a caller that the column was outside the row.
    if (p_indice < 0 || p_indice >= GetCount())
        return {};
    return f_items[static_cast<size_t>(p_indice)];
}

void t_liste_Infopoint::Ajouter_element_Infopoint(int32_t p_num, int32_t p_tipePt, int32_t p_modePt,
                                                  float p_ecartFibreAv, float p_ecartFibreAp,
                                                  int8_t p_isPtMailleCouture) {
    // The braces fill t_infoPoint by position. Both kinds are integers and both gaps are floats,
    // so swapping two neighbours would still compile.
    Add({p_num, p_tipePt, p_modePt, p_ecartFibreAv, p_ecartFibreAp, p_isPtMailleCouture});
}

void t_liste_Infopoint::Inserer_element_Infopoint(int32_t p_indice, int32_t p_num, int32_t p_tipePt,
                                                  int32_t p_modePt, float p_ecartFibreAv,
                                                  float p_ecartFibreAp, int8_t p_isPtMailleCouture) {
    Insert(p_indice, {p_num, p_tipePt, p_modePt, p_ecartFibreAv, p_ecartFibreAp, p_isPtMailleCouture});
}

// The base list starts empty and each row is cloned into it, so the two matrices never own the
// same row.
t_mat_infoPoint::t_mat_infoPoint(const t_mat_infoPoint& p_source) : TOwnedList() {
    for (int32_t i = 0; i < p_source.GetCount(); ++i)
        Add(std::make_unique<t_liste_Infopoint>(*p_source.Items(i)));
}

int32_t t_mat_infoPoint::GET_count(int32_t i_lig) const {
    if (i_lig >= GetCount())
        return 0;
    return Items(i_lig)->GetCount();
}

// ---- mesh ---------------------------------------------------------------------------------------

t_3dAdevelopper::t_3dAdevelopper() = default;

// Every member copies deeply, except the callback and the split zone, which are references.
t_3dAdevelopper::t_3dAdevelopper(const t_3dAdevelopper& p_source) = default;

t_3dAdevelopper::~t_3dAdevelopper() = default;

std::unique_ptr<t_3dAdevelopper>
t_3dAdevelopper::importer_depuis_3dFilaire(t_3dFilaire& p_elt, const std::vector<int32_t>& p_infosZones) {
    auto mesh = std::make_unique<t_3dAdevelopper>();
    // The mesh is new and its seam list empty, so the wire element's node indices can go into the
    // rows below without an offset.
    mesh->f_Noeuds_coutures.transfererFrom(p_elt.GetNoeuds());
    const t_Mat_entiers& rows = p_elt.GetMailles();
    for (int32_t r = 0; r < rows.GetCount(); ++r) {
        const t_liste_entiers& numbers = *rows.Items(r);
        auto row = std::make_unique<t_liste_Infopoint>();
        for (int32_t numero : numbers)
            row->Ajouter_element_Infopoint(numero, 1, 1, 0, 0, -1);
        mesh->Ajouter_Maille_coutures(std::move(row));
    }
    // The counts split the rows in order: with {2, 3}, panel 0 has rows 0 and 1 and panel 1 has
    // rows 2 to 4. Nothing here compares their sum with the number of rows.
    for (int32_t count : p_infosZones)
        mesh->ajout_infozones(count);
    return mesh;
}

// One index serves all three lists, so a node must never be added without its normal and
// attribute.
void t_3dAdevelopper::Ajouter_Noeud_interne(t_vect3 p_Noeud, t_vect3 p_normale, int32_t p_attribut) {
    f_noeuds_internes.ajouter(p_Noeud);
    f_normales_noeuds_internes.ajouter(p_normale);
    f_attributs_noeuds_internes.ajouter(p_attribut);
}

// Seven lists grow by one entry here, and entry i of each describes internal row i. A new per-row
// property needs its append here and its clearing in ViderElementsInternes.
void t_3dAdevelopper::Ajouter_Maille_Interne(std::unique_ptr<t_liste_Infopoint> p_Maille,
                                             float p_factProlongation, const std::string& p_layerIdent,
                                             float p_width, t_coulRGB p_couleur,
                                             int32_t p_idSectionMailleInterne,
                                             const std::string& p_FiltrePanneauPourAjoutMarquage) {
    f_mailles_internes.Add(std::move(p_Maille));
    f_prolonge_mailles_internes.Ajouter(p_factProlongation);
    f_Ident_Mailles_internes.Add(p_layerIdent);
    f_width_mailles_internes.Ajouter(p_width);
    f_couleur_mailles_internes.ajouter(p_couleur);
    f_idSection_mailles_internes.ajouter(p_idSectionMailleInterne);
    f_FiltrePanneauPourAjoutMarquage_mailles_internes.Add(p_FiltrePanneauPourAjoutMarquage);
}

void t_3dAdevelopper::ajout_infoRecou(const t_liste_reels& p_liste_valeurs) {
    f_info_recouvrement.AjoutLigne(std::make_unique<t_liste_reels>(p_liste_valeurs));
}

// Rows and nodes go together because internal rows number internal nodes; rows left behind would
// point at indices that no longer exist or that later nodes reuse.
void t_3dAdevelopper::ViderElementsInternes() {
    f_mailles_internes.vider();
    f_prolonge_mailles_internes.vider();
    f_width_mailles_internes.vider();
    f_Ident_Mailles_internes.Clear();
    f_couleur_mailles_internes.vider();
    f_idSection_mailles_internes.vider();
    f_FiltrePanneauPourAjoutMarquage_mailles_internes.Clear();
    f_noeuds_internes.vider();
    f_normales_noeuds_internes.vider();
    f_attributs_noeuds_internes.vider();
}

// "Mark_Top" gives "Top". A bare "mark_" gives an empty text, the same result as an identifier
// without the prefix.
std::string t_3dAdevelopper::AssociatedTextFromMarkIdent(std::string_view p_ident) {
    if (p_ident.size() < kMarkPrefix.size())
        return {};
    // The length test above keeps p_ident[i] in range. The cast is needed because std::tolower is
    // undefined for negative char values other than EOF.
    for (size_t i = 0; i < kMarkPrefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(p_ident[i])) != kMarkPrefix[i])
            return {};
    return std::string(p_ident.substr(kMarkPrefix.size()));
}

// ---- searches -----------------------------------------------------------------------------------

int32_t t_3dAdevelopper::iNoeud_plus_proche(t_vect3 p_point, int32_t p_imaille, float& pv_dist) const {
    const t_liste_Infopoint& row = *f_Mailles_coutures.GetMaille(p_imaille);
    // Column 0 is the first candidate, so the loop starts at 1 and a later column must be strictly
    // nearer to replace it. Squares rank like distances, so one root at the end is enough.
    int32_t best = 0;
    float bestSq = vect3_distance_sq(f_Noeuds_coutures.Items(row.Items(0).numero), p_point);
    for (int32_t c = 1; c < row.GetCount(); ++c) {
        const float d = vect3_distance_sq(f_Noeuds_coutures.Items(row.Items(c).numero), p_point);
        if (d < bestSq) {
            bestSq = d;
            best = c;
        }
    }
    pv_dist = std::sqrt(bestSq);
    return best;
}

bool t_3dAdevelopper::PointDansPolygoneMailles(t_vect3 p_p, int32_t i_maille1, int32_t i_maille2,
                                               bool p_inverserSeconde) const {
    const t_liste_Infopoint& row1 = *f_Mailles_coutures.GetMaille(i_maille1);
    const t_liste_Infopoint& row2 = *f_Mailles_coutures.GetMaille(i_maille2);
    t_polygone_2d polygon;
    {
        auto edit = polygon.Edit();
        std::vector<t_vect2>& points = edit.Points();
        points.reserve(static_cast<size_t>(row1.GetCount() + row2.GetCount()));
        for (const t_infoPoint& point : row1)
            points.push_back(vect3_to_vect2(f_Noeuds_coutures.Items(point.numero)));
        // Remembers where the second row begins, so that the reversal leaves the first row's
        // points alone.
        const size_t start = points.size();
        for (const t_infoPoint& point : row2)
            points.push_back(vect3_to_vect2(f_Noeuds_coutures.Items(point.numero)));
        // Two rows running the same way need this to form a simple outline: (0,0) (4,0) followed
        // by (0,1) (4,1) crosses itself, while (0,0) (4,0) (4,1) (0,1) is a rectangle.
        if (p_inverserSeconde)
            std::reverse(points.begin() + static_cast<std::ptrdiff_t>(start), points.end());
    }
    return polygon.est_interieur(vect3_to_vect2(p_p));
}

bool t_3dAdevelopper::PtEntreLesMailles(t_vect3 p_p, int32_t i_maille1, int32_t i_maille2) const {
    return PointDansPolygoneMailles(p_p, i_maille1, i_maille2, false);
}

t_vect3 t_3dAdevelopper::RechercheNoeudLePlusProche(
    t_vect3 p_Point, bool p_rechercheNoeudsCoutures, bool p_rechercheNoeudsExtremites,
    bool p_rechercheNoeudsInternes, int32_t p_indiceNoeudCoutureDeb, int32_t p_indiceNoeudExtremiteDeb,
    int32_t p_indiceNoeudInterneDeb, int32_t& p_indiceNoeud, int32_t& p_typeNoeud,
    bool p_checkResultWithScalar, t_vect3 p_PosPtRefPourCheck, t_vect3 p_vectPourCheck) const {
    struct Set {
        bool searched;
        const t_liste_vect3* nodes;
        int32_t start;
        int32_t type;
    };
    // The order of the table settles ties, since a later node must be strictly nearer to win.
    const Set sets[] = {
        {p_rechercheNoeudsCoutures, &f_Noeuds_coutures, p_indiceNoeudCoutureDeb, kNoeudCouture},
        {p_rechercheNoeudsExtremites, &f_noeuds_extremites, p_indiceNoeudExtremiteDeb, kNoeudExtremite},
        {p_rechercheNoeudsInternes, &f_noeuds_internes, p_indiceNoeudInterneDeb, kNoeudInterne},
    };
    int32_t index = 0;
    int32_t type = kNoeudCouture;
    t_vect3 position{0, 0, 0};
    auto search = [&](bool p_check) {
        bool found = false;
        // Reset on each run, so the unchecked second run is not bound by the first. A node at this
        // squared distance or beyond is never found.
        float bestSq = kRechercheDistanceInitialeSq;
        for (const Set& set : sets) {
            if (!set.searched)
                continue;
            const std::vector<t_vect3>& nodes = set.nodes->Elements();
            for (int32_t i = std::max(set.start, 0); i < static_cast<int32_t>(nodes.size()); ++i) {
                const t_vect3& node = nodes[static_cast<size_t>(i)];
                const float d = vect3_distance_sq(node, p_Point);
                if (!(d < bestSq))
                    continue;
                // Passes when the vector from the node to the reference point has a positive
                // component along the check vector. The test comes before bestSq is updated;
                // otherwise a near but rejected node would hide farther ones that pass.
                if (p_check && !(vect3_dot(vect3_sub(p_PosPtRefPourCheck, node), p_vectPourCheck) > 0))
                    continue;
                bestSq = d;
                index = i;
                type = set.type;
                position = node;
                found = true;
            }
        }
        return found;
    };
    // The second run happens only when the checked one accepted no node. It keeps the same sets
    // and first indices, so it can fail too, leaving the initial index, type and position.
    if (!search(p_checkResultWithScalar) && p_checkResultWithScalar)
        search(false);
    p_indiceNoeud = index;
    p_typeNoeud = type;
    return position;
}

} // namespace tv
