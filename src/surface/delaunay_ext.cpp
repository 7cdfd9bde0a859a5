// The exchange texts of the triangulator: the input graph, the vertices and triangles read back,
// and the switches.
#include "surface/delaunay_ext.h"

#include "curves/polygone_2d.h"
#include "foundation/listes.h"
#include "foundation/tolerances.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/string_list.h"

#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tv {

namespace {

// The list types, as callers pass them to InitialiseListePoint and as typeListe keeps them. They
// decide the marker, the number of segments and whether a hole point is written.
constexpr int32_t kListeFermee = 0;
constexpr int32_t kListeOuverte = 1;
constexpr int32_t kPointsInternes = 2;
constexpr int32_t kTrou = 3;

const char* comment_of_type(int32_t p_type) {
    switch (p_type) {
    case kListeFermee:
        return "# Closed Poly";
    case kListeOuverte:
        return "# Open Poly";
    case kPointsInternes:
        return "# Internal Pts";
    case kTrou:
        return "# Closed Hole";
    default:
        return "#";
    }
}

// List 0 gets marker 2 and list 3 gets 5, so 0 stays for free points and no list uses 1.
int32_t marker_of_list(int32_t p_index, int32_t p_type) {
    return p_type == kPointsInternes ? 0 : p_index + 2;
}

// Four points make 4 segments in a ring, 3 in an open line and none as free points.
// GenererFichierPoly uses this both for the announced total and for the lines themselves, so the
// two agree.
int32_t segment_count(const TListePoint& p_liste) {
    const int32_t n = p_liste.RetourneNBPoints();
    switch (p_liste.typeListe) {
    case kListeFermee:
    case kTrou:
        return n;
    case kListeOuverte:
        return n > 0 ? n - 1 : 0;
    default:
        return 0;
    }
}

bool closes_ring(int32_t p_type) {
    return p_type == kListeFermee || p_type == kTrou;
}

std::string fixed8(float p_value) {
    return fixed_number_text(double(p_value), 8);
}

// A point inside a hole: beside the middle of the first edge that has one on its left, or else on
// its right, at a hundredth of the hole's size; (0, 0) when no edge gives one.
t_vect2 point_inside_hole(const TListePoint& p_trou) {
    t_polygone_2d poly;
    p_trou.FillPoly(poly);
    const int32_t n = poly.GetCount();
    if (n <= 2)
        return {0.0f, 0.0f};
    const t_cadre frame = poly.cadre(true);
    // The larger side of the frame sets the step: a hole 200 wide and 50 high is probed 2 away
    // from its edges.
    const double d = double(std::max(frame.largeur, frame.hauteur)) / 100.0;
    // Both sides of each edge are tried because the ring may run either way round. The modulo adds
    // the closing edge from the last point to the first.
    for (int32_t i = 0; i < n; ++i) {
        const t_vect2 a = poly.Items(i);
        const t_vect2 b = poly.Items((i + 1) % n);
        const double dx = double(b[0]) - double(a[0]);
        const double dy = double(b[1]) - double(a[1]);
        const double length = std::hypot(dx, dy);
        // Written as a negation so that a NaN length is skipped along with a zero one.
        if (!(length > 0.0))
            continue; // no direction, no normal
        const double mx = (double(a[0]) + double(b[0])) / 2.0;
        const double my = (double(a[1]) + double(b[1])) / 2.0;
        // The left normal is the edge direction turned counter-clockwise: (-dy, dx).
        const double nx = -dy / length;
        const double ny = dx / length;
        // For an edge from (0, 0) to (10, 0) the normal is (0, 1): the left probe is (5, d) and
        // the right one (5, -d).
        const t_vect2 left{float(mx + d * nx), float(my + d * ny)};
        if (poly.est_interieur(left))
            return left;
        const t_vect2 right{float(mx - d * nx), float(my - d * ny)};
        if (poly.est_interieur(right))
            return right;
    }
    return {0.0f, 0.0f};
}

// Splits at runs of spaces and tabs. The tokens are views into the given text and hold no copy, so
// that text has to outlive them.
std::vector<std::string_view> tokens_of(std::string_view p_line) {
    std::vector<std::string_view> tokens;
    size_t pos = 0;
    while (pos < p_line.size()) {
        while (pos < p_line.size() && (p_line[pos] == ' ' || p_line[pos] == '\t'))
            ++pos;
        const size_t start = pos;
        while (pos < p_line.size() && p_line[pos] != ' ' && p_line[pos] != '\t')
            ++pos;
        // Blanks at the end of the line leave start at pos, and no empty token is added.
        if (pos > start)
            tokens.push_back(p_line.substr(start, pos - start));
    }
    return tokens;
}

// The count on the first line: its first token, 0 when there is none or it is no count.
int32_t header_count(const TStringList& p_lines) {
    if (p_lines.GetCount() == 0)
        return 0;
    const auto tokens = tokens_of(p_lines[0]);
    int32_t count = 0;
    // With 0 the readers' loops take no line at all, so a damaged header reads like an empty
    // result.
    if (tokens.empty() || !read_plain_integer(tokens[0], count) || count < 0)
        return 0;
    return count;
}

// The first node of each number in list order, as RechercheNoeudParIndice and
// RechercheNoeudParIndiceExp find it, without a walk of every list per vertex.
std::unordered_map<int32_t, TNoeudPoint*> first_nodes_by(const TListeListePoint& p_listes,
                                                         int32_t TNoeudPoint::*p_number) {
    // emplace leaves an existing entry alone, so the first of several nodes with the same number
    // wins. The map holds bare pointers; the nodes still belong to their lists.
    std::unordered_map<int32_t, TNoeudPoint*> nodes;
    for (int32_t l = 0; l < p_listes.GetCount(); ++l)
        for (TNoeudPoint* node = p_listes.GetElement(l)->LireTete(); node != nullptr;
             node = node->LireSuivant())
            nodes.emplace(node->*p_number, node);
    return nodes;
}

// Infinities and NaN are refused, since the rounding and distance tests in LireFichierNode need
// finite numbers.
bool read_real(std::string_view p_text, double& pv_value) {
    return read_plain_real(p_text, pv_value) && std::isfinite(pv_value);
}

} // namespace

