// Unrolling a mesh strip by strip: every triangle of the zigzag between two seam rows laid flat
// against the edge it shares with the one before, then the ends, the outline, the finishing
// stages and the placement of the shape in the sail's frame.
#include "seams/mizaplat.h"

#include "curves/polygone_2d.h"
#include "curves/polygone_3d.h"
#include "foundation/planar_mapping.h"
#include "foundation/tolerances.h"
#include "foundation/vect_math.h"
#include "platform/notifier.h"
#include "platform/number_text.h"
#include "seams/mizaplat_bande.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace tv {

namespace {

// Sections of the outlines whose barycentres place the shape in the sail's frame.
constexpr int32_t kSectionsBarycentre = 100;
// Squared distance a nearest-point search starts from.
constexpr float kDistanceRechercheInitialeSq = 1e20f;

// Lays p_P flat from its place relative to the 3D segment p_S to p_E, which already lies flat from
// p_s to p_e. p_gauche picks the side of that flat segment, seen from p_s towards p_e; the
// distance the helper also returns is dropped.
t_vect2 PositionAPlat(t_vect3 p_P, t_vect3 p_S, t_vect3 p_E, t_vect2 p_s, t_vect2 p_e, bool p_gauche) {
    t_vect2 resultat{};
    float distance = 0.0f;
    flatten_point_by_segment(p_S, p_E, p_P, p_s, p_e, p_gauche, resultat, distance);
    return resultat;
}

t_vect2 Milieu(t_vect2 a, t_vect2 b) {
    return vect2_middle(a, b);
}

t_vect3 Milieu3(t_vect3 a, t_vect3 b) {
    return vect3_scale(vect3_add(a, b), 0.5f);
}

// (x, y) turned clockwise by the angle whose cosine and sine are given.
t_vect2 TournerHoraire(t_vect2 p, float p_cos, float p_sin) {
    // Given the cosine and sine of a direction, this brings that direction onto +X: (0, 1) with
    // cosine 0 and sine 1 becomes (1, 0).
    return {p[0] * p_cos + p[1] * p_sin, -p[0] * p_sin + p[1] * p_cos};
}

// The polyline is null when development polylines were not asked for, so callers need not test it.
void TournerPolyligne(t_polygone_2d* p_poly, float p_cos, float p_sin) {
    if (p_poly == nullptr)
        return;
    for (int32_t i = 0; i < p_poly->GetCount(); ++i)
        p_poly->set_element(i, TournerHoraire(p_poly->Items(i), p_cos, p_sin));
}

// p_avant and p_apres are read as pairs: the point at an old place moves to the new place of the
// same index. The first pair close enough wins and ends the search, so a point is not moved twice;
// one without a match stays put.
void Remapper(t_vect2& pv_point, const t_liste_vect2& p_avant, const t_liste_vect2& p_apres) {
    for (int32_t i = 0; i < p_avant.GetCount() && i < p_apres.GetCount(); ++i) {
        if (vect2_distance_sq(pv_point, p_avant.Items(i)) < kSuiviAjustementSq) {
            pv_point = p_apres.Items(i);
            return;
        }
    }
}

// Calls p_action(node number, node type, flat position) for the three nodes of every overlap and
// post-modification record of the strip's panel, writing the records back.
template <class F> void PourPositionsEnregistrees(t_bandeDeveloppement& p_bande, F p_action) {
    if (p_bande.recouvrements != nullptr) {
        for (int32_t i = 0; i < p_bande.recouvrements->GetCount(); ++i) {
            t_recouvrement r = p_bande.recouvrements->get_recouvrement(i);
            p_action(r.indiceDebut, r.TypeNoeudDebut, r.Vect2Debut);
            p_action(r.indiceMilieu, r.TypeNoeudMilieu, r.Vect2Milieu);
            p_action(r.indiceFin, r.TypeNoeudFin, r.Vect2Fin);
            // p_action changed the local r, so its result reaches the list through this call.
            p_bande.recouvrements->set_recouvrement(i, r);
        }
    }
    if (p_bande.postModifs != nullptr) {
        for (int32_t i = 0; i < p_bande.postModifs->GetCount(); ++i) {
            t_postModifPanneau pm = p_bande.postModifs->get_element(i);
            p_action(pm.indiceNoeudDebut, pm.TypeNoeudDebut, pm.vect2Debut);
            p_action(pm.indiceNoeudMid, pm.TypeNoeudMid, pm.vect2Mid);
            p_action(pm.indiceNoeudFin, pm.TypeNoeudFin, pm.vect2Fin);
            p_bande.postModifs->set_element(i, pm);
        }
    }
}

} // namespace

