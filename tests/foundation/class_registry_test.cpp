#include "foundation/class_registry.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

class Sheet {
public:
    virtual ~Sheet() = default;
    virtual std::string Kind() const { return "base"; }
};

class MainSheet : public Sheet {
public:
    std::string Kind() const override { return "main"; }
};

class JibSheet : public Sheet {
public:
    std::string Kind() const override { return "jib"; }
};

TEST(ClassRegistry, FindsAndCreatesRegisteredClasses) {
    t_class_registry<Sheet> registry;
    registry.register_class<MainSheet>("t_MainSheet");
    registry.register_class<JibSheet>("t_JibSheet");

    const auto& main = registry.find_class("t_MainSheet");
    EXPECT_EQ(main.GetName(), "t_MainSheet");
    const std::unique_ptr<Sheet> a = main.create();
    const std::unique_ptr<Sheet> b = registry.find_class("t_JibSheet").create();
    EXPECT_EQ(a->Kind(), "main");
    EXPECT_EQ(b->Kind(), "jib");
    // Every creation is a new, empty object.
    EXPECT_NE(main.create().get(), a.get());
}

TEST(ClassRegistry, ErrorsAndRepeatedRegistration) {
    t_class_registry<Sheet> registry;
    registry.register_class<MainSheet>("t_MainSheet");
    // The same class again is ignored.
    EXPECT_NO_THROW(registry.register_class<MainSheet>("t_MainSheet"));
    EXPECT_EQ(registry.find_class("t_MainSheet").create()->Kind(), "main");

    try {
        registry.register_class<JibSheet>("t_MainSheet");
        FAIL() << "a second class under a taken name must be refused";
    } catch (const EDuplicateClassName& e) {
        EXPECT_EQ(e.Message(), "A class named t_MainSheet already exists");
    }
    EXPECT_EQ(registry.find_class("t_MainSheet").create()->Kind(), "main");

    for (const char* name : {"t_JibSheet", "t_mainsheet", ""}) {
        try {
            registry.find_class(name);
            FAIL() << name;
        } catch (const EClassNotFound& e) {
            EXPECT_EQ(e.Message(), std::string("Class ") + name + " not found");
        }
    }
}

TEST(ClassRegistry, SharedInstancePerBase) {
    auto& shared = t_class_registry<Sheet>::instance();
    EXPECT_EQ(&shared, &t_class_registry<Sheet>::instance());
    shared.register_class<JibSheet>("t_SharedJibSheet");
    EXPECT_EQ(t_class_registry<Sheet>::instance().find_class("t_SharedJibSheet").create()->Kind(), "jib");
}

} // namespace
} // namespace tv
