// One stored measurement sheet, re-created by its class name as the project reader does: read,
// written in the program's own form, read and written again; the two writes must agree.
#include "fuzz_support.h"
#include "stream_round_trip.h"

#include "boat/project/measurement_sheet.h"
#include "foundation/class_registry.h"
#include "measurement/boat_sheet.h"
#include "measurement/measurement_registration.h"

#include <string>

namespace {

tv::fuzz::Bytes boat_sheet() {
    tv::t_BoatGenOD sheet;
    sheet.f_nomBateau = "Aria";
    sheet.f_I = 0.4f;
    sheet.f_COMMENT = "Two\r\nlines";
    tv::TMemoryStream out;
    sheet.SaveToStream(out);
    return out.Bytes();
}

tv::fuzz::Bytes hand_written() {
    const std::string text =
        "<?xml version=\"1.0\"?>\r\n<Project>\r\n  <info name=\"I\" data=\"11.5\"/>\r\n"
        "  <info name=\"BAS\" data=\"1\"/>\r\n  <info name=\"MASTBDFANGLE\" data=\"10\"/>\r\n"
        "  <info name=\"RequiredDeliveryDate\" data=\"05/06/2024\"/>\r\n</Project>\r\n";
    tv::TMemoryStream out;
    out.WriteInt64(static_cast<int64_t>(text.size()));
    out.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    return out.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::register_measurement_classes();
    tv::fuzz::set_up(argc, argv, {boat_sheet(), hand_written()});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::fuzz::check_stream_round_trip(data, size, "measurement sheet", [](tv::TStream& p_stream) {
        std::unique_ptr<tv::IMeasurementSheet> sheet =
            tv::ClassRegistry<tv::IMeasurementSheet>::Instance().FindClass("t_BoatGenOD").Create();
        sheet->LoadFromStream(p_stream);
        tv::TMemoryStream out;
        sheet->SaveToStream(out);
        return out.Bytes();
    });
    return 0;
}
