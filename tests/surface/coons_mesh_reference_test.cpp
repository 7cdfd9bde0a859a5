// The whole meshes of the end-to-end sails against the meshes the surface built when they were
// recorded: any change to how the surface is computed must leave every grid point within a
// millionth of the sail's size. The recording is data/end_to_end_meshes.bin; to record it again
// after a change of the surface that is meant to move the points, run this test with
// TV_RECORD_MESHES=1 and check the pictures of the end-to-end sails.
#include "sail_surface_fixtures.h"
#include "skeleton_block.h"
#include "support/source_paths.h"

#include "foundation/version_stream.h"
#include "platform/number_text.h"
#include "platform/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tv {
namespace {

const std::string kRecording = std::string(TV_SURFACE_TEST_DATA) + "/end_to_end_meshes.bin";

// The grid points, row by row, of every patch of one sail.
struct SailMesh {
    struct Patch {
        int32_t rows = 0;
        int32_t cols = 0;
        std::vector<t_vect3> points;
    };
    std::vector<Patch> patches;
    // The diagonal of the points' bounding box.
    double size = 0;
};

std::vector<test::Block> end_to_end_sails() {
    test::Block flat;
    test::Block cambered;
    cambered.sections = {{0.25f, 0.25f, 0, 0.1f}, {0.5f, 0.5f, 0, 0.1f}, {0.75f, 0.75f, 0, 0.1f}};
    test::Block belowFoot;
    belowFoot.sections = {{-0.02f, -0.02f, 0, 0}, {0.5f, 0.5f, 0, 0}};
    return {flat, cambered, belowFoot};
}

SailMesh mesh_of(const test::Block& p_block) {
    test::SailWithSurface sail;
    sail.Prendre(p_block.read(&sail));
    sail.surface().BuildSurface();
    SailMesh mesh;
    t_vect3 low{1e30f, 1e30f, 1e30f};
    t_vect3 high{-1e30f, -1e30f, -1e30f};
    for (int32_t i = 0; i < sail.surface().GetNbPatchs(); ++i) {
        const t_patch& p = *sail.surface().GetPatch(i);
        mesh.patches.push_back({p.f_tailleMaillageForS, p.f_tailleMaillageForT, p.f_vertex});
        for (const t_vect3& v : p.f_vertex)
            for (size_t k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], v[k]);
                high[k] = std::max(high[k], v[k]);
            }
    }
    mesh.size = vect3_distance(low, high);
    return mesh;
}

// Coordinates are kept as whole numbers of a ten-millionth of the sail's size, each written as
// its difference from the straight continuation of the two points before it in its row, so that
// a smooth mesh takes few bytes.
double quantum_of(double p_size) {
    return p_size * 1e-7;
}

void put_varint(TStream& p_stream, int64_t p_value) {
    auto zigzag = static_cast<uint64_t>((p_value << 1) ^ (p_value >> 63));
    do {
        auto byte = static_cast<uint8_t>(zigzag & 0x7f);
        zigzag >>= 7;
        if (zigzag != 0)
            byte |= 0x80;
        p_stream.WriteBuffer(&byte, 1);
    } while (zigzag != 0);
}

int64_t get_varint(TStream& p_stream) {
    uint64_t zigzag = 0;
    for (int shift = 0;; shift += 7) {
        uint8_t byte = 0;
        p_stream.ReadBuffer(&byte, 1);
        zigzag |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0 || shift > 56)
            break;
    }
    return static_cast<int64_t>(zigzag >> 1) ^ -static_cast<int64_t>(zigzag & 1);
}

// The coordinates of one row at the quantum, through the predictor: written, or read back.
template <class Code> void code_row(int32_t p_count, Code p_code) {
    std::array<int64_t, 3> before{};
    std::array<int64_t, 3> last{};
    for (int32_t c = 0; c < p_count; ++c)
        for (size_t k = 0; k < 3; ++k) {
            const int64_t predicted = c == 0 ? 0 : c == 1 ? last[k] : 2 * last[k] - before[k];
            const int64_t value = p_code(c, k, predicted);
            before[k] = last[k];
            last[k] = value;
        }
}

void record(const std::vector<SailMesh>& p_meshes) {
    TMemoryStream stream;
    const auto count = static_cast<int32_t>(p_meshes.size());
    stream.WriteBuffer(&count, sizeof count);
    for (const SailMesh& m : p_meshes) {
        stream.WriteBuffer(&m.size, sizeof m.size);
        put_varint(stream, static_cast<int64_t>(m.patches.size()));
        const double q = quantum_of(m.size);
        for (const SailMesh::Patch& p : m.patches) {
            put_varint(stream, p.rows);
            put_varint(stream, p.cols);
            for (int32_t r = 0; r < p.rows; ++r)
                code_row(p.cols, [&](int32_t c, size_t k, int64_t predicted) {
                    const int64_t value = Round(static_cast<double>(p.points[size_t(r * p.cols + c)][k]) / q);
                    put_varint(stream, value - predicted);
                    return value;
                });
        }
    }
    compress_stream_in_place(stream);
    stream.SaveToFile(kRecording);
}

std::vector<SailMesh> recorded() {
    TMemoryStream stream;
    stream.LoadFromFile(kRecording);
    decompress_stream_in_place(stream);
    stream.SetPosition(0);
    int32_t count = 0;
    stream.ReadBuffer(&count, sizeof count);
    std::vector<SailMesh> meshes(static_cast<size_t>(count));
    for (SailMesh& m : meshes) {
        stream.ReadBuffer(&m.size, sizeof m.size);
        m.patches.resize(static_cast<size_t>(get_varint(stream)));
        const double q = quantum_of(m.size);
        for (SailMesh::Patch& p : m.patches) {
            p.rows = static_cast<int32_t>(get_varint(stream));
            p.cols = static_cast<int32_t>(get_varint(stream));
            p.points.resize(static_cast<size_t>(p.rows * p.cols));
            for (int32_t r = 0; r < p.rows; ++r)
                code_row(p.cols, [&](int32_t c, size_t k, int64_t predicted) {
                    const int64_t value = predicted + get_varint(stream);
                    p.points[size_t(r * p.cols + c)][k] = static_cast<float>(static_cast<double>(value) * q);
                    return value;
                });
        }
    }
    return meshes;
}

TEST(CoonsMeshReference, EndToEndSailsKeepTheirRecordedMeshes) {
    std::vector<SailMesh> meshes;
    for (const test::Block& b : end_to_end_sails())
        meshes.push_back(mesh_of(b));
    if (std::getenv("TV_RECORD_MESHES") != nullptr) {
        record(meshes);
        GTEST_SKIP() << "recorded " << kRecording;
    }
    const std::vector<SailMesh> before = recorded();
    ASSERT_EQ(before.size(), meshes.size());
    for (size_t s = 0; s < meshes.size(); ++s) {
        SCOPED_TRACE(testing::Message() << "sail " << s);
        const SailMesh& now = meshes[s];
        const SailMesh& then = before[s];
        ASSERT_EQ(now.patches.size(), then.patches.size());
        const double tolerance = 1e-6 * then.size;
        for (size_t i = 0; i < now.patches.size(); ++i) {
            ASSERT_EQ(now.patches[i].rows, then.patches[i].rows) << "patch " << i;
            ASSERT_EQ(now.patches[i].cols, then.patches[i].cols) << "patch " << i;
            for (size_t v = 0; v < now.patches[i].points.size(); ++v)
                ASSERT_LT(vect3_distance(now.patches[i].points[v], then.patches[i].points[v]), tolerance)
                    << "patch " << i << " point " << v;
        }
    }
}

} // namespace
} // namespace tv
