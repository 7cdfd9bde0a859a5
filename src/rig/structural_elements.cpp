/*
 * Implements the objects of the structural model: copying them, drawing them as wireframes, and
 * working out where their nodes are. A position node holds its own coordinates, while a relative
 * node holds an offset in a frame taken from a rotation node or inherited from its parent, so its
 * place is found by following links upwards. The same links serve the drawings, the cable length
 * and the storing of offsets. Links must be set before an offset is adjusted or a mesh is built,
 * and a chain of parents must not loop, because the walks along it stop only at a node that ends
 * it.
 */
#include "rig/structural_elements.h"

#include "foundation/list_ops.h"
#include "foundation/mat44.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/codecs.h"
#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tv {

namespace {

// How the wireframes of the structural objects look.
constexpr t_coul4 kSpecularCST{0.95f, 0.95f, 0.95f, 0.99f};
// One colour per kind of object, applied through finish_build.
constexpr t_coulRGB kCouleurPTS{255, 0, 0};
constexpr t_coulRGB kCouleurPTD{255, 127, 0};
constexpr t_coulRGB kCouleurPRL{0, 0, 0};
constexpr t_coulRGB kCouleurSFT{0, 0, 255};
constexpr t_coulRGB kCouleurT3L{255, 0, 255};

// The rotation of a rotation node from the vector part it stores.
t_vect4 rotation_of(const t_CST_PTS& p_rotation) {
    return cst_quat_from_vector_part(p_rotation.Pos);
}

t_vect3 rotate(const t_vect4& p_quat, t_vect3 p_vecteur) {
    return mat44_transform_point(quat_to_mat44(p_quat), p_vecteur);
}

// For a unit quaternion this is the inverse rotation. SetPos uses it to go from model axes to the
// node's frame, the reverse of what GetCSTPointAbsolutePos does.
t_vect4 conjugate(const t_vect4& p_quat) {
    return {p_quat[0], -p_quat[1], -p_quat[2], -p_quat[3]};
}

// The mesh is emptied before a build and takes its colour after it.
void finish_build(t_3dFilaire& p_mesh, t_coulRGB p_couleur) {
    p_mesh.UpdateCouleur(p_couleur, 255, kSpecularCST, false);
    p_mesh.ReInitFromParams(false);
}

// Gives a default object. The get_copy methods that use it carry over none of the source's fields,
// unlike those that use copy_of.
template <class T> std::unique_ptr<t_element3D> fresh() {
    return std::make_unique<T>();
}

// Runs the copy constructor of T, so T must be the exact type of the source or derived fields are
// cut off.
template <class T> std::unique_ptr<t_element3D> copy_of(const T& p_source) {
    return std::make_unique<T>(p_source);
}

// The blocking belongs to its node, so a copied node needs one of its own; a node without one
// gives a null pointer.
std::unique_ptr<t_CST_BlocageRotPoint_IQ>
copy_blocking(const std::unique_ptr<t_CST_BlocageRotPoint_IQ>& p_source) {
    return p_source ? std::make_unique<t_CST_BlocageRotPoint_IQ>(*p_source) : nullptr;
}

} // namespace

// ---- nodes ------------------------------------------------------------------------------------------

std::unique_ptr<t_element3D> t_CST_BlocageRotPoint_IQ::get_copy() const {
    return copy_of(*this);
}

std::unique_ptr<t_element3D> t_CST_PT::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_CST_PT(*this));
}

// Built from the whole name list, so a name added with AddNomCST shows up in the identifier too.
std::string t_CST_PT::Getidentificateur() const {
    return nomsCST.GetText();
}

// Drops the names added before, where AddNomCST keeps them.
void t_CST_PT::SetNomCST(const std::string& p_nom) {
    nomsCST.Clear();
    nomsCST.Add(p_nom);
}

void t_CST_PT::AddNomCST(const std::string& p_nom) {
    // Case is ignored: after "Top", adding "TOP" changes nothing and the first spelling stays.
    for (int i = 0; i < nomsCST.GetCount(); ++i)
        if (compare_text_ignore_case(nomsCST[i], p_nom) == 0)
            return;
    nomsCST.Add(p_nom);
}

