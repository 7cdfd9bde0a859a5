// The sail's side of its design file: which blocks it reads, in which order, what it does with
// each, and how it writes itself; and the copy of a sail, made through that file.
#include "boat/sail/voile_sk.h"

#include "boat/project/stored_file.h"
#include "boat/sail/sail_block_codecs.h"
#include "foundation/version_stream.h"
#include "platform/notifier.h"
#include "platform/stream.h"
#include "surface/skeleton.h"
#include "surface/surface_coons.h"
#include "zones/arbre_zones.h"
#include "zones/fourreau.h"
#include "zones/groupe_laize.h"
#include "zones/groupe_tissu.h"
#include "zones/plan_de_coupe.h"

#include <algorithm>
#include <string>

namespace tv {

namespace {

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

void t_VoileSk::SetBlockCodecs(std::shared_ptr<const SailBlockCodecs> p_codecs) {
    f_blockCodecs = p_codecs ? std::move(p_codecs) : sail_block_codecs();
}

// ---- reading ----------------------------------------------------------------------------------

void t_VoileSk::LireFichier(TStream& p_stream, bool p_UseTempStream,
                            const std::function<void(t_sailStream&)>& p_lecture) {
    std::unique_ptr<TMemoryStream> copie;
    TStream* source = &p_stream;
    if (p_UseTempStream) {
        copie = std::make_unique<TMemoryStream>();
        p_stream.Seek(0, soBeginning);
        copie->CopyFrom(p_stream, p_stream.GetSize());
        source = copie.get();
    }
    t_sailStream stream(*source, "", false, this);
    p_lecture(stream);
}

void t_VoileSk::OublierBlocsGardes(std::initializer_list<uint8_t> p_kinds) {
    for (const uint8_t kind : p_kinds)
        f_keptBlocks.blocks.erase(kind);
}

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
    // Every kept block must stand in one stamp's layout, the properties' kept rows included.
    const t_chaine8& stamp = p_stream.GetStamp();
    const t_chaine8* gardes = nullptr;
    if (!f_keptBlocks.blocks.empty())
        gardes = &f_keptBlocks.stamp;
    else if (!f_ProprietesVoile->GetRowsUnread().empty())
        gardes = &f_ProprietesVoile->GetRowsUnreadStamp();
    if (p_garder && (gardes == nullptr || *gardes == stamp)) {
        f_keptBlocks.stamp = stamp;
        f_keptBlocks.blocks[p_kind] = contents->Bytes();
    }
    return p_vide();
}

const TSailBlockCodec<t_plan_de_coupe>* t_VoileSk::CodecPlan(uint8_t p_kind) const {
    const auto found = f_blockCodecs->plans.find(p_kind);
    return found != f_blockCodecs->plans.end() ? &found->second : nullptr;
}

std::unique_ptr<t_plan_de_coupe> t_VoileSk::LirePlan(t_sailStream& p_stream, uint8_t p_kind, bool p_garder) {
    const int32_t type = plan_kind_of_block(p_kind);
    return LireBloc(p_stream, p_kind, CodecPlan(p_kind), p_garder,
                    [this, type] { return std::make_unique<t_plan_de_coupe>(this, type); });
}

void t_VoileSk::ReconstruireStringSailSiScripts() {
    if (!f_PlanDeCoupe || !f_PlanFibres)
        return;
    t_arbre_zones& fibres = *f_PlanFibres->Getarbre_zones();
    if (fibres.ReturnTapesStringSailsScriptCount(false) > 0 ||
        fibres.ReturnSanglesScriptCount(false, true) > 0)
        fibres.Reconstruire_StringSail(true);
}

bool t_VoileSk::Charger_Voile(TStream& p_stream, t_OptionChargementVoile p_optionCV, bool p_UseTempStream,
                              bool p_fourreauActif, bool p_chargementPlanFibresAutorise,
                              bool p_resetIdTexture, bool p_optimisation_NoYarnScriptCalculation) {
    bool resultat = true;
    bool accepte = false;
    // Freed when the load ends: the old surface and plans may still point into it meanwhile.
    std::unique_ptr<t_skeleton> ancienSquelette;
    LireFichier(p_stream, p_UseTempStream, [&](t_sailStream& stream) {
        stream.SetNoYarnScript(p_optimisation_NoYarnScriptCalculation);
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
        if (plans)
            OublierBlocsGardes(
                {kBlockSleeve, kBlockBattens, kBlockDetails, kBlockFibres, kBlockPanels, kBlockPatches});

        f_ProprietesVoile = std::make_unique<t_proprietesVoile>();
        if (p_optionCV.Contient(OCV_SailProperties))
            f_ProprietesVoile = LireBloc(stream, kBlockSailProperties, &codecs.properties, true,
                                         [] { return std::make_unique<t_proprietesVoile>(); });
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
            f_PlanHabillage.reset();
            f_PlanFibres.reset();
            f_PlanDePatches.reset();
            f_PlanDeCoupe.reset();
            f_PlanDeLattes.reset();
            f_fourreau.reset();
            if (f_skeleton) {
                f_fourreau = LireBloc(stream, kBlockSleeve, &codecs.sleeve, true,
                                      [this] { return std::make_unique<t_fourreau>(this); });
                if (!p_fourreauActif) {
                    f_fourreau->Getcams().Setest_utilise(false);
                    f_fourreau->Getcarenage().Setest_utilise(false);
                }
            }
            for (const uint8_t kind : kPlanBlocksInReadOrder) {
                std::unique_ptr<t_plan_de_coupe> plan;
                if (kind == kBlockFibres && !p_chargementPlanFibresAutorise)
                    plan = std::make_unique<t_plan_de_coupe>(this, kPlanKindFibres);
                else if (f_skeleton)
                    plan = LirePlan(stream, kind, true);
                if (!plan)
                    resultat = false;
                PlanSlot(plan_kind_of_block(kind)) = std::move(plan);
            }
            if (resultat)
                ReconstruireStringSailSiScripts();
        }

        f_ListeGroupeLaize = LireBloc(stream, kBlockPanelGroups, &codecs.panelGroups, true,
                                      [] { return std::make_unique<t_liste_GroupeLaize>(); });
        f_listeGroupeTissu = LireBloc(stream, kBlockMaterialGroups, &codecs.materialGroups, true,
                                      [] { return std::make_unique<t_listeGroupTissu>(); });
        f_initOk = true;
        if (p_optionCV.Contient(OCV_Surface) || plans)
            Raffraichir_identification_globale();
    });
    // A refused file changes nothing, its modified flag included.
    if (accepte)
        f_voileModified = false;
    return resultat;
}

