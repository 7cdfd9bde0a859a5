// A sail's luff sleeve: a sleeve sewn along the luff that slides over a mast. It holds the mast
// (its diameter along the luff and its display), the cam line (a line set off from the luff by
// constraints, which takes the luff's place in the cutting plan's outline when in use) and the
// fairing (the line along which the sleeve panel is sewn; when in use and not the mast diameter,
// the sleeve is a panel of its own). The sail owns its sleeve and keeps it in its own block of
// the design file.
#pragma once

#include "foundation/listes.h"
#include "foundation/types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class ISailContext;
class TStream;
class t_3dAdevelopper;
class TStringList;
class t_3dFilaire;
class t_ImageBase;
class t_fourreau;
class t_infoPanneau;
class t_liste_3dAdevelopper;
class t_liste_polygone_3d;
class t_listeGroupTissu;
class t_listeInfoPanneau;
class t_polygone_3d;
class t_skeleton;

// How one cam constraint is given: its height (modeHauteur 1 a length from the tack, 2 a length
// down from the head, any other value a fraction of the luff) and its offset from the luff
// (modeValeur 1 a length, any other value a fraction of the luff), and the sleeve margin there.
struct t_CamContraintes {
    int32_t modeHauteur = 0;
    int32_t modeValeur = 0;
    float ratioHauteur = 0.0f;
    float ratioValeur = 0.0f;
    float MargeLargeur = 0.0f;
    friend bool operator==(const t_CamContraintes&, const t_CamContraintes&) = default;
};

class t_liste_CamContraintes {
public:
    t_liste_CamContraintes() = default;
    t_liste_CamContraintes(const t_liste_CamContraintes&) = delete;
    t_liste_CamContraintes& operator=(const t_liste_CamContraintes&) = delete;
    ~t_liste_CamContraintes() { vider(); }

    int32_t GetCount() const { return f_contraintes.GetCount(); }
    // A copy of the record at the index; EListError outside the list.
    t_CamContraintes get_element(int32_t p_indice) const { return *f_contraintes.Items(p_indice); }
    // Copies the record in at the index, or appends it at the count or beyond; EListError for a
    // negative index.
    void set_element(int32_t p_indice, const t_CamContraintes& p_valeur);
    // Frees every record, from the last.
    void vider() { f_contraintes.Clear(); }

private:
    TOwnedList<t_CamContraintes> f_contraintes;
};

// The mast in the sleeve: its diameter along the luff and its display.
class t_mast {
public:
    // Diameters 0.05 at the foot and 0.03 at the head, straight between them.
    explicit t_mast(t_fourreau* p_parent);
    t_mast(const t_mast&) = delete;
    t_mast& operator=(const t_mast&) = delete;
    ~t_mast();

    // The two end diameters and, after 29122020, the diameter law; older files get the law
    // straight between the two. A damaged law raises EReadError.
    void lire_stream(TStream& p_stream, const t_chaine8& p_version);
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;
    // The display is rebuilt on its next request.
    void invalider() { f_maillage_mast_ok = false; }

    // The mast as rings round the luff, one per 24th of its height, and lines along it, built
    // when not current; empty while the sail has no skeleton. The mesh stays the mast's.
    t_3dFilaire& Getmaillage_mast();
    // The diameter at the relative luff height p_hauteur: straight through the law's entry
    // nearest that height and its neighbour on that side, extended beyond the ends. Without two
    // distinct heights to run through, the nearest entry's diameter (the foot diameter for an
    // empty law).
    float Diametre_a(float p_hauteur) const;

    t_fourreau* f_parent = nullptr;
    float f_sectionBase = 0.05f;
    float f_sectionTete = 0.03f;
    // (relative luff height, diameter), heights increasing.
    t_liste_vect2 f_listeSections;
    std::unique_ptr<t_3dFilaire> f_maillage_mast;
    bool f_maillage_mast_ok = false;

private:
    void construire_maillage(t_3dFilaire& p_maillage) const;
};

// A line along the luff given by constraints: the cam line or the fairing of a sleeve.
class t_cams {
public:
    // Two constraints, at the tack and 0.01 below the head of the parent's luff, both 0.001
    // off it: too close to the luff for the line to be in use.
    explicit t_cams(t_fourreau* p_parent);
    t_cams(const t_cams&) = delete;
    t_cams& operator=(const t_cams&) = delete;
    ~t_cams();