// Takes the panels in order and, in each, the strips between consecutive seam rows. k counts
// panels, t strips over the whole job and r seam rows; the mesh's side lists are indexed by k or
// t, so the three must advance together. With zones of 3 and 2 rows, the strips start at rows 0, 1
// and 3 while t runs 0, 1, 2.
void t_mizaplat::Developpe(bool p_useRepereLocalProjection, float p_seuilAngleRechercheExtCoutures,
                           bool p_forceDoubleMarquage) {
    f_ListPolyDeveloppement.vider();
    f_ListPolyDeveloppement3D.vider();
    f_messages.clear();
    int32_t numero = 1;
    int32_t r = 0;
    int32_t t = 0;
    const t_liste_entiers& zones = f_maillage->Getinfo_zones();
    for (int32_t k = 0; k < zones.GetCount(); ++k) {
        // A panel counted with one row or none still gives one strip, and r then moves on by two
        // rows.
        const int32_t nbBandes = std::max(1, zones.Items(k) - 1);
        for (int32_t j = 0; j < nbBandes; ++j) {
            t_bandeDeveloppement bande;
            bande.useRepereLocalProjection = p_useRepereLocalProjection;
            bande.seuilAngleRechercheExtCoutures = p_seuilAngleRechercheExtCoutures;
            bande.forceDoubleMarquage = p_forceDoubleMarquage;
            bande.panneau = k;
            bande.bande = t;
            bande.premierRang = r;
            // Each of these four steps needs the one before: the rows and node numbers to look
            // for, then the flat rows, then the outline made from them, then the end points
            // slotted into that outline, which also fixes the ends of the chord.
            PreparerBande(bande);
            DeroulerBande(bande);
            ContourBande(bande);
            ExtremitesBande(bande);

            // Removing duplicates shifts the indices behind them, so the chord's ends are handed
            // over to be tracked and are read back afterwards.
            t_liste_indice suivis;
            suivis.ajouter(bande.debutCorde);
            suivis.ajouter(bande.finCorde);
            bande.laize->SuppDoublons(&suivis, kSeuilDoublons);
            bande.debutCorde = suivis.Items(0);
            bande.finCorde = suivis.Items(1);

            AjusterSeamToSeamPlus(bande);

            // These options are tested separately, so several can act on the same strip, in this
            // order: smoothing, negative broadseams, then straightening.
            if (f_maillage->GetSmoothBroadseamsStart() || f_maillage->GetSmoothBroadseamsEnd())
                CorrigerBroadseams(bande, true);
            if (f_maillage->GetRemoveNegativeBroadseams())
                CorrigerBroadseams(bande, false);
            if (f_maillage->GetRemoveBroadseams())
                RedresserBroadseams(bande);

            bande.laize->SetPanneauZoneRefendue(f_maillage->GetZoneRefendue());
            bande.laize->SetRefZoneRefendue(f_maillage->GetRefZoneRefendue());
            if (f_maillage->GetposeRecouvrement() || f_maillage->GetposeRecouvrementZone())
                PoserRecouvrements(bande);
            // Stores indices of outline points, so it runs after the corrections above have given
            // the outline its shape.
            TrouverIdsDroitFil(bande);
            if (bande.aInfoCoutures)
                PlacerPointsCoutures(bande);
            SensParcoursCoutures(bande);

            const bool aNoeudsInternes = f_maillage->Getnoeuds_internes_count() > 0;
            if (aNoeudsInternes)
                PoserElementsInternes(bande);
            AppliquerPostModifications(bande);
            // Comes after the internal rows, since it deals with the nodes that none of them used.
            if (aNoeudsInternes)
                PoserNoeudsIsoles(bande);
            TransfererTakeUp(bande);

            // Done once the stages above have laid their elements in the unrolled frame, so that
            // outline and contents turn together.
            OrienterEtPlacer(bande);

            bande.laize->Setnumero(numero);
            bande.laize->Setidentificateur(bande.nom);
            bande.laize->Setalias(bande.texteComplementaire);
            ++numero;
            // The shape moves to the job here, and bande.laize is null from this point on.
            f_Laizes.ajouter(std::move(bande.laize));
            ++r;
            ++t;
            // Called after the shape has been appended, so a handler can already read it from the
            // job.
            if (f_maillage->GetProgressEvent())
                f_maillage->GetProgressEvent()(*this);
        }
        // Steps over the panel's last row: no strip joins it to the first row of the next panel.
        ++r;
    }
    if (!f_messages.empty()) {
        // One box for the whole job: a plan raises these per record, dozens at a time.
        std::string texte;
        for (const std::string& message : f_messages)
            texte += (texte.empty() ? "" : "\n") + message;
        f_messages.clear();
        ShowMessage(texte);
    }
}

