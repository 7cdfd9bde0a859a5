/*
 * Stores, copies and resets the links between curve points. A single undated table describes the
 * stored fields and serves reading, writing and copying; the two curve references stay outside it
 * and are handled by hand in each method. The list writes a count and then its links, and on
 * loading swaps its content only after the last link is read.
 */
#include "zones/lien_points_courbes.h"

#include "foundation/stream_rows.h"
#include "platform/stream.h"

#include <utility>
#include <vector>

namespace tv {

namespace {

using Lien = t_LienPointsCourbes;

// The order of the fields is their order in the stream. Two short strings of 256 bytes and two
// integers of 4 make the 520 bytes of a link.
const std::vector<StreamRow<Lien>>& lien_rows() {
    static const std::vector<StreamRow<Lien>> rows = {
        row_always({stream_field<&Lien::f_CurveIdToMove_NOTUSEDANYMORE>(),
                    stream_field<&Lien::f_CurveIdRef_NOTUSEDANYMORE>(),
                    stream_field<&Lien::f_PointIdToMove>(), stream_field<&Lien::f_PointIdRef>()}),
    };
    return rows;
}

} // namespace

// ---- t_LienPointsCourbes ---------------------------------------------------------------------

void t_LienPointsCourbes::CopierValeursFrom(const t_LienPointsCourbes& p_source) {
    // Copies the fields that have a row; a member without one needs its own line below.
    copy_rows(*this, p_source, lien_rows());
    f_CurveToMove = p_source.f_CurveToMove;
    f_CurveRef = p_source.f_CurveRef;
}

void t_LienPointsCourbes::RAZ() {
    // Leaves the link as a newly constructed one.
    f_CurveIdToMove_NOTUSEDANYMORE.clear();
    f_CurveIdRef_NOTUSEDANYMORE.clear();
    f_PointIdToMove = -1;
    f_PointIdRef = -1;
    f_CurveToMove = nullptr;
    f_CurveRef = nullptr;
}

void t_LienPointsCourbes::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const {
    write_rows(p_stream, *this, lien_rows(), VersionStamp(p_version));
}

void t_LienPointsCourbes::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    read_rows(p_stream, *this, lien_rows(), VersionStamp(p_version));
    // Pointers held from before the load would not match the identifiers just read.
    f_CurveToMove = nullptr;
    f_CurveRef = nullptr;
}

// ---- t_ListeLienPointsCourbes ----------------------------------------------------------------

t_LienPointsCourbes* t_ListeLienPointsCourbes::get_element(int32_t p_indice) const {
    // Tested here because Items raises EListError outside the list, while callers of this method
    // get nullptr.
    if (p_indice < 0 || p_indice >= GetCount())
        return nullptr;
    return f_liens.Items(p_indice);
}

void t_ListeLienPointsCourbes::supprimer(int32_t Index) {
    if (Index >= 0 && Index < GetCount())
        f_liens.Delete(Index);
}

void t_ListeLienPointsCourbes::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const {
    // Written even for an empty list, as the loader expects a count at every stamp. Three links
    // take 4 + 3 * 520 = 1564 bytes.
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i)
        f_liens.Items(i)->EcrireSurStream(p_stream, p_version);
}

void t_ListeLienPointsCourbes::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    // Computed once: no row depends on a date, so no stamp is needed.
    static const int64_t linkBytes = record_bytes(lien_rows(), std::nullopt);
    const int32_t n = p_stream.ReadCount(linkBytes);
    std::vector<std::unique_ptr<t_LienPointsCourbes>> read;
    read.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        auto lien = std::make_unique<t_LienPointsCourbes>();
        lien->LoadFromStream(p_stream, p_version);
        read.push_back(std::move(lien));
    }
    // Pointers obtained earlier from get_element are dangling after this.
    vider();
    for (auto& lien : read)
        f_liens.Add(std::move(lien));
}

} // namespace tv
