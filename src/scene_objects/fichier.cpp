/*
 * Builds a fixed shape from two text files named after the element, one for nodes and one for
 * polylines. The reader fills the folder through the parameters, and BuildMesh resolves both files
 * against that folder and the project folder. Nodes have to be loaded before polylines, because
 * each polyline number is checked against the node count. Refused lookups are gathered during the
 * build and reported once at its end.
 */
#include "scene_objects/fichier.h"

#include "platform/notifier.h"
#include "platform/number_text.h"
#include "platform/string_list.h"
#include "scene/des_reader.h"
#include "scene_objects/element_block.h"
#include "scene_objects/point_files.h"

#include <functional>
#include <vector>

namespace tv {

std::unique_ptr<t_pElt> t_pFichier::get_copy() const {
    return std::make_unique<t_pFichier>(*this);
}

bool t_pFichier::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                   bool& pv_continuation) {
    // The common parameters get the first try, and true means the value has been consumed. False
    // at the end leaves an unknown parameter to the caller.
    if (t_pElt::LireParamValueFromLigneFichierDES(p_param, pv_ligne, pv_continuation))
        return true;
    if (p_param != t_parametre::pa_chemin)
        return false;
    chemin = read_des_text(pv_ligne, false);
    return true;
}

t_fichier::t_fichier(std::unique_ptr<t_pFichier> p_pFichier) : f_pFichier(std::move(p_pFichier)) {
    if (!f_pFichier)
        f_pFichier = std::make_unique<t_pFichier>();
    // Runs once f_pFichier is sure to be set, because the parameters are applied from there.
    t_fichier::ReInitFromParams(true);
    f_genre = "FICHIER";
}

t_fichier::t_fichier(const t_fichier& p_source)
    : t_3dFilaire(p_source), f_pFichier(std::make_unique<t_pFichier>(*p_source.f_pFichier)) {}

t_fichier::~t_fichier() = default;

std::unique_ptr<t_element3D> t_fichier::get_copy() const {
    return std::unique_ptr<t_element3D>(new t_fichier(*this));
}

t_pElt* t_fichier::GetpElt() const {
    return f_pFichier.get();
}

void t_fichier::Ecrire_DansStringList(TStringList& p_liste, const std::string& /*p_cheminDestination*/,
                                      const TStringList* /*p_genresNonSauves*/,
                                      bool /*p_sauverSeulementVisibles*/, bool /*p_inclureMaillagesCaches*/) {
    write_element_block(p_liste, kDesKindFichier, DesBaseLines(), *f_pFichier,
                        {FormatDesText("chemin", f_pFichier->chemin)}, {});
}

void t_fichier::BuildMesh() {
    // Emptied first, so that a build never adds a second copy of the shape.
    invalider3D();
    const t_pFichier& p = *f_pFichier;
    std::string projet = p.f_dossierProjet;
    // The scene's folder only serves when the reader gave no project folder.
    if (projet.empty() && f_scene != nullptr)
        projet = des_folder_of(f_scene->Getchemin());
    const std::string base = name_without_extension(p.nom);
    bool refuse = false;
    bool refuseIci = false;

    const std::string noeuds = find_element_file(p.chemin, base + ".3DP", projet, &refuseIci);
    // refuseIci is used again for the second file, so its result is gathered in refuse after each
    // lookup.
    refuse = refuse || refuseIci;
    if (!noeuds.empty())
        for (const t_vect3& noeud : read_point_file(noeuds, -1))
            Allouer_Noeud(noeud);

    const std::string mailles = find_element_file(p.chemin, base + ".3DM", projet, &refuseIci);
    refuse = refuse || refuseIci;
    if (!mailles.empty())
        for_each_file_line(mailles, [this](std::string_view p_ligne) {
            // All nodes are loaded by now, so this is the final count that the numbers are checked
            // against.
            const int32_t count = f_Noeuds.GetCount();
            std::vector<int32_t> indices;
            int32_t pris = 0;
            for_each_point_token(p_ligne, [&](std::string_view p_token) {
                int32_t numero = 0;
                // A token that is not an integer is passed over and does not count towards the
                // limit.
                if (!read_plain_integer(p_token, numero))
                    return true;
                // A number that names no node is left out, so that no node outside the list is read.
                if (numero >= 1 && numero <= count)
                    indices.push_back(numero - 1);
                // Numbers outside the node range do count towards the limit; reading stops after
                // the 500th. With 4 nodes, "1 2 5 4" gives the indices 0, 1, 3.
                return ++pris < kFichierMaxNumerosParLigne;
            });
            // A line whose numbers were all left out still adds a polyline, an empty one.
            Allouer_maille(indices);
        });

    // Comes after the nodes are in place. The polylines hold indices, so they follow the moved
    // nodes.
    DistordreNoeuds(p.distorsion);
    f_maillage_Ok = true;
    if (refuse)
        Notice("The shape \"" + p.nom +
               "\" opens only files named after it inside the project folder; a folder part of its name, "
               "or its folder \"" +
               p.chemin + "\" when outside the project, is not used.");
}

} // namespace tv
