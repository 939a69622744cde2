// The saved sign-in against a real Secret Service. These tests run only through
// secret_service_session.sh, which gives them a private D-Bus session and a keyring of their own
// (or none): run directly, they would read and write the user's own keyring, so they skip.
//
// The game reads and writes its sign-in between two frames, so none of these calls may wait for a
// person: every test also watches the bus and fails when a keyring password dialog was asked for.
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "website/credential_store.h"
#include "website/saved_sign_in.h"

namespace {

std::string sessionMode() {
    const char* mode = std::getenv("VEXMOR_SECRET_SERVICE");
    return mode == nullptr ? "" : mode;
}

#define REQUIRE_SESSION(...)                                                                 \
    do {                                                                                     \
        const std::string mode = sessionMode();                                              \
        if (mode == "missing-tools") GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is missing"; \
        bool wanted = false;                                                                 \
        for (const char* m : {__VA_ARGS__}) wanted = wanted || mode == m;                    \
        if (!wanted) GTEST_SKIP() << "runs only inside tests/website/secret_service_session.sh"; \
    } while (false)

constexpr const char* kMarkerInterface = "net.vexmor.Test.PromptWatch";

// Counts the keyring dialogs asked for on the session bus. A Secret Service shows its password
// dialog when a client calls Prompt on a prompt object, and from then on the client waits for a
// person. The watch is a bus monitor of its own; it sees the calls of every connection.
class PromptWatch {
public:
    PromptWatch() {
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (address != nullptr) {
            monitor_ = g_dbus_connection_new_for_address_sync(
                address,
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &error);
            g_free(address);
        }
        if (monitor_ == nullptr) {
            problem_ = error != nullptr ? error->message : "no session bus";
            g_clear_error(&error);
            return;
        }
        g_dbus_connection_add_filter(monitor_, &PromptWatch::see, this, nullptr);
        const std::string marker = std::string("type='signal',interface='") + kMarkerInterface + "'";
        const gchar* rules[] = {"type='method_call',interface='org.freedesktop.Secret.Prompt',member='Prompt'",
                                marker.c_str(), nullptr};
        GVariant* reply = g_dbus_connection_call_sync(
            monitor_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring",
            "BecomeMonitor", g_variant_new("(^asu)", rules, 0u), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
        if (reply != nullptr) g_variant_unref(reply);
        if (error != nullptr) {
            problem_ = error->message;
            g_clear_error(&error);
        }
    }
    ~PromptWatch() {
        if (monitor_ == nullptr) return;
        g_dbus_connection_close_sync(monitor_, nullptr, nullptr);
        g_object_unref(monitor_);
    }
    PromptWatch(const PromptWatch&) = delete;
    PromptWatch& operator=(const PromptWatch&) = delete;

    // Empty when the watch runs.
    const std::string& problem() const { return problem_; }

    // The dialogs asked for so far. The bus hands a monitor the messages of one sender in the
    // order they were sent, so once a marker sent now has arrived, every earlier call has too.
    int promptsAsked() {
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (bus == nullptr) return -1;
        const int marker = ++markersSent_;
        g_dbus_connection_emit_signal(bus, nullptr, "/net/vexmor/Test", kMarkerInterface, "Marker",
                                      g_variant_new("(i)", marker), nullptr);
        g_dbus_connection_flush_sync(bus, nullptr, nullptr);
        g_object_unref(bus);
        for (int i = 0; i < 2000 && markersSeen_.load() < marker; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return markersSeen_.load() < marker ? -1 : prompts_.load();
    }

private:
    // Runs on the bus's own thread. Calls and signals seen are dropped here, as a monitor may not
    // answer them; replies go on (one of them is the answer to BecomeMonitor).
    static GDBusMessage* see(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer self) {
        const GDBusMessageType type = g_dbus_message_get_message_type(message);
        if (!incoming || (type != G_DBUS_MESSAGE_TYPE_METHOD_CALL && type != G_DBUS_MESSAGE_TYPE_SIGNAL)) return message;
        auto* watch = static_cast<PromptWatch*>(self);
        const char* interface = g_dbus_message_get_interface(message);
        if (interface != nullptr && std::strcmp(interface, "org.freedesktop.Secret.Prompt") == 0) ++watch->prompts_;
        if (interface != nullptr && std::strcmp(interface, kMarkerInterface) == 0) ++watch->markersSeen_;
        g_object_unref(message);
        return nullptr;
    }

    GDBusConnection* monitor_ = nullptr;
    std::string problem_;
    std::atomic<int> prompts_{0};
    std::atomic<int> markersSeen_{0};
    int markersSent_ = 0;
};

// Every test of a session with a bus: at its end, no keyring dialog was asked for.
class KeyringTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) return;
        watch_.emplace();
        ASSERT_EQ(watch_->problem(), "");
    }
    void TearDown() override {
        if (watch_) {
            EXPECT_EQ(watch_->promptsAsked(), 0) << "the keyring was asked to show a password dialog";
        }
    }

private:
    std::optional<PromptWatch> watch_;
};

using SecretStore = KeyringTest;
using SecretStoreLocked = KeyringTest;
using SecretStoreMissing = KeyringTest;

// The default collection of the session's own Secret Service, through the library's shared proxy.
SecretCollection* defaultCollection() {
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
    if (service == nullptr) return nullptr;
    SecretCollection* collection =
        secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
    g_object_unref(service);
    return collection;
}

// Items stored for a target, and how many of them are locked; found without unlocking anything.
struct Found {
    int items = 0;
    int locked = 0;
};

Found findEntries(const std::string& target) {
    const SecretSchema schema = {"net.vexmor.Credential", SECRET_SCHEMA_NONE,
                                 {{"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    GHashTable* attributes = secret_attributes_build(&schema, "target", target.c_str(), "user", "vex-mor", nullptr);
    GList* items = secret_service_search_sync(nullptr, &schema, attributes, SECRET_SEARCH_ALL, nullptr, nullptr);
    g_hash_table_unref(attributes);
    Found found;
    for (GList* at = items; at != nullptr; at = at->next) {
        ++found.items;
        if (secret_item_get_locked(SECRET_ITEM(at->data))) ++found.locked;
    }
    g_list_free_full(items, g_object_unref);
    return found;
}

}  // namespace

TEST_F(SecretStore, KeepsOneSignInPerWebsite) {
    REQUIRE_SESSION("unlocked");
    const std::string site = "https://vex-mor.net";
    const std::string local = "http://localhost:8080";
    EXPECT_EQ(loadSavedSignIn(site).token, "");

    ASSERT_TRUE(saveSavedSignIn({"Ann", "token-1"}, site));
    ASSERT_TRUE(saveSavedSignIn({"Bob", "token-2"}, local));
    SavedSignIn loaded = loadSavedSignIn(site);
    EXPECT_EQ(loaded.name, "Ann");
    EXPECT_EQ(loaded.token, "token-1");
    EXPECT_EQ(loadSavedSignIn(local).name, "Bob");
    EXPECT_EQ(loadSavedSignIn(site + "/").token, "token-1");  // one website, one entry

    ASSERT_TRUE(saveSavedSignIn({"Ann B", "token-3"}, site));  // replaces, never adds
    loaded = loadSavedSignIn(site);
    EXPECT_EQ(loaded.name, "Ann B");
    EXPECT_EQ(loaded.token, "token-3");
    EXPECT_EQ(findEntries(credentialTarget(site)).items, 1);

    forgetSavedSignIn(site);
    EXPECT_EQ(loadSavedSignIn(site).token, "");
    EXPECT_EQ(loadSavedSignIn(local).token, "token-2");
    forgetSavedSignIn(site);  // already gone: no failure
    forgetSavedSignIn(local);
    EXPECT_EQ(loadSavedSignIn(local).token, "");
}

TEST_F(SecretStore, KeepsEveryByteAndRefusesAMalformedEntry) {
    REQUIRE_SESSION("unlocked");
    const std::string site = "https://bytes.example";
    const std::string name = std::string("N\0\x7f\xff", 4);
    ASSERT_TRUE(saveSavedSignIn({name, "t"}, site));
    EXPECT_EQ(readCredential(credentialTarget(site)), SavedSignIn({name, "t"}).toBlob());
    EXPECT_EQ(loadSavedSignIn(site).name, name);

    ASSERT_TRUE(writeCredential(credentialTarget(site), "vex-mor 1\nAnn\nabc\n"));
    EXPECT_EQ(loadSavedSignIn(site).token, "");
    forgetSavedSignIn(site);
    EXPECT_FALSE(readCredential(credentialTarget(site)).has_value());
}

// A keyring locked while the game runs (or never unlocked at log-in) would need its password,
// which only a person can give: it reads as nothing kept, refuses the save at once (the player is
// told), and keeps the entry that a sign-out could not remove.
TEST_F(SecretStoreLocked, ReadsAsNothingKeptAndAsksForNoPassword) {
    REQUIRE_SESSION("locked");
    const std::string site = "https://vex-mor.net";
    ASSERT_TRUE(saveSavedSignIn({"Ann", "token-1"}, site));
    ASSERT_EQ(loadSavedSignIn(site).token, "token-1");

    SecretCollection* collection = defaultCollection();
    ASSERT_NE(collection, nullptr);
    GList* toLock = g_list_append(nullptr, collection);
    EXPECT_EQ(secret_service_lock_sync(nullptr, toLock, nullptr, nullptr, nullptr), 1);
    g_list_free(toLock);
    g_object_unref(collection);

    EXPECT_EQ(loadSavedSignIn(site).token, "");
    EXPECT_FALSE(readCredential(credentialTarget(site)).has_value());
    EXPECT_FALSE(saveSavedSignIn({"Ann", "token-2"}, site));
    EXPECT_FALSE(saveSavedSignIn({"Bob", "token-3"}, "http://localhost:8080"));
    forgetSavedSignIn(site);
    const Found found = findEntries(credentialTarget(site));
    EXPECT_EQ(found.items, 1);
    EXPECT_EQ(found.locked, 1);
}

// No bus, or a keyring daemon that holds no keyring yet (making one would need a password): the
// store is missing, and the game never falls back to a file.
TEST_F(SecretStoreMissing, NothingIsKeptAndNothingFails) {
    REQUIRE_SESSION("absent", "empty");
    const std::string site = "https://vex-mor.net";
    EXPECT_FALSE(saveSavedSignIn({"Ann", "token-1"}, site));
    EXPECT_EQ(loadSavedSignIn(site).token, "");
    forgetSavedSignIn(site);
}
