// The parameter object of a scene element read from element-description text: the parameters
// every element kind shares. Each element kind derives its own parameter class from t_pElt, reads
// its own parameters after these and hands the object to its element, which keeps it.
#pragma once

#include "foundation/types.h"
#include "scene/des_vocabulary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Job information of a "dossier=" line.
struct t_infos_dossier {
    std::string id;
    std::string id_OF;
    std::string id_client;
    std::string description_client;
    std::string date;
    std::string notes;
    friend bool operator==(const t_infos_dossier&, const t_infos_dossier&) = default;
};

// The most faces a cut face at a node may have. The faces stand around the node like the sides of
// a prism; far fewer already look round.
inline constexpr int32_t kMaxPansCoupes = 1000;

// Displacement of one mesh node. Node indices are never negative: the element kinds compare
// them with their own node counts.
struct t_deplaPoint {
    int32_t indice = 0;
    float decX = 0;
    float decY = 0;
    float decZ = 0;
    friend bool operator==(const t_deplaPoint&, const t_deplaPoint&) = default;
};

// A cut face at one mesh node.
struct t_panCoupe {
    int32_t indiceNoeud = 0;
    float Dx = 0;
    float Dy = 0;
    float Dz = 0;
    float rayon = 0;
    int32_t nb_Pans = 0;
    friend bool operator==(const t_panCoupe&, const t_panCoupe&) = default;
};

class t_pElt {
public:
    t_pElt() = default;
    t_pElt& operator=(const t_pElt&) = delete;
    virtual ~t_pElt() = default;

    // A new object of the same class, copied.
    virtual std::unique_ptr<t_pElt> get_copy() const = 0;

    // A "description=" line, whole; kinds with a description list read it. Nothing here.
    virtual void DES_InitFromLigneDescription(std::string_view p_ligne);

    // Parses one parameter line of a common parameter (the view of the line shrinks as it is read) and
    // returns true when it handled it. List parameters set the continuation flag when their line
    // ends in '/'; "code=" lines add a flag and never clear one. A node index below 0 or a face
    // count outside 0 .. kMaxPansCoupes takes its default 0, as a value that does not parse does.
    // Subclasses call this first and read their own parameters only when it returns false.
    virtual bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string_view& pv_ligne,
                                                   bool& pv_continuation);

    // Kinds that may be left out of the trimming pre-process keep the value; here it is ignored.
    virtual void SetExcludedFromTrimmingPreProcess(bool p_value);
    virtual bool GetExcludedFromTrimmingPreProcess() const;

    t_coulRGB teinte{255, 0, 0};
    uint8_t alpha = 255;
    t_coul4 coulSpec{0.95f, 0.95f, 0.95f, 0.99f};
    t_vect3 posi{0, 0, 0};
    t_vect3 angles{0, 0, 0}; // radians
    t_vect3 distorsion{1, 1, 1};
    bool intersections = false;
    bool Developpement = false; // developed into flat pieces when read
    bool Ecrire3DP = false;
    bool Symetrique = false; // a mirrored twin is made
    std::string nom;
    bool visible = true;
    t_infos_dossier infos_dossier;
    std::vector<t_deplaPoint> deplaPoints;
    std::vector<t_panCoupe> PansCoupes;

protected:
    // The copy: every common parameter, the cut faces included, so that a copy writes them back.
    t_pElt(const t_pElt& p_source) = default;
};

} // namespace tv
