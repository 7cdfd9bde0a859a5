// What a zone knows of its battens, reefs, shape stripes, telltales and slides, one record per
// element, for the sail to read: lengths, angles and positions along the edges.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <string>

namespace tv {

struct t_infoLatte {
    float longueur = 0.0f;
    float largeur = 0.0f;
    float AngleGuindant = 0.0f;
    float AngleBordure = 0.0f;
    float AngleChute = 0.0f;
    float AngleCorne = 0.0f;
    float PosGuindant = 0.0f;
    float PosChuteGlob = 0.0f;
    float PosChuteDeb = 0.0f;
    float PosChuteFin = 0.0f;
    float PosCorne = 0.0f;
    float PosBordureOld = 0.0f;
    float PosBordureDeb = 0.0f;
    float PosBordureFin = 0.0f;
    t_coulRGB Couleur{};
    int32_t NbOeillet = 0;
    float Offset = 0.0f;
    float DistGeoReefClewHeadFwd = 0.0f;
    float DistGeoReefTackHeadFwd = 0.0f;
    int32_t indiceElem = 0;
    bool isShortBatten = false;
    // Up to 255 one-byte characters.
    std::string infosAdditionnelles;
};

// The records are held by value.
class t_liste_infosLatte : public TValueList<t_infoLatte> {
public:
    // A copy of the record; an index out of range raises EListError.
    t_infoLatte get_InfoLatte(int32_t p_indice) const { return Items(p_indice); }
    // Replaces the record below the count, appends a copy otherwise.
    void set_InfoLatte(int32_t p_indice, const t_infoLatte& Value) { StoreOrAppend(p_indice, Value); }
    // The first record describing element p_indiceElem; -1 when none does.
    int32_t RetourneIndiceInfoPanneauFromIndiceElem(int32_t p_indiceElem) const;
    // An index out of range raises EListError.
    void supprimer(int32_t p_indice) { Delete(p_indice); }
    void vider() { Clear(); }
};

} // namespace tv
