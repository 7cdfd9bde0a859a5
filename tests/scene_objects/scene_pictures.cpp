/*
 * Builds a scene from description text and renders it to pixels. read_scene reads the text with
 * the rig and scene-object kinds registered, then recalculates the 3D data; draw_scene renders
 * that built scene into an offscreen context of the asked size.
 */
#include "scene_pictures.h"

#include "foundation/mat44.h"
#include "platform/string_list.h"
#include "rig/rig_kinds.h"
#include "scene/des_reader.h"
#include "scene/element_kinds.h"
#include "scene_objects/scene_object_kinds.h"
#include "support/picture_compare.h"

#include <GL/gl.h>

namespace tv::test {

void read_scene(const char* p_texte, t_elt3d_complexe& p_scene) {
    ElementKindRegistry registry;
    register_rig_kinds(registry);
    register_scene_object_kinds(registry);
    ScopedElementKindRegistry scoped(registry);
    TStringList text;
    text.SetText(p_texte);
    ReadDesScene("", &text, p_scene, nullptr, nullptr, nullptr, "");
    p_scene.reassigne_scene(&p_scene);
    p_scene.Recalculer3D();
}

RgbaPicture draw_scene(t_elt3d_complexe& p_scene, const PictureView& p_vue) {
    // OpenGL calls need a current context, so this comes before them and must outlive the drawing
    // until ReadPixels has run.
    OffscreenContext context(p_vue.width, p_vue.height);
    p_scene.SetUseTransparency(false);
    begin_lit_ortho_picture(p_vue.left, p_vue.right, p_vue.bottom, p_vue.top, -20, 20);
    glRotatef(p_vue.tiltX, 1, 0, 0);
    glRotatef(p_vue.turnY, 0, 1, 0);
    p_scene.glDessiner3d_Tout(mat44_identity(), false, false, t_ensemble_a_dessiner::All(), false, false,
                              true, true, true, true, false, 0);
    return context.ReadPixels();
}

} // namespace tv::test
