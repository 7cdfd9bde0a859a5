/*
 * Moves a mesh between three forms: the lines of an element description, the rows held by t_pMesh,
 * and the live node, polyline and facet lists of t_Mesh. Reading fills t_pMesh one line at a time,
 * then RecalculerMaillage empties the live lists and rebuilds them from those rows. Writing starts
 * from the live lists, and UpdateNoeudsMaillesFacettesPMesh copies them back into the rows.
 * Scaling changes the parameter nodes and rebuilds, so a change made to the live lists alone is
 * lost unless it was copied back first. The line order used by the writer and the reader must stay
 * the same.
 */
#include "rig/mesh.h"

#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "scene/des_appearance.h"

#include <algorithm>
#include <cctype>

namespace tv {

namespace {

std::string mesh_number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

// Blanks are removed and case is ignored over the whole line, so " (END) " matches, while "(end)/"
// does not.
bool is_end_line(std::string_view p_ligne) {
    std::string mot;
    for (const char c : p_ligne)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            mot += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return mot == "(end)";
}

// Whether a value is left before the list's closing bracket.
bool row_has_value(std::string_view p_reste) {
    // Separators are skipped before looking, so in ", )/" the next character is the bracket and no
    // value is left.
    const size_t debut = p_reste.find_first_not_of(" ,\t");
    return debut != std::string_view::npos && p_reste[debut] != ')' && p_reste[debut] != '/';
}

// One row line "(n, v1, ..., vn)": at most the values the line holds, each unreadable one 0;
// with a node count, values naming no node are dropped.
std::vector<int32_t> read_mesh_row(std::string_view p_ligne, int32_t p_nbNoeuds) {
    // For "(3,0,7,2)/" with 5 nodes, n is 3, the values 0, 7 and 2 are read, 7 is dropped and the
    // row is {0, 2}. A line without an opening bracket gives an empty row.
    std::vector<int32_t> row;
    if (!skip_to_open_bracket(p_ligne))
        return row;
    const int32_t n = read_line_int_opt(p_ligne, false, 0, false);
    // Both limits are needed: n stops the reading when more values follow, and row_has_value stops
    // it when n promises more than the line holds. A zero or negative n reads nothing.
    for (int32_t i = 0; i < n && row_has_value(p_ligne); ++i) {
        const int32_t v = read_line_int_opt(p_ligne, false, 0, false);
        // A negative node count turns the filter off, which colour rows rely on. A dropped value
        // still uses up one of the n places.
        if (p_nbNoeuds < 0 || (v >= 0 && v < p_nbNoeuds))
            row.push_back(v);
    }
    return row;
}

// Lets short rows be read without a size check by the caller: a colour row {255, 10, 20} gets 0 as
// its fourth value.
int32_t row_value(const std::vector<int32_t>& p_row, size_t p_index) {
    return p_index < p_row.size() ? p_row[p_index] : 0;
}

t_coul4Byte row_colour(const std::vector<int32_t>& p_row, size_t p_first) {
    // The casts keep the low 8 bits without clamping, so 300 becomes 44 and -1 becomes 255.
    return {static_cast<uint8_t>(row_value(p_row, p_first)),
            static_cast<uint8_t>(row_value(p_row, p_first + 1)),
            static_cast<uint8_t>(row_value(p_row, p_first + 2)),
            static_cast<uint8_t>(row_value(p_row, p_first + 3))};
}

// Ambient colours from values 0 to 3 of the rows used, specular ones from values 4 to 7 when row
// 0 holds more than four values; both lists emptied when no row is declared.
void fill_mesh_colours(const t_MatArray_entiers& p_rows, int32_t p_declared,
                       std::unique_ptr<t_liste_coul4Byte>& pv_ambiantes,
                       std::unique_ptr<t_liste_coul4Byte>& pv_speculaires) {
    // Lists that exist are emptied but stay allocated, and a null one stays null. Callers must
    // therefore accept both a null and an empty list as "no colours".
    if (p_declared < 1) {
        for (auto* liste : {&pv_ambiantes, &pv_speculaires})
            if (*liste)
                (*liste)->vider();
        return;
    }
    for (auto* liste : {&pv_ambiantes, &pv_speculaires}) {
        if (!*liste)
            *liste = std::make_unique<t_liste_coul4Byte>();
        (*liste)->vider();
    }
    // The declared count and the rows really read can differ: 10 declared with 4 rows read uses 4,
    // so the loop stays inside f_Matrice.
    const int32_t used = std::min(p_declared, p_rows.Count());
    // Row 0 decides for all the rows, so the specular list ends up either empty or as long as the
    // ambient one. With 5 values in row 0, its specular colour takes the fifth value and three
    // zeros.
    const bool speculaires = used > 0 && p_rows.f_Matrice[0].size() >= 5;
    for (int32_t i = 0; i < used; ++i) {
        const std::vector<int32_t>& row = p_rows.f_Matrice[static_cast<size_t>(i)];
        pv_ambiantes->ajouter(row_colour(row, 0));
        if (speculaires)
            pv_speculaires->ajouter(row_colour(row, 4));
    }
}

// Colour rows of 4 values, or 8 when the specular list is in step with the ambient one.
void colours_to_rows(const t_liste_coul4Byte* p_ambiantes, const t_liste_coul4Byte* p_speculaires,
                     t_MatArray_entiers& pv_rows, int32_t& pv_count) {
    // Cleared first, so a caller can pass the same matrix for node colours and then for facet
    // colours. A null ambient list gives a count of 0 and no rows.
    pv_rows.f_Matrice.clear();
    pv_count = p_ambiantes != nullptr ? p_ambiantes->GetCount() : 0;
    // A specular list of another length is left out altogether, since its entries could not be
    // paired one to one with the ambient ones.
    const bool avecSpeculaire = p_speculaires != nullptr && p_speculaires->GetCount() == pv_count;
    for (int32_t i = 0; i < pv_count; ++i) {
        std::vector<int32_t> row;
        for (const uint8_t v : p_ambiantes->get_element(i))
            row.push_back(v);
        if (avecSpeculaire)
            for (const uint8_t v : p_speculaires->get_element(i))
                row.push_back(v);
        pv_rows.f_Matrice.push_back(std::move(row));
    }
}

std::string row_line(const std::vector<int32_t>& p_row) {
    // Writes the form read_mesh_row takes back, with the length first: {4, 7, 9} becomes
    // "(3,4,7,9)/" and an empty row "(0)/".
    std::string ligne = "(" + std::to_string(p_row.size());
    for (const int32_t v : p_row)
        ligne += "," + std::to_string(v);
    return ligne + ")/";
}

// The node indices of a facet row of (normal, node) pairs: half the row's length, rounded halves
// to even, never past the row's end.
std::vector<int32_t> facet_nodes(const t_liste_entiers& p_row) {
    const int32_t n = p_row.GetCount();
    // With 6 values m is 3 and the positions 1, 3 and 5 are taken. With 5 values, 2.5 rounds to 2
    // and gives positions 1 and 3. With 7 values, 3.5 rounds to 4, but position 7 is past the end,
    // so the loop's second test stops after 1, 3 and 5.
    const auto m = static_cast<int32_t>(Round(double(n) / 2.0));
    std::vector<int32_t> nodes;
    for (int32_t k = 0; k < m && 2 * k + 1 < n; ++k)
        nodes.push_back(p_row.Items(2 * k + 1));
    return nodes;
}

} // namespace

// ---- t_pMesh --------------------------------------------------------------------------------------

std::unique_ptr<t_pElt> t_pMesh::get_copy() const {
    return std::make_unique<t_pMesh>(*this);
}

void t_pMesh::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // f_initok tells the header line from the data lines. This method sets it and never clears it,
    // so it must be false before another description is read into the same object.
    if (!f_initok) {
        // Without a bracket the remaining text is empty: the counts read as 0, the flags as false,
        // and the object still counts as initialised.
        if (!skip_to_open_bracket(p_ligne))
            p_ligne = {};
        // The array order is the order of the values in the line, as Ecrire_DansStringList writes
        // them. Negative counts become 0.
        for (int32_t* count :
             {&f_NbNoeuds, &f_nbMailles, &f_nbFacettes, &f_nbCouleursNoeuds, &f_nbCouleursFacettes})
            *count = std::max(0, read_line_int_opt(p_ligne, false, 0, false));
        f_pCreateAttachmentsOnNodes = read_line_int_opt(p_ligne, false, 0, false) == 1;
        f_pIncludeInFSIModel = read_line_int_opt(p_ligne, false, 0, false) == 1;
        f_initok = true;
        // Progress counters and rows restart together, because the counters decide which group the
        // next line belongs to.
        f_NbNoeudsLus = f_NbMaillesLues = f_NbFacetteLues = f_NbCouleursNoeudsLues =
            f_NbCouleursFacettesLues = 0;
        f_pNoeuds.clear();
        for (t_MatArray_entiers* rows : {&f_pMailles, &f_pFacettes, &f_pCouleursNoeuds, &f_pCouleursFacettes})
            rows->f_Matrice.clear();
        return;
    }
    // Tested before the groups; otherwise an early "(end)" would be stored as a node at the origin
    // or as an empty row.
    if (is_end_line(p_ligne))
        return;
    // Nodes are the first group, so by the time a polyline or facet line arrives this is the full
    // number of nodes.
    const auto nbNoeuds = static_cast<int32_t>(f_pNoeuds.size());
    // The branch order is the file order. With 2 nodes, 1 polyline and 1 facet declared, lines one
    // and two are nodes, line three is the polyline and line four the facet.
    if (f_NbNoeudsLus < f_NbNoeuds) {
        std::string_view ligne = p_ligne;
        if (!skip_to_open_bracket(ligne))
            ligne = {};
        // Node lines carry no leading count, unlike the rows. A line that cannot be read still
        // adds a node at the origin, which keeps the indices of the following nodes right.
        t_vect3 noeud{};
        for (float& v : noeud)
            v = read_line_float(ligne, false, 0.0f);
        f_pNoeuds.push_back(noeud);
        ++f_NbNoeudsLus;
    } else if (f_NbMaillesLues < f_nbMailles) {
        // The row is stored even when it comes out empty, so rows and counter advance together.
        f_pMailles.f_Matrice.push_back(read_mesh_row(p_ligne, nbNoeuds));
        ++f_NbMaillesLues;
    } else if (f_NbFacetteLues < f_nbFacettes) {
        f_pFacettes.f_Matrice.push_back(read_mesh_row(p_ligne, nbNoeuds));
        ++f_NbFacetteLues;
    } else if (f_NbCouleursNoeudsLues < f_nbCouleursNoeuds) {
        // Colour values are not node indices, so -1 turns the index filter off.
        f_pCouleursNoeuds.f_Matrice.push_back(read_mesh_row(p_ligne, -1));
        ++f_NbCouleursNoeudsLues;
    } else if (f_NbCouleursFacettesLues < f_nbCouleursFacettes) {
        f_pCouleursFacettes.f_Matrice.push_back(read_mesh_row(p_ligne, -1));
        ++f_NbCouleursFacettesLues;
    }
}

