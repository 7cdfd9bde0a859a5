// The surface definition built from a skeleton, with an allocation made to fail at every place in
// turn: each failure must leave nothing behind. This program replaces the global operator new for
// that purpose (with malloc, so the sanitizers still see every block); the failure is armed only
// around the call under test, on this thread.
#include "sail_surface_fixtures.h"

#include "surface/definition_surface.h"
#include "surface/surface_from_skeleton.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Allocations left before one fails; below 0, none fails.
thread_local long t_allocations_before_failure = -1;

} // namespace

namespace {

void* allocate(std::size_t p_size) {
    if (t_allocations_before_failure == 0) {
        t_allocations_before_failure = -1;
        throw std::bad_alloc();
    }
    if (t_allocations_before_failure > 0)
        --t_allocations_before_failure;
    if (void* block = std::malloc(p_size == 0 ? 1 : p_size))
        return block;
    throw std::bad_alloc();
}

void* allocate_or_null(std::size_t p_size) noexcept {
    try {
        return allocate(p_size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

// Every form without an alignment is replaced, so that each block goes back the way it came.
void* operator new(std::size_t p_size) {
    return allocate(p_size);
}
void* operator new[](std::size_t p_size) {
    return allocate(p_size);
}
void* operator new(std::size_t p_size, const std::nothrow_t&) noexcept {
    return allocate_or_null(p_size);
}
void* operator new[](std::size_t p_size, const std::nothrow_t&) noexcept {
    return allocate_or_null(p_size);
}
void operator delete(void* p_block) noexcept {
    std::free(p_block);
}
void operator delete[](void* p_block) noexcept {
    std::free(p_block);
}
void operator delete(void* p_block, std::size_t) noexcept {
    std::free(p_block);
}
void operator delete[](void* p_block, std::size_t) noexcept {
    std::free(p_block);
}
void operator delete(void* p_block, const std::nothrow_t&) noexcept {
    std::free(p_block);
}
void operator delete[](void* p_block, const std::nothrow_t&) noexcept {
    std::free(p_block);
}

namespace tv {
namespace {

using test::SectionSpec;
using test::SkeletonSpec;

TEST(SurfaceFromSkeletonFailures, AnAllocationFailingAnywhereInTheBuildLeavesNothingBehind) {
    SkeletonSpec foot;
    foot.surBordure = true;
    foot.sections = {{0.25f, 0.25f, 0.1f}, {0.5f, 0.5f, 0.1f}, {0.75f, 0.75f, 0.1f}};
    SkeletonSpec head = foot;
    head.surBordure = false;
    head.surCorne = true;
    for (const SkeletonSpec* spec : {&foot, &head}) {
        const std::unique_ptr<t_skeleton> sk = test::skeleton_from(*spec, nullptr);
        // A first build fills the skeleton's caches: the failures below fall in the build itself.
        const std::unique_ptr<t_definition_surface_coons> reference = BuildCoonsDefinitionFromSkeleton(*sk);
        long failures = 0;
        for (long k = 0;; ++k) {
            t_allocations_before_failure = k;
            try {
                const std::unique_ptr<t_definition_surface_coons> def = BuildCoonsDefinitionFromSkeleton(*sk);
                t_allocations_before_failure = -1;
                // Failures on the way changed nothing the build reads.
                EXPECT_EQ(def->nbProfile_verticaux(), reference->nbProfile_verticaux());
                EXPECT_EQ(def->nbProfile_horizontaux(), reference->nbProfile_horizontaux());
                EXPECT_EQ(def->f_ValeurRecouvrementChute, reference->f_ValeurRecouvrementChute);
                break;
            } catch (const std::bad_alloc&) {
                t_allocations_before_failure = -1;
                ++failures;
            }
        }
        // The joined verticals and the splines allocate many times over.
        EXPECT_GT(failures, 20);
    }
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

} // namespace
} // namespace tv