// Fills the strip from the mesh's lists. Some hold one entry per panel (index k), others one per
// strip (index t) or two per strip (2t and 2t + 1). Most may be shorter than that, and the strip
// then keeps its default values.
void t_mizaplat::PreparerBande(t_bandeDeveloppement& p_bande) {
    const t_3dAdevelopper& m = *f_maillage;
    const int32_t k = p_bande.panneau;
    const int32_t t = p_bande.bande;
    auto texte = [k](const TStringList& p_liste) {
        return k < p_liste.GetCount() ? p_liste[k] : std::string();
    };
    auto entier = [k](const t_liste_indice& p_liste, int32_t p_defaut) {
        return k < p_liste.GetCount() ? p_liste.Items(k) : p_defaut;
    };
    t_3dAdevelopper& mm = *f_maillage;
    p_bande.nom = texte(m.Getinfo_Panneaux());
    p_bande.typePlan = entier(mm.Getinfo_Panneaux_Type_Plan(), -1);
    p_bande.typeDelimitation = entier(mm.Getinfo_Panneaux_TypeDelimitationPanneau(), 0);
    p_bande.identZone = texte(mm.Getinfo_Panneaux_IdentZone());
    p_bande.texteComplementaire = texte(mm.Getinfo_PanneauxComp());
    p_bande.yarnPatch = texte(mm.Getinfo_yarnPatches());
    // Past the end of the list the pointer stays null, which PourPositionsEnregistrees takes as
    // nothing to update.
    if (k < mm.Getliste_liste_recouvrement().GetCount())
        p_bande.recouvrements = mm.Getliste_liste_recouvrement().get_liste(k);
    if (k < mm.Getliste_liste_PostModifPanneau().GetCount())
        p_bande.postModifs = mm.Getliste_liste_PostModifPanneau().get_element(k);

    p_bande.rangHaut = m.GetMailles_coutures().GetMaille(p_bande.premierRang);
    p_bande.rangBas = m.GetMailles_coutures().GetMaille(p_bande.premierRang + 1);
    const int32_t n = p_bande.rangHaut->GetCount();
    const int32_t nb = p_bande.rangBas->GetCount();
    // Rows of 10 and 8 points give 8 columns; the last two points of the longer row get no flat
    // position and stay out of the outline.
    p_bande.colonnes = std::min(n, nb);
    if (n != nb)
        Log("Flattening of " + (p_bande.nom.empty() ? std::string("a panel") : p_bande.nom) +
            ": seam rows of unequal length (" + std::to_string(n) + " and " + std::to_string(nb) +
            " points), " + std::to_string(p_bande.colonnes) + " columns developed");

    if (t < mm.Getinfo_coutures().GetCount()) {
        p_bande.aInfoCoutures = true;
        p_bande.infoCoutures = mm.Getinfo_coutures().get_element(t);
        const t_info_coutures& c = p_bande.infoCoutures;
        // The order is that of pointsCoutures, where the middle comes after both ends. Just
        // numbers and types are set here; NoterPositionAPlat fills in the flat places while the
        // strip unrolls.
        const std::array<std::pair<int32_t, int32_t>, 6> noeuds{{
            {c.indiceNoeudDebutCouture1, c.TypeNoeudDebutCouture1},
            {c.indiceNoeudFinCouture1, c.TypeNoeudFinCouture1},
            {c.indiceNoeudMidCouture1, c.TypeNoeudMidCouture1},
            {c.indiceNoeudDebutCouture2, c.TypeNoeudDebutCouture2},
            {c.indiceNoeudFinCouture2, c.TypeNoeudFinCouture2},
            {c.indiceNoeudMidCouture2, c.TypeNoeudMidCouture2},
        }};
        for (size_t i = 0; i < noeuds.size(); ++i) {
            p_bande.pointsCoutures[i].numero = noeuds[i].first;
            p_bande.pointsCoutures[i].type = noeuds[i].second;
        }
    }

    t_liste_info_seamToSeamPlus& liens = mm.Getinfo_SeamToSeamPlus();
    // Both entries of the strip must exist: strip 3 reads entries 6 and 7, so the list needs at
    // least 8.
    if (2 * t + 1 < liens.GetCount()) {
        p_bande.aSeamToSeamPlus = true;
        for (int32_t l = 0; l < 2; ++l) {
            t_info_seamToSeamPlus* lien = liens.get_element(2 * t + l);
            p_bande.liens[static_cast<size_t>(l)] = lien;
            // A missing link leaves its four points at number -1 and type -1.
            if (lien == nullptr)
                continue;
            const std::array<std::pair<int32_t, int32_t>, 4> noeuds{{
                {lien->IndiceMaille0Ext, lien->TypeNoeudMaille0Ext},
                {lien->IndiceMaille1Ext, lien->TypeNoeudMaille1Ext},
                {lien->IndiceMaille0Ref, lien->TypeNoeudMaille0Ref},
                {lien->IndiceMaille1Ref, lien->TypeNoeudMaille1Ref},
            }};
            for (size_t i = 0; i < noeuds.size(); ++i) {
                t_pointSpecial& point = p_bande.pointsLiens[static_cast<size_t>(4 * l) + i];
                point.numero = noeuds[i].first;
                point.type = noeuds[i].second;
            }
        }
    }

    // A node number means nothing without its type: seam nodes and end nodes are numbered in
    // separate lists. A type other than kNoeudCouture is looked up among the end nodes.
    auto position = [&m](int32_t p_numero, int32_t p_type) {
        return p_type == kNoeudCouture ? m.GetNoeuds_coutures().Items(p_numero)
                                       : m.Getnoeuds_extremites().Items(p_numero);
    };
    t_liste_indice& indices = mm.Getinfo_indiceNoeudDroitFil();
    t_liste_indice& types = mm.Getinfo_typeNoeudDroitFil();
    std::array<t_pointSpecial, 4>& df = p_bande.droitFil;
    // These values count even for a strip without droitFil nodes: OrienterEtPlacer subtracts the x
    // of entry 0 from that of entry 1, here 1 - 0 = 1, and so adds no half turn.
    df[1].position = df[3].position = t_vect3{1, 1, 1};
    if (2 * t + 1 < indices.GetCount() && 2 * t + 1 < types.GetCount()) {
        p_bande.aDroitFil = true;
        for (int32_t i = 0; i < 2; ++i) {
            df[static_cast<size_t>(i)].numero = indices.Items(2 * t + i);
            df[static_cast<size_t>(i)].type = types.Items(2 * t + i);
            df[static_cast<size_t>(i)].position = position(indices.Items(2 * t + i), types.Items(2 * t + i));
        }
        t_liste_indice& indicesC = mm.Getinfo_indiceNoeudDroitFilComplementaire();
        t_liste_indice& typesC = mm.Getinfo_typeNoeudDroitFilComplementaire();
        // The second pair is optional, for the whole job when the lists are empty or for one node
        // when its number or type is negative. Such a node keeps its starting position.
        if (indicesC.GetCount() > 0 && typesC.GetCount() > 0) {
            for (int32_t i = 0; i < 2; ++i) {
                t_pointSpecial& c = df[static_cast<size_t>(2 + i)];
                c.numero = indicesC.Items(2 * t + i);
                c.type = typesC.Items(2 * t + i);
                if (c.numero >= 0 && c.type >= 0)
                    c.position = position(c.numero, c.type);
            }
        }
        // Read without a count test, so this list needs an entry for each strip that has droitFil
        // nodes. The angle offset below may be absent and is then 0.
        p_bande.categorieDroitFil = mm.Getinfo_categorieDroitFil().Items(t);
        if (t < mm.Getinfo_OffsetAngleDroitFil().GetCount())
            p_bande.offsetAngleDroitFil = mm.Getinfo_OffsetAngleDroitFil().Items(t);
    }

    const t_vect3 a0 = m.GetNoeuds_coutures().Items(p_bande.rangHaut->Items(0).numero);
    const t_vect3 b0 = m.GetNoeuds_coutures().Items(p_bande.rangBas->Items(0).numero);
    p_bande.origine = a0;
    p_bande.axeU = {1, 0, 0};
    p_bande.axeV = {0, 1, 0};
    p_bande.normale = vect3_cross(p_bande.axeU, p_bande.axeV);
    // The x and y of the lower row's first point, which OrienterEtPlacer takes as origin when the
    // mesh is a zone refendue.
    p_bande.origineRepVoileSecours = {b0[0], b0[1]};
    // The lists own the polylines; the strip just points at the pair it is filling, and both
    // pointers stay null when none are wanted.
    if (f_creePolyDev) {
        p_bande.polyDev = f_ListPolyDeveloppement.get_element(
            f_ListPolyDeveloppement.Add(std::make_unique<t_polygone_2d>()));
        p_bande.polyDev3D = f_ListPolyDeveloppement3D.get_element(
            f_ListPolyDeveloppement3D.Add(std::make_unique<t_polygone_3d>()));
    }
}