// ---- t_Mesh ---------------------------------------------------------------------------------------

t_Mesh::t_Mesh(std::unique_ptr<t_pMesh> p_pMesh) : f_pMesh(std::move(p_pMesh)) {
    // The other methods dereference f_pMesh without a test, so it must be set before any of them
    // runs.
    if (!f_pMesh)
        f_pMesh = std::make_unique<t_pMesh>();
    f_ViderContenuSiInvalidation = false;
    t_Mesh::ReInitFromParams(true);
    // Set after ReInitFromParams, so these values hold whatever that call left in them.
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "MESH";
    RecalculerMaillage();
}

// The copy gets its own parameters, so scaling it leaves the nodes of the source's parameters
// alone. The source pointer can be dereferenced because the other constructor never leaves it
// null.
t_Mesh::t_Mesh(const t_Mesh& p_source)
    : t_ElementRig(p_source), f_pMesh(std::make_unique<t_pMesh>(*p_source.f_pMesh)) {}

t_Mesh::~t_Mesh() = default;

std::unique_ptr<t_element3D> t_Mesh::get_copy() const {
    // Uses new directly because the copy constructor is protected, which std::make_unique could
    // not reach.
    return std::unique_ptr<t_element3D>(new t_Mesh(*this));
}

t_pElt* t_Mesh::GetpElt() const {
    // The element keeps ownership; the pointer must not be deleted or used after the element is
    // gone.
    return f_pMesh.get();
}