    // The cams record of the sleeve block; the constraints read replace the line's. Counts are
    // checked against the bytes left; a damaged record raises EReadError.
    void lire_stream(TStream& p_stream, const t_chaine8& p_version);
    // The record, with each constraint's two ratios given again from its x, y and the luff length
    // p_longueurGuindant in the constraint's modes (0 for a fraction of a luff of length 0).
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, float p_longueurGuindant) const;

    // Frees the lines, empties the constraint display pairs and marks the panel and the line
    // display out of date.
    void invalider();
    // In use, and some constraint set off from the luff by more than the 0.001 of a new line.
    bool Getest_utilise() const;
    // Stores without invalidating: the lines do not depend on it.
    void Setest_utilise(bool p_value) { f_utilise = p_value; }
    // The largest constraint height; 0 when none is above 0.
    float maxHauteurContraintes() const;

    // ---- lines on the mould (built on first request, kept until invalider) --------------------
    // Each build first gives every constraint its (x, y, z) again from its record and the luff
    // length L (x scaled down to L when one exceeds it). Without skeleton, mould surface or luff
    // length the lines are empty.

    // The line: per constraint the point at the offset y from the luff along the geodesic square
    // to the luff, a smooth curve through them laid down onto the mould, extended at both ends to
    // the sail outline without the luff. The constraint pairs for display are refilled.
    t_polygone_3d& GetPolygone3d();
    // The outline points nearest the line's lower and upper ends.
    int32_t Getip1();
    int32_t Getip2();
    // The sleeve margin in space: per constraint the luff point set off by its margin z, square to
    // the luff and away from the line, and a smooth curve through them.
    t_polygone_3d& GetPolygone3dMargeFourreau();
    // The sleeve margin on the mould: per constraint the geodesic of length z from the luff point
    // laid on the mould, square to the luff, and a smooth curve through their ends laid on the
    // mould.
    t_polygone_3d& GetPolygone3dMargeFourreauSurMoule();

    // ---- the developed sleeve panel and the displays ------------------------------------------

    // The developed sleeve panel "Socket", owned by the line: the strip between the line and the
    // sleeve margin in space (the luff when no margin is wider than 0.001) flattened, mirrored
    // and turned so that the line runs along it, its edge straightened with f_RafBattu. Nil when
    // the line is not in use (the panel and its mesh are then freed) and, until the next
    // invalidation, when no panel can be made (one log line says why).
    t_ImageBase* Getpanneau();
    // The panel's 3D mesh "MaillageFourreau" in the colour of the sleeve's material group; nil
    // when no mesh could be made.
    t_3dFilaire* Getmaillage_panneau();
    // The line and one segment per constraint from its luff point to its line point, in green.
    t_3dFilaire& Getmaillage_LineCams();
    // Adds the line to every mesh of the list as internal nodes with the mould's normals and an
    // internal line on layer "SocketLine", and its end marks "Mark_Sk" (detail as for the mesh
    // list's marking lines). Nothing for an empty line. p_calculs2d plays no part.
    void Ajouter_points_marquage(t_liste_3dAdevelopper& pv_liste_maillage, bool p_calculs2d,
                                 uint8_t p_IncludeDetailMark);
    // Lays one edge of a developed panel straight: point 0 stays, the points from the last down to
    // n div 2 + 1 go in that order on the line from point 0 towards point n div 2 + 1, each at its
    // distance from the one before, and the facing points follow their segments rigidly. A panel
    // of fewer than four points is left as it is.
    static void RedresserBordBattu(t_ImageBase& p_panneau);

    bool GetCarenageIsMastDiameter() const { return f_carenageIsMastDiameter; }
    void SetCarenageIsMastDiameter(bool p_value);
    bool GetRafBattu() const { return f_RafBattu; }
    void SetRafBattu(bool p_value);
    float GetSleeveMarginForFrontSeamWidth() const { return f_SleeveMarginForFrontSeamWidth; }
    void SetSleeveMarginForFrontSeamWidth(float p_value);

    t_fourreau* f_parent = nullptr;
    // Per constraint: x the height along the luff from the tack, y the line's offset from the
    // luff, z the sleeve margin width.
    t_liste_vect3 f_contraintes;
    // Per constraint its luff point and its line point, for display.
    t_liste_vect3 f_visu_contraintes;
    // How each constraint is given; the lines give the constraints again from these.
    t_liste_CamContraintes f_CamAuto;
    std::unique_ptr<t_polygone_3d> f_polygone3d;
    bool f_Polygone3d_ok = false;
    std::unique_ptr<t_polygone_3d> f_polygone3dMargeFourreau;
    bool f_polygone3dMargeFourreau_ok = false;
    std::unique_ptr<t_polygone_3d> f_Polygone3dMargeFourreauSurMoule;
    bool f_Polygone3dMargeFourreauSurMoule_ok = false;
    // The outline points where the line meets the sail outline at its lower and upper end.
    int32_t f_ip1 = 0;
    int32_t f_ip2 = 0;
    bool f_utilise = true;
    bool f_RafBattu = false;
    bool f_carenageIsMastDiameter = false;
    // Stored and handed on only.
    float f_SleeveMarginForFrontSeamWidth = 0.0f;
    std::unique_ptr<t_ImageBase> f_panneau;
    std::unique_ptr<t_3dFilaire> f_maillage_panneau;
    bool f_panneau_calcule = false;
    std::unique_ptr<t_3dFilaire> f_maillage_LigneCams;
    bool f_maillage_LigneCams_ok = false;

