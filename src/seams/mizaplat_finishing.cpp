// The finishing stages of a developed strip. Until the seam points, broadseam corrections,
// overlaps, hems, internal lines and take-ups are written, these leave the shape as the
// unrolling made it: outline, grain ids, orientation and placement are complete without them.
#include "seams/mizaplat.h"

#include "seams/mizaplat_bande.h"

namespace tv {

void t_mizaplat::CorrigerBroadseams(t_bandeDeveloppement& /*p_bande*/, bool /*p_lissage*/) {}

void t_mizaplat::RedresserBroadseams(t_bandeDeveloppement& /*p_bande*/) {}

void t_mizaplat::PoserRecouvrements(t_bandeDeveloppement& /*p_bande*/) {}

void t_mizaplat::PlacerPointsCoutures(t_bandeDeveloppement& /*p_bande*/) {}

void t_mizaplat::SensParcoursCoutures(t_bandeDeveloppement& /*p_bande*/) {}

void t_mizaplat::PoserElementsInternes(t_bandeDeveloppement& /*p_bande*/) {}

void t_mizaplat::AppliquerPostModifications(t_bandeDeveloppement& /*p_bande*/) {}

void t_mizaplat::PoserNoeudsIsoles(t_bandeDeveloppement& /*p_bande*/) {}

void t_mizaplat::TransfererTakeUp(t_bandeDeveloppement& /*p_bande*/) {}

} // namespace tv