t_delaunay_ext::~t_delaunay_ext() = default;

// ---- switches and the checks of what reaches the program -------------------------------------------

std::string triangulator_switches(const std::string& p_customParams, bool p_refine, bool p_conformingDelaunay,
                                  int32_t p_RemoveSteinerPointsMode, bool p_useMethodeWithFilterAngle,
                                  float p_FilterAngleDeg, float p_surfaceElemMax, bool p_areaFile) {
    // Custom switches replace all the other settings; only the refinement flag is still looked at.
    // When refining, "-pq30" becomes "-pq30r", while a text with an "r" anywhere is passed on as
    // it is.
    if (!p_customParams.empty()) {
        if (p_refine && p_customParams.find('r') == std::string::npos)
            return p_customParams + "r";
        return p_customParams;
    }
    // Refining, conforming, an angle of 30, Steiner mode 1 and a maximum area of 2.5 without an
    // area file give "-rpDq30.00YYa2.500000".
    std::string s = "-";
    if (p_refine)
        s += "r";
    s += "p";
    if (p_conformingDelaunay)
        s += "D";
    if (p_useMethodeWithFilterAngle) {
        if (p_FilterAngleDeg < 0.0f)
            s += "q";
        else if (p_FilterAngleDeg >= kLeastStatedMinimumAngle)
            s += "q" + fixed_number_text(double(p_FilterAngleDeg), 2);
        else
            s += "q0";
    }
    if (p_RemoveSteinerPointsMode == 0)
        s += "Y";
    else if (p_RemoveSteinerPointsMode == 1)
        s += "YY";
    if (p_surfaceElemMax > 0.0f)
        s += p_areaFile ? "a" : "a" + fixed_number_text(double(p_surfaceElemMax), 6);
    return s;
}

bool triangulator_switches_acceptable(const std::string& p_customParams) {
    for (std::string_view argument : tokens_of(p_customParams)) {
        // A lone "-" fails as well as a word without one. "-pq30 -V" passes, and an empty text
        // passes because it holds no argument.
        if (argument.size() < 2 || argument.front() != '-')
            return false;
        for (char c : argument.substr(1)) {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            const bool digit = c >= '0' && c <= '9';
            if (!letter && !digit && c != '.')
                return false;
        }
    }
    // Only blanks separate the arguments: anything else would reach the program inside one.
    for (char c : p_customParams)
        if (c != ' ' && c != '\t' && (static_cast<unsigned char>(c) < 0x21 || c == 0x7f))
            return false;
    return true;
}

bool triangulator_file_ident_acceptable(const std::string& p_filesIdent) {
    for (char c : p_filesIdent) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '-')
            return false;
    }
    return true;
}

// ---- input lists ----------------------------------------------------------------------------------

