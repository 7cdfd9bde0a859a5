/*
 * Shows a picture on a flat mesh cut out by polygonal shapes, and reads and writes the parameters
 * behind it. The description gives the corners, the picture name and the pressure colour settings,
 * while the shapes arrive through their own keyword and pile up in ListPolyShape. BuildMesh drives
 * the rest: it loads the picture if PictureChanged is set, updates the projection, then
 * triangulates the shapes as outlines, holes and islands in the plane z = 0. That order matters,
 * because UpdateTextureProjection clears PictureChanged. Picture bytes are held in
 * f_TextureMemoryStream, which each element owns for itself.
 */
#include "scene_objects/picture_mapping.h"

#include "foundation/tokenisers.h"
#include "foundation/tolerances.h"
#include "foundation/units.h"
#include "foundation/vect_math.h"
#include "platform/codecs.h"
#include "platform/string_list.h"
#include "platform/text_utils.h"
#include "scene/des_appearance.h"
#include "scene/des_reader.h"
#include "scene/texture_picture.h"
#include "scene_objects/work_folder.h"
#include "surface/delaunay_ext.h"

#include <algorithm>
#include <vector>

namespace tv {

namespace {

std::string mapping_number(float p_valeur) {
    return float_to_text(double(p_valeur));
}

// The last component of a path ('/' and '\' both separate).
std::string mapping_file_name(const std::string& p_chemin) {
    const size_t separateur = p_chemin.find_last_of("/\\");
    // A path that ends in a separator has an empty file name, which LoadPicture takes as no
    // picture.
    return separateur == std::string::npos ? p_chemin : p_chemin.substr(separateur + 1);
}

std::string with_trailing_delimiter(const std::string& p_dossier) {
    // An empty folder stays empty; adding "/" would turn it into the root.
    if (p_dossier.empty() || p_dossier.back() == '/' || p_dossier.back() == '\\')
        return p_dossier;
    return p_dossier + "/";
}

// Whether values are left in a list before its closing bracket.
bool mapping_list_has_value(std::string_view p_reste) {
    const size_t debut = p_reste.find_first_not_of(" ,\t");
    // A '/' ends the values just as the bracket does, so a continuation mark is not read as a
    // coordinate. The view is a copy, and the caller's position does not move.
    return debut != std::string_view::npos && p_reste[debut] != ')' && p_reste[debut] != '/';
}

uint8_t read_byte(std::string_view& pv_ligne) {
    // The cast keeps the low eight bits: 300 becomes 44. A missing value gives 0.
    return static_cast<uint8_t>(read_line_int_opt(pv_ligne, false, 0, false));
}

std::string colour_text(t_coulRGB p_couleur) {
    return std::to_string(p_couleur.R) + "," + std::to_string(p_couleur.G) + "," +
           std::to_string(p_couleur.B);
}

// The shape of smallest x among the candidates, strictly left of a running minimum that starts
// far right; -1 when none is.
int32_t leftmost_shape(const std::vector<const t_polygone_2d*>& p_shapes) {
    float plusAGauche = 1e10f;
    int32_t indice = -1;
    // On equal x the earlier shape stays, since the comparison is strict. Shapes without points
    // cannot be chosen.
    for (size_t i = 0; i < p_shapes.size(); ++i)
        for (const t_vect2& point : p_shapes[i]->Elements())
            if (point[0] < plusAGauche) {
                plusAGauche = point[0];
                indice = static_cast<int32_t>(i);
            }
    return indice;
}

void remove_shape(std::vector<const t_polygone_2d*>& pv_shapes, const t_polygone_2d* p_shape) {
    // Drops the pointer only; the polygon stays in ListPolyShape. The order of the others is kept,
    // so ties in leftmost_shape resolve the same way.
    pv_shapes.erase(std::remove(pv_shapes.begin(), pv_shapes.end(), p_shape), pv_shapes.end());
}

} // namespace

// ---- t_pPictureMapping ----------------------------------------------------------------------------

t_pPictureMapping::t_pPictureMapping() {
    teinte = {180, 180, 180};
    SetDefaultPictureFrame(CadreMappedOnPicture);
}

std::unique_ptr<t_pElt> t_pPictureMapping::get_copy() const {
    return std::make_unique<t_pPictureMapping>(*this);
}

void t_pPictureMapping::DES_InitFromLigneDescription(std::string_view p_ligne) {
    // Without a bracket the view becomes empty and the reads below give their fallbacks, including
    // the default corners.
    if (!skip_to_open_bracket(p_ligne))
        p_ligne = {};
    CadreMappedOnPicture.vider();
    const int32_t n = read_line_int_opt(p_ligne, false, 0, false);
    // The count is only an upper bound. A line that announces 4 corners but ends after 2 leaves
    // the loop early, and corners 2 and 3 are then filled in below.
    for (int32_t i = 0; i < n && mapping_list_has_value(p_ligne); ++i) {
        const float x = read_line_float(p_ligne, false, 0.0f);
        const float y = read_line_float(p_ligne, false, 0.0f);
        CadreMappedOnPicture.Ajouter({x, y});
    }
    // The projection takes four corners: the ones not given keep their default.
    for (int32_t i = CadreMappedOnPicture.GetCount(); i < 4; ++i)
        CadreMappedOnPicture.Ajouter(DefaultPictureCorner(i));

    // Only the name joins the folder: a folder part of the name is not followed.
    const std::string fichier = mapping_file_name(trim_text(read_list_text(p_ligne)));
    // Folder "pics" and name "a.png" give "pics/a.png". Without a name the folder stands alone,
    // and without a folder the bare name is kept.
    if (!fichier.empty() && !chemin.empty())
        PictureFilename = with_trailing_delimiter(chemin) + fichier;
    else if (fichier.empty())
        PictureFilename = chemin;
    else
        PictureFilename = fichier;
    // Each read moves the view on, so these statements must stay in the order of the text: red,
    // green, blue and value for the maximum, then the same for the minimum.
    PressureFileGeneratorMaxColor.R = read_byte(p_ligne);
    PressureFileGeneratorMaxColor.G = read_byte(p_ligne);
    PressureFileGeneratorMaxColor.B = read_byte(p_ligne);
    PressureFileGeneratorMaxValue = read_line_float(p_ligne, false, 0.0f);
    PressureFileGeneratorMinColor.R = read_byte(p_ligne);
    PressureFileGeneratorMinColor.G = read_byte(p_ligne);
    PressureFileGeneratorMinColor.B = read_byte(p_ligne);
    PressureFileGeneratorMinValue = read_line_float(p_ligne, false, 0.0f);
    // Missing definitions fall back to 20 and 40, not to 0 like the values before them.
    PressureFileGeneratorDefHoriz = read_line_int_opt(p_ligne, false, 20, false);
    PressureFileGeneratorDefVert = read_line_int_opt(p_ligne, false, 40, false);
}

bool t_pPictureMapping::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                          bool& pv_continuation) {
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    switch (p_param) {
    case t_parametre::pa_Longueur:
    case t_parametre::pa_tailleancragesinduits:
        // Two keywords fill the same field, so the later line wins; Ecrire_DansStringList writes
        // it as "longueur".
        diago = read_line_float(pv_ligne, true, 0.0f);
        return true;
    case t_parametre::pa_sectionsCustom:
        // Must be asked before the loop, which consumes the line and the mark at its end.
        pv_continuation = des_line_continues(pv_ligne);
        while (skip_to_open_bracket(pv_ligne)) {
            // One character goes with each group, so the view shrinks even when no value can be
            // read and the loop comes to an end.
            pv_ligne.remove_prefix(1);
            auto forme = std::make_unique<t_polygone_2d>();
            const int32_t n = read_line_int_opt(pv_ligne, false, 0, false);
            // "(3,0,0,4,0,0,2)" gives the triangle (0,0), (4,0), (0,2). A group that holds fewer
            // points than it announces keeps those it has.
            for (int32_t i = 0; i < n && mapping_list_has_value(pv_ligne); ++i) {
                const float x = read_line_float(pv_ligne, false, 0.0f);
                const float y = read_line_float(pv_ligne, false, 0.0f);
                forme->Ajouter({x, y});
            }
            // Groups are added to the shapes already present, which lets a list run over several
            // lines. An empty group still adds a shape, which BuildMesh passes over.
            ListPolyShape.Ajouter(std::move(forme));
        }
        return true;
    default:
        return false;
    }
}

