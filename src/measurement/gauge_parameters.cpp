/*
 * Derives named points and curves from a sail, replays a list of measurement actions over them and
 * answers their values by name. updateWithVoileSk drives the cycle: it empties the records, builds
 * the base geometry, then has loadActionList pass the actions to EvaluerAction in order, so an
 * action can use names made before it. RetourneValeurGauge turns a name into a built-in quantity,
 * a curve length or a formula result, and serves the formulas and the bounds check.
 * LoadGaugeFromStringList reads actions without evaluating them. The selection methods go
 * backwards, from a curve to the actions and records it came from.
 */
#include "measurement/gauge_parameters.h"

#include "boat/sail/voile_sk.h"
#include "curves/triangle_tools.h"
#include "platform/exceptions.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/text_case.h"
#include "platform/text_utils.h"
#include "settings/tarvano_software.h"
#include "surface/contour.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace tv {

namespace {

// Double-precision vector arithmetic of the built-in quantities.
struct GaugeVec {
    double x = 0, y = 0, z = 0;
};
GaugeVec gauge_vec(const t_vect3& p) {
    return {p[0], p[1], p[2]};
}
GaugeVec gauge_sub(const GaugeVec& a, const GaugeVec& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
GaugeVec gauge_cross(const GaugeVec& a, const GaugeVec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double gauge_dot(const GaugeVec& a, const GaugeVec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double gauge_norm(const GaugeVec& a) {
    return std::sqrt(gauge_dot(a, a));
}

// The built-in quantities, in the order formulas substitute them.
enum class GaugeBuiltIn { Area, MouldArea, SailArea, Ratio, HeadAngle, HeadTwist };
struct GaugeBuiltInName {
    const char* nom;
    GaugeBuiltIn quantite;
    t_TypeMesure type;
};
// Names are stored without brackets. "Area" and "Mould-area" are two names for one quantity, both
// answered by AireMoule. The type given here is reported even when no sail is set.
constexpr GaugeBuiltInName kGaugeBuiltIns[] = {
    {"Area", GaugeBuiltIn::Area, TM_SURFACE},
    {"Mould-area", GaugeBuiltIn::MouldArea, TM_SURFACE},
    {"Sail-area", GaugeBuiltIn::SailArea, TM_SURFACE},
    {"Ratio", GaugeBuiltIn::Ratio, TM_SANSUNITE},
    {"GeometryHeadAngle", GaugeBuiltIn::HeadAngle, TM_ANGLE},
    {"GeometryHeadTwist", GaugeBuiltIn::HeadTwist, TM_ANGLE},
};

// "Area", "[area]" and "[AREA]" find the same entry. The pointer leads into a constant table and
// stays valid.
const GaugeBuiltInName* gauge_built_in(const std::string& p_nom) {
    std::string nom = text_to_lower(p_nom);
    // Brackets are dropped when both are there, so "[Area" finds nothing. The size test also keeps
    // front() and back() off an empty text.
    if (nom.size() >= 2 && nom.front() == '[' && nom.back() == ']')
        nom = nom.substr(1, nom.size() - 2);
    for (const GaugeBuiltInName& entree : kGaugeBuiltIns)
        if (text_to_lower(entree.nom) == nom)
            return &entree;
    return nullptr;
}

// A curve name as a reference in a formula: bracketed unless it already begins with "[".
std::string gauge_bracketed(const std::string& p_nom) {
    // Looks at the first character alone: "[Tack SMW1]" is returned unchanged and "Width" becomes
    // "[Width]".
    if (!p_nom.empty() && p_nom.front() == '[')
        return p_nom;
    return "[" + p_nom + "]";
}

std::vector<std::string> gauge_tab(const TStringList& p_liste) {
    std::vector<std::string> tab;
    tab.reserve(static_cast<size_t>(p_liste.GetCount()));
    for (int i = 0; i < p_liste.GetCount(); ++i)
        tab.push_back(p_liste[i]);
    return tab;
}

void gauge_fill(TStringList& pv_liste, const std::vector<std::string>& p_tab) {
    // Emptied first because ReplaceAction fills lists that already hold names.
    pv_liste.Clear();
    for (const std::string& texte : p_tab)
        pv_liste.Add(texte);
}

// An index outside the list gives an empty text, which lets EvaluerAction read an action with too
// few names without testing each position.
std::string gauge_at(const TStringList& p_liste, int p_indice) {
    return p_indice >= 0 && p_indice < p_liste.GetCount() ? p_liste[p_indice] : std::string();
}

// A trimmed integer of a rule text; p_defaut when it is not one.
int32_t gauge_integer(const std::string& p_texte, int32_t p_defaut) {
    IntegerText parsed;
    // The reader returns 0 on success; any other result, a number outside int32_t included,
    // selects the default.
    if (read_integer_text(p_texte, IntegerLimits::Of<int32_t>(), parsed) != 0)
        return p_defaut;
    return parsed.As<int32_t>();
}

} // namespace

// ---- roles of the actions --------------------------------------------------------------------

const t_gaugeActionRoles& GaugeActionRoles(t_typeActionGauge p_type) {
    // Rows are indexed by action type, so their order must follow the enumeration. The groups are
    // input points, input curves, output points and output curves, with positions counted from 1.
    // For the geodesic from a point to a curve, input 2 is the point and input 1 the curve; output
    // 2 is a point and outputs 1, 3 and 4 are curves.
    static const t_gaugeActionRoles kRoles[kGaugeActionTypeCount] = {
        {{1, 2}, {}, {}, {1}},         // geodesic between points
        {{}, {1}, {1}, {2, 3}},        // point on a curve
        {{2}, {1}, {2}, {1, 3, 4}},    // geodesic from a point to a curve
        {{2}, {1, 3}, {1}, {2, 3, 4}}, // projection of a point on a curve
        {{}, {}, {}, {}},              // maximum width: fixed names
        {{}, {}, {}, {1}},             // formula: the curves it names
        {{3}, {1}, {1}, {}},           // point at a distance from a point
        {{}, {1, 2}, {2, 3}, {1}},     // longest geodesic
        {{1, 2, 3, 4}, {}, {}, {1}},   // angle
        {{}, {1, 2}, {1}, {}},         // intersection of curves
        {{1, 2}, {}, {}, {1}},         // straight line
        {{}, {1}, {2}, {1}},           // extended curve
    };
    // A type at or past the count reads row 0 instead of running off the table.
    return kRoles[p_type < kGaugeActionTypeCount ? p_type : 0];
}

// Splits on "<", where "\<" stands for a "<" inside a name. For example "A<B\<C<" gives the two
// names "A" and "B<C".
std::vector<std::string> SplitGaugeNames(const std::string& p_groupe) {
    std::vector<std::string> noms;
    // An empty group means no names, not one empty name; the call of back() after the loop also
    // relies on this return.
    if (p_groupe.empty())
        return noms;
    std::string courant;
    for (size_t i = 0; i < p_groupe.size(); ++i) {
        const char c = p_groupe[i];
        // A backslash before any other character is kept as ordinary text.
        if (c == '\\' && i + 1 < p_groupe.size() && p_groupe[i + 1] == '<') {
            courant += '<';
            ++i;
        } else if (c == '<') {
            // Two separators in a row give an empty name. It has to stay, because actions identify
            // their names by position: "A<<B" keeps B in third place.
            noms.push_back(courant);
            courant.clear();
        } else {
            courant += c;
        }
    }
    // A separator at the very end adds no empty name.
    if (!(p_groupe.back() == '<' && !(p_groupe.size() >= 2 && p_groupe[p_groupe.size() - 2] == '\\')))
        noms.push_back(courant);
    return noms;
}

// ---- lists -----------------------------------------------------------------------------------

void t_liste_markagesPoints::SET_valeur(int32_t p_indice, const t_markagePoint& p_point) {
    // An index outside the list, negative ones included, appends. Callers add a record by passing
    // GetCount().
    if (p_indice >= 0 && p_indice < GetCount())
        f_items[static_cast<size_t>(p_indice)] = p_point;
    else
        f_items.push_back(p_point);
}

t_markagePoint t_liste_markagesPoints::GET_valeur(int32_t p_indice) const {
    // Returns a copy, and a default record when the index is outside the list, so the caller
    // cannot tell the two apart from the result.
    const t_markagePoint* point = Get(p_indice);
    return point ? *point : t_markagePoint{};
}

// The pointer leads into the list's own storage: use it before records are added or removed, not
// after.
const t_markagePoint* t_liste_markagesPoints::Get(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return &f_items[static_cast<size_t>(p_indice)];
}

t_markagePoint t_liste_markagesPoints::GetMarkagePoint(const std::string& p_nom, bool& pv_erreur) const {
    // Point names are compared exactly, case included. An unknown name gives -1, which GET_valeur
    // turns into a default point, so pv_erreur is the sign to test.
    const int32_t i = Get_indexPoint(p_nom);
    pv_erreur = i < 0;
    return GET_valeur(i);
}

int32_t t_liste_markagesPoints::Get_indexPoint(const std::string& p_nom) const {
    // With duplicate names the first one added wins.
    for (int32_t i = 0; i < GetCount(); ++i)
        if (f_items[static_cast<size_t>(i)].Nom == p_nom)
            return i;
    return -1;
}

void t_liste_markagesCourbes::SET_valeur(int32_t p_indice, const t_markageCourbe& p_courbe) {
    if (p_indice >= 0 && p_indice < GetCount())
        f_items[static_cast<size_t>(p_indice)] = p_courbe;
    else
        f_items.push_back(p_courbe);
}

t_markageCourbe t_liste_markagesCourbes::GET_valeur(int32_t p_indice) const {
    const t_markageCourbe* courbe = Get(p_indice);
    return courbe ? *courbe : t_markageCourbe{};
}

const t_markageCourbe* t_liste_markagesCourbes::Get(int32_t p_indice) const {
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return &f_items[static_cast<size_t>(p_indice)];
}

// Ignores case, whereas Get_indexCourbe does not: "[luff]" finds the "[Luff]" record here and
// gives -1 there. Brackets are part of the name in both.
t_markageCourbe t_liste_markagesCourbes::GetMarkageCourbe(const std::string& p_nom, bool& pv_erreur) const {
    const std::string nom = text_to_lower(p_nom);
    for (const t_markageCourbe& courbe : f_items)
        if (text_to_lower(courbe.Nom) == nom) {
            pv_erreur = false;
            return courbe;
        }
    pv_erreur = true;
    return {};
}

// The selection code uses this exact comparison, so the names handed to it must be spelled as
// stored.
int32_t t_liste_markagesCourbes::Get_indexCourbe(const std::string& p_nom) const {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (f_items[static_cast<size_t>(i)].Nom == p_nom)
            return i;
    return -1;
}

// Climbs the parent links and returns the name of the topmost curve as stored, or an empty text
// when the starting name is unknown. A curve without a parent returns its own name.
std::string t_liste_markagesCourbes::getNomCourbeParent(const std::string& p_nom) const {
    bool erreur = false;
    t_markageCourbe courbe = GetMarkageCourbe(p_nom, erreur);
    if (erreur)
        return {};
    // A chain of parents from a file of others may loop: each name is followed once.
    std::set<std::string> vus{text_to_lower(courbe.Nom)};
    while (!courbe.NomCourbeParent.empty()) {
        t_markageCourbe parent = GetMarkageCourbe(courbe.NomCourbeParent, erreur);
        // A parent that does not exist ends the climb at the last curve found. In a loop where A
        // has parent B and B has parent A, starting from A returns B, because A is already in the
        // set.
        if (erreur || !vus.insert(text_to_lower(parent.Nom)).second)
            break;
        courbe = std::move(parent);
    }
    return courbe.Nom;
}

// Hands the caller a new list in which a curve name appears once, even if several records bear it.
// Records without a list of points are passed over.
std::unique_ptr<TStringList>
t_liste_markagesCourbes::getListNomCourbeAssociesAuPoint(const std::string& p_point) const {
    auto noms = std::make_unique<TStringList>();
    for (const t_markageCourbe& courbe : f_items)
        if (courbe.NomsPointsAssocies && courbe.NomsPointsAssocies->IndexOf(p_point) >= 0 &&
            noms->IndexOf(courbe.Nom) < 0)
            noms->Add(courbe.Nom);
    return noms;
}

void t_liste_actions::AddAction(t_typeActionGauge p_type, const std::vector<std::string>& p_inputs,
                                const std::vector<std::string>& p_outputs) {
    t_actionGauge action;
    action.TypesAction = p_type;
    gauge_fill(action.Liste_input, p_inputs);
    gauge_fill(action.Liste_output, p_outputs);
    f_items.push_back(std::move(action));
}

void t_liste_actions::ReplaceAction(int32_t p_indice, t_typeActionGauge p_type,
                                    const std::vector<std::string>& p_inputs,
                                    const std::vector<std::string>& p_outputs) {
    // An index outside the list changes nothing. A valid one is replaced in place, which keeps its
    // turn in the evaluation order.
    if (p_indice < 0 || p_indice >= GetCount())
        return;
    t_actionGauge& action = f_items[static_cast<size_t>(p_indice)];
    action.TypesAction = p_type;
    gauge_fill(action.Liste_input, p_inputs);
    gauge_fill(action.Liste_output, p_outputs);
}

t_actionGauge t_liste_actions::GetActionCopy(int32_t p_indice) const {
    return Get(p_indice);
}

std::vector<std::string> t_liste_actions::getInputTab(int32_t p_indice) const {
    return gauge_tab(Get(p_indice).Liste_input);
}

std::vector<std::string> t_liste_actions::getOutputTab(int32_t p_indice) const {
    return gauge_tab(Get(p_indice).Liste_output);
}

t_typeActionGauge t_liste_actions::getType(int32_t p_indice) const {
    return Get(p_indice).TypesAction;
}

void t_liste_actions::supprimer_action(int32_t p_indice) {
    // Later actions move down by one, so indices kept elsewhere, such as those of the selection,
    // no longer match. Points and curves the action made stay until the next update.
    if (p_indice >= 0 && p_indice < GetCount())
        f_items.erase(f_items.begin() + p_indice);
}

void t_liste_actions::vider() {
    while (!f_items.empty())
        f_items.pop_back();
}

// ---- engine ----------------------------------------------------------------------------------

t_gaugeParameters::t_gaugeParameters(t_VoileSk* p_voileSk) : f_actions(std::make_unique<t_liste_actions>()) {
    // f_actions is created before this call because the update replays it. It is still empty here,
    // so the base points and curves are what results.
    updateWithVoileSk(p_voileSk);
}

t_gaugeParameters::t_gaugeParameters(t_VoileSk* p_voileSk, std::unique_ptr<t_liste_actions> p_actions)
    : t_gaugeParameters(p_voileSk) {
    // The delegated constructor has already finished its update on an empty list, so these actions
    // are stored but not evaluated until updateWithVoileSk or loadActionList is called. A null
    // list becomes an empty one, since the other methods use f_actions without a test.
    f_actions = p_actions ? std::move(p_actions) : std::make_unique<t_liste_actions>();
}

t_gaugeParameters::~t_gaugeParameters() = default;

// Leaves the points and curves already computed in place.
void t_gaugeParameters::viderActionsList() {
    f_actions->vider();
}

// Removes the base points and curves too; they come back with the next updateWithVoileSk. The sail
// itself stays set.
void t_gaugeParameters::viderGauge() {
    f_actions->vider();
    f_markagesPoints.vider();
    f_markagesCourbes.vider();
    f_nomsPolygoneUsedForGauge.Clear();
    f_nomsPointsUsedForGauge.Clear();
    f_defaultMRulesAjustementList.vider();
    f_indicesPointsSelectionnes.vider();
    f_indicesCourbesSelectionnes.vider();
    f_indicesActionsSelectionnes.vider();
    f_alertsMeasurements.Clear();
    f_alertsMin.Clear();
    f_alertsMax.Clear();
}

// Reads the text form in a fixed order: two heading lines, the actions, the curve names, the point
// names, the adjustment targets and the alerts. Points and curves are not recomputed, so an update
// with the sail has to follow.
void t_gaugeParameters::LoadGaugeFromStringList(const TStringList& p_lines) {
    f_actions->vider();
    f_nomsPolygoneUsedForGauge.Clear();
    f_alertsMeasurements.Clear();
    f_alertsMin.Clear();
    f_alertsMax.Clear();
    const int32_t nbLignes = p_lines.GetCount();
    if (nbLignes == 0)
        return;
    int32_t curseur = 0;
    // A line past the end reads as empty and still advances the cursor.
    const auto ligne = [&]() {
        const std::string texte = curseur < nbLignes ? p_lines[curseur] : std::string();
        ++curseur;
        return texte;
    };
    const auto reste = [&]() { return curseur < nbLignes; };

    // The first two lines are skipped unread.
    curseur = 2;
    // A count that is no integer becomes -1: no action is read and the rest of the text still is.
    const int32_t nbActions = gauge_integer(ligne(), -1);
    // No loop runs past the last line: a huge count on a short text ends with the text.
    for (int32_t i = 0; i < nbActions && reste(); ++i) {
        // An action takes two lines, of which the second carries the data.
        ligne();
        const std::string action = ligne();
        const size_t ouvre1 = action.find('{');
        // An action line such as "2{A<B}{C}" has type 2, inputs A and B and output C. The code is
        // compared as text, so "2" matches and "02" does not. Without a brace the whole line is
        // the code and both groups stay empty.
        const std::string code = action.substr(0, ouvre1);
        int32_t type = -1;
        for (int32_t k = 0; k < kGaugeActionTypeCount; ++k)
            if (code == std::to_string(k))
                type = k;
        // An unknown code ends the reading of actions; those already added stay.
        if (type < 0)
            break;
        std::string entrees;
        std::string sorties;
        if (ouvre1 != std::string::npos) {
            // A group without its closing brace runs to the end of the line, and there is then no
            // second group.
            const size_t ferme1 = action.find('}', ouvre1 + 1);
            entrees = action.substr(ouvre1 + 1,
                                    ferme1 == std::string::npos ? std::string::npos : ferme1 - ouvre1 - 1);
            const size_t ouvre2 =
                ferme1 == std::string::npos ? std::string::npos : action.find('{', ferme1 + 1);
            if (ouvre2 != std::string::npos) {
                const size_t ferme2 = action.find('}', ouvre2 + 1);
                sorties = action.substr(ouvre2 + 1, ferme2 == std::string::npos ? std::string::npos
                                                                                : ferme2 - ouvre2 - 1);
            }
        }
        // A formula goes through the same split, so its "<" has to be written "\<" in the text.
        // Otherwise it would be cut in two, and EvaluerAction takes just the first input as the
        // formula.
        f_actions->AddAction(static_cast<t_typeActionGauge>(type), SplitGaugeNames(entrees),
                             SplitGaugeNames(sorties));
    }
    // A heading line, skipped, stands before this group of names and before the next one.
    ligne();
    for (const std::string& nom : SplitGaugeNames(ligne()))
        f_nomsPolygoneUsedForGauge.Add(nom);
    ligne();
    for (const std::string& nom : SplitGaugeNames(ligne()))
        f_nomsPointsUsedForGauge.Add(nom);
    try {
        f_defaultMRulesAjustementList.LoadFromStringList(p_lines, curseur);
    } catch (const EConvertError& erreur) {
        Log("Measurement rules: reading stopped at an adjustment target that is no integer: " +
            std::string(erreur.what()));
        // The actions and names read so far are kept, while the alert lists stay empty as they
        // were cleared at the start.
        return;
    }
    ligne();
    // An unreadable count means no alerts.
    const int32_t nbAlertes = gauge_integer(trim_text(ligne()), 0);
    for (int32_t i = 0; i < nbAlertes && reste(); ++i) {
        const std::string nom = trim_text(ligne());
        const std::string minimum = trim_text(ligne());
        const std::string maximum = trim_text(ligne());
        // An entry without a name is dropped after its three lines were consumed, so the next one
        // still starts in the right place.
        if (nom.empty())
            continue;
        // The three lists run in parallel: CheckIfMRuleInBounds uses the index of a name to find
        // its two bounds, so they must grow together.
        f_alertsMeasurements.Add(nom);
        f_alertsMin.Add(minimum);
        f_alertsMax.Add(maximum);
    }
}

// Recomputes everything for a sail, which is held but not owned and so must outlive its use here.
// Without a sail or skeleton the records end up empty while the action list is left as it was,
// ready for a later sail.
void t_gaugeParameters::updateWithVoileSk(t_VoileSk* p_voileSk) {
    f_voileSk = p_voileSk;
    f_markagesPoints.vider();
    f_markagesCourbes.vider();
    f_planDeCoupeTempRef.reset();
    if (f_voileSk == nullptr || f_voileSk->Getskeleton() == nullptr)
        return;
    // Built before the base curves, whose leech and foot are filled with the help of this plan.
    f_planDeCoupeTempRef = std::make_unique<t_plan_de_coupe>(f_voileSk, kPlanKindPanels);
    // Must come before the replay, because actions refer to base names such as "Tack" and
    // "[Luff]".
    CreerPointsEtCourbesDeBase();
    loadActionList();
}

// Requires a sail with a skeleton: both are dereferenced untested, updateWithVoileSk having
// checked them.
void t_gaugeParameters::CreerPointsEtCourbesDeBase() {
    t_skeleton& squelette = *f_voileSk->Getskeleton();
    const t_Contour& contour = squelette.Getcontour();
    t_polygone_3d chuteModifiee;
    t_polygone_3d chuteFinale;
    t_polygone_3d bordureModifiee;
    t_polygone_3d bordureFinale;
    f_voileSk->FillPolysChute(nullptr, &chuteModifiee, &chuteFinale, f_planDeCoupeTempRef.get(),
                              kPlanKindPanels);
    f_voileSk->FillPolysBordure(nullptr, &bordureModifiee, &bordureFinale, f_planDeCoupeTempRef.get(),
                                kPlanKindPanels);
    // Below this offset there is taken to be no luff tape. The "_iLt" points and curves are then
    // made from the plain ones, so a rule that names them works in both cases.
    const bool avecLt = squelette.GetLuffTapeOffset() >= 1e-6f;
    const t_polygone_3d guindantLt =
        avecLt ? squelette.GetPolygone_guindant_iLt() : contour.GetPolygone_guindant();

    const t_vect3 tack = contour.Pt_Guindant_a(0.0f);
    const t_vect3 headFwd = contour.Pt_Guindant_a(1.0f);
    // The count is checked because an empty curve has no first or last point; the plain ends stand
    // in for them.
    const t_vect3 tackLt = avecLt && guindantLt.GetCount() > 0 ? guindantLt.premier() : tack;
    const t_vect3 headFwdLt = avecLt && guindantLt.GetCount() > 0 ? guindantLt.dernier() : headFwd;
    const std::pair<const char*, t_vect3> points[] = {
        {"Tack", tack},       {"Clew", contour.Pt_Chute_a(0.0f)},
        {"HeadFwd", headFwd}, {"HeadAft", contour.Pt_Chute_a(1.0f)},
        {"Tack_iLt", tackLt}, {"HeadFwd_iLt", headFwdLt}};
    for (const auto& [nom, position] : points) {
        t_markagePoint point;
        point.Nom = nom;
        point.Position = position;
        f_markagesPoints.SET_valeur(f_markagesPoints.GetCount(), point);
    }

    // With a luff tape, the curves of the luff-tape luff start at its ends.
    const auto avecDebutLt = [&](const t_polygone_3d& p_poly, const t_vect3& p_debut) {
        // Works on a copy, leaving the source curve unchanged. The inserted point adds a straight
        // first segment: a start lying 0.02 before the old first point makes the curve 0.02
        // longer.
        t_polygone_3d poly(p_poly);
        if (avecLt)
            poly.inserer(p_debut, 0);
        return poly;
    };
    struct BaseCurve {
        const char* nom;
        t_polygone_3d poly;
        const char* depart;
        const char* arrivee;
    };
    // Leech and foot come in three forms: the plain name is the modified edge, "Mould" the edge of
    // the contour and "Final" the final edge. The brackets belong to the stored names, so exact
    // lookups need them.
    const BaseCurve courbes[] = {
        {"[Luff]", contour.GetPolygone_guindant(), "Tack", "HeadFwd"},
        {"[Leech]", chuteModifiee, "Clew", "HeadAft"},
        {"[LeechMould]", contour.GetPolygone_chute(), "Clew", "HeadAft"},
        {"[LeechFinal]", chuteFinale, "Clew", "HeadAft"},
        {"[Foot]", bordureModifiee, "Tack", "Clew"},
        {"[FootMould]", contour.GetPolygone_bordure(), "Tack", "Clew"},
        {"[FootFinal]", bordureFinale, "Tack", "Clew"},
        {"[Head]", contour.GetPolygone_corne(), "HeadFwd", "HeadAft"},
        {"[Luff_iLt]", guindantLt, "Tack_iLt", "HeadFwd_iLt"},
        {"[Foot_iLt]", avecDebutLt(bordureModifiee, tackLt), "Tack_iLt", "Clew"},
        {"[FootMould_iLt]", avecDebutLt(contour.GetPolygone_bordure(), tackLt), "Tack_iLt", "Clew"},
        {"[FootFinal_iLt]", avecDebutLt(bordureFinale, tackLt), "Tack_iLt", "Clew"},
        {"[Head_iLt]", avecDebutLt(contour.GetPolygone_corne(), headFwdLt), "HeadFwd_iLt", "HeadAft"},
    };
    for (const BaseCurve& base : courbes) {
        t_markageCourbe courbe;
        // Gives the record a polygon of its own, independent of the contour and of this local
        // table.
        courbe.Polygone = std::make_shared<t_polygone_3d>(base.poly);
        courbe.Nom = base.nom;
        courbe.NomPointDep = base.depart;
        courbe.NomPointArr = base.arrivee;
        // The two ends count as associated points, which is how getListNomCourbeAssociesAuPoint
        // finds a curve from "Tack" or "Clew".
        courbe.NomsPointsAssocies = std::make_shared<TStringList>();
        courbe.NomsPointsAssocies->Add(base.depart);
        courbe.NomsPointsAssocies->Add(base.arrivee);
        courbe.Dessiner = true;
        courbe.IsCourbeSurMoule = true;
        f_markagesCourbes.SET_valeur(f_markagesCourbes.GetCount(), courbe);
    }
}

// Replays a copy because evaluating an action can add to f_actions, as AjouterFormule does. The
// list is emptied first or those actions would appear twice. Records are not cleared here: calling
// this alone a second time would append the formula results again, which is why updateWithVoileSk
// empties them beforehand.
void t_gaugeParameters::loadActionList() {
    const t_liste_actions copie(*f_actions);
    f_actions->vider();
    for (int32_t i = 0; i < copie.GetCount(); ++i)
        EvaluerAction(copie.Get(i));
}

// Translates the stored names, by position, into the arguments of the matching computation. Names
// absent from a short list arrive as empty texts.
void t_gaugeParameters::EvaluerAction(const t_actionGauge& p_action) {
    if (p_action.TypesAction == FORMULA) {
        const TStringList& sorties = p_action.Liste_output;
        // The third output is the name of the measure type. A formula action with fewer outputs is
        // taken as having no unit.
        const t_TypeMesure type = sorties.GetCount() >= 3 ? measure_type_from_name(sorties[2]) : TM_SANSUNITE;
        AjouterFormule(gauge_at(sorties, 0), gauge_at(p_action.Liste_input, 0), gauge_at(sorties, 1), type,
                       trim_text(gauge_at(sorties, 3)), trim_text(gauge_at(sorties, 4)));
        return;
    }
    const TStringList& e = p_action.Liste_input;
    const TStringList& o = p_action.Liste_output;
    // Positions count from 0 here, whereas those in GaugeActionRoles count from 1.
    const auto in = [&](int p_i) { return gauge_at(e, p_i); };
    const auto out = [&](int p_i) { return gauge_at(o, p_i); };
    switch (p_action.TypesAction) {
    case GEODESIC_BETWEEN_POINT:
        calculGeodesicCurveBetweenPoints(in(0), in(1), out(0));
        break;
    case POSITION_POINT_ON_CURVE:
        // The sixth and seventh inputs may be absent, and then stand for "0" rather than an empty
        // text, so an action stored with five inputs still works.
        positionnerPointSurCourbe(in(0), in(1), in(2), in(3), in(4), e.GetCount() > 5 ? in(5) : "0",
                                  e.GetCount() > 6 ? in(6) : "0", out(0), out(1), out(2));
        break;
    case GEODESIC_BETWEEN_POINT_AND_CURVE:
        positionnerMinimumGeoSurCourbe(in(0), in(1), e.GetCount() > 2 ? in(2) : "0", out(0), out(1), out(2),
                                       out(3));
        break;
    case PROJECTION_POINT_ON_CURVE:
        projeterPointSurCourbe(in(0), in(1), in(2), out(0), out(1), out(2), out(3));
        break;
    case SMW:
        // The names are fixed and those stored in the action are ignored.
        // makeDisplayMarkeFromSelectedList looks for "SMW1", "SMW2" and "[SMW]" literally, so both
        // places have to change together.
        getSMW("[SMW]", "SMW1", "[Tack SMW1]", "[SMW1 HeadFwd]", "SMW2", "[Clew SMW2]", "[SMW2 HeadAft]");
        break;
    case POSITION_POINT_ON_CURVE_DIST_POINT:
        positionnerPointSurCourbeDistantAutrePoint(in(0), in(1), in(2), in(3), in(4), out(0));
        break;
    case LONGEST_GEODESIK:
        calculLongestGeodesic(in(0), in(1), out(0), out(1), out(2));
        break;
    case ANGLE:
        calculAngle(in(0), in(1), in(2), in(3), in(4), out(0));
        break;
    case INTERSECTION_CURVE:
        findIntersection(in(0), in(1), out(0));
        break;
    case STRAIGHT_LINE:
        calculStraightLineBetweenPoints(in(0), in(1), out(0));
        break;
    case EXTEND_CURVE:
        extendCurve(in(0), in(1), in(2), in(3), in(4), in(5), out(0), out(1));
        break;
    // Handled by the early return above; listed here so that the switch has a case for it.
    case FORMULA:
        break;
    }
}

// ---- values ----------------------------------------------------------------------------------

float t_gaugeParameters::AireMoule() const {
    // A sail without a mould surface has area 0, not an error.
    if (f_voileSk == nullptr || f_voileSk->GetsurfaceMoule() == nullptr)
        return 0.0f;
    return f_voileSk->GetsurfaceMoule()->superficie(false);
}

// The mould area less what the zone tree of the batten plan reports: 50 with 2 to take off gives
// 48. Without a plan or a tree it equals the mould area.
float t_gaugeParameters::AireVoile() const {
    float aire = AireMoule();
    if (f_voileSk != nullptr && f_voileSk->GetPlanDeLattes() != nullptr &&
        f_voileSk->GetPlanDeLattes()->Getarbre_zones() != nullptr)
        aire -= f_voileSk->GetPlanDeLattes()->Getarbre_zones()->SurfaceNegatifLattes();
    return aire;
}

void t_gaugeParameters::AnglesTetiere(float& pv_angle, float& pv_twist) const {
    // Cleared before the test so that both outputs hold 0 when there is no skeleton.
    pv_angle = 0.0f;
    pv_twist = 0.0f;
    if (f_voileSk == nullptr || f_voileSk->Getskeleton() == nullptr)
        return;
    const t_triangle& t = f_voileSk->Getskeleton()->Gettriangle();
    TriangleFrameAnglesOfPoint(t.amure, t.drisse, t.ecoute, t.drisse, t.corne, pv_angle, pv_twist);
}

// True means that the name is a built-in one, not that a value could be computed. Without a sail
// the value is 0 and the type is still set, so the caller does not go on to look for a curve of
// that name.
bool t_gaugeParameters::ValeurPredefinie(const std::string& p_nom, float& pv_valeur,
                                         t_TypeMesure& pv_type) const {
    const GaugeBuiltInName* entree = gauge_built_in(p_nom);
    if (entree == nullptr)
        return false;
    pv_type = entree->type;
    pv_valeur = 0.0f;
    if (f_voileSk == nullptr || f_voileSk->Getskeleton() == nullptr)
        return true;
    float angle = 0.0f;
    float twist = 0.0f;
    switch (entree->quantite) {
    case GaugeBuiltIn::Area:
    case GaugeBuiltIn::MouldArea:
        pv_valeur = AireMoule();
        break;
    case GaugeBuiltIn::SailArea:
        pv_valeur = AireVoile();
        break;
    case GaugeBuiltIn::Ratio: {
        const t_triangle& t = f_voileSk->Getskeleton()->Gettriangle();
        const double pied = gauge_norm(gauge_sub(gauge_vec(t.ecoute), gauge_vec(t.amure)));
        const double guindant = gauge_norm(gauge_sub(gauge_vec(t.drisse), gauge_vec(t.amure)));
        // Distance from tack to head over distance from tack to clew, so 12 over 4 gives 3. A foot
        // of zero length gives 0 instead of a division by zero.
        pv_valeur = pied > 0.0 ? static_cast<float>(guindant / pied) : 0.0f;
        break;
    }
    case GaugeBuiltIn::HeadAngle:
        AnglesTetiere(angle, twist);
        pv_valeur = angle;
        break;
    case GaugeBuiltIn::HeadTwist:
        AnglesTetiere(angle, twist);
        pv_valeur = twist;
        break;
    }
    return true;
}

// With a record given, its value is read directly and the name serves just for the sign of the
// head. With none, built-in names are tried first, then the curves regardless of case. An unknown
// name returns false with a cleared value and no unit.
bool t_gaugeParameters::RetourneValeurGauge(const t_markageCourbe* p_courbe, const std::string& p_nom,
                                            t_gaugeValue& pv_valeur) {
    pv_valeur = t_gaugeValue{};
    if (p_courbe == nullptr && ValeurPredefinie(p_nom, pv_valeur.value, pv_valeur.typeMesure))
        return true;
    // Declared at this level because p_courbe may point to it until the end of the method.
    t_markageCourbe trouvee;
    if (p_courbe == nullptr) {
        bool erreur = false;
        trouvee = f_markagesCourbes.GetMarkageCourbe(p_nom, erreur);
        if (erreur) {
            pv_valeur.typeMesure = TM_SANSUNITE;
            return false;
        }
        p_courbe = &trouvee;
    }
    // The presence of a polygon decides the kind: with one, the value is its developed length and
    // the type is length; without one, the stored formula result is copied.
    if (p_courbe->Polygone) {
        pv_valeur.value = p_courbe->Polygone->longueur_dev();
        pv_valeur.typeMesure = TM_LONGUEUR;
        // The head width is signed: negative when the peak lies forward of the tack-head line.
        if (p_nom == "[Head]" && f_voileSk != nullptr && f_voileSk->Getskeleton() != nullptr) {
            const t_triangle& t = f_voileSk->Getskeleton()->Gettriangle();
            const GaugeVec th = gauge_sub(gauge_vec(t.drisse), gauge_vec(t.amure));
            // The normal of the tack, head and clew triangle. Crossed with the luff chord it gives
            // w, which lies in the triangle's plane, square to the chord and pointing to the clew
            // side. With the tack at the origin, the head at (0,10,0) and the clew at (4,0,0), w
            // is (10,0,0); a peak 0.3 forward of the head gives a product of -3, so a length of
            // 0.3 becomes -0.3.
            GaugeVec n = gauge_cross(th, gauge_sub(gauge_vec(t.ecoute), gauge_vec(t.amure)));
            const double longueur = gauge_norm(n);
            // A flat triangle has no normal: n and w stay zero, the product is not negative and
            // the length keeps its sign.
            if (longueur > 0.0)
                n = {n.x / longueur, n.y / longueur, n.z / longueur};
            const GaugeVec w = gauge_cross(n, th);
            if (gauge_dot(gauge_sub(gauge_vec(t.corne), gauge_vec(t.drisse)), w) < 0.0)
                pv_valeur.value = -pv_valeur.value;
        }
    } else {
        pv_valeur.value = p_courbe->FormulaValue;
        pv_valeur.valueText = p_courbe->FormulaValueText;
        pv_valeur.typeMesure = p_courbe->FormulaTypeMesure;
        pv_valeur.unit = p_courbe->FormulaUnit;
        pv_valeur.comment = p_courbe->Comment;
    }
    // Copied for both kinds of record; this is how the warning of a formula that could not be
    // evaluated reaches the caller.
    pv_valeur.warning = p_courbe->Warning;
    return true;
}

// Short form without text, comment or warning. The outputs are written even when the name is
// unknown.
bool t_gaugeParameters::RetourneValeurGauge(const std::string& p_nom, float& pv_valeur, std::string& pv_unite,
                                            t_TypeMesure& pv_typeMesure) {
    t_gaugeValue valeur;
    const bool ok = RetourneValeurGauge(nullptr, p_nom, valeur);
    pv_valeur = valeur.value;
    pv_unite = valeur.unit;
    pv_typeMesure = valeur.typeMesure;
    return ok;
}

// Fills the other value type field by field; the return value tells whether the name was found.
bool t_gaugeParameters::RetourneValeurGauge(const std::string& p_nom, t_valeurGauge& pv_valeur) {
    t_gaugeValue valeur;
    const bool ok = RetourneValeurGauge(nullptr, p_nom, valeur);
    pv_valeur.valueText = valeur.valueText;
    pv_valeur.comment = valeur.comment;
    pv_valeur.warning = valeur.warning;
    pv_valeur.formulaUnit = valeur.unit;
    pv_valeur.typeMesure = valeur.typeMesure;
    pv_valeur.value = valeur.value;
    return ok;
}

// Leaves pv_point untouched when the name is unknown, unlike the overload that takes a record.
bool t_gaugeParameters::RetournePoint(const std::string& p_nom, t_vect3& pv_point) {
    bool erreur = false;
    const t_vect3 point = RetournePoint(nullptr, p_nom, erreur);
    if (!erreur)
        pv_point = point;
    return !erreur;
}

// Same check for a double, with the last two parameters in the opposite order; the value is
// narrowed to float before it is compared.
void t_gaugeParameters::CheckIfMRuleInBounds(const std::string& p_nom, t_TypeMesure p_typeMesure,
                                             std::string& pv_warning, double p_value) {
    CheckIfMRuleInBounds(p_nom, p_typeMesure, static_cast<float>(p_value), pv_warning);
}

// A given record wins and the name is then ignored. Otherwise an unknown name sets pv_erreur and
// returns the position of a default point.
t_vect3 t_gaugeParameters::RetournePoint(const t_markagePoint* p_point, const std::string& p_nom,
                                         bool& pv_erreur) const {
    if (p_point != nullptr) {
        pv_erreur = false;
        return p_point->Position;
    }
    return f_markagesPoints.GetMarkagePoint(p_nom, pv_erreur).Position;
}

// Adds to pv_warning when the value is outside its bounds and leaves it alone otherwise. Text
// measures and rules without an alert have nothing to check.
void t_gaugeParameters::CheckIfMRuleInBounds(const std::string& p_nom, t_TypeMesure p_typeMesure,
                                             float p_valeur, std::string& pv_warning) {
    if (p_typeMesure == TM_TEXT)
        return;
    const std::string nom = text_to_lower(p_nom);
    int indice = -1;
    // The first alert with this name counts, regardless of case; later ones are not looked at.
    for (int i = 0; i < f_alertsMeasurements.GetCount() && indice < 0; ++i)
        if (text_to_lower(f_alertsMeasurements[i]) == nom)
            indice = i;
    if (indice < 0)
        return;
    // A bound is a number, else the value of the rule of that name; a name no rule has is none.
    const auto borne = [&](const std::string& p_texte, double& pv_borne) {
        const std::string texte = trim_text(p_texte);
        if (texte.empty())
            return false;
        double nombre = 0.0;
        // A text that reads as infinite or not a number is not accepted as a number and is tried
        // as a rule name instead.
        if (read_decimal_text(texte, nombre) == 0 && std::isfinite(nombre)) {
            pv_borne = nombre;
            return true;
        }
        float valeur = 0.0f;
        std::string unite;
        t_TypeMesure type = TM_SANSUNITE;
        // Looked up at the moment of the check, so a bound such as "[Luff]" follows the present
        // length of that curve.
        if (!RetourneValeurGauge(texte, valeur, unite, type))
            return false;
        pv_borne = valeur;
        return true;
    };
    double minimum = 0.0;
    double maximum = 0.0;
    const bool avecMin = borne(gauge_at(f_alertsMin, indice), minimum);
    const bool avecMax = borne(gauge_at(f_alertsMax, indice), maximum);
    // The comparisons are strict: with bounds 10 and 12, the values 10 and 12 pass and 13 is
    // reported. A bound that is absent does not limit its side.
    if (!((avecMin && p_valeur < minimum) || (avecMax && p_valeur > maximum)))
        return;
    const t_TarvanoSoftware& application = tarvano_software();
    const t_Unite affichage = application.GetUnitForMeasureType(p_typeMesure, true);
    const int32_t chiffres = application.GetDigitsForMeasureType(p_typeMesure, true);
    const auto texte = [&](double p_borne) {
        // Bounds are compared in internal units and converted to the display unit for the message
        // alone.
        return format_measure(internal_unit_of_measure(p_typeMesure), affichage, p_typeMesure, p_borne,
                              chiffres, false);
    };
    // Keeps a warning that is already there, such as that of a failed formula, and puts the new
    // one after it.
    if (!pv_warning.empty())
        pv_warning += " / ";
    pv_warning += "Value out of range [";
    if (avecMin)
        pv_warning += texte(minimum) + " < ";
    pv_warning += " X ";
    if (avecMax)
        pv_warning += " < " + texte(maximum);
    pv_warning += "]";
}

// ---- selection -------------------------------------------------------------------------------

void t_gaugeParameters::makeDisplayMarkeFromSelectedList(const TStringList& p_noms, bool p_avecSousActions) {
    // Rebuilds the three index lists from scratch, so an earlier selection does not remain.
    f_indicesPointsSelectionnes.vider();
    f_indicesCourbesSelectionnes.vider();
    f_indicesActionsSelectionnes.vider();
    // Without sub-actions just the named curves are selected; points and actions stay empty.
    if (!p_avecSousActions) {
        for (int i = 0; i < p_noms.GetCount(); ++i)
            f_indicesCourbesSelectionnes.ajouter(f_markagesCourbes.Get_indexCourbe(p_noms[i]));
        return;
    }
    const int32_t nbActions = f_actions->GetCount();
    // One mark per action, so that one reached by several paths is walked once.
    std::vector<bool> actionsMarquees(static_cast<size_t>(nbActions), false);
    // Sets hold an index once and give it back in ascending order, whatever the order of the walk.
    std::set<int32_t> courbesMarquees;
    std::set<int32_t> pointsMarques;

    // The names an action outputs, points and curves, for the search of the action that makes a
    // name; the maximum-width action makes only its own three names there.
    const auto sorties = [&](int32_t p_indice, std::vector<std::string>& pv_points,
                             std::vector<std::string>& pv_courbes) {
        const t_actionGauge& action = f_actions->Get(p_indice);
        if (action.TypesAction == SMW) {
            pv_points = {"SMW1", "SMW2"};
            pv_courbes = {"[SMW]"};
            return;
        }
        const t_gaugeActionRoles& roles = GaugeActionRoles(action.TypesAction);
        // Positions past the end of a short action are passed over.
        for (int32_t position : roles.outputPoints)
            if (position <= action.Liste_output.GetCount())
                pv_points.push_back(action.Liste_output[position - 1]);
        for (int32_t position : roles.outputCurves)
            if (position <= action.Liste_output.GetCount())
                pv_courbes.push_back(action.Liste_output[position - 1]);
    };
    const auto entrees = [&](int32_t p_indice, std::vector<std::string>& pv_points,
                             std::vector<std::string>& pv_courbes) {
        const t_actionGauge& action = f_actions->Get(p_indice);
        // A formula has no input positions in the roles table. Its inputs are the curves whose
        // bracketed name occurs in its text, regardless of case; built-in names are not curves and
        // add nothing.
        if (action.TypesAction == FORMULA) {
            const std::string formule = text_to_lower(gauge_at(action.Liste_input, 0));
            for (int32_t k = 0; k < f_markagesCourbes.GetCount(); ++k) {
                const std::string& nom = f_markagesCourbes.Get(k)->Nom;
                if (formule.find(text_to_lower(gauge_bracketed(nom))) != std::string::npos &&
                    std::find(pv_courbes.begin(), pv_courbes.end(), nom) == pv_courbes.end())
                    pv_courbes.push_back(nom);
            }
            return;
        }
        const t_gaugeActionRoles& roles = GaugeActionRoles(action.TypesAction);
        for (int32_t position : roles.inputPoints)
            if (position <= action.Liste_input.GetCount())
                pv_points.push_back(action.Liste_input[position - 1]);
        for (int32_t position : roles.inputCurves)
            if (position <= action.Liste_input.GetCount())
                pv_courbes.push_back(action.Liste_input[position - 1]);
    };
    // Finds the first action that outputs exactly this name, searching points and curves
    // separately. A name no action makes, as with the base curve "[Luff]", gives -1, and there the
    // walk stops.
    const auto producteur = [&](const std::string& p_nom, bool p_point) {
        for (int32_t i = 0; i < nbActions; ++i) {
            std::vector<std::string> points;
            std::vector<std::string> courbes;
            sorties(i, points, courbes);
            const std::vector<std::string>& noms = p_point ? points : courbes;
            if (std::find(noms.begin(), noms.end(), p_nom) != noms.end())
                return i;
        }
        return -1;
    };
    const auto marquerPoint = [&](const std::string& p_nom) {
        const int32_t i = f_markagesPoints.Get_indexPoint(p_nom);
        if (i >= 0)
            pointsMarques.insert(i);
    };
    const auto marquerCourbe = [&](const std::string& p_nom) {
        // A name with no record is ignored, so callers may offer names of either kind.
        const int32_t i = f_markagesCourbes.Get_indexCourbe(p_nom);
        if (i >= 0)
            courbesMarquees.insert(i);
    };
    // Walked with a work list rather than by recursion: a long chain of rules from a file of
    // others must not exhaust the stack.
    std::vector<int32_t> aParcourir;
    const auto marquerAction = [&](int32_t p_indice) {
        // Marked before it is queued, so an action enters the work list once and rules that refer
        // to each other in a circle still come to an end.
        if (p_indice < 0 || actionsMarquees[static_cast<size_t>(p_indice)])
            return;
        actionsMarquees[static_cast<size_t>(p_indice)] = true;
        aParcourir.push_back(p_indice);
    };
    // Starts from each requested curve and walks back through what it was made of. If W is the
    // formula "[A]+1" and A the geodesic from P1 to P2, asking for W selects both actions, the
    // curves W and A and the points P1 and P2. Marks carry over to the next name, so shared steps
    // are not repeated.
    for (int i = 0; i < p_noms.GetCount(); ++i) {
        if (f_markagesCourbes.Get_indexCourbe(p_noms[i]) < 0)
            continue;
        marquerCourbe(p_noms[i]);
        marquerAction(producteur(p_noms[i], false));
        while (!aParcourir.empty()) {
            const int32_t action = aParcourir.back();
            aParcourir.pop_back();
            std::vector<std::string> pointsEntree;
            std::vector<std::string> courbesEntree;
            entrees(action, pointsEntree, courbesEntree);
            std::vector<std::string> pointsSortie;
            std::vector<std::string> courbesSortie;
            sorties(action, pointsSortie, courbesSortie);
            if (f_actions->Get(action).TypesAction == SMW) {
                // The maximum-width action shows every record it made, the edge pieces too.
                pointsSortie = gauge_tab(f_actions->Get(action).Liste_output);
                // The stored outputs mix points and curves, so the whole list is tried as both;
                // names of the wrong kind find no record and drop out.
                courbesSortie = pointsSortie;
            }
            for (const std::string& nom : pointsEntree)
                marquerPoint(nom);
            for (const std::string& nom : pointsSortie)
                marquerPoint(nom);
            for (const std::string& nom : courbesEntree)
                marquerCourbe(nom);
            for (const std::string& nom : courbesSortie)
                marquerCourbe(nom);
            // Inputs alone lead further back. The maximum-width action has none in the roles
            // table, so the walk ends with it.
            for (const std::string& nom : pointsEntree)
                marquerAction(producteur(nom, true));
            for (const std::string& nom : courbesEntree)
                marquerAction(producteur(nom, false));
        }
    }
    for (int32_t i : courbesMarquees)
        f_indicesCourbesSelectionnes.ajouter(i);
    for (int32_t i : pointsMarques)
        f_indicesPointsSelectionnes.ajouter(i);
    // Goes through the actions by index, so the selection lists them in the order of evaluation.
    for (int32_t i = 0; i < nbActions; ++i)
        if (actionsMarquees[static_cast<size_t>(i)])
            f_indicesActionsSelectionnes.ajouter(i);
    for (int i = 0; i < p_noms.GetCount(); ++i) {
        const int32_t courbe = f_markagesCourbes.Get_indexCourbe(p_noms[i]);
        if (courbe >= 0)
            f_indicesCourbesSelectionnes.ajouter(courbe);
    }
}

// The indices refer to f_nomsPolygoneUsedForGauge, not to the curve list, so they are turned into
// names first. Those outside that list are dropped.
void t_gaugeParameters::setListIndexJaugeSelectedForView(const t_liste_indice& p_indices,
                                                         bool p_avecSousActions) {
    TStringList noms;
    for (int32_t k = 0; k < p_indices.GetCount(); ++k) {
        const int32_t i = p_indices.get_valeur(k);
        if (i >= 0 && i < f_nomsPolygoneUsedForGauge.GetCount())
            noms.Add(f_nomsPolygoneUsedForGauge[i]);
    }
    makeDisplayMarkeFromSelectedList(noms, p_avecSousActions);
}

// Returns a new list, owned by the caller, with the actions that lead to one curve. It works
// through the selection, so the three index lists are replaced as a side effect.
std::unique_ptr<t_liste_actions> t_gaugeParameters::GetActionsListeCopyForAMRU(const std::string& p_nom) {
    TStringList noms;
    noms.Add(p_nom);
    makeDisplayMarkeFromSelectedList(noms, true);
    auto actions = std::make_unique<t_liste_actions>();
    // The indices come in ascending order, so the copies keep the order of the full list, which a
    // replay needs.
    for (int32_t k = 0; k < f_indicesActionsSelectionnes.GetCount(); ++k) {
        const t_actionGauge& action = f_actions->Get(f_indicesActionsSelectionnes.get_valeur(k));
        actions->AddAction(action.TypesAction, gauge_tab(action.Liste_input), gauge_tab(action.Liste_output));
    }
    return actions;
}

} // namespace tv