int32_t t_delaunay_ext::InitialiseListePoint(const t_liste_vect2& p_source, int32_t p_offset, int32_t p_type,
                                             bool p_ajouterDernierPoint) {
    const int32_t n = p_source.GetCount();
    if (n == 0)
        return -1;
    // The list is added before it is filled because its marker depends on the index it gets. An
    // empty source has returned by now, so it uses up no index.
    const int32_t index = ListeListePoints.ajouter(std::make_unique<TListePoint>(p_type));
    TListePoint* liste = ListeListePoints.GetElement(index);
    const int32_t marker = marker_of_list(index, p_type);
    // A closed square given as 5 points with the last repeating the first yields 4 nodes; with
    // p_offset 10 they are numbered 10 to 13, and the next list can start at 14.
    const int32_t taken = p_ajouterDernierPoint ? n : n - 1;
    // The -1 is the vertex number still to come: LireFichierNode fills in only nodes where it is
    // negative. The point numbers must differ between lists, as that method finds nodes by them.
    for (int32_t i = 0; i < taken; ++i)
        liste->Insere(p_source.Items(i), p_offset + i, -1, marker);
    // A source of one point taken without its last leaves an empty list and p_offset - 1 here.
    IndiceDernierPointAjouteManuellement = p_offset + taken - 1;
    return index;
}

// ---- the input graph ---------------------------------------------------------------------------------

void t_delaunay_ext::GenererFichierPoly(TStringList& p_lines) const {
    p_lines.Clear();
    p_lines.Add("# input.poly");
    p_lines.Add("# les polys");
    // The header gives the number of points, 2 dimensions, 1 attribute and 1 boundary marker per
    // point, which is the layout of the lines below.
    p_lines.Add(std::to_string(ListeListePoints.RetourneNBPoints()) + " 2 1 1");
    const int32_t lists = ListeListePoints.GetCount();
    for (int32_t l = 0; l < lists; ++l) {
        const TListePoint& liste = *ListeListePoints.GetElement(l);
        const std::string marker = std::to_string(marker_of_list(l, liste.typeListe));
        p_lines.Add(comment_of_type(liste.typeListe));
        for (const TNoeudPoint* node = liste.LireTete(); node != nullptr; node = node->LireSuivant()) {
            // The point's number is written twice, as vertex number and as attribute. The
            // attribute is what LireFichierNode uses to find the input node again, whatever vertex
            // number the program gives it.
            const std::string number = std::to_string(node->indice);
            const t_vect2& p = *node->NLirePtrPoint();
            p_lines.Add(number + " " + fixed8(p[0]) + " " + fixed8(p[1]) + " " + number + " " + marker);
        }
    }

    // The format states the number of segments ahead of them, so they are counted in a pass of
    // their own.
    int32_t segments = 0;
    for (int32_t l = 0; l < lists; ++l)
        segments += segment_count(*ListeListePoints.GetElement(l));
    p_lines.Add("");
    p_lines.Add("# segments");
    p_lines.Add(std::to_string(segments) + " 1");
    // Segment numbers run on across the lists and do not restart with each one.
    int32_t segment = 0;
    for (int32_t l = 0; l < lists; ++l) {
        const TListePoint& liste = *ListeListePoints.GetElement(l);
        const std::string marker = std::to_string(marker_of_list(l, liste.typeListe));
        p_lines.Add(comment_of_type(liste.typeListe));
        const int32_t wanted = segment_count(liste);
        const TNoeudPoint* head = liste.LireTete();
        const TNoeudPoint* node = head;
        for (int32_t s = 0; s < wanted && node != nullptr; ++s) {
            // At the tail a ring goes back to its head and an open line ends: a ring of points 4,
            // 5, 6 gives 4-5, 5-6 and 6-4.
            const TNoeudPoint* next = node->LireSuivant();
            if (next == nullptr) {
                if (!closes_ring(liste.typeListe))
                    break;
                next = head;
            }
            p_lines.Add(std::to_string(segment++) + " " + std::to_string(node->indice) + " " +
                        std::to_string(next->indice) + " " + marker);
            node = node->LireSuivant();
        }
    }

    // The segments of a hole only outline it; the program needs a point within the outline to know
    // which region to leave without triangles.
    std::vector<const TListePoint*> holes;
    for (int32_t l = 0; l < lists; ++l)
        if (ListeListePoints.GetElement(l)->typeListe == kTrou)
            holes.push_back(ListeListePoints.GetElement(l));
    p_lines.Add("");
    p_lines.Add("# holes");
    p_lines.Add(std::to_string(holes.size()));
    for (size_t h = 0; h < holes.size(); ++h) {
        const t_vect2 inside = point_inside_hole(*holes[h]);
        p_lines.Add(std::to_string(h) + " " + fixed8(inside[0]) + " " + fixed8(inside[1]));
    }

    p_lines.Add("");
    p_lines.Add("# of regional attributes and/or area constraints");
    p_lines.Add("0");
}

// ---- what the program gives back -----------------------------------------------------------------

