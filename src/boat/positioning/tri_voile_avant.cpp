/*
 * Reads and writes a positioning's values by index, and turns its points into mesh nodes, segments
 * and named anchors. Access goes through ChampReel and ChampEntier, where a null pointer means the
 * index is unknown. The angle updates reuse SetParam, so they also make the 3D stale. Anchors
 * depend on f_valide, so the corners must be computed before they are published.
 */
#include "boat/positioning/tri_voile_avant.h"

#include "foundation/mat44.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"

#include <array>
#include <numbers>

namespace tv {

namespace {

constexpr double kRadiansPerDegreeVoileAvant = std::numbers::pi / 180.0;

// Multiplies in double and narrows once at the end; 90 degrees gives about 1.5708.
float voile_avant_radians(float p_degres) {
    return static_cast<float>(double(p_degres) * kRadiansPerDegreeVoileAvant);
}

} // namespace

float t_tri_voileAvant::GetParam(int32_t p_indice) const {
    const float* champ = ChampReel(p_indice);
    return champ != nullptr ? *champ : 0.0f;
}

void t_tri_voileAvant::SetParam(int32_t p_indice, float p_valeur) {
    if (float* champ = ChampReel(p_indice))
        *champ = p_valeur;
    // Runs even when the index is unknown and nothing was stored.
    invalider3D();
}

int32_t t_tri_voileAvant::GetParamEntier(int32_t p_indice) const {
    const int32_t* champ = ChampEntier(p_indice);
    return champ != nullptr ? *champ : 0;
}

void t_tri_voileAvant::SetParamEntier(int32_t p_indice, int32_t p_valeur) {
    if (int32_t* champ = ChampEntier(p_indice))
        *champ = p_valeur;
    invalider3D();
}

void t_tri_voileAvant::UpdateAngleTetiere(float p_AngleTetiereDegre) {
    SetParam(IndicesTetiere().twist, voile_avant_radians(p_AngleTetiereDegre));
}

void t_tri_voileAvant::UpdateAngleBordure(float p_AngleBordureDegre) {
    const float angle = voile_avant_radians(p_AngleBordureDegre);
    SetParam(IndicesTetiere().incidence, angle);
    // The angle is held twice, in the indexed field and here, so both must change together.
    f_angleBo = angle;
}

void t_tri_voileAvant::GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne, float& pv_twistCorne) {
    const t_indicesTetiere indices = IndicesTetiere();
    pv_longueurCorne = GetParam(indices.longueur);
    pv_angleCorne = GetParam(indices.angle);
    pv_twistCorne = GetParam(indices.twist);
}

// Scales only the listed lengths, since angles must not change with size. Unlike the setters, it
// does not call invalider3D itself.
void t_tri_voileAvant::ScaleParametres(float p_facteur) {
    for (const int32_t indice : IndicesLongueurs())
        if (float* champ = ChampReel(indice))
            *champ *= p_facteur;
}

void t_tri_voileAvant::SignalerEchec() const {
    ShowMessage(MessageEchec());
}

int32_t t_tri_voileAvant::AjouterNoeudPlace(t_vect3 p_point) {
    // Points stay in local coordinates unless placement is global.
    return Allouer_Noeud(f_positionnementGlobal ? mat44_transform_point(f_position, p_point) : p_point);
}

int32_t t_tri_voileAvant::AjouterNoeudPlace(t_vect2 p_point) {
    return AjouterNoeudPlace(vect2_to_vect3(p_point, 0));
}

void t_tri_voileAvant::AjouterSegment(int32_t p_de, int32_t p_vers) {
    Allouer_maille(std::array<int32_t, 2>{p_de, p_vers});
}

void t_tri_voileAvant::PublierAncrages(std::initializer_list<std::pair<const char*, t_vect3>> p_ancrages) {
    // Clearing comes before the validity test, so an invalid positioning keeps no old anchors.
    ViderAncragesInduits();
    if (!f_valide)
        return;
    const t_mat44 identite = mat44_identity();
    for (const auto& [nom, point] : p_ancrages)
        AjouterAncrageInduit(nom, point, identite);
}

} // namespace tv
