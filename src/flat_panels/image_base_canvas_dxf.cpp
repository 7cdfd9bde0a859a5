// A Bezier panel read back from a 2D DXF drawing.
#include "flat_panels/dxf_entities.h"
#include "flat_panels/image_base_canvas.h"

#include "platform/notifier.h"
#include "platform/text_utils.h"

#include <memory>

namespace tv {

void t_ImageBase_canvas::LireFicDXF(const std::string& p_nomFic, bool p_vectoriseTexte, int32_t p_loadingMode,
                                    bool p_IgnoreElementsLayer7) {
    // The entities are filtered in this list before extraire sorts them into outline, cuts and
    // traces, so ignored ones reach none of the three.
    const std::unique_ptr<t_liste_dxf> liste = ReadAsciiDxfEntities(p_nomFic, GetDxfLimits());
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
    // The strokes of the lettering spend from what the reading and the chaining left.
    f_dxfLeftOut = liste->f_leftOut;
    // Comes after extraire, which is handed the lettering list, and after f_dxfLeftOut is
    // assigned, since that assignment would overwrite what Report puts there.
    if (p_vectoriseTexte) {
        VectoriserEcritures(0, true, false, -1, &liste->f_budget);
        liste->f_budget.Report(f_dxfLeftOut);
    }
    InitCadreVue();
}

} // namespace tv

namespace tv {

// The base class reads the points, and the paths are then built from them without merging or
// removal of duplicates.
void t_ImageBase_canvas::LireLectra(const std::string& p_nomFic, const std::string& p_Ext) {
    t_ImageBase::LireLectra(p_nomFic, p_Ext);
    LireFromTypePoint(false, false);
}

void t_ImageBase_canvas::LireFic3DP(const std::string& p_nomFic) {
    t_ImageBase::LireFic3DP(p_nomFic);
    LireFromTypePoint(false, false);
}

void t_ImageBase_canvas::LireLaizeVostrel(t_lignes_texte& F, int32_t mode, float& angle, float& refX,
                                          float& refY) {
    t_ImageBase::LireLaizeVostrel(F, mode, angle, refX, refY);
    LireFromTypePoint(false, false);
}

void t_ImageBase_canvas::lire_Laizes_ntv(t_lignes_texte& F, int32_t p_inutilise, bool p_vectorMarks,
                                         bool& pv_vide, int32_t p_inutilise2) {
    t_ImageBase::lire_Laizes_ntv(F, p_inutilise, p_vectorMarks, pv_vide, p_inutilise2);
    // A panel read as empty is initialised instead of built; otherwise duplicates are removed and
    // consecutive elements merged.
    if (pv_vide)
        initialiseLaize();
    else
        LireFromTypePoint(true, true);
    // Done last and in both cases, here without a budget, unlike the DXF reading.
    if (p_vectorMarks)
        VectoriserEcritures(0, true, false, -1);
}

// Only shows a notice: the file name is ignored and nothing is written.
void t_ImageBase_canvas::EcrireISO(const std::string& /*p_nomFic*/) {
    Notice("Fonction non disponible");
}

} // namespace tv
