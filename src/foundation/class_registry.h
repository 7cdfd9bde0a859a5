// Registry of classes by name, through which a reader re-creates an object whose class name it
// found in a file. Names are stored in project files, so they must match the class names
// exactly; a registry is kept per base class, whose default constructor stands for the virtual
// constructor every subclass inherits or overrides.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/exceptions.h"

namespace tv {

// "Class %s not found"
class EClassNotFound : public Exception {
public:
    explicit EClassNotFound(std::string_view name);
};

// "A class named %s already exists"
class EDuplicateClassName : public Exception {
public:
    explicit EDuplicateClassName(std::string_view name);
};

template <class Base> class t_class_registry {
public:
    // One registered class: its stored name and how to create an empty instance of it.
    class t_registered_class {
    public:
        t_registered_class(std::string name, std::type_index type,
                           std::function<std::unique_ptr<Base>()> factory)
            : name_(std::move(name)), type_(type), factory_(std::move(factory)) {}

        const std::string& GetName() const { return name_; }
        std::type_index GetType() const { return type_; }
        std::unique_ptr<Base> create() const { return factory_(); }

    private:
        std::string name_;
        std::type_index type_;
        std::function<std::unique_ptr<Base>()> factory_;
    };

    // The registry that the start-up of each module fills.
    static t_class_registry& instance() {
        static t_class_registry registry;
        return registry;
    }

    // Registers T under `name`. The same class under the same name again is ignored; a different
    // class under a name already taken raises EDuplicateClassName.
    template <class T> void register_class(std::string_view name) {
        static_assert(std::is_base_of_v<Base, T>, "registered classes derive from the registry's base");
        const std::type_index type(typeid(T));
        auto found = classes_.find(name);
        if (found != classes_.end()) {
            if (found->second.GetType() == type)
                return;
            throw EDuplicateClassName(name);
        }
        classes_.emplace(std::string(name), t_registered_class(std::string(name), type, [] {
                             return std::unique_ptr<Base>(std::make_unique<T>());
                         }));
    }

    // Raises EClassNotFound for a name that was never registered. Names are case-sensitive.
    const t_registered_class& find_class(std::string_view name) const {
        auto found = classes_.find(name);
        if (found == classes_.end())
            throw EClassNotFound(name);
        return found->second;
    }

private:
    std::map<std::string, t_registered_class, std::less<>> classes_;
};

} // namespace tv