// Written out because the owned blocking cannot be copied member by member. The links are copied
// as they are, so the copy refers to the same associated nodes as its source.
t_CST_PTS::t_CST_PTS(const t_CST_PTS& p_source)
    : t_CST_PT(p_source), Pos(p_source.Pos), Nature(p_source.Nature), Liberte(p_source.Liberte),
      LiberteCustom(p_source.LiberteCustom), Masse(p_source.Masse), lienPAssoc(p_source.lienPAssoc),
      lienPTSPosAssoc(p_source.lienPTSPosAssoc),
      blocageRotPoint_IQ(copy_blocking(p_source.blocageRotPoint_IQ)),
      IQV2_linkedWithNode(p_source.IQV2_linkedWithNode) {}

t_CST_PTS::~t_CST_PTS() = default;

std::unique_ptr<t_element3D> t_CST_PTS::get_copy() const {
    return copy_of(*this);
}

void t_CST_PTS::BuildMesh() {
    t_CST_PT::BuildMesh();
    invalider3D();
    // Pos of a rotation node is the vector part of a quaternion and no place in the model, so such
    // a node draws nothing.
    if (Nature == t_NaturePTS::NPTS_Pos)
        Allouer_PointInt(Pos);
    finish_build(*this, kCouleurPTS);
}

// The offset can be copied unchanged because the copy keeps the same links and hence the same
// frame. As with the position node, only the blocking is duplicated.
t_CST_PTD::t_CST_PTD(const t_CST_PTD& p_source)
    : t_CST_PT(p_source), indiceRigidLink(p_source.indiceRigidLink),
      indiceRigidCrane(p_source.indiceRigidCrane), lienP(p_source.lienP), lienPr(p_source.lienPr),
      nbDegresLiberteRotation(p_source.nbDegresLiberteRotation), freeAxe1(p_source.freeAxe1),
      freeAxe2(p_source.freeAxe2), penalizationBlocageRotation(p_source.penalizationBlocageRotation),
      IQ_PTD_Mode(p_source.IQ_PTD_Mode),
      IQ_lienP2_ForRigidLinkNodeToBeam(p_source.IQ_lienP2_ForRigidLinkNodeToBeam),
      blocageRotPoint_IQ(copy_blocking(p_source.blocageRotPoint_IQ)), inversePt_IQ(p_source.inversePt_IQ),
      f_Pos(p_source.f_Pos) {}

t_CST_PTD::~t_CST_PTD() = default;

std::unique_ptr<t_element3D> t_CST_PTD::get_copy() const {
    return copy_of(*this);
}

void t_CST_PTD::BuildMesh() {
    t_CST_PT::BuildMesh();
    invalider3D();
    const t_vect3 position = GetCSTPointAbsolutePos(this);
    Allouer_PointInt(position);
    // The segment joins the parent to the node; without a parent it starts at the origin.
    const std::array<int32_t, 2> segment{Allouer_Noeud(GetCSTPointAbsolutePos(lienP)),
                                         Allouer_Noeud(position)};
    Allouer_maille(segment);
    finish_build(*this, kCouleurPTD);
}

// With p_ajuster the argument is in model axes and is turned into the node's frame. If the frame's
// x axis lies along the model's y, the offset (0,1,0) is stored as (1,0,0). Without it, or when no
// rotation is found, the argument is stored as given. Changing the links afterwards does not
// convert the offset again.
void t_CST_PTD::SetPos(t_vect3 p_pos, bool p_ajuster) {
    t_vect4 rotation{};
    if (p_ajuster && GetCSTInheritedQuaternion(*this, rotation))
        f_Pos = rotate(conjugate(rotation), p_pos);
    else
        f_Pos = p_pos;
}

