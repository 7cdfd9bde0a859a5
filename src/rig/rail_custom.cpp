// The custom track: its parameters and description line, its polyline along the tubes of the
// scene, and its track line in the structural model.
#include "rig/rail_custom.h"

#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "rig/mat.h"
#include "rig/structural_elements.h"
#include "rig/structural_model.h"
#include "scene/des_appearance.h"
#include "scene/des_vocabulary.h"
#include "scene/elt3d_complexe.h"

#include <cmath>
#include <vector>

namespace tv {

namespace {

// One value of the description list, trimmed.
std::string rail_next_value(std::string& pv_ligne) {
    // Reading takes the value off the front of pv_ligne, so the order of the calls is the order of
    // the fields in the line.
    return trim_text(read_line_token(pv_ligne, false, false, false));
}

// Whether anything but blanks and the closing bracket is left to read.
bool rail_values_left(const std::string& p_ligne) {
    // A comma is not among the skipped characters, so a line left with separators alone still
    // counts as having values; an empty line does not.
    return p_ligne.find_first_not_of(" \t\r\n)") != std::string::npos;
}

// A point of the track with the section's fore-and-aft and athwartships directions there.
struct RailCustomPoint {
    t_vect3 R;
    t_vect3 Y;
    t_vect3 Z;
};

// Whether tube i runs forward; a tube without an orientation does.
bool rail_forward(const t_pRailCustom& p_params, int32_t p_i) {
    // The count is tested first, so GET_valeur is not asked for an index past the end when the
    // orientation list is shorter than the name list.
    return p_i >= p_params.listeOrientationsTubes.GetCount() ||
           p_params.listeOrientationsTubes.GET_valeur(p_i);
}

// Whether a point at developed length s stays within the range.
bool rail_in_range(float p_s, float p_debut, float p_fin) {
    // Both ends are strict and a negative end means no end. With a start of 0.5 and an end of 2.5,
    // a point at 0.5 or 2.5 is out and one at 1.0 is in. The default start of -1 is what keeps the
    // first point, whose length is 0.
    return p_s > p_debut && (p_fin < 0 || p_s < p_fin);
}

} // namespace

// ---- t_pRailCustom ------------------------------------------------------------------------------

t_pRailCustom::t_pRailCustom() {
    teinte = {50, 50, 50};
}

// The fields are listed by hand, so a field added to the class has to be added here too; otherwise
// a copy silently gets that field's initial value. get_copy and the copy constructor of
// t_RailCustom both rely on this list.
t_pRailCustom::t_pRailCustom(const t_pRailCustom& p_source)
    : t_pElt(p_source), f_ExcludedFromTrimmingPreProcess(p_source.GetExcludedFromTrimmingPreProcess()),
      f_LinkingCoeff(p_source.f_LinkingCoeff), listeNomsTubes(p_source.listeNomsTubes),
      listeOrientationsTubes(p_source.listeOrientationsTubes), idSection(p_source.idSection),
      f_CustomStartOffset(p_source.f_CustomStartOffset), f_CustomLength(p_source.f_CustomLength),
      f_SectionOffsetY(p_source.f_SectionOffsetY), f_SectionOffsetZ(p_source.f_SectionOffsetZ) {}

std::unique_ptr<t_pElt> t_pRailCustom::get_copy() const {
    return std::make_unique<t_pRailCustom>(*this);
}

void t_pRailCustom::SetExcludedFromTrimmingPreProcess(bool p_value) {
    f_ExcludedFromTrimmingPreProcess = p_value;
}

bool t_pRailCustom::GetExcludedFromTrimmingPreProcess() const {
    return f_ExcludedFromTrimmingPreProcess;
}

// Reads the values strictly in the order rail_custom_description_line writes them, each read
// shortening the local copy of the line. A change to the order or number of fields has to be made
// in both functions.
void t_pRailCustom::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    // Without an opening bracket nothing is left to read, so the lists end up empty and the other
    // fields take the defaults given in the calls below.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    // The leading value, written as 0, is read and dropped to reach the section number.
    rail_next_value(ligne);
    // The fallback here is 0, not the field's initial -1, and BuildMesh draws nothing for section
    // 0.
    idSection = text_to_int(rail_next_value(ligne), 0);
    const int32_t n = text_to_int(rail_next_value(ligne), 0);
    listeNomsTubes.Clear();
    listeOrientationsTubes.Clear();
    // A count beyond the values the line holds reads no further than its end.
    for (int32_t i = 0; i < n && rail_values_left(ligne); ++i) {
        // Name and orientation are added together, so the two lists keep the same length and index
        // i means the same tube in both. Names go through read_list_text because the writer
        // escapes them with escape_list_text.
        listeNomsTubes.Add(ascii_upper(trim_text(read_list_text(ligne))));
        // Only the value 1 means forward; an unreadable orientation is stored as backward, unlike
        // one absent from the list, which rail_forward takes as forward.
        listeOrientationsTubes.ajouter(text_to_int(rail_next_value(ligne), 0) == 1);
    }
    f_ExcludedFromTrimmingPreProcess = text_to_int(rail_next_value(ligne), 0) == 1;
    f_LinkingCoeff = static_cast<float>(text_to_float(rail_next_value(ligne), 1000000.0));
    f_CustomStartOffset = static_cast<float>(text_to_float(rail_next_value(ligne), -1.0));
    f_CustomLength = static_cast<float>(text_to_float(rail_next_value(ligne), -1.0));
    f_SectionOffsetY = static_cast<float>(text_to_float(rail_next_value(ligne), 0.0));
    f_SectionOffsetZ = static_cast<float>(text_to_float(rail_next_value(ligne), 0.0));
}

