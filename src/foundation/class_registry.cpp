#include "foundation/class_registry.h"

namespace tv {

EClassNotFound::EClassNotFound(std::string_view name)
    : Exception(format_message("Class %s not found", {name})) {}

EDuplicateClassName::EDuplicateClassName(std::string_view name)
    : Exception(format_message("A class named %s already exists", {name})) {}

} // namespace tv
