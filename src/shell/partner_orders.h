// The records of orders from the two partner order systems, the production information of each
// ordered sail, and the store of an order's values into a measurement sheet's sail order form values.
//
// Nothing in this program reads the content of order files yet: these records are what such a
// reader fills, and the order import works with them empty.
#pragma once

#include "boat/sail/sail_edges_measurements.h"
#include "foundation/listes.h"
#include "foundation/units.h"
#include "platform/string_list.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class t_ListeSailSpecParam;

// One line of a partner order, as its fields (name=value) come in the order file.
struct PartnerOrderLine {
    TStringList f_Fields;
};

// Quote and order of the first partner system; it owns the order's lines and frees them when
// it goes. Dates are date-time values (days since 30/12/1899).
class t_CommandeOvrim : public TOwnedList<PartnerOrderLine> {
public:
    // Quote.
    std::string f_PrixDevis;
    std::string f_CommentaireDevis;
    std::string f_RemiseDevis;
    std::string f_PrixSansRemiseDevis;
    std::string f_EstCommandeDevis;
    std::string f_TvaDevis;
    std::string f_FraisPort;
    std::string f_FraisDouaneDevis;
    std::string f_MontantTvaDevis;
    std::string f_PrixTTCDevis;
    double f_DateDevis = 0.0;
    double f_DateLivraisonDemandeDevis = 0.0;
    double f_DateValideOffreDevis = 0.0;
    // Order.
    std::string f_CodeCommande;
    std::string f_RefCommande;
    std::string f_ArchiveCommande;
    std::string f_CommentaireCommande;
    double f_DateCommande = 0.0;
    double f_DateTraitementPlanifieeCommande = 0.0;
    double f_DateTraitementEffectiveCommande = 0.0;
    double f_DateLivraisonPlanifieeCommande = 0.0;
    double f_DateLivraisonEffectiveCommande = 0.0;
    double f_DateReceptionCommande = 0.0;
    double f_DateEcheanceCommande = 0.0;
    std::string f_SousDossier;
    // Customer.
    std::string f_CategorieClient;
    std::string f_nomClient;
    std::string f_prenomClient;
    std::string f_EmailUser;
    std::string f_adresse1;
    std::string f_adresse2;
    std::string f_Ville;
    std::string f_CP;
    std::string f_Etat;
    std::string f_Pays;
    std::string f_TelFixe;
    std::string f_TelPortable;
    std::string f_TelFax;
    // Boat, with its rig dimensions.
    std::string f_NomBateau;
    std::string f_VersionBateau;
    std::string f_EstConfigCatalogueBateau;
    std::string f_EstConfigCommandeBateau;
    std::string f_NomProprietaireBateau;
    std::string f_AdresseBateau;
    std::string f_PortBateau;
    std::string f_PontonBateau;
    std::string f_AnneauBateau;
    std::string f_SerieConfigBateau;
    std::string f_InfosSimplesBateau;
    std::string f_InfosDetaillesBateau;
    std::string f_IBateau;
    std::string f_JBateau;
    std::string f_I1Bateau;
    std::string f_J1Bateau;
    std::string f_I2Bateau;
    std::string f_J2Bateau;
    std::string f_PBateau;
    std::string f_EBateau;
    std::string f_LPBateau;
    std::string f_TypeBateau;
    std::string f_AnneeConstructionBateau;
    std::string f_ExisteRegleClasseBateau;
    std::string f_LongueurBateau;
    std::string f_TypeGreementBateau;
    std::string f_TypeBarreFlecheBateau;
    std::string f_NbBarreFlecheBateau;
    std::string f_deplacementBateau;
    double f_DateBateau = 0.0;
    // Counts of ordered sails.
    int32_t f_nbVoile = 0;
    int32_t f_nbGvstd = 0;
    int32_t f_nbGvmat = 0;
    int32_t f_nbGestd = 0;
    int32_t f_nbAsyGen = 0;
    int32_t f_nbSpi = 0;
};