// Two tubes A (forward) and B (backward) on section 3, not excluded, give
// "description=(0,3,2,A,1,B,0,0," followed by the five decimal values and ")".
std::string rail_custom_description_line(const t_pRailCustom& p_params) {
    const int32_t n = p_params.listeNomsTubes.GetCount();
    std::string ligne = "description=(0," + std::to_string(p_params.idSection) + "," + std::to_string(n);
    // Going through rail_forward writes a tube that has no orientation as 1, so the pairs stay
    // complete and the count n matches what the reader expects.
    for (int32_t i = 0; i < n; ++i)
        ligne += "," + escape_list_text(p_params.listeNomsTubes[i]) + "," +
                 (rail_forward(p_params, i) ? "1" : "0");
    ligne += std::string(",") + (p_params.f_ExcludedFromTrimmingPreProcess ? "1" : "0");
    for (const float v : {p_params.f_LinkingCoeff, p_params.f_CustomStartOffset, p_params.f_CustomLength,
                          p_params.f_SectionOffsetY, p_params.f_SectionOffsetZ})
        ligne += "," + float_to_text(double(v));
    return ligne + ")";
}

// Turns a start and a length into an end measured from the beginning of the track. A length of 2
// with a start of 0.5 ends at 2.5; with the default start of -1 it ends at 2, since a negative
// start adds nothing. A length of 0 or below gives -1, which rail_in_range and the beam selection
// in ExportCSTObjects take as no end.
float RailCustomRangeEnd(const t_pRailCustom& p_params) {
    if (!(p_params.f_CustomLength > 0))
        return -1.0f;
    return p_params.f_CustomLength + (p_params.f_CustomStartOffset > 0 ? p_params.f_CustomStartOffset : 0.0f);
}

// ---- t_RailCustom: life cycle ---------------------------------------------------------------------

t_RailCustom::t_RailCustom(std::unique_ptr<t_pRailCustom> p_pRailCustom)
    : f_pRailCustom(std::move(p_pRailCustom)), f_pListePointsRail(std::make_unique<t_polygone_3d>()) {
    // The other methods dereference the parameters without a test, and ReInitFromParams does so a
    // few lines below, so a null argument is replaced by default parameters first.
    if (!f_pRailCustom)
        f_pRailCustom = std::make_unique<t_pRailCustom>();
    f_positionnementGlobal = true;
    SetLineWidth(3);
    // The call is qualified because virtual dispatch in a constructor stops at this class: a
    // derived class's override would not run here.
    t_RailCustom::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "RAILCUSTOM";
}

