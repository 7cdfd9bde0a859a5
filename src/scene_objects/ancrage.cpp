/*
 * Implements the anchor: reading and writing its parameters, drawing its marker and exporting it
 * to the structural model. t_Ancrage owns a t_pAncrage and takes size, shape, attachment mode and
 * sail system from it, so a change goes into the parameters first and ReInitFromParams then
 * applies it. The export gives the anchor either a position point linked to a rotation point, or a
 * single point relative to the mast frame that holds it.
 */
#include "scene_objects/ancrage.h"

#include "foundation/mat44.h"
#include "foundation/tokenisers.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "rig/structural_attachment.h"
#include "rig/structural_elements.h"
#include "rig/structural_export_routines.h"
#include "scene_objects/element_block.h"

#include <array>

namespace tv {

// ---- t_pAncrage -----------------------------------------------------------------------------------

t_pAncrage::t_pAncrage(const t_pAncrage& p_source)
    : t_pElt(p_source), diago(p_source.diago), f_representation(p_source.f_representation),
      f_ExcludedFromTrimmingPreProcess(p_source.GetExcludedFromTrimmingPreProcess()),
      f_StructureAttachmentMode(p_source.f_StructureAttachmentMode), f_IQ_System(p_source.f_IQ_System) {}

std::unique_ptr<t_pElt> t_pAncrage::get_copy() const {
    return std::make_unique<t_pAncrage>(*this);
}

void t_pAncrage::SetExcludedFromTrimmingPreProcess(bool p_value) {
    f_ExcludedFromTrimmingPreProcess = p_value;
}

bool t_pAncrage::GetExcludedFromTrimmingPreProcess() const {
    return f_ExcludedFromTrimmingPreProcess;
}

bool t_pAncrage::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                   bool& pv_continuation) {
    // The common parameters come first; only a line the base class declines is compared with the
    // anchor's own.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    if (p_param != t_parametre::pa_Longueur)
        return false;
    diago = read_line_float(pv_ligne, true, 0.0f);
    return true;
}

void t_pAncrage::DES_InitFromLigneDescription(std::string_view p_ligne) {
    std::string ligne(p_ligne);
    // Without a bracket the text is emptied, so the reads below all take their defaults. The
    // representation then becomes 0, one diamond, although a new object starts with 1.
    if (!skip_to_open_bracket(ligne))
        ligne.clear();
    f_ExcludedFromTrimmingPreProcess = read_line_int_opt(ligne, false, 0, false) == 1;
    f_StructureAttachmentMode = read_line_int_opt(ligne, false, 0, false);
    f_representation = read_line_int_opt(ligne, false, 0, false);
    f_IQ_System = read_list_text(ligne);
}

// The values stand in the order in which DES_InitFromLigneDescription reads them, so the two must
// change together.
std::string ancrage_description_line(const t_pAncrage& p_params) {
    return "description=(, " + bool_to_text(p_params.f_ExcludedFromTrimmingPreProcess) + "," +
           std::to_string(p_params.f_StructureAttachmentMode) + "," +
           std::to_string(p_params.f_representation) + "," + escape_list_text(p_params.f_IQ_System) + ")";
}

// ---- t_Ancrage: life cycle ----------------------------------------------------------------------------

t_Ancrage::t_Ancrage(std::unique_ptr<t_pAncrage> p_pAncrage)
    : f_pAncrage(std::move(p_pAncrage)), f_MatMiseEnPlaceCSTRigDeforme(mat44_identity()) {
    // A null argument is replaced by default parameters, because the other methods dereference
    // f_pAncrage without a test.
    if (!f_pAncrage)
        f_pAncrage = std::make_unique<t_pAncrage>();
    f_genre = "ANCRAGE";
    t_Ancrage::ReInitFromParams(true);
}

// The parameters are duplicated, so changing one anchor does not alter its copy. The deformed rig
// list is not carried over and stays null.
t_Ancrage::t_Ancrage(const t_Ancrage& p_source)
    : t_3dFilaire(p_source), f_pAncrage(std::make_unique<t_pAncrage>(*p_source.f_pAncrage)),
      f_MatMiseEnPlaceCSTRigDeforme(p_source.f_MatMiseEnPlaceCSTRigDeforme),
      f_modelTypeRigDeforme(p_source.f_modelTypeRigDeforme) {}

t_Ancrage::~t_Ancrage() = default;

