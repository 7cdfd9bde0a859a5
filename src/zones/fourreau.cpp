/*
 * Ties a mast, a cam line and a fairing to one sail's luff, and stores them in the sleeve block
 * together with the panel record. Reading and writing go through the parts in the same order, and
 * the record's presence depends on the version stamp. The fairing's state decides whether the
 * sleeve makes a panel, and so whether it takes sail-wide numbers. The luff is reached through the
 * parent sail's skeleton, so changing the sail invalidates whatever the parts have built.
 */
#include "zones/fourreau.h"

#include "curves/courbe.h"
#include "curves/listes_polygones.h"
#include "foundation/version_stream.h"
#include "platform/codecs.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "scene/filaire_3d.h"
#include "surface/bicourbe.h"
#include "surface/contour.h"
#include "surface/groupe_tissu.h"
#include "surface/sail_context.h"
#include "surface/skeleton.h"
#include "zones/info_panneau.h"

#include <array>

namespace tv {

namespace {

// Ten Int32 that no version uses: written as zeros, skipped on reading.
constexpr int64_t kReservedBytes = 40;
// Reading and writing both test this date: a stamp on or before it has no panel records in the
// block, and testing differently on one side would break the layout.
constexpr VersionDate kPanelInfoDate("01042007");

// The colour of a sleeve panel whose group the sail does not know.
constexpr t_coulRGB kCouleurGroupeInconnu{89, 89, 127};

} // namespace

// f_parent is declared before the parts and so is set before them; the t_cams constructors need it
// to place their constraints on the parent's luff.
t_fourreau::t_fourreau(ISailContext* p_parent)
    : f_parent(p_parent), f_mast(std::make_unique<t_mast>(this)), f_cams(std::make_unique<t_cams>(this)),
      f_carenage(std::make_unique<t_cams>(this)),
      f_liste_infosPanneaux(std::make_unique<t_listeInfoPanneau>()) {
    f_liste_infosPanneaux->set_InfoPanneau(0, std::make_unique<t_infoPanneau>());
}

// Defined here because the header only forward-declares some of the types held by unique_ptr, and
// deleting them needs the full types.
t_fourreau::~t_fourreau() = default;

std::unique_ptr<t_fourreau> t_fourreau::LoadFromStream(ISailContext* p_parent, TStream& p_stream,
                                                       const t_chaine8& p_version) {
    auto fourreau = std::make_unique<t_fourreau>(p_parent);
    std::array<uint8_t, kReservedBytes> reserve{};
    p_stream.ReadBuffer(reserve.data(), kReservedBytes);
    // The three parts follow one another in the block, so this order must match ecrire_sur_stream.
    // If a read throws, the half-filled sleeve is freed with its unique_ptr.
    fourreau->f_mast->lire_stream(p_stream, p_version);
    fourreau->f_cams->lire_stream(p_stream, p_version);
    fourreau->f_carenage->lire_stream(p_stream, p_version);
    if (VersionStamp(p_version).IsAfter(kPanelInfoDate)) {
        t_listeInfoPanneau lus;
        lus.LoadFromStream(p_stream, p_version);
        // The stored records only lend the sleeve's own ones their group, and their grain
        // position when the two lists agree in length.
        t_listeInfoPanneau& propres = *fourreau->f_liste_infosPanneaux;
        // A new sleeve has one record. If the file holds three, that record takes the first one's
        // group but keeps its own grain position; if the file holds one, it takes both.
        const bool memeLongueur = lus.GetCount() == propres.GetCount();
        for (int32_t i = 0; i < propres.GetCount() && i < lus.GetCount(); ++i) {
            t_infoPanneau& propre = *propres.get_InfoPanneau(i);
            propre.f_GroupeTissu = lus.get_InfoPanneau(i)->f_GroupeTissu;
            if (memeLongueur)
                propre.f_positionDroitFil = lus.get_InfoPanneau(i)->f_positionDroitFil;
        }
    }
    return fourreau;
}

void t_fourreau::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version) const {
    const std::array<uint8_t, kReservedBytes> reserve{};
    p_stream.WriteBuffer(reserve.data(), kReservedBytes);
    f_mast->ecrire_sur_stream(p_stream, p_version);
    // Both lines turn their constraints back into ratios with this length, which is 0 without a
    // skeleton.
    const float longueur = GetLongueurGuindant();
    f_cams->ecrire_sur_stream(p_stream, p_version, longueur);
    f_carenage->ecrire_sur_stream(p_stream, p_version, longueur);
    if (VersionStamp(p_version).IsAfter(kPanelInfoDate))
        f_liste_infosPanneaux->EcrireSurStream(p_stream, p_version);
}