private:
    // Every constraint's (x, y, z) from its record and the luff length.
    void calculer_contraintes();
    void construire_ligne();
    // Extends the line at both ends to the outline without the luff, setting f_ip1 and f_ip2.
    void prolonger_ligne(t_polygone_3d& p_ligne);
    // The mesh of the panel's two edges: the line, and the margin in space or the luff at as
    // many points; nil when the line has fewer than two points.
    std::unique_ptr<t_3dAdevelopper> construire_maillage_panneau();
};

class t_fourreau {
public:
    // A new sleeve of the sail p_parent (none for a sleeve of its own): a new mast, cam line and
    // fairing, and one panel record.
    explicit t_fourreau(ISailContext* p_parent);
    t_fourreau(const t_fourreau&) = delete;
    t_fourreau& operator=(const t_fourreau&) = delete;
    ~t_fourreau();

    // A sleeve read from the payload of the sleeve block. Counts are checked against the bytes
    // left; a damaged or short block raises EReadError.
    static std::unique_ptr<t_fourreau> LoadFromStream(ISailContext* p_parent, TStream& p_stream,
                                                      const t_chaine8& p_version);
    void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const;

    // The cam line, the fairing and the mast display are rebuilt on their next request, and the
    // cached outlines freed.
    void invalider();
    // The sleeve has one panel: its record, whatever the name; nil without records.
    t_infoPanneau* RechercheInfoPanneauOuPatchInterne(const std::string& p_nom) const;
    // Adds to p_stringList (nothing without one) the capitals of the records' group names that
    // the list does not hold yet, by its own search.
    void RemplirListeMaterialGroups(TStringList* p_stringList) const;
    // Gives the sleeve the next sail-wide zone and panel numbers when it makes a panel (and
    // moves the counters on), else no zone number (-1).
    void Raffraichir_identification_globale(int32_t& p_indicePanneau, int32_t& p_indiceZone);
    // 1 when the sleeve makes a panel, else 0.
    int32_t NbPanneauxFourreau() const { return GetGeneratePanneauxFourreau() ? 1 : 0; }
    // "Z" and the sail-wide zone number; "-" without one.
    std::string GetidentificateurZoneGlobal() const;
    // The colour of the panel record's group in p_listeGroupes; (89, 89, 127) when the group is
    // not there or no list is given.
    t_coulRGB couleurGroupeTissu(const t_listeGroupTissu* p_listeGroupes) const;

    t_3dFilaire& GetMaillage_mast() const;
    // The fairing's panel mesh (nil without panel) and the cam line's display.
    t_3dFilaire* GetMaillage_fourreau() const;
    t_3dFilaire& GetMaillage_ligneCams() const;
    bool GetUseCamLine() const;
    // The fairing in use and not the mast diameter: the sleeve is a panel of its own.
    bool GetGeneratePanneauxFourreau() const;
    ISailContext* Getparent() const { return f_parent; }
    // Stores the sail and invalidates the sleeve.
    void Setparent(ISailContext* p_value);
    t_mast& Getmast() const { return *f_mast; }
    t_cams& Getcams() const { return *f_cams; }
    t_cams& Getcarenage() const { return *f_carenage; }
    t_listeInfoPanneau& Getliste_infosPanneaux() const { return *f_liste_infosPanneaux; }

    // The sail's skeleton; nil without sail or skeleton.
    t_skeleton* GetSkeleton() const;
    // The chord length of the luff's round law; 0 without skeleton.
    float GetLongueurGuindant() const;

    // The sail that owns the sleeve; not owned.
    ISailContext* f_parent = nullptr;
    std::unique_ptr<t_mast> f_mast;
    std::unique_ptr<t_cams> f_cams;
    std::unique_ptr<t_cams> f_carenage;
    std::unique_ptr<t_listeInfoPanneau> f_liste_infosPanneaux;
    int32_t f_indiceZoneDansVoile = 0;
    int32_t f_indicePanneau0DansVoile = 0;
    // Cached outlines, freed by invalider; nil until built.
    std::unique_ptr<t_liste_polygone_3d> f_liste_poly_Contour;
};

} // namespace tv