std::unique_ptr<t_element3D> t_Ancrage::get_copy() const {
    // The copy constructor is protected, so std::make_unique could not call it.
    return std::unique_ptr<t_element3D>(new t_Ancrage(*this));
}

t_pElt* t_Ancrage::GetpElt() const {
    return f_pAncrage.get();
}

bool t_Ancrage::GetExcludedFromTrimmingPreProcess() const {
    return f_pAncrage->GetExcludedFromTrimmingPreProcess();
}

void t_Ancrage::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_3dFilaire::ScaleElem(p_facteur, p_elementFixe);
    // The marker's size is scaled in every case, but the position only when another element is the
    // fixed one. With factor 2, posi (1, 0, 3) becomes (2, 0, 6), while the fixed anchor stays
    // put. Both changes must precede ReInitFromParams, which applies them.
    f_pAncrage->diago *= p_facteur;
    if (p_elementFixe != this)
        f_pAncrage->posi = vect3_scale(f_pAncrage->posi, p_facteur);
    ReInitFromParams(true);
    invalider3D();
}

void t_Ancrage::setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                                      const t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                                      const t_mat44& p_MatMiseEnPlaceCST, int32_t p_modelTypeRigDeforme) {
    t_3dFilaire::setListeObjRigDeforme(p_ListeObjRigDeforme, p_FSIPointsAndQuats_DockTuneResult,
                                       p_MatMiseEnPlaceCST, p_modelTypeRigDeforme);
    // A bare pointer that the anchor does not own: the list must outlive any use made of it
    // through the getter.
    f_ListeObjRigDeforme = p_ListeObjRigDeforme;
    f_MatMiseEnPlaceCSTRigDeforme = p_MatMiseEnPlaceCST;
    f_modelTypeRigDeforme = IntToModelType(p_modelTypeRigDeforme);
}

void t_Ancrage::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                      const TStringList* /*p_genresNonSauves*/,
                                      bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    if (GetrefaitALaLecture())
        return;
    write_element_block(p_liste, kDesKindAncrage, DesBaseLines(), *f_pAncrage,
                        {"longueur=" + float_to_text(double(f_pAncrage->diago))},
                        {ancrage_description_line(*f_pAncrage)});
}

// ---- the marker -------------------------------------------------------------------------------------------

namespace {

// Node 0 is the centre and nodes 1 to 4 are the corners in order round the outline; BuildMesh
// relies on that order.
struct Diamond {
    std::array<t_vect3, 5> noeuds;
    t_vect3 normale;
};

// The diamond of half-size d in each coordinate plane: its centre, its four corners, its normal.
std::array<Diamond, 3> diamonds(float d) {
    // The XZ diamond comes first because BuildMesh takes only the first entry when a single one is
    // wanted. For d = 0.5 its corners are (0, 0, 0.5), (-0.5, 0, 0), (0, 0, -0.5) and (0.5, 0, 0),
    // with the normal along Y.
    return {{{{{{0, 0, 0}, {0, 0, d}, {-d, 0, 0}, {0, 0, -d}, {d, 0, 0}}}, {0, 1, 0}},
             {{{{0, 0, 0}, {0, d, 0}, {-d, 0, 0}, {0, -d, 0}, {d, 0, 0}}}, {0, 0, 1}},
             {{{{0, 0, 0}, {0, 0, d}, {0, -d, 0}, {0, 0, -d}, {0, d, 0}}}, {1, 0, 0}}}};
}

} // namespace

void t_Ancrage::BuildMesh() {
    invalider3D();
    const std::array<Diamond, 3> all = diamonds(f_pAncrage->diago);
    const int32_t count = f_pAncrage->f_representation == 1 ? 3 : 1;
    for (int32_t i = 0; i < count; ++i) {
        const Diamond& diamond = all[static_cast<size_t>(i)];
        // Index of the centre node, read before the five nodes are added; a + 1 to a + 4 are right
        // only if each call appends one node. From an empty mesh, the second diamond has a = 5 and
        // the outline 6, 7, 8, 9, 6.
        const int32_t a = f_Noeuds.GetCount();
        for (const t_vect3& noeud : diamond.noeuds)
            Allouer_Noeud(noeud);
        const int32_t n = Allouer_Normale(diamond.normale);
        // The first corner is repeated at the end to close the outline.
        const std::array<int32_t, 6> contour{a, a + 1, a + 2, a + 3, a + 4, a + 1};
        Allouer_maille(contour);
        for (int32_t k = 1; k <= 4; ++k) {
            // The last triangle wraps round: k = 4 joins the centre, corner 4 and corner 1. Each
            // index pair is a normal followed by a node.
            const int32_t suivant = k == 4 ? 1 : k + 1;
            const std::array<int32_t, 6> triangle{n, a, n, a + k, n, a + suivant};
            Allouer_facette(triangle);
        }
    }
    f_maillage_Ok = true;
}