void t_fourreau::invalider() {
    f_cams->invalider();
    f_carenage->invalider();
    f_mast->invalider();
    f_liste_poly_Contour.reset();
}

t_infoPanneau* t_fourreau::RechercheInfoPanneauOuPatchInterne(const std::string& /*p_nom*/) const {
    return f_liste_infosPanneaux->GetCount() > 0 ? f_liste_infosPanneaux->get_InfoPanneau(0) : nullptr;
}

void t_fourreau::RemplirListeMaterialGroups(TStringList* p_stringList) const {
    if (p_stringList == nullptr)
        return;
    for (int32_t i = 0; i < f_liste_infosPanneaux->GetCount(); ++i) {
        // The name is capitalised before the search, so the form looked up is the form added and
        // two records of one group give a single entry.
        const std::string nom = text_to_upper(f_liste_infosPanneaux->get_InfoPanneau(i)->f_GroupeTissu);
        if (p_stringList->IndexOf(nom) < 0)
            p_stringList->Add(nom);
    }
}

void t_fourreau::Raffraichir_identification_globale(int32_t& p_indicePanneau, int32_t& p_indiceZone) {
    // Cleared first, so a sleeve that has stopped making a panel loses its former zone number.
    f_indiceZoneDansVoile = -1;
    if (!GetGeneratePanneauxFourreau())
        return;
    // With the counters at zone 5 and panel 12, the sleeve takes both numbers and leaves them at 6
    // and 13 for whatever is numbered next.
    f_indiceZoneDansVoile = p_indiceZone++;
    f_indicePanneau0DansVoile = p_indicePanneau;
    p_indicePanneau += NbPanneauxFourreau();
}

std::string t_fourreau::GetidentificateurZoneGlobal() const {
    if (f_indiceZoneDansVoile < 0)
        return "-";
    return "Z" + std::to_string(f_indiceZoneDansVoile);
}

t_coulRGB t_fourreau::couleurGroupeTissu(const t_listeGroupTissu* p_listeGroupes) const {
    const t_infoPanneau* info = RechercheInfoPanneauOuPatchInterne("");
    if (p_listeGroupes == nullptr || info == nullptr)
        return kCouleurGroupeInconnu;
    const int32_t indice = p_listeGroupes->indexGroupe(info->f_GroupeTissu);
    if (indice < 0)
        return kCouleurGroupeInconnu;
    // The colour is unpacked from its lowest byte up and the top byte is dropped: 0x00FF8040 gives
    // (64, 128, 255).
    const uint32_t couleur = p_listeGroupes->get_GroupTissu(indice).couleur;
    return {static_cast<uint8_t>(couleur & 0xFF), static_cast<uint8_t>((couleur >> 8) & 0xFF),
            static_cast<uint8_t>((couleur >> 16) & 0xFF)};
}

t_3dFilaire& t_fourreau::GetMaillage_mast() const {
    return f_mast->Getmaillage_mast();
}

bool t_fourreau::GetUseCamLine() const {
    return f_cams->Getest_utilise();
}

bool t_fourreau::GetGeneratePanneauxFourreau() const {
    // Only the fairing counts here; a cam line in use does not by itself make a panel.
    return f_carenage->Getest_utilise() && !f_carenage->f_carenageIsMastDiameter;
}

void t_fourreau::Setparent(ISailContext* p_value) {
    f_parent = p_value;
    // Lines and meshes built on the former sail's luff no longer hold for the new one.
    invalider();
}

t_skeleton* t_fourreau::GetSkeleton() const {
    return f_parent != nullptr ? f_parent->Getskeleton() : nullptr;
}

float t_fourreau::GetLongueurGuindant() const {
    const t_skeleton* skeleton = GetSkeleton();
    return skeleton != nullptr ? skeleton->Getcontour().Getguindant().Getrond().GetLc() : 0.0f;
}

} // namespace tv
