// Ring-based solids of a scene: the cone (element keyword "CONE"), a frustum between two elliptic
// sections along the element's z axis, closed at its base and open at its tip; and the half cone
// ("DEMICONE"), the positive-y half of such a frustum closed by its flat face.
#pragma once

#include "foundation/types.h"
#include "scene/des_vocabulary.h"
#include "scene/filaire_3d.h"
#include "scene/pelt.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

inline constexpr DesElementKind kDesKindDemiCone = 2;

// The most points a ring is built with: a count read from a file beyond it would only exhaust
// memory (the 3D view's discs, the roundest cones drawn, have 180).
inline constexpr int32_t kMaxConePoints = 100000;

class t_pCone : public t_pElt {
public:
    t_pCone() = default;
    t_pCone& operator=(const t_pCone&) = delete;
    ~t_pCone() override = default;

    // copie: the common parameters, then the cone's own.
    t_pCone(const t_pCone& p_source) = default;
    std::unique_ptr<t_pElt> get_copy() const override;

    // "description=(L, base x, base y, tip x, tip y, points)": five numbers, then an integer; 0
    // for a value that is missing or does not read.
    void DES_InitFromLigneDescription(std::string_view p_ligne) override;

    // Axis length (metres).
    float Longueur = 1;
    // Semi-axes (metres) of the base and tip ellipses along the element's x and y.
    t_vect2 SectionBase{0, 0};
    t_vect2 SectionSommet{0, 0};
    // Nodes per full ring.
    int32_t Npoints = 8;
    // Dilation factors other tools set on cones; carried by copies, never read or written here.
    float CoeffDilaHoriz = 0;
    float CoeffDilaVerti = 0;
};

// "description=(L,bx,by,sx,sy,N)".
std::string cone_description_line(const t_pCone& p_params);

class t_Cone : public t_3dFilaire {
public:
    // Takes the parameters and applies them.
    explicit t_Cone(std::unique_ptr<t_pCone> p_pCone);
    ~t_Cone() override;
    t_Cone& operator=(const t_Cone&) = delete;

    std::string_view GetClassName() const override { return "t_Cone"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    t_pElt* GetpElt() const override;
    t_pCone& GetpCone() const { return *f_pCone; }

    // "[CONE", the base lines, the appearance lines, the description line, "]".
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    // Two developable zones: the side band between the two rings, and the base cap.
    t_infosZones GetInfosZones() const override;
    // The base ring at z = 0 and the tip ring at z = L (polylines 0 and 1) with the side band
    // between them, the base cap as two half rings from node 0 (polylines 2 and 3), one generator
    // per ring point, then the distortion. The point count is built within 1 .. kMaxConePoints.
    void BuildMesh() override;

protected:
    t_Cone(const t_Cone& p_source);
    // The lines from the base lines to the description line.
    void WriteBlock(TStringList& p_liste, DesElementKind p_kind);

    std::unique_ptr<t_pCone> f_pCone;
};

class t_DemiCone : public t_Cone {
public:
    explicit t_DemiCone(std::unique_ptr<t_pCone> p_pCone);
    ~t_DemiCone() override;

    std::string_view GetClassName() const override { return "t_DemiCone"; }
    std::unique_ptr<t_element3D> get_copy() const override;
    // "[DEMICONE" and the cone's lines.
    void Ecrire_DansStringList(TStringList& p_liste, const std::string& p_cheminDestination,
                               const TStringList* p_genresNonSauves, bool p_sauverSeulementVisibles,
                               bool p_inclureMaillagesCaches) override;
    t_infosZones GetInfosZones() const override;
    // Half rings of N div 2 + 1 points from angle 0 to pi at the base and the tip (polylines 0
    // and 1) with the side band, the flat face as two rows from its two ends (polylines 2 and 3),
    // the generators, then the distortion. The point count is built within 2 .. kMaxConePoints.
    void BuildMesh() override;

protected:
    t_DemiCone(const t_DemiCone& p_source);
};

} // namespace tv