// Order of the second partner system; it owns the order's lines. Every field is empty at creation.
class t_CommandeRavn : public TOwnedList<PartnerOrderLine> {
public:
    std::string f_CodeDevis;
    std::string f_FirstItemId;
    std::string f_Agent;
    std::string f_NomAgent;
    std::string f_PrenomAgent;
    std::string f_nomClient;
    std::string f_prenomClient;
    std::string f_NomBateau;
    std::string f_TypeBateau;
    std::string f_IBateau;
    std::string f_JBateau;
    std::string f_I1Bateau;
    std::string f_J1Bateau;
    std::string f_I2Bateau;
    std::string f_J2Bateau;
    std::string f_PBateau;
    std::string f_EBateau;
    std::string f_LPBateau;
    std::string f_LOABateau;
};

// What the program does on its own with an ordered sail once its forms are filled.
struct t_TNDesignActions {
    bool AutomaticDesign = false;
    bool SaveSail = false;
    std::string SailFilename;
    bool SaveScreenshot = false;
    int32_t ScreenshotWidth = 0;
    int32_t ScreenshotHeight = 0;
    std::string ScreenshotFilename;
    bool CloseSailAtTheEnd = false;
    bool CloseTarvanoAtTheEnd = false;
};

// The production information of one ordered sail: the design files to start from and the order's
// parameters. Its lists are its own members, freed with it.
class t_infosTN {
public:
    static constexpr int32_t kLayoutFiles = 5;

    // The patches, threads and details layout file of index 0 .. 4; empty text outside.
    const std::string& get_FichierPlanDePatches(int32_t i) const {
        return LayoutFile(f_FichierPlanDePatches, i);
    }
    const std::string& get_FichierPlanDeFibres(int32_t i) const {
        return LayoutFile(f_FichierPlanDeFibres, i);
    }
    const std::string& get_FichierPlanDeDetails(int32_t i) const {
        return LayoutFile(f_FichierPlanDeDetails, i);
    }

    int32_t f_idTypeVoileTN = 0;
    std::string f_FichierMoule;
    std::vector<std::string> f_FichierEvolutionRules;
    std::vector<float> f_PosEvolutionRules;
    std::vector<std::string> f_NomEvolutionRules;
    int32_t f_NbEvolutionRules = 0;
    std::string f_FichierPlanDeLattes;
    std::string f_FichierPlanDeCoupe;
    std::array<std::string, kLayoutFiles> f_FichierPlanDePatches;
    std::array<std::string, kLayoutFiles> f_FichierPlanDeFibres;
    std::array<std::string, kLayoutFiles> f_FichierPlanDeDetails;
    TStringList f_InfosDesignComplementaires;
    TStringList f_ListeParamName;
    TStringList f_ListeParamValue;
    t_listeTypeMesure f_listeParamValuesTypeMesure;
    t_listeUniteMesure f_listeParamValuesUniteMesure;
    TStringList f_ListeFTParamName;
    TStringList f_ListeFTParamValue;
    int32_t f_adjustMode = 0;
    t_sailEdgesMeasurements f_adjustParams;
    t_TNDesignActions f_TNDesignActions;

private:
    static const std::string& LayoutFile(const std::array<std::string, kLayoutFiles>& p_files, int32_t i);
};

// The production information of an order's sails, owned by the list.
class t_liste_infosTN : protected TOwnedList<t_infosTN, OutOfRange::Ignore> {
public:
    using TOwnedList<t_infosTN, OutOfRange::Ignore>::GetCount;
    using TOwnedList<t_infosTN, OutOfRange::Ignore>::Add;
    ~t_liste_infosTN() override { vider(); }

    // The record at i, still owned by the list; nil outside the list.
    t_infosTN* get_element(int32_t i) const { return Items(i); }
    // Frees and removes the record at i; an index outside the list does nothing.
    void supprimer(int32_t i) { Delete(i); }
    // Frees every record, from the first.
    void vider() {
        while (GetCount() > 0)
            supprimer(0);
    }
};

// The folder of the order systems' design files, which the library's own files do not carry.
inline constexpr const char* kOrderDesignFolder = "I:\\BE\\Tarvano\\Base2012\\";

// With p_reset, p_values first becomes one empty value per parameter of p_params. Then, when a
// parameter is named p_name, its value becomes p_value without a leading kOrderDesignFolder
// (compared case-sensitively). A values list shorter than the parameters is filled with empty
// values up to that parameter, so the value is never lost.
void SetSpecValueByName(const std::string& p_name, const std::string& p_value,
                        const t_ListeSailSpecParam& p_params, bool p_reset, TStringList& p_values);

} // namespace tv
