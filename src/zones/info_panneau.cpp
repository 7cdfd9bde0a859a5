/*
 * Copies panel production records and moves them between memory and the design file. One table of
 * dated rows drives the reading, the writing and the record size, so all three agree on which
 * fields a stamp holds. The list tests the stamp, handles the count, then hands each record to
 * t_infoPanneau with the same stamp. Records being loaded wait in a temporary vector and join the
 * list once the last one is read.
 */
#include "zones/info_panneau.h"

#include "foundation/stream_rows.h"
#include "foundation/version_stream.h"
#include "platform/stream.h"

#include <utility>
#include <vector>

namespace tv {

namespace {

using Info = t_infoPanneau;
using Row = StreamRow<Info>;

template <auto M, class Layout = PlainLayout> StreamField<Info> field() {
    return stream_field<M, Layout>();
}

// Compares as 20030317. It dates the list block as well as items 1 and 3, so a list that is
// present at all has both items in its records.
constexpr VersionDate kListDate("17032003");

// The items stand in this order although their dates do not. Older writers wrote items 1 and 3 to
// 8 whatever the stamp while their readers waited for the dates; here both wait, which leaves
// every record written after 11082005 unchanged.
const std::vector<Row>& info_rows() {
    // Built on the first call, then shared. For example, a stamp of 01012010 compares as 20100101
    // and holds items 1 to 5 and 8, but not item 6 (after 18062017) or item 7 (after 06052013).
    static const std::vector<Row> rows = [] {
        std::vector<Row> r;
        Row position = row_after(kListDate, {field<&Info::f_positionDroitFil, Int32LowByte>()});
        // A record without this row gets PDF_DEBUT, not the PDF_DEBUT_OU_EXTREMITE that a new
        // record starts with.
        position.when_absent = [](Info& i) { i.f_positionDroitFil = t_positionDroitFil::PDF_DEBUT; };
        r.push_back(std::move(position));
        // Stored only with item 1, whose date is earlier.
        r.push_back(row_after("06042009", {field<&Info::f_directionDroitFil>()}));
        r.push_back(row_after(kListDate, {field<&Info::f_GroupeTissu>()}));
        r.push_back(row_after("11082005", {field<&Info::f_InQuarnellXCutScript>(),
                                           field<&Info::f_FilmWidth>(), field<&Info::f_FilmOverlapWidth>(),
                                           field<&Info::f_NumberOfFilmPanelsPerSection>(),
                                           field<&Info::f_SectionOutlineMargin>()}));
        r.push_back(row_after("24052007", {field<&Info::f_FlipPanel>(), field<&Info::f_QtyPanel>()}));
        r.push_back(row_after("18062017", {field<&Info::f_RotatePanel>()}));
        r.push_back(row_after("06052013", {field<&Info::f_ThreadPatch>()}));
        r.push_back(row_after("29052008", {field<&Info::f_offsetAngleDroitFil>()}));
        return r;
    }();
    return rows;
}

} // namespace

// ---- t_infoPanneau ---------------------------------------------------------------------------

void t_infoPanneau::CopyFrom(const t_infoPanneau& p_Source) {
    CopyFromPartiel(p_Source, false);
    f_scriptSource = p_Source.f_scriptSource;
    f_zoneSource = p_Source.f_zoneSource;
}

void t_infoPanneau::CopyFromPartiel(const t_infoPanneau& p_Source, bool p_withSymmetry) {
    // The assignment below overwrites every member, so both references are saved first and put
    // back after it. A field added to the class is copied with no change here.
    T_BlocScriptDecoupe* const script = f_scriptSource;
    t_arbre_zones* const zone = f_zoneSource;
    *this = p_Source;
    f_scriptSource = script;
    f_zoneSource = zone;
    if (p_withSymmetry) {
        // An angle of 5 becomes -5; a second symmetric copy brings back 5.
        f_offsetAngleDroitFil = -f_offsetAngleDroitFil;
        f_RotatePanel = -f_RotatePanel;
    }
}

void t_infoPanneau::Set_NotInQuarnellScript() {
    // The same values as in a new record; flip, rotation and quantity are left alone.
    f_InQuarnellXCutScript = false;
    f_FilmWidth = -1.0f;
    f_FilmOverlapWidth = -1.0f;
    f_NumberOfFilmPanelsPerSection = -1;
    f_SectionOutlineMargin = -1.0f;
}

std::unique_ptr<t_infoPanneau> t_infoPanneau::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    // f_GroupeTissuFromScript and the two source references have no row, so they keep their
    // defaults, false and null.
    auto info = std::make_unique<t_infoPanneau>();
    read_rows(p_stream, *info, info_rows(), VersionStamp(p_version));
    return info;
}

void t_infoPanneau::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const {
    write_rows(p_stream, *this, info_rows(), VersionStamp(p_version));
}

// ---- t_listeInfoPanneau ----------------------------------------------------------------------

t_listeInfoPanneau::t_listeInfoPanneau(const t_listeInfoPanneau& p_source) {
    // The copies point to the same script block and zone as their originals.
    for (int32_t i = 0; i < p_source.GetCount(); ++i)
        f_records.Add(std::make_unique<t_infoPanneau>(*p_source.get_InfoPanneau(i)));
}

void t_listeInfoPanneau::set_InfoPanneau(int32_t p_indice, std::unique_ptr<t_infoPanneau> p_Value) {
    if (p_indice >= GetCount()) {
        f_records.Add(std::move(p_Value));
        return;
    }
    // A negative index ends here with EListError. Replacing the last of three records leaves two,
    // and Insert at index 2, now the count, is still in range.
    f_records.Delete(p_indice);
    f_records.Insert(p_indice, std::move(p_Value));
}

void t_listeInfoPanneau::LoadFromStream(TStream& p_stream, const t_chaine8& p_version) {
    const VersionStamp stamp(p_version);
    if (!stamp.IsAfter(kListDate))
        return;
    // The size passed is that of a record at this stamp, since older records have fewer rows.
    const int32_t n = p_stream.ReadCount(record_bytes(info_rows(), stamp));
    std::vector<std::unique_ptr<t_infoPanneau>> read;
    read.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        read.push_back(t_infoPanneau::LoadFromStream(p_stream, p_version));
    for (auto& info : read)
        f_records.Add(std::move(info));
}

void t_listeInfoPanneau::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version) const {
    const VersionStamp stamp(p_version);
    // Has to match the test in LoadFromStream, or a reader would take other data for the count.
    if (!stamp.IsAfter(kListDate))
        return;
    p_stream.WriteInt32(GetCount());
    for (int32_t i = 0; i < GetCount(); ++i)
        get_InfoPanneau(i)->EcrireSurStream(p_stream, p_version);
}

} // namespace tv
