// A Bezier panel read back from a 2D DXF drawing.
#include "flat_panels/dxf_entities.h"
#include "flat_panels/image_base_canvas.h"

#include "platform/text_utils.h"

#include <memory>

namespace tv {

void t_ImageBase_canvas::LireFicDXF(const std::string& p_nomFic, bool p_vectoriseTexte, int32_t p_loadingMode,
                                    bool p_IgnoreElementsLayer7) {
    const std::unique_ptr<t_liste_dxf> liste = ReadAsciiDxfEntities(p_nomFic);
    if (p_IgnoreElementsLayer7)
        for (int32_t i = liste->GetCount() - 1; i >= 0; --i) {
            t_element_dxf e;
            liste->get_element(i, e);
            if (trim_text(e.layer) == "7")
                liste->supprime(i);
        }
    f_contour.reset();
    f_decoupes_internes.reset();
    f_traces_internes.reset();
    liste->extraire(f_contour, f_decoupes_internes, f_traces_internes, 1, &f_liste_ecriture, p_loadingMode);
    if (p_vectoriseTexte)
        VectoriserEcritures(0, true, false, -1);
    InitCadreVue();
}

} // namespace tv
