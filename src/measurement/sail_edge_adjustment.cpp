// The automatic edge adjustments: a sail given measured edge lengths, head angle, head twist and,
// for sails with a head board, a width. Each sets up its own rules on the engine, builds its own
// adjustment list, places a starting outline and runs the adjustment hidden.
#include "boat/positioning/tri_cordes.h"
#include "boat/sail/proprietes_voile.h"
#include "boat/sail/sail_edges_measurements.h"
#include "boat/sail/voile_sk.h"
#include "foundation/vect_math.h"
#include "foundation/vect_value.h"
#include "measurement/gauge_parameters.h"
#include "measurement/sail_geometry_adjuster.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "surface/skeleton.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace tv {

namespace {

// Names ending in this suffix are the rules and points measured at the luff tape. The suffix is
// part of the text saved with the sail's adjustment lines, and previous_simple_edge_modes looks
// for the same spellings, so a change here has to be made there too.
const char* const kEdgeLt = "_iLt";

// The rule names of the simple set-up's choices.
struct EdgeRuleNames {
    // Each name serves three times: as the output of an engine action or the name of an edge
    // curve, as the rule the engine is asked to show, and as the target of an adjustment line.
    std::string luff;
    std::string leech;
    std::string foot;
    std::string head;
    // Empty without a width measure.
    std::string width;
};

// SetupSailEdgeGaugeActions and SimpleGeometryAdjustement both call this with the same choices,
// which keeps the rules created and the rules targeted identical. For example, a straight luff
// with p_iLt gives "LuffGeo_iLt", and a luff along the edge without it gives "[Luff]".
EdgeRuleNames edge_rule_names(bool p_LuffGeo, bool p_HeadGeo, int32_t p_FootMode, int32_t p_LeechMode,
                              int32_t p_widthMode, bool p_iLt) {
    const std::string lt = p_iLt ? kEdgeLt : "";
    EdgeRuleNames n;
    n.luff = p_LuffGeo ? "LuffGeo" + lt : (p_iLt ? "[Luff_iLt]" : "[Luff]");
    // Only the line to the forward head corner takes the suffix. The clew to head aft line and the
    // curve "[Leech]" do not use a tape point, so their names are the same whatever p_iLt says.
    n.leech = p_LeechMode == 1 ? "LeechGeoHeadAft" : p_LeechMode == 2 ? "LeechGeoHeadFwd" + lt : "[Leech]";
    n.foot = p_FootMode == 1   ? "FootGeo" + lt
             : p_FootMode == 2 ? "LP" + lt
                               : (p_iLt ? "[Foot_iLt]" : "[Foot]");
    n.head = p_HeadGeo ? "HeadGeo" + lt : (p_iLt ? "[Head_iLt]" : "[Head]");
    // Any other mode leaves the width name empty, which the set-up's last loop tests before it
    // adds a rule.
    if (p_widthMode == 1)
        n.width = "SMG" + lt;
    else if (p_widthMode == 2)
        n.width = "Sail-area";
    return n;
}

// The target rule names of the sail's stored adjustment lines.
std::set<std::string> stored_target_names(const t_VoileSk& p_voileSk) {
    // The names are read from the list saved in the sail's properties, not from the adjuster's own
    // list. The callers can therefore fill f_MRulesAjustementList first and still learn which
    // modes the sail was last adjusted with.
    std::set<std::string> noms;
    t_MRulesAjustementList liste;
    int32_t position = 0;
    try {
        liste.LoadFromStringList(p_voileSk.GetProprietesVoile().GetdefaultMRulesAjustementList(), position);
    } catch (const std::exception&) {
        // What was read before the damage still counts.
    }
    for (int32_t i = 0; i < liste.GetCount(); ++i)
        noms.insert(liste.get_element(i)->f_targetParam);
    return noms;
}

// The value starts at 0, so a rule for which the engine writes nothing reads as 0. The unit and
// measure type that come back are dropped.
float edge_rule_value(t_gaugeParameters& p_gauge, const std::string& p_nom) {
    float valeur = 0.0f;
    std::string unite;
    t_TypeMesure type = TM_SANSUNITE;
    p_gauge.RetourneValeurGauge(p_nom, valeur, unite, type);
    return valeur;
}

// Guards the skeleton against corners spoilt by a square root of a negative number or a division
// by zero: one NaN or infinite coordinate in any of the four corners rejects the whole outline.
bool edge_corners_finite(const t_triangle& t) {
    for (const t_vect3* p : {&t.amure, &t.drisse, &t.ecoute, &t.corne})
        for (float c : *p)
            if (!std::isfinite(c))
                return false;
    return true;
}

// One absolute tolerance serves lengths, angles and the sail area alike, in internal units. A NaN
// on either side compares false and so counts as not reached.
bool within_edge_tolerance(float p_valeur, float p_cible) {
    return std::fabs(p_valeur - p_cible) <= kAdjustTolerance;
}

// The starting corners of a gaff sail: the tack at the origin, the clew along -x, the throat by
// Heron from foot, luff and clew-to-throat, the peak from the clew by the leech and the angle the
// head closes, then turned to the head twist. False for lengths that make no such sail.
bool gaff_starting_corners(float p_luff, float p_foot, float p_clewThroat, float p_head, float p_leech,
                           float p_headTwist, t_triangle& pv_coins) {
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    // This also protects the divisions by p_foot, p_clewThroat and p_leech further down.
    for (float longueur : {p_luff, p_foot, p_clewThroat, p_head, p_leech})
        if (!(longueur > 0.0f))
            return false;
    // Half the perimeter of the triangle tack, clew, throat. Each difference below is positive
    // only if that side is shorter than the other two together, so flat and impossible triangles
    // are refused before Heron's square root.
    const double s = (double(p_clewThroat) + p_foot + p_luff) / 2.0;
    if (!(s - p_foot > 0.0) || !(s - p_luff > 0.0) || !(s - p_clewThroat > 0.0))
        return false;
    // An angle at the clew needs a cosine in [-1, 1]; outside, the corners would not be numbers.
    const double cosinus =
        (double(p_leech) * p_leech + double(p_clewThroat) * p_clewThroat - double(p_head) * p_head) /
        (2.0 * p_clewThroat * p_leech);
    // The law of cosines in the triangle clew, throat, peak, where the head is the side opposite
    // the clew. With leech 5, clew to throat 5 and head 6 the cosine is (25 + 25 - 36) / 50 =
    // 0.28. A head longer than the other two together gives less than -1, one shorter than their
    // difference more than 1.
    if (!(cosinus >= -1.0 && cosinus <= 1.0))
        return false;
    t_triangle t;
    t.amure = {0.0f, 0.0f, 0.0f};
    t.ecoute = {-p_foot, 0.0f, 0.0f};
    // The throat's height above the foot is twice Heron's area divided by the foot. With luff 5,
    // foot 6 and clew to throat 5, s is 8, the area is 12 and h is 4; the next line then gives 3,
    // which puts the throat at (-3, 4).
    const double h = 2.0 * std::sqrt(s * (s - p_foot) * (s - p_luff) * (s - p_clewThroat)) / p_foot;
    // Rounding can make h slightly larger than the luff when the luff stands square to the foot;
    // the max keeps the square root from turning that into NaN.
    const double avance = std::sqrt(std::max(0.0, double(p_luff) * p_luff - h * h));
    t.drisse = {static_cast<float>(-avance), static_cast<float>(h), 0.0f};
    const auto a = static_cast<float>(std::fabs(std::acos(cosinus)));
    // The throat is turned about the clew, in the sail's plane, by the angle the head closes. Only
    // the direction from the clew is kept, and the peak is then set along it at the leech length.
    t_vect3 direction = vect3_rotate_axis(t.ecoute, {0.0f, 0.0f, 1.0f}, t.drisse, a);
    direction = point3d_sub(direction, t.ecoute);
    vect3_normalize(direction);
    t.corne = vect3_add_scaled(t.ecoute, direction, p_leech);
    float angle = 0.0f;
    float twist = 0.0f;
    // The peak built so far lies flat in the plane of the other three corners. Its head angle is
    // read back and kept, while the twist read with it is discarded for p_headTwist when the peak
    // is placed again at the head length.
    TriangleFrameAnglesOfPoint(t.amure, t.drisse, t.ecoute, t.drisse, t.corne, angle, twist);
    TriangleFramePointFromAngles(t.amure, t.drisse, t.ecoute, p_head, angle, p_headTwist, 1, t.corne);
    if (!edge_corners_finite(t))
        return false;
    // The output is written only here, so a false return leaves the caller's corners as they were.
    pv_coins = t;
    return true;
}

} // namespace