void t_delaunay_ext::LireFichierNode(const TStringList& p_lines) {
    // Built before the new list is appended, so only nodes already present can be matched by their
    // number.
    const auto by_number = first_nodes_by(ListeListePoints, &TNoeudPoint::indice);

    auto added = std::make_unique<TListePoint>(kPointsInternes);
    std::unordered_set<int32_t> seen;
    const int32_t count = header_count(p_lines);
    // Stops at the announced count or at the end of the text, whichever comes first. A skipped
    // line still counts towards the total here.
    for (int32_t i = 1; i <= count && i < p_lines.GetCount(); ++i) {
        const auto tokens = tokens_of(p_lines[i]);
        int32_t vertex = 0;
        int32_t marker = 0;
        double x = 0.0;
        double y = 0.0;
        double attribute = 0.0;
        // Expects vertex number, x, y, attribute and marker. A line that is short or unreadable is
        // passed over without a message; a triangle that uses its vertex then shows up as an error
        // in LireFichierEle.
        if (tokens.size() < 5 || !read_plain_integer(tokens[0], vertex) || !read_real(tokens[1], x) ||
            !read_real(tokens[2], y) || !read_real(tokens[3], attribute) ||
            !read_plain_integer(tokens[4], marker))
            continue;
        // Of two lines with the same vertex number the first is kept, so a number stands for one
        // point.
        if (!seen.insert(vertex).second)
            continue;
        const int64_t number = Round(attribute);
        // The attribute must be a whole number up to the tolerance, and the range test comes
        // before the cast so that a large value cannot wrap onto another node's number.
        if (std::fabs(attribute - double(number)) <= kNodeMatchDistance && number >= INT32_MIN &&
            number <= INT32_MAX) {
            auto found = by_number.find(static_cast<int32_t>(number));
            if (found != by_number.end()) {
                TNoeudPoint* node = found->second;
                const t_vect2& p = *node->NLirePtrPoint();
                // The number alone does not settle the match: the position must agree too, and the
                // node must still be free, so two vertices cannot claim the same node. Otherwise
                // the vertex is kept as an added point.
                if (std::hypot(double(p[0]) - x, double(p[1]) - y) <= kNodeMatchDistance &&
                    node->indiceExport < 0) {
                    node->indiceExport = vertex;
                    node->idPolySource = marker;
                    continue;
                }
            }
        }
        // Added points have no input number, hence -1, but carry their vertex number so that
        // LireFichierEle can find them.
        added->Insere({float(x), float(y)}, -1, vertex, marker);
    }
    // When each vertex matched an input node, no empty list is left behind.
    if (added->LireTete() != nullptr)
        ListeListePoints.ajouter(std::move(added));
}

bool t_delaunay_ext::LireFichierEle(const TStringList& p_lines) {
    // The old triangles go first, so even a failed read leaves only triangles of this text.
    ListeTriang.SupprimeListe();
    // LireFichierNode has to run before this on the same result: it sets the vertex numbers by
    // which the corners are looked up here.
    const auto by_vertex = first_nodes_by(ListeListePoints, &TNoeudPoint::indiceExport);
    auto node_of = [&by_vertex](int32_t p_vertex) -> TNoeudPoint* {
        auto found = by_vertex.find(p_vertex);
        return found == by_vertex.end() ? nullptr : found->second;
    };

    std::vector<std::string> errors;
    const int32_t count = header_count(p_lines);
    int32_t created = 0;
    // Only triangles that were built count towards the total, so a bad line does not use up a
    // place: with a count of 2, a bad line followed by two good ones still gives two triangles.
    for (int32_t i = 1; created < count && i < p_lines.GetCount(); ++i) {
        const auto tokens = tokens_of(p_lines[i]);
        int32_t numbers[4] = {-1, -1, -1, -1};
        bool complete = tokens.size() >= 4;
        // Negative numbers are refused because nodes without a vertex number are in the map under
        // -1, and a corner of -1 would pick one of them. Tokens after the fourth are ignored.
        for (size_t k = 0; complete && k < 4; ++k)
            complete = read_plain_integer(tokens[k], numbers[k]) && numbers[k] >= 0;
        if (!complete) {
            errors.emplace_back("Error");
            continue;
        }
        TNoeudPoint* a = node_of(numbers[1]);
        TNoeudPoint* b = node_of(numbers[2]);
        TNoeudPoint* c = node_of(numbers[3]);
        if (a == nullptr || b == nullptr || c == nullptr) {
            errors.push_back("Triangle error: " + std::to_string(numbers[1]) + "," +
                             std::to_string(numbers[2]) + "," + std::to_string(numbers[3]));
            continue;
        }
        // The triangle refers to the nodes in the point lists, so neighbouring triangles share
        // their corner nodes.
        ListeTriang.Inserer(a, b, c);
        ++created;
    }
    // A text that announces no triangles also returns true, with an empty list; the caller has to
    // check for that itself.
    if (errors.empty())
        return true;
    std::string text;
    for (const std::string& error : errors) {
        if (!text.empty())
            text += "\n";
        text += error;
    }
    // The errors are gathered and shown once, one per line, so a badly damaged text does not open
    // a message for each bad line.
    ShowMessage("Error(s): " + text);
    return false;
}

} // namespace tv
