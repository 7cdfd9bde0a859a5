// The objects a structural (finite-element) model of the rig is made of: nodes, beam sections and
// beams, cables and their properties, membrane materials, triangles and sails, track lines and
// sliding links, springs and rotation locks, windage, solver-specific constraints and an empty
// separator. The exports create them and add them to the element tree of a build
// (structural_model.h), which owns them; every link between them (a beam's end nodes, a cable's
// properties, a node's parent) and every list of nodes or sections they hold only refers to
// objects of that tree.
//
// Positions are in the model frame (scene frame times the build's placement matrix), in metres;
// masses in kg; axial stiffnesses in N, bending and torsional ones in N m2; quaternions are
// (w, x, y, z).
#pragma once

#include "curves/listes_polygones.h"
#include "curves/polygone_3d.h"
#include "foundation/listes.h"
#include "foundation/types.h"
#include "platform/string_list.h"
#include "rig/structural_model.h"
#include "scene/element3d.h"
#include "scene/filaire_3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class t_CST_PTS;
class t_CST_SCM;
class t_CST_PRL;
class t_CST_SFT;
class t_CST_TIS;
class t_CST_VOI;
class t_CST_RLS;
class t_CST_PhysicalBeam;
class t_CST_IQContactSegment;

// ---- nodes ------------------------------------------------------------------------------------------

enum class t_NaturePTS : uint8_t { NPTS_Pos, NPTS_Rot };

enum class t_IQ_PTD_Mode : uint8_t {
    IQPTDMode_Beam,
    IQPTDMode_RigidLink,
    IQPTDMode_RigidLinkNodeToBeam,
    IQPTDMode_RigidCrane,
    IQPTDMode_RigidBody,
};

