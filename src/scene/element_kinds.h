// The registry of element kinds: how the scene-description reader creates the parameter object
// and the element of each kind it meets. The element classes live in the subsystems above the
// scene (rig, scene objects, boat); each registers its kinds by an explicit call at start-up (the
// shell makes these calls, and so do tests, since static initialisers of static libraries may
// never run). A kind that nobody registered creates nothing.
#pragma once

#include "scene/des_vocabulary.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace tv {

class t_element3D;
class t_pElt;

// How one kind is created, and the reader's extra steps for the kinds that have them.
struct ElementKindEntry {
    // A new parameter object with the kind's defaults.
    std::function<std::unique_ptr<t_pElt>()> create_params;
    // The element built from its parameter object, which it takes over and keeps for its lifetime
    // (the reader still reads it after placing the element). Frames (kinds 52, 75 and 79) return
    // a t_repere_cplx.
    std::function<std::unique_ptr<t_element3D>(std::unique_ptr<t_pElt>)> create_element;
    // Kinds with a file path: stores the "chemin=" text as read (an empty text already replaced by
    // the project folder) and the project folder. The reader hands over only a folder that
    // check_element_path accepts inside the project (the results set excepted, which names its
    // batch file there and opens nothing); a refused one is reported and never stored.
    std::function<void(t_pElt&, const std::string& p_chemin, const std::string& p_projectFolder)> set_chemin;
    // Cones: the cone's length along its local z.
    std::function<float(const t_pElt&)> cone_length;
    // Half tubes: marks the parameters before the element is created.
    std::function<void(t_pElt&)> before_create;
    // Attachment-based positioning: computes its triangle once it is placed.
    std::function<void(t_element3D&)> after_place;
};

class ElementKindRegistry {
public:
    // The kinds that create an element, and the frame kinds with a parameter object.
    static bool IsCreationKind(DesElementKind p_kind);
    static bool IsFrameKind(DesElementKind p_kind);
    // Kinds whose parameters hold a file path ("chemin=").
    static bool HasPath(DesElementKind p_kind);

    // Registers a kind; false, and nothing registered, for a kind outside the creation table and
    // the frame kinds, or without both factories. A later registration replaces an earlier one.
    // Kinds are registered at start-up (or in a test's own registry), before any thread reads a
    // description: a registry is not changed while the reader uses it.
    bool Register(DesElementKind p_kind, ElementKindEntry p_entry);
    // Nil when the kind is not registered.
    const ElementKindEntry* Find(DesElementKind p_kind) const;

    // The registry the reader uses: the one installed by the innermost ScopedElementKindRegistry,
    // else the process-wide one.
    static ElementKindRegistry& Current();

private:
    friend class ScopedElementKindRegistry;
    std::array<std::unique_ptr<ElementKindEntry>, 256> f_entries;
};

// The element of a kind made from its own parameter class, as ElementKindEntry::create_element
// wants it; nil for parameters of another class.
template <class Element, class Params>
std::unique_ptr<t_element3D> create_element_from(std::unique_ptr<t_pElt> p_params) {
    if (dynamic_cast<Params*>(p_params.get()) == nullptr)
        return nullptr;
    return std::make_unique<Element>(std::unique_ptr<Params>(static_cast<Params*>(p_params.release())));
}

// Installs a registry for the lifetime of the scope and puts the previous one back afterwards.
class ScopedElementKindRegistry {
public:
    explicit ScopedElementKindRegistry(ElementKindRegistry& p_registry);
    ~ScopedElementKindRegistry();
    ScopedElementKindRegistry(const ScopedElementKindRegistry&) = delete;
    ScopedElementKindRegistry& operator=(const ScopedElementKindRegistry&) = delete;

private:
    ElementKindRegistry* f_previous;
};

// Registers a kind whose parameter object and element are made by their own classes alone.
template <class Element, class Params>
bool register_kind_from(ElementKindRegistry& p_registry, DesElementKind p_kind) {
    ElementKindEntry entry;
    entry.create_params = [] { return std::make_unique<Params>(); };
    entry.create_element = create_element_from<Element, Params>;
    return p_registry.Register(p_kind, std::move(entry));
}

} // namespace tv
