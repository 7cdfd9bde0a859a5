// The meshes of a zone's panels and internal patches made ready for flattening, one per panel, and
// their list. The zone owns them as caches; the panel development fills the classes.
#pragma once

namespace tv {

class t_3dAdevelopper {};

class t_liste_3dAdevelopper {};

} // namespace tv
