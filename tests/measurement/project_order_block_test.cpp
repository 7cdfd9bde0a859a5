/*
 * Checks how a project file carries its sail order forms, the block that ends the file's body. The
 * helpers take a file apart (decipher, skip the nine-byte stamp, inflate) and put one together in
 * the reverse order, so that a test can plant a block of its own bytes. An opened block must be
 * saved back unchanged until a form is edited, and a block that cannot be read must leave the open
 * project as it was.
 */
#include "boat/project/viewer_project.h"
#include "boat/sail/lmv_cipher.h"
#include "foundation/version_stream.h"
#include "measurement/measurement_registration.h"
#include "measurement/sail_order.h"
#include "order_fixtures.h"
#include "platform/exceptions.h"
#include "support/byte_builder.h"

#include <gtest/gtest.h>

#include <limits>

namespace tv {
namespace {

using SpecBytes = std::vector<uint8_t>;

SpecBytes project_file(t_TarvanoViewerProject& p_project) {
    TMemoryStream out;
    // The stamp and date are fixed, so two saves of an unchanged project can be compared byte for
    // byte.
    p_project.SaveToStream(out, test::stamp_of("03052024"), true, "03052024", "");
    return out.Bytes();
}

// The deflated body of a project file, and a file made of a body.
SpecBytes project_body(const SpecBytes& p_file) {
    auto file = test::bytes_stream(p_file);
    const LmvCipherKeys keys = viewer_project_cipher_keys();
    T_LmvCipher(keys.xor_key).DecodeStream(keys.key, *file);
    // The cipher covers the whole file, stamp included, but the compression covers what follows
    // the stamp; hence the decoding comes first and the copy starts at byte 9.
    file->SetPosition(9);
    TMemoryStream body;
    body.CopyFrom(*file, file->Remaining());
    decompress_stream_in_place(body);
    return body.Bytes();
}

SpecBytes project_of_body(const SpecBytes& p_body) {
    auto body = test::bytes_stream(p_body);
    compress_stream_in_place(*body);
    TMemoryStream file;
    file.WriteBuffer(test::stamp_of("03052024").data(), 9);
    body->SetPosition(0);
    file.CopyFrom(*body, body->GetSize());
    file.SetPosition(0);
    const LmvCipherKeys keys = viewer_project_cipher_keys();
    T_LmvCipher(keys.xor_key).EncodeStream(keys.key, file);
    return file.Bytes();
}

// The order-form block a project file ends with.
SpecBytes spec_block_of(const SpecBytes& p_file, size_t p_size) {
    const SpecBytes body = project_body(p_file);
    // Counts back from the end, so p_size must not exceed the length of the body.
    return SpecBytes(body.end() - static_cast<long>(p_size), body.end());
}

// A project of no boat whose file holds the block as given.
SpecBytes project_with_block(const SpecBytes& p_block) {
    t_TarvanoViewerProject empty;
    // The blocks made by these tests hold the same 77, and a block written anew after an edit is
    // expected to hold it too.
    empty.f_reservedValue = 77;
    SpecBytes body = project_body(project_file(empty));
    // With no order forms the body ends in an eight-byte size of zero. It is cut off and replaced
    // by the real size followed by the block.
    body.resize(body.size() - 8);
    test::ByteBuilder block;
    block.i64(static_cast<int64_t>(p_block.size())).raw(std::string(p_block.begin(), p_block.end()));
    body.insert(body.end(), block.data().begin(), block.data().end());
    return project_of_body(body);
}

void open_project(t_TarvanoViewerProject& p_project, const SpecBytes& p_file) {
    auto in = test::bytes_stream(p_file);
    std::string version;
    // A failed ASSERT leaves this helper alone, not the test that called it, and it needs a
    // function returning void.
    ASSERT_EQ(p_project.LoadFromStream(*in, false, false, "01012000", "/p/project.xvk", version), 0);
}

TEST(ProjectSpecBlock, OpenedAndSavedKeepsItsBytesUntilChanged) {
    register_measurement_classes();
    t_ListeSailSpec list(true);
    test::fill_spec_list(list);
    SpecBytes old = test::spec_list_bytes(list, "05042023", 77);
    // Bytes after a short string's text, which no writer of this program leaves.
    old[9 + 4 + 1 + 20] = 0x5A;

    t_TarvanoViewerProject project;
    open_project(project, project_with_block(old));
    auto* specs = dynamic_cast<t_ListeSailSpec*>(project.f_sailSpecs.get());
    ASSERT_NE(specs, nullptr);
    ASSERT_NE(specs->FindByName("Mainsail"), nullptr);
    EXPECT_EQ(specs->f_LibraryVersion, "LIB-2024.1");
    // The old 05042023 stamp and the stray 0x5A both have to come back, which a block rebuilt from
    // the loaded list would lose.
    EXPECT_EQ(spec_block_of(project_file(project), old.size()), old);

    specs->FindByName("Mainsail")->f_Params.get_element(0)->f_Label = "Cloth of the sail";
    // One edited label is enough for the block to be written anew, now stamped 25042024.
    const SpecBytes fresh = test::spec_list_bytes(*specs, "25042024", 77);
    EXPECT_EQ(spec_block_of(project_file(project), fresh.size()), fresh);
}

TEST(ProjectSpecBlock, AnUnreadableBlockFailsTheOpenAndChangesNothing) {
    register_measurement_classes();
    t_ListeSailSpec list(true);
    test::fill_spec_list(list);
    t_TarvanoViewerProject project;
    open_project(project, project_with_block(test::spec_list_bytes(list, "25042024", 77)));
    const SpecBytes before = project_file(project);

    test::ByteBuilder pastTheEnd;
    // Announces 2147483647 entries and then ends, so the reader must fail on the missing data.
    pastTheEnd.stamp("25042024").i32(77).short_string("v").i32(0).i32(std::numeric_limits<int32_t>::max());
    test::ByteBuilder badKey;
    badKey.stamp("25042024").i32(77).short_string("v").i32(0).i32(1);
    badKey.short_string("S").u8(0).u8(0).i32(0).i32(0).i32(0).i32(0);
    badKey.i32(1).i32(-4).short_string("").i32(1).i32(0).i32(0).i32(0);
    for (const SpecBytes& block : {pastTheEnd.data(), badKey.data()}) {
        auto in = test::bytes_stream(project_with_block(block));
        std::string version;
        EXPECT_THROW(project.LoadFromStream(*in, false, false, "01012000", "/p/project.xvk", version),
                     EReadError);
        // The comparison takes in the whole file, so a failed open may not leave even part of its
        // work in the project. The second block also meets a project that has already been through
        // one failure.
        EXPECT_EQ(project_file(project), before);
    }
}

} // namespace
} // namespace tv
