/*
 * Builds, without throwing them, the registry's two exceptions, with the class name concerned set
 * into a fixed message.
 */
#include "foundation/class_registry.h"

namespace tv {

EClassNotFound EClassNotFound::Named(std::string_view name) {
    return EClassNotFound(format_message("Class %s not found", {name}));
}

EDuplicateClassName EDuplicateClassName::Named(std::string_view name) {
    return EDuplicateClassName(format_message("A class named %s already exists", {name}));
}

} // namespace tv
