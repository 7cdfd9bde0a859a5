// The working values of one strip while a development job unrolls it; shared by the unrolling
// and the finishing stages, dropped with the strip.
#pragma once

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "flat_panels/image_base.h"
#include "foundation/listes.h"
#include "seams/a_developper.h"
#include "seams/development_records.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

// A node that lies on several records of a strip: its number and type, where it lies in 3D and
// where it lies flat once unrolled.
struct t_pointSpecial {
    int32_t numero = -1;
    int32_t type = -1;
    t_vect3 position{0, 0, 0};
    t_vect2 aPlat{0, 0};
};

struct t_bandeDeveloppement {
    // ---- the options of the development
    bool useRepereLocalProjection = false;
    float seuilAngleRechercheExtCoutures = 0;
    bool forceDoubleMarquage = false;

    // ---- where the strip lies in the mesh
    int32_t panneau = 0;     // k
    int32_t bande = 0;       // t, over the whole job
    int32_t premierRang = 0; // r: the strip joins seam rows r and r + 1
    const t_liste_Infopoint* rangHaut = nullptr;
    const t_liste_Infopoint* rangBas = nullptr;
    // Columns unrolled: the shorter row's count.
    int32_t colonnes = 0;

    // ---- the panel's values
    std::string nom;
    int32_t typePlan = -1;
    int32_t typeDelimitation = 0;
    std::string identZone;
    std::string texteComplementaire;
    std::string yarnPatch;
    t_liste_recouvrement* recouvrements = nullptr;
    t_liste_postModifPanneau* postModifs = nullptr;

    // ---- flat positions of both rows, in row order
    t_liste_vect2 pinceHaut;
    t_liste_vect2 pinceBas;
    t_ContourDeveloppe contour;

    // ---- special points
    bool aInfoCoutures = false;
    t_info_coutures infoCoutures;
    // Start, end and middle of seam 1, then of seam 2.
    std::array<t_pointSpecial, 6> pointsCoutures{};
    bool aSeamToSeamPlus = false;
    std::array<t_info_seamToSeamPlus*, 2> liens{};
    // Maille0Ext, Maille1Ext, Maille0Ref, Maille1Ref of the first link, then of the second.
    std::array<t_pointSpecial, 8> pointsLiens{};
    bool aDroitFil = false;
    // G1, G2, C1, C2.
    std::array<t_pointSpecial, 4> droitFil{};
    int32_t categorieDroitFil = 0;
    float offsetAngleDroitFil = 0;

    // ---- frames and outline
    t_vect3 origine{0, 0, 0};
    t_vect3 axeU{1, 0, 0};
    t_vect3 axeV{0, 1, 0};
    t_vect3 normale{0, 0, 1};
    t_vect2 origineRepVoileSecours{0, 0};
    t_polygone_2d* polyDev = nullptr;
    t_polygone_3d* polyDev3D = nullptr;
    int32_t debutCorde = 0;
    int32_t finCorde = 0;
    bool contourAjuste = false;
    std::unique_ptr<t_polygone_2d> polyContour;
    std::unique_ptr<t_ImageBase> laize;

    // ---- seam travel along the outline, lower and upper seam
    bool sensBas = false;
    bool sensHaut = false;

    // ---- internal elements
    // The panel size the inner points are located with.
    float tailleMoyennePanneau = 0;
    // Internal nodes no row has used yet; those left become marks.
    std::vector<bool> noeudsEnAttente;
};

// The trace of an internal row being built, cut wherever the row leaves the panel.
struct t_traceInterne {
    int32_t rang = 0; // m, the internal row
    bool yarn = false;
    bool yarnTape = false;
    t_polygone_2d points;
    t_liste_reels densitesAv;
    t_liste_reels densitesAp;
    bool prolongeDebut = true;
    bool prolongeFin = true;
    // Whether the point being worked on ends the row's element.
    bool coupe = false;
    // Outlines the trace is written against: the flat outline and the one widened by margins.
    const t_polygone_2d* contour = nullptr;
    const t_polygone_2d* contourAugmente = nullptr;
};

} // namespace tv