// Number and type must both match, as seam node 5 and end node 5 are different points. The search
// goes on after a match because one node may stand in several records.
void t_mizaplat::NoterPositionAPlat(t_bandeDeveloppement& p_bande, int32_t p_numero, int32_t p_type,
                                    t_vect2 p_aPlat) const {
    auto noter = [&](t_pointSpecial& p_point) {
        if (p_point.numero == p_numero && p_point.type == p_type)
            p_point.aPlat = p_aPlat;
    };
    if (p_bande.aDroitFil)
        std::for_each(p_bande.droitFil.begin(), p_bande.droitFil.end(), noter);
    if (p_bande.aInfoCoutures)
        std::for_each(p_bande.pointsCoutures.begin(), p_bande.pointsCoutures.end(), noter);
    if (p_bande.aSeamToSeamPlus)
        std::for_each(p_bande.pointsLiens.begin(), p_bande.pointsLiens.end(), noter);
    PourPositionsEnregistrees(p_bande, [&](int32_t p_n, int32_t p_t, t_vect2& pv_aPlat) {
        if (p_n == p_numero && p_t == p_type)
            pv_aPlat = p_aPlat;
    });
}

// Lays the strip out as a zigzag of triangles. The first cross edge is stood upright with its
// lower end at (0, 0), and each column then adds two triangles, each resting on an edge already
// laid. Columns must therefore go in order, and the strip grows towards negative x, the left of
// that upright edge.
void t_mizaplat::DeroulerBande(t_bandeDeveloppement& p_bande) const {
    const t_liste_vect3& noeuds = f_maillage->GetNoeuds_coutures();
    const t_liste_Infopoint& haut = *p_bande.rangHaut;
    const t_liste_Infopoint& bas = *p_bande.rangBas;
    auto a = [&](int32_t i) { return noeuds.Items(haut.Items(i).numero); };
    auto b = [&](int32_t i) { return noeuds.Items(bas.Items(i).numero); };
    t_liste_vect2& pHaut = p_bande.pinceHaut;
    t_liste_vect2& pBas = p_bande.pinceBas;
    if (p_bande.colonnes == 0)
        return;

    float largeur = vect3_distance(a(0), b(0));
    // Rows that start at the same point would give a first edge of no length, and no direction to
    // lay the next triangle against.
    if (largeur < kStripLargeurNulle)
        largeur = kLargeurMinimale;
    pBas.Ajouter({0, 0});
    pHaut.Ajouter({0, largeur});
    // Starting values: the first cross edge stands in until NoterPositionAPlat meets the real
    // nodes, and remains if it never does.
    p_bande.droitFil[0].aPlat = p_bande.droitFil[2].aPlat = pHaut.Items(0);
    p_bande.droitFil[1].aPlat = p_bande.droitFil[3].aPlat = pBas.Items(0);
    NoterPositionAPlat(p_bande, haut.Items(0).numero, kNoeudCouture, pHaut.Items(0));
    NoterPositionAPlat(p_bande, bas.Items(0).numero, kNoeudCouture, pBas.Items(0));
    if (p_bande.polyDev != nullptr) {
        p_bande.polyDev->Ajouter(pHaut.Items(0));
        p_bande.polyDev->Ajouter(pBas.Items(0));
        p_bande.polyDev3D->ajouter(a(0));
        p_bande.polyDev3D->ajouter(b(0));
    }

    for (int32_t i = 1; i < p_bande.colonnes; ++i) {
        t_vect3 baseB = b(i - 1);
        const t_vect3 baseA = a(i - 1);
        if (i == 1 && vect3_distance(baseA, baseB) < kLargeurMinimale) {
            // A strip closing to a point: the first triangles need a base of some length.
            t_vect3 pas = vect3_sub(b(0), b(1));
            vect3_normalize(pas);
            baseB = vect3_add_scaled(baseB, pas, kLargeurMinimale);
        }
        // On a strip of unit squares, with the previous edge from (0, 0) up to (0, 1), this puts
        // the upper point at (-1, 1) and the next line puts the lower one at (-1, 0).
        const t_vect2 ai = PositionAPlat(a(i), baseB, baseA, pBas.Items(i - 1), pHaut.Items(i - 1), true);
        // Rests on the diagonal from the previous lower point to the upper point just laid, so the
        // two calls cannot be swapped.
        const t_vect2 bi = PositionAPlat(b(i), baseB, a(i), pBas.Items(i - 1), ai, true);
        pHaut.Ajouter(ai);
        pBas.Ajouter(bi);
        NoterPositionAPlat(p_bande, haut.Items(i).numero, kNoeudCouture, ai);
        NoterPositionAPlat(p_bande, bas.Items(i).numero, kNoeudCouture, bi);
        if (p_bande.polyDev != nullptr) {
            // Upper and lower points alternate, and the 3D polyline gets its points in the same
            // order, so one index names the same node in both.
            p_bande.polyDev->Ajouter(ai);
            p_bande.polyDev->Ajouter(bi);
            p_bande.polyDev3D->ajouter(a(i));
            p_bande.polyDev3D->ajouter(b(i));
        }
    }
}

