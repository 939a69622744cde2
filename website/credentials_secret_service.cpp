// The credential store on the freedesktop Secret Service (GNOME Keyring, KWallet), through
// libsecret. Entries are items of the default collection, found by two attributes: the target
// name and the user name. The blob is stored as binary so that any byte survives.
//
// The store is used on the main thread, between two frames, so no call may wait for a person. The
// Secret Service asks for a keyring's password (to unlock a locked keyring, or to make a first one)
// through a prompt object that the client shows and then waits on until somebody answers. Every
// call here therefore goes through a service proxy that refuses each prompt at once and dismisses
// it, and the lookup never asks for a locked item to be unlocked: a locked keyring reads as nothing
// stored, and writes and deletions in it fail.
#include <libsecret/secret.h>

#include "website/credential_store.h"

namespace {

constexpr const char* kUserName = "vex-mor";

const SecretSchema* credentialSchema() {
    static const SecretSchema schema = {
        "net.vexmor.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"target", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &schema;
}

// ---- A service proxy that never prompts -------------------------------------------------------

struct QuietService {
    SecretService parent;
};

struct QuietServiceClass {
    SecretServiceClass parent;
};

// The prompt is told to go away without being shown; nobody waits for its answer.
void dismissPrompt(SecretPrompt* prompt) {
    g_dbus_proxy_call(G_DBUS_PROXY(prompt), "Dismiss", g_variant_new("()"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                      nullptr, nullptr, nullptr);
}

void setPromptRefused(GError** error) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "the keyring would have to ask for a password");
}

GVariant* refusePromptSync(SecretService*, SecretPrompt* prompt, GCancellable*, const GVariantType*, GError** error) {
    dismissPrompt(prompt);
    setPromptRefused(error);
    return nullptr;
}

void refusePromptAsync(SecretService* self, SecretPrompt* prompt, const GVariantType*, GCancellable* cancellable,
                       GAsyncReadyCallback callback, gpointer userData) {
    dismissPrompt(prompt);
    GTask* task = g_task_new(self, cancellable, callback, userData);
    GError* error = nullptr;
    setPromptRefused(&error);
    g_task_return_error(task, error);
    g_object_unref(task);
}

GVariant* refusedPromptResult(SecretService*, GAsyncResult* result, GError** error) {
    return static_cast<GVariant*>(g_task_propagate_pointer(G_TASK(result), error));
}

void quietServiceClassInit(gpointer klass, gpointer) {
    auto* service = static_cast<SecretServiceClass*>(klass);
    service->prompt_sync = refusePromptSync;
    service->prompt_async = refusePromptAsync;
    service->prompt_finish = refusedPromptResult;
}

GType quietServiceType() {
    static const GType type =
        g_type_register_static_simple(SECRET_TYPE_SERVICE, "VexmorQuietSecretService", sizeof(QuietServiceClass),
                                      quietServiceClassInit, sizeof(QuietService), nullptr, GTypeFlags(0));
    return type;
}

// One connection to the Secret Service for one operation; null when there is none (no session
// bus, no service on it).
class Service {
public:
    Service() {
        GError* error = nullptr;
        service_ = secret_service_open_sync(quietServiceType(), nullptr, SECRET_SERVICE_NONE, nullptr, &error);
        if (error != nullptr) g_error_free(error);
    }
    ~Service() {
        if (service_ != nullptr) g_object_unref(service_);
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    SecretService* get() const { return service_; }

private:
    SecretService* service_ = nullptr;
};

// The attributes that find a target's entry.
class Attributes {
public:
    explicit Attributes(const std::string& target)
        : table_(secret_attributes_build(credentialSchema(), "target", target.c_str(), "user", kUserName, nullptr)) {}
    ~Attributes() { g_hash_table_unref(table_); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    GHashTable* get() const { return table_; }

private:
    GHashTable* table_;
};

}  // namespace

std::optional<std::string> readCredential(const std::string& target) {
    const Service service;
    if (service.get() == nullptr) return std::nullopt;
    const Attributes attributes(target);
    GError* error = nullptr;
    // Without SECRET_SEARCH_UNLOCK: the secrets of unlocked items are loaded, locked ones stay as
    // they are. An unlocked match comes first when there is one.
    GList* items =
        secret_service_search_sync(service.get(), credentialSchema(), attributes.get(), SECRET_SEARCH_LOAD_SECRETS,
                                   nullptr, &error);
    if (error != nullptr) g_error_free(error);
    std::optional<std::string> blob;
    for (GList* at = items; at != nullptr && !blob; at = at->next) {
        SecretItem* item = SECRET_ITEM(at->data);
        if (secret_item_get_locked(item)) continue;
        SecretValue* value = secret_item_get_secret(item);
        if (value == nullptr) continue;
        gsize length = 0;
        const gchar* bytes = secret_value_get(value, &length);
        if (bytes != nullptr) blob = std::string(bytes, length);
        secret_value_unref(value);
    }
    g_list_free_full(items, g_object_unref);
    return blob;
}

bool writeCredential(const std::string& target, const std::string& blob) {
    const Service service;
    if (service.get() == nullptr) return false;
    const Attributes attributes(target);
    SecretValue* value = secret_value_new(blob.data(), static_cast<gssize>(blob.size()), "application/octet-stream");
    GError* error = nullptr;
    const std::string label = "vex-mor sign-in (" + target + ")";
    const gboolean stored = secret_service_store_sync(service.get(), credentialSchema(), attributes.get(),
                                                      SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr, &error);
    secret_value_unref(value);
    const bool failed = error != nullptr;
    if (failed) g_error_free(error);
    return stored != FALSE && !failed;
}

void deleteCredential(const std::string& target) {
    const Service service;
    if (service.get() == nullptr) return;
    const Attributes attributes(target);
    GError* error = nullptr;
    secret_service_clear_sync(service.get(), credentialSchema(), attributes.get(), nullptr, &error);
    if (error != nullptr) g_error_free(error);
}
