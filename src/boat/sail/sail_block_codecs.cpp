/*
 * Pairs each block kind of a sail with the functions that read, write and create its content. One
 * route is the shared table from sail_block_codecs(), built without a sail. The other is the set
 * of t_sailStream readers and writers, which build a codec per call and hand it to ReadBlock or
 * WriteBlock; for sleeves and plans that codec is bound to f_sail. Panel and material groups use
 * the same sail-independent codecs on both routes.
 */
#include "boat/sail/sail_block_codecs.h"

#include "boat/sail/proprietes_voile.h"
#include "surface/groupe_tissu.h"
#include "surface/skeleton.h"
#include "zones/fourreau.h"
#include "zones/groupe_laize.h"
#include "zones/plan_de_coupe.h"

namespace tv {

TSailBlockCodec<t_liste_GroupeLaize> panel_groups_block_codec() {
    TSailBlockCodec<t_liste_GroupeLaize> codec;
    // The sail context and the flag go unused: a group list is rebuilt from the stream and the
    // format stamp alone, which is why this codec can serve the shared table unchanged.
    codec.read = [](TStream& p_stream, ISailContext*, const t_chaine8& p_stamp, bool) {
        return t_liste_GroupeLaize::LoadFromStream(p_stream, p_stamp);
    };
    codec.write = [](const t_liste_GroupeLaize& p_liste, TStream& p_stream, const t_chaine8& p_stamp) {
        p_liste.ecrire_sur_stream(p_stream, p_stamp);
    };
    codec.empty = [] { return std::make_unique<t_liste_GroupeLaize>(); };
    return codec;
}

TSailBlockCodec<t_listeGroupTissu> material_groups_block_codec() {
    TSailBlockCodec<t_listeGroupTissu> codec;
    codec.read = [](TStream& p_stream, ISailContext*, const t_chaine8& p_stamp, bool) {
        return t_listeGroupTissu::LoadFromStream(p_stream, p_stamp);
    };
    codec.write = [](const t_listeGroupTissu& p_liste, TStream& p_stream, const t_chaine8& p_stamp) {
        p_liste.ecrire_sur_stream(p_stream, p_stamp);
    };
    codec.empty = [] { return std::make_unique<t_listeGroupTissu>(); };
    return codec;
}

std::shared_ptr<const SailBlockCodecs> sail_block_codecs() {
    // Built on the first call and shared afterwards; the language makes this initialisation run
    // once even with concurrent callers. The const element type keeps callers from altering a
    // table others hold.
    static const std::shared_ptr<const SailBlockCodecs> table = [] {
        auto codecs = std::make_shared<SailBlockCodecs>();
        codecs->skeleton = skeleton_block_codec();
        codecs->sleeve = sleeve_block_codec(nullptr);
        for (const uint8_t kind : {kBlockPanels, kBlockBattens, kBlockPatches, kBlockFibres, kBlockDetails})
            codecs->plans[kind] = plan_block_codec(nullptr, kind);
        codecs->panelGroups = panel_groups_block_codec();
        codecs->materialGroups = material_groups_block_codec();
        codecs->properties = sail_properties_block_codec();
        // Empty objects made here would belong to no sail.
        codecs->sleeve.empty = nullptr;
        // Callers must test empty before calling it on a sleeve or plan codec from this table; the
        // group codecs keep theirs, since their lists need no sail.
        for (auto& [kind, codec] : codecs->plans)
            codec.empty = nullptr;
        return std::shared_ptr<const SailBlockCodecs>(std::move(codecs));
    }();
    return table;
}

// ---- the named readers and writers of the container --------------------------------------------

std::unique_ptr<t_fourreau> t_sailStream::ReadSleeve() {
    return ReadBlock(kBlockSleeve, sleeve_block_codec(f_sail));
}

void t_sailStream::WriteSleeve(const t_fourreau* p_fourreau) {
    WriteBlock(kBlockSleeve, p_fourreau, sleeve_block_codec(f_sail));
}

std::unique_ptr<t_plan_de_coupe> t_sailStream::ReadPlan(uint8_t p_kind) {
    // A kind that maps to no plan gives nil before ReadBlock is reached.
    if (plan_kind_of_block(p_kind) < 0)
        return nullptr;
    return ReadBlock(p_kind, plan_block_codec(f_sail, p_kind));
}

void t_sailStream::WritePlan(uint8_t p_kind, const t_plan_de_coupe* p_plan) {
    // An unmapped kind is skipped silently, so the caller gets no sign that nothing was written.
    if (plan_kind_of_block(p_kind) >= 0)
        WriteBlock(p_kind, p_plan, plan_block_codec(f_sail, p_kind));
}

std::unique_ptr<t_liste_GroupeLaize> t_sailStream::ReadPanelGroups() {
    return ReadBlock(kBlockPanelGroups, panel_groups_block_codec());
}

void t_sailStream::WritePanelGroups(const t_liste_GroupeLaize* p_liste) {
    WriteBlock(kBlockPanelGroups, p_liste, panel_groups_block_codec());
}

std::unique_ptr<t_listeGroupTissu> t_sailStream::ReadMaterialGroups() {
    return ReadBlock(kBlockMaterialGroups, material_groups_block_codec());
}

void t_sailStream::WriteMaterialGroups(const t_listeGroupTissu* p_liste) {
    WriteBlock(kBlockMaterialGroups, p_liste, material_groups_block_codec());
}

} // namespace tv
