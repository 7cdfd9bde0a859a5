// The curve kinds by their stored kind tag.
#include "curves/courbe.h"
#include "curves/courbe_bezier.h"
#include "curves/courbe_cubik.h"
#include "curves/courbe_parabolik.h"
#include "curves/courbe_spolaire.h"

namespace tv {

// The tag arrives already read, so the stream must stand at the first byte of the parameter block.
// The loader of the matching kind then consumes that block, using the version to decide on its
// layout.
std::unique_ptr<t_courbe> CourbeFromStream(int32_t p_tag, TStream& p_stream, t_vect3 p_p1, t_vect3 p_p2,
                                           const t_chaine8& p_version) {
    switch (p_tag) {
    case static_cast<int32_t>(t_type_courbe::parabolik):
        return t_courbe_parabolik::loadfromStream_pse(p_stream, p_p1, p_p2, p_version);
    case static_cast<int32_t>(t_type_courbe::cubik):
        return t_courbe_cubik::loadfromStream_pse(p_stream, p_p1, p_p2, p_version);
    case static_cast<int32_t>(t_type_courbe::bezier):
        return t_courbe_bezier::loadfromStream_pse(p_stream, p_p1, p_p2, p_version);
    case static_cast<int32_t>(t_type_courbe::spolaire):
        return t_courbe_spolaire::loadfromStream_pse(p_stream, p_p1, p_p2, p_version);
    default:
        // An unknown tag reads nothing from the stream and yields null, which the caller has to
        // check before using the curve.
        return nullptr;
    }
}

} // namespace tv