// ---- t_PictureMapping -----------------------------------------------------------------------------

t_PictureMapping::t_PictureMapping(std::unique_ptr<t_pPictureMapping> p_pPictureMapping)
    : f_pPictureMapping(std::move(p_pPictureMapping)),
      f_TextureMemoryStream(std::make_unique<TMemoryStream>()) {
    // The other methods use f_pPictureMapping without a test, so a null argument is replaced by
    // default parameters before anything reads them.
    if (!f_pPictureMapping)
        f_pPictureMapping = std::make_unique<t_pPictureMapping>();
    t_PictureMapping::ReInitFromParams(true);
    f_centre_local = {0, 0, 0};
    f_rayon_Englobant = 0;
    f_genre = "PICTUREMAPPING";
}

t_PictureMapping::t_PictureMapping(const t_PictureMapping& p_source)
    : t_ElementRig(p_source),
      f_pPictureMapping(std::make_unique<t_pPictureMapping>(*p_source.f_pPictureMapping)),
      f_TextureMemoryStream(std::make_unique<TMemoryStream>()) {
    // The copy gets its own parameters and its own stream filled with the picture's bytes, so
    // later changes to one element do not reach the other.
    f_TextureMemoryStream->LoadFromStream(*p_source.f_TextureMemoryStream);
}

