/*
 * Holds the factories of the element kinds in a table indexed by kind and decides which kinds may
 * enter it. Register checks a kind against the fixed lists before it stores the entry, and Find
 * reads the slot back, null while it is empty. Current chooses between a process-wide table and
 * the one that a scope has put in the shared atomic pointer. Each scope restores the pointer it
 * replaced, so nested scopes must end in the reverse order of their creation.
 */
#include "scene/element_kinds.h"

#include "scene/element3d.h"
#include "scene/pelt.h"

#include <algorithm>
#include <atomic>

namespace tv {

namespace {

// The kinds that create an element when read; every other element keyword is recognised and
// skipped.
constexpr std::array<DesElementKind, 40> kCreationKinds{
    1,  2,  3,  4,  5,  6,  7,  17, 19, 23, 34, 37, 39, 40, 47, 48, 49, 50, 51, 53,
    54, 55, 56, 57, 67, 68, 69, 71, 72, 74, 76, 77, 78, 79, 80, 81, 83, 84, 85, 86};
constexpr std::array<DesElementKind, 6> kPathKinds{7, 23, 68, 72, 74, 79};

// Atomic, so that a registry installed on one thread is seen whole by another.
std::atomic<ElementKindRegistry*> g_installed{nullptr};

bool contains(const auto& p_kinds, DesElementKind p_kind) {
    return std::find(p_kinds.begin(), p_kinds.end(), p_kind) != p_kinds.end();
}

} // namespace

bool ElementKindRegistry::IsCreationKind(DesElementKind p_kind) {
    return contains(kCreationKinds, p_kind);
}

bool ElementKindRegistry::IsFrameKind(DesElementKind p_kind) {
    return p_kind == kDesKindRepereMat || p_kind == kDesKindDhowRig || p_kind == kDesKindFsiBatch;
}

bool ElementKindRegistry::HasPath(DesElementKind p_kind) {
    return contains(kPathKinds, p_kind);
}

bool ElementKindRegistry::Register(DesElementKind p_kind, ElementKindEntry p_entry) {
    if (!IsCreationKind(p_kind) && !IsFrameKind(p_kind))
        return false;
    if (!p_entry.create_params || !p_entry.create_element)
        return false;
    // A second registration destroys the earlier entry, so a pointer that Find returned for this
    // kind before then must no longer be used.
    f_entries[p_kind] = std::make_unique<ElementKindEntry>(std::move(p_entry));
    return true;
}

const ElementKindEntry* ElementKindRegistry::Find(DesElementKind p_kind) const {
    return f_entries[p_kind].get();
}

ElementKindRegistry& ElementKindRegistry::Current() {
    static ElementKindRegistry process_wide;
    ElementKindRegistry* installed = g_installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : process_wide;
}

// Only the address is kept, so the registry must outlive the scope.
ScopedElementKindRegistry::ScopedElementKindRegistry(ElementKindRegistry& p_registry)
    : f_previous(g_installed.exchange(&p_registry, std::memory_order_acq_rel)) {}

ScopedElementKindRegistry::~ScopedElementKindRegistry() {
    g_installed.store(f_previous, std::memory_order_release);
}

} // namespace tv
