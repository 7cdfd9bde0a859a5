// The picture mapping (element keyword "[PICTUREMAPPING"): flat shapes in the element's XY plane,
// triangulated into facets, with a picture laid on them as a texture whose projection maps the
// shapes' bounding rectangle onto four points of the picture. It also keeps the settings of a
// pressure-file generator, which it only stores and writes.
#pragma once

#include "curves/listes_polygones.h"
#include "curves/polygone_2d.h"
#include "foundation/types.h"
#include "platform/stream.h"
#include "rig/element_rig.h"
#include "scene/des_vocabulary.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

inline constexpr DesElementKind kDesKindPictureMapping = 74;
// The triangles of a shape are at most the shapes' bounding area divided by this.
inline constexpr float kPictureMappingAreaDivisor = 500.0f;

class t_pPictureMapping : public t_pElt {
public:
    // Colour (180, 180, 180), the 640 x 480 frame on the picture, the generator's defaults.
    t_pPictureMapping();
    t_pPictureMapping& operator=(const t_pPictureMapping&) = delete;
    ~t_pPictureMapping() override = default;
    // copie: every field, the shapes and the frame deeply.
    t_pPictureMapping(const t_pPictureMapping& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // "description=(k, x, y, ..., file, maxR, maxG, maxB, max, minR, minG, minB, min, horiz, vert)".
    // The frame takes the default corners for the points the line does not give; the file's last
    // path component joins "chemin=".
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;
    // The common parameters, then "longueur=" and "tailleancragesinduits=" (diago) and
    // "sectionscustom=" (shapes appended, a line ending in '/' going on in the next one).
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;

    // Read and written; the mesh does not use it.
    float diago = 0.01f;
    t_liste_polygone_2d ListPolyShape;
    // Picture pixels of the four corners the shapes' frame maps onto.
    t_polygone_2d CadreMappedOnPicture;
    std::string PictureFilename;
    std::string chemin;
    // The picture must be loaded again at the next build.
    bool PictureChanged = true;
    t_coulRGB PressureFileGeneratorMaxColor{255, 0, 0};
    t_coulRGB PressureFileGeneratorMinColor{0, 0, 255};
    float PressureFileGeneratorMaxValue = 1;
    float PressureFileGeneratorMinValue = 0;
    int32_t PressureFileGeneratorDefHoriz = 20;
    int32_t PressureFileGeneratorDefVert = 40;
    // The project folder the description was read from: files open only inside it. Not written.
    std::string f_dossierProjet;
};

class t_PictureMapping : public t_ElementRig {
public:
    // Takes the parameters (empty ones when nil) and applies them; genre "PICTUREMAPPING"; an
    // empty texture stream.
    explicit t_PictureMapping(std::unique_ptr<t_pPictureMapping> p_pPictureMapping);
    ~t_PictureMapping() override;
    t_PictureMapping& operator=(const t_PictureMapping&) = delete;

    std::string_view GetClassName() const override { return "t_PictureMapping"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pPictureMapping& GetpPictureMapping() const { return *f_pPictureMapping; }

    // "[PICTUREMAPPING", the base lines, "chemin=" (the picture's folder, empty when it is the
    // destination folder or there is none), the appearance lines without the mirror code,
    // "longueur=", "sectionscustom=" when there are shapes, "description=", "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The shapes, diago and (unless this is the fixed element) the position; not the frame on the
    // picture.
    void ScaleElem(float p_facteur, t_element3D* p_elementFixe) override;
    bool HasTexture() const override { return true; }
    TStream* GetStreamTexture() override { return f_TextureMemoryStream.get(); }
    // The picture (when it changed), the texture projection, then each outer outline with its
    // holes triangulated in the shapes' plane; an island inside a hole is an outline of a later
    // pass.
    void BuildMesh() override;

protected:
    // copie: the rig element, a copy of the parameters and of the whole texture stream.
    t_PictureMapping(const t_PictureMapping& p_source);

private:
    // The picture file (or the scene's embedded copy of it) into the texture stream.
    void LoadPicture();
    // The projection of the picture onto the shapes' frame.
    void UpdateTextureProjection();

    std::unique_ptr<t_pPictureMapping> f_pPictureMapping;
    std::unique_ptr<TMemoryStream> f_TextureMemoryStream;
};

} // namespace tv