t_PictureMapping::~t_PictureMapping() = default;

std::unique_ptr<t_element3D> t_PictureMapping::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_PictureMapping(*this));
}

t_pElt* t_PictureMapping::GetpElt() const {
    return f_pPictureMapping.get();
}

void t_PictureMapping::Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                                             const TStringList* /*p_genresNonSauves*/,
                                             bool /*p_sauverSeulementVisibles*/,
                                             bool /*p_inclureMaillagesCaches*/) {
    const t_pPictureMapping& p = *f_pPictureMapping;
    p_liste.Add("[PICTUREMAPPING");
    for (const std::string& ligne : DesBaseLines())
        p_liste.Add(ligne);
    // A picture without folder, or in the destination folder, is read back from the folder of
    // the description.
    std::string dossier = des_folder_of(p.PictureFilename);
    if (!dossier.empty())
        dossier = with_trailing_delimiter(dossier);
    // Both sides get their trailing delimiter before the comparison, which ignores case: "Pics/"
    // matches the destination "pics". With no destination given, the folder is kept.
    if (!dossier.empty() && !p_cheminDestination.empty() &&
        compare_text_ignore_case(dossier, with_trailing_delimiter(p_cheminDestination)) == 0)
        dossier.clear();
    // Must come before the description line: DES_InitFromLigneDescription joins the picture's name
    // to the folder already read.
    p_liste.Add(FormatDesText("chemin", dossier));
    for (const std::string& ligne : des_appearance_lines(p, false))
        p_liste.Add(ligne);
    p_liste.Add("longueur=" + mapping_number(p.diago));
    if (p.ListPolyShape.GetCount() > 0) {
        std::string ligne = "sectionscustom=";
        for (int32_t i = 0; i < p.ListPolyShape.GetCount(); ++i) {
            const t_polygone_2d* forme = p.ListPolyShape.get_element(i);
            // A null shape is written as "(0)", which reads back as a shape without points.
            const int32_t n = forme != nullptr ? forme->GetCount() : 0;
            ligne += "(" + std::to_string(n);
            for (int32_t k = 0; k < n; ++k)
                ligne += "," + mapping_number(forme->Items(k)[0]) + "," + mapping_number(forme->Items(k)[1]);
            ligne += ")";
        }
        p_liste.Add(ligne);
    }
    std::string description = "description=(" + std::to_string(p.CadreMappedOnPicture.GetCount());
    for (const t_vect2& point : p.CadreMappedOnPicture.Elements())
        description += "," + mapping_number(point[0]) + "," + mapping_number(point[1]);
    // Only the file name goes here, as the folder has its own line. The order that follows is the
    // one the reader expects: maximum colour and value, minimum colour and value, then the two
    // definitions.
    description += "," + escape_list_text(mapping_file_name(p.PictureFilename)) + "," +
                   colour_text(p.PressureFileGeneratorMaxColor) + "," +
                   mapping_number(p.PressureFileGeneratorMaxValue) + "," +
                   colour_text(p.PressureFileGeneratorMinColor) + "," +
                   mapping_number(p.PressureFileGeneratorMinValue) + "," +
                   std::to_string(p.PressureFileGeneratorDefHoriz) + "," +
                   std::to_string(p.PressureFileGeneratorDefVert) + ")";
    p_liste.Add(description);
    p_liste.Add("]");
}