// Which rotations of a node an IQ model blocks, about the node's local axes.
class t_CST_BlocageRotPoint_IQ : public t_element3D {
public:
    t_CST_BlocageRotPoint_IQ() = default;
    t_CST_BlocageRotPoint_IQ(const t_CST_BlocageRotPoint_IQ& p_source) = default;
    std::string_view GetClassName() const override { return "t_CST_BlocageRotPoint_IQ"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    t_vect3 AxeLocalX{1, 0, 0};
    t_vect3 AxeLocalY{0, 1, 0};
    t_vect3 AxeLocalZ{0, 0, 1};
    bool BlocageAxeLocalX = false;
    bool BlocageAxeLocalY = false;
    bool BlocageAxeLocalZ = false;
};

// The sail system of a node that belongs to none.
inline constexpr int32_t kCSTNoSailSystem = -1;

// The base of the nodes.
class t_CST_PT : public t_3dFilaire {
public:
    t_CST_PT() = default;
    std::string_view GetClassName() const override { return "t_CST_PT"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    // The names, each followed by CR LF.
    std::string Getidentificateur() const override;

    // The one name.
    void SetNomCST(const std::string& p_nom);
    // Appends the name unless the node has it already, letter case ignored.
    void AddNomCST(const std::string& p_nom);

    std::string source;
    TStringList nomsCST;
    t_vect4 QuatPTSEF{1, 0, 0, 0};
    bool UseQuatPTSEF = false;
    int32_t indice = -1;
    int32_t indiceNastran = 0;
    int32_t typePointTN = 99;     // 99: none
    int32_t typePointTNAero = 99; // 99: none
    // The node's sail system among the prefixes of AddCSTSailPrefixes, or kCSTNoSailSystem.
    int32_t iSailSystem = kCSTNoSailSystem;

protected:
    t_CST_PT(const t_CST_PT& p_source) = default;
};

// A node with coordinates of its own: a position, or (a rotation node) the vector part of a unit
// quaternion.
class t_CST_PTS : public t_CST_PT {
public:
    t_CST_PTS() = default;
    // Links as references, the rotation blocking as a copy of its own.
    t_CST_PTS(const t_CST_PTS& p_source);
    ~t_CST_PTS() override;
    std::string_view GetClassName() const override { return "t_CST_PTS"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    // A position node: one red point at Pos; a rotation node: nothing.
    void BuildMesh() override;

    t_vect3 Pos{0, 0, 0};
    t_NaturePTS Nature = t_NaturePTS::NPTS_Pos;
    int32_t Liberte = 1; // 0 fixed, 1 free
    // When not empty the node does not count as fixed.
    std::string LiberteCustom;
    float Masse = 0.0f;
    t_CST_PTS* lienPAssoc = nullptr;      // the rotation node of a position node
    t_CST_PTS* lienPTSPosAssoc = nullptr; // the position node of a rotation node
    std::unique_ptr<t_CST_BlocageRotPoint_IQ> blocageRotPoint_IQ;
    t_element3D* IQV2_linkedWithNode = nullptr;
};

// A node placed by an offset from a parent node, in the frame of the rotation it inherits.
class t_CST_PTD : public t_CST_PT {
public:
    t_CST_PTD() = default;
    // Every field but PosAbsolueDebug; links as references, the rotation blocking as a copy.
    t_CST_PTD(const t_CST_PTD& p_source);
    ~t_CST_PTD() override;
    std::string_view GetClassName() const override { return "t_CST_PTD"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    // One orange point at the node, and the segment from its parent to it.
    void BuildMesh() override;

    t_vect3 GetPos() const { return f_Pos; }
    // With p_ajuster, a position given in model axes becomes the offset in the node's frame (the
    // inverse of the inherited rotation applied); without an inherited rotation it is kept.
    void SetPos(t_vect3 p_pos, bool p_ajuster);
    // Outside IQ models, while the parent is a relative node of the same frame (the same rotation
    // node), the node hangs on the grandparent with the two offsets added: the absolute position
    // stays.
    void CheckLiensPTDRecurse(t_modelType p_modelType);

    // Kept for inspection only.
    t_vect3 PosAbsolueDebug{0, 0, 0};
    int32_t indiceRigidLink = -1;
    int32_t indiceRigidCrane = -1;
    t_element3D* lienP = nullptr; // parent node
    t_CST_PTS* lienPr = nullptr;  // rotation node giving the frame
    int32_t nbDegresLiberteRotation = 0;
    t_vect3 freeAxe1{0, 0, 0};
    t_vect3 freeAxe2{0, 0, 0};
    float penalizationBlocageRotation = 1000000.0f;
    t_IQ_PTD_Mode IQ_PTD_Mode = t_IQ_PTD_Mode::IQPTDMode_RigidCrane;
    t_element3D* IQ_lienP2_ForRigidLinkNodeToBeam = nullptr;
    std::unique_ptr<t_CST_BlocageRotPoint_IQ> blocageRotPoint_IQ;
    bool inversePt_IQ = false;

private:
    t_vect3 f_Pos{0, 0, 0};
};

// ---- beams --------------------------------------------------------------------------------------------

// A beam cross-section.
class t_CST_SCM : public t_element3D {
public:
    t_CST_SCM() = default;
    t_CST_SCM(const t_CST_SCM& p_source) = default;
    std::string_view GetClassName() const override { return "t_CST_SCM"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    t_liste_vect2 liste;  // outer outline
    t_liste_vect2 liste2; // inner outline
    std::string source;
    std::string nomCST;
    int32_t NbFaces = 0;
    double ES = 7.35e7;
    double EIy = 76000.0;
    double EIz = 76000.0;
    double GJ = 140000.0;
    float Ml = 0.001f; // kg per metre
    float kCisy = 0.5f;
    float kCisz = 0.5f;
    int32_t indice = -1;
    bool alreadyInitialised = false;
    std::string comment;
};

// |b - a| beyond p_eps times the largest of 1, |a| and |b|.
bool CSTValuesDiffer(float p_eps, float p_a, float p_b);
// The same source and comment (and name when asked), the same face count, stiffnesses and
// masses within a relative 1e-6, and outlines point by point within 1e-6.
bool IsSameCSTSection(const t_CST_SCM& p_a, const t_CST_SCM& p_b, bool p_comparerNoms);

// A beam element between two nodes.
class t_CST_PRL : public t_3dFilaire {
public:
    t_CST_PRL() = default;
    t_CST_PRL(const t_CST_PRL& p_source) = default;
    std::string_view GetClassName() const override { return "t_CST_PRL"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    // A black segment between its end nodes.
    void BuildMesh() override;

    std::string source;
    std::string nomCST;
    t_element3D* lienP1 = nullptr;
    t_element3D* lienP2 = nullptr;
    t_element3D* lienPR1 = nullptr;
    t_element3D* lienPR2 = nullptr;
    t_CST_SCM* lienSec1 = nullptr;
    t_CST_SCM* lienSec2 = nullptr;
    int32_t discretisation = 5;
    float longueurNaturelle = 0.0f;
    t_vect4 quaternion{0, 0, 0, 0};
    bool exporter = true;
    float AverageSectionArea = 0.0f;
    float AverageSectionI1 = 0.0f;
    float AverageSectionI2 = 0.0f;
    float AverageSectionI12 = 0.0f;
    float AverageSectionJ = 0.0f;
    float YoungModulusGPa = 0.0f;
    float ShearModulusGpa = 0.0f;
    float PoissonRatio = 0.0f;
    float MassDensity = 0.0f;
    bool IQ_isPoutreLatteVoile = false;
    t_vect4 IQ_quaternionSecDeb{0, 0, 0, 0};
    t_vect4 IQ_quaternionSecFin{0, 0, 0, 0};
    t_vect3 IQ_posPtFibreNeutreDebAvantDec{0, 0, 0};
    t_vect3 IQ_posPtFibreNeutreFinAvantDec{0, 0, 0};
    t_vect4 IQ_quaternionAvantDec{0, 0, 0, 0};
    bool IQ_useInfoAvantDec = false;
    int32_t indice = -1;
    int32_t indiceNastranPBar = 0;
    int32_t indiceNastranCBar = 0;
    int32_t indiceNastranMat = 0;
};

// A spar as one chain of nodes and sections: section i lies between nodes i and i + 1.
class t_CST_PhysicalBeam : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_PhysicalBeam"; }
    // A new beam with its construction values.
    std::unique_ptr<t_element3D> get_copy() const override;