// Recovers the modes of the last simple adjustment from the target names stored with the sail. In
// each group the first name found decides. The tape flag is shared by all the edges: one name with
// the suffix is enough to set it. An edge with no known name keeps its default.
SailEdgeModes previous_simple_edge_modes(const t_VoileSk* p_voileSk) {
    SailEdgeModes m;
    if (p_voileSk == nullptr)
        return m;
    const std::set<std::string> noms = stored_target_names(*p_voileSk);
    const auto a = [&](const char* p_nom) { return noms.count(p_nom) > 0; };
    // The empty branch for "[Luff]" is deliberate in effect: finding the plain name ends the
    // search, so neither flag changes and the names with the suffix are not tried.
    if (a("LuffGeo")) {
        m.luffGeo = true;
    } else if (a("[Luff]")) {
    } else if (a("LuffGeo_iLt")) {
        m.luffGeo = true;
        m.Mesures_iLt = true;
    } else if (a("[Luff_iLt]")) {
        m.Mesures_iLt = true;
    }
    if (a("HeadGeo")) {
        m.headGeo = true;
    } else if (a("HeadGeo_iLt")) {
        m.headGeo = true;
        m.Mesures_iLt = true;
    } else if (a("[Head]")) {
    } else if (a("[Head_iLt]")) {
        m.Mesures_iLt = true;
    }
    if (a("[Leech]")) {
        m.leechMode = 0;
    } else if (a("LeechGeoHeadAft")) {
        m.leechMode = 1;
    } else if (a("LeechGeoHeadFwd")) {
        m.leechMode = 2;
    } else if (a("LeechGeoHeadFwd_iLt")) {
        m.leechMode = 2;
        m.Mesures_iLt = true;
    }
    if (a("[Foot]")) {
        m.footMode = 0;
    } else if (a("[Foot_iLt]")) {
        m.footMode = 0;
        m.Mesures_iLt = true;
    } else if (a("FootGeo")) {
        m.footMode = 1;
    } else if (a("FootGeo_iLt")) {
        m.footMode = 1;
        m.Mesures_iLt = true;
    } else if (a("LP")) {
        m.footMode = 2;
    } else if (a("LP_iLt")) {
        m.footMode = 2;
        m.Mesures_iLt = true;
    }
    // A symmetrical sail has no leech line stored, as SimpleGeometryAdjustement leaves it out, so
    // its leech mode is derived from the luff: straight to head aft when the luff is straight,
    // along the edge otherwise.
    if (p_voileSk->Getskeleton() != nullptr && p_voileSk->Getskeleton()->GetSymetrique())
        m.leechMode = m.luffGeo ? 1 : 0;
    return m;
}

