#pragma once
// What the World reports of a step: one GameEvent per thing that happened, for sounds, texts and
// effects. Events travel to the client inside views, so their numbers are part of the protocol.
#include <cstdint>

enum class EventType : uint8_t {
    Shot = 0,
    Hit = 1,
    Explosion = 2,
    EnemyDied = 3,
    EnemyAppeared = 4,
    PlayerHurt = 5,
    PlayerDied = 6,
    PlayerAppeared = 7,
    PickupTaken = 8,
    Dash = 9,
    SavePointReached = 10,
    PropDestroyed = 11,
    BossAwake = 12,
    BossDefeated = 13,
    AbilityUsed = 14,
    RoleGranted = 15,
    Disrupted = 16,
    SpillStarted = 17,
    MineArmed = 18,
    LeadChanged = 19,
    RunLooped = 20,
    ItemReceived = 21,
    CoinsGained = 22,
    ClosetOpened = 23,
    BossBlink = 24,
    Bounce = 25,
    ActionUsed = 26,
    HazardNotice = 27,
    PowerupOffer = 28,
    BagFull = 29,
};

// A notification for sounds, texts and effects. Nothing in the simulation reads one back.
struct GameEvent {
    uint8_t type = 0;  // EventType
    float x = 0.0f;
    float y = 0.0f;
    float value = 0.0f;
    uint16_t a = 0;
    uint16_t b = 0;
};

// Where an item came from, as the ItemReceived event reports it.
inline constexpr uint8_t kFromGround = 0;
inline constexpr uint8_t kFromElite = 1;  // an elite's gear drop
inline constexpr uint8_t kFromBoss = 2;   // a boss's gear drop
inline constexpr uint8_t kFromCloset = 3;
inline constexpr uint8_t kFromTerminal = 4;