// ---- writing ----------------------------------------------------------------------------------

void t_VoileSk::Ecrire_StreamVoile(TStream& p_stream, bool p_compressedAndCrypted,
                                   const std::string& p_version) const {
    // Kept bytes stand only in the layout of their stamp: every block is written in it.
    std::string version = p_version;
    if (!f_keptBlocks.blocks.empty())
        version = stamp_text(f_keptBlocks.stamp);
    else if (!f_ProprietesVoile->GetRowsUnread().empty())
        version = stamp_text(f_ProprietesVoile->GetRowsUnreadStamp());
    t_sailStream stream(p_stream, version, p_compressedAndCrypted, nullptr);
    const SailBlockCodecs& codecs = *f_blockCodecs;
    auto ecrire = [&](uint8_t p_kind, const auto* p_objet, const auto* p_codec) {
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
    for (const uint8_t kind : {kBlockBattens, kBlockPanels, kBlockPatches, kBlockFibres, kBlockDetails})
        ecrire(kind, GetPlanOfKind(plan_kind_of_block(kind)), CodecPlan(kind));
    ecrire(kBlockPanelGroups, f_ListeGroupeLaize.get(), &codecs.panelGroups);
    ecrire(kBlockMaterialGroups, f_listeGroupeTissu.get(), &codecs.materialGroups);
    ecrire(kBlockSailProperties, f_ProprietesVoile.get(), &codecs.properties);
}

} // namespace tv
