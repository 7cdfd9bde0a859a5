// The scene-description reader: turns element-description text into scene elements placed in
// nested frames under a composite of the caller, and the anchor-name collection of a built scene.
#pragma once

#include "scene/element3d.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class TStringList;
class t_3dFilaire;
class t_elt3d_complexe;
class t_liste_Boolean;
class t_liste_ImageBase; // developed flat pieces, filled through the piece developer

// Frames nested deeper than this stop the read.
inline constexpr int32_t kMaxDesFrameDepth = 256;

// Reads a description, from the file when its name is not empty (a missing file reads nothing),
// else from the lines, and appends the top-level frames and elements to p_cible (its children
// stay). Elements marked for development are developed into p_pieces when it is given; created
// elements' names go to p_nomsElements and anchor names to p_nomsAncrages when they are given.
// The folder of p_fichierReference is the default "chemin=" and the folder inside which element
// files may be opened. pv_elementsSautes, when given, receives the number of elements whose kind
// no one registered, which were skipped.
void ReadDesScene(const std::string& p_nomFichier, const TStringList* p_lignes, t_elt3d_complexe& p_cible,
                  t_liste_ImageBase* p_pieces, TStringList* p_nomsElements, TStringList* p_nomsAncrages,
                  const std::string& p_fichierReference, int32_t* pv_elementsSautes = nullptr);

// Appends the names of the anchor-capable elements under p_composite: rig elements and elements
// of genre "ANCRAGE", "ZizuroduResultsSet" or "EFResultsSet", except one named p_nomExclu
// (letter case ignored); with p_visibilites, whether each is visible through all its composites.
// A locked composite is not entered when p_arretSiVerrouille is set, unless it lets its children
// be selected; p_sousArbreExclu is never entered.
void CollectAnchorNames(t_elt3d_complexe& p_composite, TStringList& p_noms, const std::string& p_nomExclu,
                        bool p_arretSiVerrouille, t_liste_Boolean* p_visibilites,
                        const t_elt3d_complexe* p_sousArbreExclu);

// The result of developing one element: its flat pieces, owned by the development job.
class DevelopedPieces {
public:
    virtual ~DevelopedPieces() = default;
    virtual int32_t GetCount() const = 0;
    // The y extent of a piece's bounding frame.
    virtual float GetHeight(int32_t p_index) const = 0;
    virtual void MoveBy(int32_t p_index, float p_dx, float p_dy) = 0;
    // Appends a copy of a piece to the list; the job keeps its own.
    virtual void AppendCopy(int32_t p_index, t_liste_ImageBase& p_pieces) = 0;
};

// Develops meshes into flat pieces; the panel-development subsystems install one at start-up.
class IPieceDeveloper {
public:
    virtual ~IPieceDeveloper() = default;
    // Develops the element with its zone information; nil when nothing can be developed.
    virtual std::unique_ptr<DevelopedPieces> Develop(t_3dFilaire& p_element, const t_infosZones& p_zones) = 0;
};

// The installed developer (nil: nothing is developed); set_piece_developer returns the one it
// replaces. The caller keeps ownership.
IPieceDeveloper* current_piece_developer();
IPieceDeveloper* set_piece_developer(IPieceDeveloper* p_developer);

// Develops the element and appends its pieces to p_pieces, stacked downwards one below the other
// with gaps of 0.1. Nothing without a list or a developer.
void DevelopElementToPieces(t_3dFilaire& p_element, const t_infosZones& p_zones, t_liste_ImageBase* p_pieces);

// Resolves a path met in a description ('\' read as '/', relative paths against the project
// folder, "..", symbolic links) and accepts it only inside the project folder: absolute paths
// outside it, drive-letter and network paths are refused, and so is every path when there is no
// project folder. On success p_resolu holds the resolved absolute path.
bool check_element_path(const std::string& p_chemin, const std::string& p_dossierProjet,
                        std::string& p_resolu);

// The file an element opens: the last component of p_nom ('/' and '\' both separate) in the
// folder p_dossier (as stored: relative to the project folder, or absolute), confined to the
// project folder by check_element_path. When that exact file is not a regular file, the regular
// file of the same folder whose name equals it ignoring ASCII letter case is taken (the first in
// byte order when several do). Empty when nothing is found; pv_refuse, when given, tells whether
// something was refused (a folder part of the name, which is dropped; a last component that is
// empty, "." or ".."; a folder outside the project; no project folder), so that the caller can
// say so.
std::string find_element_file(const std::string& p_dossier, const std::string& p_nom,
                              const std::string& p_dossierProjet, bool* pv_refuse = nullptr);
// The folder of a file name, without its trailing delimiter ('/' or '\'); empty when it has none.
std::string des_folder_of(const std::string& p_fichier);

} // namespace tv
