#pragma once
// What an account keeps on the website between visits (AccountProps, defined with the World) as
// the account service reads and writes it: one JSON document, and the account ids that may be
// named in the service's request paths.
#include <cstdint>
#include <string>

#include "game/world.h"

namespace vxm {

// The result of every account service call.
enum class AccountStatus : uint8_t {
    Done = 0,
    Gone = 1,    // the account does not exist; trying again is pointless
    Failed = 2,  // the service could not be reached or answered badly; the error says why
};

// 1 to 19 ASCII digits: the form of the website's account ids, and the only one sent to it.
bool isAccountId(const std::string& text);

// {"props":{"bag":{"slots":S,"rarity":R},"coins":C,"consumables":{"ration":N,"cell":M}}}, the
// default bag in place of an invalid one.
std::string writeAccountProps(const AccountProps& props);

// Reads the same document. True only when every field is there and valid: an even slot count
// 4-16, a rarity 0-3, and coins and both counts integers from 0 to 2^31 - 1. Anything less is a
// failed read, so a broken answer can never be taken, and later saved back, as an empty bag.
bool readAccountProps(const std::string& text, AccountProps& out);

}  // namespace vxm
