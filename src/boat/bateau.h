// A boat: a rig (a tree of scene elements under one root composite) and the sails set on it. Each
// sail entry owns its sail and the sail's own chord positioning, and says which positioning
// element of the rig the sail sits on (or none: the sail sits on its own). The boat keeps the list
// of the rig's positioning elements in a fixed kind order and the entries' indexes into it
// consistent when the rig changes, reads and writes itself inside a project stream, and fits each
// sail onto its positioning.
#pragma once

#include "boat/positioning/triangulation.h"
#include "foundation/types.h"
#include "platform/string_list.h"
#include "scene/element3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv {

class TMemoryStream;
class TStream;
class t_VoileSk;
class t_bateau;
class t_elt3d_complexe;
class t_tri_Cordes;

// The positioning elements at or below p_element, kinds in the order a boat lists them.
std::vector<t_triangulation*> triangulations_sous(t_element3D& p_element);

// "…" (U+2026) appended unless the text already ends with it.
std::string AddEllipsis(std::string_view p_texte);
// The text without a final "…".
std::string RemoveEllipsis(std::string_view p_texte);

// One state kept for undoing a change of a sail entry.
class t_etatUndo {
public:
    virtual ~t_etatUndo() = default;
};

// Named undo states, oldest first, each owning its object.
using t_listeEtatsUndo = std::vector<std::pair<std::string, std::unique_ptr<t_etatUndo>>>;

// What an entry read from a file holds of a sail design that did not load, or of a native
// positioning that was not found in its lines, so that writing the entry gives them back.
struct t_donneesConservees {
    bool designConserve = false;
    std::string nomFichier;
    std::string identificateur;
    std::vector<uint8_t> design;
    bool aDessiner = true;
    bool nativeConservee = false;
    std::string identNative;
    TStringList lignesNative;
};

class t_elt_listeVoiles {
public:
    // Takes ownership of the sail and the native positioning; the undo list starts empty.
    t_elt_listeVoiles(std::unique_ptr<t_VoileSk> p_voileSk, std::unique_ptr<t_tri_Cordes> p_TriNative,
                      int32_t p_indiceTriBateau, const std::string& p_nomModele, int32_t p_AttachmentsMode,
                      int32_t p_AttachmentsFixedPoint, int32_t p_AttachmentsOrientationPoint);
    t_elt_listeVoiles();
    ~t_elt_listeVoiles();
    t_elt_listeVoiles(const t_elt_listeVoiles&) = delete;
    t_elt_listeVoiles& operator=(const t_elt_listeVoiles&) = delete;

    // A deep copy of the source: its sail and native positioning copied, the same settings.
    void copie(const t_elt_listeVoiles& p_source);
    // Frees the oldest undo states until at most p_reste remain.
    void viderUndoVieux(int32_t p_reste);

    // Reads one entry; p_longueursLattesCalibrees, when given, are the project's calibrated batten
    // lengths, and the native positioning joins the scene of p_Scene. With p_designGarde the sail
    // is not built: its design is kept as stored and written back unchanged.
    void LoadELVFromStream(TStream& p_stream, const t_chaine8& p_version,
                           const TStringList* p_longueursLattesCalibrees, t_element3D* p_Scene,
                           bool p_designGarde = false);
    // Writes the entry, its sail as a design file stamped p_versionTvk.
    void WriteToStream(TStream& p_stream, const t_chaine8& p_version, const std::string& p_destPath,
                       std::string_view p_versionTvk, bool p_includeHiddenMeshes) const;

    // Whether fitting, anchors and display can use the entry: it has its sail and its native
    // positioning.
    bool EstComplet() const { return VoileSk != nullptr && TriNative != nullptr; }
    const t_donneesConservees& GetDonneesConservees() const { return f_conserve; }

    std::unique_ptr<t_VoileSk> VoileSk;
    std::unique_ptr<t_tri_Cordes> TriNative;
    int32_t indiceTriBateau = -1;
    std::string NomModele;
    int32_t AttachmentsMode = 0;
    int32_t AttachmentsFixedPoint = 0;
    int32_t AttachmentsOrientationPoint = 0;
    t_listeEtatsUndo f_listeEtatsUndo;

private:
    t_donneesConservees f_conserve;
};

class t_liste_voiles {
public:
    int32_t GetCount() const { return static_cast<int32_t>(f_elements.size()); }
    int32_t ajouter(std::unique_ptr<t_elt_listeVoiles> p_elt);
    // No range check beyond the container's.
    t_elt_listeVoiles* get_element(int32_t p_indice) const { return f_elements.at(Index(p_indice)).get(); }
    t_VoileSk* get_voileSk(int32_t p_indice) const;
    t_tri_Cordes* get_triCordes(int32_t p_indice) const;
    int32_t get_indiceTriBateau(int32_t p_indice) const { return get_element(p_indice)->indiceTriBateau; }
    // Nothing when the index is outside the list.
    void set_indiceTriBateau(int32_t p_indice, int32_t p_val);
    // The entry holding that sail; -1 when none does.
    int32_t getIndiceVoile(const t_VoileSk* p_voilesk) const;
    // The first sail whose identifier is exactly p_ident; nil when none.
    t_VoileSk* RetourneVoileSuivantIdent(const std::string& p_ident) const;
    void supprimer_element(int32_t p_indice);
    // Frees every entry, the last first.
    void vider();
    // Hands every entry over, in order; the list is left empty.
    std::vector<std::unique_ptr<t_elt_listeVoiles>> extraire_tout();

private:
    static size_t Index(int32_t p_indice) { return static_cast<size_t>(p_indice); }
    std::vector<std::unique_ptr<t_elt_listeVoiles>> f_elements;
};

