/*
 * Turns AccountProps into the account service's JSON document and back, and checks the text of
 * account ids. Writing replaces an invalid bag with 4 slots of rarity 0. Reading accepts a
 * document only when every field is an integer in range and the bag passes validBag, and it
 * changes out only then.
 */
#include "server/account_props.h"

#include <array>
#include <limits>
#include <optional>

#include "session/json.h"

namespace vxm {

namespace {

constexpr size_t kMaxAccountIdDigits = 19;
// The consumable keys in consumable order: index 0 field rations, 1 shield cells.
constexpr std::array<const char*, 2> kConsumableNames = {"ration", "cell"};

// Even slot counts from 4 to 16 and rarities from 0 to 3 pass: 6 slots of rarity 3 pass, while 5
// slots or rarity 4 fail.
bool validBag(uint32_t slots, uint32_t rarity) { return slots % 2 == 0 && slots >= 4 && slots <= 16 && rarity <= 3; }

// Accepts only numbers flagged as integers within low..high. A missing member (null), a non-number
// or a fractional value gives nullopt.
std::optional<int64_t> wholeNumber(const JsonValue* v, int64_t low, int64_t high) {
    if (v == nullptr || v->kind != JsonKind::Number || v->isInteger == 0) return std::nullopt;
    if (v->integer < low || v->integer > high) return std::nullopt;
    return v->integer;
}

const JsonValue* objectMember(const JsonValue& parent, const char* key) {
    const JsonValue* v = parent.find(key);
    return v != nullptr && v->kind == JsonKind::Object ? v : nullptr;
}

}  // namespace

bool isAccountId(const std::string& text) {
    if (text.empty() || text.size() > kMaxAccountIdDigits) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string writeAccountProps(const AccountProps& props) {
    const bool valid = validBag(props.bagSize, props.bagRarity);
    const uint32_t slots = valid ? props.bagSize : 4;
    const uint32_t rarity = valid ? props.bagRarity : 0;
    // Counts are written in consumable order, so they line up with kConsumableNames.
    const std::array<uint32_t, 2> counts = {static_cast<uint32_t>(props.rations), static_cast<uint32_t>(props.cells)};
    std::string out = "{\"props\":{\"bag\":{\"slots\":" + std::to_string(slots) +
                      ",\"rarity\":" + std::to_string(rarity) +
                      "},\"coins\":" + std::to_string(static_cast<uint32_t>(props.coins)) + ",\"consumables\":{";
    for (size_t i = 0; i < kConsumableNames.size(); ++i) {
        if (i > 0) out += ',';
        out += quoteJson(kConsumableNames[i]) + ':' + std::to_string(counts[i]);
    }
    out += "}}}";
    return out;
}

bool readAccountProps(const std::string& text, AccountProps& out) {
    JsonValue root;
    if (!parseJson(text, root) || root.kind != JsonKind::Object) return false;
    const JsonValue* props = objectMember(root, "props");
    if (props == nullptr) return false;
    const JsonValue* bag = objectMember(*props, "bag");
    const JsonValue* consumables = objectMember(*props, "consumables");
    if (bag == nullptr || consumables == nullptr) return false;

    constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();
    // The range check lets odd slot counts through, and validBag below rejects them, for example
    // 5.
    const std::optional<int64_t> slots = wholeNumber(bag->find("slots"), 4, 16);
    const std::optional<int64_t> rarity = wholeNumber(bag->find("rarity"), 0, 3);
    const std::optional<int64_t> coins = wholeNumber(props->find("coins"), 0, kMaxCount);
    const std::optional<int64_t> rations = wholeNumber(consumables->find(kConsumableNames[0]), 0, kMaxCount);
    const std::optional<int64_t> cells = wholeNumber(consumables->find(kConsumableNames[1]), 0, kMaxCount);
    if (!slots || !rarity || !coins || !rations || !cells) return false;
    if (!validBag(static_cast<uint32_t>(*slots), static_cast<uint32_t>(*rarity))) return false;

    // out is written only after every check, so a failed read leaves it as it was.
    out.bagSize = static_cast<uint8_t>(*slots);
    out.bagRarity = static_cast<uint8_t>(*rarity);
    out.coins = static_cast<int32_t>(*coins);
    out.rations = static_cast<int32_t>(*rations);
    out.cells = static_cast<int32_t>(*cells);
    return true;
}

}  // namespace vxm