void t_Mesh::RecalculerMaillage() {
    const t_pMesh& p = *f_pMesh;
    // Nodes must restart from an empty list: rows refer to nodes by their position in f_pNoeuds,
    // and a second call would otherwise add to the first mesh.
    f_Noeuds.vider();
    f_Normales.vider();
    f_Mailles.vider();
    f_facettes.vider();
    f_Mailles_a_dessiner.vider();
    for (const t_vect3& noeud : p.f_pNoeuds)
        Allouer_Noeud(noeud);
    const auto nbNoeuds = static_cast<int32_t>(p.f_pNoeuds.size());
    // Repeats the test made while reading, since rows can also be set through GetpMesh or come in
    // with the constructor's parameters.
    const auto nomme_noeud = [nbNoeuds](int32_t v) { return v >= 0 && v < nbNoeuds; };
    for (const std::vector<int32_t>& row : p.f_pMailles.f_Matrice) {
        std::vector<int32_t> maille;
        for (const int32_t v : row)
            if (nomme_noeud(v))
                maille.push_back(v);
        // Called even when no index was kept, so each polyline row has its call.
        Allouer_maille(maille);
    }
    // Only the first three values make the triangle: {0, 1, 2, 3} gives 0, 1, 2. Shorter rows are
    // skipped.
    for (const std::vector<int32_t>& row : p.f_pFacettes.f_Matrice)
        if (row.size() > 2)
            faireFacette(row[0], row[1], row[2], p.teinte, false, false);
    // Has to follow the facet loop, since it works on the normals of the facets just made.
    LisserNormalesFacettes(kMeshSmoothingAngle);
    // The declared count goes along with the rows, so setting it to 0 removes the colours even if
    // rows remain.
    fill_mesh_colours(p.f_pCouleursNoeuds, p.f_nbCouleursNoeuds, f_ListeCoulAmbiantesNoeuds,
                      f_ListeCoulSpeculairesNoeuds);
    fill_mesh_colours(p.f_pCouleursFacettes, p.f_nbCouleursFacettes, f_ListeCoulAmbiantesFacettes,
                      f_ListeCoulSpeculairesFacettes);
    // The anchors stand on the nodes: they are published again at the next build.
    f_maillage_Ok = false;
    MeshChanged();
}