// Parameters and point list are duplicated, not shared, so changing a copy leaves its source
// alone. Both pointers of the source must be set, which the public constructor ensures.
t_RailCustom::t_RailCustom(const t_RailCustom& p_source)
    : t_ElementRig(p_source), f_pRailCustom(std::make_unique<t_pRailCustom>(*p_source.f_pRailCustom)),
      f_pListePointsRail(std::make_unique<t_polygone_3d>(*p_source.f_pListePointsRail)) {}

t_RailCustom::~t_RailCustom() = default;

std::unique_ptr<t_element3D> t_RailCustom::get_copy() const {
    // The copy constructor is protected, so std::make_unique cannot reach it and the object is
    // created with new.
    return std::unique_ptr<t_element3D>(new t_RailCustom(*this));
}

t_pElt* t_RailCustom::GetpElt() const {
    return f_pRailCustom.get();
}

// The base class goes first, then the placement is rebuilt from angles and posi, so the matrix set
// here is the one that stays. A change to either parameter reaches f_position only through this
// method, which invalider3D and Recalculer3D both call.
void t_RailCustom::ReInitFromParams(bool p_recurse) {
    t_ElementRig::ReInitFromParams(p_recurse);
    f_position = mat44_from_angles_translation(f_pRailCustom->angles, f_pRailCustom->posi, true);
}

void t_RailCustom::invalider3D() {
    t_ElementRig::invalider3D();
    ReInitFromParams(true);
}

void t_RailCustom::Recalculer3D() {
    t_ElementRig::Recalculer3D();
    ReInitFromParams(true);
}

bool t_RailCustom::GetExcludedFromTrimmingPreProcess() const {
    return f_pRailCustom->GetExcludedFromTrimmingPreProcess();
}

void t_RailCustom::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                         const TStringList* /*p_genresNonSauves*/,
                                         bool /*p_sauverSeulementVisibles*/,
                                         bool /*p_inclureMaillagesCaches*/) {
    p_liste.Add("[" + ElementKindToDesKeyword(kDesKindRailCustom));
    for (const std::string& ligne : DesBaseLines())
        p_liste.Add(ligne);
    for (const std::string& ligne : des_appearance_lines(*f_pRailCustom, true))
        p_liste.Add(ligne);
    p_liste.Add(rail_custom_description_line(*f_pRailCustom));
    p_liste.Add("]");
}

// ---- the tubes it refers to -------------------------------------------------------------------------

void t_RailCustom::GetRefElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                           bool p_seulementSiVisible,
                                           TStringList* pv_nomsElementsCorrespondants) {
    // A hidden track reports nothing when only visible elements are asked for.
    // GetRefInterneElementDependants applies the same test, so the two lists stay the same length.
    if (!f_aDessiner && p_seulementSiVisible)
        return;
    const t_pRailCustom& p = *f_pRailCustom;
    for (int32_t i = 0; i < p.listeNomsTubes.GetCount(); ++i) {
        // The position of a name among those added here is the index SetNomRefElementDependant
        // expects, counted from the track's first entry.
        pv_noms.Add(p.listeNomsTubes[i]);
        if (pv_nomsElementsCorrespondants != nullptr)
            pv_nomsElementsCorrespondants->Add(p.nom);
    }
}

void t_RailCustom::GetRefInterneElementDependants(TStringList& pv_noms, bool /*p_recurse*/,
                                                  bool p_seulementSiVisible) {
    if (!f_aDessiner && p_seulementSiVisible)
        return;
    // Empty names still have to be added, one per tube, so that this list lines up with the one
    // from GetRefElementDependants.
    for (int32_t i = 0; i < f_pRailCustom->listeNomsTubes.GetCount(); ++i)
        pv_noms.Add("");
}

// The name is replaced at its own position, so the tube order and the orientation stored under the
// same index still hold. An index out of range changes nothing, and the new name is stored as
// given, without the upper-casing done on reading.
void t_RailCustom::SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) {
    TStringList& noms = f_pRailCustom->listeNomsTubes;
    if (p_indice >= 0 && p_indice < noms.GetCount()) {
        noms.Delete(p_indice);
        noms.Insert(p_indice, p_nouveauNom);
    }
}

