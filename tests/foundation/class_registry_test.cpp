/*
 * Exercises a registry that maps names to classes derived from one base and creates objects from
 * them. A class is registered under a name, looked up by it, and the entry found then makes new
 * objects; the small sheet classes differ in the text they return, which shows which class was
 * built. Two tests use a local registry and one the shared instance, whose content outlives the
 * test.
 */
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
    ClassRegistry<Sheet> registry;
    registry.RegisterClass<MainSheet>("t_MainSheet");
    registry.RegisterClass<JibSheet>("t_JibSheet");

    const auto& main = registry.FindClass("t_MainSheet");
    EXPECT_EQ(main.GetName(), "t_MainSheet");
    const std::unique_ptr<Sheet> a = main.Create();
    const std::unique_ptr<Sheet> b = registry.FindClass("t_JibSheet").Create();
    EXPECT_EQ(a->Kind(), "main");
    EXPECT_EQ(b->Kind(), "jib");
    // Every creation is a new, empty object.
    EXPECT_NE(main.Create().get(), a.get());
}

TEST(ClassRegistry, ErrorsAndRepeatedRegistration) {
    ClassRegistry<Sheet> registry;
    registry.RegisterClass<MainSheet>("t_MainSheet");
    // The same class again is ignored.
    EXPECT_NO_THROW(registry.RegisterClass<MainSheet>("t_MainSheet"));
    EXPECT_EQ(registry.FindClass("t_MainSheet").Create()->Kind(), "main");

    // FAIL inside the try block catches the case where nothing is thrown.
    try {
        registry.RegisterClass<JibSheet>("t_MainSheet");
        FAIL() << "a second class under a taken name must be refused";
    } catch (const EDuplicateClassName& e) {
        EXPECT_EQ(e.Message(), "A class named t_MainSheet already exists");
    }
    // The refused registration must leave the first class in place under the name.
    EXPECT_EQ(registry.FindClass("t_MainSheet").Create()->Kind(), "main");

    // Lookup is case-sensitive, and an empty name is reported as not found like any other.
    for (const char* name : {"t_JibSheet", "t_mainsheet", ""}) {
        try {
            registry.FindClass(name);
            FAIL() << name;
        } catch (const EClassNotFound& e) {
            EXPECT_EQ(e.Message(), std::string("Class ") + name + " not found");
        }
    }
}

TEST(ClassRegistry, SharedInstancePerBase) {
    auto& shared = ClassRegistry<Sheet>::Instance();
    EXPECT_EQ(&shared, &ClassRegistry<Sheet>::Instance());
    // The name is not used elsewhere in these tests, because the entry stays in the shared
    // registry. Running the test again in one process is harmless, as repeating the same pair is
    // ignored.
    shared.RegisterClass<JibSheet>("t_SharedJibSheet");
    EXPECT_EQ(ClassRegistry<Sheet>::Instance().FindClass("t_SharedJibSheet").Create()->Kind(), "jib");
}

} // namespace
} // namespace tv
