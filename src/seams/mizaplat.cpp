// The development job: construction and the shapes it hands out.
#include "seams/mizaplat.h"

#include <utility>

namespace tv {

t_mizaplat::t_mizaplat(std::unique_ptr<t_3dAdevelopper> p_maillage) : f_maillage(std::move(p_maillage)) {}

t_mizaplat::~t_mizaplat() = default;

} // namespace tv
