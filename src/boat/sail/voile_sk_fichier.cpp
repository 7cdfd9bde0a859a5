// The sail's side of its design file: which blocks it reads, in which order, what it does with
// each, and how it writes itself; and the copy of a sail, made through that file.
#include "boat/sail/voile_sk.h"

#include "boat/project/stored_file.h"
#include "boat/sail/sail_block_codecs.h"
#include "foundation/owned_or_borrowed.h"
#include "foundation/units.h"
#include "foundation/version_stream.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "platform/string_list.h"
#include "seams/variable_references.h"
#include "surface/groupe_tissu.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "zones/additional_panels.h"
#include "zones/arbre_zones.h"
#include "zones/fourreau.h"
#include "zones/groupe_laize.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <string>

namespace tv {

namespace {

// Drops the zero bytes that fill a short stamp, the reverse of the padding in stamp_of.
std::string stamp_text(const t_chaine8& p_stamp) {
    std::string text;
    for (const char c : p_stamp)
        if (c != '\0')
            text += c;
    return text;
}

// The plan blocks in the order the sail reads them: battens, details, fibres, panels, patches.
constexpr uint8_t kPlanBlocksInReadOrder[] = {kBlockBattens, kBlockDetails, kBlockFibres, kBlockPanels,
                                              kBlockPatches};

} // namespace

// A null pointer selects the default codecs, so that the reading and writing code can use
// f_blockCodecs without testing it.
void t_VoileSk::SetBlockCodecs(std::shared_ptr<const SailBlockCodecs> p_codecs) {
    f_blockCodecs = p_codecs ? std::move(p_codecs) : sail_block_codecs();
}

// ---- reading ----------------------------------------------------------------------------------

void t_VoileSk::LireFichier(TStream& p_stream, bool p_UseTempStream,
                            const std::function<void(t_sailStream&)>& p_lecture) {
    // Declared outside the branch because the sail stream reads from the copy until the callback
    // is done.
    std::unique_ptr<TMemoryStream> copie;
    TStream* source = &p_stream;
    if (p_UseTempStream) {
        copie = std::make_unique<TMemoryStream>();
        // The copy takes the whole stream from its beginning, wherever the caller had left it.
        // Without a copy, the caller's stream is used as handed over.
        p_stream.Seek(0, soBeginning);
        copie->CopyFrom(p_stream, p_stream.GetSize());
        source = copie.get();
    }
    t_sailStream stream(*source, "", false, this);
    p_lecture(stream);
}

// Has to run before a kind is read again or replaced. Ecrire_StreamVoile prefers kept bytes to the
// object, so leftover ones would bring the old block back on saving. Once the last is gone,
// LireBloc can keep blocks under another stamp.
void t_VoileSk::OublierBlocsGardes(std::initializer_list<uint8_t> p_kinds) {
    for (const uint8_t kind : p_kinds)
        f_keptBlocks.blocks.erase(kind);
}

// Reads one block and falls back on p_vide when it is absent, cannot be opened or cannot be
// decoded. If it opened but gave no object, and p_garder is set, its raw bytes are kept so that
// saving can write them back unchanged. The user sees a message when opening or decoding throws,
// but none when a codec is missing or returns null.
template <class T, class Vide>
std::unique_ptr<T> t_VoileSk::LireBloc(t_sailStream& p_stream, uint8_t p_kind,
                                       const TSailBlockCodec<T>* p_codec, bool p_garder, Vide&& p_vide) {
    if (!p_stream.IsPresent(p_kind))
        return p_vide();
    std::unique_ptr<TMemoryStream> contents;
    try {
        contents = p_stream.OpenBlock(p_kind);
    } catch (const Exception&) {
        // Past the data or not inflating: there is nothing to keep.
        ShowMessage(sail_block_error_message(p_kind));
        return p_vide();
    }
    if (p_codec != nullptr && p_codec->read) {
        try {
            if (std::unique_ptr<T> objet =
                    p_codec->read(*contents, this, p_stream.GetStamp(), p_stream.GetNoYarnScript()))
                return objet;
        } catch (const Exception&) {
            ShowMessage(sail_block_error_message(p_kind));
        }
    }
    // Every kept block must stand in one stamp's layout.
    const t_chaine8& stamp = p_stream.GetStamp();
    // With nothing kept yet, this block sets the stamp. Afterwards a block from a file with
    // another stamp is not kept, as one file cannot hold both layouts.
    const t_chaine8* gardes = f_keptBlocks.blocks.empty() ? nullptr : &f_keptBlocks.stamp;
    if (p_garder && (gardes == nullptr || *gardes == stamp)) {
        f_keptBlocks.stamp = stamp;
        f_keptBlocks.blocks[p_kind] = contents->Bytes();
    }
    return p_vide();
}

// Null for a kind without a codec; LireBloc then treats the block as one it cannot decode.
const TSailBlockCodec<t_plan_de_coupe>* t_VoileSk::CodecPlan(uint8_t p_kind) const {
    const auto found = f_blockCodecs->plans.find(p_kind);
    return found != f_blockCodecs->plans.end() ? &found->second : nullptr;
}

// The result is not null: whatever goes wrong with the block, an empty plan of the right type
// takes its place.
std::unique_ptr<t_plan_de_coupe> t_VoileSk::LirePlan(t_sailStream& p_stream, uint8_t p_kind, bool p_garder) {
    const int32_t type = plan_kind_of_block(p_kind);
    return LireBloc(p_stream, p_kind, CodecPlan(p_kind), p_garder,
                    [this, type] { return std::make_unique<t_plan_de_coupe>(this, type); });
}

// Needs both the panels and the fibres plan in place, so callers run it after the plans are read.
// Without tape or strap scripts there is nothing to rebuild.
void t_VoileSk::ReconstruireStringSailSiScripts() {
    if (!f_PlanDeCoupe || !f_PlanFibres)
        return;
    t_arbre_zones& fibres = *f_PlanFibres->Getarbre_zones();
    if (fibres.ReturnTapesStringSailsScriptCount(false) > 0 ||
        fibres.ReturnSanglesScriptCount(false, true) > 0)
        fibres.Reconstruire_StringSail(true);
}

// Fills the sleeve and the five plan slots. With p_lire false nothing is read and the slots end up
// null, apart from an empty fibres plan when fibres are not allowed; the result is then false.
bool t_VoileSk::LirePlansEtFourreau(t_sailStream& p_stream, bool p_fourreauActif,
                                    bool p_chargementPlanFibresAutorise, bool p_lire) {
    if (p_lire) {
        f_fourreau = LireBloc(p_stream, kBlockSleeve, &f_blockCodecs->sleeve, true,
                              [this] { return std::make_unique<t_fourreau>(this); });
        // The sleeve is still read when it is inactive; just its cams and fairing are switched
        // off.
        if (!p_fourreauActif) {
            f_fourreau->Getcams().Setest_utilise(false);
            f_fourreau->Getcarenage().Setest_utilise(false);
        }
    }
    bool tous = true;
    for (const uint8_t kind : kPlanBlocksInReadOrder) {
        std::unique_ptr<t_plan_de_coupe> plan;
        if (kind == kBlockFibres && !p_chargementPlanFibresAutorise)
            plan = std::make_unique<t_plan_de_coupe>(this, kPlanKindFibres);
        else if (p_lire)
            plan = LirePlan(p_stream, kind, true);
        tous = tous && plan != nullptr;
        // Stored before the next plan is read, so a codec, which receives this sail, finds the
        // earlier plans in their slots.
        PlanSlot(plan_kind_of_block(kind)) = std::move(plan);
    }
    return tous;
}

// Replaces both lists, with empty ones if the file has no usable block, so neither is null
// afterwards.
void t_VoileSk::LireGroupes(t_sailStream& p_stream) {
    f_ListeGroupeLaize = LireBloc(p_stream, kBlockPanelGroups, &f_blockCodecs->panelGroups, true,
                                  [] { return std::make_unique<t_liste_GroupeLaize>(); });
    f_listeGroupeTissu = LireBloc(p_stream, kBlockMaterialGroups, &f_blockCodecs->materialGroups, true,
                                  [] { return std::make_unique<t_listeGroupTissu>(); });
}

// Loads the parts of a design named by p_optionCV; the properties and the two group lists are
// replaced whatever the options. The order matters: properties, skeleton, mould, plans, groups,
// then the global identification, which needs the rest in place. A false result means a refused
// version, a missing skeleton or missing plans.
bool t_VoileSk::Charger_Voile(TStream& p_stream, t_OptionChargementVoile p_optionCV, bool p_UseTempStream,
                              bool p_fourreauActif, bool p_chargementPlanFibresAutorise,
                              bool p_resetIdTexture, bool p_optimisation_NoYarnScriptCalculation) {
    bool resultat = true;
    // Kept apart from resultat because a load can fail after it has changed the sail, for instance
    // without a skeleton. The modified flag is cleared in that case too, but not for a refused
    // file.
    bool accepte = false;
    // Freed when the load ends: the old surface and plans may still point into it meanwhile.
    std::unique_ptr<t_skeleton> ancienSquelette;
    LireFichier(p_stream, p_UseTempStream, [&](t_sailStream& stream) {
        stream.SetNoYarnScript(p_optimisation_NoYarnScriptCalculation);
        // The version test comes before anything is altered, so a refused file leaves the sail as
        // it was.
        if (date_text_is_after(kSailStreamStamp, stream.GetVersionText())) {
            resultat = false;
            return;
        }
        accepte = true;
        const SailBlockCodecs& codecs = *f_blockCodecs;
        const bool squelette = p_optionCV.Contient(OCV_Skeleton) || p_optionCV.Contient(OCV_Surface);
        const bool plans = p_optionCV.Contient(OCV_Plans);
        OublierBlocsGardes({kBlockSailProperties, kBlockPanelGroups, kBlockMaterialGroups});
        if (squelette)
            OublierBlocsGardes({kBlockSkeleton});
        // Kept bytes of parts that this load does not touch remain, and are written back on
        // saving.
        if (plans)
            OublierBlocsGardes(
                {kBlockSleeve, kBlockBattens, kBlockDetails, kBlockFibres, kBlockPanels, kBlockPatches});

        // Default properties are in place while the codec runs, since it is handed this sail. They
        // also remain when the properties option is not set.
        f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
        if (p_optionCV.Contient(OCV_SailProperties))
            f_ProprietesVoile = LireBloc(stream, kBlockSailProperties, &codecs.properties, true,
                                         [] { return std::make_unique<t_proprietesVoile>(); });
        // The texture index is reset on a copy of the projection, which then has to be set back.
        if (p_resetIdTexture) {
            t_projectionTexture texture = f_ProprietesVoile->GetprojectionTexture();
            texture.idTexture = -1;
            f_ProprietesVoile->SetprojectionTexture(texture);
        }

        if (squelette) {
            ancienSquelette = std::move(f_skeleton);
            f_skeleton = LireBloc(stream, kBlockSkeleton, &codecs.skeleton, true,
                                  [] { return std::unique_ptr<t_skeleton>(); });
            if (!f_skeleton)
                resultat = false;
            // A mould left on the old skeleton would borrow its freed curves.
            if ((p_optionCV.Contient(OCV_Surface) && f_skeleton) || f_SurfaceMoule || f_defSurf)
                ReconstruireSurfaceMoule();
        }

        if (plans) {
            ++f_incrReloadLayout;
            ViderMaillage3D();
            // The old plans and sleeve are released before the new ones are read. Reading depends
            // on there being a skeleton, either the one just read or the one already held.
            LibererPlansEtFourreau();
            if (!LirePlansEtFourreau(stream, p_fourreauActif, p_chargementPlanFibresAutorise,
                                     f_skeleton != nullptr))
                resultat = false;
            // Skipped after a failure, as the plans may then be incomplete.
            if (resultat)
                ReconstruireStringSailSiScripts();
        }

        LireGroupes(stream);
        f_initOk = true;
        if (p_optionCV.Contient(OCV_Surface) || plans)
            Raffraichir_identification_globale();
    });
    // A refused file changes nothing, its modified flag included.
    if (accepte)
        f_voileModified = false;
    return resultat;
}

// ---- layouts and materials from another design ---------------------------------------------

namespace {

// The names the zone tree registers as variables.
TStringList NomsVariables(t_arbre_zones& p_arbre) {
    // FillVariableList fills seven lists at once; the other six are there because it asks for
    // them, and just the names are returned.
    TStringList noms, textes;
    t_liste_reels valeurs;
    t_listeTypeMesure types;
    t_listeUniteMesure unites;
    t_liste_Boolean grandes, formules;
    p_arbre.FillVariableList({noms, valeurs, textes, types, unites, grandes, formules}, true, "");
    return noms;
}

// The block of a plan type; the end kind for another type.
uint8_t bloc_du_plan(int32_t p_typePlan) {
    // Searches with plan_kind_of_block itself, so the two directions of the mapping cannot drift
    // apart.
    for (const uint8_t kind : {kBlockPanels, kBlockBattens, kBlockPatches, kBlockFibres, kBlockDetails})
        if (plan_kind_of_block(kind) == p_typePlan)
            return kind;
    return kBlockEnd;
}

t_chaine8 stamp_of(std::string_view p_text) {
    // Starts as zeros: a text of three characters leaves five zero bytes, and one longer than
    // eight is cut.
    t_chaine8 stamp{};
    std::copy_n(p_text.begin(), std::min<size_t>(p_text.size(), 8), stamp.begin());
    return stamp;
}

} // namespace

// Merges the file's fabrics into the sail's and reports each rename. The caller must pass the
// renames on to the plan it has just read, whose references still use the file's names.
void t_VoileSk::FusionnerGroupesTissu(
    t_sailStream& p_stream, const std::function<void(const std::string&, const std::string&)>& p_renommer) {
    // Read without keeping: the block belongs to another design, and its raw bytes must not
    // replace this sail's on saving.
    const std::unique_ptr<t_listeGroupTissu> groupes =
        LireBloc(p_stream, kBlockMaterialGroups, &f_blockCodecs->materialGroups, false,
                 [] { return std::make_unique<t_listeGroupTissu>(); });
    TStringList anciens, nouveaux;
    MergeListeGroupTissu(*groupes, anciens, nouveaux, false);
    for (int32_t i = 0; i < anciens.GetCount() && i < nouveaux.GetCount(); ++i)
        p_renommer(anciens[i], nouveaux[i]);
}

// Adds the layout of another file to an existing plan. The layout is read into a temporary plan,
// its variables are renamed, and it passes through memory into the target tree. Patches and fibres
// arrive as new layers, and the index of the first is returned; other kinds go into the tree
// itself and return -1.
int32_t t_VoileSk::FusionnerLayout(t_sailStream& p_stream, uint8_t p_kind, t_plan_de_coupe& p_plan,
                                   TStringList* p_listeVariablesBefore, TStringList* p_listeVariablesAjoutees,
                                   const std::function<void()>& p_apresInventaire) {
    // The variables are renamed and reported just when the caller gives both lists.
    const bool rapport = p_listeVariablesBefore != nullptr && p_listeVariablesAjoutees != nullptr;
    t_arbre_zones& arbre = *p_plan.Getarbre_zones();
    if (rapport) {
        const TStringList noms = NomsVariables(arbre);
        p_listeVariablesBefore->Clear();
        for (int32_t i = 0; i < noms.GetCount(); ++i)
            p_listeVariablesBefore->Add(noms[i]);
    }
    // Runs after the old names are listed and before the file is read; Charger_SLplans uses it to
    // purge fabrics.
    if (p_apresInventaire)
        p_apresInventaire();
    // One stamp serves for writing to memory and reading back, so both sides agree on the layout
    // whatever the stamp of the source file.
    const t_chaine8 stamp = stamp_of(kSailStreamStamp);
    TMemoryStream zone;
    {
        const std::unique_ptr<t_plan_de_coupe> lu = LirePlan(p_stream, p_kind, false);
        t_arbre_zones& arbreLu = *lu->Getarbre_zones();
        // The prefix keeps incoming names apart from existing ones, and the final inventory
        // recognises the new variables by it. Formula references are left as they are.
        if (rapport) {
            const TStringList noms = NomsVariables(arbreLu);
            for (int32_t i = 0; i < noms.GetCount(); ++i)
                if (!IsFormulaReference(noms[i]))
                    arbreLu.RenameVariable(noms[i], std::string(kPrefixeNouvelleVariable) + noms[i]);
        }
        arbreLu.EcrireZoneToStream(zone, stamp, false, GetlistePtsRefPanneau3d2d(),
                                   GetlisteNomPtsRefPanneau3d2d());
    }
    // Writing leaves the position at the end, so reading has to start over from the beginning.
    zone.Seek(0, soBeginning);
    const bool patches = p_kind == kBlockPatches;
    int32_t premier = -1;
    if (patches || p_kind == kBlockFibres) {
        OwnedOrBorrowed<t_arbre_zones> layer = arbre.CreateNewLayer(true);
        // Taken right after the layer is created, when the new one is the last.
        premier = arbre.GetLayers().GetCount() - 1;
        layer->LireZoneFromStream(zone, stamp, &arbre, true, p_stream.GetNoYarnScript(), false);
        t_Liste_arbre_zones& layers = arbre.GetLayers();
        if (patches) {
            bool uv = false;
            // Looks through all layers from the first new one, since reading may have added more
            // than one.
            for (int32_t i = premier; i < layers.GetCount(); ++i)
                uv = uv || layers.get_element(i)->isCurveUsingUVParamsFound();
            if (uv)
                arbre.CopyUVParamsFrom(*layers.get_element(premier));
            arbre.MergeAndCleanAdditionalPanelList();
        }
        // The index advances just when nothing is deleted. If layer 4 of 3, 4 and 5 is empty, the
        // old layer 5 becomes 4 and must be tested next.
        for (int32_t i = premier; i < layers.GetCount();)
            if (layers.get_element(i)->GetIsEmpty())
                arbre.DeleteLayer(i, false);
            else
                ++i;
    } else {
        arbre.LireZoneFromStream(zone, stamp, nullptr, true, p_stream.GetNoYarnScript(), false);
    }
    if (rapport) {
        p_listeVariablesAjoutees->Clear();
        const TStringList noms = NomsVariables(arbre);
        for (int32_t i = 0; i < noms.GetCount(); ++i)
            if (noms[i].starts_with(kPrefixeNouvelleVariable))
                p_listeVariablesAjoutees->Add(noms[i]);
    }
    // If the new layers were all empty, this index equals the layer count, and a loop that starts
    // from it does nothing.
    return premier;
}

// Plans that do not exist are skipped. The layout loaders call this before they free or alter a
// plan.
void t_VoileSk::InvaliderPlans() {
    for (t_plan_de_coupe* plan : {f_PlanDeCoupe.get(), f_PlanDeLattes.get(), f_PlanDePatches.get(),
                                  f_PlanFibres.get(), f_PlanHabillage.get()})
        if (plan != nullptr)
            plan->invalider();
}

// Takes over the layouts, sleeve, groups and nesting previews of another design. The skeleton and
// the sail's other properties stay its own.
bool t_VoileSk::Charger_plans(TStream& p_stream, bool p_UseTempStream, bool p_fourreauActif,
                              bool p_chargementPlanFibresAutorise) {
    LireFichier(p_stream, p_UseTempStream, [&](t_sailStream& stream) {
        // The file's properties serve for their nesting previews alone, so they go into a local
        // object and their bytes are not kept.
        const std::unique_ptr<t_proprietesVoile> proprietes =
            LireBloc(stream, kBlockSailProperties, &f_blockCodecs->properties, false,
                     [] { return std::make_unique<t_proprietesVoile>(); });
        ++f_incrReloadLayout;
        ViderMaillage3D();
        InvaliderPlans();
        LibererPlansEtFourreau();
        // The groups belong to this list too, since LireGroupes replaces them below.
        OublierBlocsGardes({kBlockSleeve, kBlockBattens, kBlockDetails, kBlockFibres, kBlockPanels,
                            kBlockPatches, kBlockPanelGroups, kBlockMaterialGroups});
        LirePlansEtFourreau(stream, p_fourreauActif, p_chargementPlanFibresAutorise, true);
        ReconstruireStringSailSiScripts();
        LireGroupes(stream);
        Raffraichir_identification_globale();
        // The nesting previews place the panels of these layouts: they come with them.
        const t_NestingPreviewList* apercus = proprietes ? proprietes->GetNestingPreviewList() : nullptr;
        // Copied because the file's properties are freed when this callback ends. A file without
        // previews clears the sail's list.
        f_ProprietesVoile->SetNestingPreviewList(apercus != nullptr ? t_NestingPreviewList::copie(*apercus)
                                                                    : nullptr);
    });
    return true;
}

// Loads the layout of one plan type, replacing the plan or merging into it. Panels and battens are
// replaced in every case; patches, fibres and details are merged when a plan exists and
// p_remplaceLayoutExistant is false. The two variable lists are filled just when a merge takes
// place.
bool t_VoileSk::Charger_SLplans(TStream& p_stream, int32_t p_type_plan, bool p_remplaceLayoutExistant,
                                bool p_UseTempStream, bool p_chargementPlanFibresAutorise,
                                bool p_purgerTissuInitiaux, bool p_reconstruireApresInvalidation,
                                bool p_optimisation_NoYarnScriptCalculation,
                                TStringList* p_listeVariablesBefore, TStringList* p_listeVariablesAjoutees) {
    try {
        LireFichier(p_stream, p_UseTempStream, [&](t_sailStream& stream) {
            stream.SetNoYarnScript(p_optimisation_NoYarnScriptCalculation);
            ++f_incrReloadLayout;
            ViderMaillage3D();
            InvaliderPlans();
            auto purger = [&] {
                if (p_purgerTissuInitiaux)
                    PurgerListeGroupTissu(-1);
            };
            const uint8_t kind = bloc_du_plan(p_type_plan);
            // The old plan is freed before the purge and the new one is read after it, so the
            // purge runs with this slot empty.
            auto remplacer = [&](bool p_purger) {
                std::unique_ptr<t_plan_de_coupe>& place = PlanSlot(p_type_plan);
                place.reset();
                OublierBlocsGardes({kind});
                if (p_purger)
                    purger();
                place = LirePlan(stream, kind, true);
            };
            // In the zone tree and, for patches, its additional panels.
            auto renommer_dans = [](t_arbre_zones& p_arbre, const std::string& p_ancien,
                                    const std::string& p_nouveau) {
                p_arbre.RemplacerMaterialGroups(p_ancien, p_nouveau, false, true, true);
                if (t_additionalPanelList* panneaux = p_arbre.GetAdditionalPanelList())
                    panneaux->RemplacerMaterialGroups(p_ancien, p_nouveau, false, true, true);
            };
            switch (p_type_plan) {
            case kPlanKindPanels:
                // Fabrics are purged with the old plan gone, then merged and renamed in the new
                // plan, and purged once more when its references are final.
                remplacer(true);
                ReconstruireStringSailSiScripts();
                FusionnerGroupesTissu(stream, [&](const std::string& p_ancien, const std::string& p_nouveau) {
                    f_PlanDeCoupe->Getarbre_zones()->RemplacerMaterialGroups(p_ancien, p_nouveau, false, true,
                                                                             true);
                });
                purger();
                break;
            case kPlanKindBattens:
                remplacer(false);
                break;
            case kPlanKindPatches:
                if (p_remplaceLayoutExistant || !f_PlanDePatches) {
                    remplacer(true);
                    FusionnerGroupesTissu(
                        stream, [&](const std::string& p_ancien, const std::string& p_nouveau) {
                            renommer_dans(*f_PlanDePatches->Getarbre_zones(), p_ancien, p_nouveau);
                        });
                } else {
                    const int32_t premier =
                        FusionnerLayout(stream, kind, *f_PlanDePatches, p_listeVariablesBefore,
                                        p_listeVariablesAjoutees, purger);
                    FusionnerGroupesTissu(
                        stream, [&](const std::string& p_ancien, const std::string& p_nouveau) {
                            t_Liste_arbre_zones& layers = f_PlanDePatches->Getarbre_zones()->GetLayers();
                            // Renames in the new layers alone, so patches that were already there
                            // keep their material names.
                            for (int32_t i = std::max(premier, 0); i < layers.GetCount(); ++i)
                                renommer_dans(*layers.get_element(i), p_ancien, p_nouveau);
                        });
                }
                purger();
                break;
            case kPlanKindFibres:
                // The fibres plan stays as it is when loading fibres is not allowed; the panel
                // groups below are read all the same.
                if (!p_chargementPlanFibresAutorise)
                    break;
                if (p_remplaceLayoutExistant || !f_PlanFibres)
                    remplacer(false);
                else
                    FusionnerLayout(stream, kind, *f_PlanFibres, p_listeVariablesBefore,
                                    p_listeVariablesAjoutees, nullptr);
                break;
            case kPlanKindDetails:
                if (p_remplaceLayoutExistant || !f_PlanHabillage)
                    remplacer(false);
                else
                    FusionnerLayout(stream, kind, *f_PlanHabillage, p_listeVariablesBefore,
                                    p_listeVariablesAjoutees, nullptr);
                break;
            // An unknown type changes no plan. Its block kind is the end kind, which is not used
            // to read anything.
            default:
                break;
            }
            // The panel groups come from the file for each plan type, even after a merge.
            OublierBlocsGardes({kBlockPanelGroups});
            f_ListeGroupeLaize = LireBloc(stream, kBlockPanelGroups, &f_blockCodecs->panelGroups, true,
                                          [] { return std::make_unique<t_liste_GroupeLaize>(); });
            Raffraichir_identification_globale();
        });
    } catch (const Exception&) {
        // A failure may leave the sail partly changed, so it is invalidated here as on success,
        // and the exception goes on to the caller.
        invaliderVSk(p_reconstruireApresInvalidation, false, true);
        throw;
    }
    // Reading a layout leaves the skeleton as it was: the mould is kept while it still fits.
    invaliderVSk(p_reconstruireApresInvalidation, false, true);
    return true;
}

// Merges just the fabrics of another design; no plan is read or renamed, so the old and new names
// are dropped after the merge.
bool t_VoileSk::Charger_materials(TStream& p_stream, bool p_UseTempStream,
                                  bool p_overWriteExistingMaterials) {
    LireFichier(p_stream, p_UseTempStream, [&](t_sailStream& stream) {
        const std::unique_ptr<t_listeGroupTissu> groupes =
            LireBloc(stream, kBlockMaterialGroups, &f_blockCodecs->materialGroups, false,
                     [] { return std::make_unique<t_listeGroupTissu>(); });
        TStringList anciens, nouveaux;
        MergeListeGroupTissu(*groupes, anciens, nouveaux, p_overWriteExistingMaterials);
    });
    return true;
}

// Does nothing, and reports nothing, without a skeleton or a file name.
void t_VoileSk::Ecrire_Voile(const std::string& p_filename, bool p_compressedAndCrypted) const {
    if (!f_skeleton || p_filename.empty())
        return;
    // The design is built in memory first, so an exception while writing the blocks leaves the
    // file on disk untouched.
    TMemoryStream design;
    Ecrire_StreamVoile(design, p_compressedAndCrypted, "");
    write_file_atomically(p_filename, design.Memory(), static_cast<size_t>(design.GetSize()));
}

// ---- writing ----------------------------------------------------------------------------------

void t_VoileSk::Ecrire_StreamVoile(TStream& p_stream, bool p_compressedAndCrypted,
                                   const std::string& p_version) const {
    // Kept bytes stand only in the layout of their stamp: every block is written in it.
    std::string version = p_version;
    // With kept blocks, the version asked for by the caller gives way to their stamp.
    if (!f_keptBlocks.blocks.empty())
        version = stamp_text(f_keptBlocks.stamp);
    t_sailStream stream(p_stream, version, p_compressedAndCrypted, nullptr);
    const SailBlockCodecs& codecs = *f_blockCodecs;
    // Writes one block: kept bytes first, else the object through its codec. A kind with neither
    // kept bytes nor a write function is left out of the file.
    auto ecrire = [&](uint8_t p_kind, const auto* p_objet, const auto* p_codec) {
        // The skeleton is written under the alias kind but kept under the kind it was read with,
        // so the search has to use the latter.
        const uint8_t stored = p_kind == kBlockSkeletonAlias ? kBlockSkeleton : p_kind;
        if (const auto kept = f_keptBlocks.blocks.find(stored); kept != f_keptBlocks.blocks.end()) {
            stream.WriteBlockContents(p_kind, [&](TStream& p_out) { p_out.WriteBytes(kept->second); });
            return;
        }
        if (p_codec != nullptr && p_codec->write)
            stream.WriteBlock(p_kind, p_objet, *p_codec);
    };
    ecrire(kBlockSkeletonAlias, f_skeleton.get(), &codecs.skeleton);
    ecrire(kBlockSleeve, f_fourreau.get(), &codecs.sleeve);
    // This order differs from the reading order, which does no harm: the reader asks for each
    // block by its kind.
    for (const uint8_t kind : {kBlockBattens, kBlockPanels, kBlockPatches, kBlockFibres, kBlockDetails})
        ecrire(kind, GetPlanOfKind(plan_kind_of_block(kind)), CodecPlan(kind));
    ecrire(kBlockPanelGroups, f_ListeGroupeLaize.get(), &codecs.panelGroups);
    ecrire(kBlockMaterialGroups, f_listeGroupeTissu.get(), &codecs.materialGroups);
    ecrire(kBlockSailProperties, f_ProprietesVoile.get(), &codecs.properties);
}

} // namespace tv
