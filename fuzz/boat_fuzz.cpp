// Boat streams, as a project file holds them: the sail entries (each with its design file and its
// native positioning) and the rig's description lines, read with every element kind of the boat
// registered, at the stamp the first byte picks. What reads is written, read into a new boat and
// written again: the two writes agree.
//
// The boats keep their sails' designs as stored: building a sail fits its whole design on its
// mould, which held inputs with sails to a few a second, and the designs have a program of their
// own (sail_load). The entries, their native positionings and the rig are read as the program
// reads them.
#include "fuzz_support.h"
#include "round_trip.h"

#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/voile_sk_fixtures.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "scene/element_kinds.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 4> kBoatStamps = {"03052024", "01012015", "01012009", "01012008"};

tv::ElementKindRegistry& boat_registry() {
    static tv::ElementKindRegistry instance;
    return instance;
}

void lines(tv::TStream& p_out, std::initializer_list<std::string_view> p_lines) {
    std::string text;
    for (std::string_view line : p_lines)
        text.append(line).append("\r\n");
    p_out.WriteInt64(static_cast<int64_t>(text.size()));
    p_out.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
}

// A boat laid out as the writer of the newest stamp lays it: its entries, then the rig's lines.
tv::fuzz::Bytes boat_bytes(bool p_withSail) {
    tv::TMemoryStream s;
    s.WriteBuffer("\0", 1); // the stamp pick
    s.WriteInt32(p_withSail ? 1 : 0);
    if (p_withSail) {
        tv::TMemoryStream design;
        tv::test::sail_with_plans()->Ecrire_StreamVoile(design, false, "");
        tv::write_short_string(s, "sail.tvk");
        tv::write_short_string(s, "Sail NAT1");
        s.WriteInt64(design.GetSize());
        const tv::fuzz::Bytes d = design.Bytes();
        s.WriteBuffer(d.data(), static_cast<int64_t>(d.size()));
        s.WriteInt32(0);
        s.WriteInt32(2);
        s.WriteInt32(1);
        s.WriteUInt8(1);
        tv::write_short_string(s, "NAT1");
        lines(s, {"[GEOCHORD", "nom=NAT1", "description=(10,9.5,3.4,0.01,0,0,0,,,0,0,0,0,0,1)", "]"});
        s.WriteInt32(0);
        tv::write_short_string(s, "model");
    }
    lines(s, {"[GEOCOMBINATION", "nom=SUP", "]", "[GEOCHORD", "nom=GV",
              "description=(10,9.5,3.4,0.01,0,0,0,SUP,MAINSAIL,0,0,0,0,0,1)", "]"});
    return s.Bytes();
}

tv::fuzz::Bytes boat_written(tv::t_bateau& p_boat, const tv::t_chaine8& p_stamp) {
    tv::TMemoryStream out;
    p_boat.WriteToStream(out, p_stamp, "", "03052024", false);
    return out.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::register_boat_kinds(boat_registry());
    tv::ScopedElementKindRegistry scoped(boat_registry());
    tv::fuzz::set_up(argc, argv, {boat_bytes(false), boat_bytes(true)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    tv::ScopedElementKindRegistry scoped(boat_registry());
    const tv::t_chaine8 stamp = tv::fuzz::stamp_of(kBoatStamps[data[0] % kBoatStamps.size()]);
    tv::TMemoryStream s;
    s.WriteBuffer(data + 1, static_cast<int64_t>(size - 1));
    s.SetPosition(0);
    tv::fuzz::Bytes first;
    try {
        tv::t_bateau boat;
        boat.SetDesignsVoilesGardes(true);
        boat.LoadBoatFromStream(s, stamp, nullptr, "", false, false);
        first = boat_written(boat, stamp);
    } catch (const tv::Exception&) {
        return 0;
    }
    tv::TMemoryStream again;
    again.WriteBuffer(first.data(), static_cast<int64_t>(first.size()));
    again.SetPosition(0);
    tv::t_bateau reread;
    reread.SetDesignsVoilesGardes(true);
    try {
        reread.LoadBoatFromStream(again, stamp, nullptr, "", false, false);
    } catch (const tv::Exception& e) {
        tv::fuzz::written_not_read("boat", e.what());
    }
    tv::fuzz::same_writes(first, boat_written(reread, stamp), "boat");
    return 0;
}
