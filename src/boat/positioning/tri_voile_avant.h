// What the headsail positionings share: the genoas placed from their sheet track or from the
// fore-triangle, and the asymmetric spinnakers. Their values are read and written by index (the
// Single values through one accessor pair, the whole numbers through another), a write always
// makes the corners stale, scaling multiplies the lengths the kind lists, the mesh is laid in the
// scene's frame when the element stands on a support, the anchors are published only when the
// positioning is valid, and a computation that raises shows the kind's failure text once.
#pragma once

#include "boat/positioning/triangulation.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class t_tri_voileAvant : public t_triangulation {
public:
    // The Single value of a known index; 0 for any other.
    float GetParam(int32_t p_indice) const;
    // Stores the value at a known index; the corners become stale whatever the index.
    void SetParam(int32_t p_indice, float p_valeur);
    // The whole-number value of its own indexes; 0 for any other.
    int32_t GetParamEntier(int32_t p_indice) const;
    // Stores only at its own indexes; the corners become stale whatever the index.
    void SetParamEntier(int32_t p_indice, int32_t p_valeur);

    // The head twist, from degrees, written through the indexed accessor.
    void UpdateAngleTetiere(float p_AngleTetiereDegre) override;
    // The foot angle, from degrees, written through the indexed accessor; the element's foot
    // angle follows.
    void UpdateAngleBordure(float p_AngleBordureDegre) override;
    // The head length, angle and twist as stored.
    void GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) override;

protected:
    // The indexes of the head length, angle, twist and foot angle of the kind.
    struct t_indicesTetiere {
        int32_t longueur;
        int32_t angle;
        int32_t twist;
        int32_t incidence;
    };

    using t_triangulation::t_triangulation;
    t_tri_voileAvant(const t_tri_voileAvant& p_source) = default;

    // The field behind a Single or whole-number index; nil for an index the kind does not know.
    virtual float* ChampReel(int32_t p_indice) const = 0;
    virtual int32_t* ChampEntier(int32_t /*p_indice*/) const { return nullptr; }
    virtual t_indicesTetiere IndicesTetiere() const = 0;
    // The indexes of the lengths that scaling multiplies.
    virtual std::vector<int32_t> IndicesLongueurs() const = 0;
    void ScaleParametres(float p_facteur) override;

    // The text shown when the computation raises.
    virtual std::string MessageEchec() const = 0;
    void SignalerEchec() const;

    // Appends a node: lifted to 3D at z 0, then taken into the scene's frame by the placement when
    // the element is positioned globally.
    int32_t AjouterNoeudPlace(t_vect3 p_point);
    int32_t AjouterNoeudPlace(t_vect2 p_point);
    void AjouterSegment(int32_t p_de, int32_t p_vers);
    // Clears the anchors, then publishes these, in order and with identity rotation, when the
    // positioning is valid.
    void PublierAncrages(std::initializer_list<std::pair<const char*, t_vect3>> p_ancrages);
};

} // namespace tv
