#pragma once
// The game's sounds, built in code from the synth (no sample files): one clip
// asset each, named after its field with "Clip" after it ("MergeClip",
// "CountDownClip", ...), mono at 48000 samples a second.
//
//   Merge        two rising notes with a sparkle, at a completed merge
//   Buy          a coin, at a purchase
//   Click        a short tick, for buttons
//   CountDown    the race count-in as one clip, fitted to the count-down
//                writer that plays it once at its first frame: a beep at 0, 1
//                and 2 seconds ("3", "2", "1") and a higher, longer one at 3
//                seconds ("GO!")
//   Go           that "GO!" beep on its own
//   Engine       the car's hum; it loops without a seam (play it looping, the
//                pitch following the speed)
//   GateCrash    a crunch with a thud
//   WallBurst    a heavier crash with a rumble and debris
//   MoneyPickup  a bright two-note coin
//   NosPickup    a rising whoosh
//   Win, Lose    a rising fanfare, a falling one
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/AssetRegistry.h"

namespace Scenes {

struct GameSounds {
    Engine::AudioClip *Merge = nullptr, *Buy = nullptr, *Click = nullptr, *CountDown = nullptr, *Go = nullptr,
                      *Engine = nullptr, *GateCrash = nullptr, *WallBurst = nullptr, *MoneyPickup = nullptr,
                      *NosPickup = nullptr, *Win = nullptr, *Lose = nullptr;
};

// Seconds from the start of the count-down clip to each beep, "GO!" last.
inline constexpr float COUNT_DOWN_BEEP_TIMES[] = {0.0f, 1.0f, 2.0f, 3.0f};

// Makes the sounds' clips in `assets`. Clips this registry already holds
// under these names are handed back rather than made twice, so the garage
// and the race can each ask for the sounds after an application start.
GameSounds MakeGameSounds(Engine::AssetRegistry& assets);

}  // namespace Scenes
