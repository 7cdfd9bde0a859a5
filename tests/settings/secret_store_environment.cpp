// Every settings test runs with passwords kept in memory: no test reaches the desktop keyring
// or writes a secrets file, whatever session the tests were started from.
#include "platform/secrets.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

class MemorySecretsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { f_previous = set_secret_store(&f_store); }
    void TearDown() override { set_secret_store(f_previous); }

private:
    MemorySecretStore f_store;
    SecretStore* f_previous = nullptr;
};

[[maybe_unused]] ::testing::Environment* const memory_secrets =
    ::testing::AddGlobalTestEnvironment(new MemorySecretsEnvironment);

} // namespace
} // namespace tv