void t_Mesh::UpdateNoeudsMaillesFacettesPMesh() {
    t_pMesh& p = *f_pMesh;
    // The parameters now hold a full mesh, so they are marked as initialised just as if a header
    // line had been read.
    p.f_initok = true;
    p.f_pNoeuds = f_Noeuds.Elements();
    p.f_NbNoeuds = f_Noeuds.GetCount();
    p.f_pMailles.f_Matrice.clear();
    for (int32_t i = 0; i < f_Mailles.GetCount(); ++i) {
        const t_liste_entiers& row = *f_Mailles.Get_liste(i);
        std::vector<int32_t> values;
        for (int32_t k = 0; k < row.GetCount(); ++k)
            values.push_back(row.Items(k));
        p.f_pMailles.f_Matrice.push_back(std::move(values));
    }
    p.f_nbMailles = f_Mailles.GetCount();
    p.f_pFacettes.f_Matrice.clear();
    // Live facet rows alternate normal and node indices: {5, 0, 6, 1, 7, 2} is stored as {0, 1,
    // 2}. The normals can be dropped because RecalculerMaillage makes them again.
    for (int32_t i = 0; i < f_facettes.GetCount(); ++i)
        p.f_pFacettes.f_Matrice.push_back(facet_nodes(*f_facettes.Get_liste(i)));
    p.f_nbFacettes = f_facettes.GetCount();
    colours_to_rows(f_ListeCoulAmbiantesNoeuds.get(), f_ListeCoulSpeculairesNoeuds.get(), p.f_pCouleursNoeuds,
                    p.f_nbCouleursNoeuds);
    colours_to_rows(f_ListeCoulAmbiantesFacettes.get(), f_ListeCoulSpeculairesFacettes.get(),
                    p.f_pCouleursFacettes, p.f_nbCouleursFacettes);
    // These count description lines, and none was read here. RecalculerMaillage does not use them.
    p.f_NbNoeudsLus = p.f_NbMaillesLues = p.f_NbFacetteLues = p.f_NbCouleursNoeudsLues =
        p.f_NbCouleursFacettesLues = 0;
}

