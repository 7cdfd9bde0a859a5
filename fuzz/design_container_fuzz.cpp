// Sail design containers: the stamp, the directory or offset table, and every block opened,
// deciphered and inflated, the skeleton and the properties read from their blocks.
#include "fuzz_support.h"

#include "boat/sail/proprietes_voile.h"
#include "boat/sail/sail_stream.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/test_sails.h"
#include "surface/skeleton.h"

namespace {

// Builds one seed by running the real writer into memory: the default skeleton, default sail
// properties, then two small extra blocks. The fuzzer so starts from containers whose directory
// and blocks agree.
tv::fuzz::Bytes container(std::string_view p_version, bool p_compressed) {
    tv::TMemoryStream s;
    tv::t_sailStream writer(s, p_version, p_compressed, nullptr);
    std::unique_ptr<tv::t_skeleton> skeleton = tv::test::assemble(tv::t_skeleton::CoinsParDefaut());
    writer.WriteSkeleton(skeleton.get());
    const tv::t_proprietesVoile proprietes;
    writer.WriteSailProperties(&proprietes);
    for (uint8_t kind : {tv::kBlockPanels, tv::kBlockSleeve})
        writer.WriteBlockContents(kind, [&](tv::TStream& out) {
            // These two kinds carry only their own number and -1. The target opens them but does
            // not parse what they hold.
            out.WriteInt32(kind);
            out.WriteInt32(-1);
        });
    return s.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    tv::fuzz::set_up(argc, argv, {container("", true), container("", false), container("01012002", false)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tv::TMemoryStream s;
    s.WriteBuffer(data, static_cast<int64_t>(size));
    tv::t_sailStream reader(s, "", false, nullptr);
    try {
        // The later calls work from what this one finds, so an input refused here ends its run
        // early.
        reader.GetBlocks();
    } catch (const tv::Exception&) {
        return 0;
    }
    for (uint8_t kind = 0; kind <= tv::kBlockSailProperties; ++kind) {
        // Each block has its own try, so one that fails to open does not keep the later kinds from
        // being opened.
        try {
            if (reader.IsPresent(kind))
                reader.OpenBlock(kind);
        } catch (const tv::Exception&) {
        }
    }
    // Both reads stand outside any try: an exception leaving them would end the run as a crash.
    reader.ReadSkeleton();
    reader.ReadSailProperties();
    return 0;
}