// Goes round the strip: the lower row's first point, the upper row forwards, then the lower row
// backwards to that first point again. Three columns give b0 a0 a1 a2 b2 b1 b0, seven points. The
// shape and p_bande.contour are filled side by side so that an index means the same point in both.
// No columns leave an empty shape.
void t_mizaplat::ContourBande(t_bandeDeveloppement& p_bande) const {
    const t_liste_vect3& noeuds = f_maillage->GetNoeuds_coutures();
    p_bande.laize = std::make_unique<t_ImageBase>();
    t_ImageBase& laize = *p_bande.laize;
    auto ajouter = [&](const t_infoPoint& p_point, t_vect2 p_aPlat, int32_t p_tipe, int32_t p_mode) {
        laize.Ajoute(p_tipe, p_mode, p_aPlat[0], p_aPlat[1]);
        p_bande.contour.Ajoute(p_point.numero, kNoeudCouture, noeuds.Items(p_point.numero), {0, 0}, p_aPlat);
    };
    const int32_t n = p_bande.colonnes;
    if (n == 0)
        return;
    const t_infoPoint b0 = p_bande.rangBas->Items(0);
    // Opens the outline with fixed type and mode 1; on its return as the closing point, the same
    // node carries the type and mode of its row.
    ajouter(b0, p_bande.pinceBas.Items(0), 1, 1);
    for (int32_t j = 0; j < n; ++j) {
        const t_infoPoint point = p_bande.rangHaut->Items(j);
        ajouter(point, p_bande.pinceHaut.Items(j), point.tipePt, point.modePt);
    }
    for (int32_t j = n - 1; j >= 0; --j) {
        const t_infoPoint point = p_bande.rangBas->Items(j);
        ajouter(point, p_bande.pinceBas.Items(j), point.tipePt, point.modePt);
    }
}