// Shortens a chain of relative nodes while leaving this node where it is. An offset (0,0,1) on a
// relative parent with offset (0,0,2) and the same rotation node becomes (0,0,3) hung on the
// parent's own parent. MT_IQ models keep their chains as they are.
void t_CST_PTD::CheckLiensPTDRecurse(t_modelType p_modelType) {
    if (p_modelType == t_modelType::MT_IQ)
        return;
    while (const auto* parent = dynamic_cast<const t_CST_PTD*>(lienP)) {
        // Offsets can be added only when both are expressed through the same explicit rotation
        // node. An inherited rotation, where lienPr is null, stops the folding.
        if (lienPr == nullptr || parent->lienPr != lienPr)
            break;
        // Both offsets are in the same frame.
        f_Pos = vect3_add(f_Pos, parent->f_Pos);
        lienP = parent->lienP;
    }
}

// ---- beams --------------------------------------------------------------------------------------------

std::unique_ptr<t_element3D> t_CST_SCM::get_copy() const {
    return copy_of(*this);
}

// The tolerance is relative for large values and absolute below 1. With 0.01, 1000 and 1005 are
// the same because up to 10.05 is allowed, and 0.001 and 0.005 are the same because their gap is
// under 0.01.
bool CSTValuesDiffer(float p_eps, float p_a, float p_b) {
    const double a = p_a;
    const double b = p_b;
    return std::fabs(b - a) > double(p_eps) * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool IsSameCSTSection(const t_CST_SCM& p_a, const t_CST_SCM& p_b, bool p_comparerNoms) {
    if (p_a.source != p_b.source || p_a.comment != p_b.comment)
        return false;
    // Names count only on request, so two sections that differ in name alone can be treated as
    // one. The source and the comment must match in either case.
    if (p_comparerNoms && p_a.nomCST != p_b.nomCST)
        return false;
    if (p_a.NbFaces != p_b.NbFaces)
        return false;
    // The stiffnesses are narrowed to float before the comparison; the tolerance is applied to the
    // narrowed values.
    const std::array<std::array<float, 2>, 7> valeurs{{{float(p_a.ES), float(p_b.ES)},
                                                       {float(p_a.EIy), float(p_b.EIy)},
                                                       {float(p_a.EIz), float(p_b.EIz)},
                                                       {float(p_a.GJ), float(p_b.GJ)},
                                                       {p_a.Ml, p_b.Ml},
                                                       {p_a.kCisy, p_b.kCisy},
                                                       {p_a.kCisz, p_b.kCisz}}};
    for (const auto& v : valeurs)
        if (CSTValuesDiffer(kSameSectionTolerance, v[0], v[1]))
            return false;
    return IsSimilar(p_a.liste, p_b.liste, kSameSectionTolerance) &&
           IsSimilar(p_a.liste2, p_b.liste2, kSameSectionTolerance);
}

std::unique_ptr<t_element3D> t_CST_PRL::get_copy() const {
    return copy_of(*this);
}

void t_CST_PRL::BuildMesh() {
    t_3dFilaire::BuildMesh();
    invalider3D();
    const std::array<int32_t, 2> segment{Allouer_Noeud(GetCSTPointAbsolutePos(lienP1)),
                                         Allouer_Noeud(GetCSTPointAbsolutePos(lienP2))};
    Allouer_maille(segment);
    finish_build(*this, kCouleurPRL);
}

std::unique_ptr<t_element3D> t_CST_PhysicalBeam::get_copy() const {
    return fresh<t_CST_PhysicalBeam>();
}

// ---- cables -------------------------------------------------------------------------------------------

std::unique_ptr<t_element3D> t_CST_TFL::get_copy() const {
    return fresh<t_CST_TFL>();
}

std::unique_ptr<t_element3D> t_CST_SFT::get_copy() const {
    return copy_of(*this);
}

namespace {

// The cable's nodes in order: its first end, the intermediate nodes, its second end.
ElementRefs cable_nodes(const t_CST_SFT& p_cable) {
    // Both the drawing and the length rely on this order. Null ends are kept in the list and are
    // then placed at the origin.
    ElementRefs noeuds{p_cable.lienP1};
    noeuds.insert(noeuds.end(), p_cable.PtsIntermediaires.begin(), p_cable.PtsIntermediaires.end());
    noeuds.push_back(p_cable.lienP2);
    return noeuds;
}

} // namespace

void t_CST_SFT::BuildMesh() {
    t_3dFilaire::BuildMesh();
    invalider3D();
    // Stays at -1 until a first node exists, so n nodes give n - 1 segments.
    int32_t precedent = -1;
    for (const t_element3D* noeud : cable_nodes(*this)) {
        const int32_t courant = Allouer_Noeud(GetCSTPointAbsolutePos(noeud));
        if (precedent >= 0) {
            const std::array<int32_t, 2> segment{precedent, courant};
            Allouer_maille(segment);
        }
        precedent = courant;
    }
    finish_build(*this, kCouleurSFT);
}

// With p_nu the result is the plain distance through the nodes; otherwise deltaIni is added.
// Stretches of 3 and 4 with a deltaIni of -0.1 give 7 or 6.9.
float GetCSTSFTLength(const t_CST_SFT& p_cable, bool p_nu) {
    const ElementRefs noeuds = cable_nodes(p_cable);
    double longueur = 0.0;
    for (size_t i = 1; i < noeuds.size(); ++i)
        longueur += vect3_distance(GetCSTPointAbsolutePos(noeuds[i - 1]), GetCSTPointAbsolutePos(noeuds[i]));
    if (!p_nu)
        longueur += p_cable.deltaIni;
    return float(longueur);
}

// ---- membranes ----------------------------------------------------------------------------------------

std::unique_ptr<t_element3D> t_CST_TIS::get_copy() const {
    return copy_of(*this);
}

// Semicolons become commas, so "a;b" is kept as "a,b" and the stored text has no semicolon.
void t_CST_TIS::SetDescriptif(const std::string& p_texte) {
    f_Descriptif = p_texte;
    std::replace(f_Descriptif.begin(), f_Descriptif.end(), ';', ',');
}

// Fills the plane stress matrix multiplied by the thickness, with p_E scaled by one million. For
// p_E = 1000, p_nu = 0.3 and p_t = 0.001 the divisor is 0.91, the diagonal terms are about
// 1.099e6, the coupling 3.30e5 and the shear term 3.85e5. A p_nu of 1 or -1 would make the divisor
// zero.
void t_CST_TIS::CalculerMatriceRaideurPourMatIsotrope(float p_E, float p_nu, float p_t) {
    const float E = p_E * 1000000.0f;
    const float denominateur = 1.0f - p_nu * p_nu;
    MComp11 = p_t * E / denominateur;
    MComp22 = MComp11;
    MComp12 = p_t * E * p_nu / denominateur;
    MComp21 = MComp12;
    MComp33 = p_t * E * ((1.0f - p_nu) / 2.0f) / denominateur;
    // An isotropic material does not couple shear with direct strain. Writing the zeros also
    // clears values left from an earlier call.
    MComp31 = 0.0f;
    MComp32 = 0.0f;
    MComp13 = 0.0f;
    MComp23 = 0.0f;
}

void t_FibreDansTriangle::raz() {
    for (float* v : {&epsi1, &epsi2, &epsi3, &epsj1, &epsj2, &epsj3, &modulo1, &modulo2, &naturalLength})
        *v = -1.0f;
    groupe = -1;
}

void t_FibreDansTriangle::transfererFrom(const t_FibreDansTriangle& p_source) {
    *this = p_source;
}

void t_listeFibreDansTriangle::TransfererFrom(const t_listeFibreDansTriangle& p_source) {
    // The list is emptied first, so the source must be a different list; given itself, it would
    // end up empty.
    vider();
    for (int32_t i = 0; i < p_source.GetCount(); ++i) {
        auto fibre = std::make_unique<t_FibreDansTriangle>();
        fibre->transfererFrom(*p_source.Items(i));
        ajouter(std::move(fibre));
    }
}

// The fibres are duplicated into a list of the copy's own, and a source without a list leaves the
// copy without one. The node links still refer to the same nodes.
t_CST_T3L::t_CST_T3L(const t_CST_T3L& p_source)
    : t_3dFilaire(p_source), source(p_source.source), nomCST(p_source.nomCST), sailName(p_source.sailName),
      lienP1(p_source.lienP1), lienP2(p_source.lienP2), lienP3(p_source.lienP3), lienP4(p_source.lienP4),
      Tissu(p_source.Tissu), Angle(p_source.Angle), L1(p_source.L1), L2(p_source.L2), L3(p_source.L3),
      L4(p_source.L4), L5(p_source.L5), L6(p_source.L6), IsTriangleRenfort(p_source.IsTriangleRenfort),
      commentaire(p_source.commentaire), iSailInfo(p_source.iSailInfo), IQ_VOI(p_source.IQ_VOI),
      indice(p_source.indice), indiceNastran(p_source.indiceNastran), tempPosP1(p_source.tempPosP1),
      tempPosP2(p_source.tempPosP2), tempPosP3(p_source.tempPosP3), tempPosP4(p_source.tempPosP4) {
    if (p_source.listeFibreDansTriangle) {
        listeFibreDansTriangle = std::make_unique<t_listeFibreDansTriangle>();
        listeFibreDansTriangle->TransfererFrom(*p_source.listeFibreDansTriangle);
    }
}

t_CST_T3L::~t_CST_T3L() = default;

std::unique_ptr<t_element3D> t_CST_T3L::get_copy() const {
    return copy_of(*this);
}

void t_CST_T3L::BuildMesh() {
    // The facets take half the colour the element has before this build gives it its own.
    const t_coulRGB avant = Getcouleur();
    const auto moitie = [](uint8_t p_composante) { return static_cast<uint8_t>(Round(p_composante / 2.0)); };
    const t_coulRGB demi{moitie(avant.R), moitie(avant.G), moitie(avant.B)};
    t_3dFilaire::BuildMesh();
    invalider3D();
    // The corners come from the tempPos fields and not from the linked nodes, so these must be
    // filled in before a build. The indices 0, 1 and 2 used below depend on the mesh having just
    // been emptied.
    Allouer_Noeud(tempPosP1);
    Allouer_Noeud(tempPosP2);
    Allouer_Noeud(tempPosP3);
    Allouer_maille(std::array<int32_t, 4>{0, 1, 2, 0});
    faireFacette(0, 1, 2, demi, true, false);
    if (lienP4 != nullptr) {
        Allouer_Noeud(tempPosP4);
        // A fourth node adds a second triangle that shares the side between nodes 2 and 0 with the
        // first, which makes a quadrilateral.
        Allouer_maille(std::array<int32_t, 4>{2, 3, 0, 2});
        faireFacette(2, 3, 0, demi, true, false);
    }
    finish_build(*this, kCouleurT3L);
}

std::unique_ptr<t_element3D> t_CST_VOI::get_copy() const {
    return fresh<t_CST_VOI>();
}

// ---- tracks, links and the rest ---------------------------------------------------------------------

std::unique_ptr<t_element3D> t_CST_RLS::get_copy() const {
    return fresh<t_CST_RLS>();
}

std::unique_ptr<t_element3D> t_CST_BLSEG::get_copy() const {
    return fresh<t_CST_BLSEG>();
}

std::unique_ptr<t_element3D> t_CST_GLD::get_copy() const {
    return copy_of(*this);
}

std::unique_ptr<t_element3D> t_CST_LSN::get_copy() const {
    return fresh<t_CST_LSN>();
}

std::unique_ptr<t_element3D> t_CST_LSQ::get_copy() const {
    return fresh<t_CST_LSQ>();
}

std::unique_ptr<t_element3D> t_CST_Windage::get_copy() const {
    return fresh<t_CST_Windage>();
}

std::unique_ptr<t_element3D> t_CST_FFF::get_copy() const {
    return fresh<t_CST_FFF>();
}

std::unique_ptr<t_element3D> t_CST_NUL::get_copy() const {
    return copy_of(*this);
}

std::unique_ptr<t_element3D> t_CST_IQContactSegment::get_copy() const {
    return fresh<t_CST_IQContactSegment>();
}

std::unique_ptr<t_element3D> t_CST_IQContactLineToPolyline::get_copy() const {
    return fresh<t_CST_IQContactLineToPolyline>();
}

std::unique_ptr<t_element3D> t_CST_IQBeamRelease::get_copy() const {
    return fresh<t_CST_IQBeamRelease>();
}

std::unique_ptr<t_element3D> t_CST_IQRigidBody::get_copy() const {
    return fresh<t_CST_IQRigidBody>();
}

// ---- node geometry ------------------------------------------------------------------------------------

t_vect3 GetCSTPointAbsolutePos(const t_element3D* p_node) {
    // A relative node adds its turned offset to the place of its parent, found by the same
    // function. An offset (0,0,2) without rotation on a position node at (1,0,0) gives (1,0,2).
    // Null, or an element that is neither kind of node, counts as the origin.
    if (const auto* pts = dynamic_cast<const t_CST_PTS*>(p_node))
        return pts->Pos;
    const auto* ptd = dynamic_cast<const t_CST_PTD*>(p_node);
    if (ptd == nullptr)
        return {0, 0, 0};
    t_vect3 offset = ptd->GetPos();
    t_vect4 rotation{};
    // Only this node's own offset is turned here; the parent's offset is turned by the parent's
    // rotation in the nested call.
    if (GetCSTInheritedQuaternion(*ptd, rotation))
        offset = rotate(rotation, offset);
    return vect3_add(GetCSTPointAbsolutePos(ptd->lienP), offset);
}

bool GetCSTInheritedQuaternion(const t_CST_PTD& p_node, t_vect4& pv_quat) {
    // The node's own rotation link wins over what the parent would give. QuatPTSEF of the node
    // itself is not consulted, only that of a parent.
    if (p_node.lienPr != nullptr) {
        pv_quat = rotation_of(*p_node.lienPr);
        return true;
    }
    return GetCSTPointQuaternion(p_node.lienP, pv_quat);
}

bool GetCSTPointQuaternion(const t_element3D* p_node, t_vect4& pv_quat) {
    // Set first so that the caller gets the identity rotation even when the answer is false.
    pv_quat = {1, 0, 0, 0};
    const auto* node = dynamic_cast<const t_CST_PT*>(p_node);
    if (node == nullptr)
        return false;
    // A quaternion stored on the node takes precedence over its links.
    if (node->UseQuatPTSEF) {
        pv_quat = node->QuatPTSEF;
        return true;
    }
    if (const auto* pts = dynamic_cast<const t_CST_PTS*>(node)) {
        if (pts->lienPAssoc == nullptr)
            return false;
        pv_quat = rotation_of(*pts->lienPAssoc);
        return true;
    }
    if (const auto* ptd = dynamic_cast<const t_CST_PTD*>(node))
        return GetCSTInheritedQuaternion(*ptd, pv_quat);
    return false;
}

// Climbs to the first node that moves on its own: a position node, or a relative node with
// rotational freedom. A chain that ends without either gives null.
t_element3D* GetCSTIndependentNode(t_element3D* p_node) {
    if (dynamic_cast<t_CST_PTS*>(p_node) != nullptr)
        return p_node;
    auto* ptd = dynamic_cast<t_CST_PTD*>(p_node);
    if (ptd == nullptr)
        return nullptr;
    if (ptd->nbDegresLiberteRotation > 0)
        return ptd;
    return GetCSTIndependentNode(ptd->lienP);
}

t_vect4 cst_quat_from_vector_part(t_vect3 p_vecteur) {
    const t_vect3& v = p_vecteur;
    // The scalar part follows from the unit length: a vector part (0,0,0.6) gives 0.8. Rounding
    // can push the squares slightly over 1, and the limit at 0 keeps the root from becoming NaN.
    // The scalar part is never negative, so its sign cannot be recovered from what is stored.
    const double reste = 1.0 - double(v[0]) * v[0] - double(v[1]) * v[1] - double(v[2]) * v[2];
    return {float(std::sqrt(std::max(reste, 0.0))), v[0], v[1], v[2]};
}

} // namespace tv