void t_PictureMapping::ScaleElem(float p_facteur, t_element3D* p_elementFixe) {
    t_ElementRig::ScaleElem(p_facteur, p_elementFixe);
    t_pPictureMapping& p = *f_pPictureMapping;
    p.diago *= p_facteur;
    // The projection takes its source rectangle from these shapes at the next BuildMesh, so the
    // picture grows with them: a frame 3 wide becomes 6 at factor 2. The mapped corners are not
    // scaled.
    p.ListPolyShape.Scale({p_facteur, p_facteur});
    // The element named as fixed keeps its position; for any other, factor 2 moves (1, 0, 0) to
    // (2, 0, 0).
    if (p_elementFixe != this)
        p.posi = vect3_scale(p.posi, p_facteur);
    // Comes after the parameter changes, so that the element is set up again from the scaled
    // values.
    ReInitFromParams(true);
    invalider3D();
}

void t_PictureMapping::LoadPicture() {
    const t_pPictureMapping& p = *f_pPictureMapping;
    // Emptied first, so that a picture that cannot be found leaves no bytes of the previous one
    // behind.
    f_TextureMemoryStream->Clear();
    const std::string nom = mapping_file_name(p.PictureFilename);
    if (nom.empty())
        return;
    const std::string racine = f_scene != nullptr ? des_folder_of(f_scene->Getchemin()) : std::string();
    // The project folder of the parameters wins; the scene's folder replaces it only when it is
    // empty, and without a scene that one is empty too.
    const std::string projet = !p.f_dossierProjet.empty() ? p.f_dossierProjet : racine;
    // The order is the priority: the folder in the picture's own name, the scene's folder, then
    // chemin. The first folder with a match ends the search, and the project's resources are tried
    // only when none has one.
    std::vector<std::string> dossiers{des_folder_of(p.PictureFilename)};
    if (f_scene != nullptr && !f_scene->Getchemin().empty())
        dossiers.push_back(racine);
    dossiers.push_back(p.chemin);
    for (const std::string& dossier : dossiers) {
        const std::string fichier = find_element_file(dossier, nom, projet);
        if (fichier.empty())
            continue;
        load_texture_picture(fichier, *f_TextureMemoryStream);
        return;
    }
    // A copy of the picture the project carries: decoded from memory, no file written.
    if (f_scene == nullptr || !f_scene->GetlisteRessources())
        return;
    const ResourceSet& ressources = *f_scene->GetlisteRessources();
    // Resources are keyed by element and file: identifier "MAP1" with "sky.png" is looked up as
    // "MAP1_sky.png".
    const int32_t indice = ressources.IndexOfName(Getidentificateur() + "_" + nom);
    if (indice < 0)
        return;
    TStream& source = ressources.GetStream(indice);
    // The stream belongs to the resource set, so its position may be anywhere. It is rewound
    // before the read, and again afterwards for the next reader.
    source.Seek(0, soBeginning);
    // A negative size is raised to 0 before the cast, which would otherwise turn it into an
    // enormous allocation.
    std::vector<uint8_t> octets(static_cast<size_t>(std::max<int64_t>(0, source.GetSize())));
    if (octets.empty())
        return;
    const int64_t lus = source.Read(octets.data(), static_cast<int64_t>(octets.size()));
    source.Seek(0, soBeginning);
    // Cuts the buffer to the bytes really read, so a short read does not pass trailing zeros to
    // the decoder; a negative result leaves nothing.
    octets.resize(static_cast<size_t>(std::max<int64_t>(0, lus)));
    load_texture_picture(octets.data(), octets.size(), *f_TextureMemoryStream);
}