// Adds the end points that lie beyond the first and last cross edges: the starting ones between b0
// and a0, the closing ones between the last upper and last lower points. Each is laid flat against
// the cross edge at its end.
void t_mizaplat::ExtremitesBande(t_bandeDeveloppement& p_bande) const {
    const int32_t n = p_bande.colonnes;
    if (n == 0)
        return;
    const t_liste_vect3& noeuds = f_maillage->GetNoeuds_coutures();
    const t_liste_vect3& extremites = f_maillage->Getnoeuds_extremites();
    const t_mat_infoPoint& rangs = f_maillage->Getmailles_extremites();
    const t_vect3 a0 = noeuds.Items(p_bande.rangHaut->Items(0).numero);
    const t_vect3 b0 = noeuds.Items(p_bande.rangBas->Items(0).numero);
    const t_vect3 aN = noeuds.Items(p_bande.rangHaut->Items(n - 1).numero);
    const t_vect3 bN = noeuds.Items(p_bande.rangBas->Items(n - 1).numero);
    const t_vect2 fa0 = p_bande.pinceHaut.Items(0);
    const t_vect2 fb0 = p_bande.pinceBas.Items(0);
    const t_vect2 faN = p_bande.pinceHaut.Items(n - 1);
    const t_vect2 fbN = p_bande.pinceBas.Items(n - 1);

    // Inserts at the same position in the shape and in the contour, which keeps their indices in
    // step.
    auto inserer = [&](const t_infoPoint& p_point, t_vect2 p_aPlat, int32_t p_position) {
        auto point = std::make_unique<t_pointQuorsel>();
        point->X = p_aPlat[0];
        point->Y = p_aPlat[1];
        point->Tipe = p_point.tipePt;
        point->Mode = p_point.modePt;
        p_bande.laize->Insere(p_position, std::move(point));
        NoterPositionAPlat(p_bande, p_point.numero, kNoeudExtremite, p_aPlat);
        p_bande.contour.Insere(p_position, p_point.numero, kNoeudExtremite, extremites.Items(p_point.numero),
                               {0, 0}, p_aPlat);
    };
    // Each strip has two rows of end points, the start at 2t and the finish at 2t + 1.
    const int32_t rangDebut = 2 * p_bande.bande;
    const int32_t nbDebut = rangs.GET_count(rangDebut);
    for (int32_t j = 0; j < nbDebut; ++j) {
        const t_infoPoint point = rangs.GET_valeur(rangDebut, j);
        // Right of the first cross edge: outside the strip, which unrolls to the left.
        inserer(point, PositionAPlat(extremites.Items(point.numero), b0, a0, fb0, fa0, false), 1 + j);
    }
    const int32_t nbFin = rangs.GET_count(rangDebut + 1);
    for (int32_t j = 0; j < nbFin; ++j) {
        const t_infoPoint point = rangs.GET_valeur(rangDebut + 1, j);
        // The index allows for the starting points already inserted. With 2 of them and 3 columns,
        // the first closing point goes to 1 + 2 + 3 = 6, just after the last upper point at 5.
        inserer(point, PositionAPlat(extremites.Items(point.numero), bN, aN, fbN, faN, true),
                1 + nbDebut + n + j);
    }
    p_bande.debutCorde = 0;
    // The chord joins the two ends of the lower row. With 2 starting points, 3 columns and 1
    // closing point the index is 7, the last lower point.
    p_bande.finCorde = nbDebut + n + nbFin + 1;
}