void SailGeometryAdjuster::SetupSailEdgeGaugeActions(t_VoileSk* p_voileSk,
                                                     t_gaugeParameters* p_gaugeParameters, bool p_LuffGeo,
                                                     bool p_HeadGeo, int32_t p_FootMode, int32_t p_LeechMode,
                                                     int32_t p_widthAdjustementMode, bool p_Mesures_iLt) {
    if (p_voileSk == nullptr || p_gaugeParameters == nullptr)
        return;
    t_gaugeParameters& g = *p_gaugeParameters;
    // The order matters: the engine is emptied first, then gets its actions, then the rule names
    // that refer to their results, and measures the sail last.
    g.viderGauge();
    const bool lt = p_Mesures_iLt;
    const std::string tack = lt ? "Tack_iLt" : "Tack";
    const std::string headFwd = lt ? "HeadFwd_iLt" : "HeadFwd";
    const std::string luffCurve = lt ? "[Luff_iLt]" : "[Luff]";
    const EdgeRuleNames n =
        edge_rule_names(p_LuffGeo, p_HeadGeo, p_FootMode, p_LeechMode, p_widthAdjustementMode, lt);
    const auto geodesique = [&](const std::string& p_de, const std::string& p_a, const std::string& p_nom) {
        g.AddAction(GEODESIC_BETWEEN_POINT, {p_de, p_a}, {p_nom});
    };
    // Only straight measures need an action of their own. A bracketed name such as "[Luff]"
    // denotes the edge curve, so a measure along the edge only has to be listed among the rule
    // names.
    if (p_LuffGeo)
        geodesique(tack, headFwd, n.luff);
    if (p_LeechMode == 1)
        geodesique("Clew", "HeadAft", n.leech);
    else if (p_LeechMode == 2)
        geodesique("Clew", headFwd, n.leech);
    if (p_FootMode == 1) {
        geodesique("Clew", tack, n.foot);
    } else if (p_FootMode == 2) {
        // The first output has to equal the foot name from edge_rule_names, "LP" or "LP_iLt",
        // since that is the rule the adjustment reads and targets.
        const std::vector<std::string> sorties =
            lt ? std::vector<std::string>{"LP_iLt", "LP_iLt_Pos", "LP_iLt_SubLuff1", "LP_iLt_SubLuff2"}
               : std::vector<std::string>{"LP", "LPPos", "LPSubLuff1", "LPSubLuff2"};
        g.AddAction(GEODESIC_BETWEEN_POINT_AND_CURVE, {luffCurve, "Clew", "0"}, sorties);
    }
    if (p_HeadGeo)
        geodesique(headFwd, "HeadAft", n.head);
    if (p_widthAdjustementMode == 1) {
        const std::string pointGuindant = lt ? "Luff_iLt_50" : "Luff50";
        // Half the edge's length: "50.0" read as a percentage; read as a distance in metres it
        // would put both points beyond the head of most sails.
        g.AddAction(POSITION_POINT_ON_CURVE, {luffCurve, "50.0", "1", "TU_M", "TU_M"},
                    {pointGuindant, pointGuindant + "Before", pointGuindant + "After"});
        // Both half-height points have to exist before the geodesic between them is added, since
        // it refers to them by name. The leech point is the same with or without tape measures.
        g.AddAction(POSITION_POINT_ON_CURVE, {"[Leech]", "50.0", "1", "TU_M", "TU_M"},
                    {"Leech50", "Leech50Before", "Leech50After"});
        geodesique(pointGuindant, "Leech50", n.width);
    }
    // Sail area, in width mode 2, appears only in this loop: it is requested by name and needs no
    // action above.
    for (const std::string* nom : {&n.luff, &n.leech, &n.foot, &n.head, &n.width})
        if (!nom->empty())
            g.AddRuleName(*nom);
    g.updateWithVoileSk(p_voileSk);
}