// ---- structural model ------------------------------------------------------------------------------------

int32_t ancrage_iq_node_index(const std::string& p_identificateur) {
    // Splits at the first colon only: "A:12" gives 12, while "A:B:3" leaves "B:3", which is no
    // integer, and gives -1.
    const size_t deuxPoints = p_identificateur.find(':');
    if (deuxPoints == std::string::npos)
        return -1;
    int32_t indice = -1;
    if (!read_plain_integer(std::string_view(p_identificateur).substr(deuxPoints + 1), indice))
        return -1;
    return indice;
}

bool t_Ancrage::RefusesCSTExport(const CSTExportContext& p_export) const {
    return IsCSTExportRefused(*this, p_export, {.iqSystem = &f_pAncrage->f_IQ_System});
}

bool t_Ancrage::ExportCSTObjects(const CSTExportContext& p_export) {
    t_CST_listeObject* liste = GetCSTList(p_export);
    t_SuiviModelFile& suivi = *p_export.SuiviModel;
    const t_modelType type = suivi.f_modelType;
    const std::string id = Getidentificateur();
    const t_pAncrage& params = *f_pAncrage;

    // GetFrame is the identity for an anchor with global coordinates.
    const t_vect3 q = mat44_transform_point(
        mat44_multiply(suivi.f_MatMiseEnPlaceCST, GetFrame(p_export.repere)), {0, 0, 0});
    TStringList prefixes;
    // Set before the lookup below, so that a system name differing only in case does not match.
    prefixes.SetCaseSensitive(true);
    AddCSTSailPrefixes(prefixes, suivi.f_DoubleSkinMainForIQ);
    const int32_t systeme = prefixes.IndexOf(params.f_IQ_System);
    // The number in the name counts only in an IQ model and only when the system is not among the
    // prefixes. "A:12" then gives 12; with a listed system it gives -1 and the point keeps the
    // index it was created with.
    const int32_t indice = type == t_modelType::MT_IQ && systeme < 0 ? ancrage_iq_node_index(id) : -1;
    const std::string nom = MakeCSTNodeIdent(id, "", type);
    const std::string nomQuat = MakeCSTNodeIdent(id, "quat", type);

    const auto noeuds = [&](int32_t p_liberte) {
        t_CST_PTS& position = append_cst_pts(*liste, id, nom, t_NaturePTS::NPTS_Pos, p_liberte, q, systeme);
        if (indice >= 0)
            position.indice = indice;
        return &position;
    };
    // Adds the rotation point and links it to its position point. The position is held by
    // reference across this second append and the link stores an address, so the list must not
    // move its points as it grows.
    const auto rotation = [&](t_CST_PTS& p_position, int32_t p_liberte) {
        p_position.lienPAssoc =
            &append_cst_pts(*liste, id, nomQuat, t_NaturePTS::NPTS_Rot, p_liberte, {0, 0, 0}, systeme);
    };

    // A free anchor gets both points with freedom 1 and returns here, before any mast frame is
    // looked for.
    if (params.f_StructureAttachmentMode == 1) {
        rotation(*noeuds(1), 1);
        return true;
    }
    const CSTAttachment attache = FindCSTMastFrameAttachment(*this, suivi, *liste);
    // With no frame to hang on, both points get freedom 0; an IQ model also needs the rotations
    // blocked about the three axes.
    if (IsCSTAttachmentFixed(attache)) {
        t_CST_PTS& position = *noeuds(0);
        if (type == t_modelType::MT_IQ)
            SetCSTPointRotationBlocking(&position, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true, true, true);
        rotation(position, 0);
        return true;
    }
    // Hung on the frame's position and rotation points, the anchor needs no rotation point of its
    // own.
    t_CST_PTD& relatif =
        append_cst_ptd(*liste, id, nom, attache.position, attache.rotation, q, systeme, type);
    if (indice >= 0)
        relatif.indice = indice;
    return true;
}

} // namespace tv
