/*
 * Reads and writes the density tools of a zone, with the version stamp deciding which fields a
 * record holds. A list load empties the list, checks the count against the bytes left and lets
 * each new tool read itself; a save writes the count and then the tools in the same field order.
 * Reader and writer share the point order and the two date thresholds, so a change to one side
 * must be made on the other and in the record size.
 */
#include "layout_scripts/tool_dpi_counter.h"

#include "curves/courbe_parabolik.h"
#include "foundation/version_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

#include <bit>
#include <cstdint>

namespace tv {

namespace {

constexpr VersionDate kFirstToolsDate("30052012");
constexpr VersionDate kAutoUpdateDate("21102015");

// The control points in the order they are stored and applied: both ends before the depth.
constexpr int32_t kStoredControlPoints[] = {0, 2, 1};

constexpr int32_t kControlCurvePrecision = 20;
constexpr int32_t kDepthControlPoint = 1;

// Bit for bit: a NaN equals itself, -0 is not 0.
bool same_bits(const t_vect2& p_a, const t_vect2& p_b) {
    return std::bit_cast<uint32_t>(p_a[0]) == std::bit_cast<uint32_t>(p_b[0]) &&
           std::bit_cast<uint32_t>(p_a[1]) == std::bit_cast<uint32_t>(p_b[1]);
}

// Three points, the tolerance, the flag and the title; the method after its own date.
int64_t tool_record_bytes(const VersionStamp& p_stamp) {
    // Three points of two 4-byte singles take 24 bytes, the tolerance 4 and the flag 1, so 29 plus
    // the short string. ReadCount gets this size to reject a count that the remaining bytes cannot
    // hold, so a field added to the record must be counted here too.
    const int64_t base = 3 * 8 + 4 + 1 + kShortStringBytes;
    return p_stamp.IsAfter(kAutoUpdateDate) ? base + 4 : base;
}

} // namespace

t_toolDPICounter::t_toolDPICounter(bool /*p_withForm*/)
    : f_courbeControl(std::make_unique<t_courbe_parabolik>(
          t_vect3{-1.0f, 0.0f, 0.0f}, t_vect3{1.0f, 0.0f, 0.0f}, t_vect3{0.0f, 1.0f, 0.0f})),
      f_polygone_3d(std::make_unique<t_polygone_3d>()),
      f_listePolysMesures(std::make_unique<t_liste_polygone_2d>()),
      f_listeResultNames(std::make_unique<TStringList>()),
      f_listeResultValues(std::make_unique<t_liste_reels>()),
      f_listeResultValueTypes(std::make_unique<t_liste_indice>()) {
    f_courbeControl->SetprecisionCourbe(kControlCurvePrecision);
}

t_toolDPICounter::~t_toolDPICounter() = default;

void t_toolDPICounter::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    const VersionStamp stamp(p_version);
    if (stamp.IsAfter(kFirstToolsDate)) {
        for (int32_t id : kStoredControlPoints) {
            t_vect2 point{};
            point[0] = p_stream.ReadSingle();
            point[1] = p_stream.ReadSingle();
            f_courbeControl->set_point_controle(id, point);
            if (id == kDepthControlPoint)
                f_depthRead = point;
        }
        // Asked for after the loop, when both ends and the depth are in place, because the save
        // compares against what the finished curve gives.
        f_depthPlaced = f_courbeControl->get_point_controle(kDepthControlPoint);
        f_depthKept = true;
        f_toleranceAngulaireOuSeuilDistance = p_stream.ReadSingle();
        f_useToleranceAngulaire = p_stream.ReadBoolean();
        f_title = read_short_string(p_stream);
    }
    // Set for old stamps as well, so a reused tool goes back to -1 even when the stamp is too old
    // to touch its other fields.
    f_autoUpdateCalculationMethod = stamp.IsAfter(kAutoUpdateDate) ? p_stream.ReadInt32() : -1;
}

void t_toolDPICounter::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    if (stamp.IsAfter(kFirstToolsDate)) {
        for (int32_t id : kStoredControlPoints) {
            t_vect2 point = f_courbeControl->get_point_controle(id);
            // Makes an unedited tool save the same depth bytes it loaded; once the curve gives
            // another point, that one is written.
            if (id == kDepthControlPoint && f_depthKept && same_bits(point, f_depthPlaced))
                point = f_depthRead;
            p_stream.WriteSingle(point[0]);
            p_stream.WriteSingle(point[1]);
        }
        p_stream.WriteSingle(f_toleranceAngulaireOuSeuilDistance);
        p_stream.WriteBoolean(f_useToleranceAngulaire);
        write_short_string(p_stream, f_title);
    }
    if (stamp.IsAfter(kAutoUpdateDate))
        p_stream.WriteInt32(f_autoUpdateCalculationMethod);
}

void t_listeTools::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    vider();
    const VersionStamp stamp(p_version);
    if (!stamp.IsAfter(kFirstToolsDate))
        return;
    try {
        const int32_t n = p_stream.ReadCount(tool_record_bytes(stamp));
        for (int32_t i = 0; i < n; ++i) {
            // The tool joins the list after its whole record is read; if the read throws, the
            // unique_ptr frees it and the handler drops the earlier ones.
            auto tool = std::make_unique<t_toolDPICounter>(false);
            tool->LoadFromStream(p_stream, p_version);
            Ajouter(std::move(tool));
        }
    } catch (...) {
        vider();
        throw;
    }
}

void t_listeTools::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    if (!stamp.IsAfter(kFirstToolsDate))
        return;
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i)
        Items(i)->EcrireSurStream(p_stream, p_version);
}

} // namespace tv