// Common end of both edge adjustments. It drops the saved sail, leaves automatic mode, gives back
// the loop count the adjuster had before the run and empties the list, so that the temporary
// target lines do not outlive it.
void SailGeometryAdjuster::FinirAjustementBords(int32_t p_nbLoops) {
    f_LayoutsMemoryStream.reset();
    f_modeAuto = false;
    f_nbLoops = p_nbLoops;
    ViderListe();
}

// Returns 2 when the sail already meets the targets with the same modes, 0 when there is no
// skeleton or engine, and otherwise the result of the run. The steps depend on their order: rules,
// target lines, comparison, saved copy, starting outline, run, record of the targets.
int32_t SailGeometryAdjuster::SimpleGeometryAdjustement(
    t_VoileSk* p_VoileSk, t_gaugeParameters* p_GaugeParameters, bool p_LuffGeo, bool p_HeadGeo,
    int32_t p_FootMode, int32_t p_LeechMode, float p_luff, float p_leech, float p_foot, float p_head,
    float p_headAngle, float p_headTwist, int32_t p_widthAdjustementMode, float p_widthTarget,
    bool p_Mesures_iLt, bool p_refreshInterface) {
    // Kept because the run replaces the loop count by kAdjustLoopsEdges; FinirAjustementBords puts
    // this value back.
    const int32_t boucles = f_nbLoops;
    // The caller hands the window's own sail and engine; this only makes sure of it.
    if (f_voileSk != p_VoileSk)
        SetvoileSk(p_VoileSk);
    if (f_GaugeParameters != p_GaugeParameters)
        SetGaugeParameters(p_GaugeParameters);
    SetupSailEdgeGaugeActions(p_VoileSk, p_GaugeParameters, p_LuffGeo, p_HeadGeo, p_FootMode, p_LeechMode,
                              p_widthAdjustementMode, p_Mesures_iLt);
    f_modeAuto = true;
    MAJ();
    // The list is emptied after MAJ, so the lines added below are the only ones the run sees,
    // whatever the refresh left there.
    ViderListe();
    const EdgeRuleNames n =
        edge_rule_names(p_LuffGeo, p_HeadGeo, p_FootMode, p_LeechMode, p_widthAdjustementMode, p_Mesures_iLt);
    t_skeleton* squelette = p_VoileSk != nullptr ? p_VoileSk->Getskeleton() : nullptr;
    const bool symetrique = squelette != nullptr && squelette->GetSymetrique();
    // Adds one target line: the rule to bring to a value, and the two parameters allowed to vary
    // for it. In the mode 1 lines these name an edge and the corner to move.
    const auto ajouter = [&](int32_t p_mode, const std::string& p_cible, float p_valeur,
                             const std::string& p_p1, const std::string& p_p2, bool p_symetrique) {
        auto a = std::make_unique<t_MRulesAjustement>();
        a->f_mode = p_mode;
        a->f_targetParam = p_cible;
        a->f_targetValue = p_valeur;
        a->f_param1 = p_p1;
        a->f_param2 = p_p2;
        a->f_symetricalModification = p_symetrique;
        f_MRulesAjustementList.ajouter(std::move(a));
    };
    ajouter(1, n.head, p_head, kAdjustPartHead, kAdjustPointHeadAft, false);
    ajouter(1, n.luff, p_luff, kAdjustPartLuff, kAdjustPointTack, false);
    // On a symmetrical sail the leech follows from the luff, so a line of its own would compete
    // with the luff's for the same shape.
    if (!symetrique)
        ajouter(1, n.leech, p_leech, kAdjustPartLeech, kAdjustPointClew, false);
    ajouter(1, n.foot, p_foot, kAdjustPartFoot, kAdjustPointClew, false);
    // Unlike the edge lines, this one moves no corner: it varies the luff's roach and camber
    // coefficients, with the symmetrical flag set.
    if (p_widthAdjustementMode > 0)
        ajouter(0, n.width, p_widthTarget, std::string(kAdjustPartLuff) + " " + kMRuleCoefRoach,
                kMRuleCoefCamber, true);

    int32_t resultat = 0;
    if (squelette != nullptr && p_GaugeParameters != nullptr) {
        t_gaugeParameters& g = *p_GaugeParameters;
        const float luff = edge_rule_value(g, n.luff);
        const float leech = edge_rule_value(g, n.leech);
        const float foot = edge_rule_value(g, n.foot);
        const float head = edge_rule_value(g, n.head);
        const float width = p_widthAdjustementMode > 0 ? edge_rule_value(g, n.width) : 0.0f;
        const auto cordesDeLaVoile = [&]() {
            auto parametres = std::make_unique<t_ptri_cordes>();
            parametres->f_Symmetrique = symetrique;
            auto cordes = std::make_unique<t_tri_Cordes>(std::move(parametres));
            cordes->Adapte(squelette->Gettriangle());
            return cordes;
        };
        float angleTetiere = 0.0f;
        float twistTetiere = 0.0f;
        {
            // The head angle and twist have no engine rule here; they are read from a chord
            // positioning fitted to the sail's present corners.
            const std::unique_ptr<t_tri_Cordes> cordes = cordesDeLaVoile();
            angleTetiere = cordes->GetByIndex(t_tri_Cordes::Angle_corne);
            twistTetiere = cordes->GetByIndex(t_tri_Cordes::Twist_corne);
        }
        const SailEdgeModes avant = previous_simple_edge_modes(p_VoileSk);
        const SailEdgeModes demandes{p_LuffGeo, p_HeadGeo, p_FootMode, p_LeechMode, p_Mesures_iLt};
        // All targets count here, including the leech of a symmetrical sail, which has no line in
        // the list. The width is compared only when a width mode was chosen.
        const bool atteint = within_edge_tolerance(luff, p_luff) && within_edge_tolerance(leech, p_leech) &&
                             within_edge_tolerance(foot, p_foot) && within_edge_tolerance(head, p_head) &&
                             within_edge_tolerance(angleTetiere, p_headAngle) &&
                             within_edge_tolerance(twistTetiere, p_headTwist) &&
                             (p_widthAdjustementMode <= 0 || within_edge_tolerance(width, p_widthTarget));
        // Equal lengths are not enough: a sail that measures right but was last adjusted with
        // other modes is run again.
        if (avant == demandes && atteint) {
            resultat = 2;
        } else {
            // The sail is written to memory before anything below changes its geometry, so the
            // stream holds its state from before the adjustment.
            f_LayoutsMemoryStream = std::make_unique<TMemoryStream>();
            p_VoileSk->Ecrire_StreamVoile(*f_LayoutsMemoryStream, false, "");
            f_nbLoops = kAdjustLoopsEdges;
            if (f_OnListChanged)
                f_OnListChanged();
            PrepareSailIfAlreadyAssociatedToAGeometry();

            // The starting outline, through a chord positioning on the targets.
            float H = p_head;
            float F = p_foot;
            if (p_Mesures_iLt) {
                // Lengths measured at the tape include its offset, which the outline's corners
                // must not. A head of 0.15 with an offset of 0.02 starts at 0.13; the floor of
                // 0.001 keeps a very short head or foot from becoming zero or negative.
                const float decalage = squelette->GetLuffTapeOffset();
                H = std::max(0.001f, H - decalage);
                F = std::max(0.001f, F - decalage);
            }
            float chute = p_leech;
            if (symetrique || p_LeechMode == 0) {
                // Here the outline takes its clew to forward head distance from luff, foot and
                // head instead of p_leech, as the diagonal of a trapezoid with two equal sides.
                // With luff 10, F 5 and H 1, m is 2 and l is 3, so the diagonal is sqrt(100 - 4 +
                // 9), about 10.25.
                const float m = (F - H) / 2.0f;
                const float l = (F + H) / 2.0f;
                chute = std::sqrt(p_luff * p_luff - m * m + l * l);
            }
            float bordure = F;
            if (p_FootMode == 2) {
                // In LP mode the foot target is the perpendicular from the clew to the luff, so
                // the real foot has to be computed. With luff 10, chute 10 and r 6, the
                // perpendicular meets the luff 8 below the head and 2 above the tack, and the foot
                // is sqrt(4 + 36), about 6.32.
                const float r = F;
                const float d = chute * chute - r * r;
                bordure =
                    d > 0.0f ? std::sqrt((p_luff - std::sqrt(d)) * (p_luff - std::sqrt(d)) + r * r) : p_foot;
            }
            const std::unique_ptr<t_tri_Cordes> cordes = cordesDeLaVoile();
            // Every parameter comes from the targets except the incidence, which is kept from the
            // sail's present position.
            cordes->SetParams(p_luff, chute, bordure, H, p_headAngle, p_headTwist,
                              cordes->GetpTriCordes().f_incidence);
            const t_triangle depart = cordes->GetTriangle();
            // If the targets give no usable corners, the run still takes place but starts from the
            // outline the sail already has.
            if (edge_corners_finite(depart)) {
                squelette->Settriangle(depart);
                p_VoileSk->invaliderVSk(false, false);
            }
            GoUpdateSail(p_refreshInterface);
            resultat = f_resAjustement;
        }
    }

    f_LayoutsMemoryStream.reset();
    if (p_VoileSk != nullptr) {
        // The targets asked for are remembered whenever there is a sail, whether the run
        // succeeded, failed or was not needed. Mode 0 marks a simple sail, and the gaff adjustment
        // writes 1.
        t_sailEdgesMeasurements m;
        m.initialized = true;
        m.mode = 0;
        m.luffGeo = p_LuffGeo;
        m.headGeo = p_HeadGeo;
        m.footMode = p_FootMode;
        m.leechMode = p_LeechMode;
        m.luffLength = p_luff;
        m.leechLength = p_leech;
        m.footLength = p_foot;
        m.clewThroatLength = 0.0f;
        m.headLength = p_head;
        m.headAngle = p_headAngle;
        m.headTwist = p_headTwist;
        m.leechRoachCamberDefined = false;
        m.leechRoachCamber = 0.0f;
        m.leechRoachCamberPosition = 0.0f;
        m.SymetricalSail = false;
        m.WidthAdjustementMode = 0;
        m.WidthTarget = 0.0f;
        m.Mesures_iLt = p_Mesures_iLt;
        p_VoileSk->SetLastSailEdgesMeasurements(m);
    }
    FinirAjustementBords(boucles);
    return resultat;
}

