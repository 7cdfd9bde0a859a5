/*
 * Keeps the tree of a structural model under construction, with its lookups, naming rules and
 * axes. t_SuiviModelFile owns the root list; sublists made by Create_CST_listeObject carry the
 * same topliste, so a lookup can start from the root wherever it is called. The lookups share one
 * traversal and differ in the class they accept and in how they compare names. The constructor and
 * RAZSuiviCST both leave an empty tree, restarted counters and default options, so options have to
 * be set after them. Free functions build node names and the matrices between scene and model
 * axes.
 */
#include "rig/structural_model.h"

#include "foundation/vect_math.h"
#include "platform/codecs.h"
#include "platform/text_utils.h"
#include "rig/structural_elements.h"

#include <algorithm>
#include <functional>

namespace tv {

namespace {

bool same_ignoring_case(std::string_view p_a, std::string_view p_b) {
    return compare_text_ignore_case(p_a, p_b) == 0;
}

// The name, lower-cased, holds the lower-cased identifier, or "iq_" and it, between double quotes.
bool holds_quoted(const std::string& p_nom, const std::string& p_identMinuscule) {
    // Only the name is lowered here, so callers must pass the identifier already in lower case.
    // The quotes make the match exact: searching for mast finds "mast" or "iq_mast" inside a
    // longer name, but not "mast2".
    const std::string nom = ascii_lower(p_nom);
    return nom.find('"' + p_identMinuscule + '"') != std::string::npos ||
           nom.find('"' + std::string(kCSTPrefixeIQ) + p_identMinuscule + '"') != std::string::npos;
}

// Visits what the lookups examine, in their order: the list's own children, then with recursion
// each child list the same way. Stops as soon as the visitor returns true.
bool visit(const t_CST_listeObject& p_liste, bool p_recursion,
           const std::function<bool(t_element3D*)>& p_visiteur) {
    // Children of one list are all seen before any grandchild: for a beam, a sublist holding X,
    // then a node, the order is beam, sublist, node, X. Lookups that return the first match depend
    // on this order.
    const t_liste_elements_3d& enfants = p_liste.Getelements();
    for (int32_t i = 0; i < enfants.GetCount(); ++i)
        if (p_visiteur(enfants.get_element(i)))
            return true;
    if (!p_recursion)
        return false;
    // A second pass over the same children, this time to enter the lists; the lists themselves
    // were already shown to the visitor in the first.
    for (int32_t i = 0; i < enfants.GetCount(); ++i)
        if (const auto* sousListe = dynamic_cast<const t_CST_listeObject*>(enfants.get_element(i)))
            if (visit(*sousListe, true, p_visiteur))
                return true;
    // False tells the calling level that nobody asked to stop, so it goes on with its next
    // sublist.
    return false;
}

// Where a lookup starts: the build's root when asked "from the top" and known.
const t_CST_listeObject& start(const t_CST_listeObject& p_liste, bool p_depuisLeHaut) {
    // A list without a topliste searches from itself, even when the top was asked for.
    return p_depuisLeHaut && p_liste.topliste != nullptr ? *p_liste.topliste : p_liste;
}

// The first element of class T that matches, or nil.
template <class T, class Match>
T* find_first(const t_CST_listeObject& p_liste, bool p_recursion, bool p_depuisLeHaut, Match p_match) {
    T* trouve = nullptr;
    visit(start(p_liste, p_depuisLeHaut), p_recursion, [&](t_element3D* p_element) {
        // The cast also lets through classes derived from T. With T = t_element3D it filters
        // nothing, and the predicate must then sort the classes itself.
        auto* candidat = dynamic_cast<T*>(p_element);
        if (candidat == nullptr || !p_match(*candidat))
            return false;
        trouve = candidat;
        return true;
    });
    return trouve;
}

// Every element of class T that matches, appended in order.
template <class T, class Match>
void find_all(const t_CST_listeObject& p_liste, bool p_recursion, bool p_depuisLeHaut,
              ElementRefs& pv_resultat, Match p_match) {
    // Results are added to what pv_resultat already holds, so several searches can fill one list;
    // a caller who wants only this search must clear it first.
    visit(start(p_liste, p_depuisLeHaut), p_recursion, [&](t_element3D* p_element) {
        auto* candidat = dynamic_cast<T*>(p_element);
        if (candidat != nullptr && p_match(*candidat))
            pv_resultat.push_back(candidat);
        // Never stops the traversal, since later elements may match too.
        return false;
    });
}

// A node can carry several names, and one match is enough; a node without names never matches.
bool has_name(const t_CST_PT& p_node, const std::function<bool(const std::string&)>& p_match) {
    for (int i = 0; i < p_node.nomsCST.GetCount(); ++i)
        if (p_match(p_node.nomsCST[i]))
            return true;
    return false;
}

} // namespace

// Any integer other than 1, 2 or 3, negative ones included, gives MT_ZIZURODU.
t_modelType IntToModelType(int32_t p_valeur) {
    switch (p_valeur) {
    case 1:
        return t_modelType::MT_NASTRAN;
    case 2:
        return t_modelType::MT_EF;
    case 3:
        return t_modelType::MT_IQ;
    default:
        return t_modelType::MT_ZIZURODU;
    }
}

// ---- the structural lists ----------------------------------------------------------------------------

t_CST_listeObject::t_CST_listeObject(const t_CST_listeObject& p_source) : t_elt3d_complexe(p_source) {}

t_CST_listeObject::~t_CST_listeObject() = default;

// The copy constructor passes only the base part on, so members that t_CST_listeObject declares
// itself are not taken from the source.
std::unique_ptr<t_element3D> t_CST_listeObject::get_copy() const {
    return std::make_unique<t_CST_listeObject>(*this);
}

// The new list is not yet part of the tree: the caller owns it and must add it somewhere. Sharing
// topliste lets a search from the top, started in the sublist, reach the whole model.
std::unique_ptr<t_elt3d_complexe> t_CST_listeObject::Create_CST_listeObject(const std::string& p_nomCST) {
    auto liste = std::make_unique<t_CST_listeObject>();
    liste->nomCST = p_nomCST;
    liste->reassigne_scene(Getscene());
    liste->topliste = topliste;
    return liste;
}

void t_CST_listeObject::vider() {
    f_elements.vider();
}

// Ownership passes to the caller, and this list is left empty without any child being destroyed.
std::vector<std::unique_ptr<t_element3D>> t_CST_listeObject::viderSansDetruire() {
    std::vector<std::unique_ptr<t_element3D>> enfants = f_elements.vider_sans_detruire();
    // They come back from the last; hand them over in their order.
    std::reverse(enfants.begin(), enfants.end());
    return enfants;
}

void t_CST_listeObject::RecherchePRLByIdent(const std::string& p_ident, bool p_recursion,
                                            ElementRefs& pv_resultat, bool p_depuisLeHaut) {
    // Lowered because holds_quoted expects it. Both sides are trimmed, so spaces around a beam's
    // name or the identifier do not matter.
    const std::string k = ascii_lower(trim_text(p_ident));
    find_all<t_CST_PRL>(*this, p_recursion, p_depuisLeHaut, pv_resultat, [&](const t_CST_PRL& p_beam) {
        const std::string n = trim_text(p_beam.nomCST);
        return same_ignoring_case(n, k) || holds_quoted(n, k);
    });
}

// Names are compared whole apart from case: an annotation or an "iq_" prefix in a node's name
// prevents a match here, unlike in RecherchePTDPTSByIdent.
t_CST_PTD* t_CST_listeObject::RecherchePTDByIdent(const std::string& p_ident, bool p_recursion,
                                                  bool p_depuisLeHaut) {
    return find_first<t_CST_PTD>(*this, p_recursion, p_depuisLeHaut, [&](const t_CST_PTD& p_node) {
        return has_name(p_node, [&](const std::string& p_nom) { return same_ignoring_case(p_nom, p_ident); });
    });
}

t_CST_PT* t_CST_listeObject::RecherchePTDPTSByIdent(const std::string& p_ident, bool p_recursion,
                                                    bool p_prefixeIQ, bool p_depuisLeHaut) {
    const std::string identIQ = kCSTPrefixeIQ + ascii_lower(p_ident);
    return find_first<t_CST_PT>(*this, p_recursion, p_depuisLeHaut, [&](const t_CST_PT& p_node) {
        const auto* pts = dynamic_cast<const t_CST_PTS*>(&p_node);
        // A t_CST_PTS counts only when its Nature is NPTS_Pos, while a t_CST_PTD always counts.
        // This keeps rotation nodes out of the result.
        const bool position = pts != nullptr ? pts->Nature == t_NaturePTS::NPTS_Pos
                                             : dynamic_cast<const t_CST_PTD*>(&p_node) != nullptr;
        if (!position)
            return false;
        // Annotations are removed from the node's name but not from p_ident. With p_prefixeIQ,
        // Mast|Top also finds iq_mast|top.
        return has_name(p_node, [&](const std::string& p_nom) {
            const std::string nom = StripCSTNameAnnotation(p_nom);
            return same_ignoring_case(nom, p_ident) || (p_prefixeIQ && same_ignoring_case(nom, identIQ));
        });
    });
}

t_CST_PhysicalBeam* t_CST_listeObject::RecherchePhysicalBeamByIdent(const std::string& p_ident,
                                                                    bool p_recursion, bool p_depuisLeHaut) {
    return find_first<t_CST_PhysicalBeam>(
        *this, p_recursion, p_depuisLeHaut, [&](const t_CST_PhysicalBeam& p_beam) {
            // An empty identifier accepts the first physical beam met, whatever its name.
            return p_ident.empty() || same_ignoring_case(p_beam.nomCST, p_ident);
        });
}

t_CST_PT* t_CST_listeObject::RecherchePTDPTSPosPlusProche(t_vect3 p_point, float& pv_distMinSq,
                                                          t_CST_PTS*& pv_rotation, bool p_depuisLeHaut,
                                                          bool p_recursion) {
    // pv_distMinSq goes in as the squared search radius and comes out as the squared distance
    // found: starting at 4, only nodes nearer than 2 are considered. With none, the result and
    // pv_rotation are null and the value is unchanged, so successive calls can narrow the same
    // bound.
    t_CST_PT* plusProche = nullptr;
    pv_rotation = nullptr;
    visit(start(*this, p_depuisLeHaut), p_recursion, [&](t_element3D* p_element) {
        t_CST_PTS* rotation = nullptr;
        if (auto* pts = dynamic_cast<t_CST_PTS*>(p_element)) {
            // Rotation nodes are not candidates; they are only reported through the position node
            // they go with.
            if (pts->Nature != t_NaturePTS::NPTS_Pos)
                return false;
            rotation = pts->lienPAssoc;
        } else if (auto* ptd = dynamic_cast<t_CST_PTD*>(p_element)) {
            rotation = ptd->lienPr;
        } else {
            return false;
        }
        const float d = vect3_distance_sq(p_point, GetCSTPointAbsolutePos(p_element));
        // Strictly nearer, so of two nodes at the same distance the first one visited wins.
        if (d < pv_distMinSq) {
            pv_distMinSq = d;
            plusProche = static_cast<t_CST_PT*>(p_element);
            pv_rotation = rotation;
        }
        return false;
    });
    return plusProche;
}

void t_CST_listeObject::RechercheRLSByIdent(const std::string& p_ident, bool p_recursion,
                                            ElementRefs& pv_resultat, bool p_depuisLeHaut) {
    const std::string k = ascii_lower(p_ident);
    find_all<t_CST_RLS>(*this, p_recursion, p_depuisLeHaut, pv_resultat, [&](const t_CST_RLS& p_ligne) {
        // An empty identifier collects every t_CST_RLS reached.
        return p_ident.empty() || same_ignoring_case(p_ligne.nomCST, p_ident) ||
               holds_quoted(p_ligne.nomCST, k);
    });
}

t_element3D* t_CST_listeObject::RechercheRLSorBLSEGByIdent(const std::string& p_ident, bool p_recursion,
                                                           bool p_depuisLeHaut) {
    // Searches on the common base class so that both kinds compete in a single traversal: the
    // first match in visiting order wins, whichever its class. Quoted names are not looked into
    // here.
    return find_first<t_element3D>(*this, p_recursion, p_depuisLeHaut, [&](const t_element3D& p_element) {
        if (const auto* ligne = dynamic_cast<const t_CST_RLS*>(&p_element))
            return same_ignoring_case(ligne->nomCST, p_ident);
        if (const auto* segment = dynamic_cast<const t_CST_BLSEG*>(&p_element))
            return same_ignoring_case(segment->nomCST, p_ident);
        return false;
    });
}

t_CST_SFT* t_CST_listeObject::RechercheSFTByIdent(const std::string& p_ident, bool p_recursion,
                                                  bool p_depuisLeHaut) {
    // The lowered form serves both tests, since the first one ignores case anyway.
    const std::string k = ascii_lower(p_ident);
    return find_first<t_CST_SFT>(*this, p_recursion, p_depuisLeHaut, [&](const t_CST_SFT& p_cable) {
        return same_ignoring_case(p_cable.nomCST, k) || holds_quoted(p_cable.nomCST, k);
    });
}

// ---- sail and wing records ----------------------------------------------------------------------------

int32_t t_SuiviModelSailList::GetIndiceVoileFromStringIdent(const std::string& p_ref) const {
    // Records without a sail object are passed over but still count in the index; -1 means that no
    // sail has this identifier.
    for (int32_t i = 0; i < GetCount(); ++i) {
        const t_SuiviModelSail* record = Items(i);
        if (record->f_SailObject != nullptr &&
            same_ignoring_case(record->f_SailObject->Getidentificateur(), p_ref))
            return i;
    }
    return -1;
}

// ---- the build state ------------------------------------------------------------------------------------

t_SuiviModelFile::t_SuiviModelFile(t_modelType p_modelType, int32_t p_FSIVersion, bool p_miroirIQ)
    : f_modelType(p_modelType), f_FSIVersion(p_FSIVersion),
      f_MatMiseEnPlaceCST(GetCSTPlacementMatrix(p_modelType, p_miroirIQ)),
      f_listeObjRoot(std::make_unique<t_CST_listeObject>()), f_Version(kCSTModelVersion) {
    f_listeObjRoot->nomCST = kCSTRootName;
    // The root is its own top, and sublists inherit this pointer from the list that creates them.
    // The reset that follows empties the root, so the root has to exist by then.
    f_listeObjRoot->topliste = f_listeObjRoot.get();
    RAZSuiviCST();
}

t_SuiviModelFile::~t_SuiviModelFile() {
    // The lists that only refer to objects of the tree go first, so that none outlives them.
    f_ListeObjAEcrireALaFin.clear();
    f_IQ_listePTSPTD_LuffSpline1Points.clear();
    f_IQ_listePTSPTD_LuffSpline2Points.clear();
    f_IQ_listePTSPTD_InTheMastPoints.clear();
    f_SailsInfos.vider();
    f_listeObjRoot.reset();
}

// Puts the counters back to their starting values, some at -1 and some at 0. Two depend on the
// model type: f_RLSIndex starts at 0 for MT_IQ and at -1 otherwise, f_VOIIndex the other way
// round.
void t_SuiviModelFile::RAZSuiviCST_IndicesElems() {
    const bool iq = f_modelType == t_modelType::MT_IQ;
    f_PTSIndex = -1;
    f_SCMIndex = -1;
    f_PRLIndex = -1;
    f_PRLBattenIQIndex = -1;
    f_WindageIndex = -1;
    f_SFTIndex = -1;
    f_TFLIndex = -1;
    f_T3LIndex = -1;
    f_TISIndex = -1;
    f_RLSIndex = iq ? 0 : -1;
    f_GLDIndex = -1;
    f_VOIIndex = iq ? -1 : 0;
    f_FFBIndex = -1;
    f_FFFIndex = -1;
    f_FRFIndex = -1;
    f_LSNIndex = -1;
    f_LSQIndex = -1;
    f_BXZIndex = -1;
    f_FollowerNodeIndex = 0;
    f_EIDIndex = 0;
    f_MIDIndex = 0;
    f_PIDIndex = 0;
    f_BLSEGIndex = 0;
    f_BCONPIndex = 0;
    f_sectionPropIndex = -1;
    f_elementIndex = -1;
    f_physicalIndex = -1;
    f_IQRigidLinkIndex = -1;
    f_IQRigidCraneIndex = -1;
    f_IQRigidBodyIndex = -1;
    f_IQContactSegmentIndex = -1;
    f_IQContactLineToPolylineIndex = -1;
}

// Brings the state back to that of a new model, except for the model type, FSI version and
// placement matrix, which stay as the constructor set them.
void t_SuiviModelFile::RAZSuiviCST() {
    // What only refers to the tree is let go before the tree is freed.
    f_ListeObjAEcrireALaFin.clear();
    f_IQ_listePTSPTD_LuffSpline1Points.clear();
    f_IQ_listePTSPTD_LuffSpline2Points.clear();
    f_IQ_listePTSPTD_InTheMastPoints.clear();
    f_listePTSPTD_BattenStartPos.clear();
    f_listePTSPTD_Battens_ParVoile.clear();
    f_SailsInfos.vider();
    f_WingsInfos.vider();
    // Frees the children but keeps the root object, so its name, its topliste and pointers to it
    // remain good.
    f_listeObjRoot->vider();

    // Numbering restarts along with the emptied tree; called alone, this would restart it while
    // objects already numbered are still there.
    RAZSuiviCST_IndicesElems();
    // From here on, options return to their defaults, so whatever a caller chose before the reset
    // is lost and must be set again.
    f_IsStringSailUsed = false;
    f_debug_IQ = false;
    f_listeIndicePTS.vider();
    f_listeNomPTS.Clear();
    f_Title.clear();
    f_Comments.Clear();
    f_SailMeshSizeCoef = 1.0f;
    f_MaxLSNStiffness = 1e11;
    f_CalculationAccuracyMode = 1;
    f_AeroUseMirrorEffect = true;
    f_AeroSwapLuffLeechWakeCond = false;
    f_ModelAccuracyMode = 1;
    f_UtilisePTDPourSectionsMatTresRaides = false;
    f_ExportTFLWithRealRadiusForZURU = false;
    f_ConnectLeechNodesToBattenTracksForIQ = false;
    f_IncludeLeechNodeForBattenBeamsForIQ = false;
    f_DoubleSkinMainForIQ = false;
    f_ExportFibersInsteadOfFiberPassesForIQ = false;
    f_TNDesignInStbdTack = false;
    f_UseRMFile = false;
    f_SailMeshMethod = 0;
    f_SailMeshAdjustDensity = false;
    f_SailMeshIncreasedDensityNearBattensExt = false;
    f_SailMeshIncreasedDensityNearTelltales = false;
    f_MinNbPtPerBatten = 3;
    f_UseAlternativeBattenModel = false;
    f_UseQuadElems = false;
    f_NonLinearFabric = true;
    f_SplitMeshOnPatchOutline = false;
    f_SameDensityForInternalNodesAndEdgeNodes = false;
    f_BoatLengthFeet = 28.0f;
    f_CLRHeight = 0.0f;
    f_BoatHeelRotationCenterHeight = 0.0f;
    f_BoatHeelRotationCenterLateralPos = 0.0f;
    f_FilenameRootSuiviModel.clear();
    f_indexDebutObjetsVoileDansListe = 0;
    f_indexDebutObjetsExclusTrimmingPreProcess = 0;
    f_listeIdentTubesDeformables.Clear();
    f_stringlistMechPropertiesTrimmingProcess.Clear();
    f_listeElemsAlreadyExported.Clear();
    f_listeFichiersAssociesCST.Clear();
    f_stringListFluidWindagePart.Clear();
    f_listePTSPTD_BattenStartPosIdent.Clear();
    f_listePTSPTD_FullBattenStartOffset_Luff.vider();
    f_listePTSPTD_FullBattenStartOffset_Head.vider();
    f_listePTSPTD_FullBattenStartOffset_Leech.vider();
    f_listePTSPTD_FullBattenStartOffset_Foot.vider();
    f_IQ_HalfWidthMast = 0.0f;
    f_IQ_saveBeamSectionsInCalculate = false;
    f_EF_Autowake = true;
    f_EF_RobustWake = false;
    f_EF_LEAnalysis = false;
}

// ---- names --------------------------------------------------------------------------------------------

std::string MakeCSTNodeIdent(const std::string& p_element, const std::string& p_point,
                             t_modelType p_modelType) {
    // Lookups must use the same type as the model, since the forms differ: Mast and Top give "MAST
    // - TOP" for MT_ZIZURODU and MT_EF, but "Mast|Top" for MT_IQ, or just "Mast" without a point.
    // MT_NASTRAN gives an empty string, which FindCSTAttachmentNode takes as nothing to find.
    switch (p_modelType) {
    case t_modelType::MT_ZIZURODU:
    case t_modelType::MT_EF:
        return ascii_upper(p_element) + " - " + ascii_upper(p_point);
    case t_modelType::MT_IQ:
        return p_point.empty() ? p_element : p_element + "|" + p_point;
    case t_modelType::MT_NASTRAN:
        break;
    }
    return {};
}

void AddCSTSailPrefixes(TStringList& pv_liste, bool p_doublePeau) {
    // Adds to the list without clearing it; the double-skin prefix goes between the other two.
    pv_liste.Add("Sail_1_");
    if (p_doublePeau)
        pv_liste.Add("Sail_1bis_");
    pv_liste.Add("Sail_2_");
}

// StripCSTNameAnnotation does not remove this kind of comment, so a name extended here no longer
// equals the plain one in the lookups.
std::string AppendCSTNameComment(const std::string& p_nom, const std::string& p_commentaire) {
    return p_nom + " // " + p_commentaire;
}

std::string StripCSTNameAnnotation(const std::string& p_nom) {
    // Cuts out the first annotation only and joins what surrounds it: "Mast [!--x--]|Top" becomes
    // "Mast|Top". The part before is trimmed, the part after is kept as it is.
    const size_t debut = p_nom.find("[!--");
    if (debut == std::string::npos)
        return p_nom;
    std::string resultat = trim_text(std::string_view(p_nom).substr(0, debut));
    const size_t fin = p_nom.find(']', debut);
    // Without a closing bracket, everything from the annotation's start is dropped.
    if (fin != std::string::npos)
        resultat += p_nom.substr(fin + 1);
    return resultat;
}

// ---- placement ------------------------------------------------------------------------------------------

t_mat44 GetCSTPlacementMatrix(t_modelType p_modelType, bool p_miroirIQ) {
    // Matrices act on column vectors: for MT_ZIZURODU and MT_EF, (1,2,3) becomes (1,-3,2). Keep
    // them free of translation and scale, because GetCSTInversePlacementMatrix inverts them by
    // transposing.
    switch (p_modelType) {
    case t_modelType::MT_ZIZURODU:
    case t_modelType::MT_EF:
        // The scene's upward y becomes the model's z.
        return {{{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}};
    case t_modelType::MT_NASTRAN:
        // Here (1,2,3) becomes (-1,3,2).
        return {{{-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}};
    case t_modelType::MT_IQ:
        break;
    }
    // The mirror flag matters for MT_IQ alone: (1,2,3) becomes (-1,2,3), or (-1,2,-3) when
    // mirrored.
    const float z = p_miroirIQ ? -1.0f : 1.0f;
    return {{{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, z, 0}, {0, 0, 0, 1}}};
}

// Takes model coordinates back to the scene, so both arguments must be those of the placement
// being undone; for MT_EF, (1,-3,2) returns to (1,2,3).
t_mat44 GetCSTInversePlacementMatrix(t_modelType p_modelType, bool p_miroirIQ) {
    // Rotations by right angles and mirrors: the inverse is the transpose.
    const t_mat44 M = GetCSTPlacementMatrix(p_modelType, p_miroirIQ);
    t_mat44 inverse{};
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j)
            inverse[i][j] = M[j][i];
    return inverse;
}

double GetCSTMaxSpringStiffness(const t_SuiviModelFile& p_suivi) {
    // The limit grows with the boat's length and is capped by f_MaxLSNStiffness. With the default
    // 28 feet it is 28e9 / 30, about 9.33e8; the default cap of 1e11 would only take over above
    // 3000 feet.
    return std::min(p_suivi.f_MaxLSNStiffness, double(p_suivi.f_BoatLengthFeet) * 1e9 / 30.0);
}

// Null when there is no current list or when it is of another class; the export context keeps the
// list.
t_CST_listeObject* GetCSTList(const CSTExportContext& p_export) {
    return dynamic_cast<t_CST_listeObject*>(p_export.CurrentListeObj);
}

bool IsCSTExportRefused(const t_element3D& p_element, const CSTExportContext& p_export,
                        const CSTRefusals& p_refusals) {
    // This comes first and applies only to elements that ask for it; it covers both a missing
    // model and a current list of the wrong class.
    if (p_refusals.needsStructuralList && (p_export.SuiviModel == nullptr || GetCSTList(p_export) == nullptr))
        return true;
    // Without such a list nothing counts as already exported. With one, an element is refused as
    // soon as its identifier is in it, which prevents a second export of the same element.
    const TStringList* exportes = p_export.listeElemsAlreadyExported;
    if (exportes != nullptr && exportes->IndexOf(p_element.Getidentificateur()) >= 0)
        return true;
    // The last reason concerns MT_IQ models only: an element that supplies its IQ system is
    // refused while that is exactly "Undefined". A null iqSystem skips the test.
    return p_refusals.iqSystem != nullptr && p_export.SuiviModel != nullptr &&
           p_export.SuiviModel->f_modelType == t_modelType::MT_IQ && *p_refusals.iqSystem == "Undefined";
}

} // namespace tv