// ---- the mesh --------------------------------------------------------------------------------------

void t_RailCustom::BuildMesh() {
    // The base version is called by name, so the ReInitFromParams that this class's own
    // invalider3D adds does not run. It comes before the early return, so it also happens when no
    // track can be built.
    t_ElementRig::invalider3D();
    const t_pRailCustom& p = *f_pRailCustom;
    if (f_scene == nullptr || !(p.idSection == -1 || p.idSection >= 1))
        return;

    std::vector<RailCustomPoint> points;
    for (int32_t i = 0; i < p.listeNomsTubes.GetCount(); ++i) {
        auto* tube = dynamic_cast<t_Mat*>(f_scene->trouve_element(p.listeNomsTubes[i], false));
        if (tube == nullptr)
            continue;
        tube->GetNoeuds();
        t_mat44 B = mat44_identity();
        // B is an output of the search, so it is set back to the identity when the search fails;
        // the tube's points are then used as they are.
        if (!f_scene->trouve_chgt_repere_elem(tube, mat44_identity(), B))
            B = mat44_identity();
        const t_pMat& pt = tube->GetpMat();
        // The tube is left out only when all three conditions hold: it has a deformed rig, it is
        // not excluded from the trimming pre-process and it is not set to show its initial mesh.
        // The tubes after it are still laid.
        if (tube->HasDeformedRig() && !pt.GetExcludedFromTrimmingPreProcess() &&
            !pt.f_StructureShowInitialMesh)
            continue;
        const t_polygone_3d& ref = tube->Getpoly3dRefLine();
        const t_polygone_3d& avant = tube->Getpoly3dFaceAvant();
        const t_polygone_3d& arriere = tube->Getpoly3dFaceArriere();
        // The frame of the reference line's point k, the point R carried by B.
        const auto repere = [&](t_vect3 p_R, int32_t k) {
            // The tangent comes from the reference line at k even when p_R is a ring point. Both
            // ends of it are carried by B and then subtracted, so the translation of B cancels and
            // T, like Y and Z, is a direction in scene coordinates. T points against the tangent,
            // which fixes the sign of Z and so the side a positive f_SectionOffsetZ moves to. A
            // face line with no point k is replaced by p_R.
            const t_vect3 t = ref.TrouveTgteAtIndice(k, kRailCustomTangentStep);
            const t_vect3 R = mat44_transform_point(B, p_R);
            const t_vect3 Rt = mat44_transform_point(B, vect3_add(p_R, t));
            const t_vect3 A = mat44_transform_point(B, k < arriere.GetCount() ? arriere.Items(k) : p_R);
            const t_vect3 F = mat44_transform_point(B, k < avant.GetCount() ? avant.Items(k) : p_R);
            const t_vect3 Y = vect3_unit(vect3_sub(A, F));
            const t_vect3 T = vect3_unit(vect3_sub(R, Rt));
            return RailCustomPoint{R, Y, vect3_unit(vect3_cross(T, Y))};
        };
        std::vector<RailCustomPoint> tubePoints;
        if (p.idSection == -1) {
            for (int32_t k = 0; k < ref.GetCount(); ++k)
                tubePoints.push_back(repere(ref.Items(k), k));
        } else {
            const int32_t nPts = tube->GetNptsPerSec();
            const t_liste_vect3& noeuds = tube->GetNoeuds();
            // Nodes are numbered ring after ring and idSection counts from 1. With 12 points per
            // ring, section 3 on ring 2 is node 2 * 12 + 3 - 1 = 26. The last accepted section is
            // 11; a higher one leaves this tube without points.
            for (int32_t e = 0; p.idSection <= nPts - 1 && e < tube->GetNbSecGlob(); ++e) {
                const int32_t indice = e * nPts + p.idSection - 1;
                if (indice >= noeuds.GetCount())
                    continue;
                const t_vect3 R = noeuds.Items(indice);
                // The ring point needs a section frame, and the nearest point of the reference
                // line supplies its index. A negative index means none was found, and the ring is
                // skipped.
                const int32_t k = ref.trouveIndicePointPlusProche(R, 0);
                if (k >= 0)
                    tubePoints.push_back(repere(R, k));
            }
        }
        // A tube met backwards puts its points before the others, the last of them first.
        if (rail_forward(p, i))
            points.insert(points.end(), tubePoints.begin(), tubePoints.end());
        else
            points.insert(points.begin(), tubePoints.rbegin(), tubePoints.rend());
    }

    // The offset is applied before the lengths are summed, so the start offset and the length are
    // measured along the shifted line, not along the generatrix. Y and Z are unit vectors, so the
    // offsets are plain distances.
    if (std::fabs(p.f_SectionOffsetY) > kRailCustomNoOffset ||
        std::fabs(p.f_SectionOffsetZ) > kRailCustomNoOffset)
        for (RailCustomPoint& point : points)
            point.R = vect3_add(vect3_add_scaled(point.R, point.Y, p.f_SectionOffsetY),
                                vect3_scale(point.Z, p.f_SectionOffsetZ));

    const float fin = RailCustomRangeEnd(p);
    std::vector<t_vect3> gardes;
    // The length runs over the full list, including points that are not kept. The cut falls on
    // existing points: none is interpolated at the exact start or end, so the drawn track can be
    // shorter than f_CustomLength.
    float s = 0.0f;
    for (size_t j = 0; j < points.size(); ++j) {
        if (j > 0)
            s += vect3_distance(points[j - 1].R, points[j].R);
        if (rail_in_range(s, p.f_CustomStartOffset, fin))
            gardes.push_back(points[j].R);
    }
    // A single point makes no segment, so the method leaves before allocating a node that no mesh
    // cell would use.
    if (gardes.size() < 2)
        return;
    std::vector<int32_t> indices;
    for (const t_vect3& point : gardes)
        indices.push_back(Allouer_Noeud(point));
    // Each cell joins two consecutive nodes, so n kept points give n - 1 segments.
    for (size_t j = 0; j + 1 < indices.size(); ++j) {
        const int32_t paire[2] = {indices[j], indices[j + 1]};
        Allouer_maille(paire);
    }
}