// The annex element of a boat's rig root: lets rig elements that name a sail find it.
class t_Chercheur_voileSk : public t_element3D {
public:
    std::string_view GetClassName() const override { return "t_Chercheur_voileSk"; }
    std::unique_ptr<t_element3D> get_copy() const override { return nullptr; }
    void Setliste_voiles(const t_liste_voiles* p_liste) { f_liste_voiles = p_liste; }
    // The first complete entry's sail whose identifier equals p_nom, letter case ignored.
    t_element3D* trouve_element(const std::string& p_nom, bool p_seulementDansEnfants) override;

private:
    const t_liste_voiles* f_liste_voiles = nullptr;
};

class t_bateau {
public:
    t_bateau();
    ~t_bateau();
    t_bateau(const t_bateau&) = delete;
    t_bateau& operator=(const t_bateau&) = delete;

    // Appends the entry; its sail gets the boat as owner. Returns the index.
    int32_t AjouterVoile(std::unique_ptr<t_elt_listeVoiles> p_elt);
    void ViderVoiles();
    // An empty rig root "ROOT" with empty lists.
    void ResetBateau();

    void LoadBoatFromStream(TStream& p_stream, const t_chaine8& p_version,
                            const TStringList* p_longueursLattesCalibrees,
                            const std::string& p_SourceFilename, bool p_AjouterAuBateauExistant,
                            bool p_AjouterDansNouveauRepere);
    // With true, the boat's reading builds no sail: each entry keeps its design as stored and writes
    // it back unchanged, as it keeps a design it cannot read, without a message. For readers of the
    // boat's own records, which need not fit every sail on its mould (the boat's fuzz program: the
    // sail designs have one of their own). The program never sets it.
    void SetDesignsVoilesGardes(bool p_garder) { f_designsVoilesGardes = p_garder; }
    void WriteToStream(TStream& p_stream, const t_chaine8& p_version, const std::string& p_destPath,
                       std::string_view p_versionTvk, bool p_includeHiddenMeshes);
    // Takes the entries of a boat just read (as LoadBoatFromStream without either flag gives it)
    // with its rig lines, as LoadBoatFromStream with the two flags would have read them here.
    void IntegrerBateauLu(t_bateau& p_lu, const std::string& p_SourceFilename, bool p_AjouterAuBateauExistant,
                          bool p_AjouterDansNouveauRepere);

    // Builds or extends the rig from element-description lines.
    void InitialiserWithStringList(const TStringList* p_stringList, const std::string& p_identificateur,
                                   const std::string& p_filename, bool p_AjouterAuBateauExistant,
                                   bool p_AjouterDansNouveauRepere);
    // Rebuilds the positioning and rig-group lists and moves each sail's index to where its
    // positioning now stands.
    void RetrouverTrianguFromRig();
    // Removes and frees the element (not the rig root), then re-fits the sails that sat on it.
    // Returns the composite that held it; nil when it was not in the rig.
    t_elt3d_complexe* RemoveElementFromRigAndReturnParent(t_element3D* p_element);
    void RemoveAssociationsVoileTriangu(int32_t p_indexTriangu);
    void CheckAssociationsVoilesTriangu();
    const TStringList& GetListeNomAncrages();
    const TStringList& GetListeSupportTriangu();
    void AjusterElementsDependantVoiles();
    // Builds again the parts of the rig (as a build takes them, see plain_group_part_count) that
    // hang on a sail, directly or through other such parts, so that they follow the sails as they
    // are fitted now; the other parts are left as they are. The number of parts built.
    int32_t RecalculerElementsSurVoiles();

    // ---- fitting the sails onto their positionings ------------------------------------------
    void AjusterVoileSurTriangu(int32_t p_indice, bool p_ForceReloadLayouts, bool p_ForceReloadBattenLayout,
                                bool p_forceInvalidationVoile, bool p_ForceReloadLayoutsIfGeometryModified);
    t_mat44 CalculerPositionMaillage3DVoileAssocieATrianguValide(
        t_VoileSk& p_voileSk, int32_t p_indiceVoile, int32_t p_indiceTriBateau, int32_t p_AttachmentsMode,
        bool p_updateVoileSk, bool p_ForceUseTackForFixedPointForReefedAttachmentsMode);
    void AjusterToutesVoilesSurPropreTriangu();
    void SetCurrentTrianguAsDefaultTriangu(int32_t p_indexVoile);
    void SetCurrentTrianguAsDefaultTriangu(const t_VoileSk* p_voileSk);
    void UpdateNativeSupportOfSail(int32_t p_idVoile);
    void UpdateNativeSupportOfSail(const t_VoileSk* p_voileSk);