// Fits the outline to the flat polyline of each link, then carries over the flat positions noted
// elsewhere. Those copies hold coordinates rather than outline indices, so Remapper finds them by
// their old place; one left out here would keep pointing at the old outline.
void t_mizaplat::AjusterSeamToSeamPlus(t_bandeDeveloppement& p_bande) const {
    if (p_bande.aSeamToSeamPlus) {
        t_liste_vect2 avant;
        t_liste_vect2 apres;
        for (size_t l = 0; l < 2; ++l) {
            const t_info_seamToSeamPlus* lien = p_bande.liens[l];
            if (lien == nullptr || lien->PolyAPlat == nullptr)
                continue;
            // The four points go in as both Ext nodes, then both Ref nodes, the order in which
            // PreparerBande stored them.
            const t_pointSpecial* points = &p_bande.pointsLiens[4 * l];
            p_bande.laize->AjustementContourSeamToSeamPlus(points[0].aPlat, points[1].aPlat, points[2].aPlat,
                                                           points[3].aPlat, *lien->PolyAPlat, avant, apres);
        }
        p_bande.contourAjuste = avant.GetCount() > 0;
        if (p_bande.contourAjuste) {
            for (t_liste_vect2* liste : {&p_bande.pinceHaut, &p_bande.pinceBas}) {
                for (int32_t i = 0; i < liste->GetCount(); ++i) {
                    t_vect2 point = liste->Items(i);
                    Remapper(point, avant, apres);
                    liste->set_element(i, point);
                }
            }
            for (t_pointSpecial& point : p_bande.droitFil)
                Remapper(point.aPlat, avant, apres);
            for (t_pointSpecial& point : p_bande.pointsCoutures)
                Remapper(point.aPlat, avant, apres);
            PourPositionsEnregistrees(p_bande, [&avant, &apres](int32_t, int32_t, t_vect2& pv_aPlat) {
                Remapper(pv_aPlat, avant, apres);
            });
        }
    }
    // Taken after any adjustment, and outside the test so that a strip without links gets its
    // outline too.
    p_bande.polyContour = p_bande.laize->GetPolyContourType1Mode1(nullptr);
}

// Looks for the outline point nearest to the flat place of each droitFil node, since the node
// itself may have been moved or merged by the earlier stages. The ids stay -1 when there are no
// points to search.
void t_mizaplat::TrouverIdsDroitFil(t_bandeDeveloppement& p_bande) const {
    if (!p_bande.aDroitFil)
        return;
    const t_ImageBase& laize = *p_bande.laize;
    const std::array<t_pointSpecial, 4>& df = p_bande.droitFil;
    // The second pair counts just when both its nodes exist; otherwise ids 3 and 4 stay -1.
    const bool avecComplementaires = df[2].numero >= 0 && df[3].numero >= 0;
    const size_t nbCibles = avecComplementaires ? 4 : 2;
    std::array<int32_t, 4> ids{-1, -1, -1, -1};
    std::array<float, 4> meilleures{};
    meilleures.fill(kDistanceRechercheInitialeSq);
    for (int32_t i = 0; i < laize.GetCount(); ++i) {
        const t_pointQuorsel point = laize.get_element(i);
        // Searches the leading run of type 1, mode 1 points and stops at the first other one, so
        // points laid after it are not candidates.
        if (point.Tipe != 1 || point.Mode != 1)
            break;
        for (size_t c = 0; c < nbCibles; ++c) {
            const float d = vect2_distance_sq({point.X, point.Y}, df[c].aPlat);
            // The strict test keeps the earlier of two equally near points.
            if (d < meilleures[c]) {
                meilleures[c] = d;
                ids[c] = i;
            }
        }
    }
    p_bande.laize->SetIdDroitFil1(ids[0]);
    p_bande.laize->SetIdDroitFil2(ids[1]);
    p_bande.laize->SetIdDroitFil3(ids[2]);
    p_bande.laize->SetIdDroitFil4(ids[3]);
    p_bande.laize->SetOffsetAngleDroitFil(p_bande.offsetAngleDroitFil);
}

