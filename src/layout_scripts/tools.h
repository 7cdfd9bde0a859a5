// The yarn-density tools of a zone, owned by the zone; the density tools and their stream fill
// the class.
#pragma once

namespace tv {

class t_listeTools {};

} // namespace tv
