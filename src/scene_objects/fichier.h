// The file shape (element keyword "FICHIER"): fixed geometry read from two text files beside the
// scene description, named after the element: its nodes from a ".3DP" file (x, y, z per line)
// and its polylines from a ".3DM" file (node numbers from 1 per line). The files are read again at
// every build. Only files inside the project folder are opened.
#pragma once

#include "scene/des_vocabulary.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

inline constexpr DesElementKind kDesKindFichier = 7;

// Node numbers a polyline line gives at most; further ones are ignored.
inline constexpr int32_t kFichierMaxNumerosParLigne = 500;

class t_pFichier : public t_pElt {
public:
    t_pFichier() = default;
    t_pFichier& operator=(const t_pFichier&) = delete;
    ~t_pFichier() override = default;

    // copie: the common parameters, the folder and the project folder.
    t_pFichier(const t_pFichier& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // The common parameters, then "chemin=" kept as it stands (a folder the reader refuses is
    // still written back, so that saving loses nothing; it is never opened).
    bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                           bool& pv_continuation) override;

    // The folder of the shape files as read ("chemin="), written back unchanged.
    std::string chemin;
    // The project folder the description was read from: files open only inside it. Not written.
    std::string f_dossierProjet;
};

class t_fichier : public t_3dFilaire {
public:
    // Takes the parameters and applies them; the genre is "FICHIER".
    explicit t_fichier(std::unique_ptr<t_pFichier> p_pFichier);
    ~t_fichier() override;
    t_fichier& operator=(const t_fichier&) = delete;

    std::string_view GetClassName() const override { return "t_fichier"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pFichier& GetpFichier() const { return *f_pFichier; }

    // "[FICHIER", the base lines, "chemin=" as stored, the appearance lines, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // The nodes of the ".3DP" file and the polylines of the ".3DM" file named after the element
    // (its name without extension) in its folder, then the distortion. A missing file adds
    // nothing; numbers naming no node are left out of the polylines. Files are looked for in the
    // project folder the reader gave, else in the folder of the scene's file; a name or folder
    // refused there is said once per build through the notifier.
    void BuildMesh() override;

protected:
    t_fichier(const t_fichier& p_source);

private:
    std::unique_ptr<t_pFichier> f_pFichier;
};

} // namespace tv
