// The additional panels of a zone: panels laid over the zone that its seams do not make. The zone
// owns the list; the additional-panel records and their stream fill the class.
#pragma once

namespace tv {

class t_additionalPanelList {};

} // namespace tv