    t_liste_voiles& Getliste_voiles() { return f_liste_voiles; }
    const t_liste_voiles& Getliste_voiles() const { return f_liste_voiles; }
    t_liste_triangu& Getliste_triangu() { return f_liste_triangu; }
    const ElementRefs& GetlistePtrRig() const { return f_listePtrRig; }
    t_elt3d_complexe& Getrig() const { return *f_rig; }
    bool GetrecalculerAvantDessin() const { return f_recalculerAvantDessin; }
    void SetrecalculerAvantDessin(bool p_value) { f_recalculerAvantDessin = p_value; }

private:
    // The usual refit of a sail that lost its positioning.
    void Rajuster(int32_t p_indice) { AjusterVoileSurTriangu(p_indice, true, true, true, false); }
    // InitialiserWithStringList; returns the positionings of the rig the lines describe, in the
    // boat's kind order over that rig alone (none without lines).
    std::vector<t_triangulation*> InitialiserRig(const TStringList* p_stringList,
                                                 const std::string& p_identificateur,
                                                 const std::string& p_filename,
                                                 bool p_AjouterAuBateauExistant,
                                                 bool p_AjouterDansNouveauRepere);
    // The index of the positioning in f_liste_triangu; -1 when absent.
    int32_t IndiceTriangu(const t_triangulation* p_tri) const;
    // Appends the entries with the rig of their lines; each entry's index, into that rig's own
    // positionings, is moved to where that positioning stands in the whole rig.
    void IntegrerEntrees(std::vector<std::unique_ptr<t_elt_listeVoiles>> p_entrees,
                         const TStringList& p_lignes, const std::string& p_SourceFilename,
                         bool p_AjouterAuBateauExistant, bool p_AjouterDansNouveauRepere);
    // Reads the lines into the rig; returns the positionings they describe, as InitialiserRig.
    std::vector<t_triangulation*> LireLignesRig(const TStringList& p_stringList,
                                                const std::string& p_filename, bool p_AjouterAuBateauExistant,
                                                bool p_AjouterDansNouveauRepere);
    // The lines the rig's children write of themselves.
    TStringList LignesRig(const std::string& p_destPath, bool p_includeHiddenMeshes) const;
    // Forgets the rig lines read: the rig was changed.
    void OublierLignesRigLues();
    // The rig holds just what p_lignes describe: they are written back while it writes as it did
    // now. p_sautes elements of kinds not known here were skipped.
    void GarderLignesRigLues(const TStringList& p_lignes, int32_t p_sautes);
    // The placement of a positioning in the rig's frame.
    t_mat44 PlacementDansRig(t_triangulation& p_tri);

    t_liste_voiles f_liste_voiles;
    t_liste_triangu f_liste_triangu;
    ElementRefs f_listePtrRig;
    std::unique_ptr<t_elt3d_complexe> f_rig;
    TStringList f_listeNomAncrages;
    TStringList f_listeSupportTriangu;
    bool f_recalculerAvantDessin = true;
    std::unique_ptr<t_Chercheur_voileSk> f_chercheurVoileSk;
    // The rig lines as read, and the lines the rig wrote right after reading them: while the rig
    // still writes the latter, the lines read are written back (elements of kinds not known here
    // were skipped by the reader and live only in them).
    bool f_lignesRigLuesValides = false;
    TStringList f_lignesRigLues;
    TStringList f_lignesRigApresLecture;
    int32_t f_elementsRigSautes = 0;

private:
    bool f_designsVoilesGardes = false;
};

class t_liste_bateaux {
public:
    int32_t GetCount() const { return static_cast<int32_t>(f_elements.size()); }
    int32_t ajouter(std::unique_ptr<t_bateau> p_bateau);
    t_bateau* get_bateau(int32_t p_indice) const {
        return f_elements.at(static_cast<size_t>(p_indice)).get();
    }
    // Replaces boat i, or appends when i is past the end.
    void set_bateau(int32_t p_indice, std::unique_ptr<t_bateau> p_bateau);
    void supprimer(int32_t p_indice);
    // Frees every boat, the last first.
    void vider();
    void echanger(t_liste_bateaux& p_autre) { f_elements.swap(p_autre.f_elements); }
    // Boat i is read into the list's boat i when there is one; boats beyond those read are freed.
    void LoadListBoatFromStream(TStream& p_stream, const t_chaine8& p_version,
                                const TStringList* p_longueursLattesCalibrees,
                                const std::string& p_SourceFilename, bool p_AjouterAuBateauExistant,
                                bool p_AjouterDansNouveauRepere);
    void WriteToStream(TStream& p_stream, const t_chaine8& p_version, const std::string& p_destPath,
                       std::string_view p_versionTvk, bool p_includeHiddenMeshes);

private:
    std::vector<std::unique_ptr<t_bateau>> f_elements;
};

} // namespace tv