// Turns the shape onto its chord, then onto its droitFil direction, and stores the angle and
// origin that relate it to the sail's frame. The development polyline is given the same turns so
// that it still fits the shape.
void t_mizaplat::OrienterEtPlacer(t_bandeDeveloppement& p_bande) const {
    t_ImageBase& laize = *p_bande.laize;
    const int32_t nb = laize.GetCount();
    if (p_bande.debutCorde >= 0 && p_bande.finCorde >= 0 && p_bande.debutCorde < nb &&
        p_bande.finCorde < nb) {
        // Runs from the chord's end back to its start. The strip unrolls towards negative x, so a
        // straight one already has this direction along +X and hardly turns.
        t_vect2 corde = vect2_sub(laize.get_pointXY(p_bande.debutCorde), laize.get_pointXY(p_bande.finCorde));
        // A chord of no length has no direction, and the shape is then left as it lies.
        if (vect2_normalize(corde) > 0.0f) {
            laize.Rotation2pts(p_bande.debutCorde, p_bande.finCorde);
            TournerPolyligne(p_bande.polyDev, corde[0], corde[1]);
        }
    }

    // An id of -1, or one outside the shape, reads as (0, 0).
    auto point = [&laize, nb](int32_t p_id) {
        return p_id >= 0 && p_id < nb ? laize.get_pointXY(p_id) : t_vect2{0, 0};
    };
    const int32_t id1 = laize.GetIdDroitFil1();
    const int32_t id2 = laize.GetIdDroitFil2();
    const int32_t id3 = laize.GetIdDroitFil3();
    const int32_t id4 = laize.GetIdDroitFil4();
    // Read after the chord rotation, so g is the direction in the shape's present position.
    t_vect2 g = vect2_sub(point(id1), point(id2));
    // Category 1 takes the line between the middles of both pairs. Points (0, 2) and (2, 2)
    // against (0, 0) and (2, 0) give (1, 2) - (1, 0) = (0, 2).
    if (p_bande.categorieDroitFil == 1 && id3 >= 0 && id4 >= 0)
        g = vect2_sub(Milieu(point(id1), point(id3)), Milieu(point(id2), point(id4)));

    const std::array<t_pointSpecial, 4>& df = p_bande.droitFil;
    // h is the same direction in the sail, seen in its x, y plane. Without droitFil nodes it stays
    // equal to g, so there is no angle between them.
    t_vect2 h = g;
    if (df[0].type >= 0 && df[1].type >= 0) {
        t_vect3 h3 = vect3_sub(df[0].position, df[1].position);
        if (df[2].type >= 0 && df[3].type >= 0 && p_bande.categorieDroitFil == 1)
            h3 = vect3_sub(Milieu3(df[0].position, df[2].position), Milieu3(df[1].position, df[3].position));
        h = {h3[0], h3[1]};
    }
    // Measured before the offset turns g, so that alpha compares the shape with the sail alone.
    const float alpha = vect2_angle(g, h);
    g = vect2_rotate(g, p_bande.offsetAngleDroitFil);
    float beta = vect2_angle({1, 0}, g);
    // Adds a half turn when the second node lies at a smaller x in the sail than the first: x
    // values of 2 and 0.5 give -1.5.
    if (df[1].position[0] - df[0].position[0] < 0.0f)
        beta += std::numbers::pi_v<float>;
    laize.RotationAngle(beta);
    TournerPolyligne(p_bande.polyDev, std::cos(beta), std::sin(beta));

    // Must be set before RepereLaizeToRepereVoile is called below, as must the origin: a null
    // origin makes the converted barycentre carry no shift.
    laize.Setangle_RepVoile(beta + alpha);
    t_vect2 origine = p_bande.origineRepVoileSecours;
    if (!f_maillage->GetZoneRefendue()) {
        laize.Setorigine_RepVoile({0, 0});
        std::unique_ptr<t_polygone_2d> contour = laize.GetPolyContourType1Mode1(nullptr);
        t_polygone_3d contour3d;
        for (int32_t i = 0; i < p_bande.contour.GetCount(); ++i)
            contour3d.ajouter(p_bande.contour.get_PtContour(i).coord3d);
        origine = {0, 0};
        if (contour->GetCount() > 1 && contour3d.GetCount() > 1) {
            // Both outlines are cut into the same number of sections, so that closely spaced nodes
            // do not pull one barycentre away from the other.
            contour->discretiserSansTenirCompteDesCoins(kSectionsBarycentre);
            contour3d.discretiserSansTenirCompteDesCoins(kSectionsBarycentre);
            const t_vect2 baryPlat = laize.RepereLaizeToRepereVoile(contour->GetBaryPoints());
            const t_vect3 bary3d = contour3d.GetBaryPoints();
            // The shift that brings the flat barycentre onto the 3D one: (5, 3) in the sail
            // against (1, 1) for the shape gives the origin (4, 2).
            origine = {bary3d[0] - baryPlat[0], bary3d[1] - baryPlat[1]};
        }
    }
    laize.Setorigine_RepVoile(origine);
}

} // namespace tv