    std::string source; // the spar element's identifier
    std::string nomCST;
    int32_t discretisation = 5;
    int32_t iModel = -1;
    ElementRefs listeNodes;
    std::vector<t_CST_SCM*> listeSections;
    t_liste_vect4 listeQuaternions;
    t_liste_reels listeLongueursNaturelles;
    int32_t indice = -1;
};

// ---- cables -------------------------------------------------------------------------------------------

// The properties of a cable.
class t_CST_TFL : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_TFL"; }
    // A new property set with its construction values.
    std::unique_ptr<t_element3D> get_copy() const override;

    std::string source;
    std::string nomCST;
    float RayonExt = 0.005f;
    float RigiditeEA_N = 1000000.0f;
    float MinBreakingLoad_N = 0.0f;
    float masseL = 0.001f; // kg per metre
    float SectionArea = 0.0f;
    float TorsionalConstant = 0.0f;
    float YoungModulusGPa = 0.0f;
    float ShearModulusGpa = 0.0f;
    float PoissonRatio = 0.0f;
    float MassDensity = 0.0f;
    int32_t indice = -1;
    bool alreadyInitialised = false;
};

// A cable or tie through its intermediate nodes.
class t_CST_SFT : public t_3dFilaire {
public:
    t_CST_SFT() = default;
    // The copy holds the same intermediate nodes in a list of its own.
    t_CST_SFT(const t_CST_SFT& p_source) = default;
    std::string_view GetClassName() const override { return "t_CST_SFT"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    // A blue segment between each pair of consecutive nodes of the cable.
    void BuildMesh() override;

    std::string source;
    std::string nomCST;
    t_element3D* lienP1 = nullptr;
    t_element3D* lienP2 = nullptr;
    ElementRefs PtsIntermediaires;
    t_CST_TFL* lienTFL = nullptr;
    float deltaIni = 0.0f; // added to the geometric length
    int32_t subElementNumber = 1;
    bool nobuckle = false;
    bool notrim = false;
    int32_t indice = -1;
    int32_t indiceNastranConRod = 0;
    int32_t indiceNastranMat = 0;
    float longueurNaturelleInitiale = 0.0f;
    float longueurNaturelleInitialeCableCompletForIQ = -1.0f;
    float longueurTargetCableCompletForIQ = -0.000001f;
    int32_t iSailSystem = -1;
    int32_t solverMode = 0;
};

// The length along the cable's nodes, plus deltaIni unless p_nu.
float GetCSTSFTLength(const t_CST_SFT& p_cable, bool p_nu);

// ---- membranes ----------------------------------------------------------------------------------------

// A membrane material.
class t_CST_TIS : public t_element3D {
public:
    t_CST_TIS() = default;
    t_CST_TIS(const t_CST_TIS& p_source) = default;
    std::string_view GetClassName() const override { return "t_CST_TIS"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    const std::string& GetDescriptif() const { return f_Descriptif; }
    // Stores the text with every ";" replaced by ",".
    void SetDescriptif(const std::string& p_texte);
    // The stiffness matrix of an isotropic fabric of Young modulus p_E (MPa), Poisson ratio p_nu
    // and thickness p_t.
    void CalculerMatriceRaideurPourMatIsotrope(float p_E, float p_nu, float p_t);

    std::string source;
    std::string NomCST = "Default tis.";
    float MasseSurfaciqueKgM2 = 0.03f;
    float Epaisseur = 0.001f;
    // Column by column: MCompij is row i, column j.
    float MComp11 = 1691484.0f;
    float MComp21 = 304945.09375f;
    float MComp31 = 0.0f;
    float MComp12 = 304945.09375f;
    float MComp22 = 1691484.0f;
    float MComp32 = 0.0f;
    float MComp13 = 0.0f;
    float MComp23 = 0.0f;
    float MComp33 = 355769.1875f;
    bool NonLinearFabric = true;
    float IQ_Young = 4.8e9f;
    float IQ_Poisson = 0.3f;
    int32_t indice = -1;
    int32_t indiceNastranMat = 0;
    int32_t indiceNastranShell = 0;
    bool alreadyInitialised = false;
    TStringList multiTissu;

private:
    std::string f_Descriptif = "default";
};

// One fibre passing through a membrane triangle.
class t_FibreDansTriangle {
public:
    t_FibreDansTriangle() { raz(); }
    // Every value -1.
    void raz();
    void transfererFrom(const t_FibreDansTriangle& p_source);

