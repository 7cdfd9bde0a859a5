// The generated body (element keyword "[GENERAT"): a body swept along a spine. The spine is a
// polyline read from a point file named after the element; each section is an outline read from
// its own point file, scaled and set across the spine at one of its points; consecutive sections
// are joined by bands of facets. Files open only inside the project folder.
#pragma once

#include "foundation/listes.h"
#include "platform/string_list.h"
#include "scene/des_vocabulary.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

inline constexpr DesElementKind kDesKindGenerat = 23;
// A point file gives at most this many points.
inline constexpr int32_t kGeneratMaxPointLines = 501;

class t_pGenerat : public t_pElt {
public:
    t_pGenerat() = default;
    t_pGenerat& operator=(const t_pGenerat&) = delete;
    ~t_pGenerat() override = default;
    // copie: the common parameters, the section names and scales, the folder.
    t_pGenerat(const t_pGenerat& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // The common parameters, then "sections=(name, scale)(name, scale)...": names upper-cased,
    // appended to the lists (a line ending in '/' goes on in the next one); an unreadable scale is 0.
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;

    // Section file names, without folder or extension, and their scales, in step.
    TStringList f_listeRefSections;
    t_liste_reels f_listeEchelles;
    // The folder of the point files ("chemin="), written back as it stands.
    std::string chemin;
    // The project folder the description was read from: files open only inside it. Not written.
    std::string f_dossierProjet;
};

class t_Generat : public t_3dFilaire {
public:
    // Takes the parameters (empty ones when nil) and applies them; positioned locally.
    explicit t_Generat(std::unique_ptr<t_pGenerat> p_pGenerat);
    ~t_Generat() override;
    t_Generat& operator=(const t_Generat&) = delete;

    std::string_view GetClassName() const override { return "t_Generat"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pGenerat& GetpGenerat() const { return *f_pGenerat; }

    // "[GENERAT", the base lines, "chemin=", the appearance lines, "sections=" when there are
    // sections, "dossier=", "distorsion=", "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The spine from the file named after the element (nothing more without it); section b at
    // spine point b + 1 in the frame of the spine's turn there, its x along the binormal and its y
    // along the normal; bands between consecutive sections until the first missing file or the
    // first section past the spine's inner points; then the distortion. A file not found in the
    // folder "chemin=" is looked for in the project folder.
    void BuildMesh() override;

protected:
    t_Generat(const t_Generat& p_source);

private:
    std::unique_ptr<t_pGenerat> f_pGenerat;
};

} // namespace tv