void t_Mesh::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                   const TStringList* /*p_genresNonSauves*/,
                                   bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    const t_pMesh& p = *f_pMesh;
    p_liste.Add("[MESH");
    for (const std::string& ligne : DesBaseLines())
        p_liste.Add(ligne);
    std::vector<std::string> apparence = des_appearance_lines(p, true);
    // The first appearance line is replaced by one that also holds the four specular values, so
    // des_appearance_lines must return at least one line, with the colour first.
    apparence[0] = "couleur=(" + std::to_string(p.teinte.R) + "," + std::to_string(p.teinte.G) + "," +
                   std::to_string(p.teinte.B) + "," + std::to_string(p.alpha) + "," +
                   mesh_number(p.coulSpec[0]) + "," + mesh_number(p.coulSpec[1]) + "," +
                   mesh_number(p.coulSpec[2]) + "," + mesh_number(p.coulSpec[3]) + ")";
    for (const std::string& ligne : apparence)
        p_liste.Add(ligne);
    p_liste.Add("distorsion=(" + mesh_number(p.distorsion[0]) + "," + mesh_number(p.distorsion[1]) + "," +
                mesh_number(p.distorsion[2]) + ")");

    const t_liste_coul4Byte* coulNoeuds = f_ListeCoulAmbiantesNoeuds.get();
    const t_liste_coul4Byte* coulFacettes = f_ListeCoulAmbiantesFacettes.get();
    // These totals must equal the number of colour rows written below, because the reader uses
    // them to assign lines to groups. colours_to_rows counts the same ambient lists, with null as
    // 0.
    const int32_t nbCoulNoeuds = coulNoeuds != nullptr ? coulNoeuds->GetCount() : 0;
    const int32_t nbCoulFacettes = coulFacettes != nullptr ? coulFacettes->GetCount() : 0;
    // Same order as the header read by DES_InitFromLigneDescription; the flags are written as 1 or
    // 0 because only 1 is read back as true.
    p_liste.Add("description=(" + std::to_string(f_Noeuds.GetCount()) + "," +
                std::to_string(f_Mailles.GetCount()) + "," + std::to_string(f_facettes.GetCount()) + "," +
                std::to_string(nbCoulNoeuds) + "," + std::to_string(nbCoulFacettes) + "," +
                (p.f_pCreateAttachmentsOnNodes ? "1" : "0") + "," + (p.f_pIncludeInFSIModel ? "1" : "0") +
                ")/");
    for (const t_vect3& noeud : f_Noeuds.Elements())
        p_liste.Add("(" + mesh_number(noeud[0]) + "," + mesh_number(noeud[1]) + "," + mesh_number(noeud[2]) +
                    ")/");
    for (int32_t i = 0; i < f_Mailles.GetCount(); ++i) {
        const t_liste_entiers& row = *f_Mailles.Get_liste(i);
        std::vector<int32_t> values;
        for (int32_t k = 0; k < row.GetCount(); ++k)
            values.push_back(row.Items(k));
        p_liste.Add(row_line(values));
    }
    for (int32_t i = 0; i < f_facettes.GetCount(); ++i)
        p_liste.Add(row_line(facet_nodes(*f_facettes.Get_liste(i))));
    t_MatArray_entiers rows;
    int32_t count = 0;
    // Node colours come before facet colours, as the reader expects; rows and count are refilled
    // by the second call.
    colours_to_rows(coulNoeuds, f_ListeCoulSpeculairesNoeuds.get(), rows, count);
    for (const std::vector<int32_t>& row : rows.f_Matrice)
        p_liste.Add(row_line(row));
    colours_to_rows(coulFacettes, f_ListeCoulSpeculairesFacettes.get(), rows, count);
    for (const std::vector<int32_t>& row : rows.f_Matrice)
        p_liste.Add(row_line(row));
    p_liste.Add("(end)");
    p_liste.Add("]");
}

void t_Mesh::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    t_pMesh& p = *f_pMesh;
    for (t_vect3& noeud : p.f_pNoeuds)
        noeud = vect3_scale(noeud, p_facteur);
    // The fixed element is scaled in place: its nodes change but its position does not.
    if (p_elementFixe != this)
        p.posi = vect3_scale(p.posi, p_facteur);
    // The live nodes are copies of the parameter nodes, so they keep the old size until this
    // rebuild.
    RecalculerMaillage();
    ReInitFromParams(true);
}

void t_Mesh::ScaleElemVect3(t_vect3 p_facteurs, bool p_scalePointsInternes, bool p_scalePosition,
                            bool& pv_resultat) {
    t_ElementRig::ScaleElemVect3(p_facteurs, p_scalePointsInternes, p_scalePosition, pv_resultat);
    // Nodes are scaled whatever the two flags say; the flags only go to the base call. A node (1,
    // 2, 3) with factors (2, 1, 0.5) becomes (2, 2, 1.5).
    for (t_vect3& noeud : f_pMesh->f_pNoeuds)
        noeud = vect3_multiply_components(noeud, p_facteurs);
    // Set after the base call, so it replaces the result given there.
    pv_resultat = true;
    RecalculerMaillage();
    ReInitFromParams(true);
}

void t_Mesh::BuildMesh() {
    // Old anchors go first, so repeated builds do not pile up duplicates, and turning the flag off
    // removes them. Names follow the index in f_Noeuds, so they shift if nodes are inserted or
    // removed.
    ViderAncragesInduits();
    if (f_pMesh->f_pCreateAttachmentsOnNodes)
        for (int32_t i = 0; i < f_Noeuds.GetCount(); ++i)
            AjouterAncrageInduit("Node_" + std::to_string(i), f_Noeuds.get_element(i), mat44_identity());
    f_maillage_Ok = true;
}

} // namespace tv
