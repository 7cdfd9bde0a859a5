#include "surface/skeleton.h"

namespace tv {

// The induced sections are the control sections as they stand; the intermediate sections and
// their shape laws over the height come with the rebuild of the section frames.
void t_skeleton::calculerSectionsInduites() {
    f_SectionsInduites->Clear();
    for (int32_t i = 0; i < f_SectionsDeControle->GetCount(); ++i)
        f_SectionsInduites->InsererProfil(i,
                                          std::make_unique<t_Profil>(*f_SectionsDeControle->get_Section(i)));
}

} // namespace tv
