#pragma once
// The dedicated server: one ENet host, one record per connected peer, and the shared World in which
// every joined player plays. Everything runs on the thread that calls tick() and service(); the
// World advances only in whole fixed steps and only while someone has joined.
#include <enet/enet.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/world.h"
#include "server/account_queue.h"
#include "server/account_store.h"
#include "server/bot_brain.h"
#include "server/log.h"
#include "session/player_view.h"
#include "session/protocol.h"

namespace vxm {

// Settings the program fills from its command line and environment.
struct ServerOptions {
    uint16_t port = 27960;    // 0: any free port (tests)
    std::string bindAddress;  // empty: every interface
    int32_t maxPlayers = 16;  // 1-64
    int32_t snapshotInterval = 2;  // steps between two views of a player, 1-6
    int32_t bots = 0;              // 0-15
    std::array<uint8_t, 32> ticketKey{};
    bool ticketsRequired = false;
    // Where accounts keep their props; kept only when tickets are required, since only tickets
    // name accounts. With it the terminal charges the online prices.
    std::shared_ptr<AccountStore> accounts;
    // The first wait after a failed account save (it doubles up to 32 times this). Tests shorten it.
    double accountRetrySeconds = 1.0;
    // Unix seconds, for sign-in tickets and the server's start time; empty: the system's clock.
    // Tests set their own.
    std::function<int64_t()> wallClock;
    std::string gameVersion;  // empty: this build's version
    WorldConfig world;
};

// One connected ENet peer; the peer's user data points here.
struct ServerConnection {
    ENetPeer* peer = nullptr;
    uint16_t playerId = 0;
    bool joined = false;
    bool closing = false;    // replaced by a newer connection of the same account
    bool helloSeen = false;  // a hello decoded; later ones are ignored
    std::string accountId;   // empty unless a sign-in ticket named one
    uint64_t connectionId = 0;
    bool waitingForAccount = false;
    std::string pendingName;
    uint8_t pendingRole = 0;
    AccountProps lastSavedProps;
    double nextSaveCheck = 0.0;
    uint32_t lastInputSequence = 0;
    double age = 0.0;  // seconds since the peer connected
    float actionTokens = 8.0f;
    std::vector<GameEvent> queuedEvents;  // for the next view, at most kMaxQueuedEvents
};

class Server {
public:
    // Seconds a connection may take to be admitted, and steps of view and roster traffic.
    static constexpr double kAdmissionSeconds = 6.0;
    static constexpr double kAccountLoadSeconds = 20.0;
    static constexpr double kStepLength = kStepSeconds;  // the float step, widened exactly
    static constexpr double kMaxCarried = 0.25;
    static constexpr size_t kMaxQueuedEvents = 160;
    static constexpr float kTokensPerStep = 0.13333334f;
    static constexpr float kMaxTokens = 16.0f;
    static constexpr uint32_t kRosterPeriod = 60;

    static constexpr double kSaveCheckSeconds = 20.0;
    static constexpr double kAccountDrainSeconds = 5.0;

    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    void setLog(LogSink sink) { log_ = std::move(sink); }

    // Opens the UDP port. False with the reason in `error` when the bind address does not resolve
    // or the port cannot be opened. Starting twice is harmless.
    bool start(std::string& error);
    // Handles every pending network event, waiting at most once for up to waitMs.
    void service(uint32_t waitMs);
    // Services the network without waiting, then runs every whole step the carried time holds
    // (the carried time is capped at 0.25 s), then sends what the steps queued.
    void tick(double dt);
    void step();
    // Disconnects everyone with ShuttingDown, waits up to `seconds` for them to go, then closes.
    void shutdown(double seconds);
    // Drops every remaining peer at once and destroys the host.
    void close();

    void setNotice(const std::string& message, double secondsLeft);
    std::vector<uint8_t> noticeMessage() const;

    // A newer connection of the same account arrived: the older one's player leaves (its account
    // saved first) and its peer is sent away with Replaced.
    void replaceOlderConnection(ServerConnection& older);

    // Admits a hello's sign-in ticket: true when the player may go on, with the display name from
    // the ticket; false with the text to refuse with. Replaces an older connection of the account.
    bool checkTicket(ServerConnection& c, const std::string& ticket, std::string& name, std::string& refusal);

    int32_t playingCount() const;
    uint16_t boundPort() const { return boundPort_; }
    World& world() { return world_; }
    const World& world() const { return world_; }
    const std::vector<std::unique_ptr<ServerConnection>>& connections() const { return connections_; }
    uint32_t stepCount() const { return stepCounter_; }
    double clock() const { return clock_; }
    double carried() const { return accumulator_; }
    const std::string& noticeText() const { return noticeText_; }
    ENetHost* host() const { return host_; }
    const std::vector<CompanionBot>& bots() const { return bots_; }
    // Wall-clock unix seconds when the Server was made: tickets from before that are refused.
    int64_t startTime() const { return startTime_; }

private:
    void log(const std::string& line) const;
    int64_t wallClock() const;
    void handleEvent(const ENetEvent& event);
    void handleMessage(ServerConnection& c, const uint8_t* data, size_t size);
    void handleHello(ServerConnection& c, const HelloMessage& hello);
    void refuse(ServerConnection& c, const std::string& reason, bool versionMismatch);
    void join(ServerConnection& c, const std::string& name, uint8_t role, const AccountProps* props);
    void leave(ENetPeer* peer);
    std::string uniqueName(const std::string& name) const;
    void sendLevel(ServerConnection& c);
    std::vector<uint8_t> levelMessage() const;
    void sendRoster(bool force);
    void spreadEvents(const std::vector<GameEvent>& events);
    void sendViews();
    void sendToJoined(const std::vector<uint8_t>& bytes);
    void pollAccounts();
    void saveAccountIfChanged(ServerConnection& c);
    void addCompanionBots();
    // Bots want the tank and healer roles no human wants (or is about to join wanting):
    // roleAboutToBeTaken is that joining human's role, -1 for none.
    void assignBotRoles(int roleAboutToBeTaken);
    void driveBots();
    bool isBot(uint16_t playerId) const;

    // ENet is started for exactly the Server's lifetime, around everything that uses it.
    struct EnetUse {
        EnetUse();
        ~EnetUse();
        EnetUse(const EnetUse&) = delete;
        EnetUse& operator=(const EnetUse&) = delete;
    };

    LogSink log_;
    PlayerView viewScratch_;
    ServerOptions options_;
    EnetUse enet_;
    World world_;
    ENetHost* host_ = nullptr;
    uint16_t boundPort_ = 0;
    std::vector<std::unique_ptr<ServerConnection>> connections_;
    std::unique_ptr<AccountQueue> accountQueue_;
    uint64_t connectionCounter_ = 0;
    std::vector<CompanionBot> bots_;
    std::vector<uint8_t> lastRoster_;
    double accumulator_ = 0.0;
    double clock_ = 0.0;
    uint32_t stepCounter_ = 0;
    bool rosterChanged_ = false;
    bool shuttingDown_ = false;
    struct UsedTicket {
        std::string ticketId;
        int64_t expiresAt = 0;
    };
    std::vector<UsedTicket> usedTickets_;
    int64_t startTime_ = 0;
    std::string noticeText_;
    double noticeStopTime_ = -1.0;
    // Per-step scratch: the joined connections' players, found once per step instead of once per
    // event and connection.
    std::vector<std::pair<ServerConnection*, const PlayerState*>> audience_;
    // Every bot's view is built into this one in turn.
    PlayerView botView_;
};

}  // namespace vxm