// ---- the structural model ----------------------------------------------------------------------

bool t_RailCustom::RefusesCSTExport(const CSTExportContext& p_export) const {
    return IsCSTExportRefused(*this, p_export, {});
}

bool t_RailCustom::ExportCSTObjects(const CSTExportContext& p_export) {
    t_CST_listeObject* liste = GetCSTList(p_export);
    const std::string id = Getidentificateur();
    const t_modelType type = p_export.SuiviModel->f_modelType;
    // For this model type the export reports success without adding a track line.
    if (type == t_modelType::MT_NASTRAN)
        return true;
    const t_pRailCustom& p = *f_pRailCustom;
    const TStringList& tubes = p.listeNomsTubes;
    auto ligneRail = std::make_unique<t_CST_RLS>();
    // The reference is taken before the pointer is moved into the list, because ligneRail is empty
    // afterwards while the object is still being filled.
    t_CST_RLS& rls = *ligneRail;
    rls.source = id;
    rls.nomCST = id;
    rls.nSection = p.idSection;
    rls.y = p.f_SectionOffsetY;
    rls.z = p.f_SectionOffsetZ;
    liste->ajouter_element(std::move(ligneRail));
    t_CST_listeObject& racine = p_export.SuiviModel->GetListeObjRoot();
    // Here the track refers to the first tube's physical beam alone; the beam list, the points and
    // the cut to the range below are not used.
    if (type == t_modelType::MT_EF) {
        if (tubes.GetCount() > 0)
            rls.PhysicalBeam = racine.RecherchePhysicalBeamByIdent(tubes[0], true, true);
        return true;
    }

    // The beams, tube after tube, a reversed tube's in reverse order.
    const float fin = RailCustomRangeEnd(p);
    for (int32_t t = 0; t < tubes.GetCount(); ++t) {
        const size_t debut = rls.listePRL.size();
        // Beams are looked up as the tube's name, "_" and a number from 0, until one is not found,
        // so a gap in the numbering ends the tube.
        for (int32_t i = 0;; ++i) {
            ElementRefs trouves;
            racine.RecherchePRLByIdent(tubes[t] + "_" + std::to_string(i), true, trouves, true);
            auto* poutre = trouves.empty() ? nullptr : dynamic_cast<t_CST_PRL*>(trouves.front());
            if (poutre == nullptr)
                break;
            // A reversed tube inserts each further beam at the place where its own beams begin: 0,
            // then 1 0, then 2 1 0. The beams of earlier tubes lie before debut and are not moved.
            if (rail_forward(p, t) || i == 0)
                rls.listePRL.push_back(poutre);
            else
                rls.listePRL.insert(rls.listePRL.begin() + static_cast<std::ptrdiff_t>(debut), poutre);
        }
    }
    std::vector<t_CST_PRL*> poutres;
    float l = 0.0f;
    for (t_CST_PRL* poutre : rls.listePRL) {
        const float m = l + poutre->longueurNaturelle;
        // A beam is kept whole or not at all, from its natural length. With beams of length 1, a
        // start of 0.5 and an end of 2.5, only the one from 1 to 2 stays: the first begins too
        // early and the third ends at 3.
        if (l > p.f_CustomStartOffset && (fin < 0 || m < fin))
            poutres.push_back(poutre);
        l = m;
    }
    rls.listePRL = poutres;

    // The points of the tubes' generatrices, the joint points once.
    for (int32_t t = 0; t < tubes.GetCount(); ++t) {
        // Points are taken only from tubes already in the list of exported elements, so the tubes
        // have to be exported before the track. Otherwise the line keeps its beams but gets no
        // points from that tube.
        if (f_scene == nullptr || p_export.listeElemsAlreadyExported == nullptr ||
            p_export.listeElemsAlreadyExported->IndexOf(tubes[t]) < 0)
            continue;
        auto* tube = dynamic_cast<t_Mat*>(f_scene->trouve_element(tubes[t], false));
        if (tube == nullptr)
            continue;
        const t_liste_polygone_3d& generatrices = tube->GetlistePolysGeneratrices3DPourIQ();
        const int32_t g = p.idSection - 1;
        if (generatrices.GetCount() == 0 || g >= generatrices.GetCount())
            continue;
        // Section numbers count from 1 and generatrices from 0; a section below 1, such as -1 for
        // the centre line, takes the last generatrix.
        const t_polygone_3d& ligne = *generatrices.get_element(g < 0 ? generatrices.GetCount() - 1 : g);
        const int32_t n = ligne.GetCount();
        // This is read once before the loop, so the tube's own points do not affect it. From the
        // second contributing tube on, the first point in running order is dropped as the joint
        // already added by the tube before.
        const bool dejaPoints = rls.listePtsRLS.GetCount() > 0;
        for (int32_t k = 0; k < n; ++k) {
            const bool avant = rail_forward(p, t);
            if (dejaPoints && k == 0)
                continue;
            rls.listePtsRLS.ajouter(ligne.Items(avant ? k : n - 1 - k));
            rls.listePtsRLSMatSource.Add(tubes[t]);
        }
    }
    float s = 0.0f;
    t_polygone_3d gardes;
    TStringList sources;
    // Kept points go to separate lists because each length is measured to the neighbour in the
    // full list; removing points in place would change the lengths. Each point's source tube is
    // filtered with it, so both lists keep matching indices.
    for (int32_t j = 0; j < rls.listePtsRLS.GetCount(); ++j) {
        if (j > 0)
            s += vect3_distance(rls.listePtsRLS.Items(j - 1), rls.listePtsRLS.Items(j));
        if (!rail_in_range(s, p.f_CustomStartOffset, fin))
            continue;
        gardes.ajouter(rls.listePtsRLS.Items(j));
        sources.Add(rls.listePtsRLSMatSource[j]);
    }
    rls.listePtsRLS.transfererFrom(gardes);
    rls.listePtsRLSMatSource = sources;
    return true;
}

} // namespace tv