    float epsi1 = -1.0f;
    float epsi2 = -1.0f;
    float epsi3 = -1.0f;
    float epsj1 = -1.0f;
    float epsj2 = -1.0f;
    float epsj3 = -1.0f;
    float modulo1 = -1.0f;
    float modulo2 = -1.0f;
    float naturalLength = -1.0f;
    int32_t groupe = -1;
};

class t_listeFibreDansTriangle : public TOwnedList<t_FibreDansTriangle> {
public:
    int32_t ajouter(std::unique_ptr<t_FibreDansTriangle> p_fibre) { return Add(std::move(p_fibre)); }
    void supprimer(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
    // Empties the list, then appends a copy of each fibre of the source.
    void TransfererFrom(const t_listeFibreDansTriangle& p_source);
};

// A membrane triangle, or a quadrilateral when lienP4 is set.
class t_CST_T3L : public t_3dFilaire {
public:
    t_CST_T3L() = default;
    // The fibres are copied when the source has any.
    t_CST_T3L(const t_CST_T3L& p_source);
    ~t_CST_T3L() override;
    std::string_view GetClassName() const override { return "t_CST_T3L"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    // Magenta outlines and facets at the tempPos corners; each facet takes half the colour the
    // element had before the build.
    void BuildMesh() override;

    std::string source;
    std::string nomCST;
    std::string sailName;
    t_element3D* lienP1 = nullptr;
    t_element3D* lienP2 = nullptr;
    t_element3D* lienP3 = nullptr;
    t_element3D* lienP4 = nullptr;
    t_CST_TIS* Tissu = nullptr;
    float Angle = 0.0f;
    float L1 = 0.0f;
    float L2 = 0.0f;
    float L3 = 0.0f;
    float L4 = 0.0f;
    float L5 = 0.0f;
    float L6 = 0.0f;
    bool IsTriangleRenfort = false;
    std::string commentaire;
    int32_t iSailInfo = -1;
    std::unique_ptr<t_listeFibreDansTriangle> listeFibreDansTriangle;
    t_CST_VOI* IQ_VOI = nullptr;
    int32_t indice = -1;
    int32_t indiceNastran = 0;
    t_vect3 tempPosP1{0, 0, 0};
    t_vect3 tempPosP2{0, 0, 0};
    t_vect3 tempPosP3{0, 0, 0};
    t_vect3 tempPosP4{0, 0, 0};
};

// A sail of the model.
class t_CST_VOI : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_VOI"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    ElementRefs listePTSPTD;
    TStringList listeNomPanneaux;
    t_element3D* Pt_Tack = nullptr;
    t_element3D* Pt_Clew = nullptr;
    t_element3D* Pt_HeadAft = nullptr;
    t_element3D* Pt_HeadFwd = nullptr;
    std::string source;
    std::string nomCST;
    int32_t Nx = 12;
    int32_t Ny = 18;
    int32_t indice = -1;
};

// ---- tracks, links and the rest ---------------------------------------------------------------------

// A track line: the line slides run on.
class t_CST_RLS : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_RLS"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    std::vector<t_CST_PRL*> listePRL;
    std::string source;
    std::string nomCST;
    int32_t nSection = 0;
    float y = 0.0f;
    float z = 0.0f;
    t_polygone_3d listePtsRLS;
    // Per point, the identifier of the spar element it was taken from.
    TStringList listePtsRLSMatSource;
    ElementRefs listePTDPTSRLS;
    int32_t iSailSystem = -1;
    t_CST_PhysicalBeam* PhysicalBeam = nullptr;
    int32_t indice = -1;
    int32_t indiceNastran = 0;
};

// A contact line segment.
class t_CST_BLSEG : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_BLSEG"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    ElementRefs liste;
    std::string source;
    std::string nomCST;
    int32_t indice = -1;
    int32_t indiceNastran = 0;
};

// Nodes sliding on a track line.
class t_CST_GLD : public t_element3D {
public:
    t_CST_GLD() = default;
    t_CST_GLD(const t_CST_GLD& p_source) = default;
    std::string_view GetClassName() const override { return "t_CST_GLD"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    ElementRefs listePtsGlissants;
    std::string source;
    std::string nomCST;
    t_CST_RLS* RailRef = nullptr;
    float kgli = 1000000.0f;
    int32_t indice = -1;
    bool alreadyInitialised = false;
    int32_t indiceNastran = 0;
};

// A spring between two nodes.
class t_CST_LSN : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_LSN"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    std::string source;
    std::string nomCST;
    t_element3D* lienP1 = nullptr;
    t_element3D* lienP2 = nullptr;
    double raideurLiaison = 1e10;
    bool exporter = true;
    int32_t indice = -1;
};

// A rotation lock between two rotation nodes.
class t_CST_LSQ : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_LSQ"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    std::string source;
    std::string nomCST;
    t_element3D* lienPR1 = nullptr;
    t_element3D* lienPR2 = nullptr;
    int32_t typeBlocage = 1;
    float Kpenalisation = 1000000.0f;
    t_vect3 VecteurLiaison{1, 0, 0};
    t_CST_PRL* PRL = nullptr;
    int32_t VecteurLiaisonAxis = -1;
    int32_t indice = -1;
};

// Aerodynamic drag on cables and spars.
class t_CST_Windage : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_Windage"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    std::string source;
    std::string NomCST;
    std::vector<t_CST_SFT*> listeLiensCables;
    std::vector<t_CST_PhysicalBeam*> listeLiensPhysicalBeams;
    int32_t nGauss = 5;
    bool computeFSI = true;
    int32_t wind = 0;
    float cd0 = -2.0f;
    int32_t indice = -1;
};

class t_CST_FFF : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_FFF"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    std::string source;
    std::string nomCST;
    int32_t idSail = -1;
    int32_t indice = -1;
    std::string filename;
};

// An empty element the exports put in a list as a separator.
class t_CST_NUL : public t_element3D {
public:
    t_CST_NUL() = default;
    t_CST_NUL(const t_CST_NUL& p_source) = default;
    std::string_view GetClassName() const override { return "t_CST_NUL"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    std::string source;
    std::string nomCST;
};

// ---- constraints of IQ models ---------------------------------------------------------------------------

class t_CST_IQContactSegment : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_IQContactSegment"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    std::string source;
    std::string nomCST;
    ElementRefs listePTSPTDSegment;
    float Radius = 0.0f;
    float BulkModulus = 1000000.0f;
    int32_t indice = -1;
};

class t_CST_IQContactLineToPolyline : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_IQContactLineToPolyline"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    std::string source;
    std::string nomCST;
    int32_t idContactLine = -1;
    t_CST_IQContactSegment* ContactSegment = nullptr;
    std::string SailRef;
    ElementRefs listePTSPTDPolyline;
    t_CST_RLS* RLSPolyline = nullptr;
    int32_t indice = -1;
};

class t_CST_IQBeamRelease : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_IQBeamRelease"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    std::string source;
    std::string nomCST;
    t_CST_PRL* PRLRef = nullptr;
    bool ReleaseStart = true; // the release is at the beam's start
    int32_t AxeRelease = -1;
    int32_t indice = -1;
};