void t_PictureMapping::UpdateTextureProjection() {
    t_pPictureMapping& p = *f_pPictureMapping;
    // Starts from the current projection, so fields not set below keep their values. The texture
    // id is among them and is reset to -1 only when the picture has changed.
    t_projectionTexture projection = f_projectionTexture;
    if (p.PictureChanged)
        projection.idTexture = -1;
    projection.texturePos = {0, 0};
    projection.textureScale = 1;
    projection.textureRotation = 0;
    projection.textureRef = 3;
    // Projects along z with u on x and v on y, which fits the mesh that BuildMesh lays at z = 0.
    projection.projection3DVector = {0, 0, -1};
    projection.projection3DCenter = {0, 0, 0};
    projection.projection3DRefU = {1, 0, 0};
    projection.projection3DRefV = {0, 1, 0};
    projection.ProjectiveDef_SrcRef = {0, 0};
    projection.ProjectiveDef_SrcSize = {1, 1};
    // The source rectangle is the frame around all the shapes, or the unit square without any.
    // Shapes spanning x from -1 to 3 and y from 0 to 2 give the origin (-1, 0) and the size (4,
    // 2).
    if (p.ListPolyShape.GetCount() > 0) {
        const t_cadre cadre = p.ListPolyShape.cadre();
        projection.ProjectiveDef_SrcRef = {cadre.minX, cadre.minY};
        projection.ProjectiveDef_SrcSize = {cadre.MaxX - cadre.minX, cadre.MaxY - cadre.minY};
    }
    // Corners can be fewer than four if the list was changed elsewhere; the default corner then
    // takes the place.
    const auto coin = [&p](int32_t i) {
        return i < p.CadreMappedOnPicture.GetCount() ? p.CadreMappedOnPicture.Items(i)
                                                     : DefaultPictureCorner(i);
    };
    projection.ProjectiveDef_DstPt0 = coin(0);
    projection.ProjectiveDef_DstPt1 = coin(1);
    projection.ProjectiveDef_DstPt2 = coin(2);
    projection.ProjectiveDef_DstPt3 = coin(3);
    f_projectionTexture = projection;
    // Cleared last: both the test above and the one in BuildMesh before LoadPicture depend on it.
    p.PictureChanged = false;
}

