// One stored measurement sheet of any of the seven kinds, the first byte picking which, re-created
// by its class name as the project reader does: read, written in the program's own form, read and
// written again; the two writes must agree. A boat sheet that reads then builds its rig, as the
// measurement commands do, and the rig is computed.
#include "fuzz_support.h"
#include "stream_round_trip.h"

#include "boat/bateau.h"
#include "boat/positioning/boat_kinds.h"
#include "boat/project/measurement_sheet.h"
#include "curves/polygone_3d.h"
#include "foundation/class_registry.h"
#include "measurement/boat_sheet.h"
#include "measurement/measurement_registration.h"
#include "measurement/rig_from_measurements.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The sheet kinds by the names projects store them under.
constexpr std::array<std::string_view, 7> kSheetKinds = {
    "t_GvLmvOD", "t_GeLmvOD", "t_BoatGenOD", "t_AsyLmvOD", "t_SpiGenOD", "t_GaffGenOD", "t_SpiLmvOD"};
constexpr uint8_t kBoatKind = 2;

tv::ElementKindRegistry& boat_registry() {
    static tv::ElementKindRegistry instance;
    return instance;
}

std::unique_ptr<tv::IMeasurementSheet> new_sheet(std::string_view p_kind) {
    return tv::ClassRegistry<tv::IMeasurementSheet>::Instance().FindClass(std::string(p_kind)).Create();
}

tv::fuzz::Bytes picked(uint8_t p_kind, const tv::IMeasurementSheet& p_sheet) {
    tv::TMemoryStream out;
    p_sheet.SaveToStream(out);
    return tv::fuzz::with_first_byte(p_kind, out.Bytes());
}

// A sloop: two spreaders, chain plates, a backstay and a coachroof, enough for every spar.
tv::fuzz::Bytes rigged_boat_sheet() {
    tv::t_BoatGenOD sheet;
    sheet.f_nomBateau = "Aria";
    sheet.f_COMMENT = "Two\r\nlines";
    sheet.f_I = 10;
    sheet.f_J = 3.5f;
    sheet.f_P = 11;
    sheet.f_E = 4;
    sheet.f_BASRoof = 1;
    sheet.f_MastWidth = 0.15f;
    sheet.f_MastThickness = 0.25f;
    sheet.f_MainMaxLuffToTopMast = 0.5f;
    sheet.f_WaterlineToDeckAtMastPos = 0.8f;
    sheet.f_WaterlineToDeckAtForestayPos = 0.9f;
    sheet.f_WaterlineToDeckAtStern = 0.7f;
    sheet.f_RoofToDeckAtMastPos = 0.2f;
    sheet.f_mast_NbBdf = 2;
    sheet.f_mast_TypeBdf = "Straight";
    sheet.f_Spreader1height = 4;
    sheet.f_Spreader2height = 7;
    sheet.f_Spreader1Length = 0.6f;
    sheet.f_Spreader2Length = 0.8f;
    sheet.f_ChainPlatesDistance = 1.6f;
    sheet.f_ChainPlatesPosVsBackMast = 0.1f;
    sheet.f_TackToBackStay = 5;
    sheet.f_HullType = 0;
    return picked(kBoatKind, sheet);
}

tv::fuzz::Bytes hand_written() {
    const std::string text =
        "<?xml version=\"1.0\"?>\r\n<Project>\r\n  <info name=\"I\" data=\"11.5\"/>\r\n"
        "  <info name=\"BAS\" data=\"1\"/>\r\n  <info name=\"MASTBDFANGLE\" data=\"10\"/>\r\n"
        "  <info name=\"RequiredDeliveryDate\" data=\"05/06/2024\"/>\r\n</Project>\r\n";
    tv::TMemoryStream out;
    out.WriteInt64(static_cast<int64_t>(text.size()));
    out.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    return tv::fuzz::with_first_byte(kBoatKind, out.Bytes());
}

// The rig the boat sheet describes, built in the boat's frame "boat" and computed.
void build_rig(tv::IMeasurementSheet& p_sheet) {
    auto* sheet = dynamic_cast<tv::t_PriseCotesOD*>(&p_sheet);
    if (sheet == nullptr)
        return;
    tv::t_bateau boat;
    auto made = std::make_unique<tv::t_repere_cplx>();
    made->Setidentificateur("boat");
    tv::t_repere_cplx& frame = *made;
    tv::t_elt3d_complexe& rig = boat.Getrig();
    rig.ajouter_element(std::move(made));
    frame.reassigne_scene(&rig);
    std::unique_ptr<tv::t_polygone_3d> front;
    std::unique_ptr<tv::t_polygone_3d> aft;
    tv::BuildRigFromBoatMeasurements(boat, frame, sheet, front, aft, nullptr, nullptr, nullptr);
    rig.invalider3D();
    rig.reassigne_scene(&rig);
    rig.Recalculer3D();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::register_measurement_classes();
    tv::register_boat_kinds(boat_registry());
    std::vector<tv::fuzz::Bytes> seeds;
    for (size_t k = 0; k < kSheetKinds.size(); ++k)
        seeds.push_back(picked(static_cast<uint8_t>(k), *new_sheet(kSheetKinds[k])));
    seeds.push_back(rigged_boat_sheet());
    seeds.push_back(hand_written());
    tv::fuzz::set_up(argc, argv, seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string_view kind = kSheetKinds[data[0] % kSheetKinds.size()];
    std::unique_ptr<tv::IMeasurementSheet> read;
    tv::fuzz::check_stream_round_trip(data + 1, size - 1, "measurement sheet", [&](tv::TStream& p_stream) {
        std::unique_ptr<tv::IMeasurementSheet> sheet = new_sheet(kind);
        sheet->LoadFromStream(p_stream);
        tv::TMemoryStream out;
        sheet->SaveToStream(out);
        if (!read)
            read = std::move(sheet);
        return out.Bytes();
    });
    if (read && read->GetKind() == tv::IMeasurementSheet::Kind::Boat) {
        tv::ScopedElementKindRegistry scoped(boat_registry());
        build_rig(*read);
    }
    return 0;
}
