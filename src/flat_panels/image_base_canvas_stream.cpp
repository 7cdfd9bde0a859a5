// The stream block of a Bezier panel (layout in image_base_canvas.h).
#include "flat_panels/image_base_canvas.h"

#include "platform/stream.h"

#include <array>
#include <memory>
#include <utility>

namespace tv {

namespace {

// The colours the block stores, in its order; the last two are not stored.
constexpr std::array<uint32_t TCouleurs::*, 7> kStoredColours = {&TCouleurs::LaizeNonSelect,
                                                                 &TCouleurs::DecoupeInterneSelect,
                                                                 &TCouleurs::TraceSelect,
                                                                 &TCouleurs::PointNonSelect,
                                                                 &TCouleurs::ContourSelect,
                                                                 &TCouleurs::PointSelect,
                                                                 &TCouleurs::Fond};

// One marking as it comes off the stream, held apart from the panel's fields until the whole block
// has been read.
struct Marking {
    bool ok = false;
    t_vect2 pos{};
    t_vect2 dir{};
    t_vect2 fin{};
};

void write_vect(TStream& s, t_vect2 v) {
    s.WriteExtended(v[0]);
    s.WriteExtended(v[1]);
}

// x is taken in a statement of its own, so it leaves the stream before y, the order write_vect
// puts them in.
t_vect2 read_vect(TStream& s) {
    const float x = s.ReadExtended();
    return {x, s.ReadExtended()};
}

// The three vectors are written even when ok is false, so a marking has the same layout either way
// and read_marking needs no branch.
void write_marking(TStream& s, bool ok, t_vect2 pos, t_vect2 dir, t_vect2 fin) {
    s.WriteBoolean(ok);
    write_vect(s, pos);
    write_vect(s, dir);
    write_vect(s, fin);
}

Marking read_marking(TStream& s) {
    Marking m;
    m.ok = s.ReadBoolean();
    m.pos = read_vect(s);
    m.dir = read_vect(s);
    m.fin = read_vect(s);
    return m;
}

// A null part leaves only its false flag in the stream; read_optional relies on that flag to know
// whether a part follows.
template <class T>
void write_optional(TStream& s, const std::unique_ptr<T>& p_part, const t_chaine8& p_version) {
    s.WriteBoolean(p_part != nullptr);
    if (p_part)
        p_part->ecrire_sur_stream(s, p_version);
}

// The part when its flag is set, else nullptr.
template <class T> std::unique_ptr<T> read_optional(TStream& s, const t_chaine8& p_version) {
    if (!s.ReadBoolean())
        return nullptr;
    auto part = std::make_unique<T>();
    part->Lire_Stream(s, p_version);
    return part;
}

} // namespace

// The order of the writes is the format: LireLaizeFromStream reads the same sequence, so a field
// added, dropped or moved here must change there too.
void t_ImageBase_canvas::ecrireLaizeTostream(TStream& p_stream, const t_chaine8& p_version) const {
    // The version goes out as bare characters with no length before them, so the reader has to
    // take exactly as many.
    p_stream.WriteBuffer(p_version.data(), static_cast<int64_t>(p_version.size()));
    t_ImageBase::ecrireLaizeTostream(p_stream, p_version);
    p_stream.WriteInt32(f_type_select);
    p_stream.WriteInt32(f_num_interne_select);
    for (uint32_t TCouleurs::*colour : kStoredColours)
        p_stream.WriteUInt32(f_couleurs.*colour);
    write_optional(p_stream, f_contour, p_version);
    write_optional(p_stream, f_decoupes_internes, p_version);
    write_optional(p_stream, f_traces_internes, p_version);
    write_marking(p_stream, f_posdirMarquageOk, f_posMarquage, f_dirMarquage, f_posFinMarquage);
    write_marking(p_stream, f_posdirMarquage2Ok, f_posMarquage2, f_dirMarquage2, f_posFinMarquage2);
}

// Everything is read into locals first and the panel is changed only after the last read, so a
// read that throws leaves the panel's fields as they were.
void t_ImageBase_canvas::LireLaizeFromStream(TStream& p_stream, const t_chaine8& p_version) {
    t_chaine8 stamp{};
    p_stream.ReadBuffer(stamp.data(), static_cast<int64_t>(stamp.size()));
    t_ImageBase base;
    read_block_into(p_stream, stamp, base);
    const int32_t typeSelect = p_stream.ReadInt32();
    const int32_t numInterneSelect = p_stream.ReadInt32();
    // Starting from the panel's present colours lets those outside kStoredColours keep their
    // values.
    TCouleurs couleurs = f_couleurs;
    for (uint32_t TCouleurs::*colour : kStoredColours)
        couleurs.*colour = p_stream.ReadUInt32();
    // A part absent from the stream comes back null, and the moves below then clear the one the
    // panel held.
    std::unique_ptr<t_bezier> contour = read_optional<t_bezier>(p_stream, p_version);
    std::unique_ptr<t_liste_bezier> cuts = read_optional<t_liste_bezier>(p_stream, p_version);
    std::unique_ptr<t_liste_bezier> traces = read_optional<t_liste_bezier>(p_stream, p_version);
    const Marking first = read_marking(p_stream);
    const Marking second = read_marking(p_stream);

    take_block_from(base);
    f_type_select = typeSelect;
    f_num_interne_select = numInterneSelect;
    f_couleurs = couleurs;
    // The move destroys the former contour, as the next two do the former lists, so raw pointers
    // taken from them earlier no longer hold.
    f_contour = std::move(contour);
    f_decoupes_internes = std::move(cuts);
    f_traces_internes = std::move(traces);
    f_posdirMarquageOk = first.ok;
    f_posMarquage = first.pos;
    f_dirMarquage = first.dir;
    f_posFinMarquage = first.fin;
    f_posdirMarquage2Ok = second.ok;
    f_posMarquage2 = second.pos;
    f_dirMarquage2 = second.dir;
    f_posFinMarquage2 = second.fin;
}

} // namespace tv