void t_PictureMapping::BuildMesh() {
    invalider3D();
    ViderAncragesInduits();
    t_pPictureMapping& p = *f_pPictureMapping;
    if (p.PictureChanged)
        LoadPicture();
    UpdateTextureProjection();

    const t_cadre cadre = p.ListPolyShape.cadre();
    // One area limit, from the frame of all the shapes, serves each pass. It grows with the square
    // of the scale, as the shapes' areas do.
    const float aireMax = cadre.hauteur * cadre.largeur / kPictureMappingAreaDivisor;
    // Holds bare pointers into ListPolyShape, which must not change until the loop is over. Null
    // and empty shapes are left out.
    std::vector<const t_polygone_2d*> restantes;
    for (int32_t i = 0; i < p.ListPolyShape.GetCount(); ++i)
        if (const t_polygone_2d* forme = p.ListPolyShape.get_element(i);
            forme != nullptr && forme->GetCount() > 0)
            restantes.push_back(forme);
    const std::string dossierTravail = restantes.empty() ? std::string() : scene_objects_work_folder();
    // One triangulation a pass, one start of the triangulator for them all.
    const TriangulatorRunsShared shared;
    while (!restantes.empty()) {
        const int32_t indiceContour = leftmost_shape(restantes);
        if (indiceContour < 0)
            break;
        // The leftmost shape can be taken as an outer outline, because a shape enclosing it would
        // reach further left. Taking it off the list at once makes each pass shorten the work.
        const t_polygone_2d* contour = restantes[static_cast<size_t>(indiceContour)];
        remove_shape(restantes, contour);
        // Collects shapes at any depth inside the outline; the loop below separates the direct
        // holes from what lies within them.
        std::vector<const t_polygone_2d*> interieures;
        for (const t_polygone_2d* forme : restantes)
            if (contour->poly_est_interieur(*forme))
                interieures.push_back(forme);
        std::vector<const t_polygone_2d*> trous;
        while (!interieures.empty()) {
            const int32_t indiceTrou = leftmost_shape(interieures);
            if (indiceTrou < 0)
                break;
            const t_polygone_2d* trou = interieures[static_cast<size_t>(indiceTrou)];
            trous.push_back(trou);
            remove_shape(interieures, trou);
            // A hole leaves both lists, while an island leaves only interieures and so stays for a
            // later pass. With nested squares A (0 to 10), B (2 to 8) and C (4 to 6), the first
            // pass meshes A with hole B and the second meshes C alone.
            remove_shape(restantes, trou);
            // What lies inside the hole is an island: an outline of a later pass.
            std::erase_if(interieures,
                          [trou](const t_polygone_2d* forme) { return trou->poly_est_interieur(*forme); });
        }

        t_delaunay_ext delaunay;
        delaunay.InitialiseListePoint(*contour, 0, 0, true);
        // Index of the first point of the next polygon: after an outline of 4 points the first
        // hole starts at 4, and if it has 5 points the second starts at 9.
        int32_t decalage = contour->GetCount();
        for (const t_polygone_2d* trou : trous) {
            delaunay.InitialiseListePoint(*trou, decalage, trou->IsFerme(kClosedEndsDistance) ? 3 : 1, true);
            decalage += trou->GetCount();
        }
        delaunay.TriangulerV2(LineCanvas{}, dossierTravail, true, -1, true, -1.0f, 1.0f, 0.0f, 0.0f, aireMax,
                              "", true, false, 0, {}, "", false, true);
        // The loop below takes a negative index as a vertex without a mesh node, so the indices
        // must be reset before it.
        delaunay.ListeListePoints.ResetIndices();
        for (TNoeudTriang* triangle = delaunay.ListeTriang.LireTete(); triangle != nullptr;
             triangle = triangle->LireSuivant()) {
            for (TNoeudPoint* sommet :
                 {triangle->LireTriP1(), triangle->LireTriP2(), triangle->LireTriP3()}) {
                // A node is allocated the first time a vertex is met and reused afterwards: two
                // triangles sharing an edge need 4 nodes, not 6.
                if (sommet != nullptr && sommet->indice < 0) {
                    const t_vect2 point = *sommet->NLirePtrPoint();
                    sommet->indice = Allouer_Noeud({point[0], point[1], 0});
                }
            }
            // A triangle lacking a vertex gives no facet; the test also protects the three reads
            // of indice below.
            if (triangle->LireTriP1() == nullptr || triangle->LireTriP2() == nullptr ||
                triangle->LireTriP3() == nullptr)
                continue;
            faireFacette(triangle->LireTriP1()->indice, triangle->LireTriP2()->indice,
                         triangle->LireTriP3()->indice, p.teinte, false, false);
        }
    }
    // Set even when there was no shape to mesh: an empty mesh counts as built.
    f_maillage_Ok = true;
}

} // namespace tv
