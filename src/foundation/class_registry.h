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

class EClassNotFound : public Exception {
public:
    using Exception::Exception;
    // "Class %s not found"
    static EClassNotFound Named(std::string_view name);
};

class EDuplicateClassName : public Exception {
public:
    using Exception::Exception;
    // "A class named %s already exists"
    static EDuplicateClassName Named(std::string_view name);
};

template <class Base> class ClassRegistry {
public:
    // One registered class: its stored name and how to create an empty instance of it.
    class RegisteredClass {
    public:
        RegisteredClass(std::string name, std::type_index type,
                        std::function<std::unique_ptr<Base>()> factory)
            : f_name(std::move(name)), f_type(type), f_factory(std::move(factory)) {}

        const std::string& GetName() const { return f_name; }
        std::type_index GetType() const { return f_type; }
        std::unique_ptr<Base> Create() const { return f_factory(); }

    private:
        std::string f_name;
        std::type_index f_type;
        std::function<std::unique_ptr<Base>()> f_factory;
    };

    // The registry that the start-up of each module fills.
    static ClassRegistry& Instance() {
        static ClassRegistry registry;
        return registry;
    }

    // Registers T under `name`. The same class under the same name again is ignored; a different
    // class under a name already taken raises EDuplicateClassName.
    template <class T> void RegisterClass(std::string_view name) {
        static_assert(std::is_base_of_v<Base, T>, "registered classes derive from the registry's base");
        const std::type_index type(typeid(T));
        auto found = f_classes.find(name);
        if (found != f_classes.end()) {
            if (found->second.GetType() == type)
                return;
            throw EDuplicateClassName::Named(name);
        }
        f_classes.emplace(std::string(name), RegisteredClass(std::string(name), type, [] {
                              return std::unique_ptr<Base>(std::make_unique<T>());
                          }));
    }

    // Raises EClassNotFound for a name that was never registered. Names are case-sensitive.
    const RegisteredClass& FindClass(std::string_view name) const {
        auto found = f_classes.find(name);
        if (found == f_classes.end())
            throw EClassNotFound::Named(name);
        return found->second;
    }

private:
    std::map<std::string, RegisteredClass, std::less<>> f_classes;
};

} // namespace tv
