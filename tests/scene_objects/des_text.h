// Scene-object blocks in tests: the lines an element writes, and lines read back into a scene
// through the scene reader with the scene-object kinds registered.
#pragma once

#include "platform/string_list.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/string_lists.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace tv::test {

inline std::vector<std::string> written(t_element3D& p_element) {
    TStringList text;
    p_element.Ecrire_DansStringList(text, "", nullptr, false, false);
    return lines_of(text);
}

// Reads the lines into the scene; the names of the anchors made go to p_anchors when given.
inline void read_lines(const std::vector<std::string>& p_lines, t_elt3d_complexe& p_scene,
                       TStringList* p_anchors = nullptr) {
    ElementKindRegistry registry;
    register_scene_object_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    for (const std::string& line : p_lines)
        text.Add(line);
    ReadDesScene("", &text, p_scene, nullptr, nullptr, p_anchors, "");
    p_scene.reassigne_scene(&p_scene);
}

// Reads the lines into the scene and gives the element read last, which must be a T.
template <class T> T& read_last(const std::vector<std::string>& p_lines, t_elt3d_complexe& p_scene) {
    read_lines(p_lines, p_scene);
    const t_liste_elements_3d& elements = p_scene.Getelements();
    auto* element =
        elements.GetCount() > 0 ? dynamic_cast<T*>(elements.get_element(elements.GetCount() - 1)) : nullptr;
    if (element == nullptr)
        throw std::logic_error("the lines read give no element of the kind asked for");
    return *element;
}

} // namespace tv::test