class t_CST_IQRigidBody : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_CST_IQRigidBody"; }
    std::unique_ptr<t_element3D> get_copy() const override;

    std::string source;
    std::string nomCST;
    ElementRefs listePTS;
    int32_t idPTSRef = -1; // index of the reference node in listePTS
    t_element3D* PTSConnectedTo = nullptr;
    bool ReleaseX = false;
    bool ReleaseY = false;
    bool ReleaseZ = false;
    t_vect3 AxeReleaseX{0, 0, 0};
    t_vect3 AxeReleaseY{0, 0, 0};
    t_vect3 AxeReleaseZ{0, 0, 0};
    float MassKg = 0.0f;
    t_vect3 GravityCenterPosition{0, 0, 0};
    // Groups of indices into listePTS.
    t_liste_liste_indice Parts;
    t_liste_polygone_3d ListePolysGeneratrices3D;
    int32_t indice = -1;
};

// ---- node geometry ------------------------------------------------------------------------------------

// The unit quaternion whose vector part a rotation node stores; a vector part longer than 1 by
// rounding gives w = 0, not the root of a negative number.
t_vect4 cst_quat_from_vector_part(t_vect3 p_vecteur);

// The node's position in the model frame: Pos of a node with coordinates, the parent's position
// plus the turned offset of a relative node; (0, 0, 0) for nil and for what is no node.
t_vect3 GetCSTPointAbsolutePos(const t_element3D* p_node);
// The rotation a relative node's offset is turned by: its rotation node's, else its parent's own
// (GetCSTPointQuaternion). False and (1, 0, 0, 0) when there is none.
bool GetCSTInheritedQuaternion(const t_CST_PTD& p_node, t_vect4& pv_quat);
// The node's own rotation: the one it is given, else its rotation node's, else (a relative node)
// the one it inherits. False and (1, 0, 0, 0) when there is none.
bool GetCSTPointQuaternion(const t_element3D* p_node, t_vect4& pv_quat);
// The node that carries the degrees of freedom of p_node: itself for a node with coordinates or a
// relative node free to rotate, its parent's for a relative node without rotational freedom; nil
// for what is no node.
t_element3D* GetCSTIndependentNode(t_element3D* p_node);

} // namespace tv
