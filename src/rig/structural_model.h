// The structural (finite-element) model of the rig as it is built in memory: the state of one
// build (its model type, placement, counters and solver options, per-sail and per-wing records),
// the tree of structural lists that owns every structural object (structural_elements.h), the
// lookups in that tree, and the rules that name the model's nodes.
//
// In this program a model is built only to weigh a mast or a spreader: a build of type MT_EF is
// made, the element exports itself into it, its physical beams are summed, and the build is freed.
// No model file is written; the counters and options are carried with their defaults for the
// exports to read.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/string_list.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class t_CST_PT;
class t_CST_PTS;
class t_CST_PTD;
class t_CST_PRL;
class t_CST_PhysicalBeam;
class t_CST_RLS;
class t_CST_SFT;

// The solver a model is built for.
enum class t_modelType : uint8_t { MT_ZIZURODU = 0, MT_NASTRAN = 1, MT_EF = 2, MT_IQ = 3 };

// 1, 2 and 3 are the three named solvers; anything else MT_ZIZURODU.
t_modelType IntToModelType(int32_t p_valeur);

// A list of the structural tree; it owns its children. The lists of one build all point at the
// build's root, which points at itself.
class t_CST_listeObject : public t_elt3d_complexe {
public:
    t_CST_listeObject() = default;
    // The children only (not the names nor the root).
    t_CST_listeObject(const t_CST_listeObject& p_source);
    ~t_CST_listeObject() override;
    std::string_view GetClassName() const override { return "t_CST_listeObject"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    // A new list of that name in this list's scene and build, added nowhere.
    std::unique_ptr<t_elt3d_complexe> Create_CST_listeObject(const std::string& p_nomCST) override;
    // Frees every child.
    void vider();
    // Removes every child without freeing it and hands them back in order.
    std::vector<std::unique_ptr<t_element3D>> viderSansDetruire();

    // The lookups. Each examines the list's own children in order, then, with p_recursion, the
    // child lists in order, each the same way; with p_depuisLeHaut the search runs from the
    // build's root instead. Names compare without regard to letter case; "iq_" stands in front of
    // names that IQ exports give.

    // Beams whose name, trimmed, is the identifier, or holds it (or "iq_" and it) between double
    // quotes; appended to pv_resultat.
    void RecherchePRLByIdent(const std::string& p_ident, bool p_recursion, ElementRefs& pv_resultat,
                             bool p_depuisLeHaut);
    // The first relative node with that name.
    t_CST_PTD* RecherchePTDByIdent(const std::string& p_ident, bool p_recursion, bool p_depuisLeHaut);
    // The first relative or position node (never a rotation node) with that name once its
    // annotation is stripped, or, with p_prefixeIQ, with "iq_" and the lower-cased identifier.
    t_CST_PT* RecherchePTDPTSByIdent(const std::string& p_ident, bool p_recursion, bool p_prefixeIQ,
                                     bool p_depuisLeHaut);
    // The first physical beam of that name; the first one of all for an empty identifier.
    t_CST_PhysicalBeam* RecherchePhysicalBeamByIdent(const std::string& p_ident, bool p_recursion,
                                                     bool p_depuisLeHaut);
    // The position or relative node nearest p_point strictly within the squared distance
    // pv_distMinSq, which is lowered to it; pv_rotation takes that node's rotation node. Nil and
    // nil when none.
    t_CST_PT* RecherchePTDPTSPosPlusProche(t_vect3 p_point, float& pv_distMinSq, t_CST_PTS*& pv_rotation,
                                           bool p_depuisLeHaut, bool p_recursion);
    // Track lines of that name, or holding it (or "iq_" and it) between double quotes; every line
    // for an empty identifier; appended to pv_resultat.
    void RechercheRLSByIdent(const std::string& p_ident, bool p_recursion, ElementRefs& pv_resultat,
                             bool p_depuisLeHaut);
    // The first track line or contact line segment of that name.
    t_element3D* RechercheRLSorBLSEGByIdent(const std::string& p_ident, bool p_recursion,
                                            bool p_depuisLeHaut);
    // The first cable of that name, or holding it (or "iq_" and it) between double quotes.
    t_CST_SFT* RechercheSFTByIdent(const std::string& p_ident, bool p_recursion, bool p_depuisLeHaut);

    std::string source;
    std::string nomCST;
    // The root of the build; not owned.
    t_CST_listeObject* topliste = nullptr;
};

// The record of one sail of a build. Nothing in this program makes one; the lists of edge nodes
// refer to nodes of the tree.
class t_SuiviModelSail {
public:
    std::string f_LuffTrack;
    std::string f_ClewTrack;
    std::string f_LeechTrack;
    std::string f_HeadTrack;
    std::string f_FootTrack;
    t_element3D* f_SailObject = nullptr;
    int32_t f_SailMode = 0;
    float f_SailMeshSizeCoef = 0.0f;
    t_vect8 f_SailEdgeCnxMargins{};
    t_liste_vect3 f_ListeSlidesGuindant;
    t_liste_vect3 f_ListeSlidesTetiere;
    t_liste_vect3 f_ListeSlidesBordure;
    t_liste_vect3 f_ListeSlidesChute;
    ElementRefs f_ListePTSPTDGuindant;
    ElementRefs f_ListePTSPTDChute;
    ElementRefs f_ListePTSPTDBordure;
    ElementRefs f_ListePTSPTDTetiere;
    int32_t f_RigAndSailsIQIndex = 0;
    int32_t f_idRis = 0;
};

class t_SuiviModelSailList : public TOwnedList<t_SuiviModelSail> {
public:
    int32_t ajouter(std::unique_ptr<t_SuiviModelSail> p_record) { return Add(std::move(p_record)); }
    t_SuiviModelSail* get_element(int32_t p_indice) const { return Items(p_indice); }
    void supprimerElement(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
    // The first record whose sail's identifier is p_ref (letter case ignored); -1 when none.
    int32_t GetIndiceVoileFromStringIdent(const std::string& p_ref) const;
};

class t_SuiviModelWing {
public:
    std::string f_nomSuivi;
    int32_t f_WingMode = -1;
};

class t_SuiviModelWingList : public TOwnedList<t_SuiviModelWing> {
public:
    int32_t ajouter(std::unique_ptr<t_SuiviModelWing> p_record) { return Add(std::move(p_record)); }
    t_SuiviModelWing* get_element(int32_t p_indice) const { return Items(p_indice); }
    void supprimerElement(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

// The state of one build of a structural model.
class t_SuiviModelFile {
public:
    t_SuiviModelFile(t_modelType p_modelType, int32_t p_FSIVersion, bool p_miroirIQ);
    t_SuiviModelFile(const t_SuiviModelFile&) = delete;
    t_SuiviModelFile& operator=(const t_SuiviModelFile&) = delete;
    ~t_SuiviModelFile();

    // Back to an empty build: the tree emptied and freed, the counters and options at their
    // defaults. The model type, solver version and release, placement, version text, working
    // folder, rig height and the Nastran grid number stay.
    void RAZSuiviCST();
    // The counters back to their start values, which for the edge lines and the sails depend on
    // the model type.
    void RAZSuiviCST_IndicesElems();

    t_CST_listeObject& GetListeObjRoot() const { return *f_listeObjRoot; }

    int32_t f_PTSIndex = -1;
    int32_t f_SCMIndex = -1;
    int32_t f_PRLIndex = -1;
    int32_t f_PRLBattenIQIndex = -1;
    int32_t f_WindageIndex = -1;
    int32_t f_SFTIndex = -1;
    int32_t f_TFLIndex = -1;
    int32_t f_T3LIndex = -1;
    int32_t f_TISIndex = -1;
    int32_t f_RLSIndex = -1;
    int32_t f_GLDIndex = -1;
    int32_t f_VOIIndex = 0;
    int32_t f_FFBIndex = -1;
    int32_t f_FFFIndex = -1;
    int32_t f_FRFIndex = -1;
    int32_t f_LSNIndex = -1;
    int32_t f_LSQIndex = -1;
    int32_t f_BXZIndex = -1;
    int32_t f_FollowerNodeIndex = 0;
    int32_t f_GIDIndex = 0;
    int32_t f_EIDIndex = 0;
    int32_t f_MIDIndex = 0;
    int32_t f_PIDIndex = 0;
    int32_t f_BLSEGIndex = 0;
    int32_t f_BCONPIndex = 0;
    int32_t f_sectionPropIndex = -1;
    int32_t f_elementIndex = -1;
    int32_t f_physicalIndex = -1;
    int32_t f_IQRigidLinkIndex = -1;
    int32_t f_IQRigidCraneIndex = -1;
    int32_t f_IQRigidBodyIndex = -1;
    int32_t f_IQContactSegmentIndex = -1;
    int32_t f_IQContactLineToPolylineIndex = -1;
    bool f_IsStringSailUsed = false;
    t_modelType f_modelType;
    int32_t f_FSIVersion;
    std::string f_FSIRelease;
    bool f_debug_IQ = false;
    // Scene frame to model frame.
    t_mat44 f_MatMiseEnPlaceCST{};

private:
    // The root "***ROOT***", whose root is itself; it owns every structural object of the build.
    std::unique_ptr<t_CST_listeObject> f_listeObjRoot;

public:
    t_liste_indice f_listeIndicePTS;
    TStringList f_listeNomPTS;
    std::string f_Title;
    std::string f_Version;
    TStringList f_Comments;
    std::string f_TempFolder;
    float f_SailMeshSizeCoef = 1.0f;
    double f_MaxLSNStiffness = 1e11;
    int32_t f_CalculationAccuracyMode = 1;
    bool f_AeroUseMirrorEffect = true;
    bool f_AeroSwapLuffLeechWakeCond = false;
    int32_t f_ModelAccuracyMode = 1;
    bool f_UtilisePTDPourSectionsMatTresRaides = false;
    bool f_ExportTFLWithRealRadiusForZURU = false;
    bool f_ConnectLeechNodesToBattenTracksForIQ = false;
    bool f_IncludeLeechNodeForBattenBeamsForIQ = false;
    bool f_DoubleSkinMainForIQ = false;
    bool f_ExportFibersInsteadOfFiberPassesForIQ = false;
    bool f_TNDesignInStbdTack = false;
    bool f_UseRMFile = false;
    float f_HauteurPtLePlusHautDuRig = 0.0f;
    int32_t f_SailMeshMethod = 0;
    bool f_SailMeshAdjustDensity = false;
    bool f_SailMeshIncreasedDensityNearBattensExt = false;
    bool f_SailMeshIncreasedDensityNearTelltales = false;
    int32_t f_MinNbPtPerBatten = 3;
    bool f_UseAlternativeBattenModel = false;
    bool f_UseQuadElems = false;
    bool f_NonLinearFabric = true;
    bool f_SplitMeshOnPatchOutline = false;
    bool f_SameDensityForInternalNodesAndEdgeNodes = false;
    t_SuiviModelSailList f_SailsInfos;
    t_SuiviModelWingList f_WingsInfos;
    float f_BoatLengthFeet = 28.0f;
    float f_CLRHeight = 0.0f;
    float f_BoatHeelRotationCenterHeight = 0.0f;
    float f_BoatHeelRotationCenterLateralPos = 0.0f;
    std::string f_FilenameRootSuiviModel;
    int32_t f_indexDebutObjetsVoileDansListe = 0;
    int32_t f_indexDebutObjetsExclusTrimmingPreProcess = 0;
    // Elements to be written last; they belong to the tree.
    ElementRefs f_ListeObjAEcrireALaFin;
    TStringList f_listeIdentTubesDeformables;
    TStringList f_stringlistMechPropertiesTrimmingProcess;
    TStringList f_listeElemsAlreadyExported;
    TStringList f_listeFichiersAssociesCST;
    TStringList f_stringListFluidWindagePart;
    // Batten start nodes and their identifiers; the nodes belong to the tree.
    ElementRefs f_listePTSPTD_BattenStartPos;
    TStringList f_listePTSPTD_BattenStartPosIdent;
    // Per sail, the node list of each of its battens; the nodes belong to the tree.
    std::vector<std::vector<ElementRefs>> f_listePTSPTD_Battens_ParVoile;
    t_liste_indice f_listePTSPTD_FullBattenStartOffset_Luff;
    t_liste_indice f_listePTSPTD_FullBattenStartOffset_Head;
    t_liste_indice f_listePTSPTD_FullBattenStartOffset_Leech;
    t_liste_indice f_listePTSPTD_FullBattenStartOffset_Foot;
    // Nodes of the tree on the luff splines and in the mast.
    ElementRefs f_IQ_listePTSPTD_LuffSpline1Points;
    ElementRefs f_IQ_listePTSPTD_LuffSpline2Points;
    ElementRefs f_IQ_listePTSPTD_InTheMastPoints;
    float f_IQ_HalfWidthMast = 0.0f;
    bool f_IQ_saveBeamSectionsInCalculate = false;
    bool f_EF_Autowake = true;
    bool f_EF_RobustWake = false;
    bool f_EF_LEAnalysis = false;
};

inline constexpr const char* kCSTRootName = "***ROOT***";
inline constexpr const char* kCSTModelVersion = "V7.1";
// The prefix IQ exports put in front of the names other elements use.
inline constexpr const char* kCSTPrefixeIQ = "iq_";

// The identifier of a node of an element: "ELEMENT - POINT" (upper-cased) for MT_ZIZURODU and
// MT_EF, "element|point" (or the element alone for no point) for MT_IQ, empty for MT_NASTRAN.
std::string MakeCSTNodeIdent(const std::string& p_element, const std::string& p_point,
                             t_modelType p_modelType);
// Appends the sail system prefixes: "Sail_1_", "Sail_1bis_" with a double-skin main, "Sail_2_".
void AddCSTSailPrefixes(TStringList& pv_liste, bool p_doublePeau);
// The name followed by " // " and the comment.
std::string AppendCSTNameComment(const std::string& p_nom, const std::string& p_commentaire);
// The name without its annotation "[!--...]": the text before it, trimmed, and what follows the
// first "]" after it (nothing when none follows).
std::string StripCSTNameAnnotation(const std::string& p_nom);

// Scene frame to model frame for a model type (no translation); for MT_IQ the mirror flag turns
// z round.
t_mat44 GetCSTPlacementMatrix(t_modelType p_modelType, bool p_miroirIQ);
t_mat44 GetCSTInversePlacementMatrix(t_modelType p_modelType, bool p_miroirIQ);
// The stiffness of the spring links: f_MaxLSNStiffness, or less for a small boat (length in feet
// times 1e9 / 30).
double GetCSTMaxSpringStiffness(const t_SuiviModelFile& p_suivi);

// The walk's current list as a structural list; nil when it is none.
t_CST_listeObject* GetCSTList(const CSTExportContext& p_export);

// What keeps an element kind that writes structural objects out of a model before the walk takes
// it. Such a kind is written once per model: its name already recorded as exported refuses it.
// With needsStructuralList, a walk without a model state or whose current list is no structural
// list refuses it too; a kind that belongs to a sail system (iqSystem, when given) is refused by
// an IQ model while that system is "Undefined".
struct CSTRefusals {
    bool needsStructuralList = true;
    const std::string* iqSystem = nullptr;
};
bool IsCSTExportRefused(const t_element3D& p_element, const CSTExportContext& p_export,
                        const CSTRefusals& p_refusals);

} // namespace tv
