// The credential store on the freedesktop Secret Service (GNOME Keyring, KWallet), through
// libsecret. Entries are items of the default collection, found by two attributes: the target
// name and the user name. The blob is stored as binary so that any byte survives.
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

}  // namespace

std::optional<std::string> readCredential(const std::string& target) {
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(credentialSchema(), nullptr, &error, "target",
                                                            target.c_str(), "user", kUserName, nullptr);
    if (error != nullptr) g_error_free(error);
    if (value == nullptr) return std::nullopt;
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    std::optional<std::string> blob;
    if (bytes != nullptr) blob = std::string(bytes, length);
    secret_value_unref(value);
    return blob;
}

bool writeCredential(const std::string& target, const std::string& blob) {
    SecretValue* value = secret_value_new(blob.data(), static_cast<gssize>(blob.size()), "application/octet-stream");
    GError* error = nullptr;
    const std::string label = "vex-mor sign-in (" + target + ")";
    const gboolean stored =
        secret_password_store_binary_sync(credentialSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value, nullptr,
                                          &error, "target", target.c_str(), "user", kUserName, nullptr);
    secret_value_unref(value);
    if (error != nullptr) g_error_free(error);
    return stored != FALSE && error == nullptr;
}

void deleteCredential(const std::string& target) {
    GError* error = nullptr;
    secret_password_clear_sync(credentialSchema(), nullptr, &error, "target", target.c_str(), "user", kUserName,
                               nullptr);
    if (error != nullptr) g_error_free(error);
}