// Follows the same course as the simple adjustment, with five lengths and a twist as targets. The
// clew to throat length is the diagonal that fixes the shape of the four corners, which the edges
// alone would leave free. It returns 2 when already reached, 0 on failure, otherwise the result of
// the run.
int32_t SailGeometryAdjuster::GaffSailGeometryAdjustement(t_VoileSk* p_VoileSk,
                                                          t_gaugeParameters* p_GaugeParameters,
                                                          bool p_LuffGeo, bool p_FootGeo, bool p_HeadGeo,
                                                          bool p_LeechGeo, float p_luff, float p_foot,
                                                          float p_clewThroat, float p_head, float p_leech,
                                                          float p_headTwist, bool p_refreshInterface) {
    const int32_t boucles = f_nbLoops;
    if (f_voileSk != p_VoileSk)
        SetvoileSk(p_VoileSk);
    if (f_GaugeParameters != p_GaugeParameters)
        SetGaugeParameters(p_GaugeParameters);
    t_skeleton* squelette = p_VoileSk != nullptr ? p_VoileSk->Getskeleton() : nullptr;
    const std::string luffRule = p_LuffGeo ? "LuffGeo" : kAdjustPartLuff;
    const std::string leechRule = p_LeechGeo ? "LeechGeo" : kAdjustPartLeech;
    const std::string footRule = p_FootGeo ? "FootGeo" : kAdjustPartFoot;
    const std::string headRule = p_HeadGeo ? "HeadGeo" : kAdjustPartHead;
    const std::string clewThroatRule = "ClewThroatGeo";
    if (p_VoileSk != nullptr && p_GaugeParameters != nullptr) {
        t_gaugeParameters& g = *p_GaugeParameters;
        g.viderGauge();
        const auto geodesique = [&](bool p_droit, const char* p_de, const char* p_a,
                                    const std::string& p_nom) {
            // The action is added only for a straight measure, but the name is listed in both
            // cases, since a measure along the edge uses the edge's own curve.
            if (p_droit)
                g.AddAction(GEODESIC_BETWEEN_POINT, {p_de, p_a}, {p_nom});
            g.AddRuleName(p_nom);
        };
        geodesique(p_LuffGeo, "Tack", "HeadFwd", luffRule);
        geodesique(p_LeechGeo, "Clew", "HeadAft", leechRule);
        geodesique(p_FootGeo, "Clew", "Tack", footRule);
        geodesique(p_HeadGeo, "HeadFwd", "HeadAft", headRule);
        // A diagonal has no edge curve to follow, so this measure is always straight.
        geodesique(true, "Clew", "HeadFwd", clewThroatRule);
        g.AddRuleName(kAdjustHeadTwistRule);
        g.updateWithVoileSk(p_VoileSk);
    }
    f_modeAuto = true;
    MAJ();
    ViderListe();
    const auto ajouter = [&](int32_t p_mode, const std::string& p_cible, float p_valeur,
                             const std::string& p_p1, const std::string& p_p2) {
        auto a = std::make_unique<t_MRulesAjustement>();
        a->f_mode = p_mode;
        a->f_targetParam = p_cible;
        a->f_targetValue = p_valeur;
        a->f_param1 = p_p1;
        a->f_param2 = p_p2;
        f_MRulesAjustementList.ajouter(std::move(a));
    };
    // Between them these lines move the tack, the clew and the aft head corner. None names the
    // throat, which serves as the fixed point of the set.
    ajouter(1, luffRule, p_luff, kAdjustPartLuff, kAdjustPointTack);
    ajouter(1, footRule, p_foot, kAdjustPartFoot,
            std::string(kAdjustPointTack) + kAdjustPointsJoin + kAdjustPointClew);
    ajouter(1, clewThroatRule, p_clewThroat, kAdjustPartLeech, kAdjustPointClew);
    ajouter(1, headRule, p_head, kAdjustPartHead, kAdjustPointHeadAft);
    ajouter(1, leechRule, p_leech, kAdjustPartLeech, kAdjustPointHeadAft);
    // The twist line uses mode 2 and names no edge or corner.
    ajouter(2, kAdjustHeadTwistRule, p_headTwist, "", "");

    int32_t resultat = 0;
    if (squelette != nullptr && p_GaugeParameters != nullptr) {
        t_gaugeParameters& g = *p_GaugeParameters;
        const t_triangle& t = squelette->Gettriangle();
        float angle = 0.0f;
        float twist = 0.0f;
        // The present twist is measured in the same frame gaff_starting_corners uses to set it, so
        // the two values can be compared directly. The angle is not a target and is ignored.
        TriangleFrameAnglesOfPoint(t.amure, t.drisse, t.ecoute, t.drisse, t.corne, angle, twist);
        const bool atteint = within_edge_tolerance(edge_rule_value(g, luffRule), p_luff) &&
                             within_edge_tolerance(edge_rule_value(g, footRule), p_foot) &&
                             within_edge_tolerance(edge_rule_value(g, clewThroatRule), p_clewThroat) &&
                             within_edge_tolerance(edge_rule_value(g, headRule), p_head) &&
                             within_edge_tolerance(edge_rule_value(g, leechRule), p_leech) &&
                             within_edge_tolerance(twist, p_headTwist);
        const std::set<std::string> noms = stored_target_names(*p_VoileSk);
        // Each flag must agree with the presence of its straight name in the stored list. A sail
        // with no stored lines therefore matches a request in which all four measures follow the
        // edges.
        const bool memesModes =
            (noms.count("LuffGeo") > 0) == p_LuffGeo && (noms.count("FootGeo") > 0) == p_FootGeo &&
            (noms.count("HeadGeo") > 0) == p_HeadGeo && (noms.count("LeechGeo") > 0) == p_LeechGeo;
        if (memesModes && atteint) {
            resultat = 2;
        } else {
            f_LayoutsMemoryStream = std::make_unique<TMemoryStream>();
            p_VoileSk->Ecrire_StreamVoile(*f_LayoutsMemoryStream, false, "");
            f_nbLoops = kAdjustLoopsEdges;
            if (f_OnListChanged)
                f_OnListChanged();
            PrepareSailIfAlreadyAssociatedToAGeometry();
            t_triangle depart;
            // Lengths that make no gaff sail fail before any corner moves.
            if (gaff_starting_corners(p_luff, p_foot, p_clewThroat, p_head, p_leech, p_headTwist, depart)) {
                // Corners are set and the sail invalidated before the run, so that it does not
                // work on geometry computed from the old outline.
                squelette->Settriangle(depart);
                p_VoileSk->invaliderVSk(false, false);
                GoUpdateSail(p_refreshInterface);
                resultat = f_resAjustement;
            }
        }
    }

    f_LayoutsMemoryStream.reset();
    if (p_VoileSk != nullptr) {
        t_sailEdgesMeasurements m;
        m.initialized = true;
        m.mode = 1;
        m.luffGeo = p_LuffGeo;
        m.headGeo = p_HeadGeo;
        // The shared record holds modes rather than flags, so the two gaff flags become 1 for
        // straight and 0 for along the edge. The head angle is stored as 0 because a gaff sail has
        // no such target.
        m.footMode = p_FootGeo ? 1 : 0;
        m.leechMode = p_LeechGeo ? 1 : 0;
        m.luffLength = p_luff;
        m.leechLength = p_leech;
        m.footLength = p_foot;
        m.clewThroatLength = p_clewThroat;
        m.headLength = p_head;
        m.headAngle = 0.0f;
        m.headTwist = p_headTwist;
        m.leechRoachCamberDefined = false;
        m.leechRoachCamber = 0.0f;
        m.leechRoachCamberPosition = 0.0f;
        m.SymetricalSail = false;
        m.WidthAdjustementMode = 0;
        m.WidthTarget = 0.0f;
        m.Mesures_iLt = false;
        p_VoileSk->SetLastSailEdgesMeasurements(m);
    }
    FinirAjustementBords(boucles);
    return resultat;
}

} // namespace tv
