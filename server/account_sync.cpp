// Accounts while players play: joins wait for the account's props, changed props are saved at
// most every 20 s and whenever a player leaves or is replaced, and the worker's log reaches the
// server's log.
#include "game/loot.h"
#include "server/server.h"
#include "session/text.h"

namespace vxm {

namespace {

// Props compared as the service stores them: the bag by its code, then coins and both counts.
bool sameStored(const AccountProps& a, const AccountProps& b) {
    return bagCode(Bag{a.bagSize, a.bagRarity}) == bagCode(Bag{b.bagSize, b.bagRarity}) && a.coins == b.coins &&
           a.rations == b.rations && a.cells == b.cells;
}

}  // namespace

void Server::pollAccounts() {
    if (!accountQueue_) return;
    for (const std::string& line : accountQueue_->takeLog()) log(line);
    for (AccountLoadResult& result : accountQueue_->takeLoaded()) {
        ServerConnection* c = nullptr;
        for (const auto& candidate : connections_) {
            if (candidate->connectionId == result.connectionId && candidate->waitingForAccount) {
                c = candidate.get();
                break;
            }
        }
        // The player left, was timed out or replaced, or the server is stopping.
        if (c == nullptr || shuttingDown_) continue;
        c->waitingForAccount = false;
        if (result.status == AccountStatus::Done) {
            join(*c, c->pendingName, c->pendingRole, &result.props);
            continue;
        }
        // The id is the website's text, whatever it holds; the name was sanitised on arrival.
        const std::string account = sanitizeText(c->accountId);
        if (result.status == AccountStatus::Gone) {
            log("Refused " + c->pendingName + ": account " + account + " is not on the website");
        } else {
            log("Refused " + c->pendingName + ": account " + account + " could not be loaded: " +
                sanitizeText(result.error));
        }
        refuse(*c, "Your bag and coins could not be loaded from your account. Try again in a moment.", false);
    }
    for (const auto& c : connections_) {
        if (c->joined && clock_ >= c->nextSaveCheck) saveAccountIfChanged(*c);
    }
}

void Server::saveAccountIfChanged(ServerConnection& c) {
    c.nextSaveCheck = clock_ + kSaveCheckSeconds;
    if (!accountQueue_ || !c.joined || c.accountId.empty()) return;
    const PlayerState* p = world_.findPlayer(c.playerId);
    if (p == nullptr) return;
    const AccountProps props = takeAccountProps(*p);
    if (sameStored(props, c.lastSavedProps)) return;
    accountQueue_->queueSave(c.accountId, props);
    c.lastSavedProps = props;
}

}  // namespace vxm
