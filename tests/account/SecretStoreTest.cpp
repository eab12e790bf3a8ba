/*
 * Runs the same checks against two kinds of SecretStore, one in memory and one on the system
 * keychain, through a parameterized fixture. A test opens a store, waits until it reports itself
 * loaded, changes it, then opens another over the same backing to see what lasted. The memory kind
 * forwards to one file-wide store, so both kinds keep state between opens and the fixture's
 * tear-down has to empty it. A separate test uses the keychain store without the fixture, to cover
 * writes made before its first read ends.
 */
#include "WaitUntil.h"
#include "account/KeychainSecretStore.h"
#include "account/MemorySecretStore.h"

#include <QCoreApplication>
#include <QUuid>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace korvel {
namespace {

const QStringList keys = {QStringLiteral("cognito_id_token"), QStringLiteral("cognito_email")};

// A service name of this run only, so the user's real items are never touched.
QString testService()
{
    // Built on the first call and reused, so stores opened later in the run name the same service
    // and find what earlier ones wrote.
    static const QString service = QStringLiteral("korvel-test-%1-%2")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(QUuid::createUuid().toString(QUuid::Id128));
    return service;
}

struct StoreKind {
    const char* name;
    // Makes a store over the same backing as the earlier ones of the test.
    std::function<std::unique_ptr<SecretStore>()> open;
};

class SecretStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    std::unique_ptr<SecretStore> openLoaded()
    {
        auto store = GetParam().open();
        bool ready = false;
        // The load is reported through a callback, so it is turned into a flag to wait on. Tests
        // can then treat a missing value as really missing, not as not yet read.
        store->whenLoaded(&context, [&] { ready = true; });
        EXPECT_TRUE(test::waitUntil([&] { return ready; }));
        return store;
    }
    // Queued keychain jobs run in order: a later read job sees every write
    // made before it.
    std::unique_ptr<SecretStore> reopen() { return openLoaded(); }

    void TearDown() override
    {
        auto store = openLoaded();
        for (const QString& key : keys)
            store->remove(key);
        // Opened only for its wait: its read is queued behind the removals, so once it has loaded
        // they are done and the next test starts empty.
        openLoaded();
    }

    QObject context;
};

TEST_P(SecretStoreContract, SetGetReplaceAndRemove)
{
    auto store = openLoaded();
    EXPECT_FALSE(store->get(keys[0]).has_value());

    store->set(QStringLiteral("first"), keys[0]);
    store->set(QStringLiteral("second"), keys[0]);
    store->set(QStringLiteral("ann@example.com \u00e9\u2014"), keys[1]);
    EXPECT_EQ(store->get(keys[0]), QStringLiteral("second"));

    auto reopened = reopen();
    EXPECT_EQ(reopened->get(keys[0]), QStringLiteral("second"));
    EXPECT_EQ(reopened->get(keys[1]), QStringLiteral("ann@example.com \u00e9\u2014"));

    reopened->remove(keys[0]);
    reopened->remove(keys[0]); // a missing item is no error
    EXPECT_FALSE(reopened->get(keys[0]).has_value());
    auto again = reopen();
    EXPECT_FALSE(again->get(keys[0]).has_value());
    EXPECT_EQ(again->get(keys[1]), QStringLiteral("ann@example.com \u00e9\u2014"));
}

TEST_P(SecretStoreContract, AnEmptyTextIsAValue)
{
    auto store = openLoaded();
    store->set(QString(), keys[0]);
    // An optional without a value is unequal to every QString, so this also proves that the item
    // is present. Qt's comparison treats null and empty strings as equal.
    EXPECT_EQ(store->get(keys[0]), QString());
    EXPECT_EQ(reopen()->get(keys[0]), QString());
}

// One memory store stands for the backing that every "reopened" store sees.
std::shared_ptr<MemorySecretStore> sharedMemory = std::make_shared<MemorySecretStore>();

class SharedMemoryStore final : public SecretStore {
public:
    std::optional<QString> get(const QString& key) const override { return sharedMemory->get(key); }
    void set(const QString& value, const QString& key) override { sharedMemory->set(value, key); }
    void remove(const QString& key) override { sharedMemory->remove(key); }
    void whenLoaded(QObject* context, std::function<void()> ready) override
    {
        sharedMemory->whenLoaded(context, std::move(ready));
    }
};

// The kind's name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, SecretStoreContract, ::testing::Values(
    StoreKind{"Memory", [] { return std::unique_ptr<SecretStore>(new SharedMemoryStore); }},
    StoreKind{"Keychain", [] { return std::unique_ptr<SecretStore>(new KeychainSecretStore(testService(), keys)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeychainSecretStore, WritesBeforeTheFirstReadEndsAreKept)
{
    KeychainSecretStore store(testService(), keys);
    // Written without waiting for the load. The value must be readable at once and must outlast
    // the load, whose own read could otherwise put an older state over it.
    store.set(QStringLiteral("new"), keys[0]);
    EXPECT_EQ(store.get(keys[0]), QStringLiteral("new"));
    ASSERT_TRUE(test::waitUntil([&] { return store.isLoaded(); }));
    EXPECT_EQ(store.get(keys[0]), QStringLiteral("new"));
    // Read back through a second store, which shows that the removal reached the keychain and not
    // just this object's memory. It also cleans up, as no fixture does so here.
    store.remove(keys[0]);
    KeychainSecretStore after(testService(), keys);
    ASSERT_TRUE(test::waitUntil([&] { return after.isLoaded(); }));
    EXPECT_FALSE(after.get(keys[0]).has_value());
}

} // namespace
} // namespace korvel
